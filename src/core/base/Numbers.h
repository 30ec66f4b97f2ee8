// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

// The program's one family of number and date readers and writers: decimal comma, thousands
// point, dates "dd.mm.yyyy", arithmetic in long double. Amounts are formatted with commercial
// rounding on the value's 15 significant digits, so 2,675 prints as 2,68 and never as the
// binary 2,67.
//
// Each namespace has a byte-level part (`bytes`): the same readers and writers straight on the
// stored UTF-8 bytes of a ledger row, for loops over many rows. Each gives exactly the result
// of its counterpart on QString; tests hold them together.
namespace num {

// Strict reading: optional sign, digits, optional decimal comma and digits, blanks around.
// Anything else throws ConvertError("\"text\" is an invalid float").
long double strToFloat(const QString& text);
bool tryStrToFloat(QStringView text, long double& value);
// Lenient reading: what strict reading rejects counts as def.
long double strToFloatDef(QStringView text, long double def = 0);

// An amount as the user types it: the strict form, or with thousands points in groups of three
// ("1.428,00", "12.000"). A point that does not group thousands ("12.50") is refused: it could
// as well be meant as a decimal point. So is a third decimal ("12,345"): amounts are in cents.
bool tryParseAmount(QStringView text, long double& value);
// The same, throwing ConvertError("\"text\" is an invalid float") for what it refuses.
long double strToAmount(const QString& text);
// The typed amount without its thousands points ("1.428,00" gives "1428,00"); a text that is
// no amount is returned unchanged.
QString plainAmountText(const QString& text);

// Whole numbers; errors read "\"text\" is an invalid integer".
qint64 strToInt(const QString& text);
bool tryStrToInt(QStringView text, qint64& value);

// "%.Nf" with decimal comma ("%.2f" of 1234.5 is "1234,50"). A result of zero has no sign.
QString formatFixed(long double value, int decimals = 2);
// "%.Nn": like formatFixed with thousands points ("1.234,50").
QString formatNumber(long double value, int decimals = 2);
// Shortest general form: at most 15 significant digits, no trailing zeros ("-42,5", "100").
QString formatGeneral(long double value);

// Two decimals for calculations: halves go to the even cent, decided on 15 significant digits.
long double roundTo2(long double value);
// Whole number, halves to the even neighbour (decided on 15 significant digits).
qint64 roundHalfEven(long double value);

// Cents as "1234,56" (formatFixed of cents / 100, without going through a float).
QString formatCents(qint64 cents);

namespace bytes {

// As tryStrToFloat.
bool tryAmount(QByteArrayView text, long double& value);
// As strToFloatDef(text, 0).
long double amountOrZero(QByteArrayView text);
// As formatFixed(value, 2), written into out (replacing its content).
void formatFixed2(long double value, QByteArray& out);
// The cents formatFixed(value, 2) shows for a strictly read amount; false for a text that is
// no number or an amount beyond what cents can hold.
bool tryCents(QByteArrayView text, qint64& cents);

} // namespace bytes
} // namespace num

namespace dates {

// "dd.mm.yyyy"
QString format(const QDate& date);
// Reads d.m.y (one or two digit day and month, a year of up to four digits taken as written).
// Without a year the date takes yearIfMissing; when that is 0 a missing year is an error.
// Errors read "\"text\" is not a valid date".
QDate parse(const QString& text, int yearIfMissing = 0);
bool tryParse(QStringView text, QDate& date, int yearIfMissing = 0);
// A date as the user types it into a date field: d.m.yy or d.m.yyyy, a two-digit year taken as
// 20yy. A missing, one- or three-digit year or an impossible day is no date: typed input is
// never turned into another date than the one written.
bool tryParseTyped(QStringView text, QDate& date);
bool isValidDate(const QString& text);
// "mmm yyyy" with German short month names ("Mär 2011").
QString formatMonthYear(const QDate& date);
QString shortMonthName(int month);

namespace bytes {

// As tryParse without a default year.
bool tryParse(QByteArrayView text, QDate& date);

} // namespace bytes
} // namespace dates

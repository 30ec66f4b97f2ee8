// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/BookingProblems.h"

#include "core/model/Booking.h"

namespace problems {

namespace {

// Longest stretch of a stored value that a message quotes; the rest is replaced by a single "…".
constexpr qsizetype kQuotedLength = 40;

QString cut(QStringView text)
{
    // A value of exactly 40 characters stays whole; one of 45 becomes its first 40 plus "…", 41
    // characters in all.
    if (text.size() <= kQuotedLength)
        return text.toString();
    return text.first(kQuotedLength).toString() + QStringLiteral("…");
}

} // namespace

QString bookingName(QStringView receipt, int row, int part)
{
    // Only a part number above 0 is named; 0 and negative numbers give the row alone.
    const QString where = part > 0 ? QStringLiteral("Zeile %1, Teil %2").arg(row).arg(part)
                                   : QStringLiteral("Zeile %1").arg(row);
    // A receipt of blanks counts as none; a real one is shortened by cut like any quoted value.
    if (receipt.trimmed().isEmpty())
        return QStringLiteral("ohne Beleg (%1)").arg(where);
    return QStringLiteral("Beleg %1 (%2)").arg(cut(receipt), where);
}

QString quoted(QStringView value)
{
    return QLatin1Char('"') + cut(value) + QLatin1Char('"');
}

QString badDateText(const TableFile& table, int row, int fileRow)
{
    const QString receipt = table.value(QString::fromLatin1(fields::receipt), row);
    const QString date = table.value(QString::fromLatin1(fields::date), row);
    const QString name = bookingName(receipt, fileRow >= 0 ? fileRow : row);
    // A date of spaces only is reported as missing rather than quoted.
    if (date.trimmed().isEmpty())
        return QStringLiteral("Buchung %1: Datum fehlt.").arg(name);
    return QStringLiteral("Buchung %1: Datum %2 ist kein gültiges Datum.").arg(name, quoted(date));
}

} // namespace problems

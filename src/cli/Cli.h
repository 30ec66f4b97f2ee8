// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <string>

// Sub-commands of zettelwerk-cli. Each gets the arguments after its name and returns the exit
// code: 0 success, 1 a data or file problem (message on standard error), 2 wrong arguments.
namespace cli {

int table(const QStringList& args);     // table fields|dump|get|set|resave
int list(const QStringList& args);      // list LEDGER ...
int check(const QStringList& args);     // check LEDGER
int report(const QStringList& args);    // report LEDGER ...
int evaluate(const QStringList& args);  // evaluate LEDGER ...
int assets(const QStringList& args);    // assets LEDGER ...
int exportCsv(const QStringList& args); // export LEDGER FILE ...
int print(const QStringList& args);     // print LEDGER --list bookings|euer --out FILE.pdf ...
int vat(const QStringList& args);       // vat LEDGER --month|--quarter|--year ...

QTextStream& out(); // UTF-8 standard output
QTextStream& err(); // UTF-8 standard error

// A value as the reports print it: control characters (U+0000-U+001F, U+007F-U+009F) and the
// backslash become \xNN with two upper-case hex digits.
QString escape(const QString& value);
// The same for UTF-8 text, appended to out.
void appendEscaped(std::string& out, QByteArrayView utf8);
// The same into room of at least kEscapedGrowth * utf8.size() bytes; returns the end.
constexpr qsizetype kEscapedGrowth = 4;
char* writeEscaped(char* out, QByteArrayView utf8);
// Writes bytes to standard output as they are (after what out() holds).
void writeOut(QByteArrayView bytes);

// An amount for a reader: two decimals, thousands points and the euro sign ("1.234,50 €").
QString euros(long double amount);

int usage(const QString& text); // prints the usage text on standard error, returns 2
// Prints a message on standard error, each line escaped as the reports print values (a message may
// quote a ledger's text); returns 1.
int fail(const QString& message);

// "Datei hat falsches Datenformat!" with the file and what it is not (kind: "Buchungsdatei").
QString wrongFormatText(const QString& fileName, const QString& kind);

// The message handler of zettelwerk-cli: Qt's own warnings are not shown (the tool's messages
// go through err()); a fatal message is.
void quietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The arguments of a report command: positional arguments in order, options with a value
// ("--sort Datum"), flags ("--gross") and "now" (--today DD.MM.YYYY at noon, else the clock).
struct Options
{
    QStringList positional;
    QMap<QString, QString> values; // option name with its dashes -> value
    QStringList flags;
    QDateTime now;

    QString value(const QString& name, const QString& def = QString()) const { return values.value(name, def); }
    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};

// Parses args. valueOptions take one argument each, flags none; "--today" is always known.
// Returns false with a German message in error for an unknown option, a missing value, an option
// with a value given twice or a bad --today date, or when the count of positional arguments
// differs from positionalCount.
bool parseOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions,
                  int positionalCount, Options& options, QString& error);
// The text of --year: empty when not given, else a year of one to four digits from 1 to 9999.
// False with a German message in error for anything else.
bool yearOption(const Options& options, QString& yearText, QString& error);
// The message for --today with a text that is no date.
QString badTodayText(const QString& text);

// Loads a ledger with the required fields, as the program opens one. Prints the wrong-format
// message or the file error on standard error and returns false. With scan set, rows without a
// numeric ID are reported on standard error in the one message the program shows for them
// (their count and the first ten booking texts). With makeFilter only the rows it passes are
// kept (TableFile::loadFromFile); the scan still sees all.
bool loadLedgerFile(const QString& fileName, TableFile& table, bool scan = true,
                    const TableFile::RowFilterMaker& makeFilter = {});

} // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// Sub-commands of zettelwerk-cli. Each gets the arguments after its name and returns the exit
// code: 0 success, 1 a data or file problem (message on standard error), 2 wrong arguments.
namespace cli {

int table(const QStringList& args);     // table fields|dump|get|set|resave
int list(const QStringList& args);      // list LEDGER ...
int check(const QStringList& args);     // check LEDGER
int report(const QStringList& args);    // report LEDGER ...
int evaluate(const QStringList& args);  // evaluate LEDGER ...
int exportCsv(const QStringList& args); // export LEDGER FILE ...

QTextStream& out(); // UTF-8 standard output
QTextStream& err(); // UTF-8 standard error

// A value as the reports print it: control characters (U+0000-U+001F, U+007F-U+009F) and the
// backslash become \xNN with two upper-case hex digits.
QString escape(const QString& value);

int usage(const QString& text); // prints the usage text on standard error, returns 2

} // namespace cli

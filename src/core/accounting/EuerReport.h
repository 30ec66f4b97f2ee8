// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/Depreciation.h"
#include "core/storage/TableFile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The EÜR report: expenses of the calculation year per line of the form, with net and gross
// sums, the year's depreciation and the yearly share of the pooled low-value assets.
namespace report {

inline constexpr int kColumns = 5;
inline constexpr int kTotalRow = 36;

struct ReportData
{
    QString title;           // lbReport
    QList<QStringList> grid; // 37 rows of 5 cells: header, 34 lines, an empty row, the total
    // Expenses of the year (split parts one by one) whose EÜR text names no line of the form:
    // the report leaves them out. Their gross amounts are summed where they can be read.
    int withoutField = 0;
    long double withoutFieldGross = 0;

    // A ledger with income (a booking with an "Ein" value) gets the whole EÜR: the income block
    // above the expense lines and below them the computed paid VAT, the sum of the expenses and
    // the profit or loss. Without income these stay empty and the report is the expense list.
    bool withIncome = false;
    QList<QStringList> incomeGrid; // header, the income positions in form order, their sum
    QList<QStringList> resultGrid; // "Gezahlte Vorsteuerbeträge", "Summe Betriebsausgaben", "Gewinn"/"Verlust"
    // Income bookings of the year whose amounts cannot be read: they count nowhere.
    int unreadableIncome = 0;
    // What the result rows take besides the grid's cells, to the cent: the income sum, the VAT
    // of each line's bookings (AfA and pool lines count it beside the depreciation), the net
    // plus VAT of the expenses on no line, and the VAT of all expenses of the year.
    qint64 incomeCents = 0;
    QList<qint64> lineVatCents;
    qint64 withoutFieldCents = 0;
    qint64 paidVatCents = 0;
    qint64 expenseCents = 0; // the result: "Summe Betriebsausgaben"
};

// The report's title: "Report EÜR-Betriebsausgaben ( 2026 )", or with income "Report EÜR für 2026".
QString titleFor(int year, bool withIncome);

// The rows as the page, the printout and the command line show them: the grid alone, or with
// income the income block, an empty row, the grid (with its header row) and after another empty
// row the result rows.
QList<QStringList> shownRows(const ReportData& data);

// Builds the result rows from the grid as it stands; the depreciation of earlier years added
// to the AfA column afterwards is counted when this is called again.
void addResults(ReportData& data);

// What the report leaves out, as the user is told it ("16 Buchungen ohne EÜR-Bezugsfeld
// (1.234,56 €) sind nicht enthalten."); empty when every expense of the year is on a line.
// With income those expenses are not on a line but in "Summe Betriebsausgaben", and income
// whose amounts cannot be read is named as well.
QString withoutFieldText(const ReportData& data);

// Rebuilds the report for the whole calculation year (yearText empty: today's year). A small
// business books income without a chosen position on its own position. The AfA
// lines show the depreciation of the year's acquisitions by the given method, to the cent as the
// asset register has them; the pool line a fifth of the year's pool.
// A calculation year or a booking date that cannot be read throws ConvertError (for a date
// naming the booking). Data then holds what was built before: nothing for a bad year; for a bad
// date the title, the header row, the "Zeile" column and the description of the first line, and
// no amounts and no count of bookings left out, because the lines are summed one after the other
// over all bookings and the first line meets the date first.
void showReport(ReportData& data, const TableFile& table, const QString& yearText, const QDate& today,
                   assets::Method method, bool smallBusiness = false);

// Useful life in years of an AfA text: an empty or non-integer text means 3.
int usefulLife(QStringView afa);

} // namespace report

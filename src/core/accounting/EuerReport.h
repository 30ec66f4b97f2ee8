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
};

// What the report leaves out, as the user is told it ("16 Buchungen ohne EÜR-Bezugsfeld
// (1.234,56 €) sind nicht enthalten."); empty when every expense of the year is on a line.
QString withoutFieldText(const ReportData& data);

// Rebuilds the report for the whole calculation year (yearText empty: today's year). The AfA
// lines show the depreciation of the year's acquisitions by the given method, to the cent as the
// asset register has them; the pool line a fifth of the year's pool.
// A calculation year or a booking date that cannot be read throws ConvertError. Data then holds
// what was built before: nothing for a bad year; for a bad date the title, the header row, the
// "Zeile" column and the description of the first line, and no amounts, because the lines are
// summed one after the other over all bookings and the first line meets the date first.
void showReport(ReportData& data, const TableFile& table, const QString& yearText, const QDate& today,
                   assets::Method method);

// Useful life in years of an AfA text: an empty or non-integer text means 3.
int usefulLife(QStringView afa);

} // namespace report

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/RunningBalance.h"
#include "core/model/SortedBookingList.h"
#include "core/model/Categories.h"
#include "core/storage/TableFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The program-wide state of the open ledger, owned by the main window and handed to the
// dialogs that change bookings. Plain data: the operations live in the ledger and calc
// functions and in the booking commands.
struct Book
{
    TableFile table;
    QString fileName;             // empty after Close
    SortedBookingList sorted;
    CalculationPeriod period;
    std::optional<BalanceTotals> totals; // what the last successful computeRunningBalance found
    qint64 lastId = 1;            // never lowered while the program runs
    QDate lastBookingDate;        // today at start
    CategoryList categories;
    QStringList payees;
    QStringList payeesInFile;     // what "Empfaenger.dat" held when last read or written
    QString currency = QStringLiteral("€");
    QString dataDir;
    QString receiptsDir;

    long double currentBalance() const { return totals ? totals->currentBalance : 0; }
};

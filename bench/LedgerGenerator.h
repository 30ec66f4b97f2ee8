// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

class TableFile;

// Writes a ledger of the given number of bookings, the same bytes for the same seed: the sixteen
// booking fields, dates from 2009 to 2026, categories and payees with umlauts, VAT 0/7/19, some
// depreciation, every 40th booking a split booking, some attachments. About 120 bytes per
// booking. Throws FileError when the file cannot be written.
// The rows carry the running balance in Bestand, as the program writes it; ledgers from
// elsewhere carry none, or one that no longer fits (here "0,00" in every row). Only the
// Bestand items differ between the three.
// With income, the ledger defines the field "Ein" as well and every third plain booking is
// income (gross in Ein, net, VAT and rate as for expenses, no Aus); without it the bytes are
// those of an expense-only ledger, as they always were.
enum class GeneratedBalances { Current, Missing, Stale };
void generateLedger(const QString& file, int bookings, quint32 seed = 1,
                    GeneratedBalances balances = GeneratedBalances::Current, bool withIncome = false);

// A generated ledger of that size, loaded once per process and kept for every benchmark that
// asks for the same size.
TableFile& benchLedger(int bookings);
// The same with a third of the bookings income.
TableFile& benchLedgerWithIncome(int bookings);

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
enum class GeneratedBalances { Current, Missing, Stale };
void generateLedger(const QString& file, int bookings, quint32 seed = 1,
                    GeneratedBalances balances = GeneratedBalances::Current);

// A generated ledger of that size, loaded once per process and kept for every benchmark that
// asks for the same size.
TableFile& benchLedger(int bookings);

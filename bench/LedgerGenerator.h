// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

class TableFile;

// Writes a ledger of the given number of bookings, the same bytes for the same seed: the sixteen
// booking fields, dates from 2009 to 2026, categories and payees with umlauts, VAT 0/7/19, some
// depreciation, every 40th booking a split booking, some attachments. About 120 bytes per
// booking. Throws FileError when the file cannot be written.
void generateLedger(const QString& file, int bookings, quint32 seed = 1);

// A generated ledger of that size, loaded once per process and kept for every benchmark that
// asks for the same size.
TableFile& benchLedger(int bookings);

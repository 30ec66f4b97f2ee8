// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <QString>
#include <QStringView>

// How messages name a booking whose stored values cannot be read, so that the user finds it: by
// its receipt number and its row in the ledger, counted from 0 as `zettelwerk-cli check` and
// `table get`/`set` count rows.
namespace problems {

// "Beleg RE-7 (Zeile 12)", without a receipt number "ohne Beleg (Zeile 12)"; a part of a split
// booking "Beleg RE-7 (Zeile 12, Teil 2)".
QString bookingName(QStringView receipt, int row, int part = 0);

// A stored value as a message quotes it: in double quotes, cut after 40 characters ("…"), so
// that a runaway value cannot flood the message.
QString quoted(QStringView value);

// The date of row `row` of the table cannot be read: „Buchung Beleg RE-7 (Zeile 12): Datum
// "31.02.2026" ist kein gültiges Datum.“ (or „… Datum fehlt.“). fileRow, when not negative, is
// the row's number in the file, for a table that holds only part of its file.
QString badDateText(const TableFile& table, int row, int fileRow = -1);

} // namespace problems

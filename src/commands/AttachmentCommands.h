// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/BookingCommands.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The receipt files linked to a booking: full paths in its field "Bildliste", joined by the
// character 3 (Booking::attachments). The files themselves stay where they are.
namespace attachments {

// Stores the list in the booking of table row `row` and saves the ledger, also when nothing
// changed. When the save fails or is cancelled, the booking keeps its old list: FileError (the
// reason as it is) is passed on, a cancelled save dialog gives false. `undo`, when given, gets the
// change that puts the old list back.
bool store(Book& book, int row, const QString& list, const bookings::Env& env, bookings::RowChanges* undo = nullptr);

} // namespace attachments

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/Book.h"
#include "commands/BookingCommands.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

// Changes of many fields or many bookings at once, outside the booking dialogs: renaming a
// category in the bookings and the field editor. Like the booking commands they save the
// ledger at once and recalculate. A save that fails or is cancelled puts the bookings back as
// the file holds them, so the window never shows what is not stored.
namespace bookings {

// The number of bookings changed; 0 when none uses the category (nothing is saved then),
// nothing when the save dialog of an unnamed ledger was cancelled. FileError when the ledger
// cannot be written.
// `undo`, when given, gets the changes that put the bookings back.
std::optional<int> renameCategory(Book& book, const QString& oldCategory, const QString& newCategory, const Env& env,
                                  RowChanges* undo = nullptr);

// Field name and the value typed for it.
using FieldValues = QList<QPair<QString, QString>>;

// ConvertError with the message for the first value the field editor refuses: a Datum that
// is no valid date, a non-empty Aus, Netto or MWSt that is no number, an ID another booking has.
void checkFieldValues(const TableFile& table, int row, const FieldValues& values);

// Writes every value into booking row `row` exactly as typed, saves, raises the last ID to the
// largest ID (onBadIds gets the one message of the ID scan when rows have no numeric ID) and
// recalculates.
// Returns the grid row of the booking afterwards (-1 when the list does not show it), nothing
// when the save dialog was cancelled and nothing was stored. FileError when the ledger cannot
// be written.
// `undo`, when given, gets the change that puts the booking back.
std::optional<int> storeFieldValues(Book& book, int row, const FieldValues& values, const Env& env,
                                    const std::function<void(const QString& message)>& onBadIds,
                                    RowChanges* undo = nullptr);

} // namespace bookings

// SPDX-License-Identifier: GPL-3.0-or-later
// The window hands its dialogs the commands of its ledger session. A dialog opened on its own in
// a test stores through the booking functions those commands run.
#pragma once

#include "commands/BookingCommands.h"
#include "commands/BookingEdits.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/FieldEditorDialog.h"

inline void storeDirectly(BookingDialog& dlg, Book& book)
{
    dlg.store = [&dlg, &book](const bookings::BookingInput& data, int editRow) {
        return editRow < 0 ? bookings::storeNewBooking(book, data, dlg.env)
                           : bookings::storeEditedBooking(book, editRow, data, dlg.env);
    };
}

inline void storeDirectly(FieldEditorDialog& dlg, Book& book, int row, const bookings::Env& env)
{
    dlg.store = [&book, row, env](const bookings::FieldValues& values,
                                  const std::function<void(const QString& message)>& onBadIds) {
        return bookings::storeFieldValues(book, row, values, env, onBadIds);
    };
}

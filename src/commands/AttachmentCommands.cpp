// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/AttachmentCommands.h"

#include "core/model/LedgerFile.h"

namespace attachments {

bool store(Book& book, int row, const QString& list, const bookings::Env& env, bookings::RowChanges* undo)
{
    if (row < 0 || row >= book.table.rowCount())
        return false;
    // The window never shows what the file does not hold: the old line comes back on failure.
    bookings::RowChanges own;
    bookings::RowChanges& back = undo ? *undo : own;
    back = bookings::RowChanges();
    back.replace(row, book.table.rows.at(row));
    book.table.setValue(fields::attachments, list, row);
    // The links change nothing the balance reads: the rows are saved as they are.
    return bookings::saveChangedRows(book, back, bookings::SaveWith::RowsAsTheyAre, env, QString());
}

} // namespace attachments

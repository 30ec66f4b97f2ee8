// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/AttachmentCommands.h"

#include "core/model/LedgerFile.h"

namespace attachments {

bool store(Book& book, int row, const QString& list, const bookings::Env& env)
{
    if (row < 0 || row >= book.table.rowCount())
        return false;
    // The window never shows what the file does not hold: the old line comes back on failure.
    const QByteArray before = book.table.rows.at(row);
    book.table.setValue(fields::attachments, list, row);
    bool saved = false;
    try {
        saved = ledger::saveLedger(book.table, book.fileName, book.dataDir, env.save);
    } catch (...) {
        book.table.rows[row] = before;
        throw;
    }
    if (!saved)
        book.table.rows[row] = before;
    return saved;
}

} // namespace attachments

// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/AttachmentCommands.h"

#include "core/model/LedgerFile.h"
#include "core/storage/TextFiles.h"

namespace attachments {

QStringList split(const QString& list)
{
    QStringList files;
    const int n = countFields(kSeparator, list);
    files.reserve(n);
    for (int i = 1; i <= n; ++i)
        files.append(nthField(kSeparator, list, i));
    return files;
}

QString join(const QStringList& files)
{
    QString list;
    for (const QString& f : files)
        appendField(kSeparator, list, f);
    return list;
}

bool store(Book& book, int row, const QString& list, const bookings::Env& env, bookings::RowChanges* undo)
{
    if (row < 0 || row >= book.table.rowCount())
        return false;
    // The window never shows what the file does not hold: the old line comes back on failure.
    bookings::RowChanges own;
    bookings::RowChanges& back = undo ? *undo : own;
    back = bookings::RowChanges();
    back.replace(row, book.table.rows.at(row));
    book.table.setValue(QStringLiteral("Bildliste"), list, row);
    // The links change nothing the balance reads: the rows are saved as they are.
    return bookings::saveChangedRows(book, back, bookings::SaveWith::RowsAsTheyAre, env, QString());
}

} // namespace attachments

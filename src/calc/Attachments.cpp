// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Attachments.h"

#include "ledger/Ledger.h"
#include "platform/Routines.h"

namespace attachments {

// Builds the list by asking for each field by its 1-based number, from 1 up to the field count; a
// count of zero gives an empty list.
QStringList split(const QString& list)
{
    QStringList files;
    const int n = CountFields(kSeparator, list);
    files.reserve(n);
    for (int i = 1; i <= n; ++i)
        files.append(NthField(kSeparator, list, i));
    return files;
}

QString join(const QStringList& files)
{
    QString list;
    for (const QString& f : files)
        AppendField(kSeparator, list, f);
    return list;
}

bool store(Book& book, int row, const QString& list, const bookings::Env& env)
{
    // An out-of-range row returns false before the table or the file is touched.
    if (row < 0 || row >= book.table.rowCount())
        return false;
    // The window never shows what the file does not hold: the old line comes back on failure.
    const QByteArray before = book.table.Rows.at(row);
    book.table.SetValue(QStringLiteral("Bildliste"), list, row);
    bool saved = false;
    try {
        // SaveLedger writes the whole table, not only this row.
        saved = ledger::SaveLedger(book.table, book.fileName, book.dataDir, env.save);
    } catch (...) {
        book.table.Rows[row] = before;
        // The exception is passed on unchanged, after the old line is back in place.
        throw;
    }
    // A false result gets the same restore as an exception, so the caller sees false with the old
    // line in place.
    if (!saved)
        book.table.Rows[row] = before;
    return saved;
}

} // namespace attachments

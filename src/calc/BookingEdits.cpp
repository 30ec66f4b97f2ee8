// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/BookingEdits.h"

#include "ledger/CategoryCommands.h"
#include "ledger/Ledger.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"

namespace bookings {

namespace {

// Saves the changed ledger; on a failure the rows go back to `before`, which the file holds.
// False when the save dialog of an unnamed ledger was cancelled.
bool saveOrRestore(Book& book, const QList<QByteArray>& before, const Env& env)
{
    bool saved = false;
    try {
        saved = ledger::SaveLedger(book.table, book.fileName, book.dataDir, env.save);
    } catch (const FileError& e) {
        book.table.Rows = before;
        throw FileError(notStoredText(e.text(), QStringLiteral("\n\n")));
    }
    if (!saved)
        book.table.Rows = before;
    return saved;
}

} // namespace

int renameCategory(Book& book, const QString& oldCategory, const QString& newCategory, const Env& env)
{
    int changed = 0;
    {
        // A copy of the row list is cheap: the lines are shared until they change. It goes
        // before the recalculation, which writes in place only rows nobody else holds.
        const QList<QByteArray> before = book.table.Rows;
        changed = categories::renameInBookings(book.table, oldCategory, newCategory);
        if (changed == 0)
            return 0;
        if (!saveOrRestore(book, before, env))
            return -1;
    }
    recalcInDateOrder(book, env.now);
    return changed;
}

QString checkFieldValues(const TcsvList& table, int row, const FieldValues& values)
{
    const TcsvList::FieldRef id = table.fieldRef(QStringLiteral("ID"));
    for (const auto& [name, value] : values) {
        if (name == u"Datum" && !dates::IsValidDate(value))
            return QStringLiteral("Feld Datum: \"%1\" ist kein gültiges Datum.").arg(value);
        if ((name == u"Aus" || name == u"Netto" || name == u"MWSt") && !value.isEmpty()) {
            long double number = 0;
            if (!num::tryStrToFloat(value, number))
                return QStringLiteral("Feld %1: \"%2\" ist keine gültige Zahl.").arg(name, value);
        }
        if (name == u"ID" && !value.isEmpty()) {
            const QByteArray wanted = value.toUtf8();
            for (int r = 0; r < table.rowCount(); ++r) {
                if (r != row && table.valueView(id, r) == QByteArrayView(wanted))
                    return QStringLiteral("Feld ID: Die ID %1 hat bereits eine andere Buchung.").arg(value);
            }
        }
    }
    return {};
}

int storeFieldValues(Book& book, int row, const FieldValues& values, const Env& env,
                     const std::function<void(const QString& message)>& onBadIds)
{
    {
        const QList<QByteArray> before = book.table.Rows;
        for (const auto& [name, value] : values)
            book.table.SetValue(name, value, row);
        if (!saveOrRestore(book, before, env))
            return -1;
    }
    const QString badIds = ledger::scanIdsMessage(book.table, book.lastId);
    if (!badIds.isEmpty() && onBadIds)
        onBadIds(badIds);
    recalcInDateOrder(book, env.now);
    return book.sorted.gridRowOfRow(row);
}

} // namespace bookings

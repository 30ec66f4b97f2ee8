// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/BookingEdits.h"

#include "commands/CategoryCommands.h"
#include "core/model/Booking.h"
#include "core/model/LedgerFile.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

namespace bookings {

namespace {

// Saves the changed ledger with the balance in date order; on a failure the rows go back to
// `before`, which the file holds. False when the save dialog of an unnamed ledger was cancelled.
bool saveOrRestore(Book& book, const QList<QByteArray>& before, bool datesChanged, const Env& env)
{
    try {
        return saveInDateOrder(book, env, datesChanged, [&] { book.table.rows = before; });
    } catch (const FileError& e) {
        throw FileError(notStoredText(e.text(), QStringLiteral("\n\n")));
    }
}

} // namespace

int renameCategory(Book& book, const QString& oldCategory, const QString& newCategory, const Env& env)
{
    // A copy of the row list is cheap: the lines are shared until they change.
    const QList<QByteArray> before = book.table.rows;
    const int changed = categories::renameInBookings(book.table, oldCategory, newCategory);
    if (changed == 0)
        return 0;
    // Dates and receipt numbers stay: a date list that matched the table still does.
    if (!saveOrRestore(book, before, false, env))
        return -1;
    return changed;
}

QString checkFieldValues(const TableFile& table, int row, const FieldValues& values)
{
    const TableFile::FieldRef id = table.fieldRef(fields::id);
    for (const auto& [name, value] : values) {
        if (name == fields::date && !dates::isValidDate(value))
            return QStringLiteral("Feld Datum: \"%1\" ist kein gültiges Datum.").arg(value);
        if ((name == fields::expense || name == fields::net || name == fields::vat) && !value.isEmpty()) {
            long double number = 0;
            if (!num::tryStrToFloat(value, number))
                return QStringLiteral("Feld %1: \"%2\" ist keine gültige Zahl.").arg(name, value);
        }
        if (name == fields::id && !value.isEmpty()) {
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
    const QList<QByteArray> before = book.table.rows;
    for (const auto& [name, value] : values)
        book.table.setValue(name, value, row);
    if (!saveOrRestore(book, before, true, env))
        return -1;
    const QString badIds = ledger::scanIdsMessage(book.table, book.lastId);
    if (!badIds.isEmpty() && onBadIds)
        onBadIds(badIds);
    return book.sorted.gridRowOfRow(row);
}

} // namespace bookings

// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/BookingEdits.h"

#include "commands/CategoryCommands.h"
#include "core/model/Booking.h"
#include "core/model/LedgerFile.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

namespace bookings {

std::optional<int> renameCategory(Book& book, const QString& oldCategory, const QString& newCategory, const Env& env,
                   RowChanges* undo)
{
    RowChanges own;
    RowChanges& back = undo ? *undo : own;
    int changed = 0;
    {
        // A copy of the row list is cheap: the lines are shared until they change. It goes
        // before the save, so that the balance writes into rows nobody else holds.
        const QList<QByteArray> before = book.table.rows;
        changed = categories::renameInBookings(book.table, oldCategory, newCategory);
        if (changed == 0)
            return 0;
        back = changedRows(before, book.table.rows);
    }
    // Dates and receipt numbers stay: a date list that matched the table still does.
    if (!saveChangedRows(book, back, SaveWith::BalanceDatesKept, env, QStringLiteral("\n\n")))
        return std::nullopt;
    return changed;
}

void checkFieldValues(const TableFile& table, int row, const FieldValues& values)
{
    const TableFile::FieldRef id = table.fieldRef(fields::id);
    for (const auto& [name, value] : values) {
        if (name == fields::date && !dates::isValidDate(value))
            throw ConvertError(QStringLiteral("Feld Datum: \"%1\" ist kein gültiges Datum.").arg(value));
        if ((name == fields::expense || name == fields::net || name == fields::vat) && !value.isEmpty()) {
            long double number = 0;
            if (!num::tryStrToFloat(value, number))
                throw ConvertError(QStringLiteral("Feld %1: \"%2\" ist keine gültige Zahl.").arg(name, value));
        }
        if (name == fields::id && !value.isEmpty()) {
            const QByteArray wanted = value.toUtf8();
            for (int r = 0; r < table.rowCount(); ++r) {
                if (r != row && table.valueView(id, r) == QByteArrayView(wanted))
                    throw ConvertError(QStringLiteral("Feld ID: Die ID %1 hat bereits eine andere Buchung.").arg(value));
            }
        }
    }
}

std::optional<int> storeFieldValues(Book& book, int row, const FieldValues& values, const Env& env,
                     const std::function<void(const QString& message)>& onBadIds, RowChanges* undo)
{
    // Its own copy, see storeEditedBooking; a refused value leaves the row as it was.
    const QByteArray before = RowChanges::ownCopy(book.table.rows.at(row));
    try {
        for (const auto& [name, value] : values)
            book.table.setValue(name, value, row);
    } catch (const ZwError&) {
        book.table.rows[row] = before;
        throw;
    }
    RowChanges own;
    RowChanges& back = undo ? *undo : own;
    back = RowChanges();
    back.replace(row, before);
    if (!saveChangedRows(book, back, SaveWith::BalanceInDateOrder, env, QStringLiteral("\n\n")))
        return std::nullopt;
    const QString badIds = ledger::scanIdsMessage(book.table, book.lastId);
    if (!badIds.isEmpty() && onBadIds)
        onBadIds(badIds);
    return book.sorted.gridRowOfRow(row);
}

} // namespace bookings

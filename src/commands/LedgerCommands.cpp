// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/LedgerCommands.h"

#include "commands/AttachmentCommands.h"
#include "commands/CategoryCommands.h"
#include "core/base/Errors.h"
#include "core/model/Booking.h"

#include <QFile>

namespace commands {

namespace {

using bookings::NotStoredError;
using bookings::RowChanges;

// Runs a booking function that saves. A ZwError other than NotStoredError after the change was
// made in memory (the changes that undo it are there) came after the save: the payee list, the
// balance of a bad amount. The change is stored then.
template <typename Store>
auto storeKeepingTrack(Store store, const RowChanges& undo, bool& storedDespiteError) -> decltype(store())
{
    // Calling store() inside the try lets its result pass straight back when nothing is thrown;
    // the flag is written only on the ZwError path.
    try {
        return store();
    } catch (const NotStoredError&) {
        // NotStoredError is rethrown before the general ZwError handler can catch it, so a failed
        // save never marks the command as stored.
        throw;
    } catch (const ZwError&) {
        // A non-empty undo list shows the booking function got as far as recording the change in
        // memory; an empty one means the error came before any change, so the flag stays false.
        storedDespiteError = !undo.isEmpty();
        throw;
    }
}

// Renames each file from its first to its second name, in order; on a failure the ones done
// are renamed back and NotStoredError names the file.
void renameFiles(const QList<QPair<QString, QString>>& renames)
{
    // Renames run in list order, so a chain such as a→b then b→c works only in that order.
    for (qsizetype i = 0; i < renames.size(); ++i) {
        if (QFile::rename(renames.at(i).first, renames.at(i).second))
            continue;
        // Only the renames already done (indices below i) are reverted, newest first; their
        // results are not checked.
        for (qsizetype k = i - 1; k >= 0; --k)
            QFile::rename(renames.at(k).second, renames.at(k).first);
        throw NotStoredError(bookings::notStoredText(
            QStringLiteral("Die Datei \"%1\" konnte nicht umbenannt werden.").arg(renames.at(i).first)));
    }
}

// Builds the inverse list: each pair swapped and the order reversed, so (a→b, b→c) becomes (c→b,
// b→a) and a chain unwinds correctly.
QList<QPair<QString, QString>> reversed(const QList<QPair<QString, QString>>& renames)
{
    QList<QPair<QString, QString>> back;
    for (auto it = renames.crbegin(); it != renames.crend(); ++it)
        back.append({it->second, it->first});
    return back;
}

} // namespace

NewExpense::NewExpense(bookings::BookingInput data)
    : LedgerCommand(QStringLiteral("Neue Ausgabe"))
    , m_data(std::move(data))
{
}

std::optional<int> NewExpense::apply(Book& book, const bookings::Env& env)
{
    // m_changes is filled by storeNewBooking inside the lambda, and storeKeepingTrack reads it
    // only after the lambda has run, so the error check sees the recorded changes.
    return storeKeepingTrack([&] { return bookings::storeNewBooking(book, m_data, env, &m_changes); },
                             m_changes, m_storedDespiteError);
}

NewIncome::NewIncome(bookings::BookingInput data)
    : LedgerCommand(QStringLiteral("Neue Einnahme"))
    , m_data(std::move(data))
{
    // The income flag is forced on whatever the dialog passed in.
    m_data.income = true;
}

std::optional<int> NewIncome::apply(Book& book, const bookings::Env& env)
{
    // m_addedField is set by storeNewBooking and is read later by swapAndSave to decide whether
    // the field is swapped along with the booking.
    return storeKeepingTrack(
        [&] { return bookings::storeNewBooking(book, m_data, env, &m_changes, &m_addedField); }, m_changes,
        m_storedDespiteError);
}

std::optional<int> NewIncome::swapAndSave(Book& book, const bookings::Env& env)
{
    // When apply did not define the field, undo and redo are plain row swaps.
    if (!m_addedField)
        return LedgerCommand::swapAndSave(book, env);
    // The field goes with the booking and comes back with it; when the save does not happen the
    // table is put back as the file holds it.
    const auto toggleField = [&](bool define) {
        if (define)
            book.table.requireField(QString::fromLatin1(fields::income));
        else
            book.table.dropField(QString::fromLatin1(fields::income));
    };
    // m_undone false means the booking is currently in, so this step is an undo: the field is
    // dropped before the rows are swapped. On redo it is required again.
    const bool undoing = !m_undone;
    // The field is toggled before the save so that the written table already has or lacks it.
    toggleField(!undoing);
    std::optional<int> gridRow;
    try {
        gridRow = LedgerCommand::swapAndSave(book, env);
    } catch (const bookings::NotStoredError&) {
        // The save failed, so the field goes back to its state before this step, matching the
        // file.
        toggleField(undoing);
        throw;
    } catch (const ZwError&) {
        // The swap reached the file, so the state flips just as on success before the error
        // travels on.
        m_undone = !m_undone; // stored; only the balance after it failed
        throw;
    }
    // nullopt means the save dialog was cancelled: the field is restored and m_undone keeps its
    // value.
    if (!gridRow) {
        toggleField(undoing);
        return std::nullopt;
    }
    m_undone = !m_undone;
    return gridRow;
}

EditBooking::EditBooking(int row, bookings::BookingInput data)
    : LedgerCommand(QStringLiteral("Buchung ändern"))
    , m_row(row)
    , m_data(std::move(data))
{
}

std::optional<int> EditBooking::apply(Book& book, const bookings::Env& env)
{
    return storeKeepingTrack([&] { return bookings::storeEditedBooking(book, m_row, m_data, env, &m_changes); },
                             m_changes, m_storedDespiteError);
}

NewSplitBooking::NewSplitBooking(bookings::SplitInput data)
    : LedgerCommand(QStringLiteral("Neue Splittbuchung"))
    , m_data(std::move(data))
{
}

std::optional<int> NewSplitBooking::apply(Book& book, const bookings::Env& env)
{
    return storeKeepingTrack([&] { return bookings::storeNewSplit(book, m_data, env, &m_changes); }, m_changes,
                             m_storedDespiteError);
}

UpdateSplitBooking::UpdateSplitBooking(Kind kind, int row, bookings::SplitInput data)
    : LedgerCommand(kind == Kind::Convert ? QStringLiteral("In Splittbuchung umwandeln")
                                          : QStringLiteral("Splittbuchung bearbeiten"))
    , m_row(row)
    , m_data(std::move(data))
{
}

std::optional<int> UpdateSplitBooking::apply(Book& book, const bookings::Env& env)
{
    return storeKeepingTrack([&] { return bookings::updateSplit(book, m_row, m_data, env, &m_changes); },
                             m_changes, m_storedDespiteError);
}

DeleteBooking::DeleteBooking(int gridRow)
    : LedgerCommand(QStringLiteral("Buchung löschen"))
    , m_gridRow(gridRow)
{
}

std::optional<int> DeleteBooking::apply(Book& book, const bookings::Env& env)
{
    // An empty list or out-of-range grid row returns nullopt before anything is touched, so the
    // session pushes nothing and emits nothing.
    if (book.sorted.isEmpty() || m_gridRow < 0 || m_gridRow >= book.sorted.count())
        return std::nullopt;
    return storeKeepingTrack([&] { return bookings::deleteBooking(book, m_gridRow, env, &m_changes); }, m_changes,
                             m_storedDespiteError);
}

ChangeAttachments::ChangeAttachments(int row, QString list, Renames renames)
    : LedgerCommand(QStringLiteral("Anlagen ändern"))
    , m_row(row)
    , m_list(std::move(list))
    , m_renames(std::move(renames))
{
    // The kept rows are saved with RowsAsTheyAre rather than the default BalanceInDateOrder.
    m_saveWith = bookings::SaveWith::RowsAsTheyAre;
}

std::optional<int> ChangeAttachments::apply(Book& book, const bookings::Env& env)
{
    // The attachments window renamed the files already. The booking keeps its old links when
    // the save fails: the files they name get their names back.
    bool saved = false;
    try {
        // attachments::store returns false when nothing was stored, for example a cancelled save
        // dialog.
        saved = attachments::store(book, m_row, m_list, env, &m_changes);
    } catch (const ZwError&) {
        // m_renames holds (old, new) pairs already done on disk; the reversed list moves each file
        // from its new name back to its old one.
        renameFiles(reversed(m_renames));
        throw;
    }
    if (!saved) {
        renameFiles(reversed(m_renames));
        return std::nullopt;
    }
    // The grid row is looked up after the store, from the sorted list as it stands now.
    return book.sorted.gridRowOfRow(m_row);
}

std::optional<int> ChangeAttachments::swapAndSave(Book& book, const bookings::Env& env)
{
    // The files get the names the links will hold before the links are stored, and their old
    // names back when the links cannot be stored.
    const Renames renames = m_undone ? m_renames : reversed(m_renames);
    renameFiles(renames);
    std::optional<int> gridRow;
    try {
        gridRow = LedgerCommand::swapAndSave(book, env);
    } catch (...) {
        renameFiles(reversed(renames));
        throw;
    }
    if (!gridRow) {
        renameFiles(reversed(renames));
        return std::nullopt;
    }
    m_undone = !m_undone;
    return gridRow;
}

ChangeFields::ChangeFields(int row, bookings::FieldValues values, std::function<void(const QString&)> onBadIds)
    : LedgerCommand(QStringLiteral("Feld ändern"))
    , m_row(row)
    , m_values(std::move(values))
    , m_onBadIds(std::move(onBadIds))
{
}

std::optional<int> ChangeFields::apply(Book& book, const bookings::Env& env)
{
    // m_onBadIds is passed only here, on the first apply; swapAndSave is inherited and never calls
    // it.
    const std::optional<int> gridRow = storeKeepingTrack(
        [&] { return bookings::storeFieldValues(book, m_row, m_values, env, m_onBadIds, &m_changes); }, m_changes,
        m_storedDespiteError);
    m_onBadIds = {}; // it speaks to the dialog of this first time only
    return gridRow;
}

RenameCategoryInBookings::RenameCategoryInBookings(QString oldCategory, QString newCategory, int selectRow)
    : LedgerCommand(QStringLiteral("Kategorie umbenennen"))
    , m_old(std::move(oldCategory))
    , m_new(std::move(newCategory))
{
    // The kept rows are saved with BalanceDatesKept; m_selectRow makes the base swapAndSave select
    // that booking afterwards.
    m_saveWith = bookings::SaveWith::BalanceDatesKept;
    m_selectRow = selectRow;
}

std::optional<int> RenameCategoryInBookings::apply(Book& book, const bookings::Env& env)
{
    std::optional<int> changed;
    try {
        changed = storeKeepingTrack([&] { return bookings::renameCategory(book, m_old, m_new, env, &m_changes); },
                                    m_changes, m_storedDespiteError);
    } catch (const ZwError&) {
        // When the bookings reached the file, the list follows as well so list and bookings agree;
        // an error in followWithList replaces the one caught here.
        if (m_storedDespiteError)
            followWithList(book);
        throw;
    }
    // No value or zero renamed bookings returns nullopt, so nothing is pushed and the list is left
    // alone.
    m_changed = changed.value_or(0);
    if (m_changed <= 0)
        return std::nullopt;
    followWithList(book);
    // -1 when no booking was selected, otherwise that booking's current grid row.
    return m_selectRow < 0 ? -1 : book.sorted.gridRowOfRow(m_selectRow);
}

std::optional<int> RenameCategoryInBookings::swapAndSave(Book& book, const bookings::Env& env)
{
    std::optional<int> gridRow;
    try {
        gridRow = LedgerCommand::swapAndSave(book, env);
    } catch (const ZwError&) {
        if (m_storedDespiteError)
            followWithList(book);
        throw;
    }
    // The list follows only a stored swap; after a cancel (nullopt) it stays as it is.
    if (gridRow)
        followWithList(book);
    return gridRow;
}

void RenameCategoryInBookings::followWithList(Book& book)
{
    CategoryList& list = book.categories;
    // On the first call the rename runs and its effect is recorded as a difference. Example: list
    // {A, B}, rename A to C gives m_removed {A} and m_added {C}.
    if (!m_listRenamed) {
        const QStringList before = list.entries();
        categories::renameInList(list, m_old, m_new);
        const QStringList& after = list.entries();
        for (const QString& e : before)
            if (!after.contains(e))
                m_removed << e;
        for (const QString& e : after)
            if (!before.contains(e))
                m_added << e;
        m_listRenamed = true;
    } else {
        // Later calls alternate. The first call after the rename is an undo (m_listUndone false):
        // C is removed and A is added back. The next call reverses that.
        const bool undoing = !m_listUndone;
        for (const QString& e : undoing ? m_added : m_removed)
            list.remove(e);
        for (const QString& e : undoing ? m_removed : m_added)
            list.add(e);
        m_listUndone = undoing;
    }
    // The category file is written on both paths, after the in-memory list has changed.
    try {
        categories::saveCategories(list, book.table, book.dataDir);
    } catch (const ZwError&) {
        // Setting the flag makes the session push or move the command even though this write
        // failed.
        m_storedDespiteError = true;
        throw;
    }
}

RecalculateWithIncome::RecalculateWithIncome(int selectRow)
    : LedgerCommand(QStringLiteral("Neu berechnen"))
{
    m_saveWith = bookings::SaveWith::RowsAsTheyAre;
    m_selectRow = selectRow;
}

std::optional<int> RecalculateWithIncome::apply(Book& book, const bookings::Env& env)
{
    // The changes come straight back from the recalculation without storeKeepingTrack, so a
    // ZwError thrown here never marks the command as stored.
    m_changes = bookings::recalculateWithIncome(book, env);
    return m_selectRow < 0 ? -1 : book.sorted.gridRowOfRow(m_selectRow);
}

} // namespace commands

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/BookingCommands.h"
#include "commands/BookingEdits.h"
#include "commands/LedgerSession.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// The changes of a ledger a user can make, one command each, for LedgerSession::run. Their
// texts name the change in the undo and redo entries ("Rückgängig: Buchung löschen").
namespace commands {

class NewExpense : public LedgerCommand
{
public:
    explicit NewExpense(bookings::BookingInput data);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;

private:
    bookings::BookingInput m_data;
};

// A new income booking. The first one of a ledger of expenses defines its field Ein; undo takes
// the definition back with the booking, so the file is again what it was.
class NewIncome : public LedgerCommand
{
public:
    explicit NewIncome(bookings::BookingInput data);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;
    std::optional<int> swapAndSave(Book& book, const bookings::Env& env) override;

private:
    bookings::BookingInput m_data;
    bool m_addedField = false;
    bool m_undone = false;
};

class EditBooking : public LedgerCommand
{
public:
    EditBooking(int row, bookings::BookingInput data);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;

private:
    int m_row;
    bookings::BookingInput m_data;
};

class NewSplitBooking : public LedgerCommand
{
public:
    explicit NewSplitBooking(bookings::SplitInput data);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;

private:
    bookings::SplitInput m_data;
};

// Stores the split dialog's booking in table row `row`: a split booking edited, or any other
// booking converted into one.
class UpdateSplitBooking : public LedgerCommand
{
public:
    enum class Kind
    {
        Edit,
        Convert,
    };
    UpdateSplitBooking(Kind kind, int row, bookings::SplitInput data);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;

private:
    int m_row;
    bookings::SplitInput m_data;
};

class DeleteBooking : public LedgerCommand
{
public:
    explicit DeleteBooking(int gridRow);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;

private:
    int m_gridRow;
};

// The new list of receipt files of a booking. Files the attachments window renamed on disk
// (old name, new name) are renamed back by the undo and again by the redo.
class ChangeAttachments : public LedgerCommand
{
public:
    using Renames = QList<QPair<QString, QString>>;
    ChangeAttachments(int row, QString list, Renames renames);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;
    std::optional<int> swapAndSave(Book& book, const bookings::Env& env) override;

private:
    int m_row;
    QString m_list;
    Renames m_renames;
    bool m_undone = false;
};

// The field editor's values for one booking. onBadIds hears the ID scan's message after the save.
class ChangeFields : public LedgerCommand
{
public:
    ChangeFields(int row, bookings::FieldValues values, std::function<void(const QString&)> onBadIds);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;

private:
    int m_row;
    bookings::FieldValues m_values;
    std::function<void(const QString&)> m_onBadIds;
};

// A category renamed in the bookings that use it and, with them, in the category list and its
// file: undo and redo take the list along, so that list and bookings agree. `selectRow` is the
// booking selected meanwhile.
class RenameCategoryInBookings : public LedgerCommand
{
public:
    RenameCategoryInBookings(QString oldCategory, QString newCategory, int selectRow);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;
    std::optional<int> swapAndSave(Book& book, const bookings::Env& env) override;
    int changedBookings() const { return m_changed; }

private:
    // Renames in the list the first time, afterwards swaps the entries out and in; then writes
    // the category file (a failure there comes after the bookings were stored).
    void followWithList(Book& book);

    QString m_old;
    QString m_new;
    int m_changed = 0;
    // The entries the rename took out of the list and put in. Only they are swapped, so what
    // the category page changed in the list meanwhile stays.
    QStringList m_removed;
    QStringList m_added;
    bool m_listRenamed = false;
    bool m_listUndone = false;
};

// The balance recalculated counting income ("Neu berechnen").
class RecalculateWithIncome : public LedgerCommand
{
public:
    explicit RecalculateWithIncome(int selectRow);
    std::optional<int> apply(Book& book, const bookings::Env& env) override;
};

} // namespace commands

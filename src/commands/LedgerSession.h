// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/BookingCommands.h"
#include "core/accounting/Book.h"
#include "core/model/LedgerFile.h"
#include "core/storage/LedgerLock.h"

#include <QDateTime>
#include <QObject>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>

// One change of the open ledger, undoable. apply() makes it the first time; afterwards the
// command keeps only the rows it replaced (never the whole ledger), and undo and redo swap
// them in and out, each saved at once. The session does that work before it moves the stack,
// so QUndoStack's own undo() and redo() find it done.
class LedgerCommand : public QUndoCommand
{
public:
    explicit LedgerCommand(const QString& text);

    // Makes the change in memory and saves it. The grid row to select afterwards (-1: none), or
    // nullopt when the save dialog of an unnamed ledger was cancelled and nothing was stored.
    // NotStoredError when the save failed: the book is what the file holds then. Any other
    // ZwError: the change is stored, something after it failed (the payee list, a bad amount
    // in the balance); the command counts as done.
    virtual std::optional<int> apply(Book& book, const bookings::Env& env) = 0;
    // Undo and redo alike: swaps the kept rows in and saves, with the outcomes of apply().
    virtual std::optional<int> swapAndSave(Book& book, const bookings::Env& env);

    void undo() override {}
    void redo() override {}

    // Set by apply() and swapAndSave() when a ZwError came after the change was stored.
    bool storedDespiteError() const { return m_storedDespiteError; }
    void resetOutcome() { m_storedDespiteError = false; }

protected:
    bool m_storedDespiteError = false;
    // The rows that bring the other state back, and how they are saved.
    bookings::RowChanges m_changes;
    bookings::SaveWith m_saveWith = bookings::SaveWith::BalanceInDateOrder;
    // For changes of many rows: the booking (table row) to select afterwards, -1 none.
    int m_selectRow = -1;
};

// The open ledger of a window and the one door for its changes: the book (table, sorted list,
// totals), its lock, its read-only state and the save settings every write uses (read-only and
// changed-outside checks, daily backup, the safe write). Every change runs here as a command on
// the one undo stack, and each stored change, undo or redo is announced once by changed().
class LedgerSession : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit LedgerSession(Clock now = {}, QObject* parent = nullptr);
    ~LedgerSession() override;

    Book& book() { return m_book; }
    const Book& book() const { return m_book; }
    QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }

    // What a save asks of the window: the save dialog of an unnamed ledger, the new caption, the
    // question when the file changed outside, the backup day and its failure. Set once.
    void setSaveDialogs(ledger::SaveCallbacks dialogs);
    // The one set of save settings: the window's dialogs and this ledger's read-only state.
    ledger::SaveCallbacks saveSettings() const;
    // The clock and the save settings, for the commands.
    bookings::Env env() const;

    LedgerLock& lock() { return m_lock; }
    bool isReadOnly() const { return m_readOnly; }
    // Why a save is refused while read-only; empty: another window holds the ledger.
    const QString& readOnlyMessage() const { return m_readOnlyMessage; }
    void setReadOnly(bool readOnly, const QString& message = QString());

    // Writes the open ledger as it is ("Speichern"). False when the save dialog was cancelled;
    // FileError when it cannot be written, also when the window only reads.
    bool save();
    // Writes a table to a file of this window's own (a new ledger, Save As): the read-only state
    // of the open ledger does not apply. fileName may be replaced through the save dialog.
    bool saveAsOwnFile(TableFile& table, QString& fileName);

    // Makes a change. When it was stored it is on the undo stack and announced. Nothing when
    // the save dialog was cancelled (nothing changed).
    // NotStoredError when the save failed (the book is what the file holds); another ZwError
    // after the change was stored, announced and put on the stack.
    // Returns the grid row to select (-1: none) when stored, else nullopt.
    std::optional<int> run(std::unique_ptr<LedgerCommand> command);
    // Undo and redo of the command next in line, saved at once. When the save fails or is
    // cancelled the command stays where it was and the book is what the file holds: the error
    // is passed on, nothing for a cancel.
    std::optional<int> undo();
    std::optional<int> redo();
    QUndoStack* undoStack() { return &m_undo; }
    // After Open, Close, reload and New: what was done before belongs to another file state.
    void clearHistory();

Q_SIGNALS:
    // The ledger changed and is stored; the grid should select gridRow (-1: none).
    void changed(int gridRow);

private:
    LedgerCommand* next(int offset);
    // Runs one step; a stored change moves the stack (`move`) and is announced.
    std::optional<int> step(LedgerCommand* command, const std::function<std::optional<int>()>& work,
                            const std::function<void()>& move);

    Clock m_now;
    Book m_book;
    LedgerLock m_lock;
    bool m_readOnly = false;
    QString m_readOnlyMessage;
    ledger::SaveCallbacks m_dialogs;
    QUndoStack m_undo;
};

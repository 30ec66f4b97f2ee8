// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/LedgerSession.h"

#include "core/base/Errors.h"

LedgerCommand::LedgerCommand(const QString& text)
{
    setText(text);
}

std::optional<int> LedgerCommand::swapAndSave(Book& book, const bookings::Env& env)
{
    if (m_changes.isEmpty())
        return -1;
    const bookings::RowChange& first = m_changes.first();
    // A row that goes keeps its place in the grid for the selection; the list changes with it.
    const int gridBefore = first.kind == bookings::RowChange::Kind::Remove ? book.sorted.gridRowOfRow(first.row) : -1;
    try {
        if (!bookings::storeRowChanges(book, m_changes, m_saveWith, env))
            return std::nullopt;
    } catch (const bookings::NotStoredError&) {
        throw;
    } catch (const ZwError&) {
        m_storedDespiteError = true; // only the balance after the save failed
        throw;
    }
    if (m_selectRow >= 0)
        return book.sorted.gridRowOfRow(m_selectRow);
    // After the swap the changes are the way back: a Remove there is a row that came.
    const bookings::RowChange& done = m_changes.first();
    if (done.kind == bookings::RowChange::Kind::Insert)
        return book.sorted.isEmpty() ? -1 : std::min(std::max(gridBefore, 0), book.sorted.count() - 1);
    return book.sorted.gridRowOfRow(done.row);
}

LedgerSession::LedgerSession(Clock now, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
{
}

LedgerSession::~LedgerSession() = default;

void LedgerSession::setSaveDialogs(ledger::SaveCallbacks dialogs)
{
    m_dialogs = std::move(dialogs);
}

ledger::SaveCallbacks LedgerSession::saveSettings() const
{
    ledger::SaveCallbacks settings = m_dialogs;
    settings.readOnly = m_readOnly;
    settings.readOnlyMessage = m_readOnlyMessage;
    return settings;
}

bookings::Env LedgerSession::env() const
{
    bookings::Env e;
    e.now = now();
    e.save = saveSettings();
    return e;
}

void LedgerSession::setReadOnly(bool readOnly, const QString& message)
{
    m_readOnly = readOnly;
    m_readOnlyMessage = readOnly ? message : QString();
    // A window that only reads has nothing to undo.
    if (readOnly)
        clearHistory();
}

bool LedgerSession::save()
{
    return ledger::saveLedger(m_book.table, m_book.fileName, m_book.dataDir, saveSettings());
}

bool LedgerSession::saveAsOwnFile(TableFile& table, QString& fileName)
{
    ledger::SaveCallbacks settings = saveSettings();
    settings.readOnly = false; // the file is this window's, whatever it had open
    settings.readOnlyMessage.clear();
    return ledger::saveLedger(table, fileName, m_book.dataDir, settings);
}

std::optional<int> LedgerSession::step(LedgerCommand* command, const std::function<std::optional<int>()>& work,
                                        const std::function<void()>& move)
{
    command->resetOutcome();
    std::optional<int> gridRow;
    try {
        gridRow = work();
    } catch (const ZwError&) {
        // Stored all the same: the stack and the window follow the file.
        if (command->storedDespiteError()) {
            move();
            Q_EMIT changed(-1);
        }
        throw;
    }
    if (!gridRow)
        return std::nullopt;
    move();
    Q_EMIT changed(*gridRow);
    return gridRow;
}

std::optional<int> LedgerSession::run(std::unique_ptr<LedgerCommand> command)
{
    // A window that only reads gets here only by mistake: the save refuses it, with the message.
    if (!command)
        return std::nullopt;
    LedgerCommand* c = command.get();
    return step(c, [&] { return c->apply(m_book, env()); }, [&] { m_undo.push(command.release()); });
}

LedgerCommand* LedgerSession::next(int offset)
{
    const int at = m_undo.index() + offset;
    if (at < 0 || at >= m_undo.count())
        return nullptr;
    return static_cast<LedgerCommand*>(const_cast<QUndoCommand*>(m_undo.command(at)));
}

std::optional<int> LedgerSession::undo()
{
    LedgerCommand* c = next(-1);
    if (m_readOnly || !c)
        return std::nullopt;
    return step(c, [&] { return c->swapAndSave(m_book, env()); }, [&] { m_undo.undo(); });
}

std::optional<int> LedgerSession::redo()
{
    LedgerCommand* c = next(0);
    if (m_readOnly || !c)
        return std::nullopt;
    return step(c, [&] { return c->swapAndSave(m_book, env()); }, [&] { m_undo.redo(); });
}

void LedgerSession::clearHistory()
{
    m_undo.clear();
}

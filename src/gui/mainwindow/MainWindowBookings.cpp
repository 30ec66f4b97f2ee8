// SPDX-License-Identifier: GPL-3.0-or-later
// The booking commands of the main window: they open the booking dialogs.
#include "gui/mainwindow/MainWindow.h"

#include "commands/BookingCommands.h"
#include "commands/LedgerCommands.h"
#include "core/model/Booking.h"
#include "core/model/IncomePositions.h"
#include "core/storage/IniFile.h"
#include "gui/kit/DateEdit.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/SearchWindow.h"
#include "gui/dialogs/SplitBookingDialog.h"
#include "core/model/LedgerFile.h"
#include "gui/pages/BookingPage.h"
#include "gui/kit/Prompts.h"
#include "core/base/Errors.h"

#include <QLineEdit>

#include <functional>
#include <optional>

namespace {

// What the booking dialogs need from the main window: its ledger session stores every booking.
struct Context
{
    LedgerSession& session;
    Prompts& prompts;
    MainWindow* window;
    BookingDialog::AttachmentsEditor editAttachments = {};
    bool smallBusiness = false; // "Kleinunternehmer (§ 19 UStG)"

    Book& book() const { return session.book(); }
    std::function<void(const QString&)> helpOpener() const
    {
        MainWindow* main = window;
        return [main](const QString& page) { main->openHelpPage(page); };
    }
    // Runs the command of a dialog's OK; a cancelled save dialog stores nothing.
    int run(std::unique_ptr<LedgerCommand> command) const
    {
        const std::optional<int> gridRow = session.run(std::move(command));
        if (!gridRow)
            throw bookings::NotStoredError(ledger::kNotStored);
        return *gridRow;
    }
    void prepare(BookingDialog& dlg) const
    {
        dlg.env = session.env();
        dlg.openHelpPage = helpOpener();
        dlg.editAttachments = editAttachments;
        const Context c = *this;
        dlg.setSmallBusiness(smallBusiness);
        dlg.store = [c](const bookings::BookingInput& data, int editRow) {
            if (editRow < 0 && data.income)
                return c.run(std::make_unique<commands::NewIncome>(data));
            if (editRow < 0)
                return c.run(std::make_unique<commands::NewExpense>(data));
            return c.run(std::make_unique<commands::EditBooking>(editRow, data));
        };
    }
};

// The grid row to select after the booking was stored; nothing when nothing changed.
// The dialog stores the booking through the session, which announces it; nothing is left to do here.
void newBooking(const Context& c, BookingDialog::Mode mode)
{
    BookingDialog dlg(c.book(), c.prompts, c.window);
    dlg.setMode(mode);
    dlg.dtp->setDate(c.book().lastBookingDate);
    dlg.edBeleg->setText(QString::number(bookings::nextReceiptNumber(c.book().table)));
    c.prepare(dlg);
    c.prompts.execDialog(dlg);
}

void editBooking(const Context& c, int row)
{
    BookingDialog dlg(c.book(), c.prompts, c.window);
    c.prepare(dlg);
    try {
        dlg.loadBooking(row);
    } catch (const ZwError& e) {
        c.prompts.error(c.window, e.text());
        return;
    }
    c.prompts.execDialog(dlg);
}

// Shows the split dialog and stores what it holds. When the save fails nothing has changed:
// the dialog comes back with everything typed, to try again or cancel.
void storeSplit(const Context& c, SplitBookingDialog& dlg,
                const std::function<std::unique_ptr<LedgerCommand>(const bookings::SplitInput&)>& command)
{
    while (c.prompts.execDialog(dlg) == QDialog::Accepted) {
        try {
            c.run(command(dlg.splitData()));
            return;
        } catch (const bookings::NotStoredError& e) {
            c.prompts.error(c.window, e.text());
        } catch (const ZwError& e) {
            c.prompts.error(c.window, e.text());
            return;
        }
    }
}

// Edits a split booking; any other booking becomes one on OK.
void editSplitBooking(const Context& c, int row, commands::UpdateSplitBooking::Kind kind)
{
    SplitBookingDialog dlg(c.book(), c.prompts, c.window);
    dlg.setWindowTitle(QStringLiteral("Splittbuchung bearbeiten..."));
    dlg.openHelpPage = c.helpOpener();
    try {
        dlg.loadBooking(row);
    } catch (const ZwError& e) {
        c.prompts.error(c.window, e.text());
        return;
    }
    storeSplit(c, dlg, [&](const bookings::SplitInput& data) {
        return std::make_unique<commands::UpdateSplitBooking>(kind, row, data);
    });
}

void newSplit(const Context& c)
{
    SplitBookingDialog dlg(c.book(), c.prompts, c.window);
    dlg.setWindowTitle(QStringLiteral("Neue Splittbuchung..."));
    dlg.openHelpPage = c.helpOpener();
    storeSplit(c, dlg,
               [](const bookings::SplitInput& data) { return std::make_unique<commands::NewSplitBooking>(data); });
}

} // namespace

void MainWindow::showChangedBookings(int gridRow)
{
    m_bookingPage->refreshRows();
    m_bookingPage->selectGridRow(gridRow);
    onBookingSelected();
    showTexts();
}

void MainWindow::onNewExpense()
{
    if (!canChangeBookings())
        return;
    // Nothing changes on Cancel: the grid keeps its rows and its selection.
    newBooking({*m_session, m_prompts, this, attachmentsEditor(), smallBusiness()}, BookingDialog::Mode::NewExpense);
}

void MainWindow::onNewIncome()
{
    if (!canChangeBookings())
        return;
    newBooking({*m_session, m_prompts, this, attachmentsEditor(), smallBusiness()}, BookingDialog::Mode::NewIncome);
}

bool MainWindow::smallBusiness() const
{
    return IniFile(m_paths.settingsFile)
        .readBool(QString::fromLatin1(income::kOptionsSection), QString::fromLatin1(income::kSmallBusinessKey), false);
}

void MainWindow::onNewSplitBooking()
{
    if (!canChangeBookings())
        return;
    newSplit({*m_session, m_prompts, this});
}

void MainWindow::onConvertToSplitBooking()
{
    if (!canChangeBookings())
        return;
    const int row = selectedBookingRow();
    if (row < 0)
        return;
    const Booking booking = Booking::fromRow(m_book.table, row);
    // Split bookings are expenses: the parts of income would be counted as expenses.
    if (booking.has(fields::income)) {
        m_prompts.message(this, QStringLiteral("Eine Einnahme kann nicht in eine Splittbuchung umgewandelt werden."));
        return;
    }
    if (!booking.has(fields::expense))
        return;
    // Any booking, whatever its category, opens as a split booking here.
    editSplitBooking({*m_session, m_prompts, this}, row, commands::UpdateSplitBooking::Kind::Convert);
}

void MainWindow::onEditBooking()
{
    if (!canChangeBookings())
        return;
    const int row = selectedBookingRow();
    if (row < 0)
        return;
    const Context c{*m_session, m_prompts, this, attachmentsEditor(), smallBusiness()};
    // Nothing changes on Cancel: the grid keeps its rows and its selection.
    if (Booking::fromRow(m_book.table, row).isSplit())
        editSplitBooking(c, row, commands::UpdateSplitBooking::Kind::Edit);
    else
        editBooking(c, row);
}

void MainWindow::onEditBookingFromMenu()
{
    onEditBooking();
}

void MainWindow::onBookingDoubleClicked()
{
    onEditBooking();
}

void MainWindow::onDeleteBooking()
{
    if (!canChangeBookings())
        return;
    if (m_book.sorted.isEmpty())
        return;
    const int gridRow = m_bookingPage->selectedGridRow();
    const int row = selectedBookingRow();
    if (gridRow < 0 || row < 0)
        return;
    // The question names the booking, so that a slip of the selection is seen before it is gone.
    if (!m_prompts.ask(this, QStringLiteral("Löschen bestätigen"),
                       QStringLiteral("Wollen Sie die gewählte Buchung wirklich löschen?\n\n")
                           + bookings::bookingSummary(m_book, row)))
        return;
    // A failed save leaves the booking where it was, and selected.
    guarded([&] { m_session->run(std::make_unique<commands::DeleteBooking>(gridRow)); });
}

void MainWindow::onSearch()
{
    if (!ledgerOpen())
        return;
    if (!m_search) {
        SearchWindow::Env env;
        env.settingsFile = m_paths.settingsFile;
        env.hostName = m_paths.hostName;
        env.selectBooking = [this](int row) {
            const int gridRow = m_book.sorted.gridRowOfRow(row);
            if (gridRow < 0)
                return;
            m_bookingPage->selectGridRow(gridRow);
            onBookingSelected();
        };
        m_search = std::make_unique<SearchWindow>(m_book, m_prompts, std::move(env));
    }
    if (m_search->isMinimized())
        m_search->showNormal();
    m_search->show();
    m_search->raise();
    m_search->activateWindow();
}

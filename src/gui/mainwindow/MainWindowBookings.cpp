// SPDX-License-Identifier: GPL-3.0-or-later
// The booking commands of the main window: they open the booking dialogs.
#include "gui/mainwindow/MainWindow.h"

#include "commands/BookingCommands.h"
#include "core/model/Booking.h"
#include "gui/kit/DateEdit.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/SearchWindow.h"
#include "gui/dialogs/SplitBookingDialog.h"
#include "core/model/LedgerFile.h"
#include "gui/pages/BookingPage.h"
#include "gui/kit/Prompts.h"
#include "core/storage/DesktopOpener.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QLineEdit>

#include <functional>
#include <optional>

namespace {

// What the booking dialogs need from the main window.
struct Context
{
    Book& book;
    Prompts& prompts;
    QWidget* window;
    QDateTime now;
    QString userName;
    BookingDialog::AttachmentsEditor editAttachments = {};

    bookings::Env env() const
    {
        bookings::Env e;
        e.now = now;
        // The main window's callbacks: the read-only state, the question when the file changed
        // outside and the daily backup apply to every booking command's save.
        if (auto* main = qobject_cast<MainWindow*>(window)) {
            e.save = main->saveCallbacks();
            return e;
        }
        QWidget* w = window;
        Prompts& p = prompts;
        e.save.askFileName = [w, &p](const QString& dataDir) {
            return p.saveFileName(w, QStringLiteral("Speichern unter"), dataDir, QStringLiteral("Zettelwald (*.zwk)"));
        };
        e.save.setCaption = [w](const QString& caption) { w->setWindowTitle(caption); };
        return e;
    }
    std::function<void(const QString&)> helpOpener() const
    {
        if (auto* main = qobject_cast<MainWindow*>(window))
            return [main](const QString& page) { main->openHelpPage(page); };
        const QString user = userName;
        return [user](const QString& page) { desktop::openHelpPage(page, user); };
    }
};

// "03.01.2011   Porto   20,00 €": how a booking is named in a question about it.
QString bookingSummary(const Book& book, int row)
{
    const Booking booking = Booking::fromRow(book.table, row);
    QString text = booking.text();
    if (text.isEmpty())
        text = QStringLiteral("(ohne Buchungstext)");
    const QString stored = booking.value(fields::expense);
    long double amount = 0;
    const QString shown = num::tryParseAmount(stored, amount) ? num::formatNumber(amount) : stored;
    return booking.dateText() + QStringLiteral("   ") + text + QStringLiteral("   ") + shown
           + QLatin1Char(' ') + book.currency;
}

// The grid row to select after the booking was stored; nothing when nothing changed.
std::optional<int> newExpense(const Context& c)
{
    BookingDialog dlg(c.book, c.prompts, c.window);
    dlg.setMode(BookingDialog::Mode::NewExpense);
    dlg.dtp->setDate(c.book.lastBookingDate);
    dlg.edBeleg->setText(QString::number(bookings::nextReceiptNumber(c.book.table)));
    dlg.env = c.env();
    dlg.openHelpPage = c.helpOpener();
    dlg.editAttachments = c.editAttachments;
    if (c.prompts.execDialog(dlg) != QDialog::Accepted)
        return std::nullopt;
    return dlg.gridRowToSelect();
}

std::optional<int> editKontoEntry(const Context& c, int row)
{
    BookingDialog dlg(c.book, c.prompts, c.window);
    dlg.env = c.env();
    dlg.openHelpPage = c.helpOpener();
    dlg.editAttachments = c.editAttachments;
    try {
        dlg.loadBooking(row);
    } catch (const ZwError& e) {
        c.prompts.error(c.window, e.text());
        return std::nullopt;
    }
    if (c.prompts.execDialog(dlg) != QDialog::Accepted)
        return std::nullopt;
    return dlg.gridRowToSelect();
}

// The parts' main categories join the category list once the split booking is stored, as a
// booking's does (typed and then dropped, they would stay in the list for good).
void rememberPartCategories(Book& book, const bookings::SplitInput& data)
{
    for (const QStringList& cells : data.parts) {
        const QString main = cells.value(BookingPart::Category).section(QLatin1Char(':'), 0, 0);
        if (!main.isEmpty() && !book.categories.contains(main))
            book.categories.add(main);
    }
}

// Shows the split dialog and stores what it holds. When the save fails nothing has changed:
// the dialog comes back with everything typed, to try again or cancel.
std::optional<int> storeSplit(const Context& c, SplitBookingDialog& dlg, const std::function<int()>& store)
{
    while (c.prompts.execDialog(dlg) == QDialog::Accepted) {
        try {
            const int gridRow = store();
            rememberPartCategories(c.book, dlg.splitData());
            return gridRow;
        } catch (const bookings::NotStoredError& e) {
            c.prompts.error(c.window, e.text());
        } catch (const ZwError& e) {
            c.prompts.error(c.window, e.text());
            return -1;
        }
    }
    return std::nullopt;
}

// Edits a split booking; any other booking becomes one on OK.
std::optional<int> editSplittbuchung(const Context& c, int row)
{
    SplitBookingDialog dlg(c.book, c.prompts, c.window);
    dlg.setWindowTitle(QStringLiteral("Splittbuchung bearbeiten..."));
    dlg.openHelpPage = c.helpOpener();
    try {
        dlg.loadBooking(row);
    } catch (const ZwError& e) {
        c.prompts.error(c.window, e.text());
        return std::nullopt;
    }
    return storeSplit(c, dlg, [&] { return bookings::updateSplit(c.book, row, dlg.splitData(), c.env()); });
}

std::optional<int> newSplit(const Context& c)
{
    SplitBookingDialog dlg(c.book, c.prompts, c.window);
    dlg.setWindowTitle(QStringLiteral("Neue Splittbuchung..."));
    dlg.openHelpPage = c.helpOpener();
    return storeSplit(c, dlg, [&] { return bookings::storeNewSplit(c.book, dlg.splitData(), c.env()); });
}

} // namespace

bookings::Env MainWindow::bookingEnv()
{
    return Context{m_book, m_prompts, this, now(), m_paths.userName}.env();
}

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
    const std::optional<int> selected =
        newExpense({m_book, m_prompts, this, now(), m_paths.userName, attachmentsEditor()});
    // Nothing changed on Cancel: the grid keeps its rows and its selection.
    if (!selected)
        return;
    showChangedBookings(*selected);
}

void MainWindow::onNewSplitBooking()
{
    if (!canChangeBookings())
        return;
    const std::optional<int> selected = newSplit({m_book, m_prompts, this, now(), m_paths.userName});
    if (!selected)
        return;
    showChangedBookings(*selected);
}

void MainWindow::onConvertToSplitBooking()
{
    if (!canChangeBookings())
        return;
    const int row = selectedBookingRow();
    if (row < 0 || !Booking::fromRow(m_book.table, row).has(fields::expense))
        return;
    // Any booking, whatever its category, opens as a split booking here.
    const std::optional<int> selected = editSplittbuchung({m_book, m_prompts, this, now(), m_paths.userName}, row);
    // Nothing changed on Cancel: the grid keeps its rows and its selection.
    if (!selected)
        return;
    showChangedBookings(*selected);
}

void MainWindow::onEditBooking()
{
    if (!canChangeBookings())
        return;
    const int row = selectedBookingRow();
    if (row < 0)
        return;
    const Context c{m_book, m_prompts, this, now(), m_paths.userName, attachmentsEditor()};
    const bool split = Booking::fromRow(m_book.table, row).isSplit();
    const std::optional<int> selected = split ? editSplittbuchung(c, row) : editKontoEntry(c, row);
    // Nothing changed on Cancel: the grid keeps its rows and its selection.
    if (!selected)
        return;
    showChangedBookings(*selected);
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
                           + bookingSummary(m_book, row)))
        return;
    // A failed save leaves the booking where it was, and selected.
    int selected = gridRow;
    guarded([&] {
        selected = bookings::deleteBooking(m_book, gridRow, bookingEnv());
    });
    showChangedBookings(selected);
    showFileSize();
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

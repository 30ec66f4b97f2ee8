// SPDX-License-Identifier: GPL-3.0-or-later
// The attachments command of the main window and the attachments window of the booking dialog.
#include "gui/mainwindow/MainWindow.h"

#include "gui/dialogs/AttachmentsDialog.h"
#include "commands/AttachmentCommands.h"
#include "commands/LedgerCommands.h"
#include "gui/pages/BookingPage.h"
#include "gui/kit/Prompts.h"
#include "core/base/Errors.h"

#include <QTableView>

void MainWindow::onAttachments()
{
    if (m_book.sorted.isEmpty())
        return;
    const int row = selectedBookingRow();
    if (row < 0)
        return;
    const Booking booking = Booking::fromRow(m_book.table, row);
    AttachmentsDialog::Env env{m_paths.settingsFile, m_paths.hostName, m_book.receiptsDir, {}, true};
    // A window that only reads the ledger shows the receipts and changes nothing.
    env.readOnly = isReadOnly();
    AttachmentsDialog dlg(m_prompts, env, this);
    dlg.setBooking(booking.receipt(), booking.dateText());
    dlg.setFiles(booking.attachments());
    if (m_prompts.execDialog(dlg) != QDialog::Accepted || isReadOnly())
        return;
    // A command of the ledger: when it is not stored, and when it is undone, the files the
    // window renamed get their old names back.
    guarded([&] {
        m_session->run(
            std::make_unique<commands::ChangeAttachments>(row, Booking::joinAttachments(dlg.files()), dlg.renames()));
    });
}

std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)>
MainWindow::attachmentsEditor()
{
    return [this](QWidget* parent, const QString& beleg, const QString& date,
                  const QString& list) -> std::optional<QString> {
        // The booking may still be cancelled: a rename on disk would leave its stored link behind.
        AttachmentsDialog::Env env{m_paths.settingsFile, m_paths.hostName, m_book.receiptsDir, {}, false};
        AttachmentsDialog dlg(m_prompts, env, parent);
        dlg.setBooking(beleg, date);
        dlg.setFiles(Booking::splitAttachments(list));
        if (m_prompts.execDialog(dlg) != QDialog::Accepted)
            return std::nullopt;
        return Booking::joinAttachments(dlg.files());
    };
}

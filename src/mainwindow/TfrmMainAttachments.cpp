// SPDX-License-Identifier: GPL-3.0-or-later
// The attachments command of the main window and the attachments window of the booking dialog.
#include "mainwindow/fMain.h"

#include "attachments/FRAMEScanner.h"
#include "calc/Attachments.h"
#include "mainwindow/BookingPage.h"
#include "mainwindow/Prompts.h"
#include "platform/Errors.h"

#include <QTableView>

void Tfrm_Main::mnu_AttClick()
{
    if (m_book.sorted.isEmpty())
        return;
    const int row = GetBillDataPos();
    if (row < 0)
        return;
    const TcsvList& t = m_book.table;
    TFrame_Scanner::Env env{m_paths.settingsFile, m_paths.hostName, m_book.receiptsDir, {}, true};
    // A window that only reads the ledger shows the receipts and changes nothing.
    env.readOnly = m_readOnly;
    TFrame_Scanner dlg(m_prompts, env, this);
    dlg.setBooking(t.GetValue(QStringLiteral("Beleg"), row), t.GetValue(QStringLiteral("Datum"), row));
    dlg.setFiles(attachments::split(t.GetValue(QStringLiteral("Bildliste"), row)));
    if (m_prompts.execDialog(dlg) != QDialog::Accepted || m_readOnly)
        return;
    bool saved = false;
    // The window's own save settings: read-only state, file changed outside, daily backup.
    guarded([&] { saved = attachments::store(m_book, row, attachments::join(dlg.files()), bookingEnv()); });
    // The booking keeps its old links: the files they name must keep their names too.
    if (!saved)
        dlg.undoRenames();
    m_bookingPage->grid()->viewport()->update();
}

std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)>
Tfrm_Main::attachmentsEditor()
{
    return [this](QWidget* parent, const QString& beleg, const QString& date,
                  const QString& list) -> std::optional<QString> {
        // The booking may still be cancelled: a rename on disk would leave its stored link behind.
        TFrame_Scanner::Env env{m_paths.settingsFile, m_paths.hostName, m_book.receiptsDir, {}, false};
        TFrame_Scanner dlg(m_prompts, env, parent);
        dlg.setBooking(beleg, date);
        dlg.setFiles(attachments::split(list));
        if (m_prompts.execDialog(dlg) != QDialog::Accepted)
            return std::nullopt;
        return attachments::join(dlg.files());
    };
}

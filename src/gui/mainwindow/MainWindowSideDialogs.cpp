// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's entries for the side dialogs: export, options, field editor, form viewer
// and path information.
#include "gui/mainwindow/MainWindow.h"

#include "commands/LedgerCommands.h"

#include "gui/pages/BookingPage.h"
#include "gui/kit/Prompts.h"
#include "gui/printing/PrinterChoice.h"
#include "gui/dialogs/ExportDialog.h"
#include "gui/dialogs/FolderInfoDialog.h"
#include "gui/dialogs/FieldEditorDialog.h"
#include "gui/dialogs/FormViewerDialog.h"
#include "gui/dialogs/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

void MainWindow::onExportCsv()
{
    ExportDialog dialog(m_book.table, m_book.sorted, m_paths.dataDir, m_prompts, this);
    m_prompts.execDialog(dialog);
}

void MainWindow::onOptions()
{
    OptionsDialog dialog(m_paths.settingsFile, m_paths.dataDir, printers::installed(), printers::current(), m_prompts,
                        this);
    if (m_prompts.execDialog(dialog) == QDialog::Accepted) {
        setShowPayee(dialog.cbShowEmpf->isChecked());
        m_book.currency = dialog.edWaehrung->text();
        m_book.receiptsDir = dialog.edOrdner->text();
    }
    layoutColumns();
    m_bookingPage->grid()->viewport()->update();
}

void MainWindow::onFieldEditor()
{
    // Also reached by its own key while its menu entry is switched off.
    if (isReadOnly())
        return;
    const int row = selectedBookingRow();
    if (m_book.sorted.isEmpty() || row < 0)
        return;
    FieldEditorDialog dialog(m_book, row, m_prompts, bookingEnv(), this);
    // Stored as a command of the ledger, which announces the change.
    dialog.store = [this, row](const bookings::FieldValues& values,
                               const std::function<void(const QString&)>& onBadIds) {
        return m_session->run(std::make_unique<commands::ChangeFields>(row, values, onBadIds));
    };
    m_prompts.execDialog(dialog);
}

void MainWindow::onEuerForm()
{
    FormViewerDialog dialog(m_paths.resourcesDir, m_paths.settingsFile, m_paths.hostName, this);
    m_prompts.execDialog(dialog);
}

void MainWindow::onFolderInfo()
{
    FolderInfoDialog dialog(m_paths, this);
    m_prompts.execDialog(dialog);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's entries for the side dialogs: export, options, field editor, form viewer
// and path information.
#include "mainwindow/fMain.h"

#include "mainwindow/BookingPage.h"
#include "mainwindow/Prompts.h"
#include "printing/PrinterChoice.h"
#include "sidedialogs/fExport.h"
#include "sidedialogs/fMoreInfo.h"
#include "sidedialogs/ffieldedit.h"
#include "sidedialogs/fformular.h"
#include "sidedialogs/Formopt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

void Tfrm_Main::Exportieren1Click()
{
    // The dialog result is ignored; the export works on the table and its sort order as given.
    Tf_Export dialog(m_book.table, m_book.sorted, m_paths.dataDir, m_prompts, this);
    m_prompts.execDialog(dialog);
}

void Tfrm_Main::Optionen1Click()
{
    Tfrm_Options dialog(m_paths.settingsFile, m_paths.dataDir, printers::installed(), printers::current(), m_prompts,
                        this);
    // Only an accepted dialog changes the window: the payee column, the currency and the receipts
    // folder are taken from its fields.
    if (m_prompts.execDialog(dialog) == QDialog::Accepted) {
        setShowPayee(dialog.cbShowEmpf->isChecked());
        m_book.currency = dialog.edWaehrung->text();
        m_book.receiptsDir = dialog.edOrdner->text();
    }
    // Layout and repaint run even after a cancel.
    FormResize();
    m_bookingPage->grid()->viewport()->update();
}

void Tfrm_Main::FeldEditor1Click()
{
    // Also reached by its own key while its menu entry is switched off.
    if (m_readOnly)
        return;
    const int row = GetBillDataPos();
    // An empty booking list or no selected row ends the command before the editor opens.
    if (m_book.sorted.isEmpty() || row < 0)
        return;
    Tfieldedit dialog(m_book, row, m_prompts, bookingEnv(), this);
    if (m_prompts.execDialog(dialog) != QDialog::Accepted)
        return;
    // After an accepted edit the grid selects the row the dialog names and the file size is shown
    // again.
    showChangedBookings(dialog.gridRowToSelect());
    showFileSize();
}

void Tfrm_Main::EURFormular1Click()
{
    // The form viewer gets the resources folder, the settings file and the host name, and changes
    // nothing in the open ledger.
    Tf_formular dialog(m_paths.resourcesDir, m_paths.settingsFile, m_paths.hostName, this);
    m_prompts.execDialog(dialog);
}

void Tfrm_Main::MoreInfo1Click()
{
    // The whole path set is handed over so the dialog can show it.
    Tf_MoreInfo dialog(m_paths, this);
    m_prompts.execDialog(dialog);
}

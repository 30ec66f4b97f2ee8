// SPDX-License-Identifier: GPL-3.0-or-later
// The asset register window, opened from the menu "Formulare" and from the report page.
#include "gui/mainwindow/MainWindow.h"

#include "core/base/Errors.h"
#include "core/model/Periods.h"
#include "gui/pages/BookingPage.h"
#include "gui/kit/Prompts.h"
#include "print/AssetRegisterLayout.h"
#include "gui/printing/PrinterChoice.h"
#include "gui/models/AssetModel.h"
#include "gui/dialogs/AssetRegisterWindow.h"
#include "gui/dialogs/VatReturnDialog.h"

#include "gui/pages/ReportPage.h"
#include "core/storage/IniFile.h"

#include <QCheckBox>
#include <QPushButton>

void MainWindow::onAssetRegister()
{
    guarded([this] {
        const int year = periods::effectiveYear(m_book.period.yearText, now().date());
        AssetRegisterWindow dlg(m_book.table, year, m_paths.settingsFile, m_prompts, this);
        // The printout shows the register as the window does, in the method chosen there.
        connect(&dlg, &AssetRegisterWindow::printRequested, this, [this, &dlg] {
            printers::selectStored(m_paths.settingsFile);
            AssetRegisterLayout layout(dlg.model()->yearRegister(), now());
            showPrintPreview(layout);
        });
        const int result = m_prompts.execDialog(dlg);
        // The method may have changed in the window; the report follows it.
        if (activePage() == QLatin1String("Report"))
            rebuildReport();
        if (result != QDialog::Accepted || dlg.chosenBooking() < 0)
            return;
        // A double click on an asset shows its booking in the booking list.
        showPage(QStringLiteral("Buchungen"));
        m_bookingPage->selectGridRow(m_book.sorted.gridRowOfRow(dlg.chosenBooking()));
        onBookingSelected();
    });
}

void MainWindow::onVatReturn()
{
    guarded([this] {
        const int year = periods::effectiveYear(m_book.period.yearText, now().date());
        VatReturnDialog dlg(m_book.table, year, m_book.period.index, smallBusiness(), now(),
                            [this](PrintLayout& layout) {
                                printers::selectStored(m_paths.settingsFile);
                                showPrintPreview(layout);
                            },
                            this);
        m_prompts.execDialog(dlg);
    });
}

void MainWindow::connectReportOptions()
{
    QCheckBox* box = m_reportPage->cbAfAVorjahre;
    box->setChecked(IniFile(m_paths.settingsFile).readBool(QStringLiteral("Report"), QStringLiteral("AfAVorjahre"), false));
    connect(box, &QCheckBox::toggled, this, [this](bool on) {
        IniFile ini(m_paths.settingsFile);
        ini.writeBool(QStringLiteral("Report"), QStringLiteral("AfAVorjahre"), on);
        try {
            ini.save();
        } catch (const ZwError& e) {
            m_prompts.error(this, e.text());
        }
        if (activePage() == QLatin1String("Report"))
            rebuildReport();
    });
}

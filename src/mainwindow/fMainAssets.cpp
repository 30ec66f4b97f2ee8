// SPDX-License-Identifier: GPL-3.0-or-later
// The asset register window, opened from the menu "Formulare" and from the report page.
#include "mainwindow/fMain.h"

#include "calc/Periods.h"
#include "mainwindow/BookingPage.h"
#include "mainwindow/Prompts.h"
#include "printing/PrintAnlagen.h"
#include "printing/PrinterChoice.h"
#include "sidedialogs/AssetModel.h"
#include "sidedialogs/fAnlagen.h"

#include "mainwindow/ReportPage.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QPushButton>

void Tfrm_Main::AnlagenverzeichnisClick()
{
    guarded([this] {
        const int year = periods::effectiveYear(m_book.period.yearText, now().date());
        Tf_Anlagen dlg(m_book.table, year, m_paths.settingsFile, m_prompts, this);
        // The printout shows the register as the window does, in the method chosen there.
        connect(&dlg, &Tf_Anlagen::printRequested, this, [this, &dlg] {
            printers::selectStored(m_paths.settingsFile);
            PrintAnlagen layout(dlg.model()->yearRegister(), now());
            Drucken1Click(layout);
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
        sgBillClick();
    });
}

void Tfrm_Main::connectReportOptions()
{
    QCheckBox* box = m_reportPage->cbAfAVorjahre;
    box->setChecked(IniFile(m_paths.settingsFile).readBool(QStringLiteral("Report"), QStringLiteral("AfAVorjahre"), false));
    connect(box, &QCheckBox::toggled, this, [this](bool on) {
        IniFile ini(m_paths.settingsFile);
        ini.writeBool(QStringLiteral("Report"), QStringLiteral("AfAVorjahre"), on);
        const QString failure = ini.save();
        if (!failure.isEmpty())
            m_prompts.error(this, failure);
        if (activePage() == QLatin1String("Report"))
            rebuildReport();
    });
}

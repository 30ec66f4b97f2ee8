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
        if (m_prompts.execDialog(dlg) != QDialog::Accepted || dlg.chosenBooking() < 0)
            return;
        // A double click on an asset shows its booking in the booking list.
        showPage(QStringLiteral("Buchungen"));
        m_bookingPage->selectGridRow(m_book.sorted.gridRowOfRow(dlg.chosenBooking()));
        sgBillClick();
    });
}

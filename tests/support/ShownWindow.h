// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TextLedger.h"

#include "gui/mainwindow/MainWindow.h"
#include "gui/pages/BookingPage.h"

#include <QApplication>
#include <QTableView>

#include <memory>

// A first quarter: two expenses, one without a receipt number, and an income with a useful life
// typed by hand.
inline const QStringList kFirstQuarter = {
    "Beleg=1|Datum=05.01.2026|Buchungstext=Porto|Kategorie=Büro:Porto|Aus=20,00|Netto=20,00|MWSt=0,00|MWStProz=0|ID=1",
    "Beleg=2|Datum=10.02.2026|Buchungstext=Papier|Kategorie=Büro:Papier|Aus=5,00|Netto=5,00|MWSt=0,00|MWStProz=0|ID=2",
    "Datum=12.02.2026|Buchungstext=Parkuhr|Kategorie=Reise|Aus=2,00|Netto=2,00|MWSt=0,00|MWStProz=0|ID=3",
    "Beleg=4|Datum=02.03.2026|Buchungstext=Logo|Kategorie=Honorar|Empfaenger=Bäckerei Kranz|Ein=1190,00|"
    "Netto=1000,00|MWSt=190,00|MWStProz=19|EUER=Umsatzsteuerpflichtige Betriebseinnahmen|AfA=5|ID=4",
};

// The last day of that quarter, noon.
inline QDateTime endOfFirstQuarter()
{
    return QDateTime(QDate(2026, 3, 31), QTime(12, 0));
}

// The main window as the user meets it: a ledger (textLedger lines) as the last one, the settings
// given, the window shown and active.
struct ShownWindow
{
    TestHome home;
    QString file;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> w;

    explicit ShownWindow(const QStringList& bookings = kFirstQuarter, const QByteArray& settings = {},
                         const MainWindow::Clock& now = endOfFirstQuarter)
    {
        file = home.data(QStringLiteral("Zettelwald.zwk"));
        textLedger(bookings).saveToFile(file);
        if (!settings.isEmpty())
            home.writeSettings(settings);
        w = std::make_unique<MainWindow>(home.paths, prompts, now);
        w->show();
        QApplication::setActiveWindow(w.get());
    }
    bool active() const { return QTest::qWaitForWindowActive(w.get()); }
    QTableView* grid() const { return w->bookingPage()->grid(); }
    int rows() const { return w->book().table.rowCount(); }
    // The booking of that table row selected in the grid, as a click selects it.
    void select(int bookingRow) const
    {
        w->bookingPage()->selectGridRow(w->book().sorted.gridRowOfRow(bookingRow));
        w->onBookingSelected();
    }
};

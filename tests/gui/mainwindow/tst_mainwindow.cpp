// SPDX-License-Identifier: GPL-3.0-or-later
// Start, settings and the file commands of the main window.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"

#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/CalculationPeriodDialog.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/mainwindow/MainWindow.h"

#include "gui/kit/WidgetRoutines.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTableView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// This is the clock for every window in this file, and it lies in the same year as all bookings
// written here.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// The three amounts add up to 20 + 5 + 100 = 125,00, the figure closedLedger expects in panel osb4
// while the ledger is open.
const QList<TestBooking> kThree = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", ""},
    {"3", "01.03.2011", "Bahn", "Reise:Bahn", "100,00", ""},
};

// count bookings of 2011, one every few days, with amounts that add up to odd sums.
QList<TestBooking> bookingsOf2011(int count)
{
    // Booking i is dated i * 3 days after the first day of the year. Below 122 bookings the modulo
    // never wraps, so dates rise with i. Each amount is (10 + 7i), a comma, then i mod 100 as two
    // digits: i = 3 gives "31,03" and i = 100 gives "710,00". Booking numbers run from 1 to count.
    QList<TestBooking> out;
    for (int i = 0; i < count; ++i) {
        const QDate d = QDate(2011, 1, 1).addDays(i * 3 % 365);
        out.append({QString::number(i + 1), d.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("Posten %1").arg(i),
                    QStringLiteral("Büro"), QStringLiteral("%1,%2").arg(10 + i * 7).arg(i % 100, 2, 10, QLatin1Char('0')),
                    QString()});
    }
    return out;
}

// What the window shows of its ledger: the status panels, the labels of the booking page, the
// selected row and the row count.
QStringList shownLedger(MainWindow& w)
{
    // Positions in the result: 0 to 5 are panels osb1 to osb6, 6 is lbBestand, 7 is lbBuchung, 8
    // is lbBuchung1 and 9 is the row line. The selected grid row counts from 0, so the last of 101
    // bookings reads "Zeile 100 von 101", while panel osb1 counts from 1.
    QStringList out;
    for (int i = 1; i <= 6; ++i)
        out << w.findChild<QLabel*>(QStringLiteral("osb%1").arg(i))->text();
    const BookingPage* page = w.bookingPage();
    out << page->lbBestand->text() << page->lbBuchung->text() << page->lbBuchung1->text()
        << QStringLiteral("Zeile %1 von %2").arg(page->selectedGridRow()).arg(page->model()->rowCount());
    return out;
}

// Returns the caption exactly as the menu shows it, with its "&n " prefix and any doubled
// ampersand.
QString reopenCaption(MainWindow& w, int i)
{
    auto* menu = w.findChild<QMenu*>(QStringLiteral("mnu_Reopen"));
    return menu->actions().at(i)->text();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The home folder starts empty, so createFolders makes the data folder. The window picks
    // Zettelwald.zwk there without creating it; the file appears only when onSave runs. No message
    // may be shown at any point.
    void firstStartWithEmptyHome()
    {
        QTemporaryDir empty;
        Environment env;
        env.home = empty.path();
        env.userVar = QStringLiteral("anna");
        env.hostName = QStringLiteral("testhost");
        env.exeName = QStringLiteral("zettelwerk");
        env.workingDir = empty.path();
        const AppPaths paths = AppPaths::compute(env);
        paths.createFolders();
        QVERIFY(QFileInfo(empty.path() + QStringLiteral("/Dokumente/Zettelwald")).isDir());
        ScriptedPrompts prompts;
        MainWindow w(paths, prompts, fixedNow);
        const QString file = empty.path() + QStringLiteral("/Dokumente/Zettelwald/Zettelwald.zwk");
        QCOMPARE(w.book().fileName, file);
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + file);
        QCOMPARE(w.book().table.rowCount(), 0);
        // An empty table still shows one row in the model, so the table's row count and the
        // model's row count differ here.
        QCOMPARE(w.bookingPage()->model()->rowCount(), 1); // one empty row
        QVERIFY(!QFile::exists(file));
        QCOMPARE(w.activePage(), QStringLiteral("Buchungen"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb2"))->text(), QStringLiteral("0 kb"));
        // Without bookings the title names the period the bar above the list names, also once
        // another period is chosen.
        const BookingPage* page = w.bookingPage();
        QCOMPARE(page->lbBuchung->text(), QStringLiteral("Buchungen - Jan 2011 bis Dez 2011"));
        QCOMPARE(page->lbBuchung1->text(), QStringLiteral("Buchungen gerechnet für 2011, Alle Quartale"));
        prompts.answerDialog([](QDialog& d) {
            // Index 2 of the period dialog is the entry that gives the second quarter, as the
            // labels checked next show.
            static_cast<CalculationPeriodDialog&>(d).setPeriodIndex(2);
            return int(QDialog::Accepted);
        });
        w.findChild<QAction*>(QStringLiteral("Berechnungszeitraum1"))->trigger();
        QVERIFY(prompts.allAnswered());
        QCOMPARE(page->lbBuchung->text(), QStringLiteral("Buchungen - Apr 2011 bis Jun 2011"));
        QCOMPARE(page->lbBuchung1->text(), QStringLiteral("Buchungen gerechnet für 2011, 2. Quartal"));

        w.onSave();
        QVERIFY(QFile::exists(file));
        QCOMPARE(prompts.shownTexts(), QStringList());
    }

    // Every value here comes from the settings file. ShowEmpf=0 hides the payee column, which
    // reads back as width 0. hcInfo0 and hcInfo1 set the widths of columns 0 and 1, and column 2
    // keeps its built-in width. The [Files] entries become the reopen list in stored order, and
    // Lastfile names the ledger that is loaded. The last row is selected, and lastId is the
    // highest booking number, 3.
    void startReadsTheSettings()
    {
        TestHome home;
        const QString ledgerFile = home.data(QStringLiteral("Firma.zwk"));
        writeLedger(ledgerFile, kThree);
        home.writeSettings("[Optionen]\nShowEmpf=0\nhcInfo0=60\nhcInfo1=90\nLastfile=" + ledgerFile.toUtf8()
                           + "\n[Files]\nName1=/a/eins.zwk\nName2=/a/zwei.zwk\n");
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        QVERIFY(!w.showPayee());
        const BookingPage::Widths widths = w.bookingPage()->columnWidths();
        QCOMPARE(widths[0], 60);
        QCOMPARE(widths[1], 90);
        QCOMPARE(widths[2], 80); // not stored: built-in width
        QCOMPARE(widths[5], 0);  // payee column off
        QCOMPARE(w.reopenList(), (QStringList{"/a/eins.zwk", "/a/zwei.zwk"}));
        QCOMPARE(w.book().fileName, ledgerFile);
        QCOMPARE(w.bookingPage()->model()->rowCount(), 3);
        QCOMPARE(w.bookingPage()->selectedGridRow(), 2); // the last row
        QCOMPARE(w.book().lastId, 3);
        QCOMPARE(prompts.shownTexts(), QStringList());
    }

    // The window lives in its own block so that everything it writes on destruction is on disk
    // before the checks. After that, the broken file still has its bytes and Lastfile still points
    // at it.
    void aLedgerThatFailsToLoadIsNeverWritten()
    {
        TestHome home;
        const QString broken = home.data(QStringLiteral("kaputt.zwk"));
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keine Tabelle\n");
        }
        home.writeSettings("[Optionen]\nLastfile=" + broken.toUtf8() + "\n");
        ScriptedPrompts prompts;
        {
            MainWindow w(home.paths, prompts, fixedNow);
            // A warning that names the file.
            QCOMPARE(prompts.asked.size(), 1);
            QCOMPARE(prompts.asked.first().kind, QStringLiteral("warning"));
            QVERIFY(prompts.asked.first().text.startsWith(QStringLiteral("Datei hat falsches Datenformat!")));
            QVERIFY2(prompts.asked.first().text.contains(QLatin1Char('"') + broken + QLatin1Char('"')),
                     qPrintable(prompts.asked.first().text));
            QCOMPARE(w.book().fileName, QString());
            QVERIFY(!w.findChild<QWidget*>(QStringLiteral("sbOut"))->isEnabled());
            QVERIFY(w.findChild<QAction*>(QStringLiteral("mnu_Open"))->isEnabled());
            w.onSave(); // nothing to save to: an error, not the broken file
            QCOMPARE(prompts.asked.last().kind, QStringLiteral("error"));
        }
        QCOMPARE(fileBytes(broken), QByteArray("keine Tabelle\n"));
        QVERIFY(home.settings().contains("Lastfile=" + broken.toUtf8()));
    }

    // The start reads its ledger while the window is built; what went wrong is shown where the
    // start opens it, and the window goes on without a ledger.
    void startWithAnUnreadableLedger()
    {
        TestHome home;
        const QString folder = home.data(QStringLiteral("Ordner.zwk"));
        QVERIFY(QDir().mkpath(folder));
        home.writeSettings("[Optionen]\nLastfile=" + folder.toUtf8() + "\n");
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked.first().kind, QStringLiteral("error"));
        QVERIFY2(prompts.asked.first().text.contains(folder), qPrintable(prompts.asked.first().text));
        QCOMPARE(w.book().fileName, QString());
        QCOMPARE(w.book().table.rowCount(), 0);
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("sbOut"))->isEnabled());
    }

    // Ten files go in and the list keeps the newest nine: f10 first, f2 last, f1 dropped. Matching
    // folds only the letters A to Z, so /D/F5.ZWK replaces /d/f5.zwk and moves to the top, while ä
    // and Ä stay two entries. Captions are numbered &1 to &9. An ampersand in a name is doubled in
    // the caption but stays single in the list.
    void reopenList()
    {
        TestHome home;
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        for (int i = 1; i <= 10; ++i)
            w.addRecentFile(QStringLiteral("/d/f%1.zwk").arg(i));
        QCOMPARE(w.reopenList().size(), 9);
        QCOMPARE(w.reopenList().first(), QStringLiteral("/d/f10.zwk"));
        QCOMPARE(w.reopenList().last(), QStringLiteral("/d/f2.zwk"));

        // Another letter case of A-Z is the same file: it moves to the top.
        w.addRecentFile(QStringLiteral("/D/F5.ZWK"));
        QCOMPARE(w.reopenList().size(), 9);
        QCOMPARE(w.reopenList().first(), QStringLiteral("/D/F5.ZWK"));
        QVERIFY(!w.reopenList().contains(QStringLiteral("/d/f5.zwk")));
        QCOMPARE(reopenCaption(w, 0), QStringLiteral("&1 /D/F5.ZWK"));
        QCOMPARE(reopenCaption(w, 8), QStringLiteral("&9 /d/f2.zwk"));

        // Umlauts are not folded.
        w.addRecentFile(QStringLiteral("/d/ä.zwk"));
        w.addRecentFile(QStringLiteral("/d/Ä.zwk"));
        QCOMPARE(w.reopenList().mid(0, 2), (QStringList{"/d/Ä.zwk", "/d/ä.zwk"}));

        // An ampersand in a name is shown, not taken as the shortcut letter.
        w.addRecentFile(QStringLiteral("/d/Müller & Sohn.zwk"));
        QCOMPARE(reopenCaption(w, 0), QStringLiteral("&1 /d/Müller && Sohn.zwk"));
        QCOMPARE(w.reopenList().first(), QStringLiteral("/d/Müller & Sohn.zwk"));
    }

    // The window starts on an existing Zettelwald.zwk, which leaves the reopen list empty, so the
    // submenu starts hidden. The uppercase copy of a and another path are then added; neither
    // matches the open file's exact case, so neither entry is checkable. Reopening a puts a itself
    // at the top, where it becomes checkable and checked while entry 1 stays plain.
    void reopenMenuVisibilityAndCheckMark()
    {
        TestHome home;
        const QString a = home.data(QStringLiteral("a.zwk"));
        writeLedger(a, kThree);
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        auto* menu = w.findChild<QMenu*>(QStringLiteral("mnu_Reopen"));
        w.onFileMenuAboutToShow();
        QVERIFY(!menu->menuAction()->isVisible());

        w.onReopen(a);
        QCOMPARE(w.book().fileName, a);
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwald 2011 - ") + a);
        QCOMPARE(w.book().table.rowCount(), 3);
        w.addRecentFile(a.toUpper());
        w.addRecentFile(QStringLiteral("/x/andere.zwk"));
        w.onFileMenuAboutToShow();
        QVERIFY(menu->menuAction()->isVisible());
        w.onReopenMenuAboutToShow();
        QCOMPARE(menu->actions().size(), 2);
        // The check mark needs the exact letter case; the other entries are plain, without an
        // empty check box.
        for (const QAction* entry : menu->actions())
            QVERIFY(!entry->isCheckable() && !entry->isChecked());
        w.onReopen(a); // A.ZWK does not exist on a case-sensitive disk, a does
        w.onReopenMenuAboutToShow();
        QVERIFY(menu->actions().at(0)->isCheckable() && menu->actions().at(0)->isChecked());
        QVERIFY(!menu->actions().at(1)->isCheckable());

        // A missing file does nothing and stays in the list.
        w.onReopen(QStringLiteral("/x/andere.zwk"));
        QCOMPARE(w.book().fileName, a);
        QVERIFY(w.reopenList().contains(QStringLiteral("/x/andere.zwk")));
    }

    // The typed name lands in the data folder. ".zwk" is appended, any other extension is
    // replaced, and an empty answer gives a file named just ".zwk".
    void newLedger_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file"); // in the data folder
        QTest::newRow("a name gets the extension") << "Test" << "Test.zwk";
        QTest::newRow("another extension is replaced") << "Brief.txt" << "Brief.zwk";
        QTest::newRow("an empty name gives .zwk") << "" << ".zwk";
    }
    void newLedger()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        prompts.answerText(typed);
        w.findChild<QAction*>(QStringLiteral("Neu1"))->trigger();
        QCOMPARE(prompts.asked.first().title, QStringLiteral("Neue Datei"));
        QCOMPARE(w.book().fileName, home.data(file));
        QVERIFY(QFile::exists(home.data(file)));
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + home.data(file));
        QCOMPARE(w.book().table.rowCount(), 0);
        // A made ledger is a recent file.
        QCOMPARE(w.reopenList(), QStringList{home.data(file)});
        QCOMPARE(prompts.shownTexts(), QStringList());
    }

    // A name whose folder does not exist (typed with a "/") cannot be written: the window stays
    // on the ledger it had, says why, and goes on saving to it.
    void newLedgerThatCannotBeWrittenKeepsTheLedger_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("relative, folder missing") << "gibtsnicht/Neu";
        QTest::newRow("absolute, folder missing") << "/gibtsnicht/auch/nicht/Neu";
    }
    // What shownLedger reports is taken before "Neu" and compared after, so nothing shown may
    // change. Saving afterwards adds no prompt, which shows the write to the old file went through
    // without a message.
    void newLedgerThatCannotBeWrittenKeepsTheLedger()
    {
        QFETCH(QString, typed);
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        const QString title = w.windowTitle();
        const QStringList shown = shownLedger(w);
        prompts.answerText(typed);
        w.findChild<QAction*>(QStringLiteral("Neu1"))->trigger();
        QCOMPARE(prompts.asked.last().kind, QStringLiteral("error"));
        QVERIFY2(prompts.asked.last().text.contains(typed + QStringLiteral(".zwk")), qPrintable(prompts.asked.last().text));
        // A relative name is checked against the process's working folder, an absolute one as it
        // stands.
        QVERIFY(!QFileInfo::exists(typed + QStringLiteral(".zwk")));
        QCOMPARE(w.book().fileName, file);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.book().table.rowCount(), 3);
        QCOMPARE(shownLedger(w), shown);
        QCOMPARE(w.reopenList(), QStringList());
        QVERIFY(w.findChild<QAction*>(QStringLiteral("Ausgabe1"))->isEnabled());
        // Its ledger is still the one the window writes.
        const int before = int(prompts.asked.size());
        w.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
        QCOMPARE(prompts.asked.size(), before);
    }

    // "Neu", "Öffnen" and "Wieder öffnen" show the ledger they make current as a start on it
    // shows it: panels, totals, labels and the selected row, nothing of the one before.
    void ledgerMadeCurrentIsShownAsAfterStart_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Neu") << "Neu1";
        QTest::newRow("Öffnen") << "mnu_Open";
        QTest::newRow("Wieder öffnen") << "mnu_Reopen";
    }
    void ledgerMadeCurrentIsShownAsAfterStart()
    {
        QFETCH(QString, command);
        TestHome home;
        const QString first = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(first, bookingsOf2011(17));
        const QString big = home.data(QStringLiteral("Gross.zwk"));
        writeLedger(big, bookingsOf2011(101));
        // For "Neu" the target is Neu.zwk, which does not exist yet; for the other two commands it
        // is the 101-booking ledger.
        const QString target = command == QLatin1String("Neu1") ? home.data(QStringLiteral("Neu.zwk")) : big;

        QStringList expected;
        {
            // The first window starts on the target through Lastfile and records what it shows.
            // Its block ends before the second window starts, and starting on the missing Neu.zwk
            // does not create that file.
            home.writeSettings("[Optionen]\nLastfile=" + target.toUtf8() + "\n");
            ScriptedPrompts prompts;
            MainWindow start(home.paths, prompts, fixedNow);
            expected = shownLedger(start);
        }
        QVERIFY(!QFileInfo::exists(home.data(QStringLiteral("Neu.zwk"))));
        // The new settings have no Lastfile, so the second window starts on Zettelwald.zwk with 17
        // bookings. The reopen list holds only the big ledger, the entry that "Wieder öffnen"
        // triggers.
        home.writeSettings("[Files]\nName1=" + big.toUtf8() + "\n");

        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        QCOMPARE(w.book().fileName, first);
        // Row 7, counted from 0, is booking 8, counted from 1. onBookingSelected updates the panel
        // as a click would, leaving state from the old ledger that must not show through after the
        // switch.
        w.bookingPage()->selectGridRow(7);
        w.onBookingSelected();
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb1"))->text(), QStringLiteral(" Buchung 8 von 17"));
        if (command == QLatin1String("Neu1")) {
            prompts.answerText(QStringLiteral("Neu"));
            w.findChild<QAction*>(command)->trigger();
        } else if (command == QLatin1String("mnu_Open")) {
            prompts.answerText(big);
            w.findChild<QAction*>(command)->trigger();
        } else {
            // The reopen menu builds its actions only when it is about to show, so this call must
            // come before its first action is triggered.
            w.onReopenMenuAboutToShow();
            w.findChild<QMenu*>(command)->actions().first()->trigger();
        }
        QCOMPARE(w.book().fileName, target);
        QCOMPARE(shownLedger(w), expected);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.shownTexts(), QStringList());
        if (command == QLatin1String("Neu1")) {
            // For "Neu", lbBestand of the empty ledger reads 0,00. For the big ledger the last
            // booking is selected: 101, counted from 1, in osb1, and 100, counted from 0, in the
            // row line.
            QCOMPARE(expected.at(6), QStringLiteral("Summe Brutto: 0,00 Euro"));
        } else {
            QCOMPARE(expected.at(0), QStringLiteral(" Buchung 101 von 101"));
            QCOMPARE(expected.at(9), QStringLiteral("Zeile 100 von 101"));
        }
    }

    // Ledgers the user makes are recent files: the one of the first start, "Neu", "Speichern
    // unter".
    void madeLedgersAreRecentFiles()
    {
        // A start on an empty home makes Zettelwald.zwk, which becomes the first recent file.
        // "Neu" with a bare name and "Speichern unter" with a path then push their files to the
        // top, newest first.
        TestHome home;
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        const QString made = home.data(QStringLiteral("Zettelwald.zwk"));
        QCOMPARE(w.reopenList(), QStringList{made});
        prompts.answerText(QStringLiteral("Firma"));
        w.findChild<QAction*>(QStringLiteral("Neu1"))->trigger();
        prompts.answerText(home.data(QStringLiteral("Kopie")));
        w.findChild<QAction*>(QStringLiteral("Speichernunter1"))->trigger();
        QCOMPARE(w.reopenList(), (QStringList{home.data(QStringLiteral("Kopie.zwk")),
                                              home.data(QStringLiteral("Firma.zwk")), made}));
        // A Save As that fails leaves the list, the name and the caption as they were.
        const QString title = w.windowTitle();
        // The folder "fehlt" does not exist, so this write fails with an error.
        prompts.answerText(home.data(QStringLiteral("fehlt/Kopie2")));
        w.findChild<QAction*>(QStringLiteral("Speichernunter1"))->trigger();
        QCOMPARE(prompts.asked.last().kind, QStringLiteral("error"));
        QCOMPARE(w.reopenList().size(), 3);
        QCOMPARE(w.book().fileName, home.data(QStringLiteral("Kopie.zwk")));
        QCOMPARE(w.windowTitle(), title);
        QVERIFY(prompts.allAnswered());
    }

    void newLedgerRefusesAnExistingName()
    {
        // The typed name matches the open ledger's file, so "Neu" is refused with a message and
        // the ledger and its three bookings stay.
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        prompts.answerText(QStringLiteral("Zettelwald"));
        w.onNewLedger();
        QCOMPARE(prompts.shownTexts(),
                 QStringList{"Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen."});
        QCOMPARE(w.book().fileName, file);
        QCOMPARE(w.book().table.rowCount(), 3);

        prompts.answerText(std::nullopt); // Cancel
        w.onNewLedger();
        QCOMPARE(w.book().fileName, file);
    }

    void aFailedWriteIsShownAndTheOldFileStays()
    {
        // The open ledger file is used as a folder here, so the path cannot be written. The error
        // must carry text, and the ledger file and the table keep their content.
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kThree);
        const QByteArray before = fileBytes(file);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        // A folder that is a file: nothing can be written below it.
        prompts.answerText(file + QStringLiteral("/Kopie.zwk"));
        w.onSaveAs();
        QCOMPARE(prompts.asked.last().kind, QStringLiteral("error"));
        QVERIFY(!prompts.asked.last().text.isEmpty());
        QCOMPARE(fileBytes(file), before);
        QCOMPARE(w.book().table.rowCount(), 3);
    }

    // The prompt proposes the current file, with the filter after "|". The ".txt" of the answer
    // becomes ".zwk", and only the file with that name is written.
    void saveAsChangesTheExtension()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        prompts.answerText(home.data(QStringLiteral("Kopie.txt")));
        w.onSaveAs();
        QCOMPARE(prompts.asked.last().text,
                 home.data(QStringLiteral("Zettelwald.zwk")) + QStringLiteral("|Zettelwald (*.zwk)"));
        const QString copy = home.data(QStringLiteral("Kopie.zwk"));
        QCOMPARE(w.book().fileName, copy);
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + copy);
        QVERIFY(QFile::exists(copy));
        QVERIFY(!QFile::exists(home.data(QStringLiteral("Kopie.txt"))));
    }

    // A file that is no table gives the format warning with its quoted path, and leaves both the
    // open ledger and the empty reopen list untouched. A valid one-booking ledger then opens,
    // becomes the only recent file and names the title.
    void openKeepsTheLedgerWhenTheFileIsNoTable()
    {
        TestHome home;
        const QString first = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(first, kThree);
        const QString other = home.data(QStringLiteral("Zweit.zwk"));
        writeLedger(other, {kThree.first()});
        const QString broken = home.data(QStringLiteral("kaputt.zwk"));
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("nichts\n");
        }
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);

        prompts.answerText(broken);
        w.onOpenLedger();
        QCOMPARE(prompts.asked.last().kind, QStringLiteral("warning"));
        QCOMPARE(prompts.shownTexts(),
                 QStringList{QStringLiteral("Datei hat falsches Datenformat!\n\nDie Datei \"") + broken
                             + QStringLiteral("\" ist keine Zettelwerk-Buchungsdatei oder beschädigt und wurde nicht "
                                              "geöffnet.")});
        QCOMPARE(w.book().fileName, first);
        QCOMPARE(w.book().table.rowCount(), 3);
        QCOMPARE(w.reopenList(), QStringList());

        prompts.answerText(other);
        w.onOpenLedger();
        QCOMPARE(w.book().fileName, other);
        QCOMPARE(w.book().table.rowCount(), 1);
        QCOMPARE(w.reopenList(), QStringList{other});
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + other);
    }

    // Closing empties the table and the title after the dash, and Open stays enabled. Quitting
    // afterwards still leaves Lastfile on the closed ledger, and that file keeps its content.
    void closeThenExitKeepsLastfile()
    {
        TestHome home;
        const QString file = home.data(QStringLiteral("Firma.zwk"));
        writeLedger(file, kThree);
        home.writeSettings("[Optionen]\nLastfile=" + file.toUtf8() + "\n");
        ScriptedPrompts prompts;
        {
            MainWindow w(home.paths, prompts, fixedNow);
            w.onCloseLedger();
            QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwald 2011 - "));
            QCOMPARE(w.book().table.rowCount(), 0);
            QVERIFY(w.findChild<QAction*>(QStringLiteral("mnu_Open"))->isEnabled());
            QVERIFY(!w.findChild<QWidget*>(QStringLiteral("sbOut"))->isEnabled());
            w.onQuit();
        }
        QVERIFY(home.settings().contains("Lastfile=" + file.toUtf8()));
        QCOMPARE(fileBytes(file).isEmpty(), false);
    }

    // After Close nothing that needs a ledger is offered on any page: not in the menus, the
    // action panels or the pop-up menu, nor through its key; nothing shown stems from the ledger.
    void closedLedger()
    {
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Looks a name up first as an action, then as a shortcut, then as a widget, so one list
        // can mix all three kinds.
        const auto enabled = [&](const char* name) {
            if (auto* a = w.findChild<QAction*>(QLatin1String(name)))
                return a->isEnabled();
            if (auto* key = w.findChild<QShortcut*>(QLatin1String(name)))
                return key->isEnabled();
            return w.findChild<QWidget*>(QLatin1String(name))->isEnabled();
        };
        const auto text = [&](const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); };
        const char* const needLedger[] = {
            "Speichern1", "Speichernunter1", "Drucken1", "Exportieren1", "Ausgabe1", "Ausgabegesplittet1",
            "MenuItem10", "Bearbeiten2", "Lschen1", "Suchen1", "Neuberechnung1", "FeldEditor1", "FeldEditorShortcut",
            "sbOut", "bnSplittbuchung", "sbEdit", "sbDelete", "sbPrint", "sbFind", "sbAtt", "mnu_Att",
            "sgBillDelete", "sbPrint1"};
        // Hidden entries (the field editor has a key of its own) are never enabled.
        const auto hidden = [&](const char* name) {
            auto* a = w.findChild<QAction*>(QLatin1String(name));
            return a && !a->isVisible();
        };
        QVERIFY(text("osb4").contains(QStringLiteral("125")));
        for (const char* name : needLedger)
            QVERIFY2(enabled(name) || hidden(name), name);

        w.findChild<QAction*>(QStringLiteral("Schliessen1"))->trigger();
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwald 2011 - "));
        // The page order enters Auswertung and Buchungen twice, each time from a different page,
        // and every visit checks the whole list again.
        for (const char* page : {"bnKat", "bnEmpf", "bnAusw", "bnReport", "bnBuchung", "bnAusw", "bnBuchung"}) {
            QTest::mouseClick(w.findChild<QToolButton*>(QLatin1String(page)), Qt::LeftButton);
            // Open is the way on; nothing that saves, prints, searches or changes bookings is offered.
            QVERIFY(enabled("mnu_Open"));
            for (const char* name : needLedger)
                QVERIFY2(!enabled(name), qPrintable(QLatin1String(page) + QLatin1Char(' ') + QLatin1String(name)));
            // Nor through the keys (an opened dialog or question would be unscripted).
            for (const char* keys : {"Ctrl+A", "Ctrl+B", "Ctrl+F", "Ctrl+P", "Ctrl+S", "Ctrl+Shift+F"})
                QTest::keySequence(&w, QKeySequence(QLatin1String(keys)));
            // Delete goes straight to the booking grid. Any dialog or question opened by these
            // keys would be recorded in prompts.asked, so that list must stay empty.
            QTest::keyClick(w.bookingPage()->grid(), Qt::Key_Delete);
            QVERIFY2(prompts.asked.isEmpty(), qPrintable(prompts.asked.value(0).title));
        }
        // Nothing shown stems from the closed ledger.
        QVERIFY(w.book().sorted.isEmpty());
        QCOMPARE(w.bookingPage()->model()->rowCount(), 1); // the one empty row of an empty ledger
        QCOMPARE(text("osb1"), QStringLiteral("-"));
        QCOMPARE(text("osb2"), QStringLiteral("0 kb"));
        QCOMPARE(text("osb3"), QStringLiteral("Quartale"));
        QCOMPARE(text("osb4"), QStringLiteral("Netto aus:"));
        QCOMPARE(text("osb5"), QStringLiteral("MWSt aus:"));
        QCOMPARE(text("osb6"), QStringLiteral("Ohne MWSt:"));
        QCOMPARE(w.bookingPage()->lbBestand->text(), QStringLiteral("Aktueller Bestand:"));
        QCOMPARE(w.bookingPage()->lbBuchung1->text(), QStringLiteral("Buchungsliste: "));

        // Opening a ledger brings everything back.
        prompts.answerText(file);
        w.findChild<QAction*>(QStringLiteral("mnu_Open"))->trigger();
        for (const char* name : needLedger)
            QVERIFY2(enabled(name) || hidden(name), name);
        QCOMPARE(w.bookingPage()->model()->rowCount(), 3);
        // 125 is the sum of kThree, so the totals shown come from the file just opened.
        QVERIFY(text("osb4").contains(QStringLiteral("125")));
        QVERIFY(prompts.allAnswered());
    }

    // A closed window stays closed when the file chosen in "Öffnen" is no ledger.
    void closedStaysClosedAfterAFailedOpen()
    {
        // After Close, the failed open shows the format warning, leaves the file name empty and
        // keeps the booking actions disabled.
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        const QString broken = home.data(QStringLiteral("kaputt.zwk"));
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("nichts\n");
        }
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.findChild<QAction*>(QStringLiteral("Schliessen1"))->trigger();
        prompts.answerText(broken);
        w.findChild<QAction*>(QStringLiteral("mnu_Open"))->trigger();
        QCOMPARE(prompts.asked.last().kind, QStringLiteral("warning"));
        QCOMPARE(w.book().fileName, QString());
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("Ausgabe1"))->isEnabled());
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("sbOut"))->isEnabled());
    }

    // The first window lives in a block so its sort state is written on destruction. A second
    // click on the date column turns downSort off, which is stored as Downsort=0 under [Sort] with
    // SortBy=Datum. Both windows share one prompts object.
    void sortDirectionIsWrittenAsDownsortAndReadAsDownSort()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        {
            MainWindow w(home.paths, prompts, fixedNow);
            QVERIFY(w.book().sorted.downSort);
            // Column 1 is already the sort column at start, so this click reverses the direction
            // instead of choosing a new column.
            w.onHeaderClicked(1); // Datum again: the direction toggles
            QVERIFY(!w.book().sorted.downSort);
        }
        const QByteArray ini = home.settings();
        QVERIFY2(ini.contains("[Sort]"), ini);
        QVERIFY2(ini.contains("Downsort=0"), ini);
        QVERIFY2(ini.contains("SortBy=Datum"), ini);
        QVERIFY2(ini.contains("hcInfo10="), ini);
        // This window reads the settings the first one left and takes over its direction.
        MainWindow again(home.paths, prompts, fixedNow);
        QVERIFY(!again.book().sorted.downSort);
        // Newest booking first.
        QCOMPARE(again.bookingPage()->model()->index(0, 1).data().toString(), QStringLiteral("01.03.2011"));
    }

    // With nothing stored, the size is 80 % of the available screen, raised to the minimum size
    // and capped at the screen, and the frame is centred. A stored entry for this host restores
    // the rectangle at 10, 20 with 900 by 600, comes up maximized and is written back unchanged.
    // An entry for another host is ignored.
    void windowPosition()
    {
        TestHome home;
        ScriptedPrompts prompts;
        {
            // Nothing stored: about 80 % of the screen, centred.
            MainWindow w(home.paths, prompts, fixedNow);
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QCOMPARE(w.frameGeometry().center(), screen.center());
            const QSize expected = (screen.size() * 0.8).expandedTo(w.minimumSize()).boundedTo(screen.size());
            QCOMPARE(w.size(), expected);
        }
        // The window above writes this section when its block ends.
        QVERIFY2(home.settings().contains("[testhost:WinPos]"), home.settings());

        home.writeSettings("[testhost:WinPos]\nMain=10^20^910^620^3^\n");
        {
            MainWindow w(home.paths, prompts, fixedNow);
            QVERIFY(w.windowState() & Qt::WindowMaximized);
            QCOMPARE(w.geometry(), QRect(10, 20, 900, 600));
        }
        QVERIFY2(home.settings().contains("Main=10^20^910^620^3^"), home.settings());

        // Another computer's entry is not ours: centred again.
        home.writeSettings("[otherhost:WinPos]\nMain=10^20^910^620^1^\n");
        MainWindow w(home.paths, prompts, fixedNow);
        QCOMPARE(w.frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        QCOMPARE(prompts.shownTexts(), QStringList());
    }

    // adjustFonts gives edits Arial at 8 points and drops their bold. The label's offset of 4
    // raises it to 8 + 4 = 12 points, and it keeps bold.
    void fontsAreAdjusted()
    {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        QFont bold = edit->font();
        bold.setBold(true);
        edit->setFont(bold);
        auto* label = new QLabel(QStringLiteral("Titel"), &window);
        label->setFont(bold);
        setFontSizeOffset(label, 4);
        adjustFonts(&window);
        QCOMPARE(edit->font().family(), QStringLiteral("Arial"));
        QCOMPARE(edit->font().pointSize(), 8);
        QVERIFY(!edit->font().bold()); // edits lose their style
        QCOMPARE(label->font().pointSize(), 12);
        QVERIFY(label->font().bold()); // labels keep it
        // Arial resolves to the metric-compatible Liberation Sans.
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
    }

    // The texts of all labels in the info dialog are joined, so the name and a build date in the
    // form dd.MM.20yy may sit in any label.
    void infoShowsNameAndBuildDate()
    {
        TestHome home;
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        QString shown;
        prompts.answerDialog([&shown](QDialog& d) {
            for (const QLabel* l : d.findChildren<QLabel*>())
                shown += l->text() + QLatin1Char('\n');
            return int(QDialog::Accepted);
        });
        w.onInfo();
        QVERIFY2(shown.contains(QStringLiteral("Zettelwerk 2011")), qPrintable(shown));
        QVERIFY2(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.20\\d\\d")).match(shown).hasMatch(),
                 qPrintable(shown));
    }

    // "Ausgabe" beside "Einnahme" on the toolbar, each with its own picture, enters an expense as
    // "Ausgabe buchen..." does.
    void toolbarEntersExpensesBesideIncome()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
        auto* out = w.findChild<QToolButton*>(QStringLiteral("bnAusgabe"));
        auto* in = w.findChild<QToolButton*>(QStringLiteral("bnEinnahme"));
        QVERIFY(out && in);
        QCOMPARE(out->text(), QStringLiteral("Ausgabe"));
        QVERIFY(out->isVisible() && out->isEnabled());
        // Separators are marked with "|" and other entries with their widget's object name, so
        // bnEinnahme must come directly after bnAusgabe.
        QStringList order;
        for (QAction* a : toolbar->actions())
            order << (a->isSeparator() ? QStringLiteral("|") : toolbar->widgetForAction(a)->objectName());
        QCOMPARE(order.indexOf(QStringLiteral("bnEinnahme")), order.indexOf(QStringLiteral("bnAusgabe")) + 1);
        QVERIFY(!out->icon().isNull());
        // The icons are compared as 24 by 24 images, so two buttons with the same picture fail
        // this check.
        QVERIFY(out->icon().pixmap(24, 24).toImage() != in->icon().pixmap(24, 24).toImage());

        QString title;
        // The handler reads the type label, fills in text and amount, and confirms. Right after OK
        // the booking is on disk as the fourth row, with 40 stored as "40,00" in Aus and Ein left
        // empty, so no save command is needed.
        prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<BookingDialog&>(d);
            title = dlg.lbType->text();
            dlg.edBuchung->setPlainText(QStringLiteral("Toner"));
            dlg.edBetrag->setText(QStringLiteral("40"));
            dlg.bnOK->click();
            return dlg.result();
        });
        QTest::mouseClick(out, Qt::LeftButton);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(title, QStringLiteral("Neue Ausgabe"));
        const TableFile disk = onDisk(home.data(QStringLiteral("Zettelwald.zwk")));
        QCOMPARE(disk.rowCount(), 4);
        QCOMPARE(disk.value(QStringLiteral("Aus"), 3), QStringLiteral("40,00"));
        QCOMPARE(disk.value(QStringLiteral("Ein"), 3), QString());
    }

    // Every menu entry as the user reads it, hidden ones included: a rename of the code once
    // turned "Neuberechnung" into a function's name.
    void menuEntriesReadAsTheUserKnowsThem()
    {
        TestHome home;
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        QStringList shown;
        // Separators are skipped, and captions keep their "&" markers, so the expected strings
        // carry them too.
        for (QAction* top : w.menuBar()->actions()) {
            QStringList entries;
            for (QAction* a : top->menu()->actions())
                if (!a->isSeparator())
                    entries << a->text();
            shown << top->text() + QStringLiteral(": ") + entries.join(QStringLiteral(" | "));
        }
        const QStringList expected{
            QStringLiteral("&Datei: &Neu | &Öffnen | Wieder Öffnen... | Speichern | Speichern unter... | Drucken | "
                           "Druckereinstellungen | Exportieren als csv-Datei... | &Schließen | &Beenden"),
            QStringLiteral("&Buchung: &Ausgabe | &Einnahme buchen... | Ausgabe gesplittet | In Splittbuchung umwandeln | "
                           "Bearbeiten | Löschen | Suchen | Rückgängig | Wiederherstellen"),
            QStringLiteral("&Ansicht: Buchungen | Kategorien | Empfänger | Auswertung | Berechnungszeitraum ändern"),
            QStringLiteral("E&xtras: &Optionen | FeldEditor... | Neuberechnung"),
            QStringLiteral("&Formulare: EÜR-Formular 2010 | Anlagenverzeichnis... | Umsatzsteuer-Voranmeldung..."),
            QStringLiteral("&Hilfe: Inhalt | Info über Verzeichnispfade... | Info..."),
        };
        QCOMPARE(shown, expected);
    }

    // A missing key and an empty value both fall back to "€". The single byte 0x80, which is the
    // euro sign in Windows-1252, is read as "€". Any other text is kept as written.
    void currencyDefaultsToEuro_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("currency");
        QTest::newRow("no key") << QByteArray("[Optionen]\n") << QStringLiteral("€");
        QTest::newRow("empty value") << QByteArray("[Optionen]\nWaehrung=\n") << QStringLiteral("€");
        QTest::newRow("Windows-1252 euro sign") << QByteArray("[Optionen]\nWaehrung=\x80\n") << QStringLiteral("€");
        QTest::newRow("another symbol") << QByteArray("[Optionen]\nWaehrung=EUR\n") << QStringLiteral("EUR");
    }
    void currencyDefaultsToEuro()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, currency);
        TestHome home;
        home.writeSettings(settings);
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        QCOMPARE(w.book().currency, currency);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

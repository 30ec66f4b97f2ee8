// SPDX-License-Identifier: GPL-3.0-or-later
// Start, settings and the file commands of the main window.
#include "MainWindowFixture.h"
#include "ScriptedPrompts.h"

#include "mainwindow/BookingModel.h"
#include "mainwindow/BookingPage.h"
#include "mainwindow/fMain.h"

#include "mainwindow/GuiRoutines.h"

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
#include <QTest>

namespace {

QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Three bookings whose amounts add up to 20 + 5 + 100 = 125, the figure the status bar is checked
// for in closedLedger.
const QList<TestBooking> kThree = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", ""},
    {"3", "01.03.2011", "Bahn", "Reise:Bahn", "100,00", ""},
};

// Caption of the i-th action in the reopen menu, which is looked up by its object name on each
// call.
QString reopenCaption(Tfrm_Main& w, int i)
{
    auto* menu = w.findChild<QMenu*>(QStringLiteral("mnu_Reopen"));
    return menu->actions().at(i)->text();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // On an empty home, the data folder is created and the window starts on Zettelwald.zwk there,
    // which is written only when saved.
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
        // An empty string from createFolders is taken as success; the data folder must exist
        // afterwards.
        QCOMPARE(paths.createFolders(), QString());
        QVERIFY(QFileInfo(empty.path() + QStringLiteral("/Dokumente/Zettelwald")).isDir());
        ScriptedPrompts prompts;
        Tfrm_Main w(paths, prompts, fixedNow);
        const QString file = empty.path() + QStringLiteral("/Dokumente/Zettelwald/Zettelwald.zwk");
        QCOMPARE(w.book().fileName, file);
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + file);
        QCOMPARE(w.book().table.rowCount(), 0);
        // The ledger has no rows, but the grid shows one empty row for input.
        QCOMPARE(w.bookingPage()->model()->rowCount(), 1); // one empty row
        QVERIFY(!QFile::exists(file));
        QCOMPARE(w.activePage(), QStringLiteral("Buchungen"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb2"))->text(), QStringLiteral("0 kb"));

        // Saving the new ledger creates the file without showing any message.
        w.Speichern1Click();
        QVERIFY(QFile::exists(file));
        QCOMPARE(prompts.shownTexts(), QStringList());
    }

    void startReadsTheSettings()
    {
        TestHome home;
        const QString ledgerFile = home.data(QStringLiteral("Firma.zwk"));
        writeLedger(ledgerFile, kThree);
        // ShowEmpf=0 turns the payee column off, hcInfo0 and hcInfo1 set the first two column
        // widths, Lastfile names the ledger to open, and [Files] gives the reopen list in order.
        home.writeSettings("[Optionen]\nShowEmpf=0\nhcInfo0=60\nhcInfo1=90\nLastfile=" + ledgerFile.toUtf8()
                           + "\n[Files]\nName1=/a/eins.zwk\nName2=/a/zwei.zwk\n");
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        QVERIFY(!w.showPayee());
        const BookingPage::Widths widths = w.bookingPage()->columnWidths();
        QCOMPARE(widths[0], 60);
        QCOMPARE(widths[1], 90);
        QCOMPARE(widths[2], 80); // not stored: built-in width
        QCOMPARE(widths[5], 0);  // payee column off
        QCOMPARE(w.reopenList(), (QStringList{"/a/eins.zwk", "/a/zwei.zwk"}));
        QCOMPARE(w.book().fileName, ledgerFile);
        QCOMPARE(w.bookingPage()->model()->rowCount(), 3);
        // After loading, the last of the three rows, index 2, is selected.
        QCOMPARE(w.bookingPage()->selectedGridRow(), 2); // the last row
        // lastId is the highest booking ID in the ledger, 3.
        QCOMPARE(w.book().lastId, 3);
        QCOMPARE(prompts.shownTexts(), QStringList());
    }

    void aLedgerThatFailsToLoadIsNeverWritten()
    {
        TestHome home;
        const QString broken = home.data(QStringLiteral("kaputt.zwk"));
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A file that is not a ledger table, so loading it fails with the format message.
            f.write("keine Tabelle\n");
        }
        home.writeSettings("[Optionen]\nLastfile=" + broken.toUtf8() + "\n");
        ScriptedPrompts prompts;
        {
            // The scope destroys the window before the file and the settings are checked, so
            // anything written on shutdown is covered too.
            Tfrm_Main w(home.paths, prompts, fixedNow);
            QCOMPARE(prompts.shownTexts(), QStringList{QStringLiteral("Datei hat falsches Datenformat!")});
            QCOMPARE(w.book().fileName, QString());
            QVERIFY(!w.findChild<QWidget*>(QStringLiteral("sbOut"))->isEnabled());
            QVERIFY(w.findChild<QAction*>(QStringLiteral("mnu_Open"))->isEnabled());
            // With no file name left, Save shows an error and does not write over the broken file.
            w.Speichern1Click(); // nothing to save to: an error, not the broken file
            QCOMPARE(prompts.asked.last().kind, QStringLiteral("error"));
        }
        QCOMPARE(fileBytes(broken), QByteArray("keine Tabelle\n"));
        // The broken file stays as Lastfile in the settings, so the next start tries it again.
        QVERIFY(home.settings().contains("Lastfile=" + broken.toUtf8()));
    }

    // The start reads its ledger while the window is built; what went wrong is shown where the
    // start opens it, and the window goes on without a ledger.
    void startWithAnUnreadableLedger()
    {
        TestHome home;
        // A folder with a ledger's name: reading it fails, and the error names the path.
        const QString folder = home.data(QStringLiteral("Ordner.zwk"));
        QVERIFY(QDir().mkpath(folder));
        home.writeSettings("[Optionen]\nLastfile=" + folder.toUtf8() + "\n");
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        // Exactly one prompt is shown, an error containing the folder's path.
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked.first().kind, QStringLiteral("error"));
        QVERIFY2(prompts.asked.first().text.contains(folder), qPrintable(prompts.asked.first().text));
        QCOMPARE(w.book().fileName, QString());
        QCOMPARE(w.book().table.rowCount(), 0);
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("sbOut"))->isEnabled());
    }

    void reopenList()
    {
        TestHome home;
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        // Ten names are added to a list that keeps nine, newest first. f1 drops out, so f10 comes
        // first and f2 last.
        for (int i = 1; i <= 10; ++i)
            w.HandleReopenMenu(QStringLiteral("/d/f%1.zwk").arg(i));
        QCOMPARE(w.reopenList().size(), 9);
        QCOMPARE(w.reopenList().first(), QStringLiteral("/d/f10.zwk"));
        QCOMPARE(w.reopenList().last(), QStringLiteral("/d/f2.zwk"));

        // Another letter case of A-Z is the same file: it moves to the top.
        w.HandleReopenMenu(QStringLiteral("/D/F5.ZWK"));
        QCOMPARE(w.reopenList().size(), 9);
        QCOMPARE(w.reopenList().first(), QStringLiteral("/D/F5.ZWK"));
        QVERIFY(!w.reopenList().contains(QStringLiteral("/d/f5.zwk")));
        // Captions are numbered &1 to &9, which gives each entry a keyboard shortcut digit.
        QCOMPARE(reopenCaption(w, 0), QStringLiteral("&1 /D/F5.ZWK"));
        QCOMPARE(reopenCaption(w, 8), QStringLiteral("&9 /d/f2.zwk"));

        // Umlauts are not folded.
        w.HandleReopenMenu(QStringLiteral("/d/ä.zwk"));
        w.HandleReopenMenu(QStringLiteral("/d/Ä.zwk"));
        // ä and Ä count as different names, so both are kept, the newer one first.
        QCOMPARE(w.reopenList().mid(0, 2), (QStringList{"/d/Ä.zwk", "/d/ä.zwk"}));

        // An ampersand in a name is shown, not taken as the shortcut letter.
        w.HandleReopenMenu(QStringLiteral("/d/Müller & Sohn.zwk"));
        // The caption doubles the ampersand so that Qt shows it literally, while the list keeps
        // the name unchanged.
        QCOMPARE(reopenCaption(w, 0), QStringLiteral("&1 /d/Müller && Sohn.zwk"));
        QCOMPARE(w.reopenList().first(), QStringLiteral("/d/Müller & Sohn.zwk"));
    }

    void reopenMenuVisibilityAndCheckMark()
    {
        TestHome home;
        const QString a = home.data(QStringLiteral("a.zwk"));
        writeLedger(a, kThree);
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        auto* menu = w.findChild<QMenu*>(QStringLiteral("mnu_Reopen"));
        // Opening the file menu hides the reopen submenu while its list is empty.
        w.mDateiClick();
        QVERIFY(!menu->menuAction()->isVisible());

        w.mnu_ReopenClick(a);
        QCOMPARE(w.book().fileName, a);
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwald 2011 - ") + a);
        QCOMPARE(w.book().table.rowCount(), 3);
        // The upper-case name counts as the same file as a, so the list holds two entries: this
        // one, now in upper case, and /x/andere.zwk.
        w.HandleReopenMenu(a.toUpper());
        w.HandleReopenMenu(QStringLiteral("/x/andere.zwk"));
        w.mDateiClick();
        QVERIFY(menu->menuAction()->isVisible());
        // Rebuilds the submenu's actions from the list; with two names there are two actions.
        w.mnu_doReopenClick();
        QCOMPARE(menu->actions().size(), 2);
        // The check mark needs the exact letter case.
        QVERIFY(!menu->actions().at(0)->isChecked());
        QVERIFY(!menu->actions().at(1)->isChecked());
        w.mnu_ReopenClick(a); // A.ZWK does not exist on a case-sensitive disk, a does
        w.mnu_doReopenClick();
        // After a is reopened by its exact name, entry 0 is that name in the same letter case and
        // gets the check mark.
        QVERIFY(menu->actions().at(0)->isChecked());

        // A missing file does nothing and stays in the list.
        w.mnu_ReopenClick(QStringLiteral("/x/andere.zwk"));
        QCOMPARE(w.book().fileName, a);
        QVERIFY(w.reopenList().contains(QStringLiteral("/x/andere.zwk")));
    }

    void newLedger_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file"); // in the data folder
        QTest::newRow("a name gets the extension") << "Test" << "Test.zwk";
        QTest::newRow("another extension is replaced") << "Brief.txt" << "Brief.zwk";
        // An empty input still gets the extension, which gives a file named only ".zwk".
        QTest::newRow("an empty name gives .zwk") << "" << ".zwk";
    }
    void newLedger()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        const QStringList reopen = w.reopenList();
        // The name is queued before Neu1Click asks for it with the title "Neue Datei".
        prompts.answerText(typed);
        w.Neu1Click();
        QCOMPARE(prompts.asked.first().title, QStringLiteral("Neue Datei"));
        QCOMPARE(w.book().fileName, home.data(file));
        QVERIFY(QFile::exists(home.data(file)));
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + home.data(file));
        QCOMPARE(w.book().table.rowCount(), 0);
        // Creating a ledger leaves the reopen list unchanged.
        QCOMPARE(w.reopenList(), reopen);
    }

    void newLedgerRefusesAnExistingName()
    {
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kThree);
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        prompts.answerText(QStringLiteral("Zettelwald"));
        // "Zettelwald" becomes Zettelwald.zwk, the ledger already open, so creation is refused
        // with a message and the loaded ledger stays.
        w.Neu1Click();
        QCOMPARE(prompts.shownTexts(),
                 QStringList{"Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen."});
        QCOMPARE(w.book().fileName, file);
        QCOMPARE(w.book().table.rowCount(), 3);

        prompts.answerText(std::nullopt); // Cancel
        w.Neu1Click();
        QCOMPARE(w.book().fileName, file);
    }

    void aFailedWriteIsShownAndTheOldFileStays()
    {
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kThree);
        const QByteArray before = fileBytes(file);
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        // A folder that is a file: nothing can be written below it.
        prompts.answerText(file + QStringLiteral("/Kopie.zwk"));
        w.Speichernunter1Click();
        QCOMPARE(prompts.asked.last().kind, QStringLiteral("error"));
        QVERIFY(!prompts.asked.last().text.isEmpty());
        // After the failed write, the original file and the three loaded rows are unchanged.
        QCOMPARE(fileBytes(file), before);
        QCOMPARE(w.book().table.rowCount(), 3);
    }

    void saveAsChangesTheExtension()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        prompts.answerText(home.data(QStringLiteral("Kopie.txt")));
        w.Speichernunter1Click();
        // The recorded save prompt holds the current file as the proposed name, followed after "|"
        // by the ledger filter.
        QCOMPARE(prompts.asked.last().text,
                 home.data(QStringLiteral("Zettelwald.zwk")) + QStringLiteral("|Zettelwald (*.zwk)"));
        const QString copy = home.data(QStringLiteral("Kopie.zwk"));
        QCOMPARE(w.book().fileName, copy);
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + copy);
        QVERIFY(QFile::exists(copy));
        // The typed .txt extension is replaced, so only Kopie.zwk is created.
        QVERIFY(!QFile::exists(home.data(QStringLiteral("Kopie.txt"))));
    }

    void openKeepsTheLedgerWhenTheFileIsNoTable()
    {
        TestHome home;
        const QString first = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(first, kThree);
        const QString other = home.data(QStringLiteral("Zweit.zwk"));
        // A second ledger with one booking, used to check that a good open replaces the loaded
        // ledger.
        writeLedger(other, {kThree.first()});
        const QString broken = home.data(QStringLiteral("kaputt.zwk"));
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("nichts\n");
        }
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);

        prompts.answerText(broken);
        w.mnu_OpenClick();
        QCOMPARE(prompts.shownTexts(), QStringList{QStringLiteral("Datei hat falsches Datenformat!")});
        QCOMPARE(w.book().fileName, first);
        QCOMPARE(w.book().table.rowCount(), 3);
        // A failed open adds nothing to the reopen list.
        QCOMPARE(w.reopenList(), QStringList());

        prompts.answerText(other);
        w.mnu_OpenClick();
        QCOMPARE(w.book().fileName, other);
        QCOMPARE(w.book().table.rowCount(), 1);
        // A successful open puts the file into the reopen list.
        QCOMPARE(w.reopenList(), QStringList{other});
        QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwerk 2011 - ") + other);
    }

    void closeThenExitKeepsLastfile()
    {
        TestHome home;
        const QString file = home.data(QStringLiteral("Firma.zwk"));
        writeLedger(file, kThree);
        home.writeSettings("[Optionen]\nLastfile=" + file.toUtf8() + "\n");
        ScriptedPrompts prompts;
        {
            Tfrm_Main w(home.paths, prompts, fixedNow);
            // Closing empties the window, but Lastfile keeps the closed ledger after exit, and the
            // file itself is not emptied.
            w.Schliessen1Click();
            QCOMPARE(w.windowTitle(), QStringLiteral("EÜR Zettelwald 2011 - "));
            QCOMPARE(w.book().table.rowCount(), 0);
            QVERIFY(w.findChild<QAction*>(QStringLiteral("mnu_Open"))->isEnabled());
            QVERIFY(!w.findChild<QWidget*>(QStringLiteral("sbOut"))->isEnabled());
            w.mBeendenClick();
        }
        QVERIFY(home.settings().contains("Lastfile=" + file.toUtf8()));
        QCOMPARE(fileBytes(file).isEmpty(), false);
    }

    void closedLedger()
    {
        TestHome home;
        const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kThree);
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        // The window is shown and activated so that the key clicks below reach it.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Each name is looked up first as an action and then as a widget, because the list mixes
        // menu actions and buttons.
        const auto enabled = [&](const char* name) {
            if (auto* a = w.findChild<QAction*>(QLatin1String(name)))
                return a->isEnabled();
            return w.findChild<QWidget*>(QLatin1String(name))->isEnabled();
        };
        const auto text = [&](const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); };
        const char* const changing[] = {"Speichern1", "Speichernunter1", "Ausgabe1", "Ausgabegesplittet1", "MenuItem10",
                                        "Bearbeiten2", "Lschen1", "sbOut", "bnSplittbuchung", "sbEdit", "sbDelete"};
        // osb4 contains 125, the sum of the three amounts, while the ledger is open.
        QVERIFY(text("osb4").contains(QStringLiteral("125")));

        w.findChild<QAction*>(QStringLiteral("Schliessen1"))->trigger();
        // Open is the way on; nothing that saves or changes bookings is offered.
        QVERIFY(enabled("mnu_Open"));
        for (const char* name : changing)
            QVERIFY2(!enabled(name), name);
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
        // The shortcuts of the disabled commands do nothing (an opened dialog would be unscripted).
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(prompts.asked.isEmpty());

        // Opening a ledger brings everything back.
        prompts.answerText(file);
        w.findChild<QAction*>(QStringLiteral("mnu_Open"))->trigger();
        for (const char* name : changing)
            QVERIFY2(enabled(name), name);
        QCOMPARE(w.bookingPage()->model()->rowCount(), 3);
        QVERIFY(text("osb4").contains(QStringLiteral("125")));
        QVERIFY(prompts.allAnswered());
    }

    void sortDirectionIsWrittenAsDownsortAndReadAsDownSort()
    {
        TestHome home;
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kThree);
        ScriptedPrompts prompts;
        {
            Tfrm_Main w(home.paths, prompts, fixedNow);
            QVERIFY(w.book().sorted.downSort);
            // Column 1 is Datum. A click on the column already sorted by turns the descending
            // order into ascending.
            w.sghc1Click(1); // Datum again: the direction toggles
            QVERIFY(!w.book().sorted.downSort);
        }
        // Once the window is destroyed, the settings hold the sort state as Downsort, SortBy and a
        // hcInfo10 width.
        const QByteArray ini = home.settings();
        QVERIFY2(ini.contains("[Sort]"), ini);
        QVERIFY2(ini.contains("Downsort=0"), ini);
        QVERIFY2(ini.contains("SortBy=Datum"), ini);
        QVERIFY2(ini.contains("hcInfo10="), ini);
        // A new window reads Downsort=0 back from the settings, so sorting is not descending.
        Tfrm_Main again(home.paths, prompts, fixedNow);
        QVERIFY(!again.book().sorted.downSort);
        // Newest booking first.
        QCOMPARE(again.bookingPage()->model()->index(0, 1).data().toString(), QStringLiteral("01.03.2011"));
    }

    void windowPosition()
    {
        TestHome home;
        ScriptedPrompts prompts;
        {
            // Nothing stored: about 80 % of the screen, centred.
            Tfrm_Main w(home.paths, prompts, fixedNow);
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QCOMPARE(w.frameGeometry().center(), screen.center());
            // The expected size is 80 % of the available screen, at least the minimum size and at
            // most the screen size.
            const QSize expected = (screen.size() * 0.8).expandedTo(w.minimumSize()).boundedTo(screen.size());
            QCOMPARE(w.size(), expected);
        }
        // The window position is stored in a section named after the host.
        QVERIFY2(home.settings().contains("[testhost:WinPos]"), home.settings());

        // With this stored entry, the window must come up maximized with the geometry 10, 20, 900
        // × 600, and the same value is written back.
        home.writeSettings("[testhost:WinPos]\nMain=10^20^910^620^3^\n");
        {
            Tfrm_Main w(home.paths, prompts, fixedNow);
            QVERIFY(w.windowState() & Qt::WindowMaximized);
            QCOMPARE(w.geometry(), QRect(10, 20, 900, 600));
        }
        QVERIFY2(home.settings().contains("Main=10^20^910^620^3^"), home.settings());

        // Another computer's entry is not ours: centred again.
        home.writeSettings("[otherhost:WinPos]\nMain=10^20^910^620^1^\n");
        Tfrm_Main w(home.paths, prompts, fixedNow);
        QCOMPARE(w.frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        QCOMPARE(prompts.shownTexts(), QStringList());
    }

    void fontsAreAdjusted()
    {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        QFont bold = edit->font();
        bold.setBold(true);
        edit->setFont(bold);
        auto* label = new QLabel(QStringLiteral("Titel"), &window);
        label->setFont(bold);
        // The label's offset of 4 on the base size of 8 gives 12 points.
        setFontSizeOffset(label, 4);
        AdjustFormFonts(&window);
        QCOMPARE(edit->font().family(), QStringLiteral("Arial"));
        QCOMPARE(edit->font().pointSize(), 8);
        QVERIFY(!edit->font().bold()); // edits lose their style
        QCOMPARE(label->font().pointSize(), 12);
        QVERIFY(label->font().bold()); // labels keep it
        // Arial resolves to the metric-compatible Liberation Sans.
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
    }

    void infoShowsNameAndBuildDate()
    {
        TestHome home;
        ScriptedPrompts prompts;
        Tfrm_Main w(home.paths, prompts, fixedNow);
        QString shown;
        // The dialog is answered by a callback that collects the text of every label and then
        // accepts.
        prompts.answerDialog([&shown](QDialog& d) {
            for (const QLabel* l : d.findChildren<QLabel*>())
                shown += l->text() + QLatin1Char('\n');
            return int(QDialog::Accepted);
        });
        w.Info1Click();
        QVERIFY2(shown.contains(QStringLiteral("Zettelwerk 2011")), qPrintable(shown));
        // The build date must appear as dd.mm.20yy.
        QVERIFY2(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.20\\d\\d")).match(shown).hasMatch(),
                 qPrintable(shown));
    }

    void currencyDefaultsToEuro_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("currency");
        QTest::newRow("no key") << QByteArray("[Optionen]\n") << QStringLiteral("€");
        QTest::newRow("empty value") << QByteArray("[Optionen]\nWaehrung=\n") << QStringLiteral("€");
        // The single byte 0x80, the Windows-1252 euro sign, is read as "€".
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
        Tfrm_Main w(home.paths, prompts, fixedNow);
        QCOMPARE(w.book().currency, currency);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The side dialogs as their users work them: CSV export, options, field editor, form viewer
// and path information, opened from the main window where they belong to it.
#include "support/CellTyping.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"

#include "gui/pages/BookingPage.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/base/Cp1252.h"
#include "core/storage/IniFile.h"
#include "gui/dialogs/ExportDialog.h"
#include "gui/dialogs/FolderInfoDialog.h"
#include "gui/dialogs/FieldEditorDialog.h"
#include "gui/dialogs/FormViewerDialog.h"
#include "gui/dialogs/OptionsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Noon on 15 June 2011, passed as the main window's clock so that every run sees the same date.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Two expenses. The second text holds "; ", so a semicolon export has to quote it to keep it in
// one column.
const QList<TestBooking> kTwo = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier; A4", "Büro:Papier", "5,00", ""},
};

// Holds a main window over a freshly written ledger. Members are destroyed in reverse order, so w
// goes before prompts and home, which it was built from.
struct Window
{
    TestHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> w;

    explicit Window(const QList<TestBooking>& bookings = kTwo)
    {
        // The ledger is written first so that the window finds it when it is constructed.
        writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), bookings);
        w = std::make_unique<MainWindow>(home.paths, prompts, fixedNow);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // Fires an action found by its object name, reaching the same slot that a menu click would.
    void trigger(const char* action) { w->findChild<QAction*>(QLatin1String(action))->trigger(); }
};

// Waits until the dialog is exposed so that clicks and keys sent to its widgets land on a visible
// window.
void showDialog(QDialog& d)
{
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
}

// Ctrl+A followed by Delete empties the field before typing. With an empty text the field is left
// empty.
void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Clicks the first item whose text matches exactly. If no item matches, the test fails before any
// click.
void clickTreeEntry(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
}

// Looks for the field name in column 1 and returns its row, or -1 if no row holds that name.
int fieldRow(QTableWidget* grid, const QString& name)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1)->text() == name)
            return r;
    return -1;
}

} // namespace

class TestSideDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exportAsksForAFileAndWrites()
    {
        Window f;
        const QString target = f.home.data(QStringLiteral("liste.txt"));
        const QString written = f.home.data(QStringLiteral("liste.csv"));
        // The scripted answer runs only while the dialog exists, so what it observes is copied
        // into these locals for the checks after trigger returns.
        bool tabAtStart = false;
        bool openAfterFailure = false;
        QString chosenShown;
        // The main window opens its dialog through the prompts object. This callback then drives
        // the dialog, and its return value is the dialog's result.
        f.prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<ExportDialog&>(d);
            showDialog(dlg);
            tabAtStart = dlg.rbTab->isChecked() && dlg.edFile->text().isEmpty();
            // OK with no file name gives the first shown text, "Bitte geben Sie einen Dateinamen
            // an.", and the dialog stays open.
            QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
            // A folder that does not exist: the write fails and the dialog stays.
            retype(dlg.edFile, f.home.data(QStringLiteral("weg/liste.txt")));
            QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
            openAfterFailure = dlg.isVisible();
            // "..." chooses the file in the save dialog, which starts at the name typed so far.
            retype(dlg.edFile, QString());
            // The answer is queued before bnFile is clicked, because the save prompt is asked
            // during that click.
            f.prompts.answerText(target);
            QTest::mouseClick(dlg.bnFile, Qt::LeftButton);
            chosenShown = dlg.edFile->text();
            QTest::mouseClick(dlg.rbSemi, Qt::LeftButton);
            QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
            return dlg.result();
        });
        f.trigger("Exportieren1");
        QVERIFY(f.prompts.allAnswered());
        QVERIFY(tabAtStart);
        QVERIFY(openAfterFailure);
        QCOMPARE(chosenShown, target);
        const QStringList shown = f.prompts.shownTexts();
        // The three shown texts are the missing name, the failed write and the final report.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0), QStringLiteral("Bitte geben Sie einen Dateinamen an."));
        // asked records more than the shown texts: index 2 is the write error and index 3 the save
        // prompt.
        QCOMPARE(f.prompts.asked.at(2).kind, QStringLiteral("error"));
        const ScriptedPrompts::Asked& save = f.prompts.asked.at(3);
        QCOMPARE(save.kind, QStringLiteral("save"));
        QCOMPARE(save.title, QStringLiteral("Exportieren als csv-Datei"));
        // The field was emptied before "...", so the save prompt starts in the data folder. The
        // text joins that folder and the file filter with "|".
        QCOMPARE(save.text, f.home.paths.dataDir + QStringLiteral("|CSV-Dateien (*.csv)"));
        QCOMPARE(shown.at(2), QStringLiteral("Es wurden 2 Buchungen nach ") + written + QStringLiteral(" exportiert."));
        const QList<QByteArray> lines = fileBytes(written).split('\n');
        QVERIFY(lines.at(0).startsWith("Beleg;Datum;Kategorie;Buchungstext;Aus;"));
        // The header ends with the separator, so every column, the last one included, is followed
        // by one.
        QVERIFY(lines.at(0).endsWith(";"));
        // The grid's order, oldest first by default; a value holding the separator stays one column.
        QVERIFY(lines.at(1).startsWith("1;03.01.2011;B\xfcro:Porto;Porto;20,00;"));
        // With ";" as the separator, "Papier; A4" would split into two columns, so it is written
        // in quotes.
        QVERIFY(lines.at(2).startsWith("2;10.02.2011;B\xfcro:Papier;\"Papier; A4\";5,00;"));
        QVERIFY(!QFile::exists(target));
    }

    // A name with no folder and no extension is completed to buchungen.csv in the data folder.
    // Return triggers the default button.
    void exportOfAPlainNameGoesIntoTheDataFolder()
    {
        Window f;
        f.prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<ExportDialog&>(d);
            showDialog(dlg);
            QTest::keyClicks(dlg.edFile, QStringLiteral("buchungen"));
            QTest::keyClick(dlg.edFile, Qt::Key_Return);
            return dlg.result();
        });
        f.trigger("Exportieren1");
        QVERIFY(f.prompts.allAnswered());
        const QString written = f.home.data(QStringLiteral("buchungen.csv"));
        QCOMPARE(f.prompts.shownTexts(),
                 QStringList(QStringLiteral("Es wurden 2 Buchungen nach ") + written + QStringLiteral(" exportiert.")));
        // The separator was left at its default, the tab, so the file starts with tab-separated
        // headers.
        QVERIFY(fileBytes(written).startsWith("Beleg\tDatum\t"));
    }

    void optionsFirstOpeningAndCancel()
    {
        Window f;
        QString page, folder;
        bool checked = false;
        int printers = -1;
        f.prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<OptionsDialog&>(d);
            showDialog(dlg);
            // With no page stored yet, the dialog opens on "Allgemein".
            page = dlg.currentPage();
            checked = dlg.cbShowEmpf->isChecked();
            folder = dlg.edOrdner->text();
            printers = dlg.cbPrinter->count();
            clickTreeEntry(dlg.TreeView1, QStringLiteral("Verzeichnisse"));
            QTest::mouseClick(dlg.bnESC, Qt::LeftButton);
            return dlg.result();
        });
        f.trigger("Optionen1");
        QCOMPARE(page, QStringLiteral("Allgemein"));
        QVERIFY(checked);
        QCOMPARE(folder, f.home.paths.dataDir + QStringLiteral("/Belege"));
        // The dialog lists no printer in this setup.
        QCOMPARE(printers, 0);
        const IniFile ini(f.home.paths.settingsFile);
        // The page last chosen is stored even on cancel, while the option values themselves stay
        // unwritten, as the two checks below show.
        QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("LastOption")),
                 QStringLiteral("Verzeichnisse"));
        QVERIFY(!ini.hasKey(QStringLiteral("Optionen"), QStringLiteral("ShowEmpf")));
        QVERIFY(!ini.hasKey(QStringLiteral("Drucken"), QStringLiteral("ActivePrinter")));

        // The next opening shows that page; Escape cancels as well.
        f.prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<OptionsDialog&>(d);
            showDialog(dlg);
            page = dlg.currentPage();
            QTest::keyClick(&dlg, Qt::Key_Escape);
            return dlg.result();
        });
        f.trigger("Optionen1");
        QCOMPARE(page, QStringLiteral("Verzeichnisse"));
        QVERIFY(f.prompts.allAnswered());
    }

    void optionsOkWritesAndRemovesThePayeeColumn()
    {
        Window f;
        // Column 5 is the payee column, visible at first because the option starts checked.
        QCOMPARE(f.w->bookingPage()->columnWidths()[5] > 0, true);
        f.prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<OptionsDialog&>(d);
            showDialog(dlg);
            // Clicking the check box clears it, so on OK the payee column is hidden and ShowEmpf
            // is written as "0".
            QTest::mouseClick(dlg.cbShowEmpf, Qt::LeftButton);
            clickTreeEntry(dlg.TreeView1, QStringLiteral("Verzeichnisse"));
            QTest::mouseClick(dlg.Button1, Qt::LeftButton);
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            return dlg.result();
        });
        // Queued before the trigger, because the folder prompt opened by Button1 is asked while
        // the dialog is open.
        f.prompts.answerText(QStringLiteral("/belege/2011"));
        f.trigger("Optionen1");
        QVERIFY(f.prompts.allAnswered());
        QVERIFY(!f.w->showPayee());
        // A width of 0 is how the payee column is hidden in the grid.
        QCOMPARE(f.w->bookingPage()->columnWidths()[5], 0);
        QCOMPARE(f.w->book().receiptsDir, QStringLiteral("/belege/2011"));
        const IniFile ini(f.home.paths.settingsFile);
        QCOMPARE(ini.readString(QStringLiteral("Optionen"), QStringLiteral("ShowEmpf")), QStringLiteral("0"));
        QCOMPARE(ini.readString(QStringLiteral("Verzeichnisse"), QStringLiteral("Belege")),
                 QStringLiteral("/belege/2011"));
        // The currency value is compared as raw bytes with readRaw, not as decoded text.
        QCOMPARE(ini.readRaw(QStringLiteral("Optionen"), QStringLiteral("Waehrung")), QByteArray("\x80"));
        // With no printer listed, ActivePrinter is written empty.
        QCOMPARE(ini.readString(QStringLiteral("Drucken"), QStringLiteral("ActivePrinter")), QString());
    }

    void optionsPrinterAndUnknownPage_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("shown");
        // A stored printer is shown if the list holds it. An unknown name or no entry at all falls
        // back to the current printer "Tinte".
        QTest::newRow("the stored printer is shown") << QByteArray("[Drucken]\nActivePrinter=Laser\n") << "Laser";
        QTest::newRow("a printer not installed: the current one")
            << QByteArray("[Drucken]\nActivePrinter=Weg\n") << "Tinte";
        QTest::newRow("none stored: the current one") << QByteArray() << "Tinte";
    }
    void optionsPrinterAndUnknownPage()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, shown);
        TestHome home;
        // Each row's printer settings get a LastOption naming no tree entry and a stored currency
        // added to them.
        home.writeSettings(settings + "[Options]\nLastOption=W\xc3\xa4hrung\n[Optionen]\nWaehrung=\x80\n");
        // A byte snapshot, to prove that cancelling writes nothing.
        const QByteArray before = home.settings();
        ScriptedPrompts prompts;
        {
            // Built directly with two printers and "Tinte" as the current one. No main window is
            // needed. The block destroys the dialog before the settings are compared.
            OptionsDialog dlg(home.paths.settingsFile, home.paths.dataDir, {"Tinte", "Laser"}, QStringLiteral("Tinte"),
                             prompts);
            showDialog(dlg);
            QCOMPARE(dlg.cbPrinter->currentText(), shown);
            // "Währung" is no entry of the tree: the first page, nothing selected.
            QCOMPARE(dlg.currentPage(), QStringLiteral("Allgemein"));
            QVERIFY(dlg.TreeView1->selectedItems().isEmpty());
            QCOMPARE(dlg.edWaehrung->text(), QStringLiteral("€"));
            QTest::mouseClick(dlg.bnESC, Qt::LeftButton);
        }
        // Cancel with no entry selected writes nothing at all.
        QCOMPARE(home.settings(), before);

        OptionsDialog dlg(home.paths.settingsFile, home.paths.dataDir, {"Tinte", "Laser"}, QStringLiteral("Tinte"),
                         prompts);
        showDialog(dlg);
        clickTreeEntry(dlg.TreeView1, QStringLiteral("Drucker"));
        dlg.cbPrinter->setFocus();
        // End moves the combo to its last entry, "Laser", which OK then stores.
        QTest::keyClick(dlg.cbPrinter, Qt::Key_End);
        QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
        const IniFile ini(home.paths.settingsFile);
        QCOMPARE(ini.readString(QStringLiteral("Drucken"), QStringLiteral("ActivePrinter")), QStringLiteral("Laser"));
        QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("LastOption")), QStringLiteral("Drucker"));
    }

    void fieldEditorRefusesAndStores()
    {
        Window f;
        const QString ledgerFile = f.home.data(QStringLiteral("Zettelwald.zwk"));
        // Selects the Porto booking, so that the field editor opens on table row 0.
        f.w->bookingPage()->selectGridRow(0);
        QCOMPARE(f.w->selectedBookingRow(), 0);
        QString caption;
        int rows = 0;
        QStringList keptOpen;
        f.prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<FieldEditorDialog&>(d);
            showDialog(dlg);
            caption = dlg.windowTitle();
            rows = dlg.sgFields->rowCount();
            QTableWidget* g = dlg.sgFields;
            const struct
            {
                const char* field;
                const char* bad;
            } cases[] = {{"Datum", "31.02.2011"}, {"Aus", "1.5"}, {"MWSt", "x"}, {"ID", "2"}};
            for (const auto& c : cases) {
                const int row = fieldRow(g, QLatin1String(c.field));
                // The original value is kept and typed back after each case, so every case starts
                // from a row that is valid apart from its own field.
                const QString good = g->item(row, 2)->text();
                typeIntoCell(g, row, QLatin1String(c.bad));
                QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
                // Still open, the refused value still there.
                if (dlg.isVisible() && g->item(row, 2)->text() == QLatin1String(c.bad))
                    keptOpen << QLatin1String(c.field);
                typeIntoCell(g, row, good);
            }
            typeIntoCell(g, fieldRow(g, QStringLiteral("Aus")), QStringLiteral("12,5"));
            typeIntoCell(g, fieldRow(g, QStringLiteral("Empfaenger")), QStringLiteral("Post"));
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            return dlg.result();
        });
        // Ctrl+Shift+F opens the field editor from the main window, just as the FeldEditor1 action
        // does.
        QTest::keyClick(f.w.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.prompts.allAnswered());
        QCOMPARE(caption, QStringLiteral("Feldeditor ... (Max_ID = 2)"));
        QCOMPARE(rows, 16);
        QCOMPARE(keptOpen, (QStringList{"Datum", "Aus", "MWSt", "ID"}));
        const QStringList shown = f.prompts.shownTexts();
        // Each refused case showed exactly one message, naming its field, in the order the cases
        // ran.
        QCOMPARE(shown.size(), 4);
        QVERIFY(shown.at(0).startsWith(QStringLiteral("Feld Datum:")));
        QVERIFY(shown.at(1).startsWith(QStringLiteral("Feld Aus:")));
        QVERIFY(shown.at(2).startsWith(QStringLiteral("Feld MWSt:")));
        QVERIFY(shown.at(3).startsWith(QStringLiteral("Feld ID:")));
        TableFile stored;
        stored.loadFromFile(ledgerFile, ledger::requiredFieldList());
        QCOMPARE(stored.value(QStringLiteral("Aus"), 0), QStringLiteral("12,5"));
        // Netto keeps 20,00 after Aus became 12,5: the editor stores the edited cells without
        // recalculating the others.
        QCOMPARE(stored.value(QStringLiteral("Netto"), 0), QStringLiteral("20,00"));
        QCOMPARE(stored.value(QStringLiteral("Empfaenger"), 0), QStringLiteral("Post"));
        QCOMPARE(f.w->selectedBookingRow(), 0);
        // Worked: the balance becomes 12,5 + 5,00 = 17,50 from the two expenses.
        QVERIFY(f.w->bookingPage()->lbBestand->text().contains(QStringLiteral("17,50")));
    }

    void fieldEditorCancelAndNoSelection()
    {
        // An empty ledger. The action returns without opening the editor or asking anything.
        Window f(QList<TestBooking>{});
        // An empty ledger: nothing opens.
        f.trigger("FeldEditor1");
        QVERIFY(f.prompts.asked.isEmpty());

        Window g;
        g.w->bookingPage()->selectGridRow(0);
        // A byte snapshot of the ledger, to show that cancelling after an edit writes nothing and
        // leaves the table's text "Porto".
        const QByteArray before = fileBytes(g.home.data(QStringLiteral("Zettelwald.zwk")));
        g.prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<FieldEditorDialog&>(d);
            showDialog(dlg);
            typeIntoCell(dlg.sgFields, fieldRow(dlg.sgFields, QStringLiteral("Buchungstext")), QStringLiteral("neu"));
            QTest::mouseClick(dlg.bnESC, Qt::LeftButton);
            return dlg.result();
        });
        g.trigger("FeldEditor1");
        QVERIFY(g.prompts.allAnswered());
        QCOMPARE(fileBytes(g.home.data(QStringLiteral("Zettelwald.zwk"))), before);
        QCOMPARE(g.w->book().table.value(QStringLiteral("Buchungstext"), 0), QStringLiteral("Porto"));
    }

    void formViewer()
    {
        TestHome home;
        // The folder exists but holds no pictures, so the first dialog has nothing to list.
        QDir().mkpath(home.paths.resourcesDir);
        {
            // In its own block so that closing it stores its state, checked below as "Formular=".
            FormViewerDialog empty(home.paths.resourcesDir, home.paths.settingsFile, home.paths.hostName);
            showDialog(empty);
            QCOMPARE(empty.windowTitle(), QStringLiteral("Formular-Ansichten..."));
            QCOMPARE(empty.flb->count(), 0);
            QVERIFY(empty.picture().isNull());
            // Instead of an empty window: where the pictures go, also after a resize.
            empty.resize(empty.size() + QSize(40, 40));
            // Lets the resize be handled before the hint text is read.
            QCoreApplication::processEvents();
            const QString hint = empty.Image1->text();
            QVERIFY2(hint.contains(QStringLiteral("EUR2010")), qPrintable(hint));
            QVERIFY2(hint.contains(QStringLiteral("\n") + home.paths.resourcesDir + QStringLiteral("\n")), qPrintable(hint));
        }
        QVERIFY(home.settings().contains("Formular="));

        // Three pictures, each of a distinct width so the shown one can be identified. Only the
        // two EUR2010 files are listed afterwards.
        for (const auto& [name, width] : {std::pair{"EUR2010_2.jpg", 40}, std::pair{"EUR2010_1.jpg", 30},
                                          std::pair{"Anlage.jpg", 20}}) {
            QImage image(width, 50, QImage::Format_RGB32);
            image.fill(Qt::white);
            QVERIFY(image.save(home.paths.resourcesDir + u'/' + QLatin1String(name), "JPG"));
        }
        FormViewerDialog viewer(home.paths.resourcesDir, home.paths.settingsFile, home.paths.hostName);
        showDialog(viewer);
        QCOMPARE(viewer.flb->count(), 2);
        QCOMPARE(viewer.Image1->text(), QString());
        // EUR2010_1 comes first in the list and is selected even though it was written second. Its
        // width of 30 confirms that it is the shown picture.
        QCOMPARE(viewer.flb->currentItem()->text(), QStringLiteral("EUR2010_1.jpg"));
        QCOMPARE(viewer.picture().width(), 30);
        QListWidgetItem* second = viewer.flb->item(1);
        QTest::mouseClick(viewer.flb->viewport(), Qt::LeftButton, {}, viewer.flb->visualItemRect(second).center());
        QCOMPARE(viewer.picture().width(), 40);
        // Scaled to fit, the proportions kept.
        const QPixmap shown = viewer.Image1->pixmap();
        QVERIFY(shown.height() <= viewer.Image1->height());
        // Worked: the 40×50 picture scaled to width w must have height w·50/40, within one pixel
        // for rounding.
        QVERIFY(qAbs(shown.height() - shown.width() * 50 / 40) <= 1);
    }

    // The dialog is only read, never shown. Each row becomes name=value, and the four trailing
    // empty rows are part of the expected list.
    void pathInformation()
    {
        Window f;
        QStringList rows;
        QString caption;
        f.prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<FolderInfoDialog&>(d);
            caption = dlg.windowTitle();
            for (int r = 0; r < dlg.ve->rowCount(); ++r)
                rows << dlg.ve->item(r, 0)->text() + u'=' + dlg.ve->item(r, 1)->text();
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            return dlg.result();
        });
        f.trigger("MoreInfo1");
        QCOMPARE(caption, QStringLiteral("Information über Verzeichnispfade..."));
        const AppPaths& p = f.home.paths;
        QCOMPARE(rows, (QStringList{"Programmverzeichnis standard=?", "Programmverzeichnis aktuell=" + p.programDir,
                                    "Programmdatenverzeichnis=" + p.configDir, "Programm-Ini-Datei=" + p.settingsFile,
                                    "Datenverzeichnis aktuell=" + p.dataDir, "=", "=", "=", "="}));
    }
};

QTEST_MAIN(TestSideDialogs)
#include "tst_sidedialogs.moc"

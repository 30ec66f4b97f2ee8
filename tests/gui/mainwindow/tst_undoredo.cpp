// SPDX-License-Identifier: GPL-3.0-or-later
// Rückgängig and Wiederherstellen: every change of a ledger made through the window's actions,
// undone and redone with the keys and the menu, the file compared byte for byte after each step.
#include "support/CellTyping.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/SplitGrid.h"
#include "support/UnwritableFolder.h"

#include "commands/BookingCommands.h"
#include "core/accounting/RunningBalance.h"
#include "gui/dialogs/AttachmentsDialog.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/FieldEditorDialog.h"
#include "gui/dialogs/SplitBookingDialog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/pages/CategoryPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// The fixed clock is handed to computeRunningBalance here and to every MainWindow the tests build.
// Balances and anything else worked out from "now" then come out the same in the file the test
// writes and in the file the window writes.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Three bookings and an income with their running balance as the window writes it, so that a
// change undone gives the very bytes the file had.
void writeCurrentLedger(const QString& fileName, const QString& receipt)
{
    // The ledger is built in memory row by row. It is then sorted by date and given its balance
    // before the single save, so the window's later saves can reproduce these bytes.
    TableFile table;
    // Older ledgers have the income field.
    table.newTable(ledger::requiredFieldList() + QChar(0x01) + QStringLiteral("Ein"));
    // Each row holds Beleg, Datum, text, category, amount, attachment list and ID. The first row
    // carries the receipt path. The fourth row has no amount and becomes the income row below.
    const QStringList rows[] = {
        {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", receipt, "1"},
        {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", "", "2"},
        {"3", "01.03.2011", "Bahn", "Reise:Bahn", "100,00", "", "3"},
        {"4", "15.04.2011", "Zinsen", "Zinsen", "", "", "4"},
    };
    // One amount per row serves as both Aus and Netto, because VAT is written as zero with a zero
    // rate. Example: Porto gets Aus 20,00, Netto 20,00 and MWSt 0,00.
    for (const QStringList& r : rows) {
        QString line;
        table.appendValue(line, QStringLiteral("Beleg"), r[0]);
        table.appendValue(line, QStringLiteral("Datum"), r[1]);
        table.appendValue(line, QStringLiteral("Buchungstext"), r[2]);
        table.appendValue(line, QStringLiteral("Kategorie"), r[3]);
        table.appendValue(line, QStringLiteral("Aus"), r[4]);
        table.appendValue(line, QStringLiteral("Netto"), r[4]);
        table.appendValue(line, QStringLiteral("MWSt"), QStringLiteral("0,00"));
        table.appendValue(line, QStringLiteral("MWStProz"), QStringLiteral("0"));
        table.appendValue(line, QStringLiteral("Bildliste"), r[5]);
        table.appendValue(line, QStringLiteral("ID"), r[6]);
        // Income, which the balance adds.
        if (r[4].isEmpty())
            table.appendValue(line, QStringLiteral("Ein"), QStringLiteral("50,00"));
        table.appendRow(line);
    }
    // computeRunningBalance takes the sorted list as an argument, so the sort by Datum has to
    // happen before it. The balance then runs in date order, with a default CalculationPeriod and
    // the fixed clock.
    SortedBookingList sorted;
    sorted.sortBy(table, QStringLiteral("Datum"));
    computeRunningBalance(table, sorted, CalculationPeriod{}, fixedNow());
    table.saveToFile(fileName);
}

// A window on that ledger, shown and active, so that keys reach its shortcuts.
struct UndoWindow
{
    // home supplies the data folder, the settings file and the paths the window is built with. It
    // lives as long as the fixture.
    TestHome home;
    QString file;
    QString receipt;
    // Answers to the window's dialogs, questions and text inputs are queued here before the action
    // that raises them. It also records what was asked and shown, which the tests inspect
    // afterwards.
    ScriptedPrompts prompts;
    // A pointer, so the window is built only after the ledger, the receipt, the category list and
    // the settings exist.
    std::unique_ptr<MainWindow> w;

    UndoWindow()
    {
        file = home.data(QStringLiteral("Zettelwald.zwk"));
        // Receipts outside the data folder: a test may make that folder refuse writes.
        QDir().mkpath(home.dir.filePath(QStringLiteral("Belege")));
        receipt = home.dir.filePath(QStringLiteral("Belege/porto.pdf"));
        // A small file, so the receipt the first booking names really exists on disk; the rename
        // cases check that it exists and later that it is gone.
        QFile r(receipt);
        if (r.open(QIODevice::WriteOnly))
            r.write("%PDF-1.4\n");
        r.close();
        // The first booking's attachment is the absolute receipt path written just above.
        writeCurrentLedger(file, receipt);
        // The category list holds two main categories and their subcategories, but not Zinsen. The
        // category test below expects the income booking's Zinsen to join this list on the first
        // save.
        QFile kat(home.data(QStringLiteral("StdKat.dat")));
        if (kat.open(QIODevice::WriteOnly))
            kat.write("B\xFCro\nB\xFCro:Papier\nB\xFCro:Porto\nReise\nReise:Bahn\n");
        kat.close();
        // The settings name the ledger as the first file, so the window opens it when it is
        // constructed.
        home.writeSettings("[Files]\nName1=" + file.toUtf8() + "\n");
        w = std::make_unique<MainWindow>(home.paths, prompts, fixedNow);
        w->show();
        // Keyboard shortcuts only fire in the active window, and press() sends its keys to the
        // window itself.
        QApplication::setActiveWindow(w.get());
    }

    // Actions are found by object name. QObject::findChild returns null when no child of that name
    // exists.
    QAction* action(const char* name) const { return w->findChild<QAction*>(QLatin1String(name)); }
    QAction* undo() const { return action("mnu_Undo"); }
    QAction* redo() const { return action("mnu_Redo"); }
    // The undo stack belongs to the window's session. The tests read its count and index directly,
    // next to the action states.
    QUndoStack* stack() const { return w->session().undoStack(); }
    // The argument is a row of the booking table. sorted.gridRowOfRow turns it into the grid row
    // for the current sort. onBookingSelected is then called by hand, so that the window's notion
    // of the selected booking follows the selection set from code.
    void select(int row) const
    {
        w->bookingPage()->selectGridRow(w->book().sorted.gridRowOfRow(row));
        w->onBookingSelected();
    }
    // The key goes to the window, so a shortcut fires whichever child has focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) const { QTest::keyClick(w.get(), key, modifiers); }

    // The window shows what the file holds: the same rows, and the grid one line per booking.
    bool showsTheFile(const QString& fileName) const
    {
        // The rows in memory must equal the rows on disk, and both the model and the sorted list
        // must have exactly as many rows. A stale grid or sort list after an undo fails here even
        // when the table itself is right.
        const TableFile disk = onDisk(fileName);
        return disk.rows == w->book().table.rows && w->bookingPage()->model()->rowCount() == disk.rowCount()
               && w->book().sorted.count() == disk.rowCount();
    }
    // The one-argument form checks the ledger's usual path. The other form is for a ledger that
    // UnwritableFolder has moved.
    bool showsTheFile() const { return showsTheFile(file); }
};

// Fills the split dialog with two parts and presses OK.
int twoParts(QDialog& d)
{
    // The cast assumes the prompt is a SplitBookingDialog. Its two parts, 3 and 2, add up to 5,
    // the same as the Papier booking's 5,00, which the "convert" case turns into a split.
    auto& dlg = static_cast<SplitBookingDialog&>(d);
    dlg.edInhalt->setText(QStringLiteral("Einkauf"));
    dlg.cbSplittEmpfaenger->setEditText(QStringLiteral("Markt"));
    setPartRows(dlg.sgSplitt, {{"A4", "Büro:Papier", "3", "3", "0,00", "", "", ""},
                               {"A3", "Büro:Papier", "2", "2", "0,00", "", "", ""}});
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
    // The dialog's result is returned so the scripted prompt reports accepted or rejected to the
    // window.
    return dlg.result();
}

// Makes the change named in the table through the window, as the user does.
void makeChange(UndoWindow& f, const QString& change)
{
    ScriptedPrompts& p = f.prompts;
    // Every answer is queued before the key or action, because the window raises the dialog while
    // handling that key. The new expense is 119 with a 19 percent VAT rate, and Ctrl+A opens its
    // dialog.
    if (change == u"new expense") {
        p.answerDialog([](QDialog& d) {
            auto& dlg = static_cast<BookingDialog&>(d);
            dlg.show();
            dlg.edBuchung->setPlainText(QStringLiteral("Toner"));
            dlg.edBetrag->setText(QStringLiteral("119"));
            dlg.cbMWStProz->setEditText(QStringLiteral("19"));
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            return dlg.result();
        });
        f.press(Qt::Key_A, Qt::ControlModifier);
    } else if (change == u"new income") {
        p.answerDialog([](QDialog& d) {
            auto& dlg = static_cast<BookingDialog&>(d);
            dlg.show();
            dlg.edBuchung->setPlainText(QStringLiteral("Honorar"));
            dlg.edBetrag->setText(QStringLiteral("1190"));
            dlg.cbMWStProz->setEditText(QStringLiteral("19"));
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            return dlg.result();
        });
        // Ctrl+E opens the same dialog for an income of 1190 at 19 percent; the table expects five
        // rows afterwards.
        f.press(Qt::Key_E, Qt::ControlModifier);
    } else if (change == u"edit") {
        // Booking row 1 is Papier. The edit changes its text and its amount from 5,00 to 7,50
        // through Ctrl+B.
        f.select(1);
        p.answerDialog([](QDialog& d) {
            auto& dlg = static_cast<BookingDialog&>(d);
            dlg.show();
            dlg.edBuchung->setPlainText(QStringLiteral("Kopierpapier"));
            dlg.edBetrag->setText(QStringLiteral("7,50"));
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            return dlg.result();
        });
        f.press(Qt::Key_B, Qt::ControlModifier);
    } else if (change == u"delete") {
        // The delete asks for confirmation first, so a yes is queued before the menu action. Four
        // rows become three.
        f.select(1);
        p.answerAsk(true);
        f.action("Lschen1")->trigger();
    } else if (change == u"new split") {
        p.answerDialog(twoParts);
        f.action("Ausgabegesplittet1")->trigger();
    } else if (change == u"convert") {
        // Converting the selected Papier booking uses the same two parts as a new split booking,
        // but the row count stays at four.
        f.select(1);
        p.answerDialog(twoParts);
        f.action("MenuItem10")->trigger();
    } else if (change == u"attachment added") {
        f.select(1);
        // p is captured by reference, so the file name answer is queued only once the dialog is
        // open. The text prompt comes from inside the dialog, after any earlier answers have been
        // used up.
        p.answerDialog([&p](QDialog& d) {
            auto& dlg = static_cast<AttachmentsDialog&>(d);
            dlg.show();
            p.answerText(QStringLiteral("/belege/neu.pdf"));
            QTest::mouseClick(dlg.bnAdd, Qt::LeftButton);
            QTest::mouseClick(dlg.bnToolOK, Qt::LeftButton);
            return dlg.result();
        });
        f.w->bookingPage()->mnu_Att->trigger();
    } else if (change == u"attachment removed with a receipt file renamed") {
        // Booking row 0 is Porto, the only booking with an attachment. The rename answer is
        // checked afterwards as porto-januar.pdf in the receipt folder.
        f.select(0);
        p.answerDialog([&p](QDialog& d) {
            auto& dlg = static_cast<AttachmentsDialog&>(d);
            dlg.show();
            // Renamed on disk first, then taken off the booking.
            dlg.Files->setCurrentRow(0);
            p.answerText(QStringLiteral("porto-januar.pdf"));
            dlg.mnu_Rename->trigger();
            p.answerText(QStringLiteral("/belege/zweite.pdf"));
            QTest::mouseClick(dlg.bnAdd, Qt::LeftButton);
            // After the rename and the added file, list row 1 is selected and its link removed.
            // The confirmation is queued first, so the net change also carries the renamed
            // receipt.
            dlg.Files->setCurrentRow(1);
            p.answerAsk(true);
            dlg.Verknpfunglsen1->trigger();
            QTest::mouseClick(dlg.bnToolOK, Qt::LeftButton);
            return dlg.result();
        });
        f.w->bookingPage()->mnu_Att->trigger();
    } else if (change == u"field editor") {
        f.select(1);
        p.answerDialog([](QDialog& d) {
            auto& dlg = static_cast<FieldEditorDialog&>(d);
            dlg.show();
            // Typing into a cell needs keyboard focus, so the dialog is made active first. If it
            // never becomes active, the answer is Rejected and the test fails later on the
            // unchanged file.
            QApplication::setActiveWindow(&dlg);
            if (!QTest::qWaitForWindowActive(&dlg))
                return int(QDialog::Rejected);
            QTableWidget* g = dlg.sgFields;
            // The row whose second column reads Buchungstext is looked for, rather than assumed at
            // a fixed place, and the new text is typed into that row.
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->item(r, 1)->text() == u"Buchungstext")
                    typeIntoCell(g, r, QStringLiteral("Briefpapier"));
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            return dlg.result();
        });
        f.press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (change == u"category renamed in the bookings") {
        // After a booking is selected, the Büro node is clicked at its centre to select it in the
        // tree. The new name and a yes are queued before the edit button is pressed.
        f.select(0);
        f.w->showPage(QStringLiteral("Kategorien"));
        CategoryPage* page = f.w->findChild<CategoryPage*>();
        QTreeWidget* tree = page->tree();
        QTreeWidgetItem* node = page->findNode(QStringLiteral("Büro"));
        QVERIFY(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        p.answerText(QStringLiteral("Verwaltung"));
        p.answerAsk(true);
        QTest::mouseClick(page->bnKatEdit, Qt::LeftButton);
        f.w->showPage(QStringLiteral("Buchungen"));
    } else if (change == u"recalculation") {
        // It walks the list as shown: sorted by text, not by date as every save does.
        f.w->onHeaderClicked(3);
        f.action("Neuberechnung1")->trigger();
    } else {
        // A misspelled change name in the data table fails the test instead of quietly making no
        // change.
        QFAIL(qPrintable(QStringLiteral("unknown change ") + change));
    }
}

} // namespace

class TestUndoRedo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachChangeIsUndoneAndRedone_data();
    void eachChangeIsUndoneAndRedone();
    void failedSaveDuringUndo_data();
    void failedSaveDuringUndo();
    void stackIsEmptiedWhenTheLedgerIsReplaced_data();
    void stackIsEmptiedWhenTheLedgerIsReplaced();
    void categoryRenameTakesTheListAlong_data();
    void categoryRenameTakesTheListAlong();
    void readOnlyWindowHasNoUndo();
    void renamedReceiptGetsItsNameBackWhenTheSaveFails();
};

void TestUndoRedo::eachChangeIsUndoneAndRedone_data()
{
    // For each change the table holds its name for makeChange, the text the undo and redo entries
    // show after the colon, and the row count on disk afterwards. Starting from four rows, new
    // bookings give five, a delete gives three, and every other change keeps four.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("new expense") << "new expense" << "Neue Ausgabe" << 5;
    QTest::newRow("new income") << "new income" << "Neue Einnahme" << 5;
    QTest::newRow("edited booking") << "edit" << "Buchung ändern" << 4;
    QTest::newRow("deleted booking") << "delete" << "Buchung löschen" << 3;
    QTest::newRow("new split booking") << "new split" << "Neue Splittbuchung" << 5;
    QTest::newRow("booking converted into a split booking") << "convert" << "In Splittbuchung umwandeln" << 4;
    QTest::newRow("attachment added") << "attachment added" << "Anlagen ändern" << 4;
    QTest::newRow("attachment removed, receipt file renamed")
        << "attachment removed with a receipt file renamed" << "Anlagen ändern" << 4;
    QTest::newRow("field editor") << "field editor" << "Feld ändern" << 4;
    QTest::newRow("category renamed in the bookings") << "category renamed in the bookings" << "Kategorie umbenennen"
                                                      << 4;
    QTest::newRow("recalculation") << "recalculation" << "Neu berechnen" << 4;
}

void TestUndoRedo::eachChangeIsUndoneAndRedone()
{
    QFETCH(QString, change);
    QFETCH(QString, text);
    QFETCH(int, rowsAfter);
    UndoWindow f;
    // Shortcuts fire only in the active window, so the test waits for it before pressing any keys.
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    const QByteArray before = fileBytes(f.file);
    // On a freshly opened ledger the stack is empty: undo is disabled and both entries show their
    // bare names.
    QVERIFY(!f.undo()->isEnabled());
    QCOMPARE(f.undo()->text(), QStringLiteral("Rückgängig"));
    QCOMPARE(f.redo()->text(), QStringLiteral("Wiederherstellen"));

    makeChange(f, change);
    // Every queued answer must be used, and no message may appear. A change that shows an error or
    // never asks its question fails here.
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(f.prompts.shownTexts(), QStringList());
    const QByteArray after = fileBytes(f.file);
    QVERIFY(after != before);
    QCOMPARE(onDisk(f.file).rowCount(), rowsAfter);
    QVERIFY(f.showsTheFile());
    // The renamed receipt is checked only for the case that renames one: the new name exists and
    // the old one is gone.
    const QString renamed = f.home.dir.filePath(QStringLiteral("Belege/porto-januar.pdf"));
    const bool renames = change.contains(QStringLiteral("receipt file renamed"));
    if (renames)
        QVERIFY(QFileInfo::exists(renamed) && !QFileInfo::exists(f.receipt));
    QVERIFY(f.undo()->isEnabled());
    QCOMPARE(f.undo()->text(), QStringLiteral("Rückgängig: ") + text);
    QVERIFY(!f.redo()->isEnabled());
    // The toolbar's buttons are the menu's entries.
    QCOMPARE(f.w->findChild<QToolButton*>(QStringLiteral("bnUndo"))->defaultAction(), f.undo());

    // Each change pushes exactly one command, so after an undo the stack is at its start. Undo is
    // then disabled and redo enabled with the change's text, and after a redo the reverse holds.
    const auto expect = [&](const QByteArray& bytes, bool undone) {
        QCOMPARE(fileBytes(f.file), bytes);
        QVERIFY(f.showsTheFile());
        QCOMPARE(f.undo()->isEnabled(), !undone);
        QCOMPARE(f.redo()->isEnabled(), undone);
        QCOMPARE(f.redo()->text(), undone ? QStringLiteral("Wiederherstellen: ") + text
                                          : QStringLiteral("Wiederherstellen"));
        if (renames) {
            QCOMPARE(QFileInfo::exists(f.receipt), undone);
            QCOMPARE(QFileInfo::exists(renamed), !undone);
        }
    };
    // The same undo and redo are run four ways: Ctrl+Z, Ctrl+Y, the menu action, and Ctrl+Shift+Z
    // as a second redo key. Each step is compared byte for byte with the saved files.
    f.press(Qt::Key_Z, Qt::ControlModifier);
    expect(before, true);
    f.press(Qt::Key_Y, Qt::ControlModifier);
    expect(after, false);
    f.undo()->trigger();
    expect(before, true);
    f.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    expect(after, false);
    // Undo and redo must not show any message of their own.
    QCOMPARE(f.prompts.shownTexts(), QStringList());
}

// The undo's save fails: the folder takes no file, or another program wrote the ledger and the
// user keeps what the window has. Memory, window and file stay as the file holds them, the
// stack where it was; the next undo, once possible, works.
void TestUndoRedo::failedSaveDuringUndo_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("folder takes no file") << "unwritable";
    QTest::newRow("changed outside, Nein") << "changed outside";
    QTest::newRow("changed outside, Ja: reloaded") << "changed outside, reload";
}

void TestUndoRedo::failedSaveDuringUndo()
{
    QFETCH(QString, failure);
    UndoWindow f;
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    const QByteArray before = fileBytes(f.file);
    makeChange(f, QStringLiteral("delete"));
    const QByteArray after = fileBytes(f.file);
    // The balance label after the delete is kept, so a failed undo can be shown to have left it
    // untouched.
    const QString balance = f.w->bookingPage()->lbBestand->text();
    // Earlier prompts are cleared so that only what the undo shows is counted.
    f.prompts.asked.clear();

    if (failure == u"unwritable") {
        {
            // The folder refuses writes while blocked lives. movedFile gives the ledger's path in
            // the meantime, and the scope's end restores the folder before the message is checked.
            UnwritableFolder blocked(f.file);
            QVERIFY(blocked.ok());
            f.press(Qt::Key_Z, Qt::ControlModifier);
            // The failed undo leaves the stored file as it was after the delete.
            QCOMPARE(fileBytes(blocked.movedFile(f.file)), after);
            QVERIFY(f.showsTheFile(blocked.movedFile(f.file)));
        }
        const QStringList shown = f.prompts.shownTexts();
        QCOMPARE(shown.size(), 1);
        // Exactly one message is shown, and it ends with the ledger's not-stored text.
        QVERIFY2(shown.first().endsWith(ledger::kNotStored), qPrintable(shown.first()));
    } else {
        // Another program writes the ledger as it was before the delete, with a booking more.
        writeCurrentLedger(f.file, QStringLiteral("/anderswo.pdf"));
        const QByteArray theirs = fileBytes(f.file);
        const bool reload = failure.endsWith(QStringLiteral("reload"));
        // The same queued answer decides between reloading the outside version and keeping the
        // window's own.
        f.prompts.answerAsk(reload);
        f.press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.prompts.allAnswered());
        QCOMPARE(f.prompts.asked.first().text,
                 QStringLiteral("Die Datei wurde außerhalb von Zettelwerk geändert. Neu laden?"));
        // Whichever answer is given, the window writes nothing over the other program's file.
        QCOMPARE(fileBytes(f.file), theirs);
        if (reload) {
            // The reloaded file is what the window shows, with nothing to undo on it.
            QTRY_VERIFY(f.showsTheFile());
            QCOMPARE(f.stack()->count(), 0);
            QVERIFY(!f.undo()->isEnabled());
            QCOMPARE(f.undo()->text(), QStringLiteral("Rückgängig"));
            return;
        }
        // The window keeps what it stored last, the delete still to be undone.
        QTest::qWait(20);
        QCOMPARE(f.w->book().table.rowCount(), 3);
        QCOMPARE(f.w->bookingPage()->model()->rowCount(), 3);
        QCOMPARE(f.w->bookingPage()->lbBestand->text(), balance);
        QCOMPARE(f.stack()->index(), 1);
        QCOMPARE(f.undo()->text(), QStringLiteral("Rückgängig: Buchung löschen"));
        return;
    }
    // Nothing moved: the window shows the ledger after the delete, which is still to be undone.
    QVERIFY(f.showsTheFile());
    QCOMPARE(f.w->bookingPage()->lbBestand->text(), balance);
    QCOMPARE(f.stack()->index(), 1);
    QCOMPARE(f.undo()->text(), QStringLiteral("Rückgängig: Buchung löschen"));
    QVERIFY(!f.redo()->isEnabled());
    f.prompts.asked.clear();
    f.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.prompts.shownTexts(), QStringList());
    QCOMPARE(fileBytes(f.file), before);
    QVERIFY(f.showsTheFile());
}

void TestUndoRedo::stackIsEmptiedWhenTheLedgerIsReplaced_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("Öffnen") << "open";
    QTest::newRow("Wieder Öffnen") << "reopen";
    QTest::newRow("Schließen") << "close";
    QTest::newRow("Neu") << "new";
}

void TestUndoRedo::stackIsEmptiedWhenTheLedgerIsReplaced()
{
    QFETCH(QString, operation);
    UndoWindow f;
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    // An undo followed by a new change discards the undone command, as QUndoStack does on a push
    // after an undo. That leaves one command, the edit.
    makeChange(f, QStringLiteral("delete"));
    f.press(Qt::Key_Z, Qt::ControlModifier);
    makeChange(f, QStringLiteral("edit"));
    QCOMPARE(f.stack()->count(), 1);
    QVERIFY(f.undo()->isEnabled());

    if (operation == u"open") {
        // Opening the very ledger that is already open still empties the stack.
        f.prompts.answerText(f.file);
        f.action("mnu_Open")->trigger();
    } else if (operation == u"reopen") {
        QMenu* reopen = f.w->findChild<QMenu*>(QStringLiteral("mnu_Reopen"));
        // The reopen menu is filled from the settings, which name the ledger, so its first entry
        // reopens it.
        QVERIFY(!reopen->actions().isEmpty());
        reopen->actions().first()->trigger();
    } else if (operation == u"close") {
        f.action("Schliessen1")->trigger();
    } else {
        // Neu asks for a name, answered here, and replaces the open ledger with a new one.
        f.prompts.answerText(QStringLiteral("Zweite"));
        f.action("Neu1")->trigger();
    }
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(f.stack()->count(), 0);
    QVERIFY(!f.undo()->isEnabled());
    QVERIFY(!f.redo()->isEnabled());
    QCOMPARE(f.undo()->text(), QStringLiteral("Rückgängig"));
    // The keys do nothing either.
    const QByteArray bytes = fileBytes(f.file);
    f.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fileBytes(f.file), bytes);
    QCOMPARE(f.prompts.shownTexts(), QStringList());
}

// A category renamed in the bookings is renamed in the list and its file with them; undo and
// redo take list, file and tree along, so that they always agree with the bookings.
void TestUndoRedo::categoryRenameTakesTheListAlong_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("bookingsRenamed");
    QTest::addColumn<QByteArray>("fileRenamed");
    QTest::addColumn<QStringList>("treeRenamed");
    // The income booking's Zinsen joins the file with its first save.
    QTest::newRow("main category")
        << "Büro" << "Verwaltung" << QStringList{"Verwaltung:Porto", "Verwaltung:Papier", "Reise:Bahn", "Zinsen"}
        << QByteArray("Reise\nReise:Bahn\nVerwaltung\nVerwaltung:Papier\nVerwaltung:Porto\nZinsen\n")
        << QStringList{"Reise", "Reise\\Bahn", "Verwaltung", "Verwaltung\\Papier", "Verwaltung\\Porto", "Zinsen"};
    // Renaming a subcategory changes only its last part, and its file line moves to keep the
    // sorted order: Briefe before Papier.
    QTest::newRow("subcategory")
        << "Büro\\Porto" << "Briefe" << QStringList{"Büro:Briefe", "Büro:Papier", "Reise:Bahn", "Zinsen"}
        << QByteArray("B\xFCro\nB\xFCro:Briefe\nB\xFCro:Papier\nReise\nReise:Bahn\nZinsen\n")
        << QStringList{"Büro", "Büro\\Briefe", "Büro\\Papier", "Reise", "Reise\\Bahn", "Zinsen"};
}

void TestUndoRedo::categoryRenameTakesTheListAlong()
{
    QFETCH(QString, node);
    QFETCH(QString, newName);
    QFETCH(QStringList, bookingsRenamed);
    QFETCH(QByteArray, fileRenamed);
    QFETCH(QStringList, treeRenamed);
    UndoWindow f;
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    const QString katFile = f.home.data(QStringLiteral("StdKat.dat"));
    const QStringList bookingsBefore{"Büro:Porto", "Büro:Papier", "Reise:Bahn", "Zinsen"};
    // What the list held before the rename, written: with Zinsen now.
    const QByteArray fileUndone("B\xFCro\nB\xFCro:Papier\nB\xFCro:Porto\nReise\nReise:Bahn\nZinsen\n");
    const QStringList treeBefore{"Büro", "Büro\\Papier", "Büro\\Porto", "Reise", "Reise\\Bahn", "Zinsen"};

    CategoryPage* page = f.w->findChild<CategoryPage*>();
    QTreeWidget* tree = page->tree();
    // QTreeWidgetItemIterator visits parents before their children, so the collected paths follow
    // the tree's display order.
    const auto shown = [&] {
        QStringList paths;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            paths << CategoryPage::pathOf(*it);
        return paths;
    };
    // Categories are read from the file on disk, one per row in stored order, not from the window.
    const auto bookingCategories = [&] {
        const TableFile disk = onDisk(f.file);
        QStringList out;
        for (int row = 0; row < disk.rowCount(); ++row)
            out << disk.value(QStringLiteral("Kategorie"), row);
        return out;
    };
    // Each step checks the bookings on disk, the category list file byte for byte and the tree, so
    // that none of the three can lag behind.
    const auto expect = [&](const QStringList& bookings, const QByteArray& file, const QStringList& nodes) {
        QVERIFY(f.showsTheFile());
        QCOMPARE(bookingCategories(), bookings);
        QCOMPARE(fileBytes(katFile), file);
        QCOMPARE(shown(), nodes);
    };

    f.w->showPage(QStringLiteral("Kategorien"));
    QTreeWidgetItem* item = page->findNode(node);
    QVERIFY(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    // The new name is asked first, then whether to rename it in the bookings; the yes makes the
    // rename reach the ledger.
    f.prompts.answerText(newName);
    f.prompts.answerAsk(true);
    QTest::mouseClick(page->bnKatEdit, Qt::LeftButton);
    QVERIFY(f.prompts.allAnswered());
    expect(bookingsRenamed, fileRenamed, treeRenamed);

    // Undone and redone with the keys while the tree shows, then once more from the booking list.
    f.press(Qt::Key_Z, Qt::ControlModifier);
    expect(bookingsBefore, fileUndone, treeBefore);
    f.press(Qt::Key_Y, Qt::ControlModifier);
    expect(bookingsRenamed, fileRenamed, treeRenamed);
    // The undo from the booking page must still update the tree, which is checked after switching
    // back.
    f.w->showPage(QStringLiteral("Buchungen"));
    f.undo()->trigger();
    f.w->showPage(QStringLiteral("Kategorien"));
    expect(bookingsBefore, fileUndone, treeBefore);
    QCOMPARE(f.prompts.shownTexts(), QStringList());
}

// A second window on the ledger only reads it: no undo, also after the first one changed it.
void TestUndoRedo::readOnlyWindowHasNoUndo()
{
    UndoWindow f;
    ScriptedPrompts secondPrompts;
    // A second window on the same settings and ledger is read-only, which the test asserts before
    // going on.
    MainWindow second(f.home.paths, secondPrompts, fixedNow);
    QVERIFY(second.isReadOnly());
    makeChange(f, QStringLiteral("delete"));
    const QByteArray bytes = fileBytes(f.file);
    // Both entries stay disabled even after the first window changes the file. QAction::trigger
    // does nothing on a disabled action.
    for (const char* name : {"mnu_Undo", "mnu_Redo"}) {
        QAction* a = second.findChild<QAction*>(QLatin1String(name));
        QVERIFY(!a->isEnabled());
        a->trigger();
    }
    // Calling the undo handler directly, past the disabled action, still pushes nothing and leaves
    // the file as it is.
    second.onUndo();
    QCOMPARE(second.session().undoStack()->count(), 0);
    QCOMPARE(fileBytes(f.file), bytes);
}

void TestUndoRedo::renamedReceiptGetsItsNameBackWhenTheSaveFails()
{
    UndoWindow f;
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    const QByteArray before = fileBytes(f.file);
    {
        // The folder refuses the save while the attachment dialog renames the receipt on disk, so
        // the rename happens but cannot be stored.
        UnwritableFolder blocked(f.file);
        QVERIFY(blocked.ok());
        makeChange(f, QStringLiteral("attachment removed with a receipt file renamed"));
        // The ledger keeps the bytes it had before the change.
        QCOMPARE(fileBytes(blocked.movedFile(f.file)), before);
    }
    QCOMPARE(f.prompts.shownTexts().size(), 1);
    // The booking keeps its link, and the file it names is there under that name.
    QVERIFY(QFileInfo::exists(f.receipt));
    QVERIFY(!QFileInfo::exists(f.home.dir.filePath(QStringLiteral("Belege/porto-januar.pdf"))));
    QVERIFY(f.showsTheFile());
    // A change that could not be stored leaves nothing to undo.
    QCOMPARE(f.stack()->count(), 0);
    QVERIFY(!f.undo()->isEnabled());
}

QTEST_MAIN(TestUndoRedo)
#include "tst_undoredo.moc"

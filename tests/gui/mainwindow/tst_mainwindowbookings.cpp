// SPDX-License-Identifier: GPL-3.0-or-later
// The booking commands of the main window, end to end: dialog, table, file, grid.
#include "support/Keyboard.h"
#include "support/MainWindowFixture.h"
#include "support/TextLedger.h"
#include "support/ScriptedPrompts.h"
#include "support/SplitGrid.h"
#include "support/UnwritableFolder.h"
#include "commands/BookingCommands.h"
#include "gui/kit/DateEdit.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/SplitBookingDialog.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/base/Cp1252.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// Fixed clock passed to each MainWindow as a function. A new booking's date comes from it, so
// results do not depend on when the tests run.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Two expenses of 20,00 and 5,00, the second with one linked file.
const QList<TestBooking> kTwo = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", "/belege/p.pdf"},
};

// Looks up a window action by object name. findChild returns null when no child has that name.
QAction* action(MainWindow& w, const char* name)
{
    return w.findChild<QAction*>(QLatin1String(name));
}

// Sends the key to whichever widget has the focus now, as a user's typing would. This only works
// once the window and dialog are active.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
}

// The record lines of a ledger file without their running balance, which every save writes anew.
QList<QByteArray> linesWithoutBalance(const QString& fileName)
{
    // Each saved item is the field's number, the value separator and the value. An item starting
    // with that prefix for "Bestand" is the balance and is dropped.
    const TableFile t = onDisk(fileName);
    const QByteArray balance = t.fieldNumber(QStringLiteral("Bestand")).toUtf8() + t.valueSeparator;
    QList<QByteArray> lines;
    for (const QByteArray& row : t.rows) {
        QList<QByteArray> items = row.split(t.itemSeparator);
        // If Bestand's number were N and the separator "=", every item starting with "N=" would
        // go, wherever it stands in the line.
        items.removeIf([&](const QByteArray& item) { return item.startsWith(balance); });
        lines.append(items.join(t.itemSeparator));
    }
    return lines;
}

// Builds one record line through the table's own appendValue, in the order given, so a test
// controls the order of items in the line.
QString line(const TableFile& t, std::initializer_list<std::pair<const char*, QString>> items)
{
    QString l;
    for (const auto& [name, value] : items)
        t.appendValue(l, QLatin1String(name), value);
    return l;
}

} // namespace

// Each slot opens a MainWindow on a fresh test home, drives one booking command through scripted
// dialogs and checks the table, the file and the grid.
class TestMainBookings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newExpense();
    void editAndConvert();
    void newSplitBooking();
    void deleteAsks();
    void editStopsOnBadDate();
    void openingALedgerWithUnreadableValues_data();
    void openingALedgerWithUnreadableValues();
    void failedSaveShowsTheFile_data();
    void failedSaveShowsTheFile();
    void splitPayeeJoinsThePayeeList_data();
    void splitPayeeJoinsThePayeeList();
    void convertedBookingIsTheFirstPart();
    void splitDateIsMarkedOnlyWhenNoDate();
    void dateTypedIntoNewBooking();
    void categoryOnlyWithStoredBooking();
    void editConfirmedUnchangedKeepsRow_data();
    void editConfirmedUnchangedKeepsRow();
};

void TestMainBookings::newExpense()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    QString title, receipt;
    prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<BookingDialog&>(d);
        // lbType names the kind of dialog, which the assertion below reads.
        title = dlg.lbType->text();
        // With receipts 1 and 2 in the ledger, the proposed receipt is 3.
        receipt = dlg.edBeleg->text();
        dlg.edBuchung->setPlainText(QStringLiteral("Toner"));
        // 119 gross at 19 % gives 119 / 1,19 = 100,00 net, checked on disk below.
        dlg.edBetrag->setText(QStringLiteral("119"));
        dlg.cbMWStProz->setEditText(QStringLiteral("19"));
        dlg.bnOK->click();
        return dlg.result();
    });
    // The menu action for a new expense.
    action(w, "Ausgabe1")->trigger();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(title, QStringLiteral("Neue Ausgabe"));
    QCOMPARE(receipt, QStringLiteral("3"));
    QCOMPARE(w.book().table.rowCount(), 3);
    QCOMPARE(onDisk(file).value(QStringLiteral("Netto"), 2), QStringLiteral("100,00"));
    QCOMPARE(w.bookingPage()->model()->rowCount(), 3);
    // Dated today (the start date), the new booking is the last of the date order.
    QCOMPARE(w.selectedBookingRow(), 2);
    // The position panel counts the new booking as the third of three.
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb1"))->text(), QStringLiteral(" Buchung 3 von 3"));
    // Balance: -20,00 - 5,00 - 119,00 = -144,00.
    QVERIFY(w.bookingPage()->lbBestand->text().contains(QStringLiteral("144,00")));
}

void TestMainBookings::editAndConvert()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    // Table row 1 is selected through its grid row, since grid and table order may differ.
    w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(1));

    // A double click edits the booking in the booking dialog.
    prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<BookingDialog&>(d);
        // Rejects any dialog other than the expense editor, so a wrong dialog makes the text check
        // below fail.
        if (dlg.lbType->text() != QLatin1String("Ausgabe bearbeiten"))
            return int(QDialog::Rejected);
        dlg.edBuchung->setPlainText(QStringLiteral("Kopierpapier"));
        dlg.bnOK->click();
        return dlg.result();
    });
    w.onBookingDoubleClicked();
    QCOMPARE(w.book().table.value(QStringLiteral("Buchungstext"), 1), QStringLiteral("Kopierpapier"));
    // Editing keeps the booking's ID and its place in the table.
    QCOMPARE(w.book().table.value(QStringLiteral("ID"), 1), QStringLiteral("2"));
    QCOMPARE(w.selectedBookingRow(), 1);

    // Converting opens the split dialog with the total and the booking as its first part; OK
    // makes a split booking that keeps ID and attachments.
    QString caption, total;
    QStringList firstPart;
    prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<SplitBookingDialog&>(d);
        caption = dlg.windowTitle();
        total = dlg.edSumme->text();
        // Reads the first part's eight columns. A cell without an item counts as empty.
        for (int c = 0; c < 8; ++c)
            firstPart << (dlg.sgSplitt->item(0, c) ? dlg.sgSplitt->item(0, c)->text() : QString());
        dlg.cbSplittEmpfaenger->setEditText(QStringLiteral("Markt"));
        // The two parts (3 + 2) add up to the total of 5,00.
        setPartRows(dlg.sgSplitt, {{"A4", "Büro:Papier", "3", "3", "0,00", "", "", ""},
                                   {"A3", "Büro:Papier", "2", "2", "0,00", "", "", ""}});
        dlg.bnOK->click();
        return dlg.result();
    });
    // MenuItem10 converts the selected booking into a split booking.
    action(w, "MenuItem10")->trigger();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(caption, QStringLiteral("Splittbuchung bearbeiten..."));
    QCOMPARE(total, QStringLiteral("5,00"));
    // The first part carries the edited text, the category, gross and net 5,00, VAT and rate 0,
    // and empty EÜR and AfA.
    QCOMPARE(firstPart, (QStringList{"Kopierpapier", "Büro:Papier", "5,00", "5,00", "0", "0", "", ""}));
    const TableFile disk = onDisk(file);
    QCOMPARE(disk.value(QStringLiteral("Kategorie"), 1), QStringLiteral("Splittbuchung"));
    QCOMPARE(disk.value(QStringLiteral("ID"), 1), QStringLiteral("2"));
    QCOMPARE(disk.value(QStringLiteral("Bildliste"), 1), QStringLiteral("/belege/p.pdf"));
    // Parts are parsed back from the "Splittbuchung" field. OK stored both.
    QCOMPARE(BookingPart::listFromText(disk.value(QStringLiteral("Splittbuchung"), 1)).size(), 2);

    // A split booking opens in the split dialog, also by double click.
    prompts.answerDialog([&](QDialog& d) {
        // Only the title is wanted: a split booking must open the split dialog on double click
        // too.
        caption = d.windowTitle();
        return int(QDialog::Rejected);
    });
    w.onBookingDoubleClicked();
    QCOMPARE(caption, QStringLiteral("Splittbuchung bearbeiten..."));
    QVERIFY(prompts.allAnswered());
}

void TestMainBookings::newSplitBooking()
{
    TestHome home;
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    // No ledger was written, so the window starts with an empty table.
    QCOMPARE(w.book().table.rowCount(), 0);
    prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<SplitBookingDialog&>(d);
        // Rejects anything but the new-split dialog.
        if (dlg.windowTitle() != QLatin1String("Neue Splittbuchung..."))
            return int(QDialog::Rejected);
        dlg.edInhalt->setText(QStringLiteral("Einkauf"));
        dlg.cbSplittEmpfaenger->setEditText(QStringLiteral("Markt"));
        // Gross 100 + 20 = 120,00 and net 84,03 + 16,81 = 100,84, checked below.
        setPartRows(dlg.sgSplitt, {{"Papier", "Büro:", "100", "84,03", "15,97", "19", "", ""},
                                   {"Toner", "Büro:", "20", "16,81", "3,19", "19", "", ""}});
        dlg.bnOK->click();
        return dlg.result();
    });
    w.bookingPage()->bnSplittbuchung->click();
    QCOMPARE(w.book().table.rowCount(), 1);
    QCOMPARE(w.book().table.value(QStringLiteral("Aus"), 0), QStringLiteral("120,00"));
    QCOMPARE(w.book().table.value(QStringLiteral("Netto"), 0), QStringLiteral("100,84"));
    QCOMPARE(w.bookingPage()->model()->rowCount(), 1);
    QCOMPARE(w.selectedBookingRow(), 0);
}

void TestMainBookings::deleteAsks()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    // A ledger with only the first booking.
    writeLedger(file, {kTwo.first()});
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.bookingPage()->selectGridRow(0);
    // The first question is answered No: the booking must survive.
    prompts.answerAsk(false);
    w.bookingPage()->sbDelete->click();
    QCOMPARE(w.book().table.rowCount(), 1);
    QCOMPARE(prompts.asked.last().title, QStringLiteral("Löschen bestätigen"));
    QCOMPARE(prompts.asked.last().text,
             QStringLiteral("Wollen Sie die gewählte Buchung wirklich löschen?\n\n03.01.2011   Porto   20,00 €"));

    // Now answered Yes, and deleting through the menu entry instead of the button.
    prompts.answerAsk(true);
    action(w, "Lschen1")->trigger();
    QCOMPARE(w.book().table.rowCount(), 0);
    // The sorted view is emptied along with the table.
    QVERIFY(w.book().sorted.isEmpty());
    QCOMPARE(onDisk(file).rowCount(), 0);
    // The status labels are updated after the last booking is gone.
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb2"))->text(), QStringLiteral("0 kb"));
    // The position panel does not name a booking that is gone.
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb1"))->text(), QStringLiteral("-"));
    // Nothing left: neither edit nor delete asks anything.
    w.onEditBooking();
    // No answer is queued, so allAnswered only holds if neither command asked anything.
    w.onDeleteBooking();
    QVERIFY(prompts.allAnswered());
}

void TestMainBookings::editStopsOnBadDate()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    // A date that does not exist, stored as text in the ledger.
    writeLedger(file, {{"1", "31.02.2011", "Porto", "Büro:Porto", "20,00", ""}});
    const QByteArray before = fileBytes(file);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.bookingPage()->selectGridRow(0);
    // Startup messages are cleared, so only what the two commands show is compared.
    prompts.asked.clear();
    w.onEditBooking();
    action(w, "MenuItem10")->trigger();
    // Both report the date and open no dialog.
    QCOMPARE(prompts.shownTexts(), (QStringList{"\"31.02.2011\" is not a valid date", "\"31.02.2011\" is not a valid date"}));
    QVERIFY(prompts.allAnswered());
    // Nothing was written.
    QCOMPARE(fileBytes(file), before);
}

void TestMainBookings::openingALedgerWithUnreadableValues_data()
{
    // The message shown at start, the note under the grid and the balance label are each "" when
    // absent.
    QTest::addColumn<QString>("second"); // the second booking; the first is Beleg 1, 20,00 on 03.01.2011
    QTest::addColumn<QString>("shown");  // the message at start, or nothing
    QTest::addColumn<QString>("note");   // under the grid, or nothing
    QTest::addColumn<QString>("balance");
    // An amount that is not a number: the booking is left out, so the total is only the first
    // expense, -20,00.
    QTest::newRow("an income without a readable amount")
        << "Beleg=RE-7|Datum=04.01.2011|Ein=ohne Betrag|ID=2" << QString()
        << "1 Buchung mit unlesbarem Betrag ist in Bestand und Summen nicht enthalten: Beleg RE-7 (Zeile 1) Ein "
           "\"ohne Betrag\"."
        << "Summe Brutto: -20,00 Euro";
    // "12.345" uses a dot where an amount needs a comma and is not read as an amount either.
    QTest::newRow("an expense without a readable amount")
        << "Beleg=RE-8|Datum=04.01.2011|Aus=12.345|ID=2" << QString()
        << "1 Buchung mit unlesbarem Betrag ist in Bestand und Summen nicht enthalten: Beleg RE-8 (Zeile 1) Aus "
           "\"12.345\"."
        << "Summe Brutto: -20,00 Euro";
    // A bad date is reported at start in German, with no note under the grid. The balance label
    // then shows only its heading.
    QTest::newRow("a date that is none")
        << "Beleg=RE-9|Datum=31.02.2011|Aus=1,00|ID=2"
        << "Buchung Beleg RE-9 (Zeile 1): Datum \"31.02.2011\" ist kein gültiges Datum." << QString()
        << "Aktueller Bestand:";
    // Everything readable: 5,00 income minus 20,00 expense gives -15,00, and no note.
    QTest::newRow("all readable: no note") << "Beleg=2|Datum=04.01.2011|Ein=5,00|ID=2" << QString() << QString()
                                           << "Summe Brutto: -15,00 Euro (Einnahmen 5,00 Euro, Ausgaben 20,00 Euro)";
}

// Old ledgers hold texts where an amount belongs: the window opens them, leaves those bookings
// out of the totals and says so where the totals are; a bad date is named in German.
void TestMainBookings::openingALedgerWithUnreadableValues()
{
    QFETCH(QString, second);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    QFETCH(QString, balance);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    // The ledger is written from raw lines so that it can hold values the window could not store
    // itself.
    QVERIFY(textLedger({"Beleg=1|Datum=03.01.2011|Aus=20,00|Netto=20,00|MWSt=0|ID=1", second}).saveToFile(file));
    const QByteArray before = fileBytes(file);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    // A start message is expected only where the row names one.
    QCOMPARE(prompts.shownTexts(), shown.isEmpty() ? QStringList() : QStringList{shown});
    const auto* shownNote = w.bookingPage()->findChild<QLabel*>(QStringLiteral("lbNichtEnthalten"));
    QVERIFY(shownNote);
    // The note is hidden exactly when it has no text.
    QCOMPARE(shownNote->isHidden(), note.isEmpty());
    QCOMPARE(shownNote->text(), note);
    QCOMPARE(w.bookingPage()->lbBestand->text(), balance);
    // Unreadable bookings still appear in the grid.
    QCOMPARE(w.bookingPage()->model()->rowCount(), 2);
    // Opening does not rewrite the file.
    QCOMPARE(fileBytes(file), before);
}

void TestMainBookings::failedSaveShowsTheFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("new booking") << "new";
    QTest::newRow("edited booking") << "edit";
    QTest::newRow("new split booking") << "new split";
    QTest::newRow("converted booking") << "convert";
    QTest::newRow("deleted booking") << "delete";
}

void TestMainBookings::failedSaveShowsTheFile()
{
    QFETCH(QString, command);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    // The stored bytes, which the failed save must leave as they are.
    const QByteArray stored = fileBytes(file);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(1));
    // Called directly so the position labels show the selection before they are recorded.
    w.onBookingSelected();
    const auto label = [&](const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); };
    // Snapshot of the window's state, to compare after the failed save.
    const QString osb1 = label("osb1");
    const QString osb4 = label("osb4");
    const QString balance = w.bookingPage()->lbBestand->text();
    const int rows = w.bookingPage()->model()->rowCount();
    // Startup messages are cleared so exactly one message can be required.
    prompts.asked.clear();

    // The booking dialog stays open with what was typed; the split dialog comes back with it.
    bool keptInput = false;
    // Types a text and an amount, presses OK, then records whether the dialog is still open with
    // the typed text before ESC closes it.
    const auto bookingDialog = [&](const QString& text) {
        prompts.answerDialog([&, text](QDialog& d) {
            auto& dlg = static_cast<BookingDialog&>(d);
            d.show();
            dlg.edBuchung->selectAll();
            QTest::keyClicks(dlg.edBuchung, text);
            dlg.edBetrag->selectAll();
            QTest::keyClicks(dlg.edBetrag, QStringLiteral("7,50"));
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            keptInput = dlg.isVisible() && dlg.edBuchung->toPlainText() == text;
            QTest::mouseClick(dlg.bnESC, Qt::LeftButton);
            return dlg.result();
        });
    };
    // Queues two answers: one fills and confirms the split dialog, the other answers its reopening
    // after the failed save and checks that the content is still there.
    const auto splitDialog = [&] {
        prompts.answerDialog([](QDialog& d) {
            auto& dlg = static_cast<SplitBookingDialog&>(d);
            dlg.edInhalt->setText(QStringLiteral("Einkauf"));
            dlg.edSumme->setText(QStringLiteral("5"));
            dlg.cbSplittEmpfaenger->setEditText(QStringLiteral("Markt"));
            // Two parts whose columns 2 and 3 hold 2 and 3, adding up to the total of 5. Every
            // other cell holds "x".
            dlg.sgSplitt->setRowCount(2);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 8; ++c)
                    dlg.sgSplitt->setItem(r, c, new QTableWidgetItem(c == 2 || c == 3 ? QString::number(r + 2) : "x"));
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            return dlg.result();
        });
        prompts.answerDialog([&](QDialog& d) {
            keptInput = static_cast<SplitBookingDialog&>(d).edInhalt->text() == QLatin1String("Einkauf");
            return int(QDialog::Rejected);
        });
    };
    {
        // The ledger's folder is blocked for the rest of this scope. While it lasts, the file's
        // bytes are read through movedFile.
        UnwritableFolder blocked(file);
        QVERIFY(blocked.ok());
        if (command == QLatin1String("new")) {
            bookingDialog(QStringLiteral("Toner"));
            action(w, "Ausgabe1")->trigger();
        } else if (command == QLatin1String("edit")) {
            bookingDialog(QStringLiteral("Kopierpapier"));
            action(w, "Bearbeiten2")->trigger();
        } else if (command == QLatin1String("new split")) {
            splitDialog();
            w.bookingPage()->bnSplittbuchung->click();
        } else if (command == QLatin1String("convert")) {
            splitDialog();
            action(w, "MenuItem10")->trigger();
        } else {
            // Deleting needs a Yes but opens no dialog, so there is no input to keep.
            prompts.answerAsk(true);
            keptInput = true;
            w.bookingPage()->sbDelete->click();
        }
        QVERIFY(prompts.allAnswered());
        // The file is unchanged whatever the command.
        QCOMPARE(fileBytes(blocked.movedFile(file)), stored);
    }
    QVERIFY(keptInput);
    const QStringList shown = prompts.shownTexts();
    QCOMPARE(shown.size(), 1);
    // The single message ends with the sentence saying the change was not saved.
    QVERIFY2(shown.first().endsWith(QStringLiteral("Die Änderung wurde nicht gespeichert.")), qPrintable(shown.first()));
    // The window shows the file: rows, position, totals and balance as before.
    QCOMPARE(w.book().table.rowCount(), 2);
    QCOMPARE(w.book().table.value(QStringLiteral("Buchungstext"), 1), QStringLiteral("Papier"));
    // Grid, selection, position panel and balance are as before the command.
    QCOMPARE(w.bookingPage()->model()->rowCount(), rows);
    QCOMPARE(w.selectedBookingRow(), 1);
    QCOMPARE(label("osb1"), osb1);
    QCOMPARE(label("osb4"), osb4);
    QCOMPARE(w.bookingPage()->lbBestand->text(), balance);
}

// A payee typed for a split booking joins the payee list and its file, as a plain booking's does.
void TestMainBookings::splitPayeeJoinsThePayeeList_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<QStringList>("payeesAfter");
    QTest::newRow("new split booking") << "new" << "Markt" << QStringList{"Post", "Markt"};
    QTest::newRow("split booking edited") << "edit" << "Markt" << QStringList{"Post", "Markt"};
    QTest::newRow("booking converted") << "convert" << "Markt" << QStringList{"Post", "Markt"};
    QTest::newRow("a known payee in other letter case") << "new" << "post" << QStringList{"Post"};
}

void TestMainBookings::splitPayeeJoinsThePayeeList()
{
    QFETCH(QString, command);
    QFETCH(QString, payee);
    QFETCH(QStringList, payeesAfter);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    {
        // The second booking is a split booking without a payee.
        TableFile t = onDisk(file);
        // Row 1 becomes a split booking of two parts joined by the character 6, with no payee.
        t.setValue(QStringLiteral("Kategorie"), QStringLiteral("Splittbuchung"), 1);
        t.setValue(QStringLiteral("Splittbuchung"),
                   BookingPart({"A4", "Büro:Papier", "3", "3", "0,00", "", "", ""}).toText() + QChar(0x06)
                       + BookingPart({"A3", "Büro:Papier", "2", "2", "0,00", "", "", ""}).toText(),
                   1);
        QVERIFY(t.saveToFile(file));
    }
    // The payee file starts with the single entry "Post".
    QFile payees(home.data(QStringLiteral("Empfaenger.dat")));
    QVERIFY(payees.open(QIODevice::WriteOnly));
    payees.write("Post\n");
    payees.close();
    {
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, fixedNow);
        prompts.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<SplitBookingDialog&>(d);
            dlg.edInhalt->setText(QStringLiteral("Einkauf"));
            dlg.cbSplittEmpfaenger->setEditText(payee);
            setPartRows(dlg.sgSplitt, {{"A4", "Büro:Papier", "3", "3", "0,00", "", "", ""},
                                       {"A3", "Büro:Papier", "2", "2", "0,00", "", "", ""}});
            dlg.edSumme->setText(QStringLiteral("5"));
            dlg.bnOK->click();
            return dlg.result();
        });
        // A new split booking uses the menu. Editing selects the split booking in row 1,
        // converting the plain booking in row 0.
        if (command == u"new") {
            action(w, "Ausgabegesplittet1")->trigger();
        } else {
            w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(command == u"edit" ? 1 : 0));
            action(w, command == u"edit" ? "Bearbeiten2" : "MenuItem10")->trigger();
        }
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.shownTexts(), QStringList());
        // The typed payee appears in the saved ledger.
        QVERIFY(onDisk(file).rows.join('\n').contains(payee.toUtf8()));
        // "post" matches "Post" regardless of letter case and is not added a second time.
        QCOMPARE(w.book().payees, payeesAfter);
    }
    // By the time the window is gone, the payee file holds the list in Windows-1252, one entry per
    // line with a closing newline.
    QCOMPARE(fileBytes(home.data(QStringLiteral("Empfaenger.dat"))),
             cp1252::fromUnicode(payeesAfter.join(u'\n') + u'\n'));
    // And after a restart.
    ScriptedPrompts prompts;
    // A new window reads the same list back from the file.
    MainWindow again(home.paths, prompts, fixedNow);
    QCOMPARE(again.book().payees, payeesAfter);
}

// Turned into a split booking, a booking is its first part: text, category, amounts, rate, EÜR
// field and AfA are there without typing them again.
void TestMainBookings::convertedBookingIsTheFirstPart()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    {
        TableFile t;
        // Starts an empty ledger with the standard fields, then adds one booking with every field
        // a part can take.
        ledger::newLedger(t);
        t.appendRow(line(t, {{"Beleg", "4"}, {"Datum", "05.01.2011"}, {"Buchungstext", "Papier"},
                             {"Empfaenger", "Markt"}, {"EUER", "Porto, Telefon, Büromaterial"}, {"AfA", "3"},
                             {"Netto", "50,00"}, {"MWStProz", "19"}, {"MWSt", "9,50"},
                             {"Kategorie", "Büro:Papier"}, {"Aus", "59,50"}, {"ID", "1"}}));
        QVERIFY(t.saveToFile(file));
    }
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.bookingPage()->selectGridRow(0);
    // The part cells in order: text, category, gross, net, VAT, rate, EÜR field, AfA.
    const QStringList booking{"Papier", "Büro:Papier", "59,50", "50,00", "9,50", "19", "Porto, Telefon, Büromaterial",
                              "3"};
    QStringList firstPart;
    QString sumLine;
    prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        auto& dlg = static_cast<SplitBookingDialog&>(d);
        QTableWidget* grid = dlg.sgSplitt;
        for (int c = 0; c < 8; ++c)
            firstPart << (grid->item(0, c) ? grid->item(0, c)->text() : QString());
        // The sum line shows the total and a difference of 0,00, since the single part equals the
        // total.
        sumLine = dlg.lbSumme->text();
        // The receipt held toner as well: the total goes up and a second part is added.
        dlg.edSumme->selectAll();
        QTest::keyClicks(dlg.edSumme, QStringLiteral("100"));
        // Add opens the part dialog, which the second queued answer fills.
        QTest::mouseClick(dlg.bnAdd, Qt::LeftButton);
        QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
        return d.result();
    });
    prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        auto& part = static_cast<BookingDialog&>(d);
        // Category and subcategory are stored in the part joined as "Büro:Toner".
        part.cbKat->setEditText(QStringLiteral("Büro"));
        part.cbUKat->setEditText(QStringLiteral("Toner"));
        part.edBuchung->setPlainText(QStringLiteral("Toner"));
        // 40,50 gross at 19 %: net 40,50 / 1,19 = 34,03, VAT 6,47.
        part.edBetrag->setText(QStringLiteral("40,50"));
        part.cbMWStProz->setEditText(QStringLiteral("19"));
        QTest::mouseClick(part.bnOK, Qt::LeftButton);
        return d.result();
    });
    action(w, "MenuItem10")->trigger();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(prompts.shownTexts(), QStringList());
    // The first part equals the booking field for field.
    QCOMPARE(firstPart, booking);
    QCOMPARE(sumLine, QStringLiteral("59,50 € (Differenz: 0,00)"));
    const TableFile disk = onDisk(file);
    QCOMPARE(disk.value(QStringLiteral("Kategorie"), 0), QStringLiteral("Splittbuchung"));
    const QList<BookingPart> parts = BookingPart::listFromText(disk.value(QStringLiteral("Splittbuchung"), 0));
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0].cells(), booking);
    QCOMPARE(parts[1].cells(), (QStringList{"Toner", "Büro:Toner", "40,50", "34,03", "6,47", "19", "", ""}));
    // 50,00 + 34,03 and 9,50 + 6,47.
    QCOMPARE(disk.value(QStringLiteral("Aus"), 0), QStringLiteral("100,00"));
    QCOMPARE(disk.value(QStringLiteral("Netto"), 0), QStringLiteral("84,03"));
    QCOMPARE(disk.value(QStringLiteral("MWSt"), 0), QStringLiteral("15,97"));
}

// The split dialog's date is marked as its total is: only while it is no date OK would take.
void TestMainBookings::splitDateIsMarkedOnlyWhenNoDate()
{
    TestHome home;
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A date counts as marked if its line edit carries the zwInvalid property or shows red text.
    const auto marked = [](const SplitBookingDialog& dlg) {
        const QLineEdit* date = dlg.dtp->lineEdit();
        return date->property("zwInvalid").toBool() || date->palette().color(QPalette::Text) == QColor(Qt::red);
    };
    QList<bool> seen;
    prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        auto& dlg = static_cast<SplitBookingDialog&>(d);
        // The date filled in at opening is not marked.
        seen << marked(dlg);
        // Alt+D moves to the date, Ctrl+A selects it, so the typing replaces it.
        key(Qt::Key_D, Qt::AltModifier);
        key(Qt::Key_A, Qt::ControlModifier);
        // A date that does not exist is marked.
        type(QStringLiteral("31.02.2011"));
        seen << marked(dlg);
        key(Qt::Key_A, Qt::ControlModifier);
        // A valid date removes the mark again.
        type(QStringLiteral("28.02.2011"));
        seen << marked(dlg);
        return int(QDialog::Rejected);
    });
    action(w, "Ausgabegesplittet1")->trigger();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(seen, (QList<bool>{false, true, false}));
}

void TestMainBookings::dateTypedIntoNewBooking()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QString prefilled;
    prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        // The date filled in from the fixed clock, read before any key is pressed.
        prefilled = static_cast<BookingDialog&>(d).dtp->lineEdit()->text();
        // The date first, with no other key before it: it replaces the one filled in.
        type(QStringLiteral("03.02.2026"));
        // The date was typed before any other key, so it replaced the filled-in one. Only then do
        // Alt+X and Alt+B reach text and amount.
        key(Qt::Key_X, Qt::AltModifier);
        type(QStringLiteral("Porto"));
        key(Qt::Key_B, Qt::AltModifier);
        type(QStringLiteral("5"));
        key(Qt::Key_Return);
        return d.result();
    });
    // Ctrl+A on the main window opens a new expense.
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(prompts.allAnswered());
    QCOMPARE(prefilled, QStringLiteral("15.06.2011"));
    const TableFile disk = onDisk(file);
    // The new booking is appended as row 2, with the typed date and the amount written with two
    // decimals.
    QCOMPARE(disk.rowCount(), 3);
    QCOMPARE(disk.value(QStringLiteral("Buchungstext"), 2), QStringLiteral("Porto"));
    QCOMPARE(disk.value(QStringLiteral("Datum"), 2), QStringLiteral("03.02.2026"));
    QCOMPARE(disk.value(QStringLiteral("Aus"), 2), QStringLiteral("5,00"));
}

void TestMainBookings::categoryOnlyWithStoredBooking()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    ScriptedPrompts prompts;
    {
        MainWindow w(home.paths, prompts, fixedNow);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // "Bü", then Esc: the dialog is gone with what was typed.
        prompts.answerDialog([&](QDialog& d) {
            if (!showActive(d))
                return int(QDialog::Rejected);
            key(Qt::Key_K, Qt::AltModifier);
            type(QStringLiteral("Bü"));
            // Escape discards the booking, so "Bü" must not reach the category list.
            key(Qt::Key_Escape);
            return d.result();
        });
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        // "Bew", Tab, then corrected to "Büro" and stored.
        prompts.answerDialog([&](QDialog& d) {
            if (!showActive(d))
                return int(QDialog::Rejected);
            key(Qt::Key_K, Qt::AltModifier);
            type(QStringLiteral("Bew"));
            // Tab leaves the category field still holding "Bew", before it is corrected.
            key(Qt::Key_Tab);
            key(Qt::Key_K, Qt::AltModifier);
            // Ctrl+A selects "Bew" so "Büro" replaces it.
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("Büro"));
            key(Qt::Key_X, Qt::AltModifier);
            type(QStringLiteral("Stifte"));
            key(Qt::Key_B, Qt::AltModifier);
            type(QStringLiteral("3"));
            key(Qt::Key_Return);
            return d.result();
        });
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(onDisk(file).value(QStringLiteral("Kategorie"), 2), QStringLiteral("Büro"));
        // Only the stored category joined the list, not the abandoned inputs.
        const QStringList list = w.book().categories.entries();
        QVERIFY2(list.contains(QStringLiteral("Büro")), qPrintable(list.join(u'|')));
        QVERIFY2(!list.contains(QStringLiteral("Bü")) && !list.contains(QStringLiteral("Bew")),
                 qPrintable(list.join(u'|')));
    }
    // Nor does the category file get them when the window closes.
    QFile categories(home.data(QStringLiteral("StdKat.dat")));
    // Read after the window is gone.
    QVERIFY(categories.open(QIODevice::ReadOnly));
    const QList<QByteArray> written = categories.readAll().split('\n');
    // "Büro" and "Bü" contain ü, so they are compared in Windows-1252 bytes. "Bew" is plain ASCII.
    QVERIFY(written.contains(cp1252::fromUnicode(u"Büro")));
    QVERIFY(!written.contains(cp1252::fromUnicode(u"Bü")));
    QVERIFY(!written.contains(QByteArray("Bew")));
}

void TestMainBookings::editConfirmedUnchangedKeepsRow_data()
{
    // The table row to open and confirm. The row names say what each row holds.
    QTest::addColumn<int>("row");
    QTest::newRow("no EÜR field, rate 0") << 0;
    QTest::newRow("EÜR field, payee, subcategory, AfA, attachments") << 1;
    QTest::newRow("an older EÜR field name") << 2;
    QTest::newRow("an EÜR text that is in no list") << 3;
    QTest::newRow("income, Datalink and a field of another program") << 4;
    QTest::newRow("items in another order") << 5;
    QTest::newRow("only date, text and amount") << 6;
    QTest::newRow("split booking with an older EÜR name in a part") << 7;
}

// Opened with the edit command and confirmed as it is, a booking keeps its line: every field,
// shown or not, as it was (the running balance aside, which every save writes anew).
void TestMainBookings::editConfirmedUnchangedKeepsRow()
{
    QFETCH(int, row);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    {
        TableFile t;
        // Field names are joined by the character 1. Ein and Notiz are added to the required
        // fields, so row 4 can hold income and a note.
        t.newTable(ledger::requiredFieldList() + QChar(0x01) + QStringLiteral("Ein") + QChar(0x01)
                   + QStringLiteral("Notiz"));
        // Two links joined by the character 3.
        const QString pics = QStringLiteral("/belege/a.jpg") + QChar(0x03) + QStringLiteral("/belege/b.pdf");
        // Two split parts joined by the character 6. The first carries an EÜR text, the second an
        // AfA.
        const QString parts = BookingPart({"Papier", "Büro:Papier", "59,50", "50,00", "9,50", "19",
                                                  "Porto, Telefon, Büromaterial", ""}).toText()
                              + QChar(0x06)
                              + BookingPart({"Toner", "Büro:Toner", "40,50", "34,03", "6,47", "19", "", "3"}).toText();
        for (const QString& l : {
                 line(t, {{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"Buchungstext", "Porto"}, {"Netto", "10,00"},
                          {"MWStProz", "0"}, {"MWSt", "0,00"}, {"Kategorie", "Büro"}, {"Aus", "10,00"},
                          {"Bestand", "-10"}, {"ID", "1"}}),
                 line(t, {{"Beleg", "2"}, {"Datum", "05.01.2011"}, {"Buchungstext", "Drucker"},
                          {"Empfaenger", "Müller GmbH"}, {"EUER", "Aufwend. f. geringw. WG"}, {"AfA", "3"},
                          {"Netto", "100,00"}, {"MWStProz", "19"}, {"MWSt", "19,00"}, {"Kategorie", "Büro:Technik"},
                          {"Aus", "119,00"}, {"Bestand", "-129"}, {"Bildliste", pics}, {"ID", "2"}}),
                 line(t, {{"Beleg", "3"}, {"Datum", "07.01.2011"}, {"Buchungstext", "Briefmarken"},
                          {"EUER", "Porto, Telefon, Büromaterial"}, {"Netto", "5,00"}, {"MWSt", "0,00"},
                          {"Kategorie", "Büro:Porto"}, {"Aus", "5,00"}, {"ID", "3"}}),
                 line(t, {{"Beleg", "4"}, {"Datum", "08.01.2011"}, {"Buchungstext", "Altes"},
                          {"EUER", "Sonstiges (alt)"}, {"Netto", "1,00"}, {"MWSt", "0,00"}, {"Aus", "1,00"},
                          {"ID", "4"}}),
                 line(t, {{"Beleg", "5"}, {"Datum", "09.01.2011"}, {"Buchungstext", "Erstattung"}, {"Netto", "20,00"},
                          {"MWSt", "0,00"}, {"Kategorie", "Reise"}, {"Aus", "20,00"}, {"Ein", "50,00"},
                          {"ID", "5"}, {"Datalink", "D-17"}, {"Notiz", "Rückfrage beim Steuerbüro"}}),
                 line(t, {{"ID", "6"}, {"Notiz", "vorne"}, {"Aus", "11,90"}, {"Kategorie", "Kfz:Öl"},
                          {"MWSt", "1,90"}, {"MWStProz", "19"}, {"Netto", "10,00"}, {"Buchungstext", "Öl"},
                          {"Datum", "10.01.2011"}, {"Beleg", "6"}}),
                 line(t, {{"Datum", "11.01.2011"}, {"Buchungstext", "Kaffee"}, {"Netto", "2,50"}, {"MWSt", "0,00"},
                          {"Aus", "2,50"}, {"ID", "7"}}),
                 line(t, {{"Beleg", "8"}, {"Datum", "12.01.2011"}, {"Buchungstext", "Einkauf"},
                          {"Empfaenger", "Markt"}, {"EUER", "Splitt"}, {"MWStProz", "Splitt"},
                          {"Kategorie", "Splittbuchung"}, {"Aus", "100,00"}, {"ID", "8"}, {"Netto", "84,03"},
                          {"MWSt", "15,97"}, {"Splittbuchung", parts}, {"Bildliste", "/belege/c.pdf"},
                          {"Notiz", "zwei Teile"}}),
             })
            t.appendRow(l);
        QVERIFY(t.saveToFile(file));
    }
    // The record lines before editing, without the balance every save rewrites.
    const QList<QByteArray> before = linesWithoutBalance(file);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The chosen table row is selected through its grid row.
    w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(row));
    QString shownEuer;
    prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        // qobject_cast tells a plain booking's dialog from the split dialog, which row 7 opens.
        if (auto* booking = qobject_cast<BookingDialog*>(&d)) {
            shownEuer = booking->cbEUR->currentText();
            QTest::mouseClick(booking->bnOK, Qt::LeftButton);
        } else {
            // Its first part, with the older EÜR name, opened and confirmed as it is as well.
            auto& split = static_cast<SplitBookingDialog&>(d);
            QTableWidget* grid = split.sgSplitt;
            // The centre of the first part's first cell, in viewport coordinates.
            const QPoint first = grid->visualItemRect(grid->item(0, 0)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first);
            // The click selects the part and the double click opens it in the part dialog,
            // answered by the handler queued for row 7.
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, first);
            QTest::mouseClick(split.bnOK, Qt::LeftButton);
        }
        return d.result();
    });
    // Only the split booking opens a second dialog.
    if (row == 7) {
        prompts.answerDialog([&](QDialog& d) {
            if (!showActive(d))
                return int(QDialog::Rejected);
            auto& part = static_cast<BookingDialog&>(d);
            shownEuer = part.cbEUR->currentText();
            QTest::mouseClick(part.bnOK, Qt::LeftButton);
            return d.result();
        });
    }
    // Ctrl+B edits the selected booking.
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(prompts.allAnswered());
    // The first thing asked is the dialog itself, so no question came before it.
    QCOMPARE(prompts.asked.first().kind, QStringLiteral("dialog"));
    QCOMPARE(prompts.shownTexts(), QStringList());
    // An EÜR text, whether in the list or not, is shown as it is stored.
    const QString euer = w.book().table.value(QStringLiteral("EUER"), row);
    // A split booking stores "Splitt" itself. The text shown is its first part's EÜR field.
    QCOMPARE(shownEuer, euer == QLatin1String("Splitt") ? QStringLiteral("Porto, Telefon, Büromaterial") : euer);
    const QList<QByteArray> after = linesWithoutBalance(file);
    QCOMPARE(after.size(), before.size());
    // Compared line by line, so a failure reports the first line that changed.
    for (int r = 0; r < before.size(); ++r)
        QCOMPARE(after[r], before[r]);
}

// Creates the application and runs every test slot.
QTEST_MAIN(TestMainBookings)
#include "tst_mainwindowbookings.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The booking commands of the main window, end to end: dialog, table, file, grid.
#include "../mainwindow/MainWindowFixture.h"
#include "../mainwindow/ScriptedPrompts.h"
#include "../UnwritableFolder.h"
#include "calc/Bookings.h"
#include "dialogs/fBeleg.h"
#include "dialogs/fSplittbuchung.h"
#include "mainwindow/BookingModel.h"
#include "mainwindow/BookingPage.h"
#include "mainwindow/fMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// The injected clock: every window in these tests takes 15 June 2011, noon, as now, so "today" and
// the proposed dates are fixed.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Two expenses of 2011, numbered 1 and 2, of 20,00 and 5,00; the second carries an attachment path
// in its last field.
const QList<TestBooking> kTwo = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", "/belege/p.pdf"},
};

// Menu actions are found by object name; the tests trigger them as a menu click would.
QAction* action(Tfrm_Main& w, const char* name)
{
    return w.findChild<QAction*>(QLatin1String(name));
}

// Reads the ledger file back from disk with the required fields, so checks see what was saved
// rather than the window's table in memory.
TcsvList onDisk(const QString& fileName)
{
    TcsvList t;
    t.LoadFromFile(fileName, ledger::requiredFieldList());
    return t;
}

} // namespace

class TestMainBookings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newExpense();
    void editAndConvert();
    void newSplitBooking();
    void deleteAsks();
    void editStopsOnBadDate();
    void failedSaveShowsTheFile_data();
    void failedSaveShowsTheFile();
};

// A new expense of 119 at 19 % is saved with a net of 119 / 1,19 = 100,00; the proposed receipt
// number follows the two existing ones, and table, file, grid, position and balance all take the
// new row.
void TestMainBookings::newExpense()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    ScriptedPrompts prompts;
    Tfrm_Main w(home.paths, prompts, fixedNow);
    QString title, receipt;
    // The callback gets the dialog that the command opens; what it returns is the dialog's result.
    prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<Tf_Beleg&>(d);
        title = dlg.lbType->text();
        receipt = dlg.edBeleg->text();
        dlg.edBuchung->setPlainText(QStringLiteral("Toner"));
        dlg.edBetrag->setText(QStringLiteral("119"));
        dlg.cbMWStProz->setEditText(QStringLiteral("19"));
        dlg.bnOK->click();
        return dlg.result();
    });
    // Opens the booking dialog answered above.
    action(w, "Ausgabe1")->trigger();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(title, QStringLiteral("Neue Ausgabe"));
    QCOMPARE(receipt, QStringLiteral("3"));
    // Table, file and grid all hold the third row.
    QCOMPARE(w.book().table.rowCount(), 3);
    QCOMPARE(onDisk(file).GetValue(QStringLiteral("Netto"), 2), QStringLiteral("100,00"));
    QCOMPARE(w.bookingPage()->model()->rowCount(), 3);
    // Dated today (the start date), the new booking is the last of the date order.
    QCOMPARE(w.GetBillDataPos(), 2);
    // The position label counts from 1: grid position 2 reads "Buchung 3 von 3".
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb1"))->text(), QStringLiteral(" Buchung 3 von 3"));
    // The three amounts 20,00 + 5,00 + 119,00 give 144,00.
    QVERIFY(w.bookingPage()->lbBestand->text().contains(QStringLiteral("144,00")));
}

void TestMainBookings::editAndConvert()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    ScriptedPrompts prompts;
    Tfrm_Main w(home.paths, prompts, fixedNow);
    // The grid is in date order, so the grid row of table row 1 is looked up rather than assumed
    // to be 1.
    w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(1));

    // A double click edits the booking in the booking dialog.
    prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<Tf_Beleg&>(d);
        // Rejecting any other dialog makes a wrong dialog fail the checks below instead of editing
        // the booking.
        if (dlg.lbType->text() != QLatin1String("Ausgabe bearbeiten"))
            return int(QDialog::Rejected);
        dlg.edBuchung->setPlainText(QStringLiteral("Kopierpapier"));
        dlg.bnOK->click();
        return dlg.result();
    });
    w.sgBillDblClick();
    QCOMPARE(w.book().table.GetValue(QStringLiteral("Buchungstext"), 1), QStringLiteral("Kopierpapier"));
    // Editing keeps the booking's ID and its place in the table and in the selection.
    QCOMPARE(w.book().table.GetValue(QStringLiteral("ID"), 1), QStringLiteral("2"));
    QCOMPARE(w.GetBillDataPos(), 1);

    // Converting opens the split dialog with the total and no parts; OK makes a split booking
    // that keeps ID and attachments.
    QString caption, total;
    prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<Tf_Splittbuchung&>(d);
        caption = dlg.windowTitle();
        total = dlg.edSumme->text();
        dlg.cbSplittEmpfaenger->setEditText(QStringLiteral("Markt"));
        // Eight columns per part; the parts of 3 and 2 add up to the booking's 5,00.
        const QList<QStringList> parts{{"A4", "Büro:Papier", "3", "3", "0,00", "", "", ""},
                                       {"A3", "Büro:Papier", "2", "2", "0,00", "", "", ""}};
        dlg.sgSplitt->setRowCount(2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 8; ++c)
                dlg.sgSplitt->setItem(r, c, new QTableWidgetItem(parts[r][c]));
        dlg.bnOK->click();
        return dlg.result();
    });
    // Converts the selected booking into a split booking, opening the split dialog answered above.
    action(w, "MenuItem10")->trigger();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(caption, QStringLiteral("Splittbuchung bearbeiten..."));
    QCOMPARE(total, QStringLiteral("5,00"));
    // Checked on disk: the category becomes "Splittbuchung", ID and attachment list stay, and the
    // split field holds both parts.
    const TcsvList disk = onDisk(file);
    QCOMPARE(disk.GetValue(QStringLiteral("Kategorie"), 1), QStringLiteral("Splittbuchung"));
    QCOMPARE(disk.GetValue(QStringLiteral("ID"), 1), QStringLiteral("2"));
    QCOMPARE(disk.GetValue(QStringLiteral("Bildliste"), 1), QStringLiteral("/belege/p.pdf"));
    QCOMPARE(bookings::splitParts(disk.GetValue(QStringLiteral("Splittbuchung"), 1)).size(), 2);

    // A split booking opens in the split dialog, also by double click.
    prompts.answerDialog([&](QDialog& d) {
        caption = d.windowTitle();
        return int(QDialog::Rejected);
    });
    w.sgBillDblClick();
    QCOMPARE(caption, QStringLiteral("Splittbuchung bearbeiten..."));
    QVERIFY(prompts.allAnswered());
}

// The new split booking is the first and only row: the gross parts 100 + 20 give "Aus" 120,00, and
// the net parts 84,03 + 16,81 give "Netto" 100,84.
void TestMainBookings::newSplitBooking()
{
    TestHome home;
    ScriptedPrompts prompts;
    Tfrm_Main w(home.paths, prompts, fixedNow);
    // No ledger file is written, so the window starts with an empty table.
    QCOMPARE(w.book().table.rowCount(), 0);
    prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<Tf_Splittbuchung&>(d);
        if (dlg.windowTitle() != QLatin1String("Neue Splittbuchung..."))
            return int(QDialog::Rejected);
        dlg.edInhalt->setText(QStringLiteral("Einkauf"));
        dlg.cbSplittEmpfaenger->setEditText(QStringLiteral("Markt"));
        const QList<QStringList> parts{{"Papier", "Büro:", "100", "84,03", "15,97", "19", "", ""},
                                       {"Toner", "Büro:", "20", "16,81", "3,19", "19", "", ""}};
        dlg.sgSplitt->setRowCount(2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 8; ++c)
                dlg.sgSplitt->setItem(r, c, new QTableWidgetItem(parts[r][c]));
        dlg.bnOK->click();
        return dlg.result();
    });
    w.bookingPage()->bnSplittbuchung->click();
    QCOMPARE(w.book().table.rowCount(), 1);
    QCOMPARE(w.book().table.GetValue(QStringLiteral("Aus"), 0), QStringLiteral("120,00"));
    QCOMPARE(w.book().table.GetValue(QStringLiteral("Netto"), 0), QStringLiteral("100,84"));
    QCOMPARE(w.bookingPage()->model()->rowCount(), 1);
    QCOMPARE(w.GetBillDataPos(), 0);
}

// Deleting asks first: No keeps the booking, Yes removes it from table, grid and file; with
// nothing left, edit and delete ask nothing.
void TestMainBookings::deleteAsks()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    // Only the first booking, so one deletion empties the ledger.
    writeLedger(file, {kTwo.first()});
    ScriptedPrompts prompts;
    Tfrm_Main w(home.paths, prompts, fixedNow);
    w.bookingPage()->selectGridRow(0);
    // The next confirmation is answered No.
    prompts.answerAsk(false);
    w.bookingPage()->sbDelete->click();
    QCOMPARE(w.book().table.rowCount(), 1);
    QCOMPARE(prompts.asked.last().title, QStringLiteral("Löschen bestätigen"));
    // The question names the booking by date, text and amount.
    QCOMPARE(prompts.asked.last().text,
             QStringLiteral("Wollen Sie die gewählte Buchung wirklich löschen?\n\n03.01.2011   Porto   20,00 €"));

    prompts.answerAsk(true);
    // The menu command asks the same question; this time Yes.
    action(w, "Lschen1")->trigger();
    QCOMPARE(w.book().table.rowCount(), 0);
    QVERIFY(w.book().sorted.isEmpty());
    QCOMPARE(onDisk(file).rowCount(), 0);
    // The size label reads "0 kb" once the last row is gone.
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb2"))->text(), QStringLiteral("0 kb"));
    // Nothing left: neither edit nor delete asks anything.
    w.sbEditClick();
    w.sbDeleteClick();
    QVERIFY(prompts.allAnswered());
}

// 31 February does not exist: both edit and convert report the date, open no dialog and leave the
// file byte for byte as it was.
void TestMainBookings::editStopsOnBadDate()
{
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, {{"1", "31.02.2011", "Porto", "Büro:Porto", "20,00", ""}});
    const QByteArray before = fileBytes(file);
    ScriptedPrompts prompts;
    Tfrm_Main w(home.paths, prompts, fixedNow);
    w.bookingPage()->selectGridRow(0);
    // Drops whatever was recorded while the window loaded, so only the two commands' messages are
    // compared.
    prompts.asked.clear();
    w.sbEditClick();
    action(w, "MenuItem10")->trigger();
    // Both report the date and open no dialog.
    QCOMPARE(prompts.shownTexts(), (QStringList{"\"31.02.2011\" is not a valid date", "\"31.02.2011\" is not a valid date"}));
    QVERIFY(prompts.allAnswered());
    QCOMPARE(fileBytes(file), before);
}

// One row per command that writes the ledger: new, edited, new split, converted and deleted
// booking.
void TestMainBookings::failedSaveShowsTheFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("new booking") << "new";
    QTest::newRow("edited booking") << "edit";
    QTest::newRow("new split booking") << "new split";
    QTest::newRow("converted booking") << "convert";
    QTest::newRow("deleted booking") << "delete";
}

// Every command fails to save while the folder is unwritable: exactly one message ending in "Die
// Änderung wurde nicht gespeichert." is shown, the typed input survives, and the window goes back
// to what the file holds.
void TestMainBookings::failedSaveShowsTheFile()
{
    QFETCH(QString, command);
    TestHome home;
    const QString file = home.data(QStringLiteral("Zettelwald.zwk"));
    writeLedger(file, kTwo);
    const QByteArray stored = fileBytes(file);
    ScriptedPrompts prompts;
    Tfrm_Main w(home.paths, prompts, fixedNow);
    w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(1));
    // Selects table row 1 and clicks it, so the labels and balance read below reflect that booking
    // before the command runs.
    w.sgBillClick();
    const auto label = [&](const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); };
    const QString osb1 = label("osb1");
    const QString osb4 = label("osb4");
    const QString balance = w.bookingPage()->lbBestand->text();
    const int rows = w.bookingPage()->model()->rowCount();
    // Forgets the messages of loading, so the single message of the failed save is all that is
    // counted.
    prompts.asked.clear();

    // The booking dialog stays open with what was typed; the split dialog comes back with it.
    bool keptInput = false;
    // Queues a booking dialog that types a text and 7,50 and clicks OK; it still has to be open
    // with the text afterwards, then ESC closes it.
    const auto bookingDialog = [&](const QString& text) {
        // text is captured by copy because the callback runs later, after this helper has
        // returned.
        prompts.answerDialog([&, text](QDialog& d) {
            auto& dlg = static_cast<Tf_Beleg&>(d);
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
    // Queues two split dialogs: the first fills in a booking whose parts 2 + 3 match the total 5
    // and clicks OK; after the failed save the dialog opens again, and the second answer checks
    // that the content came back, then cancels.
    const auto splitDialog = [&] {
        prompts.answerDialog([](QDialog& d) {
            auto& dlg = static_cast<Tf_Splittbuchung&>(d);
            dlg.edInhalt->setText(QStringLiteral("Einkauf"));
            dlg.edSumme->setText(QStringLiteral("5"));
            dlg.cbSplittEmpfaenger->setEditText(QStringLiteral("Markt"));
            dlg.sgSplitt->setRowCount(2);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 8; ++c)
                    dlg.sgSplitt->setItem(r, c, new QTableWidgetItem(c == 2 || c == 3 ? QString::number(r + 2) : "x"));
            QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
            return dlg.result();
        });
        prompts.answerDialog([&](QDialog& d) {
            keptInput = static_cast<Tf_Splittbuchung&>(d).edInhalt->text() == QLatin1String("Einkauf");
            return int(QDialog::Rejected);
        });
    };
    {
        // Writes are blocked only inside this block; the original file is then read through
        // movedFile and must still hold its bytes.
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
            // Deletion has no dialog that could keep input, so keptInput is set by hand; the
            // confirmation is answered Yes.
            prompts.answerAsk(true);
            keptInput = true;
            w.bookingPage()->sbDelete->click();
        }
        QVERIFY(prompts.allAnswered());
        QCOMPARE(fileBytes(blocked.movedFile(file)), stored);
    }
    QVERIFY(keptInput);
    const QStringList shown = prompts.shownTexts();
    // Exactly one message, however many steps the command took.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().endsWith(QStringLiteral("Die Änderung wurde nicht gespeichert.")), qPrintable(shown.first()));
    // The window shows the file: rows, position, totals and balance as before.
    QCOMPARE(w.book().table.rowCount(), 2);
    // Neither the typed text nor the conversion stays in memory: row 1 is the "Papier" booking
    // from the file.
    QCOMPARE(w.book().table.GetValue(QStringLiteral("Buchungstext"), 1), QStringLiteral("Papier"));
    QCOMPARE(w.bookingPage()->model()->rowCount(), rows);
    // The selection, the labels and the balance match the snapshot taken before the command.
    QCOMPARE(w.GetBillDataPos(), 1);
    QCOMPARE(label("osb1"), osb1);
    QCOMPARE(label("osb4"), osb4);
    QCOMPARE(w.bookingPage()->lbBestand->text(), balance);
}

QTEST_MAIN(TestMainBookings)
#include "tst_mainbookings.moc"

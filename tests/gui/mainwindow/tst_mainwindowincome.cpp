// SPDX-License-Identifier: GPL-3.0-or-later
// Income entered through the main window's keys, as the user enters it: Ctrl+E, the dialog as it
// opens, OK; edited, undone and redone, the file compared byte for byte.
#include "support/Keyboard.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"

#include "core/accounting/RunningBalance.h"
#include "core/model/IncomePositions.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/OptionsDialog.h"
#include "gui/dialogs/TemplatePicker.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Both the setup in Window and the MainWindow get this function as their clock, so every balance
// they compute sees the same instant, 15.06.2011 12:00.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Two expenses of 20,00 and 5,00, so the ledger opens with a gross sum of -25,00 and no income at
// all.
const QList<TestBooking> kTwo = {
    {"1", "03.01.2011", "Porto", "Büro:Porto", "20,00", ""},
    {"2", "10.02.2011", "Papier", "Büro:Papier", "5,00", ""},
};

// Sends the key to whatever widget holds focus, so text typed after an Alt accelerator lands in
// the field that accelerator focused; Window::press goes to the main window instead.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
}

// What the income dialog showed as it opened.
struct Seen
{
    // Filled only by seenIn; rateEnabled starts true and is overwritten there.
    QString title, amountLabel, rate;
    QStringList euerItems;
    bool rateEnabled = true;
};

// Reads the dialog's widgets at the moment the prompt callback runs, before any key is typed, and
// copies every item of cbEUR so the whole list can be compared with income::choosableNames().
Seen seenIn(BookingDialog& dlg)
{
    Seen s;
    s.title = dlg.lbType->text();
    s.amountLabel = dlg.lbBetrag->text();
    s.rate = dlg.cbMWStProz->currentText();
    s.rateEnabled = dlg.cbMWStProz->isEnabled();
    for (int i = 0; i < dlg.cbEUR->count(); ++i)
        s.euerItems << dlg.cbEUR->itemText(i);
    return s;
}

// One ledger, its settings, the scripted prompts and a shown main window, built afresh by each
// test.
struct Window
{
    TestHome home;
    QString file;
    ScriptedPrompts prompts;
    // Declared last, so it is destroyed first, before the prompts and the home it was built with.
    std::unique_ptr<MainWindow> w;

    // Extra settings are appended after the Files section, so callers start them with their own
    // section header, as "[Optionen]\n...".
    explicit Window(const QByteArray& settings = {})
    {
        file = home.data(QStringLiteral("Zettelwald.zwk"));
        writeLedger(file, kTwo);
        // With the balances every save writes, so that an undo can give the very bytes back.
        TableFile t = onDisk(file);
        // Sorting by Datum first gives computeRunningBalance the order in which it accumulates the
        // Bestand values.
        SortedBookingList sorted;
        sorted.sortBy(t, QStringLiteral("Datum"));
        computeRunningBalance(t, sorted, CalculationPeriod{}, fixedNow());
        t.saveToFile(file);
        // Name1 points the window at the ledger just written, so it opens that file.
        home.writeSettings("[Files]\nName1=" + file.toUtf8() + "\n" + settings);
        // The window asks the user only through prompts, so each dialog or message must be
        // scripted before the key that opens it.
        w = std::make_unique<MainWindow>(home.paths, prompts, fixedNow);
        w->show();
        // Makes the window active so shortcut keys reach it; each test still waits for
        // qWaitForWindowActive before pressing any.
        QApplication::setActiveWindow(w.get());
    }
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const
    {
        QTest::keyClick(w.get(), k, modifiers);
    }
    QHeaderView* header() const { return w->bookingPage()->grid()->horizontalHeader(); }
    bool incomeColumnShown() const { return !header()->isSectionHidden(BookingModel::kIncomeColumn); }
    QString balanceText() const { return w->bookingPage()->lbBestand->text(); }
    // Finds the status label by its object name, as "osb4".
    QString panel(const char* name) const { return w->findChild<QLabel*>(QLatin1String(name))->text(); }
};

} // namespace

class TestMainIncome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void incomeEnteredEditedUndoneAndRedone();
    void smallBusinessEntersIncomeWithoutVat();
    void incomeIsNotConvertedIntoASplitBooking();
    void templatesOfIncomeInTheIncomeDialog();
    void optionsDialogKeepsTheSmallBusinessOption();
};

void TestMainIncome::incomeEnteredEditedUndoneAndRedone()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    // Taken after the window has opened the file, so a full undo must restore exactly these bytes.
    const QByteArray before = fileBytes(f.file);
    // A ledger of expenses: no Ein column, the texts of a book of expenses.
    QVERIFY(!f.incomeColumnShown());
    QCOMPARE(f.balanceText(), QStringLiteral("Summe Brutto: -25,00 Euro"));

    Seen seen;
    // The callback runs while the dialog is shown; if it never becomes active it is rejected, and
    // then the income checks below fail.
    f.prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        seen = seenIn(static_cast<BookingDialog&>(d));
        // The date first, as it opens; then text, amount and rate through their accelerators.
        type(QStringLiteral("02.03.2011"));
        key(Qt::Key_X, Qt::AltModifier);
        type(QStringLiteral("Honorar März"));
        key(Qt::Key_B, Qt::AltModifier);
        type(QStringLiteral("1190"));
        key(Qt::Key_M, Qt::AltModifier);
        type(QStringLiteral("19"));
        // Return closes the dialog through its default button; its result goes back to the window
        // as the dialog's answer.
        key(Qt::Key_Return);
        return d.result();
    });
    f.press(Qt::Key_E);
    QVERIFY(f.prompts.allAnswered());
    // An empty list means no message box was shown along the way.
    QCOMPARE(f.prompts.shownTexts(), QStringList());
    QCOMPARE(seen.title, QStringLiteral("Neue Einnahme"));
    QCOMPARE(seen.amountLabel, QStringLiteral("&Betrag (Brutto):"));
    QCOMPARE(seen.euerItems, income::choosableNames());
    QVERIFY(seen.rateEnabled);

    const QByteArray after = fileBytes(f.file);
    TableFile disk = onDisk(f.file);
    QCOMPARE(disk.rowCount(), 3);
    // The field came with the first income, numbered after the sixteen.
    QCOMPARE(disk.fieldNumber(QStringLiteral("Ein")), QStringLiteral("17"));
    QCOMPARE(disk.value(QStringLiteral("Ein"), 2), QStringLiteral("1190,00"));
    QCOMPARE(disk.value(QStringLiteral("Aus"), 2), QString());
    // 1190 gross at 19 % splits as 1190 / 1,19 = 1000,00 net and 190,00 VAT.
    QCOMPARE(disk.value(QStringLiteral("Netto"), 2), QStringLiteral("1000,00"));
    QCOMPARE(disk.value(QStringLiteral("MWSt"), 2), QStringLiteral("190,00"));
    QCOMPARE(disk.value(QStringLiteral("Datum"), 2), QStringLiteral("02.03.2011"));
    // The balance adds income: -25 + 1190.
    QCOMPARE(disk.value(QStringLiteral("Bestand"), 2), QStringLiteral("1165,00"));
    QCOMPARE(f.balanceText(), QStringLiteral("Summe Brutto: 1165,00 Euro (Einnahmen 1190,00 Euro, Ausgaben 25,00 Euro)"));
    QCOMPARE(f.panel("osb4"), QStringLiteral(" Netto ein: 1000,00 €"));
    QCOMPARE(f.panel("osb5"), QStringLiteral(" Netto aus: 25,00 €"));
    // Income net minus expense net: 1000,00 - 25,00 = 975,00.
    QCOMPARE(f.panel("osb6"), QStringLiteral(" Differenz netto: 975,00 €"));
    // The Ein column, left of Aus, shows the amount.
    QVERIFY(f.incomeColumnShown());
    // The income column's visual index plus one equals column 6's, so the two sit next to each
    // other.
    QCOMPARE(f.header()->visualIndex(BookingModel::kIncomeColumn) + 1, f.header()->visualIndex(6));
    // The new booking is file row 2, the third row, and the window selects it after saving.
    QCOMPARE(f.w->selectedBookingRow(), 2);
    const QModelIndex cell = f.w->bookingPage()->model()->index(f.w->bookingPage()->selectedGridRow(),
                                                                BookingModel::kIncomeColumn);
    QCOMPARE(cell.data().toString(), QStringLiteral("1190,00"));
    QCOMPARE(f.w->findChild<QAction*>(QStringLiteral("mnu_Undo"))->text(), QStringLiteral("Rückgängig: Neue Einnahme"));

    // Undone: the file is the ledger of expenses again, byte for byte, and the column goes.
    f.press(Qt::Key_Z);
    QCOMPARE(fileBytes(f.file), before);
    QVERIFY(!f.incomeColumnShown());
    QCOMPARE(f.balanceText(), QStringLiteral("Summe Brutto: -25,00 Euro"));
    f.press(Qt::Key_Y);
    QCOMPARE(fileBytes(f.file), after);
    QVERIFY(f.incomeColumnShown());

    // Edited: it opens as income with its amount, and stays income.
    f.w->bookingPage()->selectGridRow(f.w->book().sorted.gridRowOfRow(2));
    f.w->onBookingSelected();
    f.prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        auto& dlg = static_cast<BookingDialog&>(d);
        seen = seenIn(dlg);
        // amountLabel holds the amount field's text here, not its label, to check that editing
        // opens with 1190,00.
        seen.amountLabel = dlg.edBetrag->text();
        key(Qt::Key_B, Qt::AltModifier);
        // Ctrl+A selects the old content, so the typed value replaces it instead of being
        // appended.
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("107"));
        key(Qt::Key_M, Qt::AltModifier);
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("7"));
        key(Qt::Key_Return);
        return d.result();
    });
    f.press(Qt::Key_B);
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(seen.title, QStringLiteral("Einnahme bearbeiten"));
    QCOMPARE(seen.amountLabel, QStringLiteral("1190,00"));
    disk = onDisk(f.file);
    QCOMPARE(disk.rowCount(), 3);
    QCOMPARE(disk.value(QStringLiteral("Ein"), 2), QStringLiteral("107,00"));
    QCOMPARE(disk.value(QStringLiteral("Aus"), 2), QString());
    // 107 at 7 % gives 100,00 net and 7,00 VAT; the balance becomes -25 + 107 = 82,00.
    QCOMPARE(disk.value(QStringLiteral("Netto"), 2), QStringLiteral("100,00"));
    QCOMPARE(disk.value(QStringLiteral("MWSt"), 2), QStringLiteral("7,00"));
    QCOMPARE(disk.value(QStringLiteral("Bestand"), 2), QStringLiteral("82,00"));
    // The first undo reverts the edit, the second the new income, in the reverse of the order they
    // were made.
    f.press(Qt::Key_Z);
    QCOMPARE(fileBytes(f.file), after);
    f.press(Qt::Key_Z);
    QCOMPARE(fileBytes(f.file), before);
    QCOMPARE(f.prompts.shownTexts(), QStringList());
}

// "Kleinunternehmer (§ 19 UStG)": income without VAT, the rate fixed; expenses keep theirs.
void TestMainIncome::smallBusinessEntersIncomeWithoutVat()
{
    // The option is set before the window opens, so it already applies to the first dialog.
    Window f("[Optionen]\nKleinunternehmer=1\n");
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    Seen income, expense;
    f.prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        income = seenIn(static_cast<BookingDialog&>(d));
        // No date and no rate are typed; the dialog's preset date and its fixed rate of 0 are
        // kept.
        key(Qt::Key_X, Qt::AltModifier);
        type(QStringLiteral("Beratung"));
        key(Qt::Key_B, Qt::AltModifier);
        type(QStringLiteral("500"));
        key(Qt::Key_Return);
        return d.result();
    });
    f.press(Qt::Key_E);
    f.prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        expense = seenIn(static_cast<BookingDialog&>(d));
        // Escape cancels the expense dialog, so only the income reaches the file.
        key(Qt::Key_Escape);
        return d.result();
    });
    // Ctrl+A opens the expense dialog, to show that it keeps an editable and empty rate under the
    // same option.
    f.press(Qt::Key_A);
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(income.rate, QStringLiteral("0"));
    QVERIFY(!income.rateEnabled);
    QVERIFY(expense.rateEnabled);
    QCOMPARE(expense.rate, QString());
    QCOMPARE(expense.title, QStringLiteral("Neue Ausgabe"));
    const TableFile disk = onDisk(f.file);
    QCOMPARE(disk.value(QStringLiteral("Ein"), 2), QStringLiteral("500,00"));
    // With rate 0 the net equals the gross, 500,00, and the VAT is 0,00.
    QCOMPARE(disk.value(QStringLiteral("MWStProz"), 2), QStringLiteral("0"));
    QCOMPARE(disk.value(QStringLiteral("MWSt"), 2), QStringLiteral("0,00"));
    QCOMPARE(disk.value(QStringLiteral("Netto"), 2), QStringLiteral("500,00"));
}

void TestMainIncome::incomeIsNotConvertedIntoASplitBooking()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    // Fields are set directly and OK clicked, without waiting for the dialog to become active.
    f.prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<BookingDialog&>(d);
        dlg.edBuchung->setPlainText(QStringLiteral("Honorar"));
        dlg.edBetrag->setText(QStringLiteral("100"));
        dlg.bnOK->click();
        return dlg.result();
    });
    f.press(Qt::Key_E);
    QVERIFY(f.prompts.allAnswered());
    const QByteArray stored = fileBytes(f.file);
    QCOMPARE(f.w->selectedBookingRow(), 2);
    // The action is found by its object name and triggered; the window answers with the message
    // below and leaves the file as it was.
    f.w->findChild<QAction*>(QStringLiteral("MenuItem10"))->trigger();
    QCOMPARE(f.prompts.shownTexts(),
             QStringList{QStringLiteral("Eine Einnahme kann nicht in eine Splittbuchung umgewandelt werden.")});
    QCOMPARE(fileBytes(f.file), stored);
    // The question before deleting names it with its amount.
    f.prompts.answerAsk(false);
    f.w->findChild<QAction*>(QStringLiteral("Lschen1"))->trigger();
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(f.prompts.asked.last().kind, QStringLiteral("ask"));
    // On failure the whole question text is printed, since only its end is compared.
    QVERIFY2(f.prompts.asked.last().text.endsWith(QStringLiteral("Honorar   100,00 €")),
             qPrintable(f.prompts.asked.last().text));
    QCOMPARE(fileBytes(f.file), stored);
}

// The "..." button of the income dialog offers earlier income, not the expenses with the same words.
void TestMainIncome::templatesOfIncomeInTheIncomeDialog()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    // The second choosable income position, stored with the template and expected back from it.
    const QString position = income::choosableNames().at(1);
    f.prompts.answerDialog([&](QDialog& d) {
        auto& dlg = static_cast<BookingDialog&>(d);
        // The text shares "Papier" with the expense of 10.02.2011, so the search below would find
        // both if expenses were offered.
        dlg.edBuchung->setPlainText(QStringLiteral("Papier-Lizenz"));
        dlg.cbEmpfaenger->setEditText(QStringLiteral("Verlag"));
        dlg.edBetrag->setText(QStringLiteral("1190"));
        dlg.cbMWStProz->setEditText(QStringLiteral("19"));
        dlg.chooseEuer(position);
        dlg.bnOK->click();
        return dlg.result();
    });
    f.press(Qt::Key_E);
    QStringList offered;
    QString amount, rate, euer, payee;
    f.prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        auto& dlg = static_cast<BookingDialog&>(d);
        // Registered inside the first callback so that it answers the picker opened by the "..."
        // button, which comes after the booking dialog in the prompt queue.
        f.prompts.answerDialog([&](QDialog& p) {
            auto& picker = static_cast<TemplatePicker&>(p);
            // Searching in lower case still finds "Papier-Lizenz", and only the income among the
            // bookings is offered.
            picker.edFind->setText(QStringLiteral("papier"));
            picker.bnStart->click();
            offered = picker.lines();
            // Takes the chosen line, which fills the booking dialog's fields before the picker
            // closes.
            picker.onTake();
            return picker.result();
        });
        dlg.bnVorlage->click();
        // Read after the picker has closed, these show what the template put into the dialog:
        // amount, rate, position and payee of the first income.
        amount = dlg.edBetrag->text();
        rate = dlg.cbMWStProz->currentText();
        euer = dlg.euerText();
        payee = dlg.cbEmpfaenger->currentText();
        // Escape discards this second income, so the file keeps only the one template.
        key(Qt::Key_Escape);
        return d.result();
    });
    f.press(Qt::Key_E);
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(offered.size(), 1);
    QVERIFY(offered.first().startsWith(QStringLiteral("Papier-Lizenz")));
    QCOMPARE(amount, QStringLiteral("1190,00"));
    QCOMPARE(rate, QStringLiteral("19"));
    QCOMPARE(euer, position);
    QCOMPARE(payee, QStringLiteral("Verlag"));
}

// The option is kept in the settings; a file that never had it gets no key for it on OK.
void TestMainIncome::optionsDialogKeepsTheSmallBusinessOption()
{
    TestHome home;
    // Settings without a Kleinunternehmer key, so the first dialog opens unchecked.
    const QByteArray settings = "[Optionen]\nShowEmpf=1\nWaehrung=\x80\n";
    home.writeSettings(settings);
    ScriptedPrompts prompts;
    {
        // Each dialog lives in its own block, so it is destroyed before the settings are read
        // again.
        OptionsDialog dlg(home.paths.settingsFile, home.paths.dataDir, {}, QString(), prompts);
        QVERIFY(!dlg.cbKleinunternehmer->isChecked());
        QCOMPARE(dlg.cbKleinunternehmer->text(), QStringLiteral("Kleinunternehmer (§ 19 UStG)"));
        dlg.bnOK->click();
    }
    // OK with the box never set writes no key for it.
    QVERIFY(!home.settings().contains("Kleinunternehmer"));
    {
        OptionsDialog dlg(home.paths.settingsFile, home.paths.dataDir, {}, QString(), prompts);
        dlg.cbKleinunternehmer->setChecked(true);
        dlg.bnOK->click();
    }
    QVERIFY(home.settings().contains("Kleinunternehmer=1"));
    {
        OptionsDialog dlg(home.paths.settingsFile, home.paths.dataDir, {}, QString(), prompts);
        QVERIFY(dlg.cbKleinunternehmer->isChecked());
        dlg.cbKleinunternehmer->setChecked(false);
        dlg.bnOK->click();
    }
    // Clearing the box writes 0 instead of removing the key.
    QVERIFY(home.settings().contains("Kleinunternehmer=0"));
}

QTEST_MAIN(TestMainIncome)
#include "tst_mainwindowincome.moc"

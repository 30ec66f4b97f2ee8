// SPDX-License-Identifier: GPL-3.0-or-later
// The booking dialog as the main window opens it: what it asks before storing, what it proposes
// and what it shows for income.
#include "support/Keyboard.h"
#include "support/ShownWindow.h"

#include "core/model/IncomePositions.h"
#include "gui/dialogs/BookingDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Selects what the field holds and types over it; an empty text clears it.
void retype(const QString& text)
{
    // Ctrl+A selects the field's whole text. Delete then clears it, or the typed text replaces the
    // selection.
    press(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        press(Qt::Key_Delete);
    else
        type(text);
}

} // namespace

// Each test opens the booking dialog through a Ctrl shortcut on a shown, active window and drives
// it with real key presses.
class TestMainBookingDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptNumberUsedTwice_data();
    void receiptNumberUsedTwice();
    void incomeHasACustomerAndNoUsefulLife_data();
    void incomeHasACustomerAndNoUsefulLife();
    void smallBusinessProposesItsOwnPosition_data();
    void smallBusinessProposesItsOwnPosition();
};

void TestMainBookingDialog::receiptNumberUsedTwice_data()
{
    // The answer column is "" when no question is expected. With "Nein" the handler then types 9
    // and presses Enter again.
    QTest::addColumn<Qt::Key>("command"); // with Ctrl: A new expense, B edit the selected booking
    QTest::addColumn<int>("bookingRow");
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QString>("answer"); // "" not asked, "Ja", "Nein" (then 9 typed and Enter)
    QTest::addColumn<QString>("stored");
    // Bookings in this fixture already use receipt 2, while 7 is free: no question, stored as
    // typed.
    QTest::newRow("a number no booking has: no question") << Qt::Key_A << -1 << "7" << "" << "7";
    QTest::newRow("a new booking with another's number, Ja: stored") << Qt::Key_A << -1 << "2" << "Ja" << "2";
    // After Nein the dialog stays open and the retyped 9 is what ends up stored.
    QTest::newRow("Nein: the dialog stays, at the number") << Qt::Key_A << -1 << "2" << "Nein" << "9";
    // An empty receipt is not treated as a duplicate, even though another booking has none either.
    QTest::newRow("no number, as another booking has none: no question") << Qt::Key_A << -1 << "" << "" << "";
    // Booking row 1 already has receipt 2, so keeping its own number asks nothing.
    QTest::newRow("an edited booking keeps its own number") << Qt::Key_B << 1 << "2" << "" << "2";
    // Row 0 given row 1's number is asked about like a new booking.
    QTest::newRow("an edited booking given another's number") << Qt::Key_B << 0 << "2" << "Ja" << "2";
}

// A receipt number another booking already has is stored only when the user says so; the question
// names the number and that booking. "Nein" leaves the dialog open at the receipt number.
void TestMainBookingDialog::receiptNumberUsedTwice()
{
    QFETCH(Qt::Key, command);
    QFETCH(int, bookingRow);
    QFETCH(QString, receipt);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    // ShownWindow opens a shown main window on a fixture ledger of four bookings, as the row count
    // checks below rely on.
    ShownWindow f;
    QVERIFY(f.active());
    if (bookingRow >= 0)
        f.select(bookingRow);
    // Makes scripted question boxes take the keyboard focus as real ones do, so the check of where
    // the focus returns after Nein means something.
    f.prompts.boxesTakeTheFocus = true;
    bool stayed = false;
    QString focusAfterNo;
    f.prompts.answerDialog([&](QDialog& d) {
        // If the dialog cannot be shown active, key presses would go elsewhere, so the answer
        // rejects at once and the checks fail.
        if (!showActive(d))
            return int(QDialog::Rejected);
        auto& dlg = static_cast<BookingDialog&>(d);
        // A new booking needs a text and an amount before it can be stored. Alt+X and Alt+B reach
        // those fields.
        if (bookingRow < 0) {
            press(Qt::Key_X, Qt::AltModifier);
            type(QStringLiteral("Toner"));
            press(Qt::Key_B, Qt::AltModifier);
            type(QStringLiteral("30"));
        }
        // Alt+L moves to the receipt field, which retype then overwrites.
        press(Qt::Key_L, Qt::AltModifier);
        retype(receipt);
        // The answer is queued before Return because the question is asked while Return is
        // handled.
        if (!answer.isEmpty())
            f.prompts.answerAsk(answer == QLatin1String("Ja"));
        press(Qt::Key_Return);
        if (answer == QLatin1String("Nein")) {
            // After Nein the dialog must still be visible and not yet accepted.
            stayed = dlg.isVisible() && dlg.result() == QDialog::Rejected;
            // Records which widget has the keyboard focus once the question box is gone.
            focusAfterNo = keyTarget() ? keyTarget()->objectName() : QString();
            type(QStringLiteral("9"));
            press(Qt::Key_Return);
        }
        return dlg.result();
    });
    // Ctrl with the row's key opens the dialog, and the handler above runs while it is open.
    QVERIFY(press(command, Qt::ControlModifier));
    QVERIFY(f.prompts.allAnswered());
    // A new booking is appended after the four existing rows, so it is file row 4.
    const int row = bookingRow >= 0 ? bookingRow : 4;
    const TableFile disk = onDisk(f.file);
    // Editing keeps four rows, a new booking makes five.
    QCOMPARE(disk.rowCount(), bookingRow >= 0 ? 4 : 5);
    QCOMPARE(disk.value(QStringLiteral("Beleg"), row), stored);
    QStringList questions;
    // Only questions count, collected as "title|text" so a single comparison checks both.
    for (const ScriptedPrompts::Asked& a : std::as_const(f.prompts.asked))
        if (a.kind == QLatin1String("ask"))
            questions << a.title + QLatin1Char('|') + a.text;
    if (answer.isEmpty()) {
        QCOMPARE(questions, QStringList());
        return;
    }
    // The question names the number and the other booking by date, text and amount.
    QCOMPARE(questions, QStringList{QStringLiteral("Beleg-Nr schon vergeben|Die Beleg-Nr 2 hat schon die Buchung\n\n"
                                                   "10.02.2026   Papier   5,00 €\n\nTrotzdem speichern?")});
    if (answer == QLatin1String("Nein")) {
        QVERIFY(stayed);
        // Focus returns to the receipt field, so the user can correct the number at once.
        QCOMPARE(focusAfterNo, QStringLiteral("edBeleg"));
    }
}

void TestMainBookingDialog::incomeHasACustomerAndNoUsefulLife_data()
{
    QTest::addColumn<Qt::Key>("command");
    QTest::addColumn<int>("bookingRow");
    QTest::addColumn<QString>("payeeLabel");
    QTest::addColumn<bool>("usefulLifeShown");
    QTest::addColumn<QString>("storedUsefulLife");
    // An expense names its payee "Empfänger" and offers a useful life. The & marks the mnemonic
    // letter.
    QTest::newRow("new expense") << Qt::Key_A << -1 << "&Empfänger:" << true << "3";
    // A new income labels the same field "Kunde" and hides the useful life.
    QTest::newRow("new income") << Qt::Key_E << -1 << "Kund&e:" << false << "";
    // Booking row 3 is an income. After editing it, its stored useful life is empty.
    QTest::newRow("an income edited: its useful life goes") << Qt::Key_B << 3 << "Kund&e:" << false << "";
}

// Income comes from a customer and is not depreciated: the dialog says "Kunde" and has no
// useful life, and an income booking is stored without one.
void TestMainBookingDialog::incomeHasACustomerAndNoUsefulLife()
{
    QFETCH(Qt::Key, command);
    QFETCH(int, bookingRow);
    ShownWindow f;
    QVERIFY(f.active());
    if (bookingRow >= 0)
        f.select(bookingRow);
    QString payeeLabel;
    bool usefulLifeShown = false;
    f.prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        auto& dlg = static_cast<BookingDialog&>(d);
        // The payee label is found as the label whose buddy is the payee combo box, whatever its
        // text.
        for (const QLabel* label : dlg.findChildren<QLabel*>())
            if (label->buddy() == static_cast<QWidget*>(dlg.cbEmpfaenger))
                payeeLabel = label->text();
        // isVisible only answers truly for a shown dialog, which showActive made sure of.
        usefulLifeShown = dlg.cbAFA->isVisible();
        if (bookingRow < 0) {
            press(Qt::Key_X, Qt::AltModifier);
            type(QStringLiteral("Monitor"));
            press(Qt::Key_B, Qt::AltModifier);
            type(QStringLiteral("300"));
            // Both labels put their mnemonic on E, so Alt+E reaches the payee field for an expense
            // and for an income alike.
            press(Qt::Key_E, Qt::AltModifier);
            type(QStringLiteral("Tech GmbH"));
        }
        // A useful life is typed only where the field is shown, so for income nothing can set it.
        if (usefulLifeShown) {
            press(Qt::Key_A, Qt::AltModifier);
            type(QStringLiteral("3"));
        }
        press(Qt::Key_Return);
        return d.result();
    });
    QVERIFY(press(command, Qt::ControlModifier));
    QVERIFY(f.prompts.allAnswered());
    // QTEST compares with the data column of the same name.
    QTEST(payeeLabel, "payeeLabel");
    QTEST(usefulLifeShown, "usefulLifeShown");
    const TableFile disk = onDisk(f.file);
    const int row = bookingRow >= 0 ? bookingRow : 4;
    // For the edited income the useful life is read from its own row.
    QTEST(disk.value(QStringLiteral("AfA"), row), "storedUsefulLife");
    if (bookingRow < 0)
        QCOMPARE(disk.value(QStringLiteral("Empfaenger"), row), QStringLiteral("Tech GmbH"));
}

void TestMainBookingDialog::smallBusinessProposesItsOwnPosition_data()
{
    QTest::addColumn<bool>("smallBusiness");
    // The position the category's earlier income was booked on, and the position the dialog should
    // propose.
    QTest::addColumn<int>("lastUse");
    QTest::addColumn<int>("proposed");
    using P = income::Position;
    // For a small business, tax-free and taxable are both replaced by the small-business position.
    QTest::newRow("small business, last used tax-free") << true << int(P::TaxFree) << int(P::SmallBusiness);
    QTest::newRow("small business, last used taxable") << true << int(P::Taxable) << int(P::SmallBusiness);
    // A sold asset keeps its own position even for a small business.
    QTest::newRow("small business, last used for a sold asset") << true << int(P::AssetSale) << int(P::AssetSale);
    // Without the small-business option the last-used position is proposed unchanged.
    QTest::newRow("no small business, last used tax-free") << false << int(P::TaxFree) << int(P::TaxFree);
}

// A new income of a category proposes the position the category was last used with; a small
// business books its income on its own position, not on one that tells taxable from tax-free.
void TestMainBookingDialog::smallBusinessProposesItsOwnPosition()
{
    QFETCH(bool, smallBusiness);
    QFETCH(int, lastUse);
    QFETCH(int, proposed);
    // A single income booking in Honorar:Design whose EUER field holds the name of the last-used
    // position.
    const QStringList ledger{
        "Beleg=1|Datum=05.01.2026|Buchungstext=Logo|Kategorie=Honorar:Design|Ein=500,00|Netto=500,00|MWSt=0,00|"
        "MWStProz=0|ID=1|EUER="
        + income::name(income::Position(lastUse))};
    // The second argument is settings text. It turns the small-business option on, or stays empty.
    ShownWindow f(ledger, smallBusiness ? "[Optionen]\nKleinunternehmer=1\n" : "");
    QVERIFY(f.active());
    QString shown;
    f.prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        // Alt+K and Alt+U fill category and subcategory, so the dialog can look up the category's
        // last use.
        press(Qt::Key_K, Qt::AltModifier);
        type(QStringLiteral("Honorar"));
        press(Qt::Key_U, Qt::AltModifier);
        type(QStringLiteral("Design"));
        // Read once both parts of the category are typed, before Escape discards the booking.
        shown = static_cast<BookingDialog&>(d).euerText();
        press(Qt::Key_Escape);
        return d.result();
    });
    // Ctrl+E opens a new income.
    QVERIFY(press(Qt::Key_E, Qt::ControlModifier));
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(shown, income::name(income::Position(proposed)));
}

// Creates the application and runs every test slot.
QTEST_MAIN(TestMainBookingDialog)
#include "tst_mainwindowbookingdialog.moc"

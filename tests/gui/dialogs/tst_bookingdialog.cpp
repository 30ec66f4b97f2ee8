// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DialogFixture.h"
#include "support/Keyboard.h"
#include "gui/kit/DateEdit.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/TemplatePicker.h"
#include "core/model/EuerFields.h"
#include "core/base/Numbers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include "support/DialogStores.h"

#include <QTest>

namespace {

// Builds booking dialogs over the fixture's book and prompts, and records every help page they ask
// for.
struct BelegFixture : DialogFixture
{
    // Pages passed to openHelpPage, in call order.
    QStringList helpPages;

    // Each call makes a new dialog on the same book, so several dialogs in one test see each
    // other's stored bookings.
    std::unique_ptr<BookingDialog> dialog(BookingDialog::Mode mode = BookingDialog::Mode::NewExpense)
    {
        auto dlg = std::make_unique<BookingDialog>(book, prompts);
        dlg->setMode(mode);
        // The dialog's clock is the fixture's, so the pre-filled date is the same on every run.
        dlg->env.now = now;
        // Help requests are collected instead of opening anything.
        dlg->openHelpPage = [this](const QString& page) { helpPages.append(page); };
        storeDirectly(*dlg, book);
        return dlg;
    }
};

} // namespace

class TestBeleg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names a label by its exact text, ampersand included, and the objectName of the
    // field that must be its buddy.
    void controlsAndLabels_data();
    void controlsAndLabels();
    void tabOrderAndEnter();
    void modes();
    void lists();
    void netAndVatWhileTyping_data();
    void netAndVatWhileTyping();
    void badNumbersWhileTyping();
    void amountWithThousandsPoints_data();
    void amountWithThousandsPoints();
    void partAmount();
    void okNeedsTextAndAmount();
    void storesNewBookingWithoutRate();
    void newBookingsGetNextIds();
    void typedDate_data();
    void typedDate();
    void okWithBadAmountKeepsInput_data();
    void okWithBadAmountKeepsInput();
    void editKeepsIdAndAttachments();
    void capitalFirstLetter();
    void completesBookingText();
    void categories();
    void subcategoriesFollowMainCategory_data();
    void subcategoriesFollowMainCategory();
    void templateFromSplitBooking();
    void helpLinks();
    void euerProposedFromLastUse_data();
    void euerProposedFromLastUse();
    void euerProposalYieldsToTheUser();
    void euerTextOutsideTheList();
    void euerFieldLooksEnabledAndShowsWholeTexts();
};

void TestBeleg::controlsAndLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    QTest::newRow("date") << "&Datum:" << "dtp";
    QTest::newRow("category") << "&Kategorie:" << "cbKat";
    QTest::newRow("subcategory") << "&Unterkategorie:" << "cbUKat";
    QTest::newRow("text") << "Buchungste&xt:" << "edBuchung";
    QTest::newRow("payee") << "&Empfänger:" << "cbEmpfaenger";
    QTest::newRow("amount") << "&Betrag (Brutto):" << "edBetrag";
    QTest::newRow("rate") << "&MWSt in %:" << "cbMWStProz";
    QTest::newRow("receipt") << "Be&leg-Nr:" << "edBeleg";
    QTest::newRow("EÜR field") << "EÜR-Be&zugsfeld:" << "cbEUR";
    QTest::newRow("AfA") << "&AFA-Dauer (Anzahl):" << "cbAFA";
}

void TestBeleg::controlsAndLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, field);
    BelegFixture f;
    auto dlg = f.dialog();
    QLabel* found = nullptr;
    // The last label with matching text wins; none found fails the next check.
    for (QLabel* l : dlg->findChildren<QLabel*>()) {
        if (l->text() == label)
            found = l;
    }
    QVERIFY(found);
    QVERIFY(found->buddy());
    QCOMPARE(found->buddy()->objectName(), field);
}

void TestBeleg::tabOrderAndEnter()
{
    BelegFixture f;
    // calc is called before the dialog exists, as in every test here that stores a booking.
    f.calc();
    auto dlg = f.dialog();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    // Amount and text are filled so the Return at the end can confirm.
    typeInto(dlg->edBetrag, QStringLiteral("5"));
    dlg->edBuchung->setPlainText(QStringLiteral("Porto"));
    dlg->dtp->setFocus();
    // From dtp, Tab is pressed up to 20 times until 14 distinct stops are recorded; a name equal
    // to the previous one is skipped, so the date's sections count once.
    QStringList order{dlg->dtp->objectName()};
    // The date box steps through day, month and year before it hands on the focus.
    for (int i = 0; i < 20 && order.size() < 14; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        // Edits inside combo and date boxes stand for their box.
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        const QString name = w ? w->objectName() : QString();
        if (name != order.last())
            order.append(name);
    }
    // The expected focus order, from the date to OK.
    QCOMPARE(order, (QStringList{"dtp", "edBeleg", "cbKat", "cbUKat", "bnVorlage", "edBuchung", "cbEmpfaenger", "cbAFA",
                                 "edBetrag", "cbMWStProz", "cbEUR", "bnAtt", "bnHelp", "bnOK"}));

    // Enter in the booking text confirms instead of starting a new line.
    dlg->edBuchung->setFocus();
    QTest::keyClick(dlg->edBuchung, Qt::Key_Return);
    // Return in edBuchung accepts the dialog, and the text is stored in row 0 without a line
    // break.
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(f.value("Buchungstext", 0), QStringLiteral("Porto"));
}

void TestBeleg::modes()
{
    BelegFixture f;
    auto dlg = f.dialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Beleg buchen"));
    QCOMPARE(dlg->lbType->text(), QStringLiteral("Neue Ausgabe"));
    // A new expense is labelled in red.
    QCOMPARE(dlg->lbType->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(dlg->dtp->date(), QDate(2011, 5, 2));
    // OK starts disabled, as text and amount are empty, yet it is the default button.
    QVERIFY(!dlg->bnOK->isEnabled());
    QVERIFY(dlg->bnOK->isDefault());
    QVERIFY(dlg->bnAtt->isEnabled());
    for (const char* name : {"bnVorlage", "bnESC", "bnHelp", "bnAtt", "lbNetto", "lbUSt", "lbID"})
        QVERIFY2(dlg->findChild<QWidget*>(QLatin1String(name)), name);

    auto part = f.dialog(BookingDialog::Mode::Part);
    QCOMPARE(part->lbType->text(), QStringLiteral("Buchung"));
    // In part mode the type label reads Buchung and the attachments button is hidden.
    QVERIFY(part->bnAtt->isHidden());
}

void TestBeleg::lists()
{
    BelegFixture f;
    // Payees in mixed case and out of order, to check the sort.
    f.book.payees = QStringList{QStringLiteral("Post"), QStringLiteral("aldi")};
    f.book.categories.setEntries({QStringLiteral("Büro"), QStringLiteral("Büro:Papier"), QStringLiteral("Splittbuchung"),
                                  QStringLiteral("Kfz:Benzin")});
    // A category found only in a booking, a row whose ID is no number, a lower-case spelling of a
    // listed category and a split booking.
    f.add({{"Kategorie", "reise:Bahn"}, {"ID", "70"}});
    f.add({{"ID", "x"}});
    f.add({{"Kategorie", "büro"}, {"ID", "12"}});
    f.add({{"Kategorie", "Splittbuchung"}, {"ID", "13"}});
    // Below the largest booking ID, so the dialog must raise it.
    f.book.lastId = 5;
    auto dlg = f.dialog();
    QStringList rates, kats, payees;
    for (int i = 0; i < dlg->cbMWStProz->count(); ++i)
        rates.append(dlg->cbMWStProz->itemText(i));
    // A fixed list of rates in ascending order; a new booking has none chosen.
    QCOMPARE(rates, (QStringList{"0", "6", "7", "10", "11", "15", "16", "19"}));
    QCOMPARE(dlg->cbMWStProz->currentText(), QString());
    // Only the part before the colon counts: Kfz:Benzin adds Kfz, and reise:Bahn adds reise as
    // spelt.
    for (int i = 0; i < dlg->cbKat->count(); ++i)
        kats.append(dlg->cbKat->itemText(i));
    // "Splittbuchung" is no category, neither from the list nor from a split booking; "büro"
    // of a booking is "Büro" of the list.
    QCOMPARE(kats, (QStringList{"Büro", "Kfz", "reise"}));
    for (int i = 0; i < dlg->cbEmpfaenger->count(); ++i)
        payees.append(dlg->cbEmpfaenger->itemText(i));
    // Payees sort without regard to case: aldi before Post.
    QCOMPARE(payees, (QStringList{"aldi", "Post"}));
    // The last ID rises to the largest ID of the ledger; "x" is skipped silently.
    QCOMPARE(f.book.lastId, qint64(70));
    QVERIFY(f.prompts.asked.isEmpty());

    // EÜR fields: sorted by text, no number in the text, the number kept for the help link.
    QCOMPARE(dlg->cbEUR->count(), int(euer::fieldTexts().size()));
    // No EÜR field is chosen yet.
    QCOMPARE(dlg->cbEUR->currentIndex(), -1);
    QCollator german(QLocale(QLocale::German, QLocale::Germany));
    german.setCaseSensitivity(Qt::CaseInsensitive);
    // Neighbouring items must be in German order, ignoring case.
    for (int i = 1; i < dlg->cbEUR->count(); ++i)
        QVERIFY(german.compare(dlg->cbEUR->itemText(i - 1), dlg->cbEUR->itemText(i)) <= 0);
    // Each fieldTexts entry is read as two number characters, one separator and the text; the item
    // shows the text and keeps that number as its data.
    const QString first = euer::fieldTexts().first();
    const int idx = dlg->cbEUR->findText(first.mid(3));
    QVERIFY(idx >= 0);
    QCOMPARE(dlg->cbEUR->itemData(idx).toInt(), first.left(2).toInt());
}

void TestBeleg::netAndVatWhileTyping_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("net");
    // VAT is taken out of the gross: amount × rate / (100 + rate), to two places, and net is the
    // rest. 100 at 19 gives 1900/119 = 15.966, shown 15,97, net 84,03; 10 at 7 gives 70/107 =
    // 0.654, so 0,65 and 9,35.
    QTest::newRow("119 at 19 %") << "119" << "19" << "19,00" << "100,00";
    QTest::newRow("10 at 7 %") << "10" << "7" << "0,65" << "9,35";
    QTest::newRow("100 at 19 %") << "100" << "19" << "15,97" << "84,03";
    // Without a rate VAT is 0,00 and the net label repeats the amount as typed, not reformatted to
    // two places.
    QTest::newRow("no rate: the amount as typed") << "100" << "" << "0,00" << "100";
}

void TestBeleg::netAndVatWhileTyping()
{
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    BelegFixture f;
    auto dlg = f.dialog();
    typeInto(dlg->cbMWStProz, rate);
    typeInto(dlg->edBetrag, amount);
    // QTEST compares with the data column of that name.
    QTEST(dlg->lbUSt->text(), "vat");
    QTEST(dlg->lbNetto->text(), "net");
    // No message box may open while typing.
    QVERIFY(f.prompts.asked.isEmpty());
}

void TestBeleg::badNumbersWhileTyping()
{
    BelegFixture f;
    auto dlg = f.dialog();
    // The dialog marks a field it cannot read with the boolean property zwInvalid.
    const auto marked = [](QWidget* w) { return w->property("zwInvalid").toBool(); };
    typeInto(dlg->edBetrag, QStringLiteral("100"));
    typeInto(dlg->cbMWStProz, QStringLiteral("19"));
    QCOMPARE(dlg->lbUSt->text(), QStringLiteral("15,97"));
    // Changing the rate recomputes; a rate with decimals shows no figures and marks the rate.
    dlg->cbMWStProz->setEditText(QStringLiteral("7"));
    // The figures follow the new rate: 100 at 7 gives 700/107 = 6.542, so 6,54 and net 93,46.
    QCOMPARE(dlg->lbUSt->text(), QStringLiteral("6,54"));
    QCOMPARE(dlg->lbNetto->text(), QStringLiteral("93,46"));
    dlg->cbMWStProz->setEditText(QStringLiteral("7,5"));
    // An en dash stands for figures that cannot be computed.
    QCOMPARE(dlg->lbUSt->text(), QStringLiteral("–"));
    QCOMPARE(dlg->lbNetto->text(), QStringLiteral("–"));
    QVERIFY(marked(dlg->cbMWStProz->lineEdit()));
    // Only the field at fault is marked.
    QVERIFY(!marked(dlg->edBetrag));
    dlg->cbMWStProz->setEditText(QString());
    // An empty rate is valid again: VAT 0,00, net the amount as typed, and the mark is cleared.
    QCOMPARE(dlg->lbUSt->text(), QStringLiteral("0,00"));
    QCOMPARE(dlg->lbNetto->text(), QStringLiteral("100"));
    QVERIFY(!marked(dlg->cbMWStProz->lineEdit()));
    // A letter typed into the amount: marked, no figures, and the next keys still arrive.
    typeInto(dlg->edBetrag, QStringLiteral("a"));
    // typeInto adds to the text already there, so the amount now reads 100a.
    QCOMPARE(dlg->lbNetto->text(), QStringLiteral("–"));
    QVERIFY(marked(dlg->edBetrag));
    // The tooltip names the fault while the mark lasts.
    QCOMPARE(dlg->edBetrag->toolTip(), QStringLiteral("Kein gültiger Betrag"));
    // Backspace removes the letter, showing the field still takes keys.
    QTest::keyClick(dlg->edBetrag, Qt::Key_Backspace);
    typeInto(dlg->edBetrag, QStringLiteral(",5"));
    QCOMPARE(dlg->edBetrag->text(), QStringLiteral("100,5"));
    // Valid again; with no rate the net label shows 100,5 as typed.
    QCOMPARE(dlg->lbNetto->text(), QStringLiteral("100,5"));
    QVERIFY(!marked(dlg->edBetrag));
    QVERIFY(dlg->edBetrag->toolTip().isEmpty());
    // Nothing interrupted the typing.
    QVERIFY(f.prompts.asked.isEmpty());
}

void TestBeleg::amountWithThousandsPoints_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("aus");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("mwst");
    // The stored gross drops the points and has two decimals; 1428 at 19 gives 1428×19/119 = 228
    // VAT and 1200 net.
    QTest::newRow("thousands point with VAT") << "1.428,00" << "19" << "1428,00" << "1200,00" << "228,00";
    QTest::newRow("thousands point without VAT") << "1.428,00" << "" << "1428,00" << "1428,00" << "0,00";
    // Without a rate, Netto is stored as the amount with its points dropped but otherwise as
    // typed, 1000000, while Aus gets two decimals.
    QTest::newRow("two thousands points") << "1.000.000" << "" << "1000000,00" << "1000000" << "0,00";
}

void TestBeleg::amountWithThousandsPoints()
{
    QFETCH(QString, keys);
    QFETCH(QString, rate);
    BelegFixture f;
    f.calc();
    auto dlg = f.dialog();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    typeInto(dlg->edBuchung, QStringLiteral("Laptop"));
    typeInto(dlg->cbMWStProz, rate);
    // Every key on the way ("1", "1.", "1.4", ...) arrives; half-typed steps only mark the field.
    QTest::keyClicks(dlg->edBetrag, keys);
    // keyClicks sends each character as its own key, so every text on the way reaches the dialog,
    // and the final text is kept exactly.
    QCOMPARE(dlg->edBetrag->text(), keys);
    // The final text is a valid amount, so no mark remains.
    QVERIFY(!dlg->edBetrag->property("zwInvalid").toBool());
    QTEST(dlg->lbUSt->text(), "mwst");
    QTest::mouseClick(dlg->bnOK, Qt::LeftButton);
    QVERIFY(f.prompts.asked.isEmpty());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    // The stored values of row 0 must match the data columns.
    QTEST(f.value("Aus", 0), "aus");
    QTEST(f.value("Netto", 0), "netto");
    QTEST(f.value("MWSt", 0), "mwst");
}

void TestBeleg::partAmount()
{
    BelegFixture f;
    auto part = f.dialog(BookingDialog::Mode::Part);
    part->show();
    typeInto(part->edBuchung, QStringLiteral("Laptop"));
    // A part is checked like a booking: the split dialog must get a number it can add up.
    QTest::keyClicks(part->edBetrag, QStringLiteral("12.50"));
    QTest::mouseClick(part->bnOK, Qt::LeftButton);
    // A decimal point is refused with this message; the dialog stays open and the text stays as
    // typed.
    QCOMPARE(f.prompts.shownTexts(), QStringList{QStringLiteral("Bitte geben Sie einen gültigen Betrag ein, z. B. 1428,00.")});
    QVERIFY(part->isVisible());
    QCOMPARE(part->edBetrag->text(), QStringLiteral("12.50"));
    // Nor a third decimal, which would be rounded away.
    part->edBetrag->selectAll();
    QTest::keyClicks(part->edBetrag, QStringLiteral("12,345"));
    // Three decimals already mark the field while typing.
    QVERIFY(part->edBetrag->property("zwInvalid").toBool());
    QTest::mouseClick(part->bnOK, Qt::LeftButton);
    // OK adds one more message, the dialog's bad-amount text.
    QCOMPARE(f.prompts.shownTexts().size(), 2);
    QCOMPARE(f.prompts.shownTexts().last(), bookings::kBadAmountMessage);
    QVERIFY(part->isVisible());
    // With thousands points it is handed on as the plain amount.
    part->edBetrag->selectAll();
    // Typed over the selected old text.
    QTest::keyClicks(part->edBetrag, QStringLiteral("1.428,00"));
    QTest::mouseClick(part->bnOK, Qt::LeftButton);
    QCOMPARE(part->result(), int(QDialog::Accepted));
    // On OK the part's amount field is rewritten without points, and the net label follows.
    QCOMPARE(part->edBetrag->text(), QStringLiteral("1428,00"));
    QCOMPARE(part->lbNetto->text(), QStringLiteral("1428,00"));
    // A part is handed back, not stored: the table gets no row.
    QCOMPARE(f.book.table.rowCount(), 0);
}

void TestBeleg::okNeedsTextAndAmount()
{
    BelegFixture f;
    auto dlg = f.dialog();
    typeInto(dlg->edBetrag, QStringLiteral("5"));
    // An amount alone does not enable OK.
    QVERIFY(!dlg->bnOK->isEnabled());
    typeInto(dlg->edBuchung, QStringLiteral("Porto"));
    QVERIFY(dlg->bnOK->isEnabled());
    typeInto(dlg->cbKat, QStringLiteral("Büro"));
    dlg->edBuchung->clear();
    // A category does not replace the text: clearing the text disables OK again.
    QVERIFY(!dlg->bnOK->isEnabled());
}

void TestBeleg::storesNewBookingWithoutRate()
{
    BelegFixture f;
    // One earlier expense of 10,00 with ID 2, so the new booking becomes row 1 and its balance
    // builds on it.
    f.add({{"Beleg", "1"}, {"Datum", "01.05.2011"}, {"Aus", "10,00"}, {"ID", "2"}});
    f.calc();
    auto dlg = f.dialog();
    typeInto(dlg->edBuchung, QStringLiteral("Büromaterial"));
    typeInto(dlg->edBetrag, QStringLiteral("119"));
    typeInto(dlg->edBeleg, QStringLiteral("2"));
    dlg->bnOK->click();
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(f.book.table.rowCount(), 2);
    QCOMPARE(f.value("Aus", 1), QStringLiteral("119,00"));
    // Without a rate: Netto as typed, MWSt 0,00, Aus with two decimals.
    QCOMPARE(f.value("Netto", 1), QStringLiteral("119"));
    QCOMPARE(f.value("MWSt", 1), QStringLiteral("0,00"));
    // The new row takes the dialog's pre-filled date.
    QCOMPARE(f.value("Datum", 1), QStringLiteral("02.05.2011"));
    // The row text must hold no MWStProz entry in the form this check builds from the field
    // number, since no rate was given.
    QVERIFY(!f.book.table.rowText(1).contains(QChar(0x01) + f.book.table.fieldNumber("MWStProz") + QChar(0x08)));
    // The balance runs over the rows: -10,00 - 119,00 = -129,00.
    QCOMPARE(f.value("Bestand", 1), QStringLiteral("-129,00"));
    // The grid is to select the new row, index 1.
    QCOMPARE(dlg->gridRowToSelect(), 1);
    // A fresh TableFile loads what was written, so the booking reached the file, not only memory.
    TableFile disk;
    QVERIFY(disk.loadFromFile(f.book.fileName));
    QCOMPARE(disk.rowCount(), 2);
    QVERIFY(f.prompts.asked.isEmpty());
}

void TestBeleg::newBookingsGetNextIds()
{
    BelegFixture f;
    // The largest ID is 57, so the next bookings take 58 and 59.
    f.add({{"Datum", "01.05.2011"}, {"Aus", "10,00"}, {"ID", "57"}});
    f.calc();
    // A new dialog for each booking; the next number still carries on through the shared book.
    for (const char* text : {"eins", "zwei"}) {
        auto dlg = f.dialog();
        typeInto(dlg->edBuchung, QLatin1String(text));
        typeInto(dlg->edBetrag, QStringLiteral("1"));
        dlg->bnOK->click();
    }
    QCOMPARE(f.value("ID", 1), QStringLiteral("58"));
    QCOMPARE(f.value("ID", 2), QStringLiteral("59"));
}

void TestBeleg::typedDate_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("full date") << "03.02.2026" << "03.02.2026";
    // Day and month may have one digit; both are stored with two.
    QTest::newRow("single digits") << "3.2.2026" << "03.02.2026";
    // A two-digit year is stored with four digits.
    QTest::newRow("two-digit year") << "03.02.26" << "03.02.2026";
    // A day that month does not have is refused.
    QTest::newRow("31 February is refused") << "31.02.2026" << "";
    QTest::newRow("a date without year is refused") << "3.2." << "";
}

void TestBeleg::typedDate()
{
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    BelegFixture f;
    f.calc();
    auto dlg = f.dialog();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    // The pre-filled date is selected as a whole and typed over.
    QTest::mouseClick(dlg->dtp->lineEdit(), Qt::LeftButton);
    // Ctrl+A selects the whole pre-filled text, so the typed keys replace it.
    QTest::keyClick(dlg->dtp->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg->dtp->lineEdit(), keys);
    typeInto(dlg->edBuchung, QStringLiteral("Porto"));
    typeInto(dlg->edBetrag, QStringLiteral("5"));
    QTest::mouseClick(dlg->bnOK, Qt::LeftButton);
    if (stored.isEmpty()) {
        // Refused: one message, the dialog still open, nothing stored, and every field holding
        // what was typed.
        QCOMPARE(f.prompts.shownTexts(), QStringList{QStringLiteral("Bitte geben Sie ein gültiges Datum ein.")});
        QVERIFY(dlg->isVisible());
        QCOMPARE(f.book.table.rowCount(), 0);
        QCOMPARE(dlg->dtp->lineEdit()->text(), keys);
        QCOMPARE(dlg->edBuchung->toPlainText(), QStringLiteral("Porto"));
        QCOMPARE(dlg->edBetrag->text(), QStringLiteral("5"));
    } else {
        QVERIFY(f.prompts.shownTexts().isEmpty());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(f.value("Datum", 0), stored);
        // A stored booking also sets the book's last booking date to the typed date.
        QCOMPARE(f.book.lastBookingDate, dates::parse(stored));
    }
}

void TestBeleg::okWithBadAmountKeepsInput_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("message");
    QTest::newRow("a decimal point in the amount") << "12.50" << "19"
                                                   << "Bitte geben Sie einen gültigen Betrag ein, z. B. 1428,00.";
    QTest::newRow("letters in the amount") << "zwölf" << "" << "Bitte geben Sie einen gültigen Betrag ein, z. B. 1428,00.";
    // A rate with decimals is refused with the integer conversion's own message, not the amount
    // message.
    QTest::newRow("a rate with decimals") << "12,50" << "7,5" << "\"7,5\" is an invalid integer";
    QTest::newRow("a third decimal in the amount") << "12,345" << "19"
                                                   << "Bitte geben Sie einen gültigen Betrag ein, z. B. 1428,00.";
}

void TestBeleg::okWithBadAmountKeepsInput()
{
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, message);
    BelegFixture f;
    f.calc();
    auto dlg = f.dialog();
    typeInto(dlg->edBuchung, QStringLiteral("Porto"));
    // setText and setEditText put the bad values in at once, without typing.
    dlg->edBetrag->setText(amount);
    dlg->cbMWStProz->setEditText(rate);
    // Earlier prompt records are dropped, so only what OK shows is compared.
    f.prompts.asked.clear();
    dlg->bnOK->click();
    QCOMPARE(f.prompts.shownTexts(), QStringList{message});
    QVERIFY(dlg->result() != QDialog::Accepted);
    QCOMPARE(f.book.table.rowCount(), 0);
    QCOMPARE(dlg->edBuchung->toPlainText(), QStringLiteral("Porto"));
    QCOMPARE(dlg->edBetrag->text(), amount);
    // Nothing was saved, so the table's file does not exist.
    QVERIFY(!QFile::exists(f.book.fileName));
}

void TestBeleg::editKeepsIdAndAttachments()
{
    BelegFixture f;
    // Two attachment paths joined by the separator that the Bildliste value holds.
    const QString pics = QStringLiteral("/a.jpg") + QChar(0x03) + QStringLiteral("/b.pdf");
    // A three-level category, stored figures unlike those the dialog would compute (119 at 19
    // gives 19,00 and 100,00), and an ID and attachments that must survive the edit.
    f.add({{"Beleg", "4"}, {"Datum", "03.02.2011"}, {"Kategorie", "Büro:Papier:A4"}, {"Buchungstext", "Papier"},
           {"Aus", "119,00"}, {"Netto", "99,99"}, {"MWSt", "19,01"}, {"MWStProz", "19"}, {"EUER", "Geschenke"},
           {"AfA", "3"}, {"ID", "9"}, {"Bildliste", pics}, {"Empfaenger", "Markt"}});
    f.calc();
    auto dlg = f.dialog();
    // loadBooking fills the dialog from row 0 and switches it to editing that row.
    dlg->loadBooking(0);
    QCOMPARE(dlg->lbType->text(), QStringLiteral("Ausgabe bearbeiten"));
    QCOMPARE(dlg->lbBetrag->text(), QStringLiteral("Ausgabe (&Brutto)"));
    QCOMPARE(dlg->dtp->date(), QDate(2011, 2, 3));
    // Only the first two levels of the category are shown.
    QCOMPARE(dlg->cbKat->currentText(), QStringLiteral("Büro"));
    QCOMPARE(dlg->cbUKat->currentText(), QStringLiteral("Papier"));
    // The stored figures are shown unchanged.
    QCOMPARE(dlg->lbNetto->text(), QStringLiteral("99,99"));
    // The stored VAT is shown, not recomputed.
    QCOMPARE(dlg->lbUSt->text(), QStringLiteral("19,01"));
    QCOMPARE(dlg->edBeleg->text(), QStringLiteral("4"));
    QCOMPARE(dlg->cbEmpfaenger->currentText(), QStringLiteral("Markt"));
    QCOMPARE(dlg->lbID->text(), QStringLiteral("9"));
    QCOMPARE(dlg->euerText(), QStringLiteral("Geschenke"));
    QCOMPARE(dlg->cbAFA->text(), QStringLiteral("3"));
    QVERIFY(dlg->bnOK->isEnabled());

    dlg->edBuchung->setPlainText(QStringLiteral("Papier A4"));
    // Saving rewrites row 0 in place: still one row, the same ID and attachments, the new text,
    // and the category cut to two levels.
    dlg->bnOK->click();
    QCOMPARE(f.book.table.rowCount(), 1);
    QCOMPARE(f.value("ID", 0), QStringLiteral("9"));
    QCOMPARE(f.value("Bildliste", 0), pics);
    QCOMPARE(f.value("Buchungstext", 0), QStringLiteral("Papier A4"));
    QCOMPARE(f.value("Kategorie", 0), QStringLiteral("Büro:Papier"));
    // The balance is computed again from the stored gross.
    QCOMPARE(f.value("Bestand", 0), QStringLiteral("-119,00"));
    QCOMPARE(dlg->gridRowToSelect(), 0);
}

void TestBeleg::capitalFirstLetter()
{
    BelegFixture f;
    auto dlg = f.dialog();
    typeInto(dlg->cbEmpfaenger, QStringLiteral("bü"));
    // An ASCII lower-case first letter is turned to upper case as it is typed.
    QCOMPARE(dlg->cbEmpfaenger->currentText(), QStringLiteral("Bü"));
    typeInto(dlg->cbKat, QStringLiteral("reise"));
    QCOMPARE(dlg->cbKat->currentText(), QStringLiteral("Reise"));
    // Only ASCII letters are turned; the booking text is left alone.
    typeInto(dlg->cbUKat, QStringLiteral("ümit"));
    // ü is not ASCII, so it stays lower case.
    QCOMPARE(dlg->cbUKat->currentText(), QStringLiteral("ümit"));
    typeInto(dlg->edBuchung, QStringLiteral("porto"));
    QCOMPARE(dlg->edBuchung->toPlainText(), QStringLiteral("porto"));
}

void TestBeleg::completesBookingText()
{
    BelegFixture f;
    f.add({{"Buchungstext", "Porto"}});
    f.add({{"Buchungstext", "Büromaterial Mai"}});
    auto dlg = f.dialog();
    // Completion matches the start of an earlier booking text regardless of case and selects the
    // added rest, so the next key replaces it.
    typeInto(dlg->edBuchung, QStringLiteral("bür"));
    QCOMPARE(dlg->edBuchung->toPlainText(), QStringLiteral("Büromaterial Mai"));
    QCOMPARE(dlg->edBuchung->textCursor().selectedText(), QStringLiteral("omaterial Mai"));
    // Typing on replaces the selection and completes again.
    typeInto(dlg->edBuchung, QStringLiteral("o"));
    QCOMPARE(dlg->edBuchung->toPlainText(), QStringLiteral("Büromaterial Mai"));
    // After o the match is the same text, with one selected character fewer.
    QCOMPARE(dlg->edBuchung->textCursor().selectedText(), QStringLiteral("material Mai"));
    // Backspace removes the selection without completing it back.
    QTest::keyClick(dlg->edBuchung, Qt::Key_Backspace);
    // Backspace deletes only the selection; no new completion is offered.
    QCOMPARE(dlg->edBuchung->toPlainText(), QStringLiteral("Büro"));
}

void TestBeleg::categories()
{
    BelegFixture f;
    // List entries: Büro, Büro:Porto and büro:Klein, whose main part is spelt differently.
    f.book.categories.setEntries({QStringLiteral("Büro"), QStringLiteral("Büro:Porto"), QStringLiteral("büro:Klein")});
    // Bookings: a three-level category, a lower-case porto under Büro, and an unrelated Kfz.
    f.add({{"Kategorie", "Büro:Papier:A4"}});
    f.add({{"Kategorie", "Büro:porto"}});
    f.add({{"Kategorie", "Kfz:Benzin"}});
    auto dlg = f.dialog();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));

    // Closing the drop-down fills the subcategories of exactly this main category, the bookings
    // first; a typed subcategory stays.
    dlg->cbUKat->setEditText(QStringLiteral("Neu"));
    // The subcategory is set first, to show that filling the list keeps the typed text.
    dlg->cbKat->setEditText(QStringLiteral("Büro"));
    // Called directly rather than through the drop-down.
    dlg->onCategoryChosen();
    QStringList subs;
    for (int i = 0; i < dlg->cbUKat->count(); ++i)
        subs.append(dlg->cbUKat->itemText(i));
    // Bookings come first, with only the second level of Büro:Papier:A4; the list's Porto is not
    // added beside the booking's porto, and büro:Klein is left out as its main part is spelt
    // differently.
    QCOMPARE(subs, (QStringList{"Papier", "porto"}));
    QCOMPARE(dlg->cbUKat->currentText(), QStringLiteral("Neu"));

    // Leaving the subcategory adds it to its items only.
    dlg->cbUKat->setFocus();
    // Moving the focus away from cbUKat is the leave that adds the typed text.
    dlg->edBetrag->setFocus();
    QVERIFY(f.book.categories.indexOf(QStringLiteral("Neu")) < 0);
    QVERIFY(dlg->cbUKat->findText(QStringLiteral("Neu")) >= 0);

    // A new main category typed and left, then cancelled, leaves nothing behind.
    dlg->cbKat->setFocus();
    dlg->cbKat->setEditText(QString());
    // The typed reisen is capitalised, hence the check for Reisen below.
    typeInto(dlg->cbKat, QStringLiteral("reisen"));
    dlg->edBetrag->setFocus();
    dlg->bnESC->click();
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QVERIFY(!f.book.categories.contains(QStringLiteral("Reisen")));
    // The three test bookings are untouched.
    QCOMPARE(f.book.table.rowCount(), 3);

    // It joins the list with the booking that uses it.
    BelegFixture g;
    // A second fixture with a book of its own, so nothing from the cancelled dialog carries over.
    g.calc();
    auto stored = g.dialog();
    typeInto(stored->cbKat, QStringLiteral("reisen"));
    typeInto(stored->edBuchung, QStringLiteral("Bahn"));
    typeInto(stored->edBetrag, QStringLiteral("30"));
    stored->bnOK->click();
    QCOMPARE(stored->result(), int(QDialog::Accepted));
    // Confirming stores the new main category in the book's list.
    QVERIFY(g.book.categories.contains(QStringLiteral("Reisen")));
}

void TestBeleg::subcategoriesFollowMainCategory_data()
{
    QTest::addColumn<QString>("how");
    // Three ways of choosing the main category; each must refill the subcategories at once.
    QTest::newRow("item clicked in the drop-down") << "mouse";
    QTest::newRow("item chosen with the arrow keys") << "keys";
    QTest::newRow("name typed") << "typing";
}

void TestBeleg::subcategoriesFollowMainCategory()
{
    QFETCH(QString, how);
    BelegFixture f;
    // Kfz gets Benzin from a booking and Öl from the list; Büro gets only Papier from the list.
    f.book.categories.setEntries({QStringLiteral("Büro:Papier"), QStringLiteral("Kfz:Öl")});
    f.add({{"Kategorie", "Kfz:Benzin"}});
    auto dlg = f.dialog();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    const auto subs = [&] {
        QStringList items;
        for (int i = 0; i < dlg->cbUKat->count(); ++i)
            items.append(dlg->cbUKat->itemText(i));
        return items;
    };
    // First Kfz, then Büro: the list follows each change at once.
    for (const QString& main : {QStringLiteral("Kfz"), QStringLiteral("Büro")}) {
        // Index of the wanted main category in the drop-down.
        const int index = dlg->cbKat->findText(main);
        if (how == QLatin1String("mouse")) {
            // A click near the right edge, where the arrow is, opens the drop-down.
            QTest::mouseClick(dlg->cbKat, Qt::LeftButton, {}, QPoint(dlg->cbKat->width() - 6, dlg->cbKat->height() / 2));
            QAbstractItemView* view = dlg->cbKat->view();
            QTRY_VERIFY(view->isVisible());
            // The drop-down takes no click within a double-click time of its opening click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
            // The pointer is moved first, so the row under it is highlighted before the click.
            QTest::mouseMove(view->viewport(), at);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTRY_VERIFY(!view->isVisible());
        } else if (how == QLatin1String("keys")) {
            dlg->cbKat->setFocus();
            // At most three arrow presses towards the wanted index; the loop stops once it is
            // reached.
            for (int i = 0; i < 3 && dlg->cbKat->currentIndex() != index; ++i)
                QTest::keyClick(dlg->cbKat, index < dlg->cbKat->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
        } else {
            // The old text is selected so the typing replaces it.
            dlg->cbKat->lineEdit()->selectAll();
            typeInto(dlg->cbKat->lineEdit(), main);
        }
        QCOMPARE(dlg->cbKat->currentText(), main);
        // Bookings first, then the list: Benzin before Öl.
        QCOMPARE(subs(), main == QLatin1String("Kfz") ? (QStringList{"Benzin", "Öl"}) : QStringList{"Papier"});
    }
}

void TestBeleg::templateFromSplitBooking()
{
    BelegFixture f;
    // Two parts in BookingPart's field order; the first has no rate and an EÜR field, the second a
    // rate of 19.
    const QString parts = BookingPart({"Sekt", "Geschenke:Kunden", "30", "30", "0,00", "", "Geschenke", ""}).toText() +
                          QChar(0x06) + BookingPart({"Karte", "Büro:Porto", "2", "1,68", "0,32", "19", "", ""}).toText();
    f.add({{"Buchungstext", "Feier"}, {"Kategorie", "Splittbuchung"}, {"Empfaenger", "Laden"}, {"Aus", "32,00"},
           {"Splittbuchung", parts}});
    auto dlg = f.dialog();
    // A field is chosen first, so the checks below show the template replaced it.
    dlg->chooseEuer(QStringLiteral("Fortbildung, Fachliteratur"));
    // The scripted answer runs the picker as a user would: search feier, expect both parts of the
    // matching split booking and take the first; any other count rejects.
    f.prompts.answerDialog([](QDialog& d) {
        auto& picker = static_cast<TemplatePicker&>(d);
        picker.show();
        QTest::keyClicks(picker.edFind, QStringLiteral("feier"));
        QTest::keyClick(picker.edFind, Qt::Key_Return);
        if (picker.sgfind->rowCount() != 2)
            return int(QDialog::Rejected);
        picker.sgfind->selectRow(0);
        return int(QDialog::Accepted);
    });
    dlg->bnVorlage->click();
    QVERIFY(f.prompts.allAnswered());
    // The picker's window title is recorded with the question.
    QCOMPARE(f.prompts.asked.first().title, QStringLiteral("Buchungsvorlage aus bisheriger Buchung..."));
    QCOMPARE(dlg->edBuchung->toPlainText(), QStringLiteral("Sekt"));
    // The part's category is split at the colon into main and sub.
    QCOMPARE(dlg->cbKat->currentText(), QStringLiteral("Geschenke"));
    QCOMPARE(dlg->cbUKat->currentText(), QStringLiteral("Kunden"));
    // The payee comes from the split booking, as the parts hold none here.
    QCOMPARE(dlg->cbEmpfaenger->currentText(), QStringLiteral("Laden"));
    QCOMPARE(dlg->edBetrag->text(), QStringLiteral("30"));
    QCOMPARE(dlg->cbMWStProz->currentText(), QString());
    QCOMPARE(dlg->euerText(), QStringLiteral("Geschenke"));
    // No rate: the net amount is the amount.
    QCOMPARE(dlg->lbNetto->text(), QStringLiteral("30"));
    // With no rate there is no VAT.
    QCOMPARE(dlg->lbUSt->text(), QStringLiteral("0,00"));
}

void TestBeleg::helpLinks()
{
    BelegFixture f;
    auto dlg = f.dialog();
    QTest::mouseClick(dlg->lbHelpEUR, Qt::LeftButton);
    // With no EÜR field chosen, the help label opens nothing.
    QVERIFY(f.helpPages.isEmpty());
    dlg->chooseEuer(QStringLiteral("Geschenke"));
    QTest::mouseClick(dlg->lbHelpEUR, Qt::LeftButton);
    dlg->bnHelp->click();
    // The field's help anchor is the number kept with its item; the help button opens the dialog's
    // own page.
    QCOMPARE(f.helpPages, (QStringList{"EURTexte.htm#26", "Buchungsdialog.htm"}));
}

namespace {

// Bookings whose EÜR fields the dialog proposes from, in table order.
void addEuerHistory(DialogFixture& f)
{
    // Büro:Papier is used twice; the later use, Geschenke, is the one proposed.
    f.add({{"Kategorie", "Büro:Papier"}, {"EUER", "Fortbildung, Fachliteratur"}});
    f.add({{"Kategorie", "Büro:Porto"}, {"EUER", "Porto, Telefon, Büromaterial"}});
    f.add({{"Kategorie", "Kfz:Benzin"}, {"EUER", "Tatsächliche KfZ-Kosten und andere Fahrkosten"}});
    f.add({{"Kategorie", "Büro:Papier"}, {"EUER", "Geschenke"}});
    // A subcategory with no EÜR field.
    f.add({{"Kategorie", "Büro:Toner"}});
    // The split booking's own field is no real field; the part's field counts for Reise:Bahn.
    f.add({{"Kategorie", "Splittbuchung"}, {"EUER", "Splitt"},
           {"Splittbuchung", BookingPart({"Fahrkarte", "Reise:Bahn", "30", "30", "0,00", "",
                                          "Verpflegungsmehraufwendungen", ""}).toText()}});
}

} // namespace

void TestBeleg::euerProposedFromLastUse_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("proposed");
    // Each row types a main and a sub category and expects the field of the latest matching
    // booking; an empty sub means the main category alone.
    QTest::newRow("main category") << "Kfz" << "" << "Tatsächliche KfZ-Kosten und andere Fahrkosten";
    QTest::newRow("the last of several uses") << "Büro" << "Papier" << "Geschenke";
    QTest::newRow("main category of several subcategories") << "Büro" << "" << "Geschenke";
    QTest::newRow("a subcategory never used with an EÜR field: its main category")
        << "Büro" << "Toner" << "Geschenke";
    // The older name found in the history is proposed under its present name.
    QTest::newRow("an older field name as today's field") << "Büro" << "Porto" << "Aufwendungen für Telekommunikation";
    QTest::newRow("a part of a split booking") << "Reise" << "Bahn" << "Verpflegungsmehraufwendungen";
    // No booking uses Neu, so nothing is proposed.
    QTest::newRow("a category never used") << "Neu" << "" << "";
}

void TestBeleg::euerProposedFromLastUse()
{
    QFETCH(QString, main);
    QFETCH(QString, sub);
    BelegFixture f;
    addEuerHistory(f);
    auto dlg = f.dialog();
    typeInto(dlg->cbKat->lineEdit(), main);
    typeInto(dlg->cbUKat->lineEdit(), sub);
    QTEST(dlg->euerText(), "proposed");
}

void TestBeleg::euerProposalYieldsToTheUser()
{
    BelegFixture f;
    addEuerHistory(f);
    // A later Kfz booking without a field; it does not clear the proposal from the earlier one.
    f.add({{"Datum", "01.03.2011"}, {"Kategorie", "Kfz:Benzin"}, {"Buchungstext", "Tanken"}, {"Aus", "50,00"}});
    auto dlg = f.dialog();
    // The proposal follows the category while the user has not chosen a field.
    typeInto(dlg->cbKat->lineEdit(), QStringLiteral("Kfz"));
    // A category with history gets its field proposed.
    QCOMPARE(dlg->euerText(), QStringLiteral("Tatsächliche KfZ-Kosten und andere Fahrkosten"));
    dlg->cbKat->lineEdit()->selectAll();
    typeInto(dlg->cbKat->lineEdit(), QStringLiteral("Neu"));
    // A category with no history clears the proposal.
    QCOMPARE(dlg->euerText(), QString());
    dlg->cbKat->lineEdit()->selectAll();
    typeInto(dlg->cbKat->lineEdit(), QStringLiteral("Büro"));
    QCOMPARE(dlg->euerText(), QStringLiteral("Geschenke"));
    // A field the user chose stays.
    QTest::keyClick(dlg->cbEUR, Qt::Key_Down);
    // The Down arrow on the EÜR box counts as the user's choice; after it a change of category no
    // longer changes the field.
    const QString chosen = dlg->euerText();
    QVERIFY(chosen != QLatin1String("Geschenke"));
    dlg->cbKat->lineEdit()->selectAll();
    typeInto(dlg->cbKat->lineEdit(), QStringLiteral("Kfz"));
    QCOMPARE(dlg->euerText(), chosen);

    // A booking opened for editing keeps having none.
    auto edit = f.dialog();
    // The last row is the Kfz booking without a field; loading it proposes nothing.
    edit->loadBooking(f.book.table.rowCount() - 1);
    QCOMPARE(edit->cbKat->currentText(), QStringLiteral("Kfz"));
    QCOMPARE(edit->euerText(), QString());
}

void TestBeleg::euerTextOutsideTheList()
{
    BelegFixture f;
    auto dlg = f.dialog();
    // Item count before any name outside the list is chosen.
    const int items = dlg->cbEUR->count();
    // An older name is kept as it is, and its help page is that of the field it counts on.
    dlg->chooseEuer(QStringLiteral("Porto, Telefon, Büromaterial"));
    QCOMPARE(dlg->euerText(), QStringLiteral("Porto, Telefon, Büromaterial"));
    // A name outside the list is shown as one added item.
    QCOMPARE(dlg->cbEUR->count(), items + 1);
    // Help for the older name goes to the anchor of its present field.
    QTest::mouseClick(dlg->lbHelpEUR, Qt::LeftButton);
    // Another one takes the place of the first: one extra item at most.
    dlg->chooseEuer(QStringLiteral("Selbst benannt"));
    QCOMPARE(dlg->euerText(), QStringLiteral("Selbst benannt"));
    QCOMPARE(dlg->cbEUR->count(), items + 1);
    // A name with no matching field opens the help page without an anchor.
    QTest::mouseClick(dlg->lbHelpEUR, Qt::LeftButton);
    QCOMPARE(f.helpPages, (QStringList{"EURTexte.htm#17", "EURTexte.htm"}));
    dlg->chooseEuer(QStringLiteral("Geschenke"));
    QCOMPARE(dlg->euerText(), QStringLiteral("Geschenke"));
    dlg->chooseEuer(QString());
    // An empty name leaves no field chosen.
    QCOMPARE(dlg->euerText(), QString());
}

void TestBeleg::euerFieldLooksEnabledAndShowsWholeTexts()
{
    BelegFixture f;
    auto dlg = f.dialog();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QComboBox* combo = dlg->cbEUR;
    QVERIFY(combo->isEnabled());
    // Its face is as white as the fields typed into, not grey as a disabled or a button face.
    const auto lightness = [](QWidget* w, QPoint at) { return qGray(w->grab().toImage().pixel(at)); };
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The edit part of the combo, where the chosen text is drawn; lightness is the grey value, 0
    // to 255, of one grabbed pixel.
    const QRect textRect =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // Reference white: the centre of the amount field.
    const int white = lightness(dlg->edBetrag, dlg->edBetrag->rect().center());
    // Each pixel down the middle of the edit part, edges skipped, may be at most 6 grey levels
    // darker than the reference.
    for (int y = textRect.top() + 1; y < textRect.bottom(); ++y)
        QVERIFY2(lightness(combo, QPoint(textRect.center().x(), y)) >= white - 6, qPrintable(QString::number(y)));
    // Every field text fits the closed field and the list.
    const QFontMetrics fm(combo->font());
    // Widest item text at the combo's font.
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    QVERIFY2(textRect.width() >= widest, qPrintable(QStringLiteral("%1 < %2").arg(textRect.width()).arg(widest)));
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    QVERIFY(combo->view()->viewport()->width() >= widest);
    // The open list shows ten rows: its height divided by one row's height, rounded down, is 10.
    QCOMPARE(combo->view()->height() / combo->view()->sizeHintForRow(0), 10);
    combo->hidePopup();
}

QTEST_MAIN(TestBeleg)
#include "tst_bookingdialog.moc"

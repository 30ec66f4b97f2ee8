// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DialogFixture.h"
#include "support/SplitGrid.h"
#include "gui/kit/DateEdit.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/SplitBookingDialog.h"
#include "core/base/Errors.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using Row = QStringList;

// Reads every cell of row r, using an empty string for a cell without an item, so an untouched row
// compares equal to QStringList(8).
QStringList rowOf(const QTableWidget* grid, int r)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return cells;
}

// A part row in the column order of the header row: text, category, gross, net, tax, percent, EÜR
// field, AfA. Gross and net are equal with tax 0,00.
Row part(const QString& gross)
{
    return {"Teil", "Büro:", gross, gross, "0,00", "", "", ""};
}

// What a part dialog saw when it was opened.
struct Seen
{
    QString caption;
    // These start true, so a check on a part dialog that was never opened does not pass by
    // default.
    bool dateEnabled = true;
    bool receiptEnabled = true;
    bool payeeEnabled = true;
    QString receipt;
    QString payee;
};

} // namespace

// Each test builds its own DialogFixture and dialog. Only the scripted prompts stand in for the
// part dialogs and messages.
class TestSplittbuchung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setUp();
    void addButtonNeedsTotal();
    void addingParts();
    void cancelledPartChangesNothing();
    void editPart();
    void deleteParts();
    void okChecks_data();
    void okChecks();
    void typedDate_data();
    void typedDate();
    void loadBooking();
    void sumLineReportsBadAmount();
    void totalWhileTyping();
    void everyAltKeyHasOneTarget();
    void partAddedByKeyboard();
};

void TestSplittbuchung::setUp()
{
    DialogFixture f;
    f.add({{"Beleg", "7"}});
    f.add({{"Beleg", "A12"}});
    f.book.payees = QStringList{QStringLiteral("Post"), QStringLiteral("Markt")};
    SplitBookingDialog dlg(f.book, f.prompts);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Splittbuchung"));
    QCOMPARE(dlg.dtp->date(), QDate(2011, 5, 2));
    // Worked: with receipts 7 and A12 already in the book, the suggested receipt is 8.
    QCOMPARE(dlg.edBeleg->text(), QStringLiteral("8"));
    QCOMPARE(dlg.cbSplittEmpfaenger->count(), 2);
    // The payees come back sorted, with Markt before Post, and none is chosen yet.
    QCOMPARE(dlg.cbSplittEmpfaenger->itemText(0), QStringLiteral("Markt"));
    QCOMPARE(dlg.cbSplittEmpfaenger->currentText(), QString());
    QCOMPARE(rowOf(dlg.sghc3, 0),
             (QStringList{"Buchungstext", "Kategorie", "Aus", "Netto", "MWSt", "Proz", "EÜR-Feld", "AfA"}));
    QCOMPARE(dlg.sgSplitt->rowCount(), 1);
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("-"));
    // The "&z" in this text is the Alt key used by partAddedByKeyboard.
    QCOMPARE(dlg.bnAdd->text(), QStringLiteral("Buchnung hin&zufügen"));
    QStringList menu;
    for (QAction* a : dlg.pmSplitt->actions())
        menu.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(menu, (QStringList{"Einzelbuchung bearbeiten", "-", "Einzelbuchung löschen"}));
}

void TestSplittbuchung::addButtonNeedsTotal()
{
    DialogFixture f;
    SplitBookingDialog dlg(f.book, f.prompts);
    QVERIFY(!dlg.bnAdd->isEnabled());
    QTest::keyClicks(dlg.edSumme, QStringLiteral("1"));
    QVERIFY(dlg.bnAdd->isEnabled());
    // Worked: a total of 1 against parts summing to 0,00 gives a difference of 1,00.
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("0,00 € (Differenz: 1,00)"));
    dlg.edSumme->clear();
    QVERIFY(!dlg.bnAdd->isEnabled());
    // With the total cleared, the label shows only the parts' sum and no difference.
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("0,00 €"));
}

void TestSplittbuchung::addingParts()
{
    DialogFixture f;
    // Set so that a later check can show that adding parts leaves it unchanged.
    f.book.lastBookingDate = QDate(2011, 6, 1);
    SplitBookingDialog dlg(f.book, f.prompts);
    dlg.dtp->setDate(QDate(2011, 1, 9));
    QTest::keyClicks(dlg.edSumme, QStringLiteral("100"));
    QList<Seen> seen;
    const auto answer = [&](const QString& amount, const QString& payee) {
        // amount and payee are copied into the callback because it runs later, during bnAdd's
        // click, after answer has returned.
        f.prompts.answerDialog([&seen, amount, payee](QDialog& d) {
            auto& part = static_cast<BookingDialog&>(d);
            seen.append({part.windowTitle(), part.dtp->isEnabled(), part.edBeleg->isEnabled(),
                         part.cbEmpfaenger->isEnabled(), part.edBeleg->text(), part.cbEmpfaenger->currentText()});
            // The split booking's date, not the date of the last booking.
            if (part.dtp->date() != QDate(2011, 1, 9))
                return int(QDialog::Rejected);
            // The line break is dropped when the part reaches the grid, where the text reads
            // "Zeileeins".
            part.edBuchung->setPlainText(QStringLiteral("Zeile\r\neins"));
            part.cbKat->setEditText(QStringLiteral("Büro"));
            part.cbUKat->setEditText(QStringLiteral("Papier"));
            part.edBetrag->setText(amount);
            part.cbMWStProz->setEditText(QStringLiteral("19"));
            part.chooseEuer(QStringLiteral("Geschenke"));
            part.cbAFA->setText(QStringLiteral("3"));
            if (part.cbEmpfaenger->isEnabled())
                part.cbEmpfaenger->setEditText(payee);
            part.bnOK->click();
            return part.result();
        });
    };
    answer(QStringLiteral("30"), QStringLiteral("Markt"));
    dlg.bnAdd->click();
    answer(QStringLiteral("20"), QStringLiteral("Anderer"));
    dlg.bnAdd->click();
    QVERIFY(f.prompts.allAnswered());

    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].caption, QStringLiteral("Neue Ausgabe buchen... (Splittbuchung), Rest = 100,00"));
    // Worked: the rest falls from 100,00 to 70,00 after the first part of 30.
    QCOMPARE(seen[1].caption, QStringLiteral("Neue Ausgabe buchen... (Splittbuchung), Rest = 70,00"));
    QVERIFY(!seen[0].dateEnabled);
    QVERIFY(!seen[0].receiptEnabled);
    QCOMPARE(seen[0].receipt, dlg.edBeleg->text());
    // The first part's payee becomes the split booking's; later parts show it, disabled.
    QVERIFY(seen[0].payeeEnabled);
    QVERIFY(!seen[1].payeeEnabled);
    QCOMPARE(seen[1].payee, QStringLiteral("Markt"));
    QCOMPARE(dlg.cbSplittEmpfaenger->currentText(), QStringLiteral("Markt"));

    // The first part filled the empty first row; the second was appended.
    QCOMPARE(dlg.sgSplitt->rowCount(), 2);
    // Worked: gross 30 at 19 % gives net 30 / 1,19 = 25,21 and tax 30 − 25,21 = 4,79.
    QCOMPARE(rowOf(dlg.sgSplitt, 0), (QStringList{"Zeileeins", "Büro:Papier", "30", "25,21", "4,79", "19", "Geschenke", "3"}));
    QCOMPARE(rowOf(dlg.sgSplitt, 1).at(2), QStringLiteral("20"));
    // Worked: the parts sum to 30 + 20 = 50,00, and the difference from the total is 100 − 50 =
    // 50,00.
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("50,00 € (Differenz: 50,00)"));
    QCOMPARE(dlg.remaining(), QStringLiteral("50,00"));
    // Parts store nothing and leave the last booking date alone.
    QCOMPARE(f.book.table.rowCount(), 0);
    QCOMPARE(f.book.lastBookingDate, QDate(2011, 6, 1));
}

void TestSplittbuchung::cancelledPartChangesNothing()
{
    DialogFixture f;
    SplitBookingDialog dlg(f.book, f.prompts);
    dlg.edSumme->setText(QStringLiteral("10"));
    f.prompts.answerDialog([](QDialog& d) {
        static_cast<BookingDialog&>(d).edBetrag->setText(QStringLiteral("5"));
        return int(QDialog::Rejected);
    });
    dlg.bnAdd->click();
    QCOMPARE(dlg.sgSplitt->rowCount(), 1);
    // A rejected part dialog leaves the single row empty, even though an amount was typed into it.
    QCOMPARE(rowOf(dlg.sgSplitt, 0), QStringList(8));
}

void TestSplittbuchung::editPart()
{
    DialogFixture f;
    f.add({{"Kategorie", "Büro:Papier"}});
    SplitBookingDialog dlg(f.book, f.prompts);
    dlg.cbSplittEmpfaenger->setEditText(QStringLiteral("Markt"));
    setPartRows(dlg.sgSplitt,
                {part("1"), {"Tinte\rschwarz", "Büro:Tinte", "20", "16,81", "3,19", "19", "Geschenke", "5"}});
    Seen seen;
    QString category, sub, text, euer, afa, net;
    f.prompts.answerDialog([&](QDialog& d) {
        auto& p = static_cast<BookingDialog&>(d);
        seen = {p.windowTitle(), p.dtp->isEnabled(), p.edBeleg->isEnabled(), p.cbEmpfaenger->isEnabled(),
                p.edBeleg->text(), p.cbEmpfaenger->currentText()};
        category = p.cbKat->currentText();
        sub = p.cbUKat->currentText();
        text = p.edBuchung->toPlainText();
        euer = p.euerText();
        afa = p.cbAFA->text();
        net = p.lbNetto->text();
        p.edBetrag->setText(QStringLiteral("40"));
        p.bnOK->click();
        return p.result();
    });
    dlg.sgSplitt->setCurrentCell(1, 0);
    // The current cell is set as well, and the double click is sent as the signal rather than as a
    // mouse event.
    Q_EMIT dlg.sgSplitt->cellDoubleClicked(1, 0);
    QCOMPARE(seen.caption, QStringLiteral("Ausgabe bearbeiten... (Splittbuchung)"));
    QVERIFY(!seen.dateEnabled);
    QVERIFY(!seen.receiptEnabled);
    QVERIFY(!seen.payeeEnabled);
    QCOMPARE(seen.payee, QStringLiteral("Markt"));
    QCOMPARE(category, QStringLiteral("Büro"));
    QCOMPARE(sub, QStringLiteral("Tinte"));
    QCOMPARE(text, QStringLiteral("Tinteschwarz"));
    QCOMPARE(euer, QStringLiteral("Geschenke"));
    QCOMPARE(afa, QStringLiteral("5"));
    // Net is taken over from the row, 16,81, before the amount is changed.
    QCOMPARE(net, QStringLiteral("16,81"));
    // Worked: gross 40 at 19 % gives net 33,61 and tax 6,39, while the other cells of the row are
    // kept.
    QCOMPARE(rowOf(dlg.sgSplitt, 1), (QStringList{"Tinteschwarz", "Büro:Tinte", "40", "33,61", "6,39", "19", "Geschenke", "5"}));
    QCOMPARE(rowOf(dlg.sgSplitt, 0), part("1"));
    // Worked: 1 + 40 = 41,00. With no total typed, no difference is shown.
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("41,00 €"));
}

void TestSplittbuchung::deleteParts()
{
    DialogFixture f;
    SplitBookingDialog dlg(f.book, f.prompts);
    setPartRows(dlg.sgSplitt, {part("1"), part("2"), part("3")});
    dlg.sgSplitt->setCurrentCell(1, 0);
    dlg.onDeletePart();
    QCOMPARE(dlg.sgSplitt->rowCount(), 2);
    QCOMPARE(rowOf(dlg.sgSplitt, 0), part("1"));
    QCOMPARE(rowOf(dlg.sgSplitt, 1), part("3"));
    // Worked: after part 2 is deleted, the sum is 1 + 3 = 4,00.
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("4,00 €"));
    dlg.sgSplitt->setCurrentCell(0, 0);
    dlg.onDeletePart();
    // The last row is emptied, never removed.
    dlg.onDeletePart();
    QCOMPARE(dlg.sgSplitt->rowCount(), 1);
    QCOMPARE(rowOf(dlg.sgSplitt, 0), QStringList(8));
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("0,00 €"));
}

void TestSplittbuchung::okChecks_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("totalAfter");
    const QStringList two{"59,50", "40,50"};
    QTest::newRow("parts match the total") << "Einkauf" << "Markt" << two << "100,00" << "" << true << "100,00";
    // Worked: 59,50 + 40,49 = 99,99, which does not equal 100,00.
    QTest::newRow("parts differ from the total")
        << "Einkauf" << "Markt" << QStringList{"59,50", "40,49"} << "100,00"
        << "Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!" << false << "100,00";
    // Worked: 10,10 + 5,05 = 15,15, which is filled in as the total.
    QTest::newRow("an empty total takes the parts' sum")
        << "Einkauf" << "Markt" << QStringList{"10,10", "5,05"} << "" << "" << true << "15,15";
    QTest::newRow("no description") << "" << "Markt" << two << "100" << "Bitte geben Sie eine zusammenfassende Beschreibung an."
                                    << false << "100";
    QTest::newRow("no payee") << "Einkauf" << "" << two << "100" << "Bitte geben Sie einen Empfänger an." << false << "100";
    QTest::newRow("one part only") << "Einkauf" << "Markt" << QStringList{"100"} << "100"
                                   << "Bitte geben Sie mehrere Einzelbuchungen an." << false << "100";
    // Both the description and the part count are wrong, and only the description message appears,
    // so that check comes first.
    QTest::newRow("no description comes before one part")
        << "" << "" << QStringList{"100"} << "100" << "Bitte geben Sie eine zusammenfassende Beschreibung an." << false
        << "100";
    // A zero sum with no total refuses OK without a message and leaves the total empty.
    QTest::newRow("a zero sum stays open silently") << "Einkauf" << "Markt" << QStringList{"0", "0"} << "" << ""
                                                    << false << "";
    QTest::newRow("a total that is no number")
        << "Einkauf" << "Markt" << two << "100x" << "Bitte geben Sie einen gültigen Betrag ein, z. B. 1428,00." << false
        << "100x";
    QTest::newRow("a total with a third decimal")
        << "Einkauf" << "Markt" << two << "100,000" << bookings::kBadAmountMessage << false << "100,000";
    QTest::newRow("a total with a thousands point")
        << "Einkauf" << "Markt" << QStringList{"1000", "428"} << "1.428,00" << "" << true << "1.428,00";
    QTest::newRow("a part that is no number stays open silently")
        << "Einkauf" << "Markt" << QStringList{"1", "x"} << "1" << "" << false << "1";
}

void TestSplittbuchung::okChecks()
{
    QFETCH(QString, description);
    QFETCH(QString, payee);
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    QFETCH(QString, message);
    QFETCH(bool, accepted);
    DialogFixture f;
    SplitBookingDialog dlg(f.book, f.prompts);
    dlg.edInhalt->setText(description);
    dlg.cbSplittEmpfaenger->setEditText(payee);
    QList<Row> rows;
    for (const QString& a : amounts)
        rows.append(part(a));
    setPartRows(dlg.sgSplitt, rows);
    dlg.edSumme->setText(total);
    // Forgets the prompts from building the dialog, so that only OK's message is compared.
    f.prompts.asked.clear();
    dlg.bnOK->click();
    QCOMPARE(f.prompts.shownTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(dlg.result() == QDialog::Accepted, accepted);
    QTEST(dlg.edSumme->text(), "totalAfter");
    // OK changes no rows, whether or not it accepts.
    QCOMPARE(dlg.sgSplitt->rowCount(), amounts.size());
}

void TestSplittbuchung::typedDate_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("date"); // invalid: refused
    // A two-digit year is read as 2011. The other rows expect a message and an unchanged dialog.
    QTest::newRow("two-digit year") << "4.3.11" << QDate(2011, 3, 4);
    QTest::newRow("31 February is refused") << "31.02.2011" << QDate();
    QTest::newRow("a date without year is refused") << "4.3." << QDate();
}

void TestSplittbuchung::typedDate()
{
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    DialogFixture f;
    SplitBookingDialog dlg(f.book, f.prompts);
    dlg.show();
    // The dialog must be the active window for the typed keys to reach its fields.
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClicks(dlg.edInhalt, QStringLiteral("Einkauf"));
    QTest::keyClicks(dlg.edSumme, QStringLiteral("100"));
    dlg.dtp->setFocus();
    // Ctrl+A selects the date already in the field, so the typed keys replace it.
    QTest::keyClick(dlg.dtp->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg.dtp->lineEdit(), keys);
    QTest::keyClicks(dlg.cbSplittEmpfaenger->lineEdit(), QStringLiteral("Markt"));
    setPartRows(dlg.sgSplitt, {part("60"), part("40")});
    f.prompts.asked.clear();
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
    if (date.isValid()) {
        QVERIFY(f.prompts.shownTexts().isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.splitData().datum, date);
    } else {
        QCOMPARE(f.prompts.shownTexts(), QStringList{QStringLiteral("Bitte geben Sie ein gültiges Datum ein.")});
        QVERIFY(dlg.isVisible());
        // After the refusal the typed text stays in the field, and the description stays too.
        QCOMPARE(dlg.dtp->lineEdit()->text(), keys);
        QCOMPARE(dlg.edInhalt->text(), QStringLiteral("Einkauf"));
    }
}

void TestSplittbuchung::loadBooking()
{
    DialogFixture f;
    // The second part is built by hand with only a text and a category, so its remaining cells
    // load empty.
    const QString parts = BookingPart({"Sekt", "Geschenke:Kunden", "30", "30", "0,00", "", "Geschenke", ""}).toText() +
                          QChar(0x06) + QStringLiteral("Karte") + QChar(0x05) + QStringLiteral("Büro:");
    const int row = f.add({{"Beleg", "5"}, {"Datum", "04.03.2011"}, {"Buchungstext", "Feier"}, {"Aus", "32,00"},
                           {"Empfaenger", "Laden"}, {"Splittbuchung", parts}});
    SplitBookingDialog dlg(f.book, f.prompts);
    dlg.loadBooking(row);
    QCOMPARE(dlg.edInhalt->text(), QStringLiteral("Feier"));
    QCOMPARE(dlg.edSumme->text(), QStringLiteral("32,00"));
    QCOMPARE(dlg.edBeleg->text(), QStringLiteral("5"));
    QCOMPARE(dlg.dtp->date(), QDate(2011, 3, 4));
    QCOMPARE(dlg.cbSplittEmpfaenger->currentText(), QStringLiteral("Laden"));
    QCOMPARE(dlg.sgSplitt->rowCount(), 2);
    // The first part's empty percent cell stays empty after loading.
    QCOMPARE(rowOf(dlg.sgSplitt, 0).at(5), QString());
    QCOMPARE(rowOf(dlg.sgSplitt, 0).at(6), QStringLiteral("Geschenke"));
    QCOMPARE(rowOf(dlg.sgSplitt, 1), (QStringList{"Karte", "Büro:", "", "", "", "", "", ""}));

    // A booking that is no split booking is the first part; a category without subcategory
    // gets its ":".
    const int plain = f.add({{"Datum", "01.03.2011"}, {"Kategorie", "Büro"}, {"Aus", "50,00"}, {"Netto", "50"}});
    // A fresh dialog, so that no rows from the split booking above are carried over.
    SplitBookingDialog convert(f.book, f.prompts);
    convert.loadBooking(plain);
    QCOMPARE(convert.edSumme->text(), QStringLiteral("50,00"));
    QCOMPARE(convert.sgSplitt->rowCount(), 1);
    // Aus and Netto are taken as stored, 50,00 and 50, and "Büro" gets its ":".
    QCOMPARE(rowOf(convert.sgSplitt, 0), (QStringList{"", "Büro:", "50,00", "50", "", "", "", ""}));

    const int bad = f.add({{"Datum", "31.02.2011"}});
    // A stored date of 31 February makes loadBooking throw ConvertError.
    QVERIFY_THROWS_EXCEPTION(ConvertError, convert.loadBooking(bad));
}

void TestSplittbuchung::sumLineReportsBadAmount()
{
    DialogFixture f;
    SplitBookingDialog dlg(f.book, f.prompts);
    setPartRows(dlg.sgSplitt, {part("1"), part("2")});
    dlg.recalculateSums();
    // Worked: 1 + 2 = 3,00.
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("3,00 €"));
    setPartRows(dlg.sgSplitt, {part("1"), part("2.5")});
    dlg.recalculateSums();
    QCOMPARE(f.prompts.shownTexts(), QStringList{QStringLiteral("\"2.5\" is an invalid float")});
    // The bad amount "2.5" is reported once, and the label keeps the sum from before.
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("3,00 €"));
}

void TestSplittbuchung::totalWhileTyping()
{
    DialogFixture f;
    SplitBookingDialog dlg(f.book, f.prompts);
    dlg.show();
    setPartRows(dlg.sgSplitt, {part("1000"), part("400")});
    // "1." on the way to "1.428,00": marked, no difference yet, no message.
    QTest::keyClicks(dlg.edSumme, QStringLiteral("1."));
    QVERIFY(dlg.edSumme->property("zwInvalid").toBool());
    QCOMPARE(dlg.edSumme->toolTip(), QStringLiteral("Kein gültiger Betrag"));
    // "1." is marked through the zwInvalid property and the tooltip. The parts' sum 1400,00 is
    // still shown, with "–" in place of the difference.
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("1400,00 € (Differenz: –)"));
    QTest::keyClicks(dlg.edSumme, QStringLiteral("428,00"));
    QVERIFY(!dlg.edSumme->property("zwInvalid").toBool());
    // Worked: 1428,00 − 1400,00 = 28,00. Typing showed no message at any step.
    QCOMPARE(dlg.lbSumme->text(), QStringLiteral("1400,00 € (Differenz: 28,00)"));
    QVERIFY(f.prompts.asked.isEmpty());
}

void TestSplittbuchung::everyAltKeyHasOneTarget()
{
    DialogFixture f;
    SplitBookingDialog dlg(f.book, f.prompts);
    QStringList texts;
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        texts.append(l->text());
    for (const QPushButton* b : dlg.findChildren<QPushButton*>())
        texts.append(b->text());
    QMap<QChar, QStringList> byKey;
    for (const QString& text : std::as_const(texts)) {
        // Only the first "&" of each text is taken. Its following character, lowercased, is the
        // Alt key, and each key may belong to one text only.
        const qsizetype amp = text.indexOf(u'&');
        if (amp >= 0 && amp + 1 < text.size())
            byKey[text.at(amp + 1).toLower()].append(text);
    }
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(QStringLiteral(" / "))));
}

void TestSplittbuchung::partAddedByKeyboard()
{
    DialogFixture f;
    SplitBookingDialog dlg(f.book, f.prompts);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Alt+S moves the focus, and the "10" typed next lands in the total field, as the caption's
    // "Rest = 10,00" confirms.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    QString opened;
    f.prompts.answerDialog([&](QDialog& d) {
        opened = d.windowTitle();
        return int(QDialog::Rejected);
    });
    // A button's Alt key clicks it once its press is shown.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
    // Waits until the scripted part dialog has been answered, since the button reacts only after
    // its press has been shown.
    QTRY_VERIFY(f.prompts.allAnswered());
    QCOMPARE(opened, QStringLiteral("Neue Ausgabe buchen... (Splittbuchung), Rest = 10,00"));
}

QTEST_MAIN(TestSplittbuchung)
#include "tst_splitbookingdialog.moc"

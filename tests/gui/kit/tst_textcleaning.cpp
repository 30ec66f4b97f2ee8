// SPDX-License-Identifier: GPL-3.0-or-later
// Pasted line breaks and control characters never reach a value: every text field cleans them.
#include "support/DialogFixture.h"
#include "support/MainWindowFixture.h"
#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/SplitBookingDialog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/dialogs/FieldEditorDialog.h"
#include "support/DialogStores.h"
#include "gui/kit/TextCleaning.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

class TestTextCleaning : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanText_data();
    void cleanText();
    void pastedLineBreakInBookingText();
    void fieldsOfAnyDialog();
    void unstorableCharactersInBookingDialog_data();
    void unstorableCharactersInBookingDialog();
    void unstorableCharactersElsewhere();
};

namespace {

// Each character as one key event with its text, as a keyboard or an input method sends it.
void typeText(QWidget* w, const QString& text)
{
    // The loop walks code points, not UTF-16 units, so an emoji outside the Basic Multilingual
    // Plane goes as a single event.
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        // ASCII is sent as its key; other characters have no Qt key and go as Key_unknown carrying
        // only their text.
        if (c < 128) {
            QTest::keyClick(w, char(c));
        } else {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, one, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, one, Qt::NoModifier);
        }
    }
}

void paste(QWidget* w, const QString& text)
{
    // Text goes onto the system clipboard and is inserted with Ctrl+V, so the field's own paste
    // path runs.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

QWidget* inputOf(QWidget* field)
{
    // Keys for an editable combo go to its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return field;
}

QString textOf(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->toPlainText();
    // Every field the tests pass here that is neither a combo nor a plain text edit is a
    // QLineEdit.
    return static_cast<QLineEdit*>(field)->text();
}

} // namespace

void TestTextCleaning::cleanText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("line feed") << QStringLiteral("Rechnung 4711\nBüromaterial")
                               << QStringLiteral("Rechnung 4711 Büromaterial");
    // CR LF becomes one space, not two.
    QTest::newRow("a CR LF pair is one break") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
    QTest::newRow("lone CR and tab") << QStringLiteral("a\rb\tc") << QStringLiteral("a b c");
    // Other control characters are dropped without leaving a space; only line breaks and tabs
    // become spaces.
    QTest::newRow("separators dropped") << QStringLiteral("x\x01" "10\x08" "999\x05\x06") << QStringLiteral("x10999");
    // U+0085, though a line break in Unicode, is dropped like the other C1 controls instead of
    // becoming a space.
    QTest::newRow("DEL and C1 controls dropped") << QStringLiteral("a\x7f" "b\u0085c") << QStringLiteral("abc");
    // U+2028 and U+2029 each become one space.
    QTest::newRow("Unicode line separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a b c");
    // The euro sign, umlauts and the en dash pass unchanged.
    QTest::newRow("ordinary text stays") << QStringLiteral("Über 100 € – ok") << QStringLiteral("Über 100 € – ok");
}

void TestTextCleaning::cleanText()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(cleanFieldText(typed), kept);
}

void TestTextCleaning::pastedLineBreakInBookingText()
{
    DialogFixture f;
    BookingDialog dlg(f.book, f.prompts);
    dlg.setMode(BookingDialog::Mode::NewExpense);
    dlg.env.now = f.now;
    storeDirectly(dlg, f.book);
    QApplication::clipboard()->setText(QStringLiteral("Rechnung 4711\nBüromaterial"));
    dlg.edBuchung->setFocus();
    QTest::keyClick(dlg.edBuchung, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dlg.edBuchung->toPlainText(), QStringLiteral("Rechnung 4711 Büromaterial"));
    // One block means the plain text edit holds no paragraph break at all, not just a wrapped
    // line.
    QCOMPARE(dlg.edBuchung->document()->blockCount(), 1);
    // Typing goes on where the paste ended.
    QTest::keyClicks(dlg.edBuchung, QStringLiteral("!"));
    QCOMPARE(dlg.edBuchung->toPlainText(), QStringLiteral("Rechnung 4711 Büromaterial!"));
    QApplication::clipboard()->setText(QStringLiteral("11\t9"));
    QTest::keyClick(dlg.edBetrag, Qt::Key_V, Qt::ControlModifier);
    // The amount field gets the same cleaning: the tab becomes a space even though "11 9" is no
    // number.
    QCOMPARE(dlg.edBetrag->text(), QStringLiteral("11 9"));
    dlg.edBetrag->clear();
    // The field is cleared and retyped, so OK stores a plain amount.
    QTest::keyClicks(dlg.edBetrag, QStringLiteral("119"));
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    TableFile disk;
    // The ledger is reloaded from its file, so the check covers what was written, not what the
    // dialog holds.
    QVERIFY(ledger::loadLedger(disk, f.book.fileName));
    QCOMPARE(disk.rowCount(), 1);
    QCOMPARE(disk.value(QStringLiteral("Buchungstext"), 0), QStringLiteral("Rechnung 4711 Büromaterial!"));
}

void TestTextCleaning::fieldsOfAnyDialog()
{
    // A dialog that knows nothing of the cleaning gets it all the same.
    QDialog dlg;
    auto* layout = new QVBoxLayout(&dlg);
    auto* edit = new QLineEdit(&dlg);
    auto* combo = new QComboBox(&dlg);
    combo->setEditable(true);
    auto* memo = new QPlainTextEdit(&dlg);
    layout->addWidget(edit);
    layout->addWidget(combo);
    layout->addWidget(memo);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    // The clipboard holds CR LF and a 0x01 character; in all three field kinds the pasted part
    // must become "Zeile 1 Zeile 2".
    QApplication::clipboard()->setText(QStringLiteral("Zeile 1\r\nZeile 2\x01"));
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo->lineEdit()),
                       static_cast<QWidget*>(memo)}) {
        w->setFocus();
        QTest::keyClicks(w, QStringLiteral("A "));
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        // Typing before and after the paste shows that the caret ends right after the pasted text.
        QTest::keyClicks(w, QStringLiteral(" B"));
    }
    const QString expected = QStringLiteral("A Zeile 1 Zeile 2 B");
    QCOMPARE(edit->text(), expected);
    QCOMPARE(combo->currentText(), expected);
    QCOMPARE(memo->toPlainText(), expected);
    // Text filled in by code is cleaned as well.
    edit->setText(QStringLiteral("a\tb"));
    QCOMPARE(edit->text(), QStringLiteral("a b"));
}

void TestTextCleaning::unstorableCharactersInBookingDialog_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored"); // the field of the record line
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("named"); // empty: no message
    QTest::newRow("an arrow typed into the booking text")
        << "edBuchung" << "Buchungstext" << false << "Porto → Büro" << "Porto  Büro" << "„→“ (U+2192)";
    QTest::newRow("an emoji pasted into the booking text")
        << "edBuchung" << "Buchungstext" << true << "Kaffee 😀" << "Kaffee " << "„😀“ (U+1F600)";
    QTest::newRow("Chinese typed into the category")
        << "cbKat" << "Kategorie" << false << "Bü发" << "Bü" << "„发“ (U+53D1)";
    QTest::newRow("an arrow pasted into the payee") << "cbEmpfaenger" << "Empfaenger" << true << "A→B" << "AB"
                                                    << "„→“ (U+2192)";
    QTest::newRow("an arrow pasted into the receipt number") << "edBeleg" << "Beleg" << true << "7→8" << "78"
                                                             << "„→“ (U+2192)";
    QTest::newRow("the euro sign, umlauts and dashes stay")
        << "edBuchung" << "Buchungstext" << false << "Büro – 10 €" << "Büro – 10 €" << "";
}

// What the window shows is what the file holds: a character the file cannot hold is refused as
// it is typed or pasted, and the message names it.
void TestTextCleaning::unstorableCharactersInBookingDialog()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, named);
    DialogFixture f;
    f.book.sorted.sortBy(f.book.table, QStringLiteral("Datum"));
    BookingDialog dlg(f.book, f.prompts);
    dlg.setMode(BookingDialog::Mode::NewExpense);
    dlg.env.now = f.now;
    storeDirectly(dlg, f.book);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Fields are found by object name, so the field column must match the dialog's widget names.
    QWidget* w = dlg.findChild<QWidget*>(field);
    QVERIFY(w);
    inputOf(w)->setFocus();
    if (pasted)
        paste(inputOf(w), text);
    else
        typeText(inputOf(w), text);
    QCOMPARE(textOf(w), kept);
    const QStringList shown = f.prompts.shownTexts();
    if (named.isEmpty()) {
        QCOMPARE(shown, QStringList());
    } else {
        // Exactly one message per refused input, naming the quoted character with its code point
        // and containing "nicht gespeichert".
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(named) && shown.first().contains(QStringLiteral("nicht gespeichert")),
                 qPrintable(shown.first()));
    }
    // Typing goes on.
    typeText(inputOf(w), QStringLiteral("x"));
    // The expected value grows by the typed "x", which must land after the kept text.
    kept += QLatin1Char('x');
    if (field != QLatin1String("edBuchung"))
        typeText(dlg.edBuchung, QStringLiteral("Porto"));
    typeText(dlg.edBetrag, QStringLiteral("5"));
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    TableFile disk;
    QVERIFY(ledger::loadLedger(disk, f.book.fileName));
    // Row 0 of the reloaded file must hold exactly what the window showed.
    QCOMPARE(disk.value(stored, 0), kept);
}

void TestTextCleaning::unstorableCharactersElsewhere()
{
    DialogFixture f;
    // add returns the row index, which the field editor and the final value check use.
    const int row = f.add({{"Datum", "03.01.2011"}, {"Buchungstext", "Porto"}, {"Aus", "5,00"}, {"ID", "1"}});
    f.book.sorted.sortBy(f.book.table, QStringLiteral("Datum"));

    // The split booking's description.
    {
        SplitBookingDialog dlg(f.book, f.prompts);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.edInhalt->setFocus();
        paste(dlg.edInhalt, QStringLiteral("Einkauf → Büro"));
        // The arrow goes and both spaces stay; the one message shown is counted on f.prompts.
        QCOMPARE(dlg.edInhalt->text(), QStringLiteral("Einkauf  Büro"));
        QCOMPARE(f.prompts.shownTexts().size(), 1);
    }
    // A value typed into the field editor's cell.
    {
        bookings::Env env;
        env.now = f.now;
        FieldEditorDialog dlg(f.book, row, f.prompts, env);
        storeDirectly(dlg, f.book, row, env);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QTableWidgetItem* text = nullptr;
        // The loop finds the row whose column 1 reads Buchungstext, and column 2 of that row is
        // its value cell.
        for (int k = 0; k < dlg.sgFields->rowCount(); ++k)
            if (dlg.sgFields->item(k, 1)->text() == QLatin1String("Buchungstext"))
                text = dlg.sgFields->item(k, 2);
        QVERIFY(text);
        dlg.sgFields->setCurrentItem(text);
        dlg.sgFields->editItem(text);
        QWidget* editor = QApplication::focusWidget();
        // The cell editor must be a QLineEdit, so the same cleaning applies inside the table.
        QVERIFY(qobject_cast<QLineEdit*>(editor));
        typeText(editor, QStringLiteral("Porto→Brief"));
        QCOMPARE(static_cast<QLineEdit*>(editor)->text(), QStringLiteral("PortoBrief"));
        // Return commits the editor to the cell before OK is clicked.
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.value("Buchungstext", row), QStringLiteral("PortoBrief"));
        // The count is cumulative over f.prompts: the split dialog's message plus this one make 2.
        QCOMPARE(f.prompts.shownTexts().size(), 2);
    }
    // Names of categories and payees, given in an input query, are refused as a whole.
    {
        TestHome home;
        ScriptedPrompts prompts;
        MainWindow w(home.paths, prompts, [] { return QDateTime(QDate(2011, 6, 15), QTime(12, 0)); });
        // The counts are taken first, so the refused names must add nothing to either list.
        const int categories = w.book().categories.size();
        const int payees = int(w.book().payees.size());
        // Each queued answer is the reply to the input query that the next button click opens.
        prompts.answerText(QStringLiteral("Reise → Bahn"));
        w.findChild<QPushButton*>(QStringLiteral("bnAddMainkat"))->click();
        prompts.answerText(QStringLiteral("Café 😀"));
        w.findChild<QPushButton*>(QStringLiteral("SpeedButton2"))->click();
        // Both queued answers were used, so each button did ask for a name.
        QVERIFY(prompts.allAnswered());
        QCOMPARE(w.book().categories.size(), categories);
        QCOMPARE(int(w.book().payees.size()), payees);
        const QStringList shown = prompts.shownTexts();
        // One message per refused name, each naming its character inside „“ quotes.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].contains(QStringLiteral("„→“")), qPrintable(shown[0]));
        QVERIFY2(shown[1].contains(QStringLiteral("„😀“")), qPrintable(shown[1]));
    }
}

QTEST_MAIN(TestTextCleaning)
#include "tst_textcleaning.moc"

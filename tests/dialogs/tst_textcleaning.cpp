// SPDX-License-Identifier: GPL-3.0-or-later
// Pasted line breaks and control characters never reach a value: every text field cleans them.
#include "DialogFixture.h"
#include "dialogs/fBeleg.h"
#include "mainwindow/TextCleaning.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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
};

// Breaks and tabs become one space each, a CR LF pair counting as one break; other control
// characters are dropped; Unicode line and paragraph separators become spaces; ordinary text, €
// and the en dash included, stays.
void TestTextCleaning::cleanText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("line feed") << QStringLiteral("Rechnung 4711\nBüromaterial")
                               << QStringLiteral("Rechnung 4711 Büromaterial");
    QTest::newRow("a CR LF pair is one break") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
    QTest::newRow("lone CR and tab") << QStringLiteral("a\rb\tc") << QStringLiteral("a b c");
    // The literal is split after each escape so the digits that follow are not read into it:
    // "\x0110" would be one hex escape.
    QTest::newRow("separators dropped") << QStringLiteral("x\x01" "10\x08" "999\x05\x06") << QStringLiteral("x10999");
    // Split after \x7f for the same reason.
    QTest::newRow("DEL and C1 controls dropped") << QStringLiteral("a\x7f" "b\u0085c") << QStringLiteral("abc");
    QTest::newRow("Unicode line separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a b c");
    QTest::newRow("ordinary text stays") << QStringLiteral("Über 100 € – ok") << QStringLiteral("Über 100 € – ok");
}

void TestTextCleaning::cleanText()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(cleanFieldText(typed), kept);
}

// Ctrl+V of a two-line text into the booking text gives one line, typing goes on after it, and the
// cleaned text is what the file holds after OK.
void TestTextCleaning::pastedLineBreakInBookingText()
{
    DialogFixture f;
    Tf_Beleg dlg(f.book, f.prompts);
    dlg.setMode(Tf_Beleg::Mode::NewExpense);
    // The dialog's clock is the fixture's, so the booking gets a fixed date.
    dlg.env.now = f.now;
    QApplication::clipboard()->setText(QStringLiteral("Rechnung 4711\nBüromaterial"));
    dlg.edBuchung->setFocus();
    QTest::keyClick(dlg.edBuchung, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dlg.edBuchung->toPlainText(), QStringLiteral("Rechnung 4711 Büromaterial"));
    // One block: no paragraph break survived in the text edit.
    QCOMPARE(dlg.edBuchung->document()->blockCount(), 1);
    // Typing goes on where the paste ended.
    QTest::keyClicks(dlg.edBuchung, QStringLiteral("!"));
    QCOMPARE(dlg.edBuchung->toPlainText(), QStringLiteral("Rechnung 4711 Büromaterial!"));
    QApplication::clipboard()->setText(QStringLiteral("11\t9"));
    // The amount field cleans a pasted tab to a space as well.
    QTest::keyClick(dlg.edBetrag, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dlg.edBetrag->text(), QStringLiteral("11 9"));
    // Replaced by a plain amount before OK.
    dlg.edBetrag->clear();
    QTest::keyClicks(dlg.edBetrag, QStringLiteral("119"));
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    TcsvList disk;
    QVERIFY(ledger::loadLedger(disk, f.book.fileName));
    QCOMPARE(disk.rowCount(), 1);
    QCOMPARE(disk.GetValue(QStringLiteral("Buchungstext"), 0), QStringLiteral("Rechnung 4711 Büromaterial!"));
}

// Plain Qt widgets with no set-up of their own; each gets "A ", the paste and " B", and CR LF plus
// the \x01 must come out as "A Zeile 1 Zeile 2 B".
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
    // Waits until the window is on screen, so focus and key events reach the fields.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    QApplication::clipboard()->setText(QStringLiteral("Zeile 1\r\nZeile 2\x01"));
    // For the combo box the keys go to its line edit.
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo->lineEdit()),
                       static_cast<QWidget*>(memo)}) {
        w->setFocus();
        QTest::keyClicks(w, QStringLiteral("A "));
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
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

QTEST_MAIN(TestTextCleaning)
#include "tst_textcleaning.moc"

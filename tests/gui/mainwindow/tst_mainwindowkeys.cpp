// SPDX-License-Identifier: GPL-3.0-or-later
// The program by keyboard alone, as the window opens and right after every box and dialog: where
// the keys go, the Alt letters of the menus and of the booking dialog, and its Tab order.
#include "support/Keyboard.h"
#include "support/ShownWindow.h"

#include "gui/dialogs/BookingDialog.h"
#include "gui/dialogs/SplitBookingDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// How the user leaves the grid for a while before coming back with the next key.
enum class Before
{
    Nothing,
    NewExpenseCancelled,
    EditStored,
    DeleteAnsweredNo,
    OpenCancelled,
};

} // namespace

class TestMainKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void delReachesTheGrid_data();
    void delReachesTheGrid();
    void undoRightAfterDeletingWithDel();
    void menuBarAltLettersAreUnique();
    void vatReturnByKeyboard();
    void bookingDialogAltLetters_data();
    void bookingDialogAltLetters();
    void bookingDialogTabOrder_data();
    void bookingDialogTabOrder();
};

void TestMainKeys::delReachesTheGrid_data()
{
    QTest::addColumn<Before>("before");
    QTest::newRow("as the window opens") << Before::Nothing;
    QTest::newRow("after a new expense was cancelled with Esc") << Before::NewExpenseCancelled;
    QTest::newRow("after a booking was edited and stored with Enter") << Before::EditStored;
    QTest::newRow("after the delete question was answered Nein") << Before::DeleteAnsweredNo;
    QTest::newRow("after the open dialog was cancelled") << Before::OpenCancelled;
}

// Del deletes the selected booking as the window opens and when a box or dialog has closed. Every
// box here takes the focus and leaves the window without it, as a real one does.
void TestMainKeys::delReachesTheGrid()
{
    QFETCH(Before, before);
    ShownWindow f;
    QVERIFY(f.active());
    f.prompts.boxesTakeTheFocus = true;
    switch (before) {
    case Before::Nothing:
        break;
    case Before::NewExpenseCancelled:
        f.prompts.answerDialog([](QDialog& d) {
            if (showActive(d))
                press(Qt::Key_Escape);
            return d.result();
        });
        QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
        break;
    case Before::EditStored:
        f.prompts.answerDialog([](QDialog& d) {
            if (showActive(d))
                press(Qt::Key_Return);
            return d.result();
        });
        QVERIFY(press(Qt::Key_B, Qt::ControlModifier));
        break;
    case Before::DeleteAnsweredNo:
        f.prompts.answerAsk(false);
        QVERIFY(press(Qt::Key_Delete));
        break;
    case Before::OpenCancelled:
        f.prompts.answerText(std::nullopt);
        QVERIFY(press(Qt::Key_O, Qt::ControlModifier));
        break;
    }
    QVERIFY(f.prompts.allAnswered());
    const int asked = int(f.prompts.asked.size());
    f.prompts.answerAsk(false);
    QVERIFY(press(Qt::Key_Delete));
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(f.prompts.asked.size(), asked + 1);
    QCOMPARE(f.prompts.asked.last().title, QStringLiteral("Löschen bestätigen"));
    QCOMPARE(f.rows(), 4);
}

// Del, "Ja", and Ctrl+Z at once brings the booking back: the grid has the focus again after the
// question, so the key reaches the window's undo.
void TestMainKeys::undoRightAfterDeletingWithDel()
{
    ShownWindow f;
    QVERIFY(f.active());
    f.prompts.boxesTakeTheFocus = true;
    f.prompts.answerAsk(true);
    QVERIFY(press(Qt::Key_Delete));
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(f.rows(), 3);
    QVERIFY(press(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(f.rows(), 4);
    QCOMPARE(onDisk(f.file).rowCount(), 4);
    QCOMPARE(QApplication::focusWidget(), f.grid());
}

// Each menu has its own Alt letter and no menu uses one twice, on every page of the window.
void TestMainKeys::menuBarAltLettersAreUnique()
{
    ShownWindow f;
    for (const char* page : {"Buchungen", "Kategorien", "Empfaenger", "Auswertung", "Report"}) {
        f.w->showPage(QLatin1String(page));
        QCOMPARE(duplicateAltLetters(f.w.get()), QStringList());
    }
    for (QAction* top : f.w->menuBar()->actions())
        QVERIFY2(!QKeySequence::mnemonic(top->text()).isEmpty(), qPrintable(top->text()));
}

// "Formulare › Umsatzsteuer-Voranmeldung..." without the mouse: Alt+F, the last entry, Enter.
void TestMainKeys::vatReturnByKeyboard()
{
    ShownWindow f;
    QVERIFY(f.active());
    QString opened;
    f.prompts.answerDialog([&](QDialog& d) {
        opened = d.windowTitle();
        return int(QDialog::Rejected);
    });
    QVERIFY(press(Qt::Key_F, Qt::AltModifier));
    QTRY_COMPARE(QApplication::activePopupWidget(), f.w->findChild<QMenu*>(QStringLiteral("mFormulare")));
    QVERIFY(press(Qt::Key_Up));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(opened, QStringLiteral("Umsatzsteuer"));
}

void TestMainKeys::bookingDialogAltLetters_data()
{
    QTest::addColumn<QString>("command"); // the menu entry that opens it
    QTest::addColumn<int>("bookingRow");   // the booking selected before; -1: as the window opens
    QTest::addColumn<QString>("title");
    QTest::newRow("new expense") << "Ausgabe1" << -1 << "Neue Ausgabe";
    QTest::newRow("edit expense") << "Bearbeiten2" << 0 << "Ausgabe bearbeiten";
    QTest::newRow("new income") << "Einnahme1" << -1 << "Neue Einnahme";
    QTest::newRow("edit income") << "Bearbeiten2" << 3 << "Einnahme bearbeiten";
    QTest::newRow("part of a split booking") << "Ausgabegesplittet1" << -1 << "Buchung";
}

// No Alt letter of the booking dialog is used twice, and each label's letter takes the focus to
// its field, whatever the dialog is opened for.
void TestMainKeys::bookingDialogAltLetters()
{
    QFETCH(QString, command);
    QFETCH(int, bookingRow);
    QFETCH(QString, title);
    ShownWindow f;
    QVERIFY(f.active());
    if (bookingRow >= 0)
        f.select(bookingRow);
    QString shownTitle;
    QStringList clashes;
    QStringList missed;
    const auto walk = [&](QDialog& d) {
        auto& dlg = dynamic_cast<BookingDialog&>(d);
        if (!showActive(dlg))
            return int(QDialog::Rejected);
        shownTitle = dlg.lbType->text();
        clashes = duplicateAltLetters(&dlg);
        for (QLabel* label : dlg.findChildren<QLabel*>()) {
            QWidget* field = label->buddy();
            const QKeySequence letter = QKeySequence::mnemonic(label->text());
            if (!field || !field->isVisible() || !field->isEnabled() || letter.isEmpty())
                continue;
            const QKeyCombination combination = letter[0];
            press(combination.key(), combination.keyboardModifiers());
            QWidget* focus = QApplication::focusWidget();
            if (focus != field && !field->isAncestorOf(focus))
                missed << label->text();
        }
        press(Qt::Key_Escape);
        return dlg.result();
    };
    if (command == QLatin1String("Ausgabegesplittet1")) {
        f.prompts.answerDialog([&](QDialog& d) {
            auto& split = dynamic_cast<SplitBookingDialog&>(d);
            split.edInhalt->setText(QStringLiteral("Bürobedarf"));
            split.edSumme->setText(QStringLiteral("30"));
            split.cbSplittEmpfaenger->setEditText(QStringLiteral("Papier Meier"));
            f.prompts.answerDialog(walk);
            split.bnAdd->click();
            return int(QDialog::Rejected);
        });
    } else {
        f.prompts.answerDialog(walk);
    }
    f.w->findChild<QAction*>(command)->trigger();
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(shownTitle, title);
    QCOMPARE(clashes, QStringList());
    QCOMPARE(missed, QStringList());
}

void TestMainKeys::bookingDialogTabOrder_data()
{
    QTest::addColumn<Qt::Key>("command"); // with Ctrl
    QTest::addColumn<QStringList>("order");
    QTest::newRow("expense: the fields row by row, the buttons last")
        << Qt::Key_A
        << QStringList{"dtp",    "edBeleg",    "cbKat", "cbUKat", "bnVorlage", "edBuchung", "cbEmpfaenger", "cbAFA",
                       "edBetrag", "cbMWStProz", "cbEUR", "bnAtt",  "bnHelp",    "bnOK",      "bnESC",        "dtp"};
    QTest::newRow("income: no useful life")
        << Qt::Key_E
        << QStringList{"dtp",        "edBeleg", "cbKat", "cbUKat", "bnVorlage", "edBuchung", "cbEmpfaenger", "edBetrag",
                       "cbMWStProz", "cbEUR",   "bnAtt", "bnHelp", "bnOK",      "bnESC",     "dtp"};
}

// Tab from the date, as the dialog opens, through the whole dialog and round to the date again.
void TestMainKeys::bookingDialogTabOrder()
{
    QFETCH(Qt::Key, command);
    QFETCH(QStringList, order);
    ShownWindow f;
    QVERIFY(f.active());
    QStringList walked;
    f.prompts.answerDialog([&](QDialog& d) {
        if (!showActive(d))
            return int(QDialog::Rejected);
        // Text and amount first, so that Ok takes part.
        press(Qt::Key_X, Qt::AltModifier);
        type(QStringLiteral("Porto"));
        press(Qt::Key_B, Qt::AltModifier);
        type(QStringLiteral("5"));
        press(Qt::Key_D, Qt::AltModifier);
        walked << namedFocus()->objectName();
        // The date box steps through day, month and year before it hands on the focus.
        for (int i = 0; i < 40 && walked.size() < order.size(); ++i) {
            press(Qt::Key_Tab);
            const QString name = namedFocus() ? namedFocus()->objectName() : QString();
            if (name != walked.last())
                walked << name;
        }
        press(Qt::Key_Escape);
        return d.result();
    });
    QVERIFY(press(command, Qt::ControlModifier));
    QVERIFY(f.prompts.allAnswered());
    QCOMPARE(walked, order);
}

QTEST_MAIN(TestMainKeys)
#include "tst_mainwindowkeys.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The program by keyboard alone, as the window opens and right after every box and dialog: where
// the keys go.
#include "support/Keyboard.h"
#include "support/ShownWindow.h"

#include <QAction>
#include <QApplication>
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

QTEST_MAIN(TestMainKeys)
#include "tst_mainwindowkeys.moc"

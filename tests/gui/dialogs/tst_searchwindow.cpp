// SPDX-License-Identifier: GPL-3.0-or-later
// The search window beside the main window: typing, searching, the sum, clicking a result.
#include "support/Keyboard.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "gui/dialogs/SearchWindow.h"
#include "gui/models/BookingModel.h"
#include "gui/pages/BookingPage.h"
#include "gui/mainwindow/MainWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Noon on 15 June 2011, passed to each MainWindow as its clock so that anything it derives from
// the current time is the same on every run.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Four expenses from January 2011. "büro" appears in the text of entry 1 and, upper case, in the
// category of entry 3. "o" appears in entries 1, 3 and 4 but not in "Miete"/"Raum", which gives
// the counts the searches below expect.
const QList<TestBooking> kBookings = {
    {"1", "03.01.2011", "Büromaterial", "Material", "10,00", ""},
    {"2", "05.01.2011", "Miete", "Raum", "500,00", ""},
    {"3", "07.01.2011", "Toner", "BÜRO:Druck", "30,00", ""},
    {"4", "09.01.2011", "Porto", "Post", "1,45", ""},
};

// Selects all and deletes, so the old text never mixes with the new one, then types and presses
// Return to start the search the way a user would. With an empty text only the clearing and Return
// happen.
void searchFor(SearchWindow* s, const QString& text)
{
    s->edFind->selectAll();
    QTest::keyClick(s->edFind, Qt::Key_Backspace);
    typeInto(s->edFind, text);
    QTest::keyClick(s->edFind, Qt::Key_Return);
}

// Clicks the centre of result row i so the click passes through the list view's own mouse
// handling. i must be a row the list's model has.
void clickResult(SearchWindow* s, int i)
{
    const QRect r = s->lbfind->visualRect(s->lbfind->model()->index(i, 0));
    QTest::mouseClick(s->lbfind->viewport(), Qt::LeftButton, {}, r.center());
}

// Reads the booking text of the row the main window has selected. This shows which booking a click
// on a result reached.
QString bookingText(MainWindow& w)
{
    return w.book().table.value(QStringLiteral("Buchungstext"), w.selectedBookingRow());
}

} // namespace

// QTest runs each private slot as one test. Each test builds its own TestHome, ledger and window,
// so no state passes from one test to the next.
class TestSearchWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsAndSelects();
    void resultsSurviveChangedBookings();
    void badAmountKeepsTheLabels();
    void amountsAsShown_data();
    void amountsAsShown();
};

void TestSearchWindow::findsAndSelects()
{
    TestHome home;
    writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kBookings);
    ScriptedPrompts prompts;
    {
        // The window lives in its own block so it is destroyed before the settings are read at the
        // end of the test.
        MainWindow w(home.paths, prompts, fixedNow);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Ctrl+F reaches the window's shortcut only after the window became active on the line
        // above.
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        SearchWindow* s = w.searchWindow();
        QVERIFY(s);
        QVERIFY(s->isVisible());
        QVERIFY(!s->isModal());
        QCOMPARE(s->windowTitle(), QStringLiteral("Suchen..."));
        QCOMPARE(s->cbSearchType->currentText(), QStringLiteral("Ausgaben"));
        QCOMPARE(s->lbResult->text(), QStringLiteral("Gefunden: 0"));
        // The header keeps its own height; the list gets the rest.
        QCOMPARE(s->hc1->height(), s->hc1->sizeHint().height());
        // Four header heights is only a lower bound, to show that the list took the remaining
        // space.
        QVERIFY(s->lbfind->height() > 4 * s->hc1->height());

        // büro finds Büro in the text and BÜRO in the category, of every date.
        searchFor(s, QStringLiteral("büro"));
        // Worked: Büromaterial 10,00 plus Toner 30,00 gives 40,00. Miete and Porto contain no
        // "büro".
        QCOMPARE(s->lbResult->text(), QStringLiteral("Gefunden: 2"));
        QCOMPARE(s->lbSumme->text(), QStringLiteral("Summe: 40,00"));
        QCOMPARE(s->resultTexts(0), (QStringList{"Büromaterial", "03.01.2011", "10,00"}));
        QCOMPARE(s->resultTexts(1), (QStringList{"Toner", "07.01.2011", "30,00"}));
        QVERIFY(s->isVisible());

        // A click selects the booking in the grid and runs the booking click.
        clickResult(s, 1);
        QCOMPARE(bookingText(w), QStringLiteral("Toner"));
        // Toner is the third of the four bookings, so the grid's status label reads "Buchung 3 von
        // 4".
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("osb1"))->text(), QStringLiteral(" Buchung 3 von 4"));

        // The amount column follows the mode chosen now; the list stays until the next search.
        QComboBox* mode = s->cbSearchType;
        // Opens the combo's popup and clicks its first entry, "Einnahmen", as a mouse user would,
        // instead of setting the index directly.
        mode->showPopup();
        QAbstractItemView* popup = mode->view();
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(popup->model()->index(0, 0)).center());
        QCOMPARE(mode->currentText(), QStringLiteral("Einnahmen"));
        QCOMPARE(s->resultCount(), 2);
        // The two expense results are still listed, but their amount cell is empty in the income
        // mode.
        QCOMPARE(s->resultTexts(0).value(2), QString());
        QTest::mouseClick(s->bnStart, Qt::LeftButton);
        // Starting again in the income mode finds nothing, because every booking in kBookings is
        // an expense.
        QCOMPARE(s->lbResult->text(), QStringLiteral("Gefunden: 0"));

        // An empty text finds nothing.
        mode->setCurrentText(QStringLiteral("Ausgaben"));
        searchFor(s, QStringLiteral("toner"));
        // Only Toner contains "toner", so this gives a non-empty list for the empty search to
        // replace.
        QCOMPARE(s->resultCount(), 1);
        searchFor(s, QString());
        QCOMPARE(s->resultCount(), 0);
        QCOMPARE(s->lbResult->text(), QStringLiteral("Gefunden: 0"));
        QCOMPARE(s->lbSumme->text(), QStringLiteral("Summe: 0,00"));

        // Reset empties the list and keeps the labels.
        searchFor(s, QStringLiteral("o"));
        // "o" matches Büromaterial, Toner and Porto.
        QCOMPARE(s->lbResult->text(), QStringLiteral("Gefunden: 3"));
        // A click on Button2 empties the list, while the found label still reads 3.
        QTest::mouseClick(s->Button2, Qt::LeftButton);
        QCOMPARE(s->resultCount(), 0);
        QCOMPARE(s->lbResult->text(), QStringLiteral("Gefunden: 3"));

        // Closing hides the window; the command shows the same one with its results.
        searchFor(s, QStringLiteral("miete"));
        // bnOK only hides the window. The next line shows that onSearch brings back the same
        // object, with its text and its single result.
        QTest::mouseClick(s->bnOK, Qt::LeftButton);
        QVERIFY(!s->isVisible());
        w.onSearch();
        QCOMPARE(w.searchWindow(), s);
        QVERIFY(s->isVisible());
        QCOMPARE(s->resultCount(), 1);
        QCOMPARE(s->edFind->text(), QStringLiteral("miete"));
        // Escape hides the window just as bnOK does.
        QTest::keyClick(s, Qt::Key_Escape);
        QVERIFY(!s->isVisible());
        // Every scripted answer was used and no prompt was left without one.
        QVERIFY(prompts.allAnswered());
    }
    // Its position is stored when the program ends.
    QVERIFY(home.settings().contains("f_Search="));
}

// After the search, result 0 is Büromaterial, 1 is Toner and 2 is Porto. Deleting and re-sorting
// then change both the table rows and the grid rows under them.
void TestSearchWindow::resultsSurviveChangedBookings()
{
    TestHome home;
    writeLedger(home.data(QStringLiteral("Zettelwald.zwk")), kBookings);
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.onSearch();
    SearchWindow* s = w.searchWindow();
    searchFor(s, QStringLiteral("o")); // Büromaterial, Toner, Porto
    QCOMPARE(s->resultCount(), 3);

    // Delete Büromaterial: every later booking moves up one table row.
    w.bookingPage()->selectGridRow(w.book().sorted.gridRowOfRow(0));
    // Answers yes to the confirmation that onDeleteBooking asks before it deletes.
    prompts.answerAsk(true);
    w.onDeleteBooking();
    QCOMPARE(w.book().table.rowCount(), 3);
    // Sort the grid by amount.
    w.onHeaderClicked(6);

    // Porto moved from table row 3 to 2 and, after the sort, to another grid row, yet result 2
    // still reaches it.
    clickResult(s, 2);
    QCOMPARE(bookingText(w), QStringLiteral("Porto"));
    clickResult(s, 1);
    QCOMPARE(bookingText(w), QStringLiteral("Toner"));
    // The deleted booking is drawn empty and selects nothing.
    QCOMPARE(s->resultTexts(0), QStringList());
    clickResult(s, 0);
    QCOMPARE(bookingText(w), QStringLiteral("Toner"));
    QVERIFY(prompts.allAnswered());
}

// The middle booking uses a period as its decimal sign, which the amount parsing refuses.
void TestSearchWindow::badAmountKeepsTheLabels()
{
    TestHome home;
    writeLedger(home.data(QStringLiteral("Zettelwald.zwk")),
                {{"1", "03.01.2011", "Porto A", "Post", "1,00", ""},
                 {"2", "04.01.2011", "Porto B", "Post", "2.50", ""},
                 {"3", "05.01.2011", "Porto C", "Post", "3,00", ""}});
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    // Drops whatever was asked while the window opened, so that only the search's prompts are
    // compared.
    prompts.asked.clear();
    w.onSearch();
    SearchWindow* s = w.searchWindow();
    searchFor(s, QStringLiteral("porto"));
    QCOMPARE(prompts.shownTexts(), QStringList{QStringLiteral("\"2.50\" is an invalid float")});
    // Only one of the three Porto bookings is listed, and the two labels keep the texts they had
    // before this search.
    QCOMPARE(s->resultCount(), 1);
    QCOMPARE(s->lbResult->text(), QStringLiteral("Gefunden: 0"));
    QCOMPARE(s->lbSumme->text(), QStringLiteral("Summe:"));
}

// Worked rows: "1.428,00" matches the Laptop's 1428,00. "porto" finds 84,00 + 0,30 = 84,30. "büro"
// matches the categories Büro and Büro:Porto, giving 1428 + 84 = 1512, shown as "1.512,00".
void TestSearchWindow::amountsAsShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("sum");
    QTest::newRow("an amount typed with a thousands point") << "1.428,00" << 1 << "Summe: 1.428,00";
    QTest::newRow("a sum with one significant decimal") << "porto" << 2 << "Summe: 84,30";
    QTest::newRow("a whole sum above a thousand") << "büro" << 2 << "Summe: 1.512,00";
}

// The search takes amounts as the window shows them, and shows its sum the same way.
void TestSearchWindow::amountsAsShown()
{
    QFETCH(QString, typed);
    QFETCH(int, found);
    TestHome home;
    writeLedger(home.data(QStringLiteral("Zettelwald.zwk")),
                {{"1", "03.01.2011", "Laptop", "Büro", "1428,00", ""},
                 {"2", "04.01.2011", "Porto", "Büro:Porto", "84,00", ""},
                 {"3", "05.01.2011", "Porto", "Post", "0,30", ""}});
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, fixedNow);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    SearchWindow* s = w.searchWindow();
    QVERIFY(s);
    searchFor(s, typed);
    QCOMPARE(s->resultCount(), found);
    QCOMPARE(s->lbResult->text(), QStringLiteral("Gefunden: %1").arg(found));
    // Compares the sum label with the "sum" column of the current data row.
    QTEST(s->lbSumme->text(), "sum");
}

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"

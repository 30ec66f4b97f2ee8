// SPDX-License-Identifier: GPL-3.0-or-later
// The report page in the main window: entered from the toolbar, rebuilt on a period change,
// its cells drawn by the amount rules.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "gui/dialogs/CalculationPeriodDialog.h"
#include "gui/pages/ReportGrid.h"
#include "gui/pages/ReportPage.h"
#include "gui/mainwindow/MainWindow.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Fixed clock handed to MainWindow, so the report's year does not depend on the day the test runs;
// the tests below expect it to open on 2011.
QDateTime fixedNow()
{
    return QDateTime(QDate(2011, 11, 20), QTime(10, 0));
}

// Bookings as "Datum|EUER|Aus|Netto|MWSt|AfA", a split booking with "|Splittbuchung" after them.
void writeReportLedger(const QString& fileName, const QStringList& bookings)
{
    // Each booking becomes one row. Fields missing at the end of a string are written empty,
    // because QStringList::value returns an empty string past the end.
    TableFile table;
    ledger::newLedger(table);
    const QStringList fields{"Datum", "EUER", "Aus", "Netto", "MWSt", "AfA", "Splittbuchung"};
    int id = 1;
    for (const QString& b : bookings) {
        const QStringList v = b.split(u'|');
        QString line;
        for (int i = 0; i < fields.size(); ++i)
            table.appendValue(line, fields[i], v.value(i));
        // Beleg and ID both take the same counter, so the second booking has Beleg 2 and ID 2.
        // That is the Beleg number emptyDateIsReported expects in its message.
        table.appendValue(line, QStringLiteral("Beleg"), QString::number(id));
        // A booking counts as a split booking only when its seventh field holds text. Every other
        // booking is filed under the same plain category.
        table.appendValue(line, QStringLiteral("Kategorie"),
                          v.value(6).isEmpty() ? QStringLiteral("Büro") : QStringLiteral("Splittbuchung"));
        table.appendValue(line, QStringLiteral("ID"), QString::number(id++));
        table.appendRow(line);
    }
    table.saveToFile(fileName);
}

// The 2011 bookings add up to 1200 + 1000 = 2200 net and 1428 + 1190 = 2618 gross, the totals
// enteringShowsTheYearsLines checks. The 2010 trade tax is left out of those totals.
const QStringList kExamples{
    "30.06.2011|AfA bewegl. Wirtschaftsgüter|1428,00|1200,00|228,00|3",
    "12.08.2011|GWG-Sammelposten (150-1000)|1190,00|1000,00|190,00|",
    "03.03.2010|Gewerbesteuer|500,00|500,00||",
};

// Window is declared last, so it is destroyed before home and prompts, which are handed to its
// constructor.
struct Window
{
    TestHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> w;

    // The ledger is written into the data folder before the window is built, so the window already
    // finds it when it starts up.
    explicit Window(const QStringList& bookings)
    {
        writeReportLedger(home.data(QStringLiteral("Zettelwald.zwk")), bookings);
        w = std::make_unique<MainWindow>(home.paths, prompts, fixedNow);
        w->resize(1000, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    ReportPage* page() const { return w->reportPage(); }
    void enterReport() const
    {
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("bnReport")), Qt::LeftButton);
    }
    // gridRow counts from 1 and is read at model row gridRow - 1. So cell(8, 3) gives the same
    // value as reportData().grid[8][3], and the grid has one row more than the model (37 against
    // 36).
    QString cell(int gridRow, int column) const
    {
        return page()->sgReport->model()->index(gridRow - 1, column).data().toString();
    }
    // Whether any pixel of the cell's drawing is red.
    bool drawnRed(int gridRow, int column) const
    {
        QTableView* grid = page()->sgReport;
        const QModelIndex index = grid->model()->index(gridRow - 1, column);
        QCoreApplication::processEvents(); // the view lays out the new rows
        // visualRect only gives a useful area for a cell inside the viewport. Scrolling first
        // keeps low rows such as 36 from grabbing an empty image.
        grid->scrollTo(index);
        const QRect r = grid->visualRect(index);
        const QImage image = grid->viewport()->grab(r).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    }
};

} // namespace

class TestReportPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enteringShowsTheYearsLines();
    void amountCells_data();
    void amountCells();
    void periodChangeOnThePageRebuildsIt();
    void emptyDateIsReported();
    void expensesWithoutAFieldAreNamed_data();
    void expensesWithoutAFieldAreNamed();
    void layout();
};

// Enters the report with the three example bookings and checks its heading, size, single lines,
// totals and data grid.
void TestReportPage::enteringShowsTheYearsLines()
{
    Window win(kExamples);
    // Nothing is built before the page is entered.
    QCOMPARE(win.page()->sgReport->model()->rowCount(), 0);
    win.enterReport();
    QCOMPARE(win.w->activePage(), QStringLiteral("Report"));
    QCOMPARE(win.page()->lbReport->text(), QStringLiteral("Report EÜR-Betriebsausgaben ( 2011 )"));
    QCOMPARE(win.page()->sgReport->model()->rowCount(), 36);
    QCOMPARE(win.page()->sgReport->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Summe Brutto"));
    // Depreciation of a purchase in June over three years, seven months of it this year, and the pool over five.
    QCOMPARE(win.cell(8, 1), QStringLiteral("AfA bewegl. Wirtschaftsgüter"));
    QCOMPARE(win.cell(8, 2), QStringLiteral("1200,00"));
    // 1200 over three years is 400 a year, and June to December is seven months: 400 * 7 / 12 =
    // 233,33.
    QCOMPARE(win.cell(8, 3), QStringLiteral("233,33"));
    QCOMPARE(win.cell(8, 4), QStringLiteral("1428,00"));
    QCOMPARE(win.cell(12, 0), QStringLiteral("34,137"));
    QCOMPARE(win.cell(12, 2), QStringLiteral("1000,00"));
    // The pool item is spread over five years with no monthly share: 1000 / 5 = 200,00.
    QCOMPARE(win.cell(12, 3), QStringLiteral("200,00"));
    // The 2010 booking is outside the year.
    QCOMPARE(win.cell(31, 2), QStringLiteral("0,00"));
    QCOMPARE(win.cell(36, 1), QStringLiteral("Summe über alles:"));
    QCOMPARE(win.cell(36, 2), QStringLiteral("2200,00"));
    QCOMPARE(win.cell(36, 4), QStringLiteral("2618,00"));
    QCOMPARE(win.page()->reportData().grid.size(), 37);
    QCOMPARE(win.page()->reportData().grid[8][3], QStringLiteral("233,33"));
    // Building the report asks nothing and shows nothing.
    QVERIFY(win.prompts.asked.isEmpty());
}

// row and column use the same 1-based rows as Window::cell. shown is the text the delegate makes
// from the raw cell, and red says whether the drawn cell holds red pixels.
void TestReportPage::amountCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");
    QTest::newRow("an amount is red with the euro sign") << 8 << 2 << "1200,00 €" << true;
    QTest::newRow("a line without bookings shows a dash") << 17 << 2 << "-" << false;
    QTest::newRow("a line without depreciation shows nothing") << 17 << 3 << "" << false;
    QTest::newRow("the total is drawn like a line") << 36 << 4 << "2618,00 €" << true;
    QTest::newRow("the total has no depreciation") << 36 << 3 << "" << false;
}

void TestReportPage::amountCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, shown);
    QFETCH(bool, red);
    Window win(kExamples);
    win.enterReport();
    // The text is checked through ReportDelegate::amountText and the colour through the pixels, so
    // both the formatting rule and the actual drawing are tested.
    QCOMPARE(ReportDelegate::amountText(win.cell(row, column)).text, shown);
    QCOMPARE(win.drawnRed(row, column), red);
}

void TestReportPage::periodChangeOnThePageRebuildsIt()
{
    Window win(kExamples);
    win.enterReport();
    // The answer is queued before the button is clicked. The lambda runs when the page opens the
    // dialog, types 2010 as the year and confirms it.
    win.prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<CalculationPeriodDialog&>(d);
        dlg.dtYear2->selectAll();
        QTest::keyClicks(dlg.dtYear2, QStringLiteral("2010"));
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("bnOk")), Qt::LeftButton);
        return dlg.result();
    });
    QTest::mouseClick(win.page()->bnCalcTime1, Qt::LeftButton);
    // allAnswered proves that the click really opened the period dialog.
    QVERIFY(win.prompts.allAnswered());
    QCOMPARE(win.page()->lbReport->text(), QStringLiteral("Report EÜR-Betriebsausgaben ( 2010 )"));
    // The 2010 trade tax carries no VAT, so its net and gross are both 500,00, and it alone makes
    // up the total.
    QCOMPARE(win.cell(31, 2), QStringLiteral("500,00"));
    QCOMPARE(win.cell(31, 4), QStringLiteral("500,00"));
    QCOMPARE(win.cell(8, 2), QStringLiteral("0,00"));
    QCOMPARE(win.cell(36, 2), QStringLiteral("500,00"));
}

void TestReportPage::emptyDateIsReported()
{
    // The second booking has no date. The first one is valid, so any sum that skipped the bad
    // booking would show 100,00.
    Window win({"30.06.2011|Gewerbesteuer|100,00|100,00||", "|Gewerbesteuer|50,00|50,00||"});
    win.prompts.asked.clear(); // the start-up calculation stops at the same date
    win.enterReport();
    // Exactly one message, naming the booking that has no date.
    QCOMPARE(win.prompts.shownTexts(), QStringList{QStringLiteral("Buchung Beleg 2 (Zeile 1): Datum fehlt.")});
    // No line shows a sum that leaves the booking out.
    QCOMPARE(win.cell(31, 2), QString());
    QCOMPARE(win.cell(36, 2), QString());
}

// The report says which expenses of the year it leaves out for want of an EÜR field: their
// number and gross sum, split parts counted one by one.
void TestReportPage::expensesWithoutAFieldAreNamed_data()
{
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QString>("shown"); // empty: no note
    const auto part = [](const char* text, const char* aus, const char* euer) {
        return QStringList{QString::fromUtf8(text), QStringLiteral("Büro:Porto"), QString::fromUtf8(aus),
                           QString::fromUtf8(aus), QString(), QString(), QString::fromUtf8(euer), QString()}
            .join(QChar(5));
    };
    QStringList sixteen = kExamples;
    for (int i = 0; i < 15; ++i)
        sixteen << QStringLiteral("%1.05.2011||50,00|42,02|7,98|").arg(i + 1, 2, 10, QLatin1Char('0'));
    sixteen << QStringLiteral("20.05.2011||484,56|484,56||");

    QTest::newRow("every expense on a line") << kExamples << QString();
    QTest::newRow("one without") << (kExamples + QStringList{"15.05.2011||11,90|10,00|1,90|"})
                                 << "1 Buchung ohne EÜR-Bezugsfeld (11,90 €) ist nicht enthalten.";
    QTest::newRow("sixteen, with a thousands point")
        << sixteen << "16 Buchungen ohne EÜR-Bezugsfeld (1.234,56 €) sind nicht enthalten.";
    // Irgendwas is not a line of the report, so its 20,00 is counted. The 2010 booking lies
    // outside the year, and the third has an empty Aus, so neither is counted.
    QTest::newRow("a text of no line counts; another year and no expense do not")
        << QStringList{"01.02.2011|Irgendwas|20,00|20,00||", "01.02.2010||30,00|30,00||", "01.02.2011|||5,00||"}
        << "1 Buchung ohne EÜR-Bezugsfeld (20,00 €) ist nicht enthalten.";
    // The parts hold 100,00 for Gewerbesteuer, then 50,00 and 25,00 with no field. That gives 2
    // bookings and 75,00, while the 100,00 goes to its own line.
    QTest::newRow("split parts one by one")
        << QStringList{"01.04.2011|Splitt|175,00|175,00||Splitt|"
                       + QStringList{part("Steuer", "100,00", "Gewerbesteuer"), part("Marken", "50,00", ""),
                                     part("Papier", "25,00", "")}
                             .join(QChar(6))}
        << "2 Buchungen ohne EÜR-Bezugsfeld (75,00 €) sind nicht enthalten.";
}

void TestReportPage::expensesWithoutAFieldAreNamed()
{
    QFETCH(QStringList, bookings);
    QFETCH(QString, shown);
    Window win(bookings);
    win.enterReport();
    QLabel* note = win.page()->lbWithoutField;
    QCOMPARE(note->isVisible(), !shown.isEmpty());
    QCOMPARE(note->text(), shown);
    // The label and report::withoutFieldText must agree, so the note is checked both as shown and
    // as computed from the data.
    QCOMPARE(report::withoutFieldText(win.page()->reportData()), shown);
    if (QTest::currentDataTag() == QLatin1String("split parts one by one"))
        QCOMPARE(win.cell(31, 2), QStringLiteral("100,00")); // the part with a field is on its line
    // A missing EÜR field goes only into the note, never into a message.
    QVERIFY(win.prompts.shownTexts().isEmpty());

    // Another year without such expenses: the note goes.
    win.prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<CalculationPeriodDialog&>(d);
        dlg.dtYear2->selectAll();
        QTest::keyClicks(dlg.dtYear2, QStringLiteral("2009"));
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("bnOk")), Qt::LeftButton);
        return dlg.result();
    });
    // None of the bookings falls in 2009, so rebuilding for that year has to hide the label again.
    QTest::mouseClick(win.page()->bnCalcTime1, Qt::LeftButton);
    QVERIFY(!note->isVisible());
}

// Columns 0, 2, 3 and 4 have their own widths, and column 1 takes whatever the viewport leaves,
// before and after a resize.
void TestReportPage::layout()
{
    Window win(kExamples);
    win.enterReport();
    QTableView* grid = win.page()->sgReport;
    const auto others = [grid] {
        return grid->columnWidth(0) + grid->columnWidth(2) + grid->columnWidth(3) + grid->columnWidth(4);
    };
    QCOMPARE(grid->columnWidth(0), 64);
    QCOMPARE(grid->columnWidth(4), 116);
    QCOMPARE(grid->columnWidth(1), grid->viewport()->width() - others());
    win.w->resize(1300, 800);
    // QTRY_COMPARE waits, because the widths are only set again once the resize has been handled.
    QTRY_COMPARE(grid->columnWidth(1), grid->viewport()->width() - others());
    QCOMPARE(grid->rowHeight(3), 18);

    // A click selects the whole row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(5, 2)).center());
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    // selectedRows lists only rows whose every column is selected, so one entry at row 5 shows
    // that the click on a single cell took the whole row.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().row(), 5);
    QVERIFY(win.page()->sbPrint1->isEnabled()); // prints the EÜR list
}

QTEST_MAIN(TestReportPage)
#include "tst_reportpage.moc"

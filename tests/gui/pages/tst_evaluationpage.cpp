// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation page in the main window, worked through its controls.
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "gui/kit/DateEdit.h"
#include "gui/dialogs/DateRangeDialog.h"
#include "gui/dialogs/CategoryChooser.h"
#include "gui/pages/BookingPage.h"
#include "gui/pages/CategoryPage.h"
#include "gui/pages/EvaluationChart.h"
#include "gui/pages/EvaluationGrids.h"
#include "gui/pages/EvaluationPage.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/storage/TextFiles.h"

#include <QAbstractItemView>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QDateTime fixedNow()
{
    // Returns one fixed moment, 15.06.2011 at noon, so that the window's notion of today is the
    // same on every run: "Aktuelles Jahr" is 2011, and "tomorrow" in the whole-span range is
    // 16.06.2011.
    return QDateTime(QDate(2011, 6, 15), QTime(12, 0));
}

// Bookings as "Beleg|Datum|Buchungstext|Kategorie|Aus|Netto|Splittbuchung".
void writeEvaluationLedger(const QString& fileName, const QStringList& bookings)
{
    // Builds a fresh ledger table in memory, adds one row per booking string and only then writes
    // the file, so an empty list still gives a ledger with no bookings.
    TableFile table;
    ledger::newLedger(table);
    const QStringList fields{"Beleg", "Datum", "Buchungstext", "Kategorie", "Aus", "Netto", "Splittbuchung"};
    int id = 1;
    for (const QString& b : bookings) {
        // The split booking's parts use the characters 5 and 6 as separators rather than '|', so
        // splitting on '|' leaves the parts string whole in the last field.
        const QStringList v = b.split(u'|');
        QString line;
        // v.value(i) yields an empty string for a missing field, so a booking with fewer than
        // seven fields gets empty values for the rest.
        for (int i = 0; i < fields.size(); ++i)
            table.appendValue(line, fields[i], v.value(i));
        // Every booking gets tax "0" and an ID counted up from 1 in list order, so IDs match the
        // bookings' positions plus one.
        table.appendValue(line, QStringLiteral("MWSt"), QStringLiteral("0"));
        table.appendValue(line, QStringLiteral("ID"), QString::number(id++));
        table.appendRow(line);
    }
    table.saveToFile(fileName);
}

// Encodes split parts: the fields of each part are joined with character 5 and the parts with
// character 6. For example, two parts of eight fields each give one string with seven 5s per part
// and a single 6 between them.
QString parts(const QList<QStringList>& list)
{
    QStringList joined;
    for (const QStringList& p : list)
        joined << p.join(QChar(5));
    return joined.join(QChar(6));
}

// Table rows 0 to 5. Main categories: Auto, Büro, Hobby, Reisen.
const QStringList kLedger{
    "1|05.03.2011|Briefmarken|Büro:Porto|11,90|10,00|",
    "2|15.10.2011|Tanken|Auto:Benzin|59,50|50,00|",
    "3|01.07.2011|Einkauf|Splittbuchung|1309,00|1100,00|"
        + parts({{"Rechner", "Büro:Technik", "1190,00", "1000,00", "190,00", "19", "", "3"},
                 {"Fahrt", "Reisen", "119,00", "100,00", "19,00", "19", "", ""}}),
    "4|20.02.2011|Zug|Reisen|23,80|20,00|",
    "5|10.05.2010|alt|Auto|100,00|100,00|",
    "6|11.11.2010|Modellbahn|Hobby|80,00|80,00|",
};

// Sets up the main window over a test home with the given ledger and category file, and gives the
// tests short ways to click, run and read back the evaluation page.
struct Window
{
    // Members are destroyed in reverse order of declaration, so the window goes first, then the
    // scripted prompts, then the home it reads from.
    TestHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> w;
    EvaluationPage* page = nullptr;

    explicit Window(const QStringList& bookings = kLedger,
                    const QStringList& categoryFile = {"Auto", "Auto:Benzin", "Büro", "Büro:Porto", "Büro:Technik",
                                                       "Hobby", "Reisen"})
    {
        // The files must exist before the window is built, because the window reads them on
        // construction; the defaults list every category the ledger uses.
        writeEvaluationLedger(home.data(QStringLiteral("Zettelwald.zwk")), bookings);
        saveTextFile(home.data(QStringLiteral("StdKat.dat")), categoryFile);
        w = std::make_unique<MainWindow>(home.paths, prompts, fixedNow);
        // A fixed size keeps the chart and grid geometry that the clicks and pixel checks rely on
        // the same between runs.
        w->resize(1100, 760);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The page is looked up only after the window is shown and exposed, so later clicks land
        // on visible widgets.
        page = w->findChild<EvaluationPage*>();
        QVERIFY(page);
    }
    void click(const char* toolButton) const
    {
        QTest::mouseClick(w->findChild<QToolButton*>(QLatin1String(toolButton)), Qt::LeftButton);
    }
    // Enters the page with its toolbar button, then presses "Aktualisieren", so the result
    // reflects an explicit run as well as the automatic one.
    void enterAndRun() const
    {
        click("bnAusw");
        QTest::mouseClick(page->bnUpdate, Qt::LeftButton);
    }
    // Reads the page's current entries as "name=sum" in their stored order; the tests show that
    // order is alphabetical by name.
    QStringList sums() const
    {
        QStringList out;
        for (const evaluation::CategoryEntry& e : page->view().entries)
            out << e.name + QLatin1Char('=') + e.sum;
        return out;
    }
    // Returns the text of one column of the booking result grid, one string per row from top to
    // bottom.
    QStringList resultColumn(int column) const
    {
        QStringList out;
        const QAbstractItemModel* m = page->sgResult->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    // Label and colour name of every bar, top to bottom.
    QStringList bars() const
    {
        QStringList out;
        for (QAbstractSeries* s : page->chart()->series())
            for (QBarSet* set : static_cast<QHorizontalStackedBarSeries*>(s)->barSets())
                out << set->label() + QLatin1Char('/') + set->color().name();
        return out;
    }
};

// Picks an entry from a drop-down list as a user does: open it, move with the arrow keys, Enter.
void choose(QComboBox* combo, const QString& text)
{
    // Fails the test early when the text is not offered at all, before any click is made.
    const int target = combo->findText(text);
    QVERIFY(target >= 0);
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* view = combo->view();
    // The popup opens asynchronously, so the check waits until the view is visible before keys are
    // sent.
    QTRY_VERIFY(view->isVisible());
    // The arrow keys move the current row one step at a time from wherever it starts until it
    // reaches the target; for example, from row 0 to "Zeitraum..." at row 3 takes three Down
    // presses.
    while (view->currentIndex().row() < target)
        QTest::keyClick(view, Qt::Key_Down);
    while (view->currentIndex().row() > target)
        QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    // Waiting for the popup to close makes sure the choice, and whatever it triggers, has been
    // handled before the caller goes on.
    QTRY_VERIFY(!view->isVisible());
}

void typeDate(DateEdit* edit, const QString& text)
{
    // Selecting everything first makes the typed text replace the date already shown instead of
    // being inserted into it.
    edit->lineEdit()->selectAll();
    QTest::keyClicks(edit->lineEdit(), text);
}

} // namespace

// Each private slot is run by QtTest as a test case, and a slot ending in "_data" supplies the
// rows for the test of the same name; every test builds its own Window, so no state carries over
// from one test to the next.
class TestEvaluationPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enteringShowsTheResult();
    void chartFollowsACategoryRename();
    void splitPartsCountInTheirOwnCategories();
    void netAndGross();
    void zeroSumHasNoBar();
    void untickedEntryDropsOutAtTheNextRun();
    void goToBookingAfterSorting();
    void chartSaved_data();
    void chartSaved();
    void chartCopied();
    void ledgerCategoriesCountFromTheStart();
    void chosenFilterGivesTheExtension_data();
    void chosenFilterGivesTheExtension();
    void failedChartWriteIsShown();
    void badDateKeepsThePartialResultAndSaysSo();
    void dateRange();
    void categoryModes();
};

void TestEvaluationPage::enteringShowsTheResult()
{
    Window win;
    QCOMPARE(win.page->lbAuswertungSumme->text(), QStringLiteral("Summe:"));
    win.click("bnAusw");
    QCOMPARE(win.w->activePage(), QStringLiteral("Auswertung"));
    QCOMPARE(win.page->cbTime->currentText(), QStringLiteral("Aktuelles Jahr"));
    QCOMPARE(win.page->cbTime->count(), 10);
    QCOMPARE(win.page->cbKat->currentText(), QStringLiteral("Alle Hauptkategorien"));
    // Hobby is offered even though it has no 2011 bookings, so the four main categories are Auto,
    // Büro, Hobby and Reisen.
    QCOMPARE(win.page->cbKat->count(), 6); // the two modes and four main categories
    QVERIFY(win.page->cbNetto->isChecked());
    // The result of these choices, without "Aktualisieren".
    QCOMPARE(win.sums(), (QStringList{"Auto=50", "Büro=1010", "Hobby=0", "Reisen=120"}));
    // 50 + 1010 + 0 + 120 = 1180, all net amounts from 2011; the 2010 bookings do not count.
    QCOMPARE(win.page->lbAuswertungSumme->text(), QStringLiteral("Summe: 1180,00 €"));
    // Five rows come from four 2011 bookings, because the split booking gives one row per part.
    QCOMPARE(win.page->sgResult->model()->rowCount(), 5);
    QCOMPARE(win.bars(), (QStringList{"Auto/#c0dcc0", "Büro/#ffffff", "Reisen/#00ffff"}));
    QVERIFY(win.prompts.asked.isEmpty());
}

// A main category renamed on the category page, with its bookings: the chart and the table show
// the new name when the page is entered again, and nothing under the old one.
void TestEvaluationPage::chartFollowsACategoryRename()
{
    Window win;
    win.click("bnAusw");
    QVERIFY(win.bars().contains(QStringLiteral("Büro/#ffffff")));

    win.click("bnKat");
    auto* categories = win.w->findChild<CategoryPage*>();
    // Clicking the node's centre selects it, so the edit button acts on Büro.
    QTreeWidgetItem* node = categories->findNode(QStringLiteral("Büro"));
    QVERIFY(node);
    QTest::mouseClick(categories->tree()->viewport(), Qt::LeftButton, {},
                      categories->tree()->visualItemRect(node).center());
    // The answers are queued before the edit button is pressed: the text prompt receives the new
    // name, and the yes/no prompt agrees that the bookings are renamed too.
    win.prompts.answerText(QStringLiteral("Office"));
    win.prompts.answerAsk(true); // the bookings follow
    QTest::mouseClick(win.w->findChild<QPushButton*>(QStringLiteral("bnKatEdit")), Qt::LeftButton);
    // Both queued answers must have been used, which shows the edit asked for exactly a name and a
    // confirmation.
    QVERIFY(win.prompts.allAnswered());

    win.click("bnAusw");
    // Office now sorts after Hobby, and it keeps Büro's 1010 because the bookings moved with the
    // name.
    QCOMPARE(win.sums(), (QStringList{"Auto=50", "Hobby=0", "Office=1010", "Reisen=120"}));
    const QStringList bars = win.bars();
    QVERIFY2(bars.contains(QStringLiteral("Office/#ffffff")), qPrintable(bars.join(u' ')));
    for (const QString& bar : bars)
        QVERIFY2(!bar.startsWith(QStringLiteral("Büro")), qPrintable(bar));
    QVERIFY(win.page->chart()->title().startsWith(QStringLiteral("Netto-Ausgaben für: Alle Hauptkategorien")));
}

void TestEvaluationPage::splitPartsCountInTheirOwnCategories()
{
    Window win;
    // The sums are checked after an explicit run as well, and must match what entering the page
    // alone gave.
    win.enterAndRun();
    QCOMPARE(win.sums(), (QStringList{"Auto=50", "Büro=1010", "Hobby=0", "Reisen=120"}));
    QCOMPARE(win.page->lbAuswertungSumme->text(), QStringLiteral("Summe: 1180,00 €"));
    // In date order across months; the split booking once per part, both rows on its booking.
    QCOMPARE(win.resultColumn(1), (QStringList{"20.02.2011", "05.03.2011", "01.07.2011", "01.07.2011", "15.10.2011"}));
    QCOMPARE(win.resultColumn(2), (QStringList{"Zug", "Briefmarken", "Rechner", "Fahrt", "Tanken"}));
    QCOMPARE(win.resultColumn(3),
             (QStringList{"Reisen", "Büro:Porto", "Büro:Technik", "Reisen", "Auto:Benzin"}));
    QCOMPARE(win.resultColumn(4), (QStringList{"20,00 € ", "10,00 € ", "1000,00 € ", "100,00 € ", "50,00 € "}));
    const QAbstractItemModel* m = win.page->sgResult->model();
    // Both parts point back to table row 2, the split booking's position in kLedger.
    QCOMPARE(m->index(2, 0).data(ResultModel::BookingRowRole).toInt(), 2);
    QCOMPARE(m->index(3, 0).data(ResultModel::BookingRowRole).toInt(), 2);
    // Row 1 of the category grid is Büro, and column 2 holds its sum: Porto 10 plus Technik 1000.
    QCOMPARE(win.page->sgKatResult->model()->index(1, 2).data().toString(), QStringLiteral("1010,00  "));
}

void TestEvaluationPage::netAndGross()
{
    Window win;
    win.enterAndRun();
    QCOMPARE(win.page->chart()->title(),
             QStringLiteral("Netto-Ausgaben für: Alle Hauptkategorien ( 01.01.2011 - 31.12.2011 ) Summe: 1180,00"));
    // Unticking the box re-runs the evaluation at once, with no press of "Aktualisieren".
    QTest::mouseClick(win.page->cbNetto, Qt::LeftButton);
    QVERIFY(!win.page->cbNetto->isChecked());
    // Gross sums: Auto is Tanken at 59,50; Büro is 11,90 + 1190,00 = 1201,90; Reisen is 23,80 +
    // 119,00 = 142,80; the total is 1404,20.
    QCOMPARE(win.sums(), (QStringList{"Auto=59,5", "Büro=1201,9", "Hobby=0", "Reisen=142,8"}));
    QCOMPARE(win.page->lbAuswertungSumme->text(), QStringLiteral("Summe: 1404,20 €"));
    QCOMPARE(win.page->chart()->title(),
             QStringLiteral("Brutto-Ausgaben für: Alle Hauptkategorien ( 01.01.2011 - 31.12.2011 ) Summe: 1404,20"));
    QCOMPARE(win.resultColumn(4), (QStringList{"23,80 € ", "11,90 € ", "1190,00 € ", "119,00 € ", "59,50 € "}));
}

void TestEvaluationPage::zeroSumHasNoBar()
{
    Window win;
    win.enterAndRun();
    // Hobby has nothing this year: no bar, and Reisen takes the colour Hobby would have had.
    QCOMPARE(win.bars(), (QStringList{"Auto/#c0dcc0", "Büro/#ffffff", "Reisen/#00ffff"}));
    // Drawn top down in the order of the table: Auto above Reisen.
    QTabBar* tabs = win.page->PageControl1->tabBar();
    // Tab 1 holds the chart; it is made current so the chart is laid out before its image is
    // taken.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    const QImage image = win.page->chartImage();
    // Scans the image row by row from the top and returns the first y that has exactly the given
    // colour, or -1 if the colour is absent, so a smaller value means a bar drawn higher up.
    const auto firstRow = [&image](const QColor& colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return y;
        return -1;
    };
    const int auto_ = firstRow(QColor(0xc0, 0xdc, 0xc0));
    const int reisen = firstRow(QColor(0x00, 0xff, 0xff));
    QVERIFY(auto_ >= 0 && reisen >= 0);
    QVERIFY2(auto_ < reisen, qPrintable(QStringLiteral("%1 %2").arg(auto_).arg(reisen)));
}

void TestEvaluationPage::untickedEntryDropsOutAtTheNextRun()
{
    Window win;
    win.enterAndRun();
    QTableView* grid = win.page->sgKatResult;
    // Row 1 is Büro and column 0 holds its tick box; clicking that cell toggles the tick off.
    const QModelIndex buero = grid->model()->index(1, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(buero).center());
    QVERIFY(!buero.data(CategoryResultModel::TickedRole).toBool());
    // Unticking alone does not change the result; only the next run does.
    QCOMPARE(win.sums(), (QStringList{"Auto=50", "Büro=1010", "Hobby=0", "Reisen=120"}));
    QTest::mouseClick(win.page->bnUpdate, Qt::LeftButton);
    QCOMPARE(win.sums(), (QStringList{"Auto=50", "Büro=0", "Hobby=0", "Reisen=120"}));
    QCOMPARE(grid->model()->index(1, 2).data().toString(), QStringLiteral("0,00  "));
    // With Büro gone, Reisen moves up to the second bar and takes the second colour.
    QCOMPARE(win.bars(), (QStringList{"Auto/#c0dcc0", "Reisen/#ffffff"}));
    // The total becomes 50 + 120 = 170, since the unticked Büro adds nothing.
    QCOMPARE(win.page->lbAuswertungSumme->text(), QStringLiteral("Summe: 170,00 €"));
    // A click on the name does not toggle.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    QVERIFY(grid->model()->index(0, 0).data(CategoryResultModel::TickedRole).toBool());
}

void TestEvaluationPage::goToBookingAfterSorting()
{
    Window win;
    win.click("bnBuchung");
    // Sorting the booking grid by the Aus column makes grid rows differ from table rows, so the
    // jump below has to map between the two.
    win.w->onHeaderClicked(6); // by Aus
    win.enterAndRun();
    QTableView* grid = win.page->sgResult;
    // Result row 4 is Tanken, the last 2011 booking by date; column 2 is its text.
    const QRect tanken = grid->visualRect(grid->model()->index(4, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tanken.center());
    // The context-menu signal is emitted directly after the click has selected the row, so the
    // page opens its popup for the selected row.
    Q_EMIT grid->customContextMenuRequested(tanken.center());
    QMenu* popup = win.page->popup();
    QTRY_VERIFY(popup->isVisible());
    QAction* goTo = popup->actions().first();
    QCOMPARE(goTo->text(), QStringLiteral("Gehe zu Eintrag"));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(goTo).center());
    QCOMPARE(win.w->activePage(), QStringLiteral("Buchungen"));
    QCOMPARE(win.w->selectedBookingRow(), 1); // Tanken is table row 1
    // The booking page selects the grid row that the sorted view maps table row 1 to, not grid row
    // 1 itself.
    QCOMPARE(win.w->bookingPage()->selectedGridRow(), win.w->book().sorted.gridRowOfRow(1));
    QVERIFY(win.w->bookingPage()->selectedGridRow() != 1);
}

void TestEvaluationPage::chartSaved_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    // Each row gives the name typed in the save prompt, the file expected on disk, and the format
    // used to load it back.
    QTest::newRow("bitmap") << "diagramm.bmp" << "diagramm.bmp" << QByteArray("bmp");
    QTest::newRow("PNG by its extension") << "diagramm.png" << "diagramm.png" << QByteArray("png");
    QTest::newRow("another extension becomes .bmp") << "diagramm.jpg" << "diagramm.bmp" << QByteArray("bmp");
}

void TestEvaluationPage::chartSaved()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    Window win;
    win.enterAndRun();
    QTabBar* tabs = win.page->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QVERIFY(win.page->BarChart1->isVisible());
    // The queued text answers the save prompt with a full path in the test home.
    win.prompts.answerText(win.home.dir.filePath(chosen));
    QTest::mouseClick(win.page->bnSaveChart, Qt::LeftButton);
    QCOMPARE(win.prompts.asked.last().kind, QStringLiteral("save"));
    // The save prompt offers exactly the two filters, bitmap first, as the end of its text.
    QVERIFY(win.prompts.asked.last().text.endsWith(QStringLiteral("Bitmap-Datei (*.bmp);;PNG-Bild (*.png)")));
    QImage image;
    QVERIFY(image.load(win.home.dir.filePath(written), format.constData()));
    // The saved picture has the size of the chart widget, so it is the widget itself rendered and
    // not a rescaled copy.
    QCOMPARE(image.size(), win.page->BarChart1->size());
    // The picture of the chart, not a blank one: the aqua bar of Reisen is in it.
    bool coloured = false;
    // Every second pixel in each direction is checked, stopping at the first match, which keeps
    // the scan short while still hitting a bar several pixels wide.
    for (int y = 0; y < image.height() && !coloured; y += 2)
        for (int x = 0; x < image.width() && !coloured; x += 2)
            coloured = image.pixelColor(x, y) == QColor(0x00, 0xff, 0xff);
    QVERIFY(coloured);
}

void TestEvaluationPage::chartCopied()
{
    Window win;
    win.enterAndRun();
    QTabBar* tabs = win.page->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTest::mouseClick(win.page->bnCopyChart, Qt::LeftButton);
    // A clipboard image of the chart widget's size shows that the chart, and not some other image,
    // was copied.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), win.page->BarChart1->size());
}

// A category file that lacks the ledger's categories (a new installation, a file from another
// computer) must not hide their bookings from the evaluation.
void TestEvaluationPage::ledgerCategoriesCountFromTheStart()
{
    // Only Hobby is in the category file, so Auto and Reisen can only come from the ledger's
    // bookings.
    Window win(kLedger, {"Hobby"});
    win.enterAndRun();
    QStringList offered;
    for (int i = 0; i < win.page->cbKat->count(); ++i)
        offered << win.page->cbKat->itemText(i);
    // Büro has no entry of its own, only its subcategories: it is no main category.
    QCOMPARE(offered, (QStringList{"Alle Hauptkategorien", "Auswahl...", "Auto", "Hobby", "Reisen"}));
    // Auto includes Tanken, booked under Auto:Benzin; Büro's 1010 is missing because Büro is not
    // offered as a main category.
    QCOMPARE(win.sums(), (QStringList{"Auto=50", "Hobby=0", "Reisen=120"}));
}

// The desktop's save dialog returns the name as typed and the filter the user picked; the picked
// filter decides the format, whatever the name ends in.
void TestEvaluationPage::chosenFilterGivesTheExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    const QString bmp = QStringLiteral("Bitmap-Datei (*.bmp)");
    const QString png = QStringLiteral("PNG-Bild (*.png)");
    // The filter decides the extension: it is appended when the name has none, and it replaces one
    // that does not match.
    QTest::newRow("no extension, PNG") << "/d/diagramm" << png << "/d/diagramm.png";
    QTest::newRow("no extension, bitmap") << "/d/diagramm" << bmp << "/d/diagramm.bmp";
    QTest::newRow(".bmp typed, PNG picked") << "/d/diagramm.bmp" << png << "/d/diagramm.png";
    // A point in a folder name is not an extension, so ".png" is added after the last path part.
    QTest::newRow("point in the folder only") << "/d/v1.2/diagramm" << png << "/d/v1.2/diagramm.png";
    // A name made only of a point and letters gets the extension added after it, as this row
    // expects: ".png" plus ".bmp".
    QTest::newRow("name that is only an extension") << "/d/.png" << bmp << "/d/.png.bmp";
    // A filter that names neither format falls back to bitmap.
    QTest::newRow("unknown filter") << "/d/diagramm" << "Alle Dateien (*)" << "/d/diagramm.bmp";
}

void TestEvaluationPage::chosenFilterGivesTheExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    // The name is computed by a free function, so these rows need no window or dialog.
    QCOMPARE(evaluationchart::imageFileName(typed, filter), written);
}

void TestEvaluationPage::failedChartWriteIsShown()
{
    Window win;
    win.enterAndRun();
    QTabBar* tabs = win.page->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    // The folder is a plain file, which stops root as well.
    QFile blocker(win.home.dir.filePath(QStringLiteral("kein-ordner")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = blocker.fileName() + QStringLiteral("/diagramm.png");
    win.prompts.answerText(target);
    QTest::mouseClick(win.page->bnSaveChart, Qt::LeftButton);
    const QStringList shown = win.prompts.shownTexts();
    // Exactly one message is shown, which names the target path and the reason.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: ").arg(target)),
             qPrintable(shown.first()));
    // The failed write leaves no file behind at the target.
    QVERIFY(!QFileInfo::exists(target));
}

void TestEvaluationPage::badDateKeepsThePartialResultAndSaysSo()
{
    QStringList bookings = kLedger;
    // 31 April does not exist, so this booking, added after the six kLedger rows, fails to parse.
    bookings << "7|31.04.2011|kaputt|Reisen|1,00|1,00|";
    Window win(bookings);
    // Building the window already ran the evaluation and hit the same date, so the prompts seen so
    // far are cleared to count only those from entering the page.
    win.prompts.asked.clear(); // the start-up calculation stops at the same date
    win.click("bnAusw");       // entering the page runs the evaluation
    QCOMPARE(win.prompts.shownTexts(),
             QStringList{QStringLiteral("Buchung Beleg 7 (Zeile %1): Datum \"31.04.2011\" ist kein gültiges Datum.")
                             .arg(kLedger.size())});
    // The first entry was summed up to the bad row; what the run did not reach stays as it was.
    QCOMPARE(win.sums(), (QStringList{"Auto=50", "Büro=0", "Hobby=0", "Reisen=0"}));
    // The sum label keeps its bare text, because the failed run shows no total.
    QCOMPARE(win.page->lbAuswertungSumme->text(), QStringLiteral("Summe:"));
    QCOMPARE(win.resultColumn(2), QStringList{"Tanken"});
}

void TestEvaluationPage::dateRange()
{
    Window win;
    win.click("bnAusw");
    // Cancelled: the whole span, up to tomorrow; later bookings are not in it.
    win.prompts.answerDialog([](QDialog& d) {
        QTest::mouseClick(static_cast<DateRangeDialog&>(d).bnCancel, Qt::LeftButton);
        return d.result();
    });
    choose(win.page->cbTime, QStringLiteral("Zeitraum..."));
    QCOMPARE(win.page->cbTime->currentText(), QStringLiteral("Ganzer Zeitraum"));
    // Without a typed range the span runs from 01.01.1990 to the day after fixedNow.
    QVERIFY(win.page->chart()->title().contains(QStringLiteral("( 01.01.1990 - 16.06.2011 )")));
    // Bookings after 16.06.2011 drop out and 2010 bookings come in: Auto is 100 from 2010, Büro is
    // Porto 10, Hobby is 80, and Reisen is Zug 20.
    QCOMPARE(win.sums(), (QStringList{"Auto=100", "Büro=10", "Hobby=80", "Reisen=20"}));

    // The second half of the year, typed.
    win.prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<DateRangeDialog&>(d);
        typeDate(dlg.MaskEdit1, QStringLiteral("01.07.2011"));
        typeDate(dlg.MaskEdit2, QStringLiteral("31.12.2011"));
        QTest::mouseClick(dlg.bnOk, Qt::LeftButton);
        return dlg.result();
    });
    choose(win.page->cbTime, QStringLiteral("Zeitraum..."));
    QVERIFY(win.prompts.allAnswered());
    QCOMPARE(win.page->vonZeit, QStringLiteral("01.07.2011"));
    QCOMPARE(win.page->bisZeit, QStringLiteral("31.12.2011"));
    // From 01.07.2011 only Tanken (50), Rechner (1000) and Fahrt (100) fall in the range.
    QCOMPARE(win.sums(), (QStringList{"Auto=50", "Büro=1000", "Hobby=0", "Reisen=100"}));
}

void TestEvaluationPage::categoryModes()
{
    Window win;
    win.click("bnAusw");
    // A main category: its subcategories.
    choose(win.page->cbKat, QStringLiteral("Büro"));
    // Subcategories of Büro are listed by their short names, without the "Büro:" prefix.
    QCOMPARE(win.sums(), (QStringList{"Porto=10", "Technik=1000"}));
    QVERIFY(win.page->chart()->title().startsWith(QStringLiteral("Netto-Ausgaben für: Büro ( ")));

    // The chooser: the ticked categories, full names.
    win.prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<CategoryChooser&>(d);
        for (const QString& name : {QStringLiteral("Büro:Technik"), QStringLiteral("Reisen")}) {
            QListWidgetItem* item = dlg.lbKat->findItems(name, Qt::MatchExactly).value(0);
            // Clicking the item makes it current; the Space key then toggles its tick.
            QTest::mouseClick(dlg.lbKat->viewport(), Qt::LeftButton, {}, dlg.lbKat->visualItemRect(item).center());
            QTest::keyClick(dlg.lbKat, Qt::Key_Space);
        }
        QTest::mouseClick(dlg.bnOk, Qt::LeftButton);
        return dlg.result();
    });
    choose(win.page->cbKat, QStringLiteral("Auswahl..."));
    // Chosen categories keep their full names, and each sums only its own bookings: Technik 1000,
    // Reisen 120.
    QCOMPARE(win.sums(), (QStringList{"Büro:Technik=1000", "Reisen=120"}));

    // Cancelled: back to all main categories, the chosen entries stay.
    win.prompts.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<CategoryChooser&>(d);
        QTest::mouseClick(dlg.bnCancel, Qt::LeftButton);
        return dlg.result();
    });
    choose(win.page->cbKat, QStringLiteral("Auswahl..."));
    QCOMPARE(win.page->cbKat->currentText(), QStringLiteral("Alle Hauptkategorien"));
    // Read as main categories now, so the full names match nothing.
    QCOMPARE(win.sums(), (QStringList{"Büro:Technik=0", "Reisen=120"}));

    choose(win.page->cbKat, QStringLiteral("Alle Hauptkategorien"));
    // Choosing all main categories replaces the kept entries with the four main categories again.
    QCOMPARE(win.sums(), (QStringList{"Auto=50", "Büro=1010", "Hobby=0", "Reisen=120"}));
    QVERIFY(win.prompts.allAnswered());
}

QTEST_MAIN(TestEvaluationPage)
#include "tst_evaluationpage.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Anlagenverzeichnis", worked with the mouse, alone and from the main window.
#include "support/LedgerBuilder.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/PrintTestTools.h"

#include "gui/pages/BookingPage.h"
#include "gui/pages/ReportPage.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/printing/PrintPreviewWindow.h"
#include "gui/models/AssetModel.h"
#include "gui/dialogs/AssetRegisterWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

namespace {

// The EÜR category of movable assets; rows with it and a useful life under "AfA" are listed as
// single assets.
const QString kMovable = QStringLiteral("AfA bewegl. Wirtschaftsgüter");

// Row 0 a laptop of 2010 acquired in March, row 1 a booking that is no asset, row 2 a pool
// booking of 2011, row 3 a desk of 2011 with a useful life of 0.
TableFile assetLedger()
{
    // Fields are given by name; rows without "AfA" have no useful life.
    return ledgerOf({
        { { "Beleg", "4" }, { "Datum", "15.03.2010" }, { "Buchungstext", "Laptop" }, { "Aus", "1428,00" },
            { "Netto", "1200,00" }, { "MWSt", "228,00" }, { "EUER", kMovable }, { "AfA", "3" }, { "ID", "1" } },
        { { "Beleg", "5" }, { "Datum", "01.02.2011" }, { "Buchungstext", "Porto" }, { "Aus", "10,00" },
            { "Netto", "10,00" }, { "EUER", "Aufwendungen für Telekommunikation" }, { "ID", "2" } },
        { { "Beleg", "6" }, { "Datum", "01.04.2011" }, { "Buchungstext", "Stühle" }, { "Aus", "4760,00" },
            { "Netto", "4000,00" }, { "MWSt", "760,00" }, { "EUER", "Auflösung Sammelposten § 6 A 2a EStG" },
            { "ID", "3" } },
        { { "Beleg", "7" }, { "Datum", "01.05.2011" }, { "Buchungstext", "Tisch" }, { "Aus", "595,00" },
            { "Netto", "500,00" }, { "MWSt", "95,00" }, { "EUER", kMovable }, { "AfA", "0" }, { "ID", "4" } },
    });
}

// The display texts of every column of one row.
QStringList rowTexts(const QTableView* view, int row)
{
    QStringList cells;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        cells << view->model()->index(row, c).data().toString();
    return cells;
}

// Opens the drop-down with a click and clicks the item with that text.
void chooseFromPopup(QComboBox* box, const QString& text)
{
    // The click opens the pop-up; the item is clicked only once the list is visible.
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    // The pop-up ignores a release that follows its opening too closely (a double click).
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The text has to be one of the box's items.
    const QModelIndex item = list->model()->index(box->findText(text), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    // Waits for the pop-up to close, so the choice has reached the window before the caller reads
    // the table.
    QTRY_VERIFY(!list->isVisible());
}

void doubleClickRow(QTableView* view, int row)
{
    // The first click presses the row, the second one makes it a double click.
    const QRect cell = view->visualRect(view->model()->index(row, assets::Buchungstext));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TestFAnlagen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheRegisterOfTheYear();
    void methodChosenInTheWindowIsKept();
    void doubleClickChoosesTheBooking();
    void menuOpensItAndJumpsToTheBooking();
    void printsWhatTheWindowShows();
    void reportPageIncludesEarlierYears();
    void reportPageAndRegisterAgree();
};

// For 2011, under the default method, the register lists the laptop, the desk, then the pool and a
// total; the Porto booking, no asset, is left out.
void TestFAnlagen::showsTheRegisterOfTheYear()
{
    TestHome home;
    ScriptedPrompts prompts;
    const TableFile table = assetLedger();
    AssetRegisterWindow dlg(table, 2011, home.paths.settingsFile, prompts);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Anlagenverzeichnis"));
    QCOMPARE(dlg.lbTitel->text(), QStringLiteral("Anlagenverzeichnis 2011"));
    QCOMPARE(dlg.cbMethode->currentText(), QStringLiteral("Halbjahresregel vor 2004"));

    const QTableView* view = dlg.sgAnlagen;
    QCOMPARE(view->model()->rowCount(), 4);
    QStringList titles;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        titles << view->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, assets::columnTitles());
    // The laptop: 1.200,00 over 3 years is 400,00 a year; ten months of 2010 leave 866,67 at the
    // start of 2011 and 466,67 at its end.
    QCOMPARE(rowTexts(view, 0),
        (QStringList { "15.03.2010", "4", "Laptop", "28,130", "1.200,00", "3", "866,67", "400,00", "466,67" }));
    // The desk's useful life of 0 gives a note instead of a figure and no amounts.
    QCOMPARE(rowTexts(view, 1),
        (QStringList { "01.05.2011", "7", "Tisch", "28,130", "500,00", "Nutzungsdauer ungültig", "", "", "" }));
    // The pool of 4.000,00 over 5 years: 800,00 in 2011, 3.200,00 left.
    QCOMPARE(rowTexts(view, 2),
        (QStringList { "", "", "Sammelposten 2011", "34,137", "4.000,00", "5", "4.000,00", "800,00", "3.200,00" }));
    // The desk does not count: 1.200 + 4.000 = 5.200,00, 866,67 + 4.000 = 4.866,67, 400 + 800 =
    // 1.200,00, 466,67 + 3.200 = 3.666,67.
    QCOMPARE(
        rowTexts(view, 3), (QStringList { "", "", "Summe", "", "5.200,00", "", "4.866,67", "1.200,00", "3.666,67" }));
    const QModelIndex amount = view->model()->index(0, assets::AfaImJahr);
    // Amounts are right-aligned, texts left-aligned, the total row bold, and the invalid life
    // carries a tooltip.
    QCOMPARE(amount.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(view->model()->index(0, assets::Buchungstext).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
            & Qt::AlignHorizontal_Mask,
        Qt::AlignLeft);
    QVERIFY(view->model()->index(3, 0).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(view->model()->index(1, assets::Nutzungsdauer).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Nutzungsdauer ungültig"));
}

// 400,00 a year: the half-year rule gives 200,00 for 2003, by months September to December give
// 4/12 = 133,33; the choice goes into the settings and the next window opens with it.
void TestFAnlagen::methodChosenInTheWindowIsKept()
{
    TestHome home;
    ScriptedPrompts prompts;
    // Bought in September 2003: half a year by the half-year rule of that time, which counts
    // until the user chooses otherwise; four twelfths by months.
    const TableFile table = ledgerOf({ { { "Beleg", "1" }, { "Datum", "15.09.2003" }, { "Buchungstext", "Laptop" },
        { "Aus", "1392,00" }, { "Netto", "1200,00" }, { "EUER", kMovable }, { "AfA", "3" }, { "ID", "1" } } });
    {
        // Scoped so this window is gone before the next one reads the settings.
        AssetRegisterWindow dlg(table, 2003, home.paths.settingsFile, prompts);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.cbMethode->currentText(), QStringLiteral("Halbjahresregel vor 2004"));
        QCOMPARE(dlg.sgAnlagen->model()->index(0, assets::AfaImJahr).data().toString(), QStringLiteral("200,00"));
        chooseFromPopup(dlg.cbMethode, QStringLiteral("Monatsgenau"));
        QCOMPARE(dlg.sgAnlagen->model()->index(0, assets::AfaImJahr).data().toString(), QStringLiteral("133,33"));
        QVERIFY2(home.settings().contains("AfAMethode=Monatsgenau"), home.settings().constData());
    }
    AssetRegisterWindow again(table, 2003, home.paths.settingsFile, prompts);
    QCOMPARE(again.cbMethode->currentText(), QStringLiteral("Monatsgenau"));
    QCOMPARE(again.sgAnlagen->model()->index(0, assets::AfaImJahr).data().toString(), QStringLiteral("133,33"));
    // Choosing a method showed no message.
    QVERIFY(prompts.shownTexts().isEmpty());
}

// Only a row of a single booking chooses it: the pool and the total leave the window open with -1
// chosen, while the desk at view row 1 accepts with ledger row 3.
void TestFAnlagen::doubleClickChoosesTheBooking()
{
    TestHome home;
    ScriptedPrompts prompts;
    const TableFile table = assetLedger();
    AssetRegisterWindow dlg(table, 2011, home.paths.settingsFile, prompts);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The pool and the total belong to no single booking: the window stays.
    doubleClickRow(dlg.sgAnlagen, 2);
    doubleClickRow(dlg.sgAnlagen, 3);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.chosenBooking(), -1);
    doubleClickRow(dlg.sgAnlagen, 1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.chosenBooking(), 3);
}

// The menu opens the register for the current year; a double click on the laptop closes it and
// selects ledger row 0 on the booking page.
void TestFAnlagen::menuOpensItAndJumpsToTheBooking()
{
    TestHome home;
    QVERIFY(assetLedger().saveToFile(home.data(QStringLiteral("Zettelwald.zwk"))));
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, [] { return QDateTime(QDate(2011, 6, 15), QTime(12, 0)); });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.showPage(QStringLiteral("Report"));
    QStringList seen;
    prompts.answerDialog([&](QDialog& d) {
        // A reference dynamic_cast throws if another dialog opens, so a wrong dialog fails the
        // test.
        auto& dlg = dynamic_cast<AssetRegisterWindow&>(d);
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return int(QDialog::Rejected);
        seen = rowTexts(dlg.sgAnlagen, 0);
        doubleClickRow(dlg.sgAnlagen, 0);
        return dlg.result();
    });
    auto* action = w.findChild<QAction*>(QStringLiteral("mnu_Anlagen"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Anlagenverzeichnis..."));
    action->trigger();
    QVERIFY(prompts.allAnswered());
    // The calculation year is today's.
    QCOMPARE(seen.mid(0, 3), (QStringList { "15.03.2010", "4", "Laptop" }));
    QCOMPARE(w.activePage(), QStringLiteral("Buchungen"));
    QCOMPARE(w.selectedBookingRow(), 0);
}

// Printing opens a preview while the register stays open; the PDF holds the chosen method in the
// title and the laptop's line as the window shows it.
void TestFAnlagen::printsWhatTheWindowShows()
{
    TestHome home;
    QVERIFY(assetLedger().saveToFile(home.data(QStringLiteral("Zettelwald.zwk"))));
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, [] { return QDateTime(QDate(2011, 6, 15), QTime(12, 0)); });
    bool stillOpen = false;
    prompts.answerDialog([&](QDialog& d) {
        auto& dlg = dynamic_cast<AssetRegisterWindow&>(d);
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return int(QDialog::Rejected);
        chooseFromPopup(dlg.cbMethode, QStringLiteral("Halbjahresregel vor 2004"));
        QTest::mouseClick(dlg.bnDrucken, Qt::LeftButton);
        stillOpen = dlg.isVisible();
        QTest::mouseClick(dlg.bnSchliessen, Qt::LeftButton);
        return dlg.result();
    });
    QString status;
    QString printed;
    // Queued second: the preview opens from within the register's answer above.
    prompts.answerDialog([&](QDialog& d) {
        auto& preview = dynamic_cast<PrintPreviewWindow&>(d);
        status = preview.pnStatus->text();
        const QString pdf = home.dir.filePath(QStringLiteral("register.pdf"));
        // The preview is saved as a PDF whose text is compared below; if saving fails, printed
        // stays empty and the checks fail.
        if (preview.savePdf(pdf))
            printed = pdfText(fileBytes(pdf));
        return int(QDialog::Rejected);
    });
    w.onAssetRegister();
    QVERIFY(prompts.allAnswered());
    QVERIFY(prompts.shownTexts().isEmpty());
    QCOMPARE(status, QStringLiteral("Seite 1 von 1"));
    // The method chosen in the window; the laptop of 2010 goes by months whatever it is: ten
    // months of 2010, then a whole year.
    QVERIFY2(printed.contains(QLatin1String("Anlagenverzeichnis 2011 (Halbjahresregel vor 2004)")), qPrintable(printed));
    // " +" lets any number of spaces stand between the columns of the PDF text.
    QVERIFY2(
        printed.contains(QRegularExpression(QStringLiteral("Laptop +28,130 +1.200,00 +3 +866,67 +400,00 +466,67"))),
        qPrintable(printed));
    QVERIFY(stillOpen);
    QCOMPARE(w.activePage(), QStringLiteral("Buchungen"));
}

// The earlier-years box of the report page: off, only the bookings of 2011 count; on, the laptop
// of 2010 adds its 400,00; the choice is stored and the printout is the page's.
void TestFAnlagen::reportPageIncludesEarlierYears()
{
    TestHome home;
    QVERIFY(assetLedger().saveToFile(home.data(QStringLiteral("Zettelwald.zwk"))));
    ScriptedPrompts prompts;
    MainWindow w(home.paths, prompts, [] { return QDateTime(QDate(2011, 6, 15), QTime(12, 0)); });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.showPage(QStringLiteral("Report"));
    ReportPage* page = w.reportPage();
    // Column 3 of one row of the report grid.
    const auto afa = [&](int row) { return page->reportData().grid[row][3]; };
    QVERIFY(!page->cbAfAVorjahre->isChecked());
    // Only the table of 2011 counts: the desk has a useful life of 0.
    QCOMPARE(afa(8), QString());
    QCOMPARE(afa(12), QStringLiteral("800,00"));
    // Clicked 8 pixels from the left, at half height, on the box itself.
    QTest::mouseClick(page->cbAfAVorjahre, Qt::LeftButton, {}, QPoint(8, page->cbAfAVorjahre->height() / 2));
    QVERIFY(page->cbAfAVorjahre->isChecked());
    QCOMPARE(afa(8), QStringLiteral("400,00")); // the laptop of 2010
    QCOMPARE(afa(12), QStringLiteral("800,00"));
    // The ticked box is stored in the settings file.
    QVERIFY(home.settings().contains("AfAVorjahre=1"));
    QVERIFY(prompts.shownTexts().isEmpty());
    // The printed EÜR list is the page's.
    QString printed;
    prompts.answerDialog([&](QDialog& d) {
        auto& preview = dynamic_cast<PrintPreviewWindow&>(d);
        const QString pdf = home.dir.filePath(QStringLiteral("euer.pdf"));
        if (preview.savePdf(pdf))
            printed = pdfText(fileBytes(pdf));
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(page->sbPrint1, Qt::LeftButton);
    QVERIFY(prompts.allAnswered());
    // The line holds the desk's 500,00 and 595,00 with the laptop's 400,00.
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("AfA bewegl\\. Wirtschaftsgüter +500,00 +400,00 +595,00"))),
             qPrintable(printed));
    // The register opens from the page as well.
    prompts.answerDialog([](QDialog& d) { return d.objectName() == QLatin1String("f_Anlagen") ? 0 : 1; });
    QTest::mouseClick(page->bnAnlagen, Qt::LeftButton);
    QVERIFY(prompts.allAnswered());
}

// In 2003 the report page and the register give the same depreciation for a laptop bought that
// September, and a method chosen in the register then holds on the page, with the box on or off.
void TestFAnlagen::reportPageAndRegisterAgree()
{
    // One laptop of September 2003, in the calculation year 2003.
    TestHome home;
    QVERIFY(ledgerOf({ { { "Beleg", "1" }, { "Datum", "15.09.2003" }, { "Buchungstext", "Laptop" },
                         { "Aus", "1392,00" }, { "Netto", "1200,00" }, { "EUER", kMovable }, { "AfA", "3" },
                         { "ID", "1" } } })
                .saveToFile(home.data(QStringLiteral("Zettelwald.zwk"))));
    ScriptedPrompts prompts;
    // The clock is set to December 2003, so the calculation year is 2003.
    MainWindow w(home.paths, prompts, [] { return QDateTime(QDate(2003, 12, 15), QTime(12, 0)); });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.showPage(QStringLiteral("Report"));
    ReportPage* page = w.reportPage();
    // Nothing chosen: the half-year rule of 2003, half a year's depreciation.
    const auto afa = [&] { return page->reportData().grid[8][3]; };
    QCOMPARE(afa(), QStringLiteral("200,00"));
    // The year's own acquisitions are the same with the earlier years.
    QTest::mouseClick(page->cbAfAVorjahre, Qt::LeftButton, {}, QPoint(8, page->cbAfAVorjahre->height() / 2));
    QVERIFY(page->cbAfAVorjahre->isChecked());
    // The laptop belongs to 2003, so the box does not change its 200,00.
    QCOMPARE(afa(), QStringLiteral("200,00"));

    // The register opened from the page shows the same; "Monatsgenau" chosen there is the
    // report's as well, with or without the earlier years: four twelfths.
    QStringList shown;
    prompts.answerDialog([&](QDialog& d) {
        auto& dlg = dynamic_cast<AssetRegisterWindow&>(d);
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return int(QDialog::Rejected);
        shown << dlg.sgAnlagen->model()->index(0, assets::AfaImJahr).data().toString();
        chooseFromPopup(dlg.cbMethode, QStringLiteral("Monatsgenau"));
        shown << dlg.sgAnlagen->model()->index(0, assets::AfaImJahr).data().toString();
        QTest::mouseClick(dlg.bnSchliessen, Qt::LeftButton);
        return dlg.result();
    });
    QTest::mouseClick(page->bnAnlagen, Qt::LeftButton);
    QVERIFY(prompts.allAnswered());
    // 200,00 under the half-year rule, 133,33 by months.
    QCOMPARE(shown, (QStringList { "200,00", "133,33" }));
    QCOMPARE(afa(), QStringLiteral("133,33"));
    // Unticks the box again; the value stays 133,33.
    QTest::mouseClick(page->cbAfAVorjahre, Qt::LeftButton, {}, QPoint(8, page->cbAfAVorjahre->height() / 2));
    QVERIFY(!page->cbAfAVorjahre->isChecked());
    QCOMPARE(afa(), QStringLiteral("133,33"));
    QVERIFY(prompts.shownTexts().isEmpty());
}

QTEST_MAIN(TestFAnlagen)
#include "tst_assetregisterwindow.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The print preview driven through its buttons, on a machine without any printer.
#include "support/LedgerBuilder.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/PrintTestTools.h"
#include "core/model/SortedBookingList.h"
#include "core/base/Errors.h"
#include "gui/printing/PrintPreviewWindow.h"
#include "print/BookingListLayout.h"
#include "gui/printing/PrinterChoice.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <memory>

namespace {

// Fixed time handed to every BookingListLayout, so the output does not depend on when the test
// runs.
const QDateTime kNow(QDate(2011, 3, 5), QTime(9, 7, 59));

// n bookings, one a day from 1 January 2011.
TableFile bookings(int n)
{
    TableFile table = ledgerOf({});
    for (int i = 0; i < n; ++i)
        addBooking(table, {{"Beleg", QString::number(i + 1)},
                           {"Datum", QDate(2011, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy"))},
                           {"Buchungstext", QStringLiteral("Buchung %1").arg(i + 1)}, {"Aus", "1,00"}});
    return table;
}

// Only every second pixel of every second row is read. A pixel darker than grey 128 counts as ink.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void withoutPrinter();
    void paging_data();
    void paging();
    void fittedAndEnlarged();
    void rulerAndBorder();
    void savePdfThroughTheButton();
    void failedPdfWriteLeavesNoFile();
    void printsAPageRange();
    void badDateOpensNothing();
    void positionStoredOnClose();

private:
    // Created anew in init, so every test function and data row gets an empty home of its own.
    std::unique_ptr<TestHome> m_home;
    ScriptedPrompts m_prompts;
    TableFile m_table;
    // The table, list and layout are members so that they stay alive as long as the preview that
    // open() builds from them.
    SortedBookingList m_list;
    std::unique_ptr<BookingListLayout> m_layout;
    std::unique_ptr<PrintPreviewWindow> open(int bookingCount);
};

// An empty list of installed printers is set before each test, so every test runs as on a machine
// without a printer.
void TestPreview::init()
{
    m_home = std::make_unique<TestHome>();
    m_prompts = ScriptedPrompts();
    printers::setInstalledForTests(QStringList{});
}

void TestPreview::cleanup()
{
    // Passes no list at all, in place of the empty list set in init.
    printers::setInstalledForTests(std::nullopt);
}

// Each call replaces the table, list and layout, so earlier previews must not be used afterwards.
// It returns null when the window is never exposed, which the callers check with QVERIFY.
std::unique_ptr<PrintPreviewWindow> TestPreview::open(int bookingCount)
{
    m_table = bookings(bookingCount);
    m_list = SortedBookingList();
    m_list.sortBy(m_table, QStringLiteral("Datum"));
    m_layout = std::make_unique<BookingListLayout>(m_table, m_list, QDate(2011, 1, 1), QDate(2011, 12, 31), kNow);
    auto preview = std::make_unique<PrintPreviewWindow>(*m_layout, m_prompts, m_home->paths);
    // A maximised window would not take the resize below, so the window state is set to normal
    // first.
    preview->setWindowState(Qt::WindowNoState);
    preview->resize(1280, 800);
    preview->show();
    if (!QTest::qWaitForWindowExposed(preview.get()))
        return {};
    return preview;
}

void TestPreview::withoutPrinter()
{
    // Sixty bookings fill three pages of the landscape A4 sheet.
    const auto preview = open(60);
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Seitenvorschau"));
    QCOMPARE(preview->sheet(), PageGeometry::a4(QPageLayout::Landscape));
    QVERIFY(!preview->bnPrintDirect->isEnabled());
    QVERIFY(!preview->bnPrint->isEnabled());
    QVERIFY(preview->bnPdf->isEnabled());
    QVERIFY(preview->lbNoPrinter->isVisible());
    QCOMPARE(preview->lbPaperSize->text(), QStringLiteral("Papierformat: DIN A4"));
    QCOMPARE(preview->pnStatus->text(), QStringLiteral("Seite 1 von 3"));
    QCOMPARE(preview->Shape1->toolTip(),
             QStringLiteral("Nicht bedruckbar: links: 5 mm, rechts: 5 mm, oben: 5 mm, unten: 5 mm."));
    QVERIFY(hasInk(preview->pagePicture()));
    // The printable area sits inside the sheet, offset by the border.
    QVERIFY(preview->Shape1->geometry().contains(preview->Image1->geometry()));
    QVERIFY(preview->Image1->x() > preview->Shape1->x());
}

void TestPreview::paging_data()
{
    QTest::addColumn<int>("bookingCount");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("pages");
    // pages holds the expected current page after each click in clicks, in the same order.
    QTest::newRow("forward and back") << 60 << QStringList{">", ">", "<"} << QList<int>{2, 3, 2};
    QTest::newRow("> on the last page and < on the first do nothing")
        << 60 << QStringList{">I", ">", "I<", "<"} << QList<int>{3, 3, 1, 1};
    QTest::newRow("one page: every button leaves page 1") << 5 << QStringList{">I", ">", "I<", "<"}
                                                          << QList<int>{1, 1, 1, 1};
    // Even with no bookings at all there is a page, so the last-page button stays on page 1.
    QTest::newRow("an empty period is one framed page") << 0 << QStringList{">I"} << QList<int>{1};
}

void TestPreview::paging()
{
    QFETCH(int, bookingCount);
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, pages);
    const auto preview = open(bookingCount);
    QVERIFY(preview);
    const QMap<QString, QToolButton*> buttons{{"I<", preview->bnFirstPage},
                                              {"<", preview->bnDecPage},
                                              {">", preview->bnIncPage},
                                              {">I", preview->bnLastPage}};
    for (int i = 0; i < clicks.size(); ++i) {
        // The keys of the map name the buttons in the data rows, so an unknown key would give a
        // null button.
        QTest::mouseClick(buttons.value(clicks.at(i)), Qt::LeftButton);
        QCOMPARE(preview->currentPage(), pages.at(i));
        QCOMPARE(preview->pnStatus->text(),
                 QStringLiteral("Seite %1 von %2").arg(pages.at(i)).arg(preview->pageCount()));
    }
}

void TestPreview::fittedAndEnlarged()
{
    const auto preview = open(3);
    QVERIFY(preview);
    // Relatively wider than the paper: fitted to the height, enlarged at 5 pixels per mm.
    preview->resize(1600, 500);
    // qWait(0) lets the window handle the resize before any sizes are read.
    QTest::qWait(0);
    const int fittedHeight = preview->Shape1->height();
    QCOMPARE(fittedHeight, preview->ScrollBox1->maximumViewportSize().height() - 16);
    QTest::mouseClick(preview->bnZoom, Qt::LeftButton);
    QVERIFY(preview->zoomed());
    QCOMPARE(preview->Shape1->size(), QSize(297 * 5, 210 * 5));
    // The printable width is 297 - 5 - 5 = 287 mm, at 5 pixels each 1435.
    QCOMPARE(preview->Image1->width(), 287 * 5);
    QTest::mouseClick(preview->bnUnzoom, Qt::LeftButton);
    QVERIFY(!preview->zoomed());
    QCOMPARE(preview->Shape1->height(), fittedHeight);

    // Relatively narrower than the paper: fitted to the width in both views.
    preview->resize(600, 900);
    QTest::qWait(0);
    const QSize fitted = preview->Shape1->size();
    QCOMPARE(fitted.width(), preview->ScrollBox1->maximumViewportSize().width() - 20);
    QTest::mouseClick(preview->bnZoom, Qt::LeftButton);
    QCOMPARE(preview->Shape1->size(), fitted);
}

void TestPreview::rulerAndBorder()
{
    const auto preview = open(3);
    QVERIFY(preview);
    QCOMPARE(preview->Shape1->palette().color(QPalette::Window), QColor(Qt::white));
    // The top of the printable area is empty without the ruler.
    const auto topRowsInked = [&] {
        const QImage& picture = preview->pagePicture();
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, 0)) < 160)
                return true;
        }
        return false;
    };
    QVERIFY(!topRowsInked());
    QTest::mouseClick(preview->sbRand, Qt::LeftButton);
    QCOMPARE(preview->Shape1->palette().color(QPalette::Window), QColor(128, 128, 128));
    QVERIFY(!topRowsInked()); // the click itself does not redraw
    // The ruler only appears when the page is next drawn, here through the first-page button.
    QTest::mouseClick(preview->bnFirstPage, Qt::LeftButton); // the next redraw brings the ruler
    QVERIFY(topRowsInked());
}

void TestPreview::savePdfThroughTheButton()
{
    const auto preview = open(60);
    QVERIFY(preview);
    const QString target = m_home->data(QStringLiteral("liste"));
    // The answer leaves out the extension, and the file is then found with .pdf added.
    m_prompts.answerText(target);
    QTest::mouseClick(preview->bnPdf, Qt::LeftButton);
    QVERIFY(m_prompts.allAnswered());
    QCOMPARE(m_prompts.asked.last().kind, QStringLiteral("save"));
    // The save prompt gets the default file name in the data folder and the filter, joined by a
    // bar.
    QCOMPARE(m_prompts.asked.last().text,
             m_home->data(QStringLiteral("Buchungsliste 2011.pdf")) + QStringLiteral("|PDF-Dateien (*.pdf)"));
    QVERIFY(m_prompts.shownTexts().isEmpty());
    QCOMPARE(pdfPages(target + QStringLiteral(".pdf")), 3);
    QVERIFY(pdfText(fileBytes(target + QStringLiteral(".pdf")), 3, 3).contains(QStringLiteral("Buchung 60")));
    // The preview pages on as before.
    QTest::mouseClick(preview->bnLastPage, Qt::LeftButton);
    QCOMPARE(preview->pnStatus->text(), QStringLiteral("Seite 3 von 3"));
}

void TestPreview::failedPdfWriteLeavesNoFile()
{
    const auto preview = open(3);
    QVERIFY(preview);
    // The folder fehlt does not exist, so the PDF cannot be written and nothing may be left
    // behind.
    const QString target = m_home->data(QStringLiteral("fehlt/liste.pdf"));
    m_prompts.answerText(target);
    QTest::mouseClick(preview->bnPdf, Qt::LeftButton);
    QCOMPARE(m_prompts.asked.last().kind, QStringLiteral("error"));
    QVERIFY(m_prompts.asked.last().text.contains(target));
    QVERIFY(!QFile::exists(target));

    // Cancelling the file dialog writes nothing either.
    m_prompts.answerText(std::nullopt);
    QTest::mouseClick(preview->bnPdf, Qt::LeftButton);
    // No earlier step in this test put a file into the data folder, so it must be empty after the
    // cancelled dialog.
    QVERIFY(QDir(m_home->paths.dataDir).entryList(QDir::Files).isEmpty());
}

void TestPreview::printsAPageRange()
{
    const auto preview = open(60);
    QVERIFY(preview);
    // A PDF printer stands in for a real one, since init leaves no printer installed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString target = m_home->data(QStringLiteral("druck.pdf"));
    printer.setOutputFileName(target);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    // Pages 2 to 3 of the three make exactly two PDF pages.
    QVERIFY(preview->printPages(printer, 2, 3));
    QCOMPARE(pdfPages(target), 2);
    const QString text = pdfText(fileBytes(target));
    QVERIFY(text.contains(QStringLiteral("Seite 2")));
    QVERIFY(text.contains(QStringLiteral("Seite 3")));
    QVERIFY(!text.contains(QStringLiteral("Seite 1\n")));
    // The preview still shows its current page.
    QCOMPARE(preview->currentPage(), 1);
}

void TestPreview::badDateOpensNothing()
{
    TableFile table = bookings(3);
    // A date that does not exist. The layout is still built; only the preview's constructor throws
    // ConvertError.
    table.setValue(QStringLiteral("Datum"), QStringLiteral("30.02.2011"), 1);
    SortedBookingList list;
    list.sortBy(table, QStringLiteral("Datum"));
    BookingListLayout layout(table, list, QDate(2011, 1, 1), QDate(2011, 12, 31), kNow);
    QVERIFY_THROWS_EXCEPTION(ConvertError, PrintPreviewWindow(layout, m_prompts, m_home->paths));
}

void TestPreview::positionStoredOnClose()
{
    const auto preview = open(3);
    QVERIFY(preview);
    // The close button rejects the dialog, and the window position is then written to the settings
    // file.
    QTest::mouseClick(preview->bnESC, Qt::LeftButton);
    QCOMPARE(preview->result(), int(QDialog::Rejected));
    QVERIFY(m_home->settings().contains("PrintPrev="));
}

QTEST_MAIN(TestPreview)
#include "tst_printpreviewwindow.moc"

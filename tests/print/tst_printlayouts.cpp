// SPDX-License-Identifier: GPL-3.0-or-later
// The booking list and EÜR list layouts, drawn on pictures and into PDFs without any printer.
#include "support/LedgerBuilder.h"
#include "support/PrintTestTools.h"
#include "core/model/SortedBookingList.h"
#include "core/base/Errors.h"
#include "print/ListPageLayout.h"
#include "print/PageCanvas.h"
#include "print/BookingListLayout.h"
#include "print/EuerListLayout.h"

#include <QRegularExpression>

namespace {

const QDateTime kNow(QDate(2011, 3, 5), QTime(9, 7, 59));

// A landscape A4 sheet whose printable area is that many mm high.
PageGeometry sheetOfHeight(int printableHeight)
{
    // Keeps the A4 landscape width and sets the paper 10 mm higher than the printable area. That
    // is the same difference as on the plain sheet, where 200 mm of printable height sits on 210
    // mm of paper.
    PageGeometry g = PageGeometry::a4(QPageLayout::Landscape);
    g.printableHeight = printableHeight;
    g.paperHeight = printableHeight + 10;
    return g;
}

// Builds a ledger with one Büro booking of 11,90 per date, kept in the given order and not sorted.
// Booking n gets n as Beleg and ID and "Text n" as its text, so rows can be told apart. An empty
// list gives a ledger with no bookings.
TableFile bookingsOn(const QStringList& dates)
{
    TableFile table = ledgerOf({});
    int n = 0;
    for (const QString& d : dates) {
        ++n;
        addBooking(table, {{"Beleg", QString::number(n)}, {"Datum", d}, {"Buchungstext", QStringLiteral("Text %1").arg(n)},
                           {"Kategorie", "Büro"}, {"Aus", "11,90"}, {"Netto", "10,00"}, {"MWSt", "1,90"},
                           {"Bestand", "-11,90"}, {"ID", QString::number(n)}});
    }
    return table;
}

// Sorts by the Datum column. With downSort false the order is bottom-up, which the period test
// shows prints the newest booking first.
SortedBookingList sortedByDate(const TableFile& table, bool downSort = true)
{
    SortedBookingList list;
    list.downSort = downSort;
    list.sortBy(table, QStringLiteral("Datum"));
    return list;
}

// Lines of a PDF's text without the blanks pdftotext lays them out with.
QStringList wordsOfLine(const QString& text, const QString& containing)
{
    // Returns the words of the first line that contains the text, or an empty list when no line
    // does. A value with blanks of its own, such as "Text 1", comes back as two words.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.contains(containing))
            return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }
    return {};
}

// The period that each booking list layout below prints: the whole of 2011. Bookings dated before
// or after it are left out of the printout.
const QDate kFrom(2011, 1, 1);
const QDate kTo(2011, 12, 31);

} // namespace

// Each slot that has a _data twin runs once per row added there and reads that row's columns with
// QFETCH.
class TestPrintLayouts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsPerPage_data();
    void rowsPerPage();
    void geometry();
    void pagesOfPeriod_data();
    void pagesOfPeriod();
    void badDateStopsBeforeAnyPage();
    void rulesBetweenRows_data();
    void rulesBetweenRows();
    void cutText_data();
    void cutText();
    void bookingListText();
    void bookingListWithIncome();
    void emptyListIsOneFramedPage();
    void eurList();
    void titles_data();
    void titles();
    void pdfPagesAndCancel();
};

void TestPrintLayouts::rowsPerPage_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rows");
    // The row count follows (height × 10 − 900) div 38. For 200 mm that is 1100 div 38 = 28, for
    // 202 mm it is 1120 div 38 = 29, and for 80 mm the remainder is negative, so no row fits.
    QTest::newRow("200 mm, A4 landscape with 5 mm borders") << 200 << 28;
    QTest::newRow("202 mm") << 202 << 29;
    QTest::newRow("287 mm, A4 portrait with 5 mm borders") << 287 << 51;
    QTest::newRow("a sheet too small for any row") << 80 << 0;
}

void TestPrintLayouts::rowsPerPage()
{
    QFETCH(int, height);
    QFETCH(int, rows);
    QCOMPARE(ListPageLayout::rowsPerPage(height), rows);
}

void TestPrintLayouts::geometry()
{
    const PageGeometry a4 = PageGeometry::a4(QPageLayout::Landscape);
    // The plain landscape sheet is 297 mm wide, and 5 mm margins all round leave 200 of its 210 mm
    // height printable.
    QCOMPARE(a4.paperWidth, 297);
    QCOMPARE(a4.printableHeight, 200);
    QCOMPARE(a4.marginHint(), QStringLiteral("Nicht bedruckbar: links: 5 mm, rechts: 5 mm, oben: 5 mm, unten: 5 mm."));

    // 600 dpi landscape A4 with uneven printer margins: rounded to mm, and the margins always add
    // up to the paper.
    const auto g = PageGeometry::fromDevice(QSizeF(7016, 4961), QRectF(100, 120, 6800, 4700), 600, 600);
    QVERIFY(g.has_value());
    QCOMPARE(g->paperWidth, 297);
    QCOMPARE(g->paperHeight, 210);
    // At 600 dpi a pixel is 25.4/600 mm. The left margin of 100 px is 4.23 mm, so 4, and the top
    // of 120 px is 5.08 mm, so 5. The printable 6800 px are 287.87 mm, so 288, and 4700 px are
    // 198.97 mm, so 199.
    QCOMPARE(g->left, 4);
    QCOMPARE(g->top, 5);
    QCOMPARE(g->printableWidth, 288);
    QCOMPARE(g->printableHeight, 199);
    // Here right is 297 − 4 − 288 = 5 and bottom is 210 − 5 − 199 = 6.
    QCOMPARE(g->left + g->printableWidth + g->right(), g->paperWidth);
    QCOMPARE(g->top + g->printableHeight + g->bottom(), g->paperHeight);

    // A printer reporting no resolution or no printable area gives nothing to lay out for.
    QVERIFY(!PageGeometry::fromDevice(QSizeF(7016, 4961), QRectF(100, 120, 6800, 4700), 0, 600));
    // The same holds for an empty printable rectangle at a valid resolution.
    QVERIFY(!PageGeometry::fromDevice(QSizeF(7016, 4961), QRectF(100, 120, 0, 0), 600, 600));
}

void TestPrintLayouts::pagesOfPeriod_data()
{
    QTest::addColumn<bool>("downSort");
    QTest::addColumn<QStringList>("printedDates");
    // pageStarts holds the entry each page begins with, counted from 1 in print order. Top-down,
    // entries 1 and 2 are the 2009 and 2010 bookings outside the period, so page 1 starts at entry
    // 3 and page 2 at entry 5.
    QTest::addColumn<std::vector<int>>("pageStarts");
    // Sorted by date the list is: 20.06.2009, 31.12.2010, 01.01.2011, 15.03.2011, 20.05.2011,
    // 31.12.2011, 01.01.2012. Two rows per page.
    QTest::newRow("top-down: both ends of the period are printed, the rest takes no slot")
        << true << QStringList{"01.01.2011", "15.03.2011", "20.05.2011", "31.12.2011"} << std::vector<int>{3, 5};
    // Bottom-up, the entries count from the newest. Entry 1 is 01.01.2012, outside the period, so
    // the pages start at entries 2 and 4.
    QTest::newRow("bottom-up: newest first")
        << false << QStringList{"31.12.2011", "20.05.2011", "15.03.2011", "01.01.2011"} << std::vector<int>{2, 4};
}

void TestPrintLayouts::pagesOfPeriod()
{
    QFETCH(bool, downSort);
    QFETCH(QStringList, printedDates);
    QFETCH(std::vector<int>, pageStarts);
    // The dates go in out of order, so only the sort decides the print order. Both ends of the
    // period, 01.01.2011 and 31.12.2011, are included and must be printed.
    const TableFile table =
        bookingsOn({"15.03.2011", "01.01.2012", "31.12.2010", "01.01.2011", "20.06.2009", "31.12.2011", "20.05.2011"});
    const SortedBookingList list = sortedByDate(table, downSort);
    BookingListLayout layout(table, list, kFrom, kTo, kNow);
    layout.paginate(sheetOfHeight(98)); // (980 - 900) div 38 = 2 rows

    QStringList printed;
    for (int entry : layout.printedEntries())
        printed << table.value(QStringLiteral("Datum"), list.rowAt(downSort ? entry - 1 : list.count() - entry));
    QCOMPARE(printed, printedDates);
    // Four bookings in the period at two rows a page fill exactly two pages, and the three outside
    // the period add none.
    QCOMPARE(layout.pageCount(), 2);
    QCOMPARE(layout.pageStarts(), pageStarts);
}

void TestPrintLayouts::badDateStopsBeforeAnyPage()
{
    // The bad date is outside any sensible period and still stops the printout: it cannot be
    // told whether it belongs to the period.
    const TableFile table = bookingsOn({"15.03.2011", "31.02.2011", "20.05.2011"});
    const SortedBookingList list = sortedByDate(table);
    BookingListLayout layout(table, list, kFrom, kTo, kNow);
    try {
        // No paginate is called first. The test passes only if renderPdf throws a ConvertError
        // that names the bad date.
        renderPdf(layout, QStringLiteral("x"));
        QFAIL("no conversion error");
    } catch (const ConvertError& e) {
        // The message has to name the unreadable date as it stands in the table.
        QVERIFY2(e.text().contains(QLatin1String("31.02.2011")), qPrintable(e.text()));
    }
}

void TestPrintLayouts::rulesBetweenRows_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<int>("printableHeight");
    QTest::addColumn<QList<bool>>("rulesOnPage1");
    // The last row printed on a page gets no rule when nothing follows it. In the second case the
    // 2012 bookings are not printed, so the second row counts as the last.
    QTest::newRow("three rows: rules under the first two")
        << QStringList{"01.02.2011", "02.02.2011", "03.02.2011"} << 200 << QList<bool>{true, true, false};
    QTest::newRow("later bookings outside the period: still no rule under the last printed row")
        << QStringList{"01.02.2011", "02.02.2011", "03.02.2012", "04.02.2012"} << 200 << QList<bool>{true, false};
    // 98 mm gives two rows a page, so the third booking moves to page 2 and the full page 1 ends
    // with a rule under its second row.
    QTest::newRow("a full page followed by more rows ends with a rule")
        << QStringList{"01.02.2011", "02.02.2011", "03.02.2011"} << 98 << QList<bool>{true, true};
}

void TestPrintLayouts::rulesBetweenRows()
{
    QFETCH(QStringList, dates);
    QFETCH(int, printableHeight);
    QFETCH(QList<bool>, rulesOnPage1);
    const TableFile table = bookingsOn(dates);
    const SortedBookingList list = sortedByDate(table);
    BookingListLayout layout(table, list, kFrom, kTo, kNow);
    const PageGeometry sheet = sheetOfHeight(printableHeight);
    layout.paginate(sheet);
    // Draws page 1 into a picture after paginate, and the rules are then read from its pixels.
    const QImage page = pagePicture(layout, sheet, 1);

    // The columns end at x 2670, the frame at 2720: between them a rule is the only ink.
    for (int k = 0; k < rulesOnPage1.size(); ++k) {
        // The rule of row k is looked for at y 294 + 57·k and one pixel above and below, so a rule
        // drawn one pixel off still counts. That is y 293 to 295 for the first row and 350 to 352
        // for the second.
        const int ruleY = 254 + k * 57 + 40;
        const bool rule = darkRun(page, ruleY - 1, 2680, 2710) || darkRun(page, ruleY, 2680, 2710)
                          || darkRun(page, ruleY + 1, 2680, 2710);
        QVERIFY2(rule == rulesOnPage1.at(k), qPrintable(QStringLiteral("row %1").arg(k + 1)));
    }
    // The frame's bottom rule and the column lines are there.
    QVERIFY(darkRun(page, printableHeight * 10 - 100, 2680, 2710));
    QVERIFY(darkRun(page, 500, 99, 101));
}

void TestPrintLayouts::cutText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("unchanged");
    // Empty text comes back unchanged and without dots, even with only 10 of width.
    QTest::newRow("empty text stays empty") << QString() << 10 << true;
    QTest::newRow("a text that fits") << QStringLiteral("Porto") << 500 << true;
    QTest::newRow("a long text is cut") << QStringLiteral("Büromaterial für das ganze Jahr 2011") << 300 << false;
    // At width 5 not even one character plus the dots fits, so the result can be the dots alone.
    QTest::newRow("no room even for one character") << QStringLiteral("Porto") << 5 << false;
}

void TestPrintLayouts::cutText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, unchanged);
    QImage image(100, 100, QImage::Format_RGB32);
    // Text drawn on a QImage is measured at the image's resolution, so the resolution is set here
    // rather than left to the default.
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    QPainter painter(&image);
    PageCanvas canvas(painter, 1.0);
    // The cut and the width checks below both measure with this canvas, so they use the same font
    // height.
    canvas.setFontHeight(38);

    const QString cut = cutTextToWidth(text, width, canvas);
    if (unchanged) {
        QCOMPARE(cut, text);
        return;
    }
    // A cut text is a start of the original followed by three dots, never a changed middle.
    QVERIFY(cut.endsWith(QLatin1String("...")));
    const QString kept = cut.chopped(3);
    QVERIFY(text.startsWith(kept));
    // With nothing kept, the three dots alone may be wider than the width, so only a cut that
    // keeps characters must fit.
    if (!kept.isEmpty())
        QVERIFY(canvas.textWidth(cut) <= width);
    // The longest start that fits: one character more would not.
    QVERIFY(canvas.textWidth(text.left(kept.size() + 1) + QStringLiteral("...")) > width);
}

void TestPrintLayouts::bookingListText()
{
    TableFile table = ledgerOf({});
    addBooking(table, {{"Beleg", "7"}, {"Datum", "05.03.2011"}, {"Buchungstext", "Briefmarken"},
                       {"Kategorie", "Büro:Porto"}, {"Empfaenger", "Post"}, {"Aus", "11,90"}, {"Netto", "10,00"},
                       {"MWSt", "1,90"}, {"Bestand", "-11,90"}});
    addBooking(table, {{"Beleg", "8"}, {"Datum", "06.03.2011"},
                       {"Buchungstext", "Ein sehr langer Buchungstext, der nie in seine Spalte passt"},
                       {"Kategorie", "Büro"}, {"Aus", "1,00"}});
    const SortedBookingList list = sortedByDate(table);
    BookingListLayout layout(table, list, kFrom, kTo, kNow);
    const std::optional<QByteArray> pdf = renderPdf(layout, layout.documentName());
    QVERIFY(pdf.has_value());
    const QString text = pdfText(*pdf);

    // The header line holds the nine column titles in print order.
    QCOMPARE(wordsOfLine(text, QStringLiteral("Beleg")),
             (QStringList{"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfaenger", "Aus", "Netto", "MWSt",
                          "Bestand"}));
    // Each value prints in column order, with amounts as written in the ledger and the category
    // kept whole with its colon.
    QCOMPARE(wordsOfLine(text, QStringLiteral("Briefmarken")),
             (QStringList{"7", "05.03.2011", "Briefmarken", "Büro:Porto", "Post", "11,90", "10,00", "1,90", "-11,90"}));
    // The row's words are joined again. The cut text must show the dots and must have lost its
    // end.
    const QString cutLine = wordsOfLine(text, QStringLiteral("06.03.2011")).join(QLatin1Char(' '));
    QVERIFY2(cutLine.contains(QLatin1String("...")), qPrintable(cutLine));
    QVERIFY2(!cutLine.contains(QLatin1String("passt")), qPrintable(cutLine));
    QVERIFY(text.contains(QLatin1String("Seite 1")));
    // The name is built from the period's year, 2011.
    QCOMPARE(layout.documentName(), QStringLiteral("Buchungsliste 2011"));
}

// A ledger with income prints Ein left of Aus, each amount in its own column.
void TestPrintLayouts::bookingListWithIncome()
{
    // ledgerWithEinOf gives a ledger with an Ein column, which adds Ein to the header between
    // Empfaenger and Aus.
    TableFile table = ledgerWithEinOf({});
    addBooking(table, {{"Beleg", "7"}, {"Datum", "05.03.2011"}, {"Buchungstext", "Honorar"}, {"Kategorie", "Honorare"},
                       {"Empfaenger", "Nord"}, {"Ein", "1190,00"}, {"Netto", "1000,00"}, {"MWSt", "190,00"},
                       {"Bestand", "1190,00"}});
    addBooking(table, {{"Beleg", "8"}, {"Datum", "06.03.2011"}, {"Buchungstext", "Porto"}, {"Kategorie", "Büro"},
                       {"Empfaenger", "Post"}, {"Aus", "11,90"}, {"Netto", "10,00"}, {"MWSt", "1,90"},
                       {"Bestand", "1178,10"}});
    const SortedBookingList list = sortedByDate(table);
    BookingListLayout layout(table, list, kFrom, kTo, kNow);
    const std::optional<QByteArray> pdf = renderPdf(layout, layout.documentName());
    QVERIFY(pdf.has_value());
    const QString text = pdfText(*pdf);
    QCOMPARE(wordsOfLine(text, QStringLiteral("Beleg")),
             (QStringList{"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfaenger", "Ein", "Aus", "Netto", "MWSt",
                          "Bestand"}));
    // The income booking has no Aus and the expense has no Ein. An empty amount prints no word, so
    // each row has nine words under ten titles.
    QCOMPARE(wordsOfLine(text, QStringLiteral("Honorar")),
             (QStringList{"7", "05.03.2011", "Honorar", "Honorare", "Nord", "1190,00", "1000,00", "190,00", "1190,00"}));
    QCOMPARE(wordsOfLine(text, QStringLiteral("Porto")),
             (QStringList{"8", "06.03.2011", "Porto", "Büro", "Post", "11,90", "10,00", "1,90", "1178,10"}));
}

void TestPrintLayouts::emptyListIsOneFramedPage()
{
    // The only booking is from 2010, before the period, so no row is printed. The page still gets
    // the header and the page number.
    const TableFile table = bookingsOn({"05.03.2010"});
    const SortedBookingList list = sortedByDate(table);
    BookingListLayout layout(table, list, kFrom, kTo, kNow);
    const std::optional<QByteArray> pdf = renderPdf(layout, QStringLiteral("x"));
    // renderPdf lays the pages out itself, since no paginate is called before pageCount is read.
    QCOMPARE(layout.pageCount(), 1);
    const QString text = pdfText(*pdf);
    QVERIFY(text.contains(QLatin1String("Bestand")));
    QVERIFY(text.contains(QLatin1String("Seite 1")));
    QVERIFY(!text.contains(QLatin1String("05.03.2010")));
}

void TestPrintLayouts::eurList()
{
    // The first grid row holds the column titles, and each further row is printed as one list row.
    QList<QStringList> grid{{"Zeile", "EUR-Feld", "Betrag", "Betrag-AFA", "Summe"}};
    // A Betrag of 0,00 prints as a dash, while the 0 and the 0,0 in the other columns print as
    // they stand.
    grid << QStringList{"23", "Porto", "0,00", "0", "0,0"};
    // Sixty more rows make 61 to print, which is more than page 1 holds.
    for (int i = 0; i < 60; ++i)
        grid << QStringList{QString::number(100 + i), QStringLiteral("Feld %1").arg(i), "1,00", "", "1,00"};
    EuerListLayout layout(grid, QStringLiteral("2011"), kNow);
    const std::optional<QByteArray> pdf = renderPdf(layout, layout.documentName());
    // Portrait A4: 51 slots, the first of each page stays free, so 50 rows a page.
    QCOMPARE(layout.pageCount(), 2);
    // Page 1 holds entries 1 to 50, which are the Porto row and Feld 0 to 48. Page 2 starts at
    // entry 51, Feld 49.
    QCOMPARE(layout.pageStarts(), (std::vector<int>{1, 51}));
    const QString text = pdfText(*pdf);
    QCOMPARE(wordsOfLine(text, QStringLiteral("Porto")), (QStringList{"23", "Porto", "-", "0", "0,0"}));
    QVERIFY(!text.contains(QLatin1String("EUR-Feld Betrag Betrag-AFA Summe 1")));
    // pdfText with 2, 2 reads page 2 only.
    QVERIFY(pdfText(*pdf, 2, 2).contains(QLatin1String("Feld 49")));
    QVERIFY(!pdfText(*pdf, 2, 2).contains(QLatin1String("Feld 48")));
    // The EÜR name carries the year text given to the layout.
    QCOMPARE(layout.documentName(), QStringLiteral("EÜR 2011"));

    // Every printed EÜR row has a rule below it, the last one too.
    EuerListLayout small(grid.mid(0, 3), QStringLiteral("2011"), kNow);
    const PageGeometry sheet = PageGeometry::a4(QPageLayout::Portrait);
    small.paginate(sheet);
    const QImage page = pagePicture(small, sheet, 1);
    for (int k = 0; k < 2; ++k) {
        const int ruleY = 254 + k * 57 + 40;
        QVERIFY(darkRun(page, ruleY - 1, 1810, 1840) || darkRun(page, ruleY, 1810, 1840)
                || darkRun(page, ruleY + 1, 1810, 1840));
    }
}

void TestPrintLayouts::titles_data()
{
    QTest::addColumn<bool>("eur");
    QTest::addColumn<QString>("yearText");
    QTest::addColumn<QString>("title");
    // The booking list title has no year. The EÜR title puts the year text after "für", and an
    // empty year text leaves "für ," in the title.
    QTest::newRow("booking list") << false << QString() << QStringLiteral("Buchungsliste, Ausdruck vom 05.03.2011, 09:07");
    QTest::newRow("EÜR list of a chosen year")
        << true << QStringLiteral("2010") << QStringLiteral("Report EÜR-Betriebsausgaben für 2010, Ausdruck vom 05.03.2011, 09:07");
    QTest::newRow("EÜR list before a year was chosen")
        << true << QString() << QStringLiteral("Report EÜR-Betriebsausgaben für , Ausdruck vom 05.03.2011, 09:07");
}

void TestPrintLayouts::titles()
{
    QFETCH(bool, eur);
    QFETCH(QString, yearText);
    QFETCH(QString, title);
    // An empty ledger and an empty grid: the title is printed even when there are no rows.
    const TableFile table = bookingsOn({});
    const SortedBookingList list = sortedByDate(table);
    std::unique_ptr<PrintLayout> layout;
    if (eur)
        layout = std::make_unique<EuerListLayout>(QList<QStringList>{}, yearText, kNow);
    else
        layout = std::make_unique<BookingListLayout>(table, list, kFrom, kTo, kNow);
    const QString text = pdfText(*renderPdf(*layout, QStringLiteral("x")));
    // The title is the first line of the extracted text, and simplified folds the blanks that
    // pdftotext lays out between words.
    const QString firstLine = text.trimmed().split(QLatin1Char('\n')).value(0).simplified();
    QCOMPARE(firstLine, title);
    // The stamp shows the date and the minutes, so 09:07:59 prints as 09:07.
    QCOMPARE(printStamp(kNow), QStringLiteral("Ausdruck vom 05.03.2011, 09:07"));
}

void TestPrintLayouts::pdfPagesAndCancel()
{
    QStringList dates;
    // Sixty days from 01.01.2011. January and February 2011 have 59 days between them, so the last
    // date is 01.03.2011.
    for (int i = 0; i < 60; ++i)
        dates << QDate(2011, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy"));
    const TableFile table = bookingsOn(dates);
    const SortedBookingList list = sortedByDate(table);
    BookingListLayout layout(table, list, kFrom, kTo, kNow);

    QList<int> seen;
    // The callback gets the page number and the page count. Storing page × 100 + count keeps both
    // in one number, so 103 means page 1 of 3. Returning true lets rendering go on.
    const std::optional<QByteArray> pdf = renderPdf(layout, QStringLiteral("x"), [&](int page, int count) {
        seen << page * 100 + count;
        return true;
    });
    QVERIFY(pdf.has_value());
    // 60 rows at 28 a page make pages of 28, 28 and 4 rows, so three pages, each reported once.
    QCOMPARE(seen, (QList<int>{103, 203, 303})); // 28 rows a page on A4 landscape
    // pdfPages reads a file, so the bytes are written to a temporary file and flushed first.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(*pdf);
    file.flush();
    QCOMPARE(pdfPages(file.fileName()), 3);
    const QString last = pdfText(*pdf, 3, 3);
    QVERIFY(last.contains(QLatin1String("Seite 3")));
    QVERIFY(last.contains(QLatin1String("01.03.2011"))); // the 60th booking

    // The callback returns false on page 2, and renderPdf then returns no PDF at all rather than
    // the pages done so far.
    const std::optional<QByteArray> cancelled =
        renderPdf(layout, QStringLiteral("x"), [](int page, int) { return page < 2; });
    QVERIFY(!cancelled.has_value());
}

QTEST_MAIN(TestPrintLayouts)
#include "tst_printlayouts.moc"

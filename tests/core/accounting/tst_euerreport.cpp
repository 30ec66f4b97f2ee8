// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LedgerBuilder.h"
#include "core/accounting/EuerReport.h"
#include "core/base/Errors.h"

#include <QTest>

using report::ReportData;

namespace {

// Passed as the current date to every showReport call in this file, so the figures of 2011 do not
// depend on the clock.
const QDate kToday(2011, 12, 15);

// Bookings written as "Datum|EUER|Aus|Netto|MWSt|AfA|Ein".
TableFile ledgerFromLines(const QStringList& bookings)
{
    // Starts from the ledger that ledgerWithEinOf builds for no bookings, then appends one row per
    // pipe-separated string, so each test states a booking on a single line.
    TableFile table = ledgerWithEinOf({});
    const QStringList fields{"Datum", "EUER", "Aus", "Netto", "MWSt", "AfA", "Ein"};
    for (const QString& b : bookings) {
        // A string with fewer parts than fields leaves the later fields empty, because
        // QStringList::value returns an empty string past the end;
        // "10.05.2011|Gewerbesteuer|300,00|250,00||" thus has no VAT, no useful life and no Ein.
        const QStringList v = b.split(u'|');
        QString line;
        for (int i = 0; i < fields.size(); ++i)
            table.appendValue(line, fields[i], v.value(i));
        // One row per booking string, in the order of the list.
        table.appendRow(line);
    }
    return table;
}

// Runs the expense report for one year with the monthly depreciation method; the year defaults to
// 2011 to match the booking dates in the rows below.
ReportData build(const TableFile& table, const QString& year = QStringLiteral("2011"))
{
    ReportData data;
    report::showReport(data, table, year, kToday, assets::Method::Monthly);
    return data;
}

} // namespace

// Checks the grid that showReport fills: single lines from given bookings, the fixed layout of an
// empty ledger, split parts on their own lines, and what is left in the grid when a bad date or
// year throws ConvertError.
class TestReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void emptyLedger();
    void splitPartsCountOnTheirOwnLines();
    void badDateStopsTheReport_data();
    void badDateStopsTheReport();
    void badYear();
};

// Each row gives the bookings, the grid row to look at, that row's net, depreciation and gross
// cells, and the net and gross of the total row. An empty depreciation cell means the line shows
// no depreciation at all, which differs from "0,00".
void TestReport::lines_data()
{
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells"); // columns 2, 3 and 4 of the row
    QTest::addColumn<QStringList>("total"); // net and gross of the total row

    // With 1200,00 net over 3 years a full year is 400,00; a June booking counts seven months, 400
    // × 7 / 12 = 233,33, and a July booking six, 200,00.
    const QString afaMovable = QStringLiteral("AfA bewegl. Wirtschaftsgüter");
    // The year of acquisition goes by months, the month of acquisition counting fully.
    QTest::newRow("June: seven months' depreciation")
        << QStringList{"30.06.2011|" + afaMovable + "|1428,00|1200,00|228,00|3"} << 8
        << QStringList{"1200,00", "233,33", "1428,00"} << QStringList{"1200,00", "1428,00"};
    QTest::newRow("July: six months' depreciation")
        << QStringList{"01.07.2011|" + afaMovable + "|1428,00|1200,00|228,00|3"} << 8
        << QStringList{"1200,00", "200,00", "1428,00"} << QStringList{"1200,00", "1428,00"};
    // Bought on 2 January, the whole year counts: 1200,00 / 3 = 400,00.
    QTest::newRow("empty useful life means 3 years")
        << QStringList{"02.01.2011|AfA immater. Wirtschaftsgüter|1428,00|1200,00|228,00|"} << 7
        << QStringList{"1200,00", "400,00", "1428,00"} << QStringList{"1200,00", "1428,00"};
    QTest::newRow("non-integer useful life means 3 years")
        << QStringList{"02.01.2011|AfA unbewegl. Wirtschaftsgüter|1428,00|1200,00|228,00|2,5"} << 6
        << QStringList{"1200,00", "400,00", "1428,00"} << QStringList{"1200,00", "1428,00"};
    QTest::newRow("useful life 0 keeps net and gross and adds no depreciation")
        << QStringList{"30.06.2011|" + afaMovable + "|1428,00|1200,00|228,00|0"} << 8
        << QStringList{"1200,00", "", "1428,00"} << QStringList{"1200,00", "1428,00"};
    // The first booking, 100,00 over 4 years from January, gives 25,00; the second adds its net
    // and gross but no depreciation.
    QTest::newRow("useful life 0 keeps the depreciation of earlier bookings")
        << QStringList{"01.01.2011|" + afaMovable + "|119,00|100,00|19,00|4",
                       "30.06.2011|" + afaMovable + "|1428,00|1200,00|228,00|0"}
        << 8 << QStringList{"1300,00", "25,00", "1547,00"} << QStringList{"1300,00", "1547,00"};
    QTest::newRow("a negative useful life adds no depreciation")
        << QStringList{"01.01.2011|" + afaMovable + "|119,00|100,00|19,00|4",
                       "30.06.2011|" + afaMovable + "|1428,00|1200,00|228,00|-2"}
        << 8 << QStringList{"1300,00", "25,00", "1547,00"} << QStringList{"1300,00", "1547,00"};
    // Each booking gives 0,01 / 2 = 0,005 for the year, rounded to 0,01, so three show 0,03, which
    // rounding the sum 0,015 would not give. Gross is net plus VAT, 3 × 0,02 = 0,06.
    QTest::newRow("each booking's depreciation is rounded to the cent before adding")
        << QStringList{"01.01.2011|" + afaMovable + "|0,01|0,01|0,01|2",
                       "01.01.2011|" + afaMovable + "|0,01|0,01|0,01|2",
                       "01.01.2011|" + afaMovable + "|0,01|0,01|0,01|2"}
        << 8 << QStringList{"0,03", "0,03", "0,06"} << QStringList{"0,03", "0,06"};
    // A May booking still gets the full fifth: 1000,00 / 5 = 200,00.
    QTest::newRow("older pool name: a fifth of the net sum")
        << QStringList{"10.05.2011|GWG-Sammelposten (150-1000)|1190,00|1000,00|190,00|"} << 12
        << QStringList{"1000,00", "200,00", "1190,00"} << QStringList{"1000,00", "1190,00"};
    QTest::newRow("older name Porto, Telefon, Büromaterial counts on line 39")
        << QStringList{"10.05.2011|Porto, Telefon, Büromaterial|11,90|10,00|1,90|"} << 17
        << QStringList{"10,00", "", "11,90"} << QStringList{"10,00", "11,90"};
    QTest::newRow("description contained in a longer text")
        << QStringList{"10.05.2011|Geschenke an Kunden|35,00|35,00||"} << 26 << QStringList{"35,00", "", "35,00"}
        << QStringList{"35,00", "35,00"};
    // Gross is net plus VAT, not Aus: Aus 300,00 with net 250,00 and no VAT gives 250,00.
    QTest::newRow("without VAT text the gross sum takes the net amount")
        << QStringList{"10.05.2011|Gewerbesteuer|300,00|250,00||"} << 31 << QStringList{"250,00", "", "250,00"}
        << QStringList{"250,00", "250,00"};
    QTest::newRow("empty Aus leaves the booking out, as an income booking with Ein")
        << QStringList{"10.05.2011|Gewerbesteuer||250,00|0,00||250,00"} << 31 << QStringList{"0,00", "", "0,00"}
        << QStringList{"0,00", "0,00"};
    QTest::newRow("another year is left out")
        << QStringList{"31.12.2010|Gewerbesteuer|300,00|300,00|0,00|", "01.01.2012|Gewerbesteuer|1,00|1,00|0,00|"}
        << 31 << QStringList{"0,00", "", "0,00"} << QStringList{"0,00", "0,00"};
    QTest::newRow("net amount that is no number adds nothing")
        << QStringList{"10.05.2011|Gewerbesteuer|300,00|abc|0,00|", "11.05.2011|Gewerbesteuer|5,00|5,00|0,00|"} << 31
        << QStringList{"5,00", "", "5,00"} << QStringList{"5,00", "5,00"};
    // An unreadable VAT leaves the gross at 0,00, and the depreciation cell stays empty, though
    // 300,00 over one year would give 200,00 for May to December.
    QTest::newRow("VAT that is no number keeps the net amount only")
        << QStringList{"10.05.2011|" + afaMovable + "|300,00|300,00|x|1"} << 8 << QStringList{"300,00", "", "0,00"}
        << QStringList{"300,00", "0,00"};
    // Row 6 holds only the immovable asset: 500,00 over 5 years is 100,00 a year, eight months
    // from May give 66,67; the total still takes both nets, 800,00.
    QTest::newRow("two depreciation lines keep their own depreciation")
        << QStringList{"10.05.2011|" + afaMovable + "|300,00|300,00|0,00|3",
                       "10.05.2011|AfA unbewegl. Wirtschaftsgüter|500,00|500,00|0,00|5"}
        << 6 << QStringList{"500,00", "66,67", "500,00"} << QStringList{"800,00", "800,00"};
    // Row 1 stays at zero, while the booking on row 31 still reaches the total with 250,00 net and
    // 250,00 + 50,00 = 300,00 gross.
    QTest::newRow("a line without bookings")
        << QStringList{"10.05.2011|Gewerbesteuer|300,00|250,00|50,00|"} << 1 << QStringList{"0,00", "", "0,00"}
        << QStringList{"250,00", "300,00"};
    // Unlike the other lines, the pool row shows 0,00 in its depreciation cell even with no
    // bookings.
    QTest::newRow("the pool line always shows its fifth")
        << QStringList{} << 12 << QStringList{"0,00", "0,00", "0,00"} << QStringList{"0,00", "0,00"};
}

void TestReport::lines()
{
    QFETCH(QStringList, bookings);
    QFETCH(int, row);
    const ReportData data = build(ledgerFromLines(bookings));
    // 37 rows: the header at 0 and the total at 36.
    QCOMPARE(data.grid.size(), 37);
    // mid(2) skips the line number and the name, leaving net, depreciation and gross.
    QTEST(data.grid[row].mid(2), "cells");
    QFETCH(QStringList, total);
    QCOMPARE((QStringList{data.grid[36][2], data.grid[36][4]}), total);
}

void TestReport::emptyLedger()
{
    // With an empty year the title names 2011, the year of kToday.
    const ReportData data = build(ledgerFromLines({}), QString());
    QCOMPARE(data.title, QStringLiteral("Report EÜR-Betriebsausgaben ( 2011 )"));
    QCOMPARE(data.grid.size(), 37);
    QCOMPARE(data.grid[0], (QStringList{"Zeile", "EÜR-Bezugsfeld", "Summe Netto", "AfA", "Summe Brutto"}));
    QCOMPARE(data.grid[1], (QStringList{"21,190", "BAG-P Berufsgruppen § 3 Nr. 26/a ESTG", "0,00", "", "0,00"}));
    QCOMPARE(data.grid[24], (QStringList{"46", "Rücklagen, stille Reserven / Ausgleichsposten", "0,00", "", "0,00"}));
    QCOMPARE(data.grid[34][0], QStringLiteral("56,176"));
    // Row 35 is five empty cells between the last line and the total.
    QCOMPARE(data.grid[35], QStringList(5));
    QCOMPARE(data.grid[36], (QStringList{"57,199", "Summe über alles:", "0,00", "", "0,00"}));
    QCOMPARE(build(ledgerFromLines({}), QStringLiteral("2009")).title,
             QStringLiteral("Report EÜR-Betriebsausgaben ( 2009 )"));
}

void TestReport::splitPartsCountOnTheirOwnLines()
{
    // The booking's own EUER "Splitt" and AfA 7 place nothing; the computer part, 1000,00 over 2
    // years, lands on row 8 and the cable on row 11, and the total net is 1000 + 100 = 1100,00.
    const TableFile table = ledgerOf({
        {{"Datum", "01.09.2011"}, {"Kategorie", "Splittbuchung"}, {"EUER", "Splitt"}, {"Aus", "1309,00"},
         {"Netto", "1100,00"}, {"MWSt", "209,00"}, {"AfA", "7"},
         {"Splittbuchung",
          partsOf({{"Rechner", "Büro:Technik", "1190,00", "1000,00", "190,00", "19", "AfA bewegl. Wirtschaftsgüter", "2"},
                   {"Kabel", "Büro:Material", "119,00", "100,00", "19,00", "19", "Aufwend. f. geringw. WG", ""}})}},
    });
    const ReportData data = build(table);
    // Four months (September to December) of 500,00 a year.
    QCOMPARE(data.grid[8].mid(2), (QStringList{"1000,00", "166,67", "1190,00"}));
    QCOMPARE(data.grid[11].mid(2), (QStringList{"100,00", "", "119,00"}));
    QCOMPARE(data.grid[36][2], QStringLiteral("1100,00"));
}

void TestReport::badDateStopsTheReport_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("error");
    QTest::newRow("a month that does not exist")
        << "10.13.2011" << "Buchung ohne Beleg (Zeile 2): Datum \"10.13.2011\" ist kein gültiges Datum.";
    // An empty date would otherwise leave its amount out of the sums without a word.
    QTest::newRow("an empty date") << "" << "Buchung ohne Beleg (Zeile 2): Datum fehlt.";
}

void TestReport::badDateStopsTheReport()
{
    QFETCH(QString, datum);
    QFETCH(QString, error);
    // Before the bad booking an expense on no line, which a finished report would name.
    const TableFile table = ledgerFromLines({"10.05.2011|Gewerbesteuer|300,00|250,00|50,00|",
                                            "09.05.2011|Keine Zeile|12,00|12,00|0,00|",
                                            datum + "|Gewerbesteuer|1,00|1,00|0,00|",
                                            "11.05.2011|Gewerbesteuer|7,00|7,00|0,00|"});
    ReportData data;
    // Preset so the check below shows the report wrote its own title before throwing.
    data.title = QStringLiteral("alt");
    QString thrown;
    try {
        report::showReport(data, table, QStringLiteral("2011"), kToday, assets::Method::Monthly);
    } catch (const ConvertError& e) {
        thrown = e.text();
    }
    QCOMPARE(thrown, error);
    QCOMPARE(data.title, QStringLiteral("Report EÜR-Betriebsausgaben ( 2011 )"));
    QCOMPARE(data.grid.size(), 37);
    // Sum cells are empty, not "0,00": no figure of the partly read ledger is shown.
    QCOMPARE(data.grid[1], (QStringList{"21,190", "BAG-P Berufsgruppen § 3 Nr. 26/a ESTG", "", "", ""}));
    QCOMPARE(data.grid[31], (QStringList{"53", "", "", "", ""}));
    QCOMPARE(data.grid[36], (QStringList{"57,199", "", "", "", ""}));
    // What was counted before the bad booking is no figure of the year: nothing is said of it.
    QCOMPARE(report::withoutFieldText(data), QString());
}

// An unreadable year throws before anything is written and leaves title and grid empty, so the
// preset "alt" is cleared; a bad date instead keeps the title and the 37-row layout.
void TestReport::badYear()
{
    ReportData data;
    data.title = QStringLiteral("alt");
    QVERIFY_THROWS_EXCEPTION(ConvertError, report::showReport(data, ledgerFromLines({}), "20x1", kToday, assets::Method::Monthly));
    QVERIFY(data.title.isEmpty());
    QVERIFY(data.grid.isEmpty());
}

QTEST_GUILESS_MAIN(TestReport)
#include "tst_euerreport.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DepreciationCases.h"
#include "support/LedgerBuilder.h"
#include "core/accounting/AssetRegister.h"
#include "core/base/Errors.h"

#include <QTest>

using assets::Method;
using assets::YearRegister;

// These declarations let QTest::addColumn and QFETCH carry Method and TableFile values in the data
// rows.
Q_DECLARE_METATYPE(assets::Method)
Q_DECLARE_METATYPE(TableFile)

namespace {

// kToday is passed to every register and report call as the current day.
const QDate kToday(2011, 12, 15);
const QString kMovable = QStringLiteral("AfA bewegl. Wirtschaftsgüter");
const QString kIntangible = QStringLiteral("AfA immater. Wirtschaftsgüter");
const QString kPool = QStringLiteral("Auflösung Sammelposten § 6 A 2a EStG");

// Bookings written as "Datum|EUER|Aus|Netto|AfA|Beleg|Buchungstext".
TableFile ledgerFromLines(const QStringList& bookings)
{
    TableFile table = ledgerOf({});
    const QStringList fields { "Datum", "EUER", "Aus", "Netto", "AfA", "Beleg", "Buchungstext" };
    for (const QString& b : bookings) {
        const QStringList v = b.split(u'|');
        QString line;
        for (int i = 0; i < fields.size(); ++i)
            table.appendValue(line, fields[i], v.value(i));
        table.appendRow(line);
    }
    return table;
}

// Wraps assets::registerFor with the year as text and kToday. The method defaults to Monthly.
YearRegister registerOf(const TableFile& table, int year, Method method = Method::Monthly)
{
    return assets::registerFor(table, QString::number(year), kToday, method);
}

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wholeLife_data();
    void wholeLife();
    void noDepreciation_data();
    void noDepreciation();
    void registerOfAYear();
    void reportWithEarlierYears();
    void badDateOfAnAssetStops();
    void methodNames();
};

void TestAssets::wholeLife_data()
{
    QTest::addColumn<TableFile>("table");
    QTest::addColumn<Method>("method");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("firstYear");
    QTest::addColumn<QStringList>("amounts"); // "AfA im Jahr" from firstYear on, one per year
    for (const DepreciationCase& c : depreciation_cases::all())
        QTest::newRow(c.name) << c.table << c.method << c.row << c.firstYear << c.amounts;
}

// Every year from the one before the acquisition to the one after the last amount, through the
// register and through the report with and without the earlier years.
void TestAssets::wholeLife()
{
    QFETCH(TableFile, table);
    QFETCH(Method, method);
    QFETCH(int, row);
    QFETCH(int, firstYear);
    QFETCH(QStringList, amounts);
    // Cases whose report row is 12 are treated as pools. For them a year without an amount shows
    // "0,00" in the report instead of an empty cell.
    const bool pool = row == 12;

    QString bookValue;
    // The loop runs from the year before the first amount to the year after the last one. With
    // three amounts, i goes from -1 to 3: five years, of which the first and last must list
    // nothing.
    for (int year = firstYear - 1; year <= firstYear + amounts.size(); ++year) {
        const int i = year - firstYear;
        const QString amount = i >= 0 && i < amounts.size() ? amounts[i] : QString();
        const QString yearText = QString::number(year);
        const YearRegister r = registerOf(table, year, method);
        if (amount.isEmpty()) {
            QVERIFY(r.rows.isEmpty());
        } else {
            QCOMPARE(r.rows.size(), 1);
            const assets::Row& asset = r.rows[0];
            QVERIFY(asset.marker.isEmpty());
            QCOMPARE(asset.cells[assets::AfaImJahr], amount);
            QCOMPARE(r.total.cells[assets::AfaImJahr], amount);
            // The book values carry on from year to year, down to nothing.
            if (i == 0)
                bookValue = asset.cells[assets::Anschaffungskosten];
            QCOMPARE(asset.cells[assets::BuchwertAnfang], bookValue);
            bookValue = asset.cells[assets::BuchwertEnde];
        }

        // The report counts the year's acquisitions; with the earlier years, every year's.
        report::ReportData plain;
        report::showReport(plain, table, yearText, kToday, method);
        const QString nothing = pool ? QStringLiteral("0,00") : QString();
        // The plain report shows the amount only in the acquisition year, where i is 0. The
        // all-years report shows each year's amount.
        QCOMPARE(plain.grid[row][3], i == 0 ? amount : nothing);
        report::ReportData all;
        assets::showReportAllYears(all, table, yearText, kToday, method);
        QCOMPARE(all.grid[row][3], amount.isEmpty() ? nothing : amount);
        // Copying the plain cell over the one cell that may differ lets the whole grids be
        // compared, so no other cell may change.
        all.grid[row][3] = plain.grid[row][3];
        QCOMPARE(all.grid, plain.grid);
    }
    QCOMPARE(bookValue, QStringLiteral("0,00"));
}

void TestAssets::noDepreciation_data()
{
    QTest::addColumn<TableFile>("table");
    QTest::addColumn<int>("years"); // listed from 2010 on
    QTest::addColumn<QString>("marker");
    // A useful life of 0 or below gives kBadLife. A net amount written with a point, "1000.00",
    // gives kBadAmount, as does an unreadable pool amount. years is how many years from 2010 on
    // the booking is expected to be listed.
    QTest::newRow("useful life 0") << ledgerFromLines({"10.02.2010|" + kMovable + "|1000,00|1000,00|0"}) << 3
                                   << assets::kBadLife;
    QTest::newRow("negative useful life") << ledgerFromLines({"10.02.2010|" + kMovable + "|1000,00|1000,00|-2"}) << 3
                                          << assets::kBadLife;
    QTest::newRow("net amount that is no number")
        << ledgerFromLines({"10.02.2010|" + kMovable + "|1000,00|1000.00|3"}) << 4 << assets::kBadAmount;
    QTest::newRow("pool booking whose net amount is no number")
        << ledgerFromLines({"10.02.2010|" + kPool + "|1000,00|x|"}) << 2 << assets::kBadAmount;
}

// Listed with the marker, so that the booking gets mended, and depreciated nowhere.
void TestAssets::noDepreciation()
{
    QFETCH(TableFile, table);
    QFETCH(int, years);
    QFETCH(QString, marker);
    // In the year before the acquisition the booking is not listed at all.
    QVERIFY(registerOf(table, 2009).rows.isEmpty());
    for (int year = 2010; year < 2010 + years; ++year) {
        const YearRegister r = registerOf(table, year);
        QCOMPARE(r.rows.size(), 1);
        const assets::Row& row = r.rows[0];
        QCOMPARE(row.marker, marker);
        QVERIFY(row.cells.contains(marker));
        // The booking is listed without book values or depreciation, and the marker text stands
        // among its cells.
        for (int c : {assets::BuchwertAnfang, assets::AfaImJahr, assets::BuchwertEnde})
            QCOMPARE(row.cells[c], QString());
        report::ReportData all;
        assets::showReportAllYears(all, table, QString::number(year), kToday, Method::Monthly);
        // Row 8, which reportWithEarlierYears shows as carrying the movable assets' sum, gets
        // nothing from a booking that cannot be depreciated.
        QCOMPARE(all.grid[8][3], QString());
    }
}

void TestAssets::registerOfAYear()
{
    // Assets of 2009 and 2011 in reverse order, a written-off one, a pool, a non-asset and a
    // booking without Aus.
    const TableFile table = ledgerFromLines({
        "01.08.2011|" + kIntangible + "|119,00|100,00|2|12|Lizenz",
        "20.03.2009|" + kMovable + "|1190,00|1000,00|4|3|Laptop",
        "02.01.2007|" + kMovable + "|500,00|500,00|3|1|Telefon",
        "12.05.2010|" + kPool + "|595,00|500,00||7|Stuhl",
        "12.05.2011|Gewerbesteuer|595,00|500,00||8|Steuer",
        "12.06.2011|" + kMovable + "||700,00|3|9|Einnahme",
    });
    const YearRegister r = registerOf(table, 2011);
    QCOMPARE(r.year, 2011);
    // Three rows remain. The 2007 phone over 3 years is written off before 2011, the trade tax
    // line is no asset, and the booking without Aus is left out. The rows run by acquisition date,
    // not booking order: the Lizenz from booking row 0 comes second. The pool comes last with
    // bookingRow -1.
    QCOMPARE(r.rows.size(), 3);
    QCOMPARE(r.rows[0].cells,
        (QStringList { "20.03.2009", "3", "Laptop", "28,130", "1000,00", "4", "541,67", "250,00", "291,67" }));
    QCOMPARE(r.rows[0].bookingRow, 1);
    QCOMPARE(r.rows[1].cells,
        (QStringList { "01.08.2011", "12", "Lizenz", "27,131", "100,00", "2", "100,00", "20,83", "79,17" }));
    QCOMPARE(r.rows[1].bookingRow, 0);
    QCOMPARE(r.rows[2].cells,
        (QStringList { "", "", "Sammelposten 2010", "34,137", "500,00", "5", "400,00", "100,00", "300,00" }));
    QCOMPARE(r.rows[2].bookingRow, -1);
    // The totals add the three rows: 1000,00 + 100,00 + 500,00 = 1600,00, and 291,67 + 79,17 +
    // 300,00 = 670,84.
    QCOMPARE(r.total.cells, (QStringList { "", "", "Summe", "", "1600,00", "", "1041,67", "370,83", "670,84" }));
}

void TestAssets::reportWithEarlierYears()
{
    // Assets of three years on two AfA lines and pools of 2006 (dissolved by 2010) and 2009.
    const TableFile table = ledgerFromLines({
        "15.03.2009|" + kMovable + "|1428,00|1200,00|3",
        "01.07.2010|" + kMovable + "|714,00|600,00|3",
        "10.02.2011|" + kMovable + "|119,00|100,00|5",
        "10.10.2010|" + kIntangible + "|238,00|200,00|2",
        "10.10.2006|" + kPool + "|238,00|200,00|",
        "10.10.2009|" + kPool + "|595,00|500,00|",
        "10.10.2011|" + kPool + "|1190,00|1000,00|",
    });
    report::ReportData plain;
    report::showReport(plain, table, QStringLiteral("2011"), kToday, Method::Monthly);
    // Without earlier years only the bookings of 2011 count: eleven twelfths of 20,00.
    QCOMPARE(plain.grid[7][3], QString());
    QCOMPARE(plain.grid[8][3], QStringLiteral("18,33"));
    // The 2011 pool of 1000,00 gives 200,00 in its first year.
    QCOMPARE(plain.grid[12][3], QStringLiteral("200,00"));

    // Movable 2011: 400,00 (2009) + 200,00 (2010) + 18,33 (2011); intangible 100,00 (2010);
    // pools 100,00 (2009) + 200,00 (2011). All acquired after 2003: both methods agree.
    for (const Method method : {Method::Monthly, Method::HalfYear}) {
        report::ReportData all;
        assets::showReportAllYears(all, table, QStringLiteral("2011"), kToday, method);
        // 1200,00 over 3 years gives 400,00, 600,00 over 3 gives 200,00, and 18,33 adds the 2011
        // asset: 618,33 in all. The 2006 pool adds nothing to the 300,00.
        QCOMPARE(all.grid[8][3], QStringLiteral("618,33"));
        QCOMPARE(all.grid[7][3], QStringLiteral("100,00"));
        QCOMPARE(all.grid[6][3], QString());
        QCOMPARE(all.grid[12][3], QStringLiteral("300,00"));
        // Everything but those cells is the plain report.
        for (int row : {6, 7, 8, 12})
            all.grid[row][3] = plain.grid[row][3];
        QCOMPARE(all.grid, plain.grid);
        // The title also stays the same, so listing the earlier years changes only the four cells.
        QCOMPARE(all.title, plain.title);
    }
}

void TestAssets::badDateOfAnAssetStops()
{
    // 31.02.2010 is no valid date, and the error names the booking's Beleg and its zero-based row,
    // 1.
    const TableFile table = ledgerFromLines({ "01.02.2010|" + kMovable + "|3,00|3,00|3",
        "31.02.2010|" + kMovable + "|1428,00|1200,00|3|A-12" });
    QString thrown;
    try {
        registerOf(table, 2010);
    } catch (const ConvertError& e) {
        thrown = e.text();
    }
    QCOMPARE(thrown, QStringLiteral("Buchung Beleg A-12 (Zeile 1): Datum \"31.02.2010\" ist kein gültiges Datum."));
    // A bad date outside the asset lines is none of the register's business.
    const TableFile other
        = ledgerFromLines({ "31.02.2010|Gewerbesteuer|1,00|1,00|", "01.02.2010|" + kMovable + "|3,00|3,00|3" });
    // The same bad date on a non-asset line does not stop the register, which still lists the one
    // valid asset.
    QCOMPARE(registerOf(other, 2010).rows.size(), 1);
}

void TestAssets::methodNames()
{
    // methodFromName matches the stored names exactly, including letter case. methodCaption
    // differs from methodName only for HalfYear.
    QCOMPARE(assets::methodName(Method::HalfYear), QStringLiteral("Halbjahresregel"));
    QCOMPARE(assets::methodName(Method::Monthly), QStringLiteral("Monatsgenau"));
    QCOMPARE(assets::methodFromName(QStringLiteral("Monatsgenau")), Method::Monthly);
    QCOMPARE(assets::methodFromName(QStringLiteral("Halbjahresregel")), Method::HalfYear);
    // Nothing stored, or anything else: the rule of the year of acquisition, the half-year rule
    // before 2004.
    QCOMPARE(assets::methodFromName(QStringLiteral("monatsgenau")), Method::HalfYear);
    QCOMPARE(assets::methodFromName(QString()), Method::HalfYear);
    QCOMPARE(assets::methodCaption(Method::HalfYear), QStringLiteral("Halbjahresregel vor 2004"));
    QCOMPARE(assets::methodCaption(Method::Monthly), QStringLiteral("Monatsgenau"));
}

QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assetregister.moc"

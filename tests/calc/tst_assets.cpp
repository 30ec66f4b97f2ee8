// SPDX-License-Identifier: GPL-3.0-or-later
#include "LedgerBuilder.h"
#include "calc/Assets.h"
#include "platform/Errors.h"

#include <QTest>

using assets::Method;
using assets::YearRegister;

// These declarations let the QFETCH columns carry Method and TcsvList values.
Q_DECLARE_METATYPE(assets::Method)
Q_DECLARE_METATYPE(TcsvList)

namespace {

// A fixed "today" is passed to every register, so the results do not depend on the day the test
// runs.
const QDate kToday(2011, 12, 15);
const QString kMovable = QStringLiteral("AfA bewegl. Wirtschaftsgüter");
const QString kIntangible = QStringLiteral("AfA immater. Wirtschaftsgüter");
const QString kPool = QStringLiteral("Auflösung Sammelposten § 6 A 2a EStG");

// Bookings written as "Datum|EUER|Aus|Netto|AfA|Beleg|Buchungstext".
TcsvList ledgerFromLines(const QStringList& bookings)
{
    // Missing fields at the end of a line come out of v.value(i) as empty strings. A line with
    // five parts therefore leaves Beleg and Buchungstext empty.
    TcsvList table = ledgerOf({});
    const QStringList fields { "Datum", "EUER", "Aus", "Netto", "AfA", "Beleg", "Buchungstext" };
    for (const QString& b : bookings) {
        const QStringList v = b.split(u'|');
        QString line;
        for (int i = 0; i < fields.size(); ++i)
            table.AppendValue(line, fields[i], v.value(i));
        table.appendRow(line);
    }
    return table;
}

YearRegister registerOf(const TcsvList& table, int year, Method method = Method::HalfYear)
{
    // The year goes to registerFor as text.
    return assets::registerFor(table, QString::number(year), kToday, method);
}

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wholeLife_data();
    void wholeLife();
    void registerOfAYear();
    void reportWithEarlierYears();
    void badDateOfAnAssetStops();
    void methodNames();
};

// Each row is one asset, or one pool, together with its "AfA im Jahr" for each year of its life.
// marker is empty for a valid asset, otherwise the text that must appear in its row.
void TestAssets::wholeLife_data()
{
    QTest::addColumn<TcsvList>("table");
    QTest::addColumn<Method>("method");
    QTest::addColumn<int>("firstYear");
    QTest::addColumn<QStringList>("amounts"); // "AfA im Jahr" from firstYear on, one per year
    QTest::addColumn<QString>("marker");

    const Method half = Method::HalfYear;
    const Method monthly = Method::Monthly;
    // 1200,00 over 3 years is 400,00 a year. A purchase in the first half-year counts the whole
    // first year.
    QTest::newRow("first half-year: three whole years")
        << ledgerFromLines({ "30.06.2010|" + kMovable + "|1428,00|1200,00|3" }) << half << 2010
        << QStringList { "400,00", "400,00", "400,00" } << QString();
    // From 01.07. the first year gets half of 400,00. The remaining 200,00 falls into a fourth
    // year.
    QTest::newRow("from 01.07. half a year first, the rest in year four")
        << ledgerFromLines({ "01.07.2010|" + kMovable + "|1428,00|1200,00|3" }) << half << 2010
        << QStringList { "200,00", "400,00", "400,00", "200,00" } << QString();
    // March to December is 10 months, so the first year is 400,00 * 10 / 12 = 333,33. The fourth
    // year takes 1200,00 - 333,33 - 800,00 = 66,67.
    QTest::newRow("monthly from March: ten twelfths first")
        << ledgerFromLines({ "15.03.2010|" + kMovable + "|1428,00|1200,00|3" }) << monthly << 2010
        << QStringList { "333,33", "400,00", "400,00", "66,67" } << QString();
    QTest::newRow("monthly from January: no fourth year")
        << ledgerFromLines({ "15.01.2010|" + kMovable + "|1428,00|1200,00|3" }) << monthly << 2010
        << QStringList { "400,00", "400,00", "400,00" } << QString();
    // 1000,00 / 3 rounds to 333,33 twice. The last year takes 1000,00 - 666,66 = 333,34.
    QTest::newRow("each year rounded, the last takes the remainder")
        << ledgerFromLines({ "10.02.2010|" + kIntangible + "|1190,00|1000,00|3" }) << half << 2010
        << QStringList { "333,33", "333,33", "333,34" } << QString();
    // 0,15 / 10 = 0,015 rounds to 0,02. Seven such years write off 0,14, so the eighth year takes
    // the last 0,01 and the book value reaches zero two years early.
    QTest::newRow("rounded-up years end early instead of going below zero")
        << ledgerFromLines({ "10.02.2010|" + kMovable + "|0,15|0,15|10" }) << half << 2010
        << QStringList { "0,02", "0,02", "0,02", "0,02", "0,02", "0,02", "0,02", "0,01" } << QString();
    QTest::newRow("one year from 01.07.: two halves")
        << ledgerFromLines({ "01.07.2010|" + kMovable + "|1000,00|1000,00|1" }) << half << 2010
        << QStringList { "500,00", "500,00" } << QString();
    QTest::newRow("empty useful life means 3 years")
        << ledgerFromLines({ "05.05.2009|AfA unbewegl. Wirtschaftsgüter|900,00|900,00|" }) << half << 2009
        << QStringList { "300,00", "300,00", "300,00" } << QString();
    // The two pool bookings of 2010 add up to 600,00 + 400,00 = 1000,00 net. They form a single
    // row with a fifth, 200,00, a year.
    QTest::newRow("a pool: a fifth in five years")
        << ledgerFromLines({ "20.11.2010|" + kPool + "|1190,00|600,00|", "03.02.2010|" + kPool + "|476,00|400,00|" })
        << half << 2010 << QStringList { "200,00", "200,00", "200,00", "200,00", "200,00" } << QString();
    // 1000,01 / 5 is 200,00 for four years; the fifth year takes 1000,01 - 800,00 = 200,01.
    QTest::newRow("older pool name, the fifth year takes the remainder")
        << ledgerFromLines({ "20.11.2010|GWG-Sammelposten (150-1000)|1190,00|1000,01|" }) << half << 2010
        << QStringList { "200,00", "200,00", "200,00", "200,00", "200,01" } << QString();

    // Only the printer part of the split is an asset: 800,00 net over 4 years is 200,00 a year.
    // From 01.09. the first year gets half, and the other half closes a fifth year.
    TcsvList split = ledgerOf({});
    addBooking(split,
        { { "Datum", "01.09.2010" }, { "Kategorie", "Splittbuchung" }, { "Aus", "1071,00" },
            { "Splittbuchung",
                partsOf({ { "Papier", "Büro", "119,00", "100,00", "19,00", "19",
                              "Übrige unbeschränkt abziehbare Betriebsausgaben", "" },
                    { "Drucker", "EDV", "952,00", "800,00", "152,00", "19", kMovable, "4" } }) } });
    QTest::newRow("a split part as an asset")
        << split << half << 2010 << QStringList { "100,00", "200,00", "200,00", "200,00", "100,00" } << QString();

    QTest::newRow("useful life 0: listed without depreciation")
        << ledgerFromLines({ "10.02.2010|" + kMovable + "|1000,00|1000,00|0" }) << half << 2010
        << QStringList { "", "", "", "", "" } << assets::kBadLife;
    QTest::newRow("negative useful life: listed without depreciation")
        << ledgerFromLines({ "10.02.2010|" + kMovable + "|1000,00|1000,00|-2" }) << monthly << 2010
        << QStringList { "", "", "" } << assets::kBadLife;
    // "1000.00" uses a dot instead of the decimal comma, so the net amount does not count as a
    // number.
    QTest::newRow("net amount that is no number")
        << ledgerFromLines({ "10.02.2010|" + kMovable + "|1000,00|1000.00|3" }) << half << 2010
        << QStringList { "", "", "", "" } << assets::kBadAmount;
    QTest::newRow("pool booking whose net amount is no number")
        << ledgerFromLines({ "10.02.2010|" + kPool + "|1000,00|x|" }) << half << 2010 << QStringList { "", "" }
        << assets::kBadAmount;
}

void TestAssets::wholeLife()
{
    QFETCH(TcsvList, table);
    QFETCH(Method, method);
    QFETCH(int, firstYear);
    QFETCH(QStringList, amounts);
    QFETCH(QString, marker);

    // The asset is not listed in the year before its purchase.
    QVERIFY(registerOf(table, firstYear - 1, method).rows.isEmpty());
    QString bookValue;
    for (int i = 0; i < amounts.size(); ++i) {
        const YearRegister r = registerOf(table, firstYear + i, method);
        QCOMPARE(r.rows.size(), 1);
        const assets::Row& row = r.rows[0];
        QCOMPARE(row.marker, marker);
        QCOMPARE(row.cells[assets::AfaImJahr], amounts[i]);
        // The first year's book value at the start must equal the acquisition cost.
        if (i == 0)
            bookValue = row.cells[assets::Anschaffungskosten];
        if (marker.isEmpty()) {
            // The book values carry on from year to year.
            QCOMPARE(row.cells[assets::BuchwertAnfang], bookValue);
            bookValue = row.cells[assets::BuchwertEnde];
        } else {
            QCOMPARE(row.cells[assets::BuchwertAnfang], QString());
            QCOMPARE(row.cells[assets::BuchwertEnde], QString());
            QVERIFY(row.cells.contains(marker));
        }
    }
    if (marker.isEmpty()) {
        QCOMPARE(bookValue, QStringLiteral("0,00"));
        // Once written off to 0,00, the asset no longer appears in the following year.
        QVERIFY(registerOf(table, firstYear + int(amounts.size()), method).rows.isEmpty());
    }
}

// For 2011 only the laptop, the licence and the 2010 pool remain. The 2007 telephone, written off
// over 2007 to 2009, drops out, as do the non-asset line and the booking with an empty Aus.
void TestAssets::registerOfAYear()
{
    // Assets of 2009 and 2011 in reverse order, a written-off one, a pool, a non-asset and a
    // booking without Aus.
    const TcsvList table = ledgerFromLines({
        "01.08.2011|" + kIntangible + "|119,00|100,00|2|12|Lizenz",
        "20.03.2009|" + kMovable + "|1190,00|1000,00|4|3|Laptop",
        "02.01.2007|" + kMovable + "|500,00|500,00|3|1|Telefon",
        "12.05.2010|" + kPool + "|595,00|500,00||7|Stuhl",
        "12.05.2011|Gewerbesteuer|595,00|500,00||8|Steuer",
        "12.06.2011|" + kMovable + "||700,00|3|9|Einnahme",
    });
    const YearRegister r = registerOf(table, 2011);
    QCOMPARE(r.year, 2011);
    QCOMPARE(r.rows.size(), 3);
    // Rows are sorted by date. The laptop, 1000,00 over 4 years from March 2009, stands at 500,00
    // at the start of 2011 and writes off 250,00; bookingRow is its index in the table.
    QCOMPARE(r.rows[0].cells,
        (QStringList { "20.03.2009", "3", "Laptop", "28,130", "1000,00", "4", "500,00", "250,00", "250,00" }));
    QCOMPARE(r.rows[0].bookingRow, 1);
    // The licence, 100,00 over 2 years from August, gets half of 50,00, so 25,00, leaving 75,00.
    QCOMPARE(r.rows[1].cells,
        (QStringList { "01.08.2011", "12", "Lizenz", "27,131", "100,00", "2", "100,00", "25,00", "75,00" }));
    QCOMPARE(r.rows[1].bookingRow, 0);
    // The 2010 pool of 500,00 writes off 100,00 a year: 400,00 at the start of 2011 and 300,00 at
    // the end. It stands for no single booking, so bookingRow is -1.
    QCOMPARE(r.rows[2].cells,
        (QStringList { "", "", "Sammelposten 2010", "34,137", "500,00", "5", "400,00", "100,00", "300,00" }));
    QCOMPARE(r.rows[2].bookingRow, -1);
    // The totals are 1000,00 + 100,00 + 500,00 = 1600,00 in cost, 500,00 + 100,00 + 400,00 =
    // 1000,00 at the start, 250,00 + 25,00 + 100,00 = 375,00 written off and 625,00 at the end.
    QCOMPARE(r.total.cells, (QStringList { "", "", "Summe", "", "1600,00", "", "1000,00", "375,00", "625,00" }));
}

void TestAssets::reportWithEarlierYears()
{
    // Assets of three years on two AfA lines and pools of 2006 (dissolved by 2010) and 2009.
    const TcsvList table = ledgerFromLines({
        "15.03.2009|" + kMovable + "|1428,00|1200,00|3",
        "01.07.2010|" + kMovable + "|714,00|600,00|3",
        "10.02.2011|" + kMovable + "|119,00|100,00|5",
        "10.10.2010|" + kIntangible + "|238,00|200,00|2",
        "10.10.2006|" + kPool + "|238,00|200,00|",
        "10.10.2009|" + kPool + "|595,00|500,00|",
        "10.10.2011|" + kPool + "|1190,00|1000,00|",
    });
    report::ReportData plain;
    report::SetReportData(plain, table, QStringLiteral("2011"), kToday);
    // Without earlier years only the bookings of 2011 count.
    QCOMPARE(plain.grid[7][3], QString());
    // Only the 2011 asset counts here: 100,00 over 5 years is 20,00. The 2011 pool gives 1000,00 /
    // 5 = 200,00.
    QCOMPARE(plain.grid[8][3], QStringLiteral("20,00"));
    QCOMPARE(plain.grid[12][3], QStringLiteral("200,00"));

    struct Case
    {
        Method method;
        QString movable, intangible;
    };
    // Movable 2011: 400,00 (2009) + 200,00 (2010) + 20,00 or monthly 18,33 (2011, 11/12);
    // monthly 2009: 333,33 + 400,00 in 2010, 400,00 in 2011. Intangible 100,00 or, monthly, 3/12 of
    // 2010 is 25,00, then 100,00.
    for (const Case& c :
        { Case { Method::HalfYear, "620,00", "100,00" }, Case { Method::Monthly, "618,33", "100,00" } }) {
        report::ReportData all;
        assets::SetReportDataAllYears(all, table, QStringLiteral("2011"), kToday, c.method);
        QCOMPARE(all.grid[8][3], c.movable);
        QCOMPARE(all.grid[7][3], c.intangible);
        QCOMPARE(all.grid[6][3], QString());
        // The 2006 pool was used up over 2006 to 2010, so it adds nothing in 2011.
        QCOMPARE(all.grid[12][3], QStringLiteral("300,00")); // 2009: 100,00, 2011: 200,00
        // Everything but those cells is the plain report.
        for (int row : { 6, 7, 8, 12 })
            all.grid[row][3] = plain.grid[row][3];
        QCOMPARE(all.grid, plain.grid);
        QCOMPARE(all.title, plain.title);
    }
}

void TestAssets::badDateOfAnAssetStops()
{
    const TcsvList table = ledgerFromLines({ "31.02.2010|" + kMovable + "|1428,00|1200,00|3" });
    // 31.02.2010 is no valid date, so building the register throws ConvertError.
    QVERIFY_THROWS_EXCEPTION(ConvertError, registerOf(table, 2010));
    // A bad date outside the asset lines is none of the register's business.
    const TcsvList other
        = ledgerFromLines({ "31.02.2010|Gewerbesteuer|1,00|1,00|", "01.02.2010|" + kMovable + "|3,00|3,00|3" });
    // The invalid date sits on a non-asset line, which the register skips; the one asset of 2010
    // is still listed.
    QCOMPARE(registerOf(other, 2010).rows.size(), 1);
}

void TestAssets::methodNames()
{
    QCOMPARE(assets::methodName(Method::HalfYear), QStringLiteral("Halbjahresregel"));
    QCOMPARE(assets::methodName(Method::Monthly), QStringLiteral("Monatsgenau"));
    QCOMPARE(assets::methodFromName(QStringLiteral("Monatsgenau")), Method::Monthly);
    QCOMPARE(assets::methodFromName(QStringLiteral("Halbjahresregel")), Method::HalfYear);
    // Names must match exactly. A different case or an empty name falls back to the half-year
    // method.
    QCOMPARE(assets::methodFromName(QStringLiteral("monatsgenau")), Method::HalfYear);
    QCOMPARE(assets::methodFromName(QString()), Method::HalfYear);
}

QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assets.moc"

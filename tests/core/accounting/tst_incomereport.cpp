// SPDX-License-Identifier: GPL-3.0-or-later
// The whole EÜR of a ledger with income, and the figures of the advance VAT return, against
// amounts worked out by hand.
#include "support/TextLedger.h"
#include "core/accounting/AssetRegister.h"
#include "core/accounting/CategoryEvaluation.h"
#include "core/accounting/EuerReport.h"
#include "core/accounting/VatReturn.h"
#include "core/base/Errors.h"
#include "core/model/IncomePositions.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Passed as the current date to both report builders and to the asset report of all years.
const QDate kToday(2026, 12, 14);

// Joins the cells of one split part with U+0005; kMixed joins whole parts with U+0006 into the
// Splittbuchung field.
QString part(const QStringList& cells)
{
    return cells.join(QChar(0x05));
}

// Income at 19, 7 and 0 %, a refund from the tax office, expenses with and without VAT and
// field, a split expense and an asset, in the first and second quarter of 2026, and income of
// the year before.
//   Income 2026:  Jan 120,89 (101,59 + 19,30 at 19 %), Feb 595,00 (500 + 95), Mar 1190,00 (1000 + 190),
//                 Mar 107,00 (100 + 7 at 7 %), Mar 50,00 at 0 %, Mar refund 300,00
//   Expenses:     Jan split 119,00 (100 + 19) and 107,00 (100 + 7), Feb asset 1428,00 (1200 + 228, 3 years:
//                 11 months = 366,67), Mar 119,00 (100 + 19), Mar 30,00 without field or rate,
//                 Apr 59,50 (50 + 9,50)
const QStringList kMixed{
    "Datum=20.01.2026|Ein=120,89|Netto=101,59|MWSt=19,30|MWStProz=19",
    "Datum=15.02.2026|Ein=595,00|Netto=500,00|MWSt=95,00|MWStProz=19",
    "Datum=10.03.2026|Ein=1190,00|Netto=1000,00|MWSt=190,00|MWStProz=19",
    "Datum=20.03.2026|Ein=107,00|Netto=100,00|MWSt=7,00|MWStProz=7|EUER=Umsatzsteuerpflichtige Betriebseinnahmen",
    "Datum=25.03.2026|Ein=50,00|Netto=50,00|MWSt=0,00|MWStProz=0",
    "Datum=05.03.2026|Ein=300,00|Netto=300,00|MWSt=0,00|MWStProz=0|EUER=Vom Finanzamt erstattete und ggf. verrechnete Umsatzsteuer",
    "Datum=10.12.2025|Ein=1190,00|Netto=1000,00|MWSt=190,00|MWStProz=19",
    "Datum=22.01.2026|Kategorie=Splittbuchung|Aus=226,00|MWStProz=Splitt|Splittbuchung="
        + part({"Kurs", "Bildung", "119,00", "100,00", "19,00", "19", "Fortbildung, Fachliteratur", ""}) + QChar(0x06)
        + part({"Tanken", "Kfz", "107,00", "100,00", "7,00", "7", "Tatsächliche KfZ-Kosten und andere Fahrkosten", ""}),
    "Datum=02.02.2026|Aus=1428,00|Netto=1200,00|MWSt=228,00|MWStProz=19|EUER=AfA bewegl. Wirtschaftsgüter|AfA=3",
    "Datum=12.03.2026|Aus=119,00|Netto=100,00|MWSt=19,00|MWStProz=19|EUER=Bezogene Fremdleistungen",
    "Datum=18.03.2026|Aus=30,00|Netto=30,00",
    "Datum=10.04.2026|Aus=59,50|Netto=50,00|MWSt=9,50|MWStProz=19|EUER=Aufwendungen für Telekommunikation",
};

// The example: March 2026, income 1190,00 at 19 % and 107,00 at 7 %, an expense 119,00 at 19 %.
const QStringList kExample{
    "Datum=10.03.2026|Ein=1190,00|Netto=1000,00|MWSt=190,00|MWStProz=19",
    "Datum=11.03.2026|Ein=107,00|Netto=100,00|MWSt=7,00|MWStProz=7",
    "Datum=12.03.2026|Aus=119,00|Netto=100,00|MWSt=19,00|MWStProz=19|EUER=Bezogene Fremdleistungen",
};

// The example and a booking written by hand with both "Ein" and "Aus": it is income, as
// the running balance has it, and its "Aus" counts nowhere.
const QStringList kBoth = kExample + QStringList{
    "Datum=13.03.2026|Ein=119,00|Aus=50,00|Netto=100,00|MWSt=19,00|MWStProz=19"};

// A small business: income without VAT, an expense whose VAT it cannot deduct.
const QStringList kSmall{
    "Datum=10.03.2026|Ein=500,00|Netto=500,00|MWSt=0,00|MWStProz=0",
    "Datum=12.03.2026|Aus=119,00|Netto=100,00|MWSt=19,00|MWStProz=19|EUER=Bezogene Fremdleistungen",
};

// Reads the bookings as a text ledger and fills a fresh ReportData for 2026 with the monthly
// method and the small-business flag; allYears selects assets::showReportAllYears, used by the row
// with an asset of 2025, otherwise report::showReport.
report::ReportData build(const QStringList& bookings, bool smallBusiness, bool allYears = false)
{
    const TableFile table = textLedger(bookings);
    report::ReportData data;
    if (allYears)
        assets::showReportAllYears(data, table, QStringLiteral("2026"), kToday, assets::Method::Monthly, smallBusiness);
    else
        report::showReport(data, table, QStringLiteral("2026"), kToday, assets::Method::Monthly, smallBusiness);
    return data;
}

// Takes cell c of each row; a row too short for c yields an empty string through
// QStringList::value, so the result has as many entries as the grid has rows.
QStringList column(const QList<QStringList>& grid, int c)
{
    QStringList out;
    for (const QStringList& row : grid)
        out << row.value(c);
    return out;
}

// The ledger as the command line reads it for a VAT period: saved, then loaded keeping only the
// rows the figures need.
TableFile partialLoad(const TableFile& table, const vat::Period& period)
{
    // The directory and the saved file are removed when dir goes out of scope at the end of this
    // helper, after the load.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("l.zwk"));
    TableFile saved = table;
    saved.saveToFile(file);
    TableFile loaded;
    // A failed load returns a default TableFile instead of stopping the test here.
    if (!ledger::loadLedger(loaded, file, vat::rowsFor(period)))
        return TableFile();
    return loaded;
}

// Turns the figures into "label: value" lines in the order vat::lines gives; an empty label, as in
// the small-business row, yields ": Keine Umsatzsteuer (§ 19 UStG)".
QStringList vatLines(const vat::Figures& f)
{
    QStringList got;
    for (const vat::Line& l : vat::lines(f))
        got << l.label + QStringLiteral(": ") + l.value;
    return got;
}

} // namespace

// Checks the full EÜR with income and result, its expense lines, the advance VAT figures on full
// and partial loads, the parsing of periods and the flows of the category evaluation.
class TestIncomeReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void report_data();
    void report();
    void expenseLinesKeepTheirFigures();
    void ledgerWithoutIncomeKeepsTheExpenseReport();
    void unreadableIncomeIsNamed();
    void vatFigures_data();
    void vatFigures();
    void periodsFromText_data();
    void periodsFromText();
    void badDateStopsTheVatFigures();
    void evaluationFlows_data();
    void evaluationFlows();
};

// The result is the income sum less the expense sum: for the mixed ledger 2362,89 − 1029,17 =
// 1333,72, where the asset enters the expenses as 366,67 depreciation plus 228,00 VAT, not as
// 1428,00, and the paid input VAT is 19 + 7 + 228 + 19 + 9,50 = 282,50. In the pool row the
// expenses are the fifth 100,00, its VAT 95,00 and the 40,00 paid to the office, 235,00; 10,00 −
// 235,00 gives a loss of 225,00.
void TestIncomeReport::report_data()
{
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<bool>("smallBusiness");
    // Set only for the asset bought in 2025: 1200,00 / 3 = 400,00 counts for 2026, and 1000,00 −
    // 400,00 = 600,00.
    QTest::addColumn<bool>("allYears");
    // The amounts of the eight positions in form order, then "Summe Betriebseinnahmen".
    QTest::addColumn<QStringList>("income");
    // "Gezahlte Vorsteuerbeträge", "Summe Betriebsausgaben" and the last row's name and amount.
    QTest::addColumn<QStringList>("results");

    // Taxable 101,59 + 500 + 1000 + 100; VAT 19,30 + 95 + 190 + 7; expenses 226 + 366,67 + 228 + 119 + 30 + 59,50.
    QTest::newRow("mixed ledger")
        << kMixed << false << false
        << QStringList{"0,00", "1701,59", "50,00", "311,30", "300,00", "0,00", "0,00", "0,00", "2362,89"}
        << QStringList{"282,50", "1029,17", "Gewinn", "1333,72"};
    // 1297,00 − 119,00 = 1178,00; the input VAT 19,00 is part of the expense sum 119,00.
    QTest::newRow("issue example")
        << kExample << false << false
        << QStringList{"0,00", "1100,00", "0,00", "197,00", "0,00", "0,00", "0,00", "0,00", "1297,00"}
        << QStringList{"19,00", "119,00", "Gewinn", "1178,00"};
    // The extra booking adds 100,00 taxable and 19,00 VAT as income; its Aus 50,00 stays out, and
    // the expense sum remains 119,00.
    QTest::newRow("a booking with Ein and Aus is income")
        << kBoth << false << false
        << QStringList{"0,00", "1200,00", "0,00", "216,00", "0,00", "0,00", "0,00", "0,00", "1416,00"}
        << QStringList{"19,00", "119,00", "Gewinn", "1297,00"};
    // Without a chosen position a small business books its income on its own position.
    QTest::newRow("small business")
        << kSmall << true << false
        << QStringList{"500,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "500,00"}
        << QStringList{"19,00", "119,00", "Gewinn", "381,00"};
    // Without the flag the 0 % income goes to the third position instead of the first.
    QTest::newRow("the same without the option is tax-free income")
        << kSmall << false << false
        << QStringList{"0,00", "0,00", "500,00", "0,00", "0,00", "0,00", "0,00", "0,00", "500,00"}
        << QStringList{"19,00", "119,00", "Gewinn", "381,00"};
    // 100,00 − 119,00 = −19,00: the last row names a loss and shows the amount without sign; the
    // income lands on the seventh position.
    QTest::newRow("loss")
        << QStringList{"Datum=01.06.2026|Ein=100,00|EUER=Private Kfz-Nutzung",
                       "Datum=02.06.2026|Aus=119,00|Netto=100,00|MWSt=19,00|MWStProz=19"}
        << false << false
        << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "100,00", "0,00", "100,00"}
        << QStringList{"19,00", "119,00", "Verlust", "19,00"};
    // An asset bought the year before: its depreciation of 2026 counts, its VAT was paid in 2025.
    QTest::newRow("asset of the year before, with earlier years' depreciation")
        << QStringList{"Datum=02.01.2025|Aus=1428,00|Netto=1200,00|MWSt=228,00|MWStProz=19|"
                       "EUER=AfA bewegl. Wirtschaftsgüter|AfA=3",
                       "Datum=01.06.2026|Ein=1000,00|Netto=1000,00|MWSt=0,00|MWStProz=0"}
        << false << true
        << QStringList{"0,00", "0,00", "1000,00", "0,00", "0,00", "0,00", "0,00", "0,00", "1000,00"}
        << QStringList{"0,00", "400,00", "Gewinn", "600,00"};
    // A pool counts its fifth; a booking on the field of paid VAT is an expense like any other.
    QTest::newRow("pool and VAT paid to the office")
        << QStringList{"Datum=01.06.2026|Aus=595,00|Netto=500,00|MWSt=95,00|MWStProz=19|"
                       "EUER=Auflösung Sammelposten § 6 A 2a EStG",
                       "Datum=10.06.2026|Aus=40,00|Netto=40,00|EUER=An Finanzamt gezahlte / verrechn. Umsatzsteuer",
                       "Datum=11.06.2026|Ein=10,00|Netto=10,00|MWSt=0,00|EUER=Sonstige Sach-, Nutzungs- und Leistungsentnahmen"}
        << false << false
        << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "10,00", "10,00"}
        << QStringList{"95,00", "235,00", "Verlust", "225,00"};
}

void TestIncomeReport::report()
{
    QFETCH(QStringList, bookings);
    QFETCH(bool, smallBusiness);
    QFETCH(bool, allYears);
    QFETCH(QStringList, income);
    QFETCH(QStringList, results);

    const report::ReportData data = build(bookings, smallBusiness, allYears);
    QVERIFY(data.withIncome);
    QCOMPARE(data.title, QStringLiteral("Report EÜR für 2026"));
    QCOMPARE(data.incomeGrid.size(), 10);
    QCOMPARE(data.incomeGrid[0], (QStringList{"Zeile", "Betriebseinnahmen", "Betrag", "", ""}));
    // Rows 1 to 9 of the income grid: the eight positions, then the sum.
    QCOMPARE(column(data.incomeGrid.mid(1), 2), income);
    QStringList names;
    // The names must follow income::allPositions and then sumName, so the order of that list fixes
    // the rows of the grid.
    for (income::Position p : income::allPositions())
        names << income::name(p);
    names << income::sumName();
    QCOMPARE(column(data.incomeGrid.mid(1), 1), names);
    // The second position's row carries the form line "11,112".
    QCOMPARE(data.incomeGrid[2][0], QStringLiteral("11,112"));

    QCOMPARE(data.resultGrid.size(), 3);
    QCOMPARE(column(data.resultGrid, 1).mid(0, 2), (QStringList{"Gezahlte Vorsteuerbeträge", "Summe Betriebsausgaben"}));
    // The last result row holds Gewinn or Verlust in column 1 and the amount in column 2.
    const QStringList got{data.resultGrid[0][2], data.resultGrid[1][2], data.resultGrid[2][1], data.resultGrid[2][2]};
    QCOMPARE(got, results);
}

// The lines, their total and what is left out read as before; the message names the expense sum.
void TestIncomeReport::expenseLinesKeepTheirFigures()
{
    const report::ReportData data = build(kMixed, false);
    // The expense grid ends with its total row, so it has kTotalRow + 1 rows.
    QCOMPARE(data.grid.size(), report::kTotalRow + 1);
    QCOMPARE(data.grid[4].mid(2), (QStringList{"100,00", "", "119,00"}));          // Bezogene Fremdleistungen
    QCOMPARE(data.grid[8].mid(2), (QStringList{"1200,00", "366,67", "1428,00"}));  // the asset
    QCOMPARE(data.grid[18].mid(2), (QStringList{"100,00", "", "119,00"}));         // the split part
    // Net 100 + 100 + 1200 + 100 + 50 = 1550,00 and gross 119 + 107 + 1428 + 119 + 59,50 =
    // 1832,50; the 30,00 without field is in neither, yet the message counts it in the expense
    // sum.
    QCOMPARE(data.grid[report::kTotalRow].mid(1),
             (QStringList{"Summe über alles:", "1550,00", "", "1832,50"}));
    QCOMPARE(report::withoutFieldText(data),
             QStringLiteral("1 Buchung ohne EÜR-Bezugsfeld (30,00 €) steht in keiner Zeile, "
                            "ist aber in der Summe Betriebsausgaben enthalten."));
}

void TestIncomeReport::ledgerWithoutIncomeKeepsTheExpenseReport()
{
    // The income field defined, but no booking uses it.
    const report::ReportData data = build({"Datum=12.03.2026|Aus=30,00|Netto=30,00"}, false);
    // With no income booking the report keeps the expense-only title and leaves both income grids
    // empty, and the message says the 30,00 is left out, where the mixed ledger says it is
    // included.
    QVERIFY(!data.withIncome);
    QCOMPARE(data.title, QStringLiteral("Report EÜR-Betriebsausgaben ( 2026 )"));
    QVERIFY(data.incomeGrid.isEmpty());
    QVERIFY(data.resultGrid.isEmpty());
    QCOMPARE(report::withoutFieldText(data), QStringLiteral("1 Buchung ohne EÜR-Bezugsfeld (30,00 €) ist nicht enthalten."));
}

void TestIncomeReport::unreadableIncomeIsNamed()
{
    const report::ReportData data
        = build({"Datum=12.03.2026|Ein=ohne Betrag", "Datum=13.03.2026|Ein=10,00|Netto=x"}, false);
    // Both bookings fail: one has no readable Ein, the other a readable Ein with an unreadable
    // Netto; the sum stays 0,00 and the message counts two.
    QCOMPARE(data.incomeGrid.last()[2], QStringLiteral("0,00"));
    QCOMPARE(report::withoutFieldText(data), QStringLiteral("2 Einnahmen mit unlesbarem Betrag sind nicht enthalten."));
}

// Kz 81 and 86 are whole euros, the taxes, Kz 66 and 83 have cents, and Kz 83 is the taxes less Kz
// 66, e.g. 190 + 7 − 19 = 178,00 and 209 + 7 − 19 = 197,00. In the first quarter 304,19 is 19 % of
// the whole 1601, not the booked 304,30, and 304,19 + 7 − 273 = 38,19. Kz 48 appears only in rows
// with 0 % income.
void TestIncomeReport::vatFigures_data()
{
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QString>("period"); // "2026-03", "2026-Q1" or "2026"
    QTest::addColumn<bool>("smallBusiness");
    QTest::addColumn<QStringList>("lines"); // "label: value"

    QTest::newRow("issue example, March")
        << kExample << "2026-03" << false
        << QStringList{"Zeitraum: März 2026", "Kz 81: 1000", "Steuer zu Kz 81: 190,00", "Kz 86: 100",
                       "Steuer zu Kz 86: 7,00", "Kz 66: 19,00", "Kz 83: 178,00"};
    QTest::newRow("a booking with Ein and Aus is income")
        << kBoth << "2026-03" << false
        << QStringList{"Zeitraum: März 2026", "Kz 81: 1100", "Steuer zu Kz 81: 209,00", "Kz 86: 100",
                       "Steuer zu Kz 86: 7,00", "Kz 66: 19,00", "Kz 83: 197,00"};
    // The refund is no turnover; the expense without a rate has no input VAT.
    QTest::newRow("mixed, March")
        << kMixed << "2026-03" << false
        << QStringList{"Zeitraum: März 2026", "Kz 81: 1000", "Steuer zu Kz 81: 190,00", "Kz 86: 100",
                       "Steuer zu Kz 86: 7,00", "Kz 48: 50", "Kz 66: 19,00", "Kz 83: 178,00"};
    // 19 %: 101,59 + 500 + 1000 = 1601,59, whole euros 1601, tax 304,19; input VAT 19 + 7 (split
    // parts at their own rates) + 228 (the asset) + 19 = 273,00.
    QTest::newRow("mixed, first quarter")
        << kMixed << "2026-Q1" << false
        << QStringList{"Zeitraum: 1. Quartal 2026", "Kz 81: 1601", "Steuer zu Kz 81: 304,19", "Kz 86: 100",
                       "Steuer zu Kz 86: 7,00", "Kz 48: 50", "Kz 66: 273,00", "Kz 83: 38,19"};
    // Only the April expense falls in the second quarter: no turnover, input VAT 9,50, so Kz 83 is
    // −9,50.
    QTest::newRow("mixed, second quarter: a refund")
        << kMixed << "2026-Q2" << false
        << QStringList{"Zeitraum: 2. Quartal 2026", "Kz 81: 0", "Steuer zu Kz 81: 0,00", "Kz 86: 0",
                       "Steuer zu Kz 86: 0,00", "Kz 66: 9,50", "Kz 83: -9,50"};
    // Only the period and one note line with an empty label.
    QTest::newRow("small business")
        << kSmall << "2026-Q1" << true
        << QStringList{"Zeitraum: 1. Quartal 2026", ": Keine Umsatzsteuer (§ 19 UStG)"};
}

void TestIncomeReport::vatFigures()
{
    QFETCH(QStringList, bookings);
    QFETCH(QString, period);
    QFETCH(bool, smallBusiness);
    QFETCH(QStringList, lines);

    // A "Q" in the text picks quarterOf, anything else monthOf.
    std::optional<vat::Period> p = period.contains(u'Q') ? vat::quarterOf(period) : vat::monthOf(period);
    QVERIFY(p);
    const TableFile table = textLedger(bookings);
    // The full ledger, 2025 income included, must give the period's figures.
    QCOMPARE(vatLines(vat::compute(table, *p, smallBusiness)), lines);

    // The command line loads only the bookings of the period, and gets the same figures.
    const TableFile partial = partialLoad(table, *p);
    QVERIFY(partial.isPartial());
    int inPeriod = 0;
    // Counts the rows whose date lies in the period, first and last day included; the partial load
    // must keep exactly these.
    for (int r = 0; r < table.rowCount(); ++r) {
        const QDate d = QDate::fromString(table.value(QStringLiteral("Datum"), r), QStringLiteral("dd.MM.yyyy"));
        inPeriod += d >= p->first() && d <= p->last() ? 1 : 0;
    }
    QCOMPARE(partial.rowCount(), inPeriod);
    // The same lines again from the rows of the period only.
    QCOMPARE(vatLines(vat::compute(partial, *p, smallBusiness)), lines);
}

void TestIncomeReport::periodsFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first"); // empty: not a period
    // An empty first marks text that no parser accepts.
    QTest::addColumn<QString>("last");

    QTest::newRow("month") << "2026-03" << "01.03.2026" << "31.03.2026";
    QTest::newRow("February of a leap year") << "2024-02" << "01.02.2024" << "29.02.2024";
    QTest::newRow("quarter") << "2026-Q4" << "01.10.2026" << "31.12.2026";
    QTest::newRow("year") << "2026" << "01.01.2026" << "31.12.2026";
    QTest::newRow("month 13") << "2026-13" << "" << "";
    QTest::newRow("month 0") << "2026-00" << "" << "";
    QTest::newRow("quarter 5") << "2026-Q5" << "" << "";
    QTest::newRow("short month") << "2026-3" << "" << "";
    QTest::newRow("German month") << "03.2026" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestIncomeReport::periodsFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // Tries month, then quarter, then year; the first that parses wins, so "2026" only reaches
    // yearOf, while "2026-3" and "03.2026" fail all three.
    std::optional<vat::Period> p = vat::monthOf(text);
    if (!p)
        p = vat::quarterOf(text);
    if (!p)
        p = vat::yearOf(text);
    QCOMPARE(bool(p), !first.isEmpty());
    if (p) {
        QCOMPARE(p->first().toString(QStringLiteral("dd.MM.yyyy")), first);
        QCOMPARE(p->last().toString(QStringLiteral("dd.MM.yyyy")), last);
    }
}

void TestIncomeReport::badDateStopsTheVatFigures()
{
    // Wherever the unreadable date stands, also outside the period and in a load that keeps
    // only the period's bookings.
    const TableFile table = textLedger({"Datum=10.03.2026|Ein=10,00", "Datum=3x.07.2026|Ein=10,00"});
    const vat::Period march = *vat::monthOf(QStringLiteral("2026-03"));
    // The unreadable date is in July, outside March, and the figures still throw.
    QVERIFY_THROWS_EXCEPTION(ZwError, vat::compute(table, march, false));
    const TableFile partial = partialLoad(table, march);
    // The partial load keeps both rows, the July one included, so the throw below comes from the
    // same unreadable date.
    QCOMPARE(partial.rowCount(), 2);
    QVERIFY_THROWS_EXCEPTION(ZwError, vat::compute(partial, march, false));
}

void TestIncomeReport::evaluationFlows_data()
{
    QTest::addColumn<int>("flow");
    QTest::addColumn<bool>("net");
    QTest::addColumn<QStringList>("sums"); // Büro, Honorar
    QTest::addColumn<QString>("sumLabel");
    QTest::addColumn<QStringList>("bars"); // "label=height colour"

    // Net sums: Büro 100 and Honorar 50 from the Aus booking when only expenses count; income 1000
    // + 100 = 1100, the Honorar:Lektorat booking counting under Honorar; gross income from Ein
    // 1190 + 107 = 1297; both flows give Honorar 1100 − 50 = 1050, Büro −100 and 1100 − 150 = 950
    // in all.
    QTest::newRow("expenses leave income out")
        << int(evaluation::Flow::Expenses) << true << QStringList{"100", "50"} << "Summe: 150,00 €"
        << QStringList{"Büro=100 money green", "Honorar=50 white"};
    QTest::newRow("income, net")
        << int(evaluation::Flow::Income) << true << QStringList{"0", "1100"} << "Summe: 1100,00 €"
        << QStringList{"Honorar=1100 money green"};
    QTest::newRow("income, gross from Ein")
        << int(evaluation::Flow::Income) << false << QStringList{"0", "1297"} << "Summe: 1297,00 €"
        << QStringList{"Honorar=1297 money green"};
    // With both flows Honorar gets one bar per direction, marked (Ein) and (Aus).
    QTest::newRow("both: income less expenses, two colours")
        << int(evaluation::Flow::Both) << true << QStringList{"-100", "1050"}
        << "Einnahmen 1100,00 € - Ausgaben 150,00 € = 950,00 €"
        << QStringList{"Büro (Aus)=100 maroon", "Honorar (Ein)=1100 green", "Honorar (Aus)=50 maroon"};
}

void TestIncomeReport::evaluationFlows()
{
    // The flow goes through the data table as an int and is turned back into evaluation::Flow
    // below.
    QFETCH(int, flow);
    QFETCH(bool, net);
    QFETCH(QStringList, sums);
    QFETCH(QString, sumLabel);
    QFETCH(QStringList, bars);

    const TableFile table = textLedger({
        "Datum=10.03.2026|Kategorie=Honorar|Ein=1190,00|Netto=1000,00|MWSt=190,00|MWStProz=19",
        "Datum=11.03.2026|Kategorie=Honorar:Lektorat|Ein=107,00|Netto=100,00|MWSt=7,00|MWStProz=7",
        "Datum=12.03.2026|Kategorie=Büro|Aus=119,00|Netto=100,00|MWSt=19,00|MWStProz=19",
        "Datum=13.03.2026|Kategorie=Honorar|Aus=50,00|Netto=50,00",
    });
    evaluation::Input in;
    in.flow = evaluation::Flow(flow);
    in.net = net;
    // A fixed clock, so the run does not depend on the current date.
    in.now = QDateTime(QDate(2026, 6, 1), QTime(12, 0));
    evaluation::View view;
    // Only these two entries are evaluated; their sums come back in this order.
    view.entries = evaluation::entriesFor({"Büro", "Honorar"});
    const evaluation::Result r = evaluation::run(table, in, view);
    QVERIFY(!r.stopped);
    QCOMPARE((QStringList{r.view.entries[0].sum, r.view.entries[1].sum}), sums);
    QCOMPARE(r.view.sumLabel, sumLabel);
    QStringList got;
    for (const evaluation::Bar& b : r.view.bars)
        got << QStringLiteral("%1=%2 %3").arg(b.label).arg(b.height).arg(b.colourName);
    QCOMPARE(got, bars);
    // The title's prefix follows the net flag.
    QVERIFY(r.view.title.startsWith(net ? QStringLiteral("Netto-") : QStringLiteral("Brutto-")));
}

QTEST_GUILESS_MAIN(TestIncomeReport)
#include "tst_incomereport.moc"

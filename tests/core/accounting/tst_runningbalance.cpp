// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TextLedger.h"
#include "core/accounting/RunningBalance.h"
#include "core/accounting/TotalsTexts.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "Now" of every case: the last day of May 2011, noon.
const QDateTime kNow(QDate(2011, 5, 31), QTime(12, 0));

// Collects the Bestand column row by row in table order, not in sort order, so each expected list
// below is written in the order the bookings were given.
QStringList bestandOf(const TableFile& t)
{
    QStringList b;
    for (int r = 0; r < t.rowCount(); ++r)
        b << t.value(QStringLiteral("Bestand"), r);
    return b;
}

// Builds the period to calculate for: index 0 is the whole year ("Alle Quartale"), 1 to 4 a
// quarter, e.g. 2 gives "2. Quartal". An empty year text is passed as it is; the cases below
// expect it to mean the year of kNow.
CalculationPeriod periodOf(const QString& year, int index)
{
    CalculationPeriod p;
    p.yearText = year;
    p.index = index;
    p.text = index == 0 ? QStringLiteral("Alle Quartale") : QStringLiteral("%1. Quartal").arg(index);
    return p;
}

// A split booking enters with its totals; its parts are only looked at elsewhere.
const char* const kSplit = "Beleg=5|Datum=10.02.2011|Kategorie=Splittbuchung|Buchungstext=Einkauf|Aus=226,00"
                           "|Netto=200,00|MWSt=26,00|MWStProz=Splitt|EUER=Splitt"
                           "|Splittbuchung=Papier\x05" "B\xC3\xBCro:Papier\x05" "119,00\x05" "100,00\x05" "19,00\x05"
                           "19\x05" "Arbeitsmittel\x05\x06" "Buch\x05" "B\xC3\xBCro:Buch\x05" "107,00\x05"
                           "100,00\x05" "7,00\x05" "7\x05" "Arbeitsmittel\x05";


// One random ledger for the reading test: equal dates, empty, odd and unreadable amounts, rows
// without a Bestand, long old values, and now and then a bad date.
TableFile randomLedger(QRandomGenerator& rng, int rows, bool withBadRow)
{
    // bad is a random row index when a bad row is wanted, else -1, which no row index matches.
    QStringList lines;
    const int bad = withBadRow ? int(rng.bounded(rows)) : -1;
    for (int i = 0; i < rows; ++i) {
        // Days run 1 to 28 and months 1 to 12, so every generated date exists and only the bad row
        // can stop the calculation; years are 2009 to 2012.
        QString line = QStringLiteral("Datum=%1.%2.%3")
                           .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                           .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                           .arg(2009 + rng.bounded(4));
        // The bad row drops its generated date for 31 February. It still passes through the Netto
        // and Bestand steps below, so it may carry those items too.
        if (i == bad)
            line = QStringLiteral("Datum=31.02.2011|Aus=1,00");
        else if (rng.bounded(40) == 0)
            line += rng.bounded(2) ? QStringLiteral("|Aus=12.50") : QStringLiteral("|Ein=ohne Betrag");
        else if (rng.bounded(8) != 0)
            line += QStringLiteral("|Aus=%1,%2").arg(rng.bounded(5000)).arg(rng.bounded(100), 2, 10, QLatin1Char('0'));
        // One row in three gets a net and VAT amount. In one of four of those the VAT text is "0",
        // which counts as a booking without VAT.
        if (rng.bounded(3) == 0)
            line += QStringLiteral("|Netto=%1,00|MWSt=%2").arg(rng.bounded(900)).arg(rng.bounded(4) ? "19,00" : "0");
        // Half the rows get a negative old Bestand, a quarter a very long one and a quarter none,
        // so the written balance is sometimes shorter and sometimes longer than the old text.
        switch (rng.bounded(4)) {
        case 0: break; // no Bestand item
        case 1: line += QStringLiteral("|Bestand=123456789012345678,00"); break;
        default: line += QStringLiteral("|Bestand=%1,00").arg(-int(rng.bounded(100000))); break;
        }
        lines << line;
    }
    return textLedger(lines);
}

// The result of one calculation, compared field by field across reading ways. error stays empty
// when nothing was thrown.
struct Outcome
{
    QString error;
    // Taken even after an error, so that rows written before the bad row are compared as well.
    QStringList bestand;
    QStringList texts;
};

// Lists every panel text plus the current balance printed with 17 significant digits. Reading ways
// that differ only in the last bits of the sum then still compare unequal, which the two-decimal
// texts would hide.
QStringList textsOf(const BalanceTotals& r)
{
    const TotalsTexts texts = totalsTexts(r);
    return {texts.balance, texts.periodNet, texts.periodVat, texts.periodWithoutVat, texts.bookingSpan,
            texts.unreadable, QString::number(double(r.currentBalance), 'g', 17)};
}

// t is a by-value parameter: the Bestand values are written into this object and read back from
// it, while the caller's table is handed in unchanged on each call.
Outcome calculate(TableFile t, const SortedBookingList& list, const CalculationPeriod& period)
{
    Outcome o;
    try {
        o.texts = textsOf(computeRunningBalance(t, list, period, kNow));
    } catch (const ZwError& e) {
        o.error = e.text();
    }
    o.bestand = bestandOf(t);
    return o;
}

// The same beside a save: a reader takes every row in table order as soon as it may, as the
// save does, and writes down the Bestand it finds then.
Outcome calculateBesideSave(TableFile t, const SortedBookingList& list, const CalculationPeriod& period, QStringList& read)
{
    Outcome o;
    // The field is looked up once and reused for the raw read of every row.
    const TableFile::FieldRef bestand = t.fieldRef(QStringLiteral("Bestand"));
    // The list is captured by reference and handed out through the lambda, so it has to outlive
    // balance; here it is a parameter of the enclosing call.
    BalanceBesideSave balance(t, period, kNow, [&]() -> const SortedBookingList& { return list; });
    read.clear();
    // Rows are released strictly in table order, 0 to rowCount - 1, and each is read at once.
    // readingInChunksGivesTheSameResult then requires read to equal the final Bestand of every
    // row.
    for (int row = 0; row < t.rowCount(); ++row) {
        balance.rowReady(row);
        read << QString::fromUtf8(t.valueView(bestand, row));
    }
    try {
        // finish returns the same totals computeRunningBalance would and can throw the same
        // errors, so it is caught the same way.
        o.texts = textsOf(balance.finish());
    } catch (const ZwError& e) {
        o.error = e.text();
    }
    o.bestand = bestandOf(t);
    return o;
}

} // namespace

// Data-driven Qt tests: each _data slot declares columns and named rows, and the slot of the same
// name reads them back with QFETCH, running once per row. Every case calculates as of kNow.
class TestCalcMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runningBalance_data()
    {
        QTest::addColumn<QStringList>("bookings");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<QStringList>("bestand");
        QTest::addColumn<QString>("lbBestand");
        // Trace: sorted by date the rows come as 01.01 (-119,00), 03.02 (-129,00), 05.05
        // (-129,50). Each balance is written back to its own row, giving -129,00, -119,00, -129,50
        // in table order.
        QTest::newRow("balance in date order, not row order")
            << QStringList{"Datum=03.02.2011|Aus=10,00", "Datum=01.01.2011|Aus=119,00", "Datum=05.05.2011|Aus=0,50"}
            << "Datum" << QStringList{"-129,00", "-119,00", "-129,50"} << "Summe Brutto: -129,50 Euro";
        // The row without Aus takes the balance before it, -10,00, and the sum goes on from there.
        QTest::newRow("empty Aus moves nothing")
            << QStringList{"Datum=01.01.2011|Aus=10,00", "Datum=02.01.2011", "Datum=03.01.2011|Aus=5,00"}
            << "Datum" << QStringList{"-10,00", "-10,00", "-15,00"} << "Summe Brutto: -15,00 Euro";
        // Income: Ein adds, and the balance names income and expenses.
        QTest::newRow("Ein adds")
            << QStringList{"Datum=01.01.2011|Aus=10,00", "Datum=02.01.2011|Ein=50,00", "Datum=03.01.2011|Aus=5,00"}
            << "Datum" << QStringList{"-10,00", "40,00", "35,00"}
            << "Summe Brutto: 35,00 Euro (Einnahmen 50,00 Euro, Ausgaben 15,00 Euro)";
        // As the recalculation reads it: Ein set makes an income booking, its Aus aside; an
        // unreadable Ein is left out (old ledgers hold such texts) instead of stopping the list.
        QTest::newRow("Ein wins over Aus, unreadable Ein left out")
            << QStringList{"Datum=01.01.2011|Ein=100,00|Aus=30,00", "Datum=02.01.2011|Ein=ohne Betrag|Aus="}
            << "Datum" << QStringList{"100,00", "100,00"}
            << "Summe Brutto: 100,00 Euro (Einnahmen 100,00 Euro, Ausgaben 0,00 Euro)";
        // The June income is after kNow: its row still gets 490,00, but the current balance and
        // the income sum leave it out.
        QTest::newRow("income tomorrow is left out like an expense")
            << QStringList{"Datum=01.05.2011|Aus=10,00", "Datum=01.06.2011|Ein=500,00"} << "Datum"
            << QStringList{"-10,00", "490,00"} << "Summe Brutto: -10,00 Euro (Einnahmen 0,00 Euro, Ausgaben 10,00 Euro)";
        // The split booking of 10.02 moves the balance by its Aus total of 226,00, after the
        // expense of 01.01: -4,00, then -230,00.
        QTest::newRow("a split booking counts with its total")
            << QStringList{kSplit, "Datum=01.01.2011|Aus=4,00"} << "Datum" << QStringList{"-230,00", "-4,00"}
            << "Summe Brutto: -230,00 Euro";
        // The row still gets -40,00; only the current balance leaves it out.
        QTest::newRow("the only booking tomorrow: current balance 0")
            << QStringList{"Datum=01.06.2011|Aus=40,00"} << "Datum" << QStringList{"-40,00"}
            << "Summe Brutto: 0,00 Euro";
        // C takes the balance before each entry: of two later entries only the last is left out.
        QTest::newRow("two later bookings: only the last left out")
            << QStringList{"Datum=01.05.2011|Aus=10,00", "Datum=01.07.2011|Aus=20,00", "Datum=01.08.2011|Aus=30,00"}
            << "Datum" << QStringList{"-10,00", "-30,00", "-60,00"} << "Summe Brutto: -30,00 Euro";
        // A booking dated on the day of kNow is not later than it.
        QTest::newRow("booked today counts")
            << QStringList{"Datum=31.05.2011|Aus=7,00"} << "Datum" << QStringList{"-7,00"} << "Summe Brutto: -7,00 Euro";
        // Sorted by Aus the order is 5,00 (row 1), 20,00 (row 0), 100,00 (row 2): -5,00, -25,00,
        // -125,00. So the order is by amount, with 100 after 20.
        QTest::newRow("another sort order accumulates in that order")
            << QStringList{"Datum=01.01.2011|Aus=20,00", "Datum=02.01.2011|Aus=5,00", "Datum=03.01.2011|Aus=100,00"}
            << "Aus" << QStringList{"-25,00", "-5,00", "-125,00"} << "Summe Brutto: -125,00 Euro";
        // Three cent amounts whose sums must print as -0,30 and -0,35.
        QTest::newRow("sums of many cents stay exact")
            << QStringList{"Datum=01.01.2011|Aus=0,10", "Datum=02.01.2011|Aus=0,20", "Datum=03.01.2011|Aus=0,05"}
            << "Datum" << QStringList{"-0,10", "-0,30", "-0,35"} << "Summe Brutto: -0,35 Euro";
        // Both old texts are replaced; the second row has no amount and so repeats -1,00.
        QTest::newRow("an old Bestand is overwritten")
            << QStringList{"Datum=01.01.2011|Aus=1,00|Bestand=999", "Datum=02.01.2011|Bestand=-5,00"} << "Datum"
            << QStringList{"-1,00", "-1,00"} << "Summe Brutto: -1,00 Euro";
    }
    void runningBalance()
    {
        QFETCH(QStringList, bookings);
        QFETCH(QString, sortField);
        QFETCH(QStringList, bestand);
        QFETCH(QString, lbBestand);
        TableFile t = textLedger(bookings);
        SortedBookingList list;
        list.sortBy(t, sortField);
        // Whole year, empty year text, so every booking up to kNow counts.
        const BalanceTotals r = computeRunningBalance(t, list, periodOf(QString(), 0), kNow);
        const TotalsTexts texts = totalsTexts(r);
        QCOMPARE(bestandOf(t), bestand);
        QCOMPARE(texts.balance, lbBestand);
        // mid(14) drops "Summe Brutto: " (14 characters) and section keeps what comes before "
        // Euro". For "Summe Brutto: 35,00 Euro (Einnahmen …)" that gives "35,00", which must match
        // the current balance formatted by itself.
        QCOMPARE(num::formatFixed(r.currentBalance), lbBestand.mid(14).section(QStringLiteral(" Euro"), 0, 0));
    }

    // osb4, osb5 and osb6 are the three period panel texts: net, VAT and bookings without VAT, or
    // net income, net expenses and their difference when the period holds income.
    void periodSums_data()
    {
        QTest::addColumn<QStringList>("bookings");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("osb4");
        QTest::addColumn<QString>("osb5");
        QTest::addColumn<QString>("osb6");
        const QString q1 = QStringLiteral("Datum=31.03.2011|Aus=119,00|Netto=100,00|MWSt=19,00");
        // 31 March is the last day of the first quarter, so it must fall inside it.
        QTest::newRow("31 March in the first quarter") << QStringList{q1} << "2011" << 1 << " Netto aus: 100,00 €"
                                                       << " MWSt aus: 19,00 €" << " Buchungen ohne MWSt: 0,00 €";
        QTest::newRow("31 March in the whole year") << QStringList{q1} << "2011" << 0 << " Netto aus: 100,00 €"
                                                    << " MWSt aus: 19,00 €" << " Buchungen ohne MWSt: 0,00 €";
        QTest::newRow("31 March not in the second quarter") << QStringList{q1} << "2011" << 2 << " Netto aus: 0,00 €"
                                                            << " MWSt aus: 0,00 €" << " Buchungen ohne MWSt: 0,00 €";
        QTest::newRow("31 March of another year") << QStringList{q1} << "2012" << 1 << " Netto aus: 0,00 €"
                                                  << " MWSt aus: 0,00 €" << " Buchungen ohne MWSt: 0,00 €";
        // Empty year with quarter 1: kNow lies in 2011, so 31.03.2011 counts.
        QTest::newRow("empty year is the current one") << QStringList{q1} << "" << 1 << " Netto aus: 100,00 €"
                                                       << " MWSt aus: 19,00 €" << " Buchungen ohne MWSt: 0,00 €";
        // Without VAT is a VAT amount of zero, whatever its text; the booking dialog stores "0,00".
        QTest::newRow("VAT text 0 counts as without VAT")
            << QStringList{"Datum=01.02.2011|Aus=100,00|Netto=100,00|MWSt=0"} << "2011" << 0
            << " Netto aus: 100,00 €" << " MWSt aus: 0,00 €" << " Buchungen ohne MWSt: 100,00 €";
        QTest::newRow("VAT text 0,00 counts as well")
            << QStringList{"Datum=01.02.2011|Aus=100,00|Netto=100,00|MWSt=0,00"} << "2011" << 0
            << " Netto aus: 100,00 €" << " MWSt aus: 0,00 €" << " Buchungen ohne MWSt: 100,00 €";
        QTest::newRow("no VAT text counts as well")
            << QStringList{"Datum=01.02.2011|Aus=40,00|Netto=40,00"} << "2011" << 0 << " Netto aus: 40,00 €"
            << " MWSt aus: 0,00 €" << " Buchungen ohne MWSt: 40,00 €";
        QTest::newRow("with and without VAT mixed")
            << QStringList{"Datum=01.02.2011|Aus=119,00|Netto=100,00|MWSt=19,00",
                           "Datum=02.02.2011|Aus=12,50|Netto=12,50|MWSt=0,00",
                           "Datum=03.02.2011|Aus=107,00|Netto=100,00|MWSt=7,00",
                           "Datum=04.02.2011|Aus=3,20|Netto=3,20|MWSt=0"}
            << "2011" << 0 << " Netto aus: 215,70 €" << " MWSt aus: 26,00 €" << " Buchungen ohne MWSt: 15,70 €";
        // Net 3433,20 + 0,25 = 3433,45 and VAT 1 + 0,05 = 1,05. Both bookings have VAT, so the sum
        // without VAT stays 0,00.
        QTest::newRow("net sum with two decimals")
            << QStringList{"Datum=01.02.2011|Aus=1|Netto=3433,20|MWSt=1", "Datum=02.02.2011|Aus=1|Netto=0,25|MWSt=0,05"}
            << "2011" << 0 << " Netto aus: 3433,45 €" << " MWSt aus: 1,05 €" << " Buchungen ohne MWSt: 0,00 €";
        // A net text without decimals, "40", still prints as 40,00.
        QTest::newRow("a whole net sum with two decimals")
            << QStringList{"Datum=01.02.2011|Aus=47,60|Netto=40|MWSt=7,60"} << "2011" << 0 << " Netto aus: 40,00 €"
            << " MWSt aus: 7,60 €" << " Buchungen ohne MWSt: 0,00 €";
        // Traced: "abc" and "1.00" read as 0, so the first booking adds net 0 to the sum without
        // VAT. The second has net 4,00 and VAT "x" = 0, so it adds 4,00 to both.
        QTest::newRow("unreadable net and VAT count as 0")
            << QStringList{"Datum=01.02.2011|Aus=5,00|Netto=abc|MWSt=1.00", "Datum=02.02.2011|Aus=5,00|Netto=4,00|MWSt=x"}
            << "2011" << 0 << " Netto aus: 4,00 €" << " MWSt aus: 0,00 €" << " Buchungen ohne MWSt: 4,00 €";
        // Only bookings with Aus or Ein enter the period sums; a net amount alone counts nowhere.
        QTest::newRow("no Aus and no Ein: no sums either")
            << QStringList{"Datum=01.02.2011|Netto=50,00|MWSt=0"} << "2011" << 0 << " Netto aus: 0,00 €"
            << " MWSt aus: 0,00 €" << " Buchungen ohne MWSt: 0,00 €";
        // With income the panels show net income, net expenses and their difference.
        const QStringList march{"Datum=02.03.2011|Ein=1190,00|Netto=1000,00|MWSt=190,00",
                                "Datum=03.03.2011|Ein=107,00|Netto=100,00|MWSt=7,00",
                                "Datum=04.03.2011|Aus=119,00|Netto=100,00|MWSt=19,00",
                                "Datum=05.04.2011|Ein=50,00|Netto=50,00|MWSt=0,00"};
        // First quarter: net income 1000 + 100 = 1100, net expense 100, difference 1000. The April
        // income falls in the second quarter.
        QTest::newRow("income: the first quarter") << march << "2011" << 1 << " Netto ein: 1100,00 €"
                                                   << " Netto aus: 100,00 €" << " Differenz netto: 1000,00 €";
        QTest::newRow("income: the second quarter") << march << "2011" << 2 << " Netto ein: 50,00 €"
                                                    << " Netto aus: 0,00 €" << " Differenz netto: 50,00 €";
        // The April income of 50 and the March expense of net 100 over the whole year: 50 - 100 =
        // -50.
        QTest::newRow("income: a loss") << QStringList{march.at(3), march.at(2)} << "2011" << 0
                                        << " Netto ein: 50,00 €" << " Netto aus: 100,00 €" << " Differenz netto: -50,00 €";
        // The split booking of 10.02 enters the first quarter with its Netto and MWSt totals,
        // 200,00 and 26,00.
        QTest::newRow("split booking with its totals") << QStringList{kSplit} << "2011" << 1 << " Netto aus: 200,00 €"
                                                       << " MWSt aus: 26,00 €" << " Buchungen ohne MWSt: 0,00 €";
    }
    void periodSums()
    {
        QFETCH(QStringList, bookings);
        QFETCH(QString, year);
        QFETCH(int, index);
        QFETCH(QString, osb4);
        QFETCH(QString, osb5);
        QFETCH(QString, osb6);
        TableFile t = textLedger(bookings);
        SortedBookingList list;
        list.sortBy(t, QStringLiteral("Datum"));
        const CalculationPeriod p = periodOf(year, index);
        const BalanceTotals r = computeRunningBalance(t, list, p, kNow);
        const TotalsTexts texts = totalsTexts(r);
        // The period heading is the period's text framed by a leading space and a colon, e.g. " 1.
        // Quartal:".
        QCOMPARE(texts.period, QStringLiteral(" ") + p.text + QStringLiteral(":"));
        QCOMPARE(texts.periodNet, osb4);
        QCOMPARE(texts.periodVat, osb5);
        QCOMPARE(texts.periodWithoutVat, osb6);
    }

    // Every case calculates for the second quarter with an empty year text.
    void spanAndPeriodTexts_data()
    {
        QTest::addColumn<QStringList>("bookings");
        QTest::addColumn<QString>("lbBuchung");
        QTest::addColumn<QString>("lbBuchung1");
        // With no bookings the span shows the months of the period, April to June of kNow's year.
        QTest::newRow("empty ledger: the calculation period")
            << QStringList{} << "Buchungen - Apr 2011 bis Jun 2011" << "Buchungen gerechnet für 2011, 2. Quartal";
        QTest::newRow("earliest and latest date")
            << QStringList{"Datum=15.03.2010|Aus=1,00", "Datum=01.02.2011|Aus=1,00"}
            << "Buchungen - Mär 2010 bis Feb 2011" << "Buchungen gerechnet für 2011, 2. Quartal";
        // The only booking is after kNow, so the span runs from kNow's month, May, to June.
        QTest::newRow("a later booking: from now to it")
            << QStringList{"Datum=01.06.2011|Aus=1,00"} << "Buchungen - Mai 2011 bis Jun 2011"
            << "Buchungen gerechnet für 2011, 2. Quartal";
    }
    void spanAndPeriodTexts()
    {
        QFETCH(QStringList, bookings);
        QFETCH(QString, lbBuchung);
        QFETCH(QString, lbBuchung1);
        TableFile t = textLedger(bookings);
        SortedBookingList list;
        list.sortBy(t, QStringLiteral("Datum"));
        // The empty year text is shown in calculatedFor as 2011, the year of kNow.
        const BalanceTotals r = computeRunningBalance(t, list, periodOf(QString(), 2), kNow);
        const TotalsTexts texts = totalsTexts(r);
        QCOMPARE(texts.bookingSpan, lbBuchung);
        QCOMPARE(texts.calculatedFor, lbBuchung1);
    }

    void emptyLedgerHasEmptyPanels()
    {
        TableFile t = textLedger({});
        SortedBookingList list;
        list.sortBy(t, QStringLiteral("Datum"));
        const BalanceTotals r = computeRunningBalance(t, list, periodOf(QString(), 0), kNow);
        const TotalsTexts texts = totalsTexts(r);
        QCOMPARE(texts.balance, QStringLiteral("Summe Brutto: 0,00 Euro"));
        // With no bookings all four period panel texts are empty, while the balance still shows
        // 0,00.
        QVERIFY(texts.period.isEmpty() && texts.periodNet.isEmpty() && texts.periodVat.isEmpty() && texts.periodWithoutVat.isEmpty());
        QCOMPARE(r.currentBalance, 0.0L);
    }

    void badDateStopsAtItsRow_data()
    {
        // rows: 03.01. (3,00), the bad one, 01.01. (2,00); every Bestand was "alt" before.
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("bestand");
        // Sorted, 01.01 is walked first (-2,00, last row), then 03.01 (-5,00, first row); the
        // impossible date comes last and throws, so only its own row keeps "alt".
        QTest::newRow("impossible date, sorted last")
            << "Beleg=RE-7|Datum=31.02.2011|Aus=1,00"
            << "Buchung Beleg RE-7 (Zeile 1): Datum \"31.02.2011\" ist kein gültiges Datum."
            << QStringList{"-5,00", "alt", "-2,00"};
        // The row without a date sorts first and throws before any row is written, so all three
        // keep "alt".
        QTest::newRow("empty date, sorted first") << "Beleg=RE-7|Aus=1,00"
                                                  << "Buchung Beleg RE-7 (Zeile 1): Datum fehlt."
                                                  << QStringList{"alt", "alt", "alt"};
        // Without a Beleg item the message names the row only. This unreadable date is walked
        // after both good rows, as its expected Bestand shows.
        QTest::newRow("without a receipt number")
            << "Datum=1.1.11x|Aus=1,00" << "Buchung ohne Beleg (Zeile 1): Datum \"1.1.11x\" ist kein gültiges Datum."
            << QStringList{"-5,00", "alt", "-2,00"};
    }
    void badDateStopsAtItsRow()
    {
        QFETCH(QString, bad);
        QFETCH(QString, message);
        QFETCH(QStringList, bestand);
        TableFile t = textLedger({"Datum=03.01.2011|Aus=3,00|Bestand=alt", bad + QStringLiteral("|Bestand=alt"),
                               "Datum=01.01.2011|Aus=2,00|Bestand=alt"});
        SortedBookingList list;
        list.sortBy(t, QStringLiteral("Datum"));
        QString caught;
        try {
            computeRunningBalance(t, list, periodOf(QString(), 0), kNow);
        } catch (const ConvertError& e) {
            caught = e.text();
        }
        QCOMPARE(caught, message);
        // rows walked before the bad one have their new balance, the rest keep the old one.
        QCOMPARE(bestandOf(t), bestand);
    }

    void unreadableAmountIsLeftOutAndNamed_data()
    {
        // Appended to the middle row, which has net 50,00, no VAT and Beleg RE-7.
        QTest::addColumn<QString>("item"); // of the booking RE-7 between two expenses
        QTest::addColumn<QString>("named");
        QTest::newRow("text in Ein") << "Ein=ohne Betrag" << "Ein \"ohne Betrag\"";
        QTest::newRow("exponent in Ein") << "Ein=1e308" << "Ein \"1e308\"";
        // Ein is set, so its text decides even though Aus holds a readable 3,00. The whole booking
        // is left out and named by Ein.
        QTest::newRow("point in Ein, whatever Aus holds") << "Ein=12.345|Aus=3,00" << "Ein \"12.345\"";
        QTest::newRow("text in Aus") << "Aus=ohne Betrag" << "Aus \"ohne Betrag\"";
        QTest::newRow("point in Aus") << "Aus=12.345" << "Aus \"12.345\"";
        // 60 characters are cut to the first 40 followed by an ellipsis.
        QTest::newRow("a runaway text is cut")
            << "Aus=" + QString(60, u'x') << "Aus \"" + QString(40, u'x') + "…\"";
    }
    // Old ledgers hold such texts: the list is shown, the booking counts nowhere and is named.
    void unreadableAmountIsLeftOutAndNamed()
    {
        QFETCH(QString, item);
        QFETCH(QString, named);
        TableFile t = textLedger({"Datum=01.01.2011|Aus=10,00|Netto=10,00|MWSt=0|Bestand=alt",
                                  "Beleg=RE-7|Datum=02.01.2011|Netto=50,00|MWSt=0|Bestand=alt|" + item,
                                  "Datum=03.01.2011|Aus=5,00|Netto=5,00|MWSt=0|Bestand=alt"});
        SortedBookingList list;
        list.sortBy(t, QStringLiteral("Datum"));
        const BalanceTotals r = computeRunningBalance(t, list, periodOf(QString(), 0), kNow);
        // The middle row still gets a Bestand, the one before it (-10,00), and the last row
        // continues from there.
        QCOMPARE(bestandOf(t), (QStringList{"-10,00", "-10,00", "-15,00"}));
        const TotalsTexts texts = totalsTexts(r);
        // A book of expenses still: the booking's net amount is in no sum.
        QCOMPARE(texts.balance, QStringLiteral("Summe Brutto: -15,00 Euro"));
        // The net sum 15,00 is 10 + 5; the 50,00 of RE-7 is missing. Both other bookings have VAT
        // 0 and so also make up the sum without VAT.
        QCOMPARE(texts.periodNet, QStringLiteral(" Netto aus: 15,00 €"));
        QCOMPARE(texts.periodWithoutVat, QStringLiteral(" Buchungen ohne MWSt: 15,00 €"));
        // "Zeile 1" is the booking's 0-based table row.
        QCOMPARE(texts.unreadable,
                 "1 Buchung mit unlesbarem Betrag ist in Bestand und Summen nicht enthalten: Beleg RE-7 (Zeile 1) "
                     + named + ".");
    }

    // Many such bookings: their count, and the first three in table order whatever the sort.
    void manyUnreadableAmountsNameTheFirstThree()
    {
        // Sorted by date the unreadable rows would come as Beleg 5, 4, 3, 2, 1. The text must name
        // rows 0, 2 and 3 instead, Beleg 1, 2, 3, and count the other two.
        TableFile t = textLedger({"Beleg=1|Datum=05.01.2011|Ein=a", "Datum=01.01.2011|Aus=1,00",
                                  "Beleg=2|Datum=04.01.2011|Aus=b", "Beleg=3|Datum=03.01.2011|Ein=c",
                                  "Beleg=4|Datum=02.01.2011|Aus=d", "Beleg=5|Datum=01.01.2011|Aus=e"});
        SortedBookingList list;
        list.sortBy(t, QStringLiteral("Datum"));
        const BalanceTotals r = computeRunningBalance(t, list, periodOf(QString(), 0), kNow);
        QCOMPARE(r.unreadableCount, 5);
        QCOMPARE(totalsTexts(r).unreadable,
                 QStringLiteral("5 Buchungen mit unlesbarem Betrag sind in Bestand und Summen nicht enthalten: "
                                "Beleg 1 (Zeile 0) Ein \"a\"; Beleg 2 (Zeile 2) Aus \"b\"; Beleg 3 (Zeile 3) Ein \"c\" "
                                "… und 2 weitere."));
        // Only the readable row of 01.01 moves the balance.
        QCOMPARE(num::formatFixed(r.currentBalance), QStringLiteral("-1,00"));
    }

    void readableLedgerSaysNothing()
    {
        // A row with neither Ein nor Aus is not unreadable: the count stays 0 and the text empty.
        TableFile t = textLedger({"Datum=01.01.2011|Aus=1,00", "Datum=02.01.2011|Ein=2,00", "Datum=03.01.2011"});
        SortedBookingList list;
        list.sortBy(t, QStringLiteral("Datum"));
        const BalanceTotals r = computeRunningBalance(t, list, periodOf(QString(), 0), kNow);
        QCOMPARE(r.unreadableCount, 0);
        QCOMPARE(totalsTexts(r).unreadable, QString());
    }

    // The rows are read in chunks, on large ledgers by a second thread too; however they are
    // cut and whoever reads them, the balance, the texts, the written rows and the error at a
    // bad row are the same as one thread reading all at once. Beside a save, each row the save
    // takes already holds its final Bestand.
    void readingInChunksGivesTheSameResult()
    {
        const BalanceReading normal = balanceReading();
        // The destructor puts the original reading settings back even when a failed QVERIFY2
        // leaves the slot early, so later tests run with them.
        struct Restore
        {
            BalanceReading r;
            ~Restore() { setBalanceReading(r); }
        } restore{normal};
        // Chunk sizes from one row up to 1000; one way also sets the second member to 1 << 30.
        const BalanceReading ways[] = {{1, 0}, {3, 0}, {7, 1 << 30}, {64, 0}, {1000, 0}};
        // Fixed seed: every run builds the same twelve ledgers, so a failing round can be
        // repeated.
        QRandomGenerator rng(7);
        for (int round = 0; round < 12; ++round) {
            // Ledgers of 1 to 700 rows; rounds 0, 3, 6 and 9 contain a bad row, which the check on
            // expected.error requires to throw.
            const TableFile t = randomLedger(rng, 1 + int(rng.bounded(700)), round % 3 == 0);
            SortedBookingList list;
            // Rising and falling sort alternate, so chunks are cut across different walk orders.
            list.downSort = round % 2 == 0;
            list.sortBy(t, QStringLiteral("Datum"));
            // Index 0 to 4: the whole year or one of the four quarters.
            const CalculationPeriod period = periodOf(QStringLiteral("2011"), int(rng.bounded(5)));
            // Both values exceed any row count here, so the reference result comes from one chunk
            // covering the whole ledger.
            setBalanceReading({1 << 30, 1 << 30});
            const Outcome expected = calculate(t, list, period);
            QCOMPARE(expected.error.isEmpty(), round % 3 != 0);
            for (const BalanceReading& way : ways) {
                setBalanceReading(way);
                // Names round and chunk size in every failure message.
                const QByteArray where = QByteArray("round ") + QByteArray::number(round) + " chunk "
                                         + QByteArray::number(way.chunkRows);
                const Outcome got = calculate(t, list, period);
                QVERIFY2(got.error == expected.error, where);
                QVERIFY2(got.bestand == expected.bestand, where);
                QVERIFY2(got.texts == expected.texts, where);
                QStringList read;
                // Besides the same outcome, each row read right after its release must already
                // show its final Bestand.
                const Outcome beside = calculateBesideSave(t, list, period, read);
                QVERIFY2(beside.error == expected.error, where);
                QVERIFY2(beside.bestand == expected.bestand, where);
                QVERIFY2(beside.texts == expected.texts, where);
                QVERIFY2(read == expected.bestand, where);
            }
        }
    }

    // A ledger whose rows carry no balance or an old one: its rows lie in the blocks of the load,
    // and the balance moves the rows that change length into new blocks. The rows come out byte
    // for byte as when each row is written by itself, also on a second run after an edit; a
    // copy of the table taken before keeps its rows.
    void ledgerWithoutBalancesGetsTheSameRows_data()
    {
        QTest::addColumn<int>("kind"); // 0: no Bestand, 1: "0,00", 2: "-123456789,00", 3: all mixed
        QTest::addColumn<bool>("copyHeld");
        QTest::addColumn<bool>("downSort");
        QTest::addColumn<int>("batchRows"); // written on the way when they lie close together
        QTest::newRow("without balances") << 0 << false << true << 65536;
        QTest::newRow("shorter old balances") << 1 << false << false << 65536;
        QTest::newRow("longer old balances") << 2 << false << true << 65536;
        QTest::newRow("mixed") << 3 << false << false << 65536;
        QTest::newRow("without balances, a copy held") << 0 << true << true << 65536;
        QTest::newRow("mixed, a copy held") << 3 << true << false << 65536;
        QTest::newRow("without balances, in batches") << 0 << false << true << 1000;
        QTest::newRow("mixed, in batches") << 3 << false << false << 333;
        QTest::newRow("without balances, in batches, a copy held") << 0 << true << false << 1000;
    }
    void ledgerWithoutBalancesGetsTheSameRows()
    {
        QFETCH(int, kind);
        QFETCH(bool, copyHeld);
        QFETCH(bool, downSort);
        QFETCH(int, batchRows);
        const BalanceReading normal = balanceReading();
        struct Restore
        {
            BalanceReading r;
            ~Restore() { setBalanceReading(r); }
        } restore{normal};
        // Only batchRows is changed; the other reading settings stay as they were.
        BalanceReading reading = normal;
        reading.batchRows = batchRows;
        setBalanceReading(reading);
        // Some 40,000 rows: more than one piece of a block, and read by two threads.
        QRandomGenerator rng(11);
        QStringList lines;
        for (int i = 0; i < 40000; ++i) {
            // Beleg is the row number, so every row is distinct. Years run from 2009 for rows 0 to
            // 3999 up to 2018; about one amount in ten may reach 250000, so balances differ widely
            // in length.
            QString line = QStringLiteral("Beleg=%1|Datum=%2.%3.%4|Buchungstext=B\u00fcrobedarf Nr. %1|Aus=%5,%6")
                               .arg(i)
                               .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                               .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                               .arg(2009 + i / 4000)
                               .arg(rng.bounded(rng.bounded(10) ? 500 : 250000))
                               .arg(rng.bounded(100), 2, 10, QLatin1Char('0'));
            // In the mixed kind each row picks no Bestand, "0,00" or the long negative text at
            // random.
            const int k = kind == 3 ? int(rng.bounded(3)) : kind;
            if (k == 1)
                line += QStringLiteral("|Bestand=0,00");
            else if (k == 2)
                line += QStringLiteral("|Bestand=-123456789,00");
            lines << line;
        }
        // The ledger goes through a file and back, so the rows of t come from a load and not from
        // textLedger. The directory is removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ohne.zwk"));
        textLedger(lines).saveToFile(file);
        TableFile t;
        QVERIFY(t.loadFromFile(file));
        TableFile held;
        if (copyHeld)
            held = t;
        // Each row by itself, as the save beside the balance writes it, on rows of their own.
        TableFile expected = t;
        // QByteArray(data, size) copies the bytes into a buffer of the row's own.
        for (QByteArray& row : expected.rows)
            row = QByteArray(row.constData(), row.size());
        // The rows as loaded, before any balance; a held copy must still equal them at the end.
        const QList<QByteArray> before = expected.rows;

        SortedBookingList list;
        list.downSort = downSort;
        list.sortBy(t, QStringLiteral("Datum"));
        const TableFile::FieldRef aus = t.fieldRef(QStringLiteral("Aus"));
        for (int run = 0; run < 2; ++run) {
            if (run == 1) { // an edit of an early booking moves every balance after it
                // The same edit goes into both tables at the first row in sort order. The list is
                // not sorted again, which its Datum order does not need after a change of Aus.
                t.setValueUtf8(aus, "98765,43", list.rowAt(0));
                expected.setValueUtf8(aus, "98765,43", list.rowAt(0));
            }
            const CalculationPeriod period = periodOf(QStringLiteral("2011"), 0);
            // The reference: expected is calculated without releasing any row before finish, and
            // its totals must match those of the normal calculation on t.
            BalanceBesideSave each(expected, period, kNow, [&]() -> const SortedBookingList& { return list; });
            const QStringList expectedTexts = textsOf(each.finish());
            QCOMPARE(textsOf(computeRunningBalance(t, list, period, kNow)), expectedTexts);
            QCOMPARE(t.rowCount(), expected.rowCount());
            for (int row = 0; row < t.rowCount(); ++row) {
                QCOMPARE(t.rows.at(row), expected.rows.at(row));
                // Besides equal bytes, each row of t must have a NUL byte at index size(),
                // whichever buffer its data lies in.
                QCOMPARE(t.rows.at(row).constData()[t.rows.at(row).size()], '\0');
            }
        }
        if (copyHeld)
            QCOMPARE(held.rows, before);
    }

    void recalculationCountsIncome()
    {
        TableFile t = textLedger({"Datum=01.01.2011|Aus=10,00", "Datum=02.01.2011|Ein=50,00",
                               "Datum=03.01.2011|Ein=abc|Aus=3,00", "Datum=04.01.2011|Aus=x", kSplit});
        SortedBookingList list;
        list.sortBy(t, QStringLiteral("Datum"));
        // Traced: -10,00; +50 gives 40,00; the unreadable Ein counts as 0 with its Aus set aside,
        // 40,00; Aus "x" counts as 0, 40,00; the split booking's 226,00 gives -186,00.
        recalculateCountingIncome(t, list);
        // Ein counts where it is set, even when unreadable (as 0); unreadable Aus counts as 0.
        QCOMPARE(bestandOf(t), (QStringList{"-10,00", "40,00", "40,00", "40,00", "-186,00"}));
    }

    // One rule for both: on readable amounts the automatic balance and the recalculation agree.
    void balanceAndRecalculationAgree()
    {
        // The 03.01 booking has both Ein and Aus, so Ein 20,00 counts and its Aus does not.
        const QStringList bookings{"Datum=01.01.2011|Aus=10,00", "Datum=02.01.2011|Ein=50,00",
                                   "Datum=03.01.2011|Ein=20,00|Aus=3,00", "Datum=04.01.2011", kSplit};
        TableFile a = textLedger(bookings);
        TableFile b = textLedger(bookings);
        SortedBookingList list;
        // One list sorted on a serves both tables, since b holds the same bookings in the same
        // rows.
        list.sortBy(a, QStringLiteral("Datum"));
        computeRunningBalance(a, list, periodOf(QString(), 0), kNow);
        recalculateCountingIncome(b, list);
        QCOMPARE(bestandOf(a), bestandOf(b));
        // Traced: -10, +50 to 40, +20 to 60, no amount stays 60, split 226 to -166.
        QCOMPARE(bestandOf(a), (QStringList{"-10,00", "40,00", "60,00", "60,00", "-166,00"}));
    }
};

// Builds main without a GUI application object for this class; the moc include after it provides
// the Q_OBJECT code of a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCalcMoney)
#include "tst_runningbalance.moc"

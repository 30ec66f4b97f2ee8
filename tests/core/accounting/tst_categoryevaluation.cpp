// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LedgerBuilder.h"
#include "core/accounting/CategoryEvaluation.h"
#include "core/base/Numbers.h"

#include <QSet>

#include <QTest>

using namespace evaluation;

namespace {

const QDateTime kNow(QDate(2011, 12, 15), QTime(12, 0));

// Four bookings of 2011 (one filed directly under the main category "Büro", one without text),
// a split booking with parts on two main categories, one of 2010, one without Aus and an income
// booking, which has Ein instead of Aus and Netto.
TableFile sampleLedger()
{
    return ledgerWithEinOf({
        {{"Beleg", "1"}, {"Datum", "05.03.2011"}, {"Kategorie", "Büro:Porto"}, {"Buchungstext", "Briefmarken"},
         {"Aus", "11,90"}, {"Netto", "10,00"}},
        {{"Beleg", "2"}, {"Datum", "15.10.2011"}, {"Kategorie", "Büro"}, {"Buchungstext", "Papier"},
         {"Aus", "23,80"}, {"Netto", "20,00"}},
        {{"Beleg", "3"}, {"Datum", "01.02.2011"}, {"Kategorie", "Splittbuchung"}, {"Buchungstext", "Einkauf"},
         {"Aus", "107,10"}, {"Netto", "90,00"},
         {"Splittbuchung", partsOf({{"Toner", "Büro:Material", "59,50", "50,00", "9,50", "19", "", ""},
                                    {"Benzin", "Auto:Sprit", "47,60", "40,00", "7,60", "19", "", ""}})}},
        {{"Beleg", "4"}, {"Datum", "20.06.2010"}, {"Kategorie", "Auto"}, {"Aus", "100,00"}, {"Netto", "100,00"}},
        {{"Beleg", "5"}, {"Datum", "12.12.2011"}, {"Kategorie", "Auto:Sprit"}, {"Aus", "12,50"}, {"Netto", "12,50"}},
        {{"Beleg", "6"}, {"Datum", "30.12.2011"}, {"Kategorie", "Reise"}, {"Buchungstext", "Hotel"},
         {"Netto", "5,00"}},
        {{"Beleg", "E1"}, {"Datum", "20.11.2011"}, {"Kategorie", "Reise"}, {"Buchungstext", "Erstattung"},
         {"Ein", "80,00"}},
    });
}

// "Name" is a ticked entry, "-Name" an unticked one.
QList<CategoryEntry> entries(const QStringList& names)
{
    QList<CategoryEntry> list;
    // A leading '-' is cut off, so the unticked entry carries the same name the evaluation
    // compares against; its sum starts as "0" while ticked entries keep CategoryEntry's defaults.
    for (const QString& n : names)
        list.append(n.startsWith(u'-') ? CategoryEntry{n.mid(1), QStringLiteral("0"), false} : CategoryEntry{n});
    return list;
}

// Each entry becomes "name=sum", with the sum text exactly as the evaluation stores it, e.g.
// "52,5" without a trailing zero.
QStringList sumsOf(const View& v)
{
    QStringList s;
    for (const CategoryEntry& e : v.entries)
        s << e.name + u'=' + e.sum;
    return s;
}

// Each bar becomes "label height colour", with the height as the integer the bar holds, e.g. "Auto
// 52 money green".
QStringList barsOf(const View& v)
{
    QStringList s;
    for (const Bar& b : v.bars)
        s << QStringLiteral("%1 %2 %3").arg(b.label).arg(b.height).arg(b.colourName);
    return s;
}

// Each result row is prefixed with the table row of its booking. In "2|3|01.02.2011|Toner|…", 2 is
// the table row and 3 is the Beleg cell.
QStringList rowsOf(const Result& r)
{
    QStringList s;
    for (qsizetype i = 0; i < r.rows.size(); ++i)
        s << QString::number(r.rows.bookingRow(i)) + u'|' + r.rows.cells(i).join(u'|');
    return s;
}

// With kNow the default preset "Aktuelles Jahr" covers 01.01.2011 to 31.12.2011, as every title in
// modes_data shows; Beleg 4 of 2010 therefore never counts.
Result evaluate(const TableFile& table, const QString& mode, const QStringList& names, bool net,
                const QString& preset = QStringLiteral("Aktuelles Jahr"))
{
    Input in;
    in.mode = mode;
    in.net = net;
    in.preset = preset;
    in.now = kNow;
    // run starts from this earlier view, so the names and tick states given here are the entries
    // the evaluation fills.
    View before;
    before.entries = entries(names);
    return run(table, in, before);
}

} // namespace

class TestEvaluation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modes_data();
    void modes();
    void resultCells();
    void resultOrder();
    void cellsOfManyBookings();
    void barColoursAndHeights();
    void periods_data();
    void periods();
    void badDateKeepsWhatWasReached();
    void badPeriodStopsBeforeAnySum();
    void refillHelpers();
};

void TestEvaluation::modes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("net");
    QTest::addColumn<QStringList>("sums");
    QTest::addColumn<QString>("sumLabel");
    QTest::addColumn<QStringList>("bars");
    QTest::addColumn<QStringList>("bookingRows");
    QTest::addColumn<QString>("title");

    // Net sums: Auto = 40,00 (split part Benzin) + 12,50 (Beleg 5) = 52,5; Büro = 10 + 20 + 50
    // (split part Toner) = 80; Reise = 5 (Beleg 6), because E1 has no Netto. Bar height 52,5
    // becomes 52 (half to even). Rows are in date order: row 2 twice for its two parts, then 0, 1,
    // 4, 5.
    QTest::newRow("all main categories, net: split parts go to their own category")
        << kAllMain << QStringList{"Auto", "Büro", "Reise"} << true
        << QStringList{"Auto=52,5", "Büro=80", "Reise=5"} << "Summe: 137,50 €"
        << QStringList{"Auto 52 money green", "Büro 80 white", "Reise 5 aqua"}
        << QStringList{"2", "2", "0", "1", "4", "5"}
        << "Netto-Ausgaben für: Alle Hauptkategorien ( 01.01.2011 - 31.12.2011 ) Summe: 137,50";
    // Gross: Auto = 47,60 + 12,50 = 60,1 and Büro = 11,90 + 23,80 + 59,50 = 95,2. Beleg 6 has no
    // Aus, so row 5 is missing and Reise stays 0. Reise gets no bar, and the first colour goes to
    // Auto even though Reise is listed first.
    QTest::newRow("gross: an empty Aus is skipped and its zero sum takes no colour")
        << kAllMain << QStringList{"Reise", "Auto", "Büro"} << false
        << QStringList{"Reise=0", "Auto=60,1", "Büro=95,2"} << "Summe: 155,30 €"
        << QStringList{"Auto 60 money green", "Büro 95 white"} << QStringList{"2", "2", "0", "1", "4"}
        << "Brutto-Ausgaben für: Alle Hauptkategorien ( 01.01.2011 - 31.12.2011 ) Summe: 155,30";
    // In main-category mode the names are subcategories of "Büro". Beleg 2, filed as plain "Büro",
    // matches neither, so only the Toner part (row 2) and Porto (row 0) count.
    QTest::newRow("main category: a booking filed under the main category itself counts nowhere")
        << "Büro" << QStringList{"Material", "Porto"} << true << QStringList{"Material=50", "Porto=10"}
        << "Summe: 60,00 €" << QStringList{"Material 50 money green", "Porto 10 white"}
        << QStringList{"2", "0"} << "Netto-Ausgaben für: Büro ( 01.01.2011 - 31.12.2011 ) Summe: 60,00";
    // "Auto:Sprit" matches the Benzin part and Beleg 5 (40 + 12,50). "Büro" matches only Beleg 2's
    // exact text, not "Büro:Porto" or "Büro:Material", so it sums to 20.
    QTest::newRow("selection compares whole category texts")
        << kSelection << QStringList{"Auto:Sprit", "Büro"} << true << QStringList{"Auto:Sprit=52,5", "Büro=20"}
        << "Summe: 72,50 €" << QStringList{"Auto:Sprit 52 money green", "Büro 20 white"}
        << QStringList{"2", "1", "4"} << "Netto-Ausgaben für: Auswahl... ( 01.01.2011 - 31.12.2011 ) Summe: 72,50";
    // Dropping Büro removes rows 0 and 1 and the Toner part, leaving row 2 once. The second
    // colour, white, then goes to Reise, because colours follow bars, not entries.
    QTest::newRow("an unticked entry keeps sum 0 and gets no bar")
        << kAllMain << QStringList{"Auto", "-Büro", "Reise"} << true << QStringList{"Auto=52,5", "Büro=0", "Reise=5"}
        << "Summe: 57,50 €" << QStringList{"Auto 52 money green", "Reise 5 white"} << QStringList{"2", "4", "5"}
        << "Netto-Ausgaben für: Alle Hauptkategorien ( 01.01.2011 - 31.12.2011 ) Summe: 57,50";
    // Even with no entries the label and title are built, showing a zero sum.
    QTest::newRow("no entries") << kAllMain << QStringList{} << true << QStringList{} << "Summe: 0,00 €"
                                << QStringList{} << QStringList{}
                                << "Netto-Ausgaben für: Alle Hauptkategorien ( 01.01.2011 - 31.12.2011 ) Summe: 0,00";
}

// The closing loop checks that each entry's tick state comes back unchanged from run.
void TestEvaluation::modes()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, names);
    QFETCH(bool, net);
    const TableFile table = sampleLedger();
    const Result r = evaluate(table, mode, names, net);
    QVERIFY(!r.stopped);
    QTEST(sumsOf(r.view), "sums");
    QTEST(r.view.sumLabel, "sumLabel");
    QTEST(barsOf(r.view), "bars");
    QStringList bookingRows;
    for (qsizetype i = 0; i < r.rows.size(); ++i)
        bookingRows << QString::number(r.rows.bookingRow(i));
    QTEST(bookingRows, "bookingRows");
    QTEST(r.view.title, "title");
    for (const CategoryEntry& e : r.view.entries)
        QCOMPARE(e.ticked, !names.contains(u'-' + e.name));
}

// The added booking lands at table row 7, after E1 at row 6. Its \x02 characters show as blanks in
// the result cells.
void TestEvaluation::resultCells()
{
    TableFile table = sampleLedger();
    addBooking(table, {{"Beleg", "7"}, {"Datum", "01.12.2011"}, {"Kategorie", QStringLiteral("Auto\x02Leasing")},
                       {"Buchungstext", QStringLiteral("Rate\x02" "Dezember")}, {"Aus", "1234,50"}, {"Netto", "abc"}});
    // Neither "Auto" nor "Büro" matches booking 7, so the net rows are those of the sample ledger
    // alone. Amounts appear with two decimals, and a missing text shows as "(Ohne Buchungstext)".
    const Result net = evaluate(table, kAllMain, {"Auto", "Büro"}, true);
    QCOMPARE(rowsOf(net), (QStringList{
                              "2|3|01.02.2011|Toner|Büro:Material|50,00",
                              "2|3|01.02.2011|Benzin|Auto:Sprit|40,00",
                              "0|1|05.03.2011|Briefmarken|Büro:Porto|10,00",
                              "1|2|15.10.2011|Papier|Büro|20,00",
                              "4|5|12.12.2011|(Ohne Buchungstext)|Auto:Sprit|12,50",
                          }));
    // Both parts of Beleg 3 share table row 2; splitId tells them apart as part 1 and part 2.
    QCOMPARE(net.rows.splitId(0), 1);
    QCOMPARE(net.rows.splitId(1), 2);
    // "Auto\x02Leasing" has no ":", so it is a main category of its own. Its net amount is no
    // number: it adds 0 and leaves the cell empty; the gross amount gets thousands points.
    const QString leasing = QStringLiteral("Auto\x02Leasing");
    const Result noNumber = evaluate(table, kSelection, {leasing}, true);
    QCOMPARE(rowsOf(noNumber), QStringList{"7|7|01.12.2011|Rate Dezember|Auto Leasing|"});
    QCOMPARE(sumsOf(noNumber.view), QStringList{leasing + "=0"});
    QVERIFY(noNumber.view.bars.isEmpty());
    // Gross, 1234,50 is a number: the cell shows "1.234,50" and the sum is stored unformatted as
    // "1234,5".
    const Result gross = evaluate(table, kSelection, {leasing}, false);
    QCOMPARE(rowsOf(gross), QStringList{"7|7|01.12.2011|Rate Dezember|Auto Leasing|1.234,50"});
    QCOMPARE(sumsOf(gross.view), QStringList{leasing + "=1234,5"});
}

void TestEvaluation::resultOrder()
{
    // Same date: the evaluation row number is compared as text, so row 10 comes before row 9.
    TableFile table;
    ledger::newLedger(table);
    // Beleg 0 has an earlier date; Belege 1 to 10 share 15.10.2011, so only the text comparison of
    // their row numbers orders them.
    for (int i = 0; i < 11; ++i)
        addBooking(table, {{"Beleg", QString::number(i)}, {"Datum", i == 0 ? "05.03.2011" : "15.10.2011"},
                           {"Kategorie", "Büro"}, {"Aus", "1,00"}, {"Netto", "1,00"}});
    // Beleg x has no Aus but does have Netto. The evaluation is net, so it is included and comes
    // first by date.
    addBooking(table, {{"Beleg", "x"}, {"Datum", "28.02.2011"}, {"Kategorie", "Büro"}, {"Netto", "1,00"}});
    const Result r = evaluate(table, kAllMain, {"Büro"}, true);
    QStringList order;
    for (qsizetype i = 0; i < r.rows.size(); ++i)
        order << r.rows.text(i, ResultRows::Beleg);
    QCOMPARE(order, (QStringList{"x", "0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

void TestEvaluation::cellsOfManyBookings()
{
    // Many distinct texts, short and long, repeated in no order and shared between columns:
    // every row still shows the values of its own booking.
    TableFile table;
    ledger::newLedger(table);
    for (int i = 0; i < 500; ++i) {
        // Amounts vary per booking, e.g. i = 3 gives 3*37 % 1500 = 111 and 3 % 100 = 3, so
        // "111,03".
        const QString amount = QStringLiteral("%1,%2").arg(i * 37 % 1500).arg(i % 100, 2, 10, QLatin1Char('0'));
        // Beleg numbers repeat (i/3 for most i), and categories are plain "Büro" or a Büro
        // subcategory. All of them fall under the one ticked main entry "Büro", so every booking
        // is expected in the result.
        addBooking(table, {{"Beleg", QString::number(i % 7 == 0 ? i : i / 3)},
                           {"Datum", QStringLiteral("%1.%2.2011").arg(1 + i * 13 % 28, 2, 10, QLatin1Char('0'))
                                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))},
                           {"Kategorie", i % 3 ? QStringLiteral("Büro") : QStringLiteral("Büro:Verbrauchsmaterial %1").arg(i % 11)},
                           {"Buchungstext", i % 5 == 0 ? QString() : i % 2 ? amount
                                                        : QStringLiteral("Posten %1 einer längeren Rechnung").arg(i * 7 % 61)},
                           {"Aus", amount}, {"Netto", i % 9 == 0 ? QStringLiteral("kein Betrag") : amount}});
    }
    const Result r = evaluate(table, kAllMain, {"Büro"}, true);
    QCOMPARE(r.rows.size(), 500);
    QSet<int> seen;
    for (qsizetype i = 0; i < r.rows.size(); ++i) {
        const int b = r.rows.bookingRow(i);
        seen.insert(b);
        const QString text = table.value("Buchungstext", b);
        long double net = 0;
        // The expected amount cell is rebuilt from the table: Netto parsed and formatted, or empty
        // when it is no number, as for every ninth booking's "kein Betrag".
        const QString summe = num::tryStrToFloat(table.value("Netto", b), net) ? num::formatNumber(net) : QString();
        QCOMPARE(r.rows.cells(i), (QStringList{table.value("Beleg", b), table.value("Datum", b),
                                               text.isEmpty() ? kNoText : text, table.value("Kategorie", b), summe}));
    }
    // 500 distinct table rows in 500 result rows means each booking appears exactly once.
    QCOMPARE(seen.size(), 500);
}

void TestEvaluation::barColoursAndHeights()
{
    TableFile table;
    ledger::newLedger(table);
    QStringList names;
    for (int i = 0; i < 18; ++i) {
        const QString name = QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0'));
        names << name;
        // K02 has no booking and must not use up a colour; K00 12,50 and K01 13,50 round to even.
        if (i == 2)
            continue;
        const QString amount = i == 0 ? "12,50" : i == 1 ? "13,50" : QString::number(i) + ",00";
        addBooking(table, {{"Datum", "01.06.2011"}, {"Kategorie", name}, {"Aus", amount}, {"Netto", amount}});
    }
    const Result r = evaluate(table, kAllMain, names, true);
    // Sixteen colours, and the seventeenth bar starts over at the first.
    const QStringList colours{"money green", "white",  "aqua",  "fuchsia", "blue",   "yellow",
                              "lime",        "red",    "silver", "gray",   "teal",   "purple",
                              "navy",        "olive",  "green",  "maroon", "money green"};
    // Eighteen names minus K02, which has no booking, give 17 bars.
    QCOMPARE(r.view.bars.size(), 17);
    for (int i = 0; i < r.view.bars.size(); ++i)
        QCOMPARE(r.view.bars[i].colourName, colours[i]);
    // 12,50 rounds down to the even 12 and 13,50 rounds up to the even 14.
    QCOMPARE(r.view.bars[0].height, 12);
    QCOMPARE(r.view.bars[1].height, 14);
    // The third bar is K03, not K02, because a name without a booking gets no bar.
    QCOMPARE(r.view.bars[2].label, QStringLiteral("K03"));
    QCOMPARE(r.view.bars[0].rgb, 0xC0DCC0u);
    QCOMPARE(r.view.bars[1].rgb, 0xFFFFFFu);
}

void TestEvaluation::periods_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("belege");
    QTest::addColumn<QString>("span");
    // With kNow on 15.12.2011 the whole period ends at 16.12.2011, so the 1989 and 17.12.2011
    // bookings fall outside it.
    QTest::newRow("whole period runs from 1990 up to tomorrow")
        << "Ganzer Zeitraum" << "" << "" << QStringList{"1990", "2010", "heute", "morgen"} << "( 01.01.1990 - 16.12.2011 )";
    // Both ends are inclusive: the bookings on 31.12.2010 and 16.12.2011 are counted.
    QTest::newRow("free range, both ends inclusive")
        << "Zeitraum..." << "31.12.2010" << "16.12.2011" << QStringList{"2010", "heute", "morgen"}
        << "( 31.12.2010 - 16.12.2011 )";
    // The current month runs to the month's end, past kNow, so 17.12.2011 is included.
    QTest::newRow("current month") << "Aktueller Monat" << "" << "" << QStringList{"heute", "morgen", "übermorgen"}
                                   << "( 01.12.2011 - 31.12.2011 )";
    QTest::newRow("last year") << "Letztes Jahr" << "" << "" << QStringList{"2010"} << "( 01.01.2010 - 31.12.2010 )";
}

// Every booking has only Aus, so the evaluation runs gross (net = false) and each booking in range
// yields one row.
void TestEvaluation::periods()
{
    QFETCH(QString, preset);
    const TableFile table = ledgerOf({
        {{"Beleg", "1989"}, {"Datum", "31.12.1989"}, {"Kategorie", "A"}, {"Aus", "1,00"}},
        {{"Beleg", "1990"}, {"Datum", "01.01.1990"}, {"Kategorie", "A"}, {"Aus", "1,00"}},
        {{"Beleg", "2010"}, {"Datum", "31.12.2010"}, {"Kategorie", "A"}, {"Aus", "1,00"}},
        {{"Beleg", "heute"}, {"Datum", "15.12.2011"}, {"Kategorie", "A"}, {"Aus", "1,00"}},
        {{"Beleg", "morgen"}, {"Datum", "16.12.2011"}, {"Kategorie", "A"}, {"Aus", "1,00"}},
        {{"Beleg", "übermorgen"}, {"Datum", "17.12.2011"}, {"Kategorie", "A"}, {"Aus", "1,00"}},
    });
    Input in;
    in.preset = preset;
    QFETCH(QString, from);
    QFETCH(QString, to);
    // vonZeit and bisZeit are only given in the rows for "Zeitraum..."; the other presets get
    // empty strings.
    in.vonZeit = from;
    in.bisZeit = to;
    in.net = false;
    in.now = kNow;
    View before;
    before.entries = entries({"A"});
    const Result r = run(table, in, before);
    QStringList belege;
    for (qsizetype i = 0; i < r.rows.size(); ++i)
        belege << r.rows.text(i, ResultRows::Beleg);
    QTEST(belege, "belege");
    QFETCH(QString, span);
    QVERIFY2(r.view.title.contains(span), qPrintable(r.view.title));
}

void TestEvaluation::badDateKeepsWhatWasReached()
{
    TableFile table = sampleLedger();
    // rows are walked for the first ticked entry first, so a bad date in the fifth row leaves
    // only that entry's sum of the rows before it.
    table.setValue(QStringLiteral("Datum"), QStringLiteral("31.02.2011"), 4);
    Input in;
    in.now = kNow;
    View before;
    before.entries = entries({"Büro", "Auto"});
    // The 99 given for Auto comes back as 0, so sums are reset before any row is walked.
    before.entries[1].sum = QStringLiteral("99");
    before.sumLabel = QStringLiteral("Summe: 1,00 €");
    before.title = QStringLiteral("alter Titel");
    before.bars = {Bar{QStringLiteral("alt"), 1, QStringLiteral("white"), 0xFFFFFF}};
    const Result r = run(table, in, before);
    QVERIFY(r.stopped);
    QCOMPARE(r.error, QStringLiteral("Buchung Beleg 5 (Zeile 4): Datum \"31.02.2011\" ist kein gültiges Datum."));
    // Büro got 50 + 10 + 20 = 80 from the rows before the bad one; Auto's pass never started.
    QCOMPARE(sumsOf(r.view), (QStringList{"Büro=80", "Auto=0"}));
    // After a stop, label, title and bars stay those of the earlier view.
    QCOMPARE(r.view.sumLabel, before.sumLabel);
    QCOMPARE(r.view.title, before.title);
    QCOMPARE(r.view.bars, before.bars);
    // Three rows were collected before the stop, in date order: the Toner part first, then Belege
    // 1 and 2.
    QCOMPARE(rowsOf(r).size(), 3);
    QCOMPARE(r.rows.text(0, ResultRows::Kategorie), QStringLiteral("Büro:Material"));
}

void TestEvaluation::badPeriodStopsBeforeAnySum()
{
    const TableFile table = sampleLedger();
    Input in;
    in.now = kNow;
    in.preset = QStringLiteral("Zeitraum...");
    // Month 13 makes the start date invalid, so the evaluation stops before walking any booking.
    in.vonZeit = QStringLiteral("01.13.2011");
    in.bisZeit = QStringLiteral("31.12.2011");
    View before;
    before.entries = entries({"Büro"});
    before.entries[0].sum = QStringLiteral("12");
    const Result r = run(table, in, before);
    QVERIFY(r.stopped);
    // The earlier sum 12 is cleared to 0, no rows are collected, and the label loses its amount.
    QCOMPARE(sumsOf(r.view), QStringList{"Büro=0"});
    QVERIFY(r.rows.isEmpty());
    QCOMPARE(r.view.sumLabel, QStringLiteral("Summe:"));
}

void TestEvaluation::refillHelpers()
{
    CategoryList cats;
    cats.setEntries({"Büro:Porto", "Auto", "Büro", "Büro:Material", "Bürobedarf:Papier", "Reise", "Auto:Sprit"});
    // Only colon-free entries become main choices, sorted and after the two fixed modes, so
    // "Bürobedarf:Papier" adds no choice.
    QCOMPARE(modeChoices(cats), (QStringList{kAllMain, kSelection, "Auto", "Büro", "Reise"}));
    QCOMPARE(allMainEntries(cats), entries({"Auto", "Büro", "Reise"}));
    // Subcategories are the texts after "Büro:", sorted. "Bürobedarf:Papier" does not count as
    // one, because the colon must follow the main name directly.
    QCOMPARE(subcategoryEntries(cats, "Büro"), entries({"Material", "Porto"}));
    QCOMPARE(subcategoryEntries(cats, "Reise"), entries({}));
    // entriesFor keeps whole category texts as ticked entries, in the order given.
    QCOMPARE(entriesFor({"Auto:Sprit", "Reise"}), entries({"Auto:Sprit", "Reise"}));
}

QTEST_GUILESS_MAIN(TestEvaluation)
#include "tst_categoryevaluation.moc"

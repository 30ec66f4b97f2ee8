// SPDX-License-Identifier: GPL-3.0-or-later
// Runs zettelwerk-cli report, evaluate and export on a small ledger with a split booking, with HOME
// pointing at a folder that holds the user's category list.
#include "support/CliRun.h"
#include "support/DepreciationCases.h"
#include "support/LedgerBuilder.h"
#include "core/base/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Run = CliRun;

// The third booking is of 2010 and has no numeric ID, which the ID scan reports.
const QString kNoIdMessage = QStringLiteral("Eine Buchung hat keine gültige ID:\nohne ID\n");

// The split booking Beleg 2 carries its two parts in the Splittbuchung field; the reports and
// evaluation below count the parts with their own categories, EÜR lines and AfA years, not the
// parent's "Splitt", as the Rechner line with 1000,00 in report_data shows.
TableFile fixtureLedger()
{
    return ledgerOf({
        {{"Beleg", "1"}, {"Datum", "05.03.2011"}, {"Kategorie", "Büro:Porto"}, {"Buchungstext", "Briefmarken"},
         {"Aus", "11,90"}, {"Netto", "10,00"}, {"MWSt", "1,90"}, {"EUER", "Porto, Telefon, Büromaterial"}, {"ID", "1"}},
        {{"Beleg", "2"}, {"Datum", "01.07.2011"}, {"Kategorie", "Splittbuchung"}, {"Buchungstext", "Einkauf"},
         {"Aus", "1309,00"}, {"Netto", "1100,00"}, {"MWSt", "209,00"}, {"EUER", "Splitt"}, {"ID", "2"},
         {"Splittbuchung",
          partsOf({{"Rechner", "Büro:Technik", "1190,00", "1000,00", "190,00", "19", "AfA bewegl. Wirtschaftsgüter", "2"},
                   {"Benzin", "Auto:Sprit", "119,00", "100,00", "19,00", "19",
                    "Tatsächliche KfZ-Kosten und andere Fahrkosten", ""}})}},
        {{"Beleg", "3"}, {"Datum", "20.06.2010"}, {"Kategorie", "Auto"}, {"Buchungstext", "ohne ID"}, {"Aus", "50,00"},
         {"Netto", "50,00"}, {"MWSt", "0"}, {"EUER", "Gewerbesteuer"}, {"ID", "x"}},
    });
}

// Assets of 2009 to 2011: a split part, a pool under its older name, a useful life of 0 and a
// booking that is no asset.
TableFile assetLedger()
{
    // Four bookings use this EÜR line: Laptop, Regal, the Drucker split part and Tablet.
    const QString movable = QStringLiteral("AfA bewegl. Wirtschaftsgüter");
    // The rows are not in date order, Beleg 3 comes before Beleg 2, yet assets_data expects the
    // register sorted by date, Regal before Lizenz.
    return ledgerOf({
        {{"Beleg", "1"}, {"Datum", "15.03.2009"}, {"Buchungstext", "Laptop"}, {"Aus", "1428,00"},
         {"Netto", "1200,00"}, {"MWSt", "228,00"}, {"EUER", movable}, {"AfA", "3"}, {"ID", "1"}},
        {{"Beleg", "3"}, {"Datum", "10.10.2010"}, {"Buchungstext", "Lizenz"}, {"Aus", "238,00"}, {"Netto", "200,00"},
         {"MWSt", "38,00"}, {"EUER", "AfA immater. Wirtschaftsgüter"}, {"AfA", "2"}, {"ID", "3"}},
        {{"Beleg", "2"}, {"Datum", "01.07.2010"}, {"Buchungstext", "Regal"}, {"Aus", "714,00"}, {"Netto", "600,00"},
         {"MWSt", "114,00"}, {"EUER", movable}, {"AfA", "3"}, {"ID", "2"}},
        {{"Beleg", "4"}, {"Datum", "10.10.2009"}, {"Buchungstext", "Stühle"}, {"Aus", "595,00"}, {"Netto", "500,00"},
         {"MWSt", "95,00"}, {"EUER", "GWG-Sammelposten (150-1000)"}, {"ID", "4"}},
        {{"Beleg", "5"}, {"Datum", "10.02.2011"}, {"Kategorie", "Splittbuchung"}, {"Buchungstext", "Einkauf"},
         {"Aus", "130,90"}, {"Netto", "110,00"}, {"MWSt", "20,90"}, {"EUER", "Splitt"}, {"ID", "5"},
         {"Splittbuchung", partsOf({{"Drucker", "Büro:Technik", "119,00", "100,00", "19,00", "19", movable, "5"},
                                    {"Papier", "Büro", "11,90", "10,00", "1,90", "19",
                                     "Übrige unbeschränkt abziehbare Betriebsausgaben", ""}})}},
        {{"Beleg", "6"}, {"Datum", "20.05.2011"}, {"Buchungstext", "Tablet"}, {"Aus", "357,00"}, {"Netto", "300,00"},
         {"MWSt", "57,00"}, {"EUER", movable}, {"AfA", "0"}, {"ID", "6"}},
        {{"Beleg", "7"}, {"Datum", "05.05.2011"}, {"Buchungstext", "Steuer"}, {"Aus", "80,00"}, {"Netto", "80,00"},
         {"EUER", "Gewerbesteuer"}, {"ID", "7"}},
    });
}

} // namespace

class TestCliReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void report_data();
    void report();
    void reportNamesExpensesWithoutAField();
    void evaluateDefault();
    void evaluateForPrograms();
    void evaluate_data();
    void evaluate();
    void badDatePrintsWhatWasReached();
    void assets_data();
    void assets();
    void reportWithEarlierYears_data();
    void reportWithEarlierYears();
    void depreciationCases_data();
    void depreciationCases();
    void exportFile();
    void exportStopsAtCalculationError();
    void wrongArguments_data();
    void wrongArguments();

private:
    Run cli(const QStringList& args);
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliReports::init()
{
    // Each test gets three ledgers: the fixture, the asset ledger and a copy whose first booking
    // has the impossible date 31.04.2011, reported later as "Zeile 0" since rows count from 0.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(fixtureLedger().saveToFile(path("buch.zwk")));
    QVERIFY(assetLedger().saveToFile(path("anlagen.zwk")));
    TableFile bad = fixtureLedger();
    bad.setValue("Datum", "31.04.2011", 0);
    QVERIFY(bad.saveToFile(path("falsch.zwk")));
    // The category list is written in cp1252 into the folder under the "home" path; evaluate lists
    // Reise with 0,00 although no 2011 booking uses it.
    const QString data = path("home/Dokumente/Zettelwald");
    QVERIFY(QDir().mkpath(data));
    QFile cats(data + "/StdKat.dat");
    QVERIFY(cats.open(QIODevice::WriteOnly));
    cats.write(cp1252::fromUnicode(u"Büro\nBüro:Porto\nBüro:Technik\nReise\n"));
}

Run TestCliReports::cli(const QStringList& args)
{
    // USER is set to tester and USERNAME removed, so every run sees the same user name; the
    // temporary folder becomes the working folder, which exportFile relies on for a bare file
    // name.
    QProcessEnvironment env = cliEnvironment(path("home"));
    env.insert("USER", "tester");
    env.remove("USERNAME");
    return runCli(args, env, path("."));
}

void TestCliReports::report_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("total");
    // 2011 holds Beleg 1 and 2 only: net 10,00 + 1100,00 = 1110,00, gross 11,90 + 1309,00 =
    // 1320,90; the 2010 booking stays out.
    const QString title2011 = "Report EÜR-Betriebsausgaben ( 2011 )";
    const QString total2011 = "57,199\tSumme über alles:\t1110,00\t\t1320,90";
    // Rechner, 1000,00 net over 2 years, is 500,00 a year; bought on 01.07.2011 it gets half of
    // that, 250,00, while its net and gross still land in full on the line.
    QTest::newRow("split part on an AfA line, acquired in the second half-year")
        << QStringList{"--year", "2011"} << title2011 << 8
        << "28,130\tAfA bewegl. Wirtschaftsgüter\t1000,00\t250,00\t1190,00" << total2011;
    // The Briefmarken booking's EUER value "Porto, Telefon, Büromaterial" lands on this line.
    QTest::newRow("older field name") << QStringList{"--year", "2011"} << title2011 << 17
                                      << "39,280\tAufwendungen für Telekommunikation\t10,00\t\t11,90" << total2011;
    QTest::newRow("header row") << QStringList{"--year", "2011"} << title2011 << 0
                                << "Zeile\tEÜR-Bezugsfeld\tSumme Netto\tAfA\tSumme Brutto" << total2011;
    // Only the 2010 booking, 50,00 on Gewerbesteuer, falls in the year of 15.12.2010, and it makes
    // the whole total.
    QTest::newRow("without --year the year of today")
        << QStringList{"--today", "15.12.2010"} << "Report EÜR-Betriebsausgaben ( 2010 )" << 31
        << "53\tGewerbesteuer\t50,00\t\t50,00" << "57,199\tSumme über alles:\t50,00\t\t50,00";
}

void TestCliReports::report()
{
    QFETCH(QStringList, options);
    const Run r = cli(QStringList{"report", path("buch.zwk")} + options);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, kNoIdMessage);
    const QStringList lines = r.out.split(u'\n');
    QCOMPARE(lines.size(), 39); // title, 37 rows, nothing after the last line end
    QTEST(lines[0], "title");
    QFETCH(int, row);
    // Rows count from the header row, which follows the title, hence the offset of one.
    QTEST(lines[1 + row], "line");
    // The row before the total is an empty spacer of five tab-separated cells.
    QCOMPARE(lines[36], QStringLiteral("\t\t\t\t"));
    QTEST(lines[37], "total");
}

// What the report leaves out is said on standard error, as the report page says it; the table
// is the one of the ledger without those bookings.
void TestCliReports::reportNamesExpensesWithoutAField()
{
    // The loop builds a fourth booking with no EUER value field by field into line before
    // appendRow adds it to the table.
    TableFile more = fixtureLedger();
    QString line;
    for (const auto& [field, value] : {std::pair{"Beleg", "4"}, {"Datum", "10.08.2011"}, {"Kategorie", "Büro"},
                                       {"Buchungstext", "ohne Feld"}, {"Aus", "1234,56"}, {"Netto", "1037,44"},
                                       {"MWSt", "197,12"}, {"ID", "4"}})
        more.appendValue(line, QString::fromUtf8(field), QString::fromUtf8(value));
    more.appendRow(line);
    QVERIFY(more.saveToFile(path("ohnefeld.zwk")));
    const Run complete = cli({"report", path("buch.zwk"), "--year", "2011"});
    const Run r = cli({"report", path("ohnefeld.zwk"), "--year", "2011"});
    QCOMPARE(r.code, 0);
    // Standard output equals the one of buch.zwk, so the new booking's 1037,44 net reaches no line
    // and no total.
    QCOMPARE(r.out, complete.out);
    // The left-out gross 1234,56 is printed with a thousands point and the euro sign.
    QCOMPARE(r.err, kNoIdMessage + QStringLiteral("1 Buchung ohne EÜR-Bezugsfeld (1.234,56 €) ist nicht enthalten.\n"));
    // Another year has none.
    const Run other = cli({"report", path("ohnefeld.zwk"), "--year", "2010"});
    QCOMPARE(other.err, kNoIdMessage);
    // A report that stops at a bad date says nothing of the bookings it counted before it.
    QString bad;
    for (const auto& [field, value] : {std::pair{"Beleg", "5"}, {"Datum", "31.02.2011"}, {"Aus", "1,00"}, {"ID", "5"}})
        more.appendValue(bad, QString::fromUtf8(field), QString::fromUtf8(value));
    more.appendRow(bad);
    QVERIFY(more.saveToFile(path("ohnefeld.zwk")));
    const Run stopped = cli({"report", path("ohnefeld.zwk"), "--year", "2011"});
    QCOMPARE(stopped.code, 1);
    // Zeile 4 is the row index: rows 0 to 2 are the fixture, 3 the booking without field, 4 the
    // bad one; the message about the booking without field is gone although that booking came
    // first.
    QCOMPARE(stopped.err, kNoIdMessage + "Buchung Beleg 5 (Zeile 4): Datum \"31.02.2011\" ist kein gültiges Datum.\n");
}

void TestCliReports::evaluateDefault()
{
    const Run r = cli({"evaluate", path("buch.zwk"), "--today", "15.12.2011"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, kNoIdMessage);
    // 15.12.2011 sets the period to 2011, so the 2010 Auto booking is out; Büro 1.010,00 is Porto
    // 10,00 plus the Rechner part 1.000,00, Auto 100,00 is the Benzin part, and each part gets its
    // own list line with the parent's Beleg and date.
    QCOMPARE(r.out, QStringLiteral("Netto-Ausgaben für: Alle Hauptkategorien ( 01.01.2011 - 31.12.2011 )\n"
                                   "\n"
                                   "Kategorie\tBetrag\n"
                                   "Auto\t100,00\n"
                                   "Büro\t1.010,00\n"
                                   "Reise\t0,00\n"
                                   "Summe: 1.110,00 €\n"
                                   "\n"
                                   "Beleg\tDatum\tBuchungstext\tKategorie\tSumme\n"
                                   "1\t05.03.2011\tBriefmarken\tBüro:Porto\t10,00\n"
                                   "2\t01.07.2011\tRechner\tBüro:Technik\t1.000,00\n"
                                   "2\t01.07.2011\tBenzin\tAuto:Sprit\t100,00\n"));
}

// For programs: plain amounts, the sum and the period as name and value.
void TestCliReports::evaluateForPrograms()
{
    // Compared with evaluateDefault, amounts lack the thousands point (1010,00), the heading line
    // is gone and sum and period come as name/value rows.
    const Run r = cli({"evaluate", path("buch.zwk"), "--tsv", "--today", "15.12.2011"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, kNoIdMessage);
    QCOMPARE(r.out, QStringLiteral("Kategorie\tBetrag\n"
                                   "Auto\t100,00\n"
                                   "Büro\t1010,00\n"
                                   "Reise\t0,00\n"
                                   "\n"
                                   "Summe\t1110,00\n"
                                   "Von\t01.01.2011\n"
                                   "Bis\t31.12.2011\n"
                                   "\n"
                                   "Beleg\tDatum\tBuchungstext\tKategorie\tSumme\n"
                                   "1\t05.03.2011\tBriefmarken\tBüro:Porto\t10,00\n"
                                   "2\t01.07.2011\tRechner\tBüro:Technik\t1000,00\n"
                                   "2\t01.07.2011\tBenzin\tAuto:Sprit\t100,00\n"));
}

void TestCliReports::evaluate_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("sums"); // the categories and the sum line
    // Gross Büro is shown by subcategory: 11,90 + 1.190,00 = 1.201,90.
    QTest::newRow("main category, gross amounts")
        << QStringList{"--categories", "Büro", "--gross"} << "Brutto-Ausgaben für: Büro ( 01.01.2011 - 31.12.2011 )"
        << "Porto\t11,90\nTechnik\t1.190,00\nSumme: 1.201,90 €";
    // The options name Reise first, yet the output runs Auto, Büro:Porto, Reise; Auto is 50,00,
    // the 2010 booking alone, so the Auto:Sprit part's 100,00 is not in it, and the whole period
    // ends on 16.12.2011, the day after --today.
    QTest::newRow("selection comes in the order of the category list")
        << QStringList{"--select", "Reise,Büro:Porto,Auto", "--preset", "Ganzer Zeitraum"}
        << "Netto-Ausgaben für: Auswahl... ( 01.01.1990 - 16.12.2011 )"
        << "Auto\t50,00\nBüro:Porto\t10,00\nReise\t0,00\nSumme: 60,00 €";
    // From July on the March Porto drops out: Büro 1.000,00 and Auto 100,00 make 1.100,00.
    QTest::newRow("free range")
        << QStringList{"--preset", "Zeitraum...", "--from", "01.07.2011", "--to", "31.12.2011"}
        << "Netto-Ausgaben für: Alle Hauptkategorien ( 01.07.2011 - 31.12.2011 )"
        << "Auto\t100,00\nBüro\t1.000,00\nReise\t0,00\nSumme: 1.100,00 €";
    // Without --preset, --from and --to alone give the same figures as the explicit free range row
    // above.
    QTest::newRow("a date range is the period")
        << QStringList{"--from", "01.07.2011", "--to", "31.12.2011"}
        << "Netto-Ausgaben für: Alle Hauptkategorien ( 01.07.2011 - 31.12.2011 )"
        << "Auto\t100,00\nBüro\t1.000,00\nReise\t0,00\nSumme: 1.100,00 €";
}

void TestCliReports::evaluate()
{
    QFETCH(QStringList, options);
    const Run r = cli(QStringList{"evaluate", path("buch.zwk"), "--today", "15.12.2011"} + options);
    QCOMPARE(r.code, 0);
    // Blank lines split the output into heading, category sums and booking list; the third block
    // is not compared.
    const QStringList blocks = r.out.split(QStringLiteral("\n\n"));
    QCOMPARE(blocks.size(), 3);
    QTEST(blocks[0], "heading");
    QFETCH(QString, sums);
    QCOMPARE(blocks[1], "Kategorie\tBetrag\n" + sums);
}

void TestCliReports::badDatePrintsWhatWasReached()
{
    // The first row has the bad date, so evaluation stops before any amount is added, after the
    // no-ID message already printed.
    const Run eval = cli({"evaluate", path("falsch.zwk"), "--today", "15.12.2011"});
    const QString message =
        QStringLiteral("Buchung Beleg 1 (Zeile 0): Datum \"31.04.2011\" ist kein gültiges Datum.\n");
    QCOMPARE(eval.code, 1);
    QCOMPARE(eval.err, kNoIdMessage + message);
    // Nothing was reached: each category is 0,00, Summe has no amount, the list has only its
    // header and no heading line comes first.
    QCOMPARE(eval.out, QStringLiteral("Kategorie\tBetrag\nAuto\t0,00\nBüro\t0,00\nReise\t0,00\nSumme:\n\n"
                                      "Beleg\tDatum\tBuchungstext\tKategorie\tSumme\n"));

    const Run rep = cli({"report", path("falsch.zwk"), "--year", "2011"});
    QCOMPARE(rep.code, 1);
    QCOMPARE(rep.err, kNoIdMessage + message);
    const QStringList lines = rep.out.split(u'\n');
    QCOMPARE(lines.size(), 39);
    // The report still has all its rows, with number and name but no amounts, as the total row
    // shows too.
    QCOMPARE(lines[2], QStringLiteral("21,190\tBAG-P Berufsgruppen § 3 Nr. 26/a ESTG\t\t\t"));
    QCOMPARE(lines[37], QStringLiteral("57,199\t\t\t\t"));
}

void TestCliReports::assets_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("output");
    // Laptop: 1200,00 over 3 years is 400,00 a year; ten twelfths in 2009 is 333,33 and 2010 takes
    // 400,00, so 2011 starts at 1200,00 − 733,33 = 466,67. The 2009 pool, 500,00 over 5 years, has
    // lost 100,00 in each of 2009 and 2010.
    const QString header = "Datum\tBeleg\tBuchungstext\tEÜR-Zeile\tAnschaffungskosten\tNutzungsdauer\t"
                           "Buchwert 01.01.\tAfA im Jahr\tBuchwert 31.12.\n";
    // By months: the laptop ten twelfths in 2009, the shelf six in 2010, the licence three, the
    // printer eleven twelfths of 20,00 in 2011.
    const QString byMonths2011 = header
        + "15.03.2009\t1\tLaptop\t28,130\t1200,00\t3\t466,67\t400,00\t66,67\n"
          "01.07.2010\t2\tRegal\t28,130\t600,00\t3\t500,00\t200,00\t300,00\n"
          "10.10.2010\t3\tLizenz\t27,131\t200,00\t2\t175,00\t100,00\t75,00\n"
          "10.02.2011\t5\tDrucker\t28,130\t100,00\t5\t100,00\t18,33\t81,67\n"
          "20.05.2011\t6\tTablet\t28,130\t300,00\tNutzungsdauer ungültig\t\t\t\n"
          "\t\tSammelposten 2009\t34,137\t500,00\t5\t300,00\t100,00\t200,00\n"
          "\t\tSumme\t\t2600,00\t\t1541,67\t818,33\t723,34\n";
    // The cost sum leaves out the Tablet: 1200 + 600 + 200 + 100 + 500 = 2600,00; likewise 466,67
    // + 500 + 175 + 100 + 300 = 1541,67 and 400 + 200 + 100 + 18,33 + 100 = 818,33; the Steuer
    // booking is no asset and gets no row.
    QTest::newRow("acquisitions from 2004 on go by months") << QStringList{"--year", "2011"} << byMonths2011;
    // All assets date from 2009 on, so naming the half-year rule gives the by-months figures;
    // today 31.12.2011 sets the year to 2011.
    QTest::newRow("--half-year names the default, year of today")
        << QStringList{"--half-year", "--today", "31.12.2011"} << byMonths2011;
    QTest::newRow("--monthly") << QStringList{"--monthly", "--year", "2011"} << byMonths2011;
    // No asset exists yet, so only the sum row is printed, all zeros.
    QTest::newRow("a year before the first asset")
        << QStringList{"--year", "2008"} << header + "\t\tSumme\t\t0,00\t\t0,00\t0,00\t0,00\n";
}

void TestCliReports::assets()
{
    QFETCH(QStringList, options);
    const Run r = cli(QStringList{"assets", path("anlagen.zwk")} + options);
    QCOMPARE(r.code, 0);
    // Every ID in the asset ledger is numeric, so standard error stays empty.
    QCOMPARE(r.err, QString());
    QTEST(r.out, "output");
}

void TestCliReports::reportWithEarlierYears_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("by months") << QString();
    QTest::newRow("half-year rule") << "--half-year";
}

void TestCliReports::reportWithEarlierYears()
{
    QFETCH(QString, method);
    // The same --year 2011 call runs with and without --afa-all-years, once by months and once
    // with --half-year; the two outputs of one row must differ in exactly three AfA cells.
    QStringList options{"report", path("anlagen.zwk"), "--year", "2011"};
    if (!method.isEmpty())
        options << method;
    const Run plain = cli(options);
    options << "--afa-all-years";
    const Run all = cli(options);
    QCOMPARE(plain.code, 0);
    QCOMPARE(all.code, 0);
    QStringList plainLines = plain.out.split(u'\n');
    const QStringList allLines = all.out.split(u'\n');
    QCOMPARE(plainLines.size(), 39);
    // Without the option only the bookings of 2011 count: the printer part and the useful life 0.
    QCOMPARE(plainLines[1 + 7], QStringLiteral("27,131\tAfA immater. Wirtschaftsgüter\t0,00\t\t0,00"));
    // Net 400,00 is Tablet 300,00 + Drucker 100,00, gross 357,00 + 119,00 = 476,00; the AfA is the
    // printer's 18,33 alone, as the Tablet with useful life 0 adds none.
    QCOMPARE(plainLines[1 + 8], QStringLiteral("28,130\tAfA bewegl. Wirtschaftsgüter\t400,00\t18,33\t476,00"));
    QCOMPARE(plainLines[1 + 12], QStringLiteral("34,137\tAuflösung Sammelposten § 6 A 2a EStG\t0,00\t0,00\t0,00"));
    // With it the register's figures of 2011 for the earlier assets are added.
    plainLines[1 + 7] = QStringLiteral("27,131\tAfA immater. Wirtschaftsgüter\t0,00\t100,00\t0,00");
    // Only the AfA cells change: 18,33 + 400,00 Laptop + 200,00 Regal = 618,33, plus 100,00 for
    // the licence and 100,00 for the 2009 pool.
    plainLines[1 + 8] = QStringLiteral("28,130\tAfA bewegl. Wirtschaftsgüter\t400,00\t618,33\t476,00");
    plainLines[1 + 12] = QStringLiteral("34,137\tAuflösung Sammelposten § 6 A 2a EStG\t0,00\t100,00\t0,00");
    QCOMPARE(allLines, plainLines);
}

void TestCliReports::depreciationCases_data()
{
    QTest::addColumn<int>("caseIndex");
    // Each case becomes a data row carrying only its index; the test looks the case up again by
    // that index.
    const QList<DepreciationCase> cases = depreciation_cases::all();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

// The figures worked out by hand, year by year, as "assets" and "report --afa-all-years" print
// them; the plain report has them in the year of acquisition.
void TestCliReports::depreciationCases()
{
    QFETCH(int, caseIndex);
    const DepreciationCase c = depreciation_cases::all().at(caseIndex);
    QVERIFY(c.table.saveToFile(path("fall.zwk")));
    // The half-year rule before 2004 is what counts unless --monthly is given.
    const QStringList method = c.method == assets::Method::Monthly ? QStringList{"--monthly"} : QStringList{};
    // On a non-zero exit the lambda returns the code and error text so the QCOMPARE shows them;
    // QList::value yields an empty string for a missing line or column instead of failing.
    const auto afaCell = [&](const QStringList& command, int line, int column) {
        const Run r = cli(command + method);
        if (r.code != 0)
            return QStringLiteral("exit %1: %2").arg(r.code).arg(r.err);
        return r.out.split(u'\n').value(line).split(u'\t').value(column);
    };
    for (int i = 0; i < c.amounts.size(); ++i) {
        const QString year = QString::number(c.firstYear + i);
        QCOMPARE(afaCell({"assets", path("fall.zwk"), "--year", year}, 1, 7), c.amounts[i]);
        QCOMPARE(afaCell({"report", path("fall.zwk"), "--year", year, "--afa-all-years"}, 1 + c.row, 3),
                 c.amounts[i]);
    }
    // Without --afa-all-years the acquisition year still shows its AfA, which is amounts[0].
    QCOMPARE(afaCell({"report", path("fall.zwk"), "--year", QString::number(c.firstYear)}, 1 + c.row, 3),
             c.amounts[0]);
}

void TestCliReports::exportFile()
{
    // A name without a folder is written into the current folder.
    const Run r = cli({"export", path("buch.zwk"), "aus.txt", "--semicolon", "--today", "15.12.2011"});
    QCOMPARE(r.code, 0);
    // The bare name aus.txt is taken in the working folder set in cli and written as aus.csv; the
    // count is 3, so split parts are not counted as bookings.
    QCOMPARE(r.out, QStringLiteral("Es wurden 3 Buchungen nach %1 exportiert.\n").arg(path("aus.csv")));
    QFile f(path("aus.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Header, 3 bookings, 2 parts and the empty piece after the last line end make seven.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QByteArray("Beleg;Datum;Kategorie;Buchungstext;Aus;Netto;MWSt;MWStProz;Bestand;ID;EUER;AfA;"
                                  "Splittbuchung;Datalink;Bildliste;Empfaenger;"));
    // Date order, with the running balance the start-up calculation writes.
    QCOMPARE(lines[1], QByteArray("3;20.06.2010;Auto;ohne ID;50,00;50,00;0;;-50,00;x;Gewerbesteuer;;;;;;"));
    QCOMPARE(lines[2], cp1252::fromUnicode(u"1;05.03.2011;Büro:Porto;Briefmarken;11,90;10,00;1,90;;-61,90;1;"
                                           u"Porto, Telefon, Büromaterial;;;;;;"));
    // The balance goes on to −1370,90 = 50,00 + 11,90 + 1309,00, and the parent's Splittbuchung
    // column holds its part count.
    QCOMPARE(lines[3], QByteArray("2;01.07.2011;Splittbuchung;Einkauf;1309,00;1100,00;209,00;;-1370,90;2;Splitt;;"
                                  "Splittbuchung mit 2 Teilen;;;;"));
    // Its parts follow it, readable and marked.
    QCOMPARE(lines[4], cp1252::fromUnicode(u"2;01.07.2011;Büro:Technik;Rechner;1190,00;1000,00;190,00;19;;2;"
                                           u"AfA bewegl. Wirtschaftsgüter;2;Teil 1 von 2;;;;"));
    // Parts have an empty balance, repeat the parent's Beleg, date and ID and carry their rate,
    // AfA years and position; the whole file is compared as cp1252 bytes.
    QCOMPARE(lines[5], QByteArray("2;01.07.2011;Auto:Sprit;Benzin;119,00;100,00;19,00;19;;2;"
                                  "Tats\xe4" "chliche KfZ-Kosten und andere Fahrkosten;;Teil 2 von 2;;;;"));
    QVERIFY(lines[6].isEmpty());
}

void TestCliReports::exportStopsAtCalculationError()
{
    const Run r = cli({"export", path("falsch.zwk"), path("aus.csv")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.endsWith("Buchung Beleg 1 (Zeile 0): Datum \"31.04.2011\" ist kein gültiges Datum.\n"),
             qPrintable(r.err));
    // The calculation error keeps the export from creating the file at all.
    QVERIFY(!QFile::exists(path("aus.csv")));
}

void TestCliReports::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    // Code 2 marks a rejected call; the missing ledger file gives 1, the code the data errors
    // above give.
    QTest::newRow("report without ledger") << QStringList{"report"} << 2;
    QTest::newRow("report of a missing file") << QStringList{"report", "fehlt.zwk"} << 1;
    QTest::newRow("unknown preset") << QStringList{"evaluate", "buch.zwk", "--preset", "Morgen"} << 2;
    QTest::newRow("free range without its end")
        << QStringList{"evaluate", "buch.zwk", "--preset", "Zeitraum...", "--from", "01.01.2011"} << 2;
    QTest::newRow("a date range with another preset")
        << QStringList{"evaluate", "buch.zwk", "--preset", "Aktuelles Jahr", "--from", "01.01.2011", "--to",
                       "31.01.2011"}
        << 2;
    QTest::newRow("a start without end") << QStringList{"evaluate", "buch.zwk", "--from", "01.01.2011"} << 2;
    QTest::newRow("a start that is no date")
        << QStringList{"evaluate", "buch.zwk", "--from", "31.02.2011", "--to", "31.03.2011"} << 2;
    QTest::newRow("an end before the start")
        << QStringList{"evaluate", "buch.zwk", "--from", "01.03.2011", "--to", "28.02.2011"} << 2;
    QTest::newRow("selection with a main category")
        << QStringList{"evaluate", "buch.zwk", "--categories", "Büro", "--select", "Reise"} << 2;
    QTest::newRow("export to an empty file name") << QStringList{"export", "buch.zwk", ""} << 2;
    QTest::newRow("export without file") << QStringList{"export", "buch.zwk"} << 2;
    QTest::newRow("half-year rule and by months at once")
        << QStringList{"report", "buch.zwk", "--half-year", "--monthly"} << 2;
    QTest::newRow("assets without ledger") << QStringList{"assets"} << 2;
    QTest::newRow("assets with an unknown option") << QStringList{"assets", "buch.zwk", "--afa-all-years"} << 2;
    QTest::newRow("assets of a bad year") << QStringList{"assets", "buch.zwk", "--year", "20x1"} << 2;
    QTest::newRow("report of a year of five digits") << QStringList{"report", "buch.zwk", "--year", "99999"} << 2;
    QTest::newRow("report of a year that is text") << QStringList{"report", "buch.zwk", "--year", "abc"} << 2;
    QTest::newRow("unknown main category") << QStringList{"evaluate", "buch.zwk", "--categories", "Garten"} << 2;
}

void TestCliReports::wrongArguments()
{
    QFETCH(QStringList, args);
    // The ledger argument becomes a path in the temporary folder; a row with only the command
    // stays as it is.
    if (args.size() > 1)
        args[1] = path(args[1]);
    const Run r = cli(args);
    QTEST(r.code, "code");
    // Whatever the code, nothing reaches standard output and a message reaches standard error.
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliReports)
#include "tst_clireports.moc"

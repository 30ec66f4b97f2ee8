// SPDX-License-Identifier: GPL-3.0-or-later
// zettelwerk-cli vat and report on a ledger with income: the figures, the blocks of the report
// and the exit codes.
#include "support/CliRun.h"
#include "support/LedgerBuilder.h"
#include "support/PrintTestTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = CliRun;

// March 2026: income 1190,00 at 19 % and 107,00 at 7 %, an expense 119,00 at 19 %.
TableFile exampleLedger()
{
    // Income rows carry Ein and expense rows carry Aus. Netto, MWSt and MWStProz are given
    // outright, not derived from the gross amount, and only the expense has an EUER category.
    return ledgerWithEinOf({
        {{"ID", "1"}, {"Datum", "10.03.2026"}, {"Ein", "1190,00"}, {"Netto", "1000,00"}, {"MWSt", "190,00"},
         {"MWStProz", "19"}},
        {{"ID", "2"}, {"Datum", "11.03.2026"}, {"Ein", "107,00"}, {"Netto", "100,00"}, {"MWSt", "7,00"},
         {"MWStProz", "7"}},
        {{"ID", "3"}, {"Datum", "12.03.2026"}, {"Aus", "119,00"}, {"Netto", "100,00"}, {"MWSt", "19,00"},
         {"MWStProz", "19"}, {"EUER", "Bezogene Fremdleistungen"}},
    });
}

} // namespace

// Every run goes through runCli with an environment built from the empty home folder and with the
// temporary folder as third argument. Bare names like buch.zwk in exitCodes resolve against that
// folder.
class TestCliVat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void figures_data();
    void figures();
    void exitCodes_data();
    void exitCodes();
    void reportShowsIncomeAboveExpenses();
    void printedEuerOfASmallBusiness();
    void bookingsWithoutIdAreNamed();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    Run cli(const QStringList& args) const;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliVat::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // buch.zwk: the three bookings as they are.
    QVERIFY(exampleLedger().saveToFile(path("buch.zwk")));
    TableFile bad = exampleLedger();
    // Row 1 gets 31 April, a date that does not exist.
    bad.setValue("Datum", "31.04.2026", 1);
    QVERIFY(bad.saveToFile(path("falsch.zwk")));
    TableFile late = exampleLedger();
    // spaet.zwk: a fourth booking, row 3, dated 30 February, after three valid March bookings.
    addBooking(late, {{"ID", "4"}, {"Beleg", "R9"}, {"Datum", "30.02.2026"}, {"Aus", "1,00"}});
    QVERIFY(late.saveToFile(path("spaet.zwk")));
    // The folder must exist before cliEnvironment() points at it.
    QVERIFY(QDir().mkpath(path("home")));
}

Run TestCliVat::cli(const QStringList& args) const
{
    return runCli(args, cliEnvironment(path("home")), path("."));
}

void TestCliVat::figures_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("out");

    // Kz 81 is the 19 % net as a whole number, 1000, and its tax is 190,00. Kz 86 is the same for
    // 7 %: 100 and 7,00. Kz 66 is the expense's 19,00, and Kz 83 is 190 + 7 − 19 = 178,00.
    const QString march = QStringLiteral("Kz 81: 1000\nSteuer zu Kz 81: 190,00\nKz 86: 100\nSteuer zu Kz 86: 7,00\n"
                                         "Kz 66: 19,00\nKz 83: 178,00\n");
    // Month, quarter and year all include March 2026, so the figures are the same and only the
    // Zeitraum line differs.
    QTest::newRow("month") << QStringList{"--month", "2026-03"} << "Zeitraum: März 2026\n" + march;
    QTest::newRow("quarter") << QStringList{"--quarter", "2026-Q1"} << "Zeitraum: 1. Quartal 2026\n" + march;
    QTest::newRow("year") << QStringList{"--year", "2026"} << "Zeitraum: 2026\n" + march;
    // April has no bookings: every figure is still printed, as zero.
    QTest::newRow("another month has nothing")
        << QStringList{"--month", "2026-04"}
        << "Zeitraum: April 2026\nKz 81: 0\nSteuer zu Kz 81: 0,00\nKz 86: 0\nSteuer zu Kz 86: 0,00\n"
           "Kz 66: 0,00\nKz 83: 0,00\n";
    // --small-business replaces all figures with the single § 19 line.
    QTest::newRow("small business")
        << QStringList{"--quarter", "2026-Q1", "--small-business"}
        << "Zeitraum: 1. Quartal 2026\nKeine Umsatzsteuer (§ 19 UStG)\n";
}

void TestCliVat::figures()
{
    QFETCH(QStringList, options);
    QFETCH(QString, out);
    // The options follow the ledger path, so each row tests only its period.
    const Run r = cli(QStringList{"vat", path("buch.zwk")} + options);
    // Standard error must be empty: no warnings either.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, out);
    QCOMPARE(r.code, 0);
}

// errStart must begin standard error, not merely occur somewhere in it.
void TestCliVat::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errStart");

    // The usage text follows the message on the next line.
    QTest::newRow("month 13") << QStringList{"vat", "buch.zwk", "--month", "2026-13"} << 2
                              << "Ungültiger Zeitraum: 2026-13\nAufruf: zettelwerk-cli vat";
    // Only the form YYYY-MM is accepted.
    QTest::newRow("German month") << QStringList{"vat", "buch.zwk", "--month", "03.2026"} << 2
                                  << "Ungültiger Zeitraum: 03.2026\n";
    QTest::newRow("quarter 0") << QStringList{"vat", "buch.zwk", "--quarter", "2026-Q0"} << 2
                               << "Ungültiger Zeitraum: 2026-Q0\n";
    // --quarter needs the Q form; a plain month is refused.
    QTest::newRow("month as quarter") << QStringList{"vat", "buch.zwk", "--quarter", "2026-03"} << 2
                                      << "Ungültiger Zeitraum: 2026-03\n";
    // Exactly one period option is required; none and two both fail with 2.
    QTest::newRow("no period") << QStringList{"vat", "buch.zwk"} << 2 << "Genau einer von --month";
    QTest::newRow("two periods") << QStringList{"vat", "buch.zwk", "--month", "2026-03", "--year", "2026"} << 2
                                 << "Genau einer von --month";
    QTest::newRow("no value") << QStringList{"vat", "buch.zwk", "--month"} << 2 << "Option --month braucht einen Wert";
    QTest::newRow("no ledger") << QStringList{"vat", "--month", "2026-03"} << 2 << "Falsche Anzahl";
    // A missing file fails with 1. The empty errStart matches any start, and exitCodes() checks on
    // its own that standard error is not empty.
    QTest::newRow("missing ledger") << QStringList{"vat", "fehlt.zwk", "--month", "2026-03"} << 1 << "";
    // Repeating the same option counts as a duplicate, not as two periods.
    QTest::newRow("a period given twice") << QStringList{"vat", "buch.zwk", "--month", "2026-03", "--month", "2026-04"}
                                          << 2 << "Die Option --month ist doppelt angegeben.\n";
    // The row number in the message is the table row index: the bad date was put into row 1. None
    // of the example bookings has a Beleg, hence "ohne Beleg".
    QTest::newRow("unreadable date")
        << QStringList{"vat", "falsch.zwk", "--month", "2026-03"} << 1
        << "Buchung ohne Beleg (Zeile 1): Datum \"31.04.2026\" ist kein gültiges Datum.\n";
    // Only the period's bookings are kept in memory; the message names the row in the file.
    QTest::newRow("unreadable date after bookings of another period")
        << QStringList{"vat", "spaet.zwk", "--month", "2026-04"} << 1
        << "Buchung Beleg R9 (Zeile 3): Datum \"30.02.2026\" ist kein gültiges Datum.\n";
}

// Every row must fail: a non-empty error, the expected start, no standard output.
void TestCliVat::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, errStart);
    const Run r = cli(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.startsWith(errStart), qPrintable(r.err));
    // Checked apart from startsWith, which an empty errStart would pass with empty output.
    QVERIFY(!r.err.isEmpty());
    QCOMPARE(r.out, QString());
}

void TestCliVat::reportShowsIncomeAboveExpenses()
{
    const Run r = cli({"report", path("buch.zwk"), "--year", "2026"});
    QCOMPARE(r.code, 0);
    // The lines are picked by position, so the lines between those checked are not pinned.
    const QStringList lines = r.out.split(u'\n');
    QCOMPARE(lines[0], QStringLiteral("Report EÜR für 2026"));
    QCOMPARE(lines[1], QStringLiteral("Zeile\tBetriebseinnahmen\tBetrag\t\t"));
    // Taxable income is the sum of the two nets, 1000 + 100 = 1100,00.
    QCOMPARE(lines[3], QStringLiteral("11,112\tUmsatzsteuerpflichtige Betriebseinnahmen\t1100,00\t\t"));
    // Collected VAT is 190 + 7 = 197,00.
    QCOMPARE(lines[5], QStringLiteral("14,140\tVereinnahmte Umsatzsteuer\t197,00\t\t"));
    // Total income: 1100 + 197 = 1297,00.
    QCOMPARE(lines[10], QStringLiteral("20\tSumme Betriebseinnahmen\t1297,00\t\t"));
    QCOMPARE(lines[11], QStringLiteral("\t\t\t\t"));
    QCOMPARE(lines[12], QStringLiteral("Zeile\tEÜR-Bezugsfeld\tSumme Netto\tAfA\tSumme Brutto"));
    // The expense stands under its EUER category with net 100,00 and gross 119,00.
    QCOMPARE(lines[16], QStringLiteral("24,110\tBezogene Fremdleistungen\t100,00\t\t119,00"));
    // The tail shows input tax 19,00, total expenses 100 + 19 = 119,00 and profit 1297 − 119 =
    // 1178,00. The last entry is empty because the output ends with a newline.
    QCOMPARE(lines.mid(lines.size() - 5),
             (QStringList{"\t\t\t\t", "\tGezahlte Vorsteuerbeträge\t19,00\t\t", "\tSumme Betriebsausgaben\t119,00\t\t",
                          "\tGewinn\t1178,00\t\t", ""}));
}

// The printed EÜR list puts income without a position where the report puts it.
void TestCliVat::printedEuerOfASmallBusiness()
{
    // Once as a regular business and once with --small-business; each pass prints a PDF and runs
    // the matching report.
    for (const bool smallBusiness : {false, true}) {
        const QString target = path(smallBusiness ? "klein.pdf" : "regel.pdf");
        QStringList args{"print", path("buch.zwk"), "--list", "euer", "--year", "2026", "--out", target};
        QStringList reportArgs{"report", path("buch.zwk"), "--year", "2026"};
        if (smallBusiness) {
            args << "--small-business";
            reportArgs << "--small-business";
        }
        const Run r = cli(args);
        QCOMPARE(r.code, 0);
        QFile pdf(target);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QString text = pdfText(pdf.readAll());
        // The report's first entry after the title and the column header.
        const QString line = cli(reportArgs).out.split(u'\n').value(2); // the first income position
        // Both passes list position 8,111 first.
        QVERIFY2(line.startsWith(QStringLiteral("8,111\tBetriebseinnahmen als umsatzsteuerlicher Kleinunternehmer\t")),
                 qPrintable(line));
        const QString amount = line.section(u'\t', 2, 2);
        // The amount is 0,00 exactly when --small-business is not given.
        QVERIFY2((amount == QStringLiteral("0,00")) == !smallBusiness, qPrintable(line));
        // The PDF text, taken out by pdfText(), must show the same amount the report gives.
        if (smallBusiness)
            QVERIFY2(text.contains(amount), qPrintable(amount));
    }
}

void TestCliVat::bookingsWithoutIdAreNamed()
{
    // vat keeps only the period's bookings in memory, but names every booking without an ID,
    // in the period or not, as every other command does.
    TableFile t = exampleLedger();
    // Row 2, the expense, gets an ID that is not a number.
    t.setValue("ID", "x", 2);
    // An empty line adds row 3 with no items at all; its values are set one by one below.
    t.appendRow(QString());
    // A date in 2020, far outside the March 2026 period.
    t.setValue("Datum", "01.01.2020", 3);
    t.setValue("Buchungstext", "Altlast", 3);
    t.setValue("Aus", "1,00", 3);
    QVERIFY(t.saveToFile(path("ids.zwk")));
    const Run list = cli({"list", path("ids.zwk")});
    // Each booking without a valid ID is named by its Buchungstext, or "(ohne Buchungstext)" where
    // it has none: the expense comes first, then Altlast.
    QCOMPARE(list.err, QStringLiteral("2 Buchungen haben keine gültige ID:\n(ohne Buchungstext)\nAltlast\n"));
    const Run r = cli({"vat", path("ids.zwk"), "--month", "2026-03"});
    // vat gives exactly the same warning, although the 2020 booking lies outside its period.
    QCOMPARE(r.err, list.err);
    // The expense with the bad ID still counts in Kz 66, and the warning does not change the exit
    // code.
    QVERIFY2(r.out.endsWith(QStringLiteral("Kz 66: 19,00\nKz 83: 178,00\n")), qPrintable(r.out));
    QCOMPARE(r.code, 0);
}

QTEST_GUILESS_MAIN(TestCliVat)
#include "tst_clivat.moc"

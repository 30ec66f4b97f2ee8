// SPDX-License-Identifier: GPL-3.0-or-later
// zettelwerk-cli print: the booking list and the EÜR list as PDF files, read back with pdftotext.
#include "support/CliRun.h"
#include "support/LedgerBuilder.h"
#include "support/PrintTestTools.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Run = CliRun;

// Three bookings, one on 31.12.2010 and two in 2011, so the period rows below can split them at
// the year end; dates are dd.MM.yyyy strings and amounts use a decimal comma.
TableFile fixtureLedger()
{
    return ledgerOf({
        {{"Beleg", "1"}, {"Datum", "31.12.2010"}, {"Kategorie", "Büro"}, {"Buchungstext", "Altjahr"},
         {"Aus", "5,00"}, {"Netto", "5,00"}, {"MWSt", "0"}, {"EUER", "Porto, Telefon, Büromaterial"}, {"ID", "1"}},
        {{"Beleg", "2"}, {"Datum", "05.03.2011"}, {"Kategorie", "Büro:Porto"}, {"Buchungstext", "Briefmarken"},
         {"Aus", "11,90"}, {"Netto", "10,00"}, {"MWSt", "1,90"}, {"EUER", "Porto, Telefon, Büromaterial"}, {"ID", "2"}},
        {{"Beleg", "3"}, {"Datum", "01.07.2011"}, {"Kategorie", "Reise"}, {"Buchungstext", "Bahn"},
         {"Aus", "119,00"}, {"Netto", "100,00"}, {"MWSt", "19,00"}, {"EUER", "Gewerbesteuer"}, {"ID", "3"}},
    });
}

// Gives an empty array when the file can't be opened, so a missing PDF makes the later text checks
// fail instead of stopping the test here.
QByteArray readAll(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCliPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void bookings_data();
    void bookings();
    void euer();
    void badDateWritesNothing();
    void wrongArguments_data();
    void wrongArguments();

private:
    Run cli(const QStringList& args);
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt calls this before each test function, so every test gets a new temporary folder holding a
// fresh "buch.zwk"; replacing the pointer destroys the previous QTemporaryDir, which removes its
// folder.
void TestCliPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(fixtureLedger().saveToFile(path("buch.zwk")));
}

Run TestCliPrint::cli(const QStringList& args)
{
    // Each run gets the environment cliEnvironment builds for the "home" path inside the temporary
    // folder; that folder itself is not created here.
    return runCli(args, cliEnvironment(path("home")));
}

void TestCliPrint::bookings_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    QTest::newRow("--year") << QStringList{"--year", "2011"} << QStringList{"Briefmarken", "Bahn"}
                            << QStringList{"Altjahr"};
    // Both ends are booking dates, 31.12.2010 and 05.03.2011, so the row fails if either end were
    // exclusive; Bahn on 01.07.2011 lies after the end.
    QTest::newRow("--from and --to, both ends inclusive")
        << QStringList{"--from", "31.12.2010", "--to", "05.03.2011"} << QStringList{"Altjahr", "Briefmarken"}
        << QStringList{"Bahn"};
    // With --today at 15.12.2010 and no period given, only the 2010 booking falls in the year.
    QTest::newRow("without a period the year of today")
        << QStringList{"--today", "15.12.2010"} << QStringList{"Altjahr"} << QStringList{"Briefmarken", "Bahn"};
}

// The balance check runs only for the --year row: 5,00 + 11,90 + 119,00 = 135,90, so the printed
// balance includes the 2010 booking that the list itself leaves out.
void TestCliPrint::bookings()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    const QString target = path("liste.pdf");
    const Run r = cli(QStringList{"print", path("buch.zwk"), "--list", "bookings", "--out", target} + options);
    QCOMPARE(r.code, 0);
    // Standard output names the page count and the written path; three bookings fit on one page.
    QCOMPARE(r.out, QStringLiteral("1 Seite: %1\n").arg(target));
    const QString text = pdfText(readAll(target));
    QVERIFY(text.contains(QLatin1String("Buchungsliste, Ausdruck vom")));
    for (const QString& t : printed)
        QVERIFY2(text.contains(t), qPrintable(t));
    for (const QString& t : notPrinted)
        QVERIFY2(!text.contains(t), qPrintable(t));
    // The balances are computed as the program has them after start-up.
    if (printed.contains("Bahn"))
        QVERIFY(text.contains(QLatin1String("-135,90")));
}

void TestCliPrint::euer()
{
    const QString target = path("euer.pdf");
    const Run r = cli({"print", path("buch.zwk"), "--list", "euer", "--year", "2011", "--out", target});
    QCOMPARE(r.code, 0);
    const QString text = pdfText(readAll(target));
    QVERIFY(text.contains(QStringLiteral("Report EÜR-Betriebsausgaben für 2011, Ausdruck vom")));
    QVERIFY(text.contains(QStringLiteral("Summe über alles:")));
    QVERIFY(!text.contains(QStringLiteral("EÜR-Bezugsfeld"))); // the grid's title row
    // The 2011 report, without the grid's title row, fits on one page.
    QCOMPARE(pdfPages(target), 1);
}

void TestCliPrint::badDateWritesNothing()
{
    TableFile bad = fixtureLedger();
    // Row index 1 is the second booking, Beleg 2; April has 30 days, so 31.04.2011 is no valid
    // date.
    bad.setValue("Datum", "31.04.2011", 1);
    QVERIFY(bad.saveToFile(path("falsch.zwk")));
    const QString target = path("liste.pdf");
    // The target is filled with "alt" first, so the last check proves the failed run left an
    // existing file untouched, not merely that no file was made.
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    const Run r = cli({"print", path("falsch.zwk"), "--list", "bookings", "--year", "2011", "--out", target});
    // Exit code 1 marks bad data in the ledger, as against code 2 for a rejected call in
    // wrongArguments.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("31.04.2011")), qPrintable(r.err));
    QCOMPARE(readAll(target), QByteArray("alt"));
}

void TestCliPrint::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no list kind") << QStringList{"--out", "x.pdf"};
    QTest::newRow("unknown list kind") << QStringList{"--list", "kategorien", "--out", "x.pdf"};
    QTest::newRow("no output file") << QStringList{"--list", "bookings"};
    QTest::newRow("--from without --to") << QStringList{"--list", "bookings", "--out", "x.pdf", "--from", "01.01.2011"};
    // The EÜR list takes only a year, so a --from/--to period is refused even when complete.
    QTest::newRow("a period for the EÜR list")
        << QStringList{"--list", "euer", "--out", "x.pdf", "--from", "01.01.2011", "--to", "02.01.2011"};
    QTest::newRow("a year that is no number") << QStringList{"--list", "euer", "--out", "x.pdf", "--year", "elf"};
}

void TestCliPrint::wrongArguments()
{
    QFETCH(QStringList, args);
    const Run r = cli(QStringList{"print", path("buch.zwk")} + args);
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QLatin1String("Aufruf: zettelwerk-cli print")));
    // Every row names x.pdf as output; the check looks for it in the temporary folder.
    QVERIFY(!QFile::exists(path("x.pdf")));
}

QTEST_GUILESS_MAIN(TestCliPrint)
#include "tst_cliprint.moc"

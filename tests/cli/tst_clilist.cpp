// SPDX-License-Identifier: GPL-3.0-or-later
// Runs zettelwerk-cli list and check on small ledgers written by the test.
#include "core/model/LedgerFile.h"
#include "core/storage/TableFile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes a ledger with one booking per entry ("Field=value|Field=value"); it defines Ein when a
// booking has one.
void writeLedger(const QString& path, const QStringList& bookings)
{
    // Starts from the field set of ledger::newLedger. Ein is added only when some booking sets it.
    // Joining all bookings with '|' and splitting again gives every Field=value item, and the
    // filter keeps those that start with "Ein=". For example, the booking with "Ein=1190,00" in
    // listForPrograms adds the field, while kBookings alone does not.
    TableFile t;
    ledger::newLedger(t);
    if (bookings.join(u'|').split(u'|').filter(QRegularExpression(QStringLiteral("^Ein="))).size() > 0)
        t.requireField(QStringLiteral("Ein"));
    for (const QString& b : bookings) {
        QString line;
        // Empty items are skipped. Each item is split at its first '=', so a value may hold
        // further '=' signs.
        for (const QString& item : b.split(u'|', Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(u'=');
            t.appendValue(line, item.left(eq), item.mid(eq + 1));
        }
        t.appendRow(line);
    }
    // When the save fails, QVERIFY records the failure and returns from writeLedger only; the
    // calling test goes on.
    QVERIFY(t.saveToFile(path));
}

// Three bookings in the first half of 2011, in no date order; one text holds a backslash.
const QStringList kBookings{
    "Beleg=2|Datum=05.01.2011|Kategorie=Büro|Buchungstext=Papier\\A4|Aus=10,00|Netto=8,40|MWSt=1,60"
    "|MWStProz=19|ID=1|Empfaenger=Müller",
    "Beleg=1|Datum=03.01.2011|Buchungstext=Porto|Aus=5,00|Netto=5,00|MWSt=0|MWStProz=0|ID=2",
    "Beleg=3|Datum=10.04.2011|Buchungstext=Tinte|Aus=20,00|Netto=16,81|MWSt=3,19|MWStProz=19|ID=3"};

// The list's columns come in this fixed order, whatever the field order of the ledger. The last
// column, Bestand, is the running balance.
const char kHeader[] = "Beleg\tDatum\tEUER\tBuchungstext\tKategorie\tEmpfaenger\tAus\tNetto\tMWSt\tMWStProz\tBestand\n";

} // namespace

class TestCliList : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Replaces every '@' with the folder path, runs zettelwerk-cli, and fills only the buffers it
    // is given. It returns the exit code, or -1 on a timeout or a crash.
    int cli(QStringList args, QByteArray* out = nullptr, QByteArray* err = nullptr)
    {
        for (QString& a : args)
            a.replace(u'@', m_dir->path());
        QProcess p;
        p.start(QStringLiteral(ZW_CLI), args);
        if (!p.waitForFinished(30000))
            return -1;
        if (out)
            *out = p.readAllStandardOutput();
        if (err)
            *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private Q_SLOTS:
    // Before each test, a fresh folder and buch.zwk holding kBookings.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        writeLedger(path("buch.zwk"), kBookings);
    }

    // The rows are sorted by Datum (Beleg 1, 2, 3), although they are stored as 2, 1, 3. Bestand
    // runs -5,00, then -15,00 (-5 - 10), then -35,00 (-15 - 20). Netto aus 30,21 is 5,00 + 8,40 +
    // 16,81, and MWSt aus 4,79 is 0 + 1,60 + 3,19. The backslash in the text is shown as the text
    // \x5C. A fixed --today keeps the result independent of the clock.
    void listAsAfterStartUp()
    {
        QByteArray out, err;
        QCOMPARE(cli({"list", "@/buch.zwk", "--today", "31.05.2011"}, &out, &err), 0);
        QCOMPARE(out, QByteArray(kHeader)
                          + "1\t03.01.2011\t\tPorto\t\t\t5,00\t5,00\t0\t0\t-5,00\n"
                            "2\t05.01.2011\t\tPapier\\x5CA4\tB\xC3\xBCro\tM\xC3\xBCller\t10,00\t8,40\t1,60\t19\t-15,00\n"
                            "3\t10.04.2011\t\tTinte\t\t\t20,00\t16,81\t3,19\t19\t-35,00\n"
                            "\n"
                            "Summe Brutto:        -35,00 \xE2\x82\xAC\n"
                            "Zeitraum:            2011, Alle Quartale\n"
                            "Netto aus:           30,21 \xE2\x82\xAC\n"
                            "MWSt aus:            4,79 \xE2\x82\xAC\n"
                            "Buchungen ohne MWSt: 5,00 \xE2\x82\xAC\n"
                            "Buchungen:           Jan 2011 bis Apr 2011\n");
        QCOMPARE(err, QByteArray());
    }

    // For programs: the same rows, then every total under a fixed name, values without unit.
    void listForPrograms()
    {
        // ein.zwk adds an income booking with Ein, so writeLedger adds that field.
        writeLedger(path("ein.zwk"), kBookings + QStringList{"Beleg=4|Datum=02.02.2011|Buchungstext=Honorar"
                                                             "|Netto=1000,00|MWSt=190,00|ID=4|Ein=1190,00"});
        QByteArray out, err;
        // Netto aus 13,40 is 5,00 + 8,40; Tinte, dated in April, lies outside the first quarter.
        // Summe Brutto 1155,00 is 1190,00 - 35,00, and Ausgaben 35,00 still counts all three
        // expenses, so these two do not follow the period.
        const QStringList firstQuarter{"--year", "2011", "--period", "1. Quartal", "--today", "31.05.2011"};
        QCOMPARE(cli(QStringList{"list", "@/ein.zwk", "--tsv"} + firstQuarter, &out, &err), 0);
        // The totals start after the first empty line.
        const QByteArray totals = out.mid(out.indexOf("\n\n") + 2);
        QCOMPARE(totals, QByteArray("Summe Brutto\t1155,00\n"
                                    "Einnahmen\t1190,00\n"
                                    "Ausgaben\t35,00\n"
                                    "Jahr\t2011\n"
                                    "Zeitraum\t1. Quartal\n"
                                    "Netto ein\t1000,00\n"
                                    "MWSt ein\t190,00\n"
                                    "Netto aus\t13,40\n"
                                    "MWSt aus\t1,60\n"
                                    "Buchungen ohne MWSt\t5,00\n"
                                    "Erste Buchung\t03.01.2011\n"
                                    "Letzte Buchung\t10.04.2011\n"
                                    "Nicht enthalten\t0\n"));
        QCOMPARE(err, QByteArray());
        // The reader's form of the same ledger names income and expenses as the window does.
        QCOMPARE(cli(QStringList{"list", "@/ein.zwk"} + firstQuarter, &out), 0);
        QVERIFY2(out.endsWith("\n\nSumme Brutto:    1.155,00 \xE2\x82\xAC\n"
                              "Einnahmen:       1.190,00 \xE2\x82\xAC\n"
                              "Ausgaben:        35,00 \xE2\x82\xAC\n"
                              "Zeitraum:        2011, 1. Quartal\n"
                              "Netto ein:       1.000,00 \xE2\x82\xAC\n"
                              "Netto aus:       13,40 \xE2\x82\xAC\n"
                              "Differenz netto: 986,60 \xE2\x82\xAC\n"
                              "Buchungen:       Jan 2011 bis Apr 2011\n"),
                 out.constData());
    }

    // grid holds the first cell (Beleg) and the last cell (Bestand) of each of the three booking
    // rows.
    void options_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("grid"); // Beleg and Bestand of each grid row, top-down
        QTest::addColumn<QString>("label");    // one label line that must appear
        QTest::newRow("descending") << QStringList{"--downsort", "false"}
                                    << QStringList{"3 -35,00", "2 -15,00", "1 -5,00"}
                                    << "Summe Brutto:        -35,00 €";
        // Sorting by text gives Papier, Porto, Tinte, so Beleg 2, 1, 3. Bestand is summed in the
        // shown order: -10,00, -15,00, -35,00.
        QTest::newRow("by text: the balance follows that order")
            << QStringList{"--sort", "Buchungstext"} << QStringList{"2 -10,00", "1 -15,00", "3 -35,00"}
            << "Summe Brutto:        -35,00 €";
        QTest::newRow("a column named in other letter case")
            << QStringList{"--sort", "buchungstext"} << QStringList{"2 -10,00", "1 -15,00", "3 -35,00"}
            << "Summe Brutto:        -35,00 €";
        // A period limits the totals, not the rows: all three bookings stay in the grid with their
        // balances.
        QTest::newRow("first quarter") << QStringList{"--year", "2011", "--period", "1. Quartal"}
                                       << QStringList{"1 -5,00", "2 -15,00", "3 -35,00"}
                                       << "Zeitraum:            2011, 1. Quartal";
        QTest::newRow("first quarter sums") << QStringList{"--year", "2011", "--period", "1. Quartal"}
                                            << QStringList{"1 -5,00", "2 -15,00", "3 -35,00"}
                                            << "Netto aus:           13,40 €";
        QTest::newRow("another year") << QStringList{"--year", "2010"}
                                      << QStringList{"1 -5,00", "2 -15,00", "3 -35,00"}
                                      << "Netto aus:           0,00 €";
        // With today set to 01.03.2011, Summe Brutto is -15,00 (5,00 + 10,00). Tinte on 10.04.2011
        // stays in the grid with -35,00.
        QTest::newRow("today before the last booking")
            << QStringList{"--today", "01.03.2011"} << QStringList{"1 -5,00", "2 -15,00", "3 -35,00"}
            << "Summe Brutto:        -15,00 €";
        QTest::newRow("today before the command")
            << QStringList{"--today", "01.03.2011", "list"} << QStringList{"1 -5,00", "2 -15,00", "3 -35,00"}
            << "Summe Brutto:        -15,00 €";
    }
    // When options hold "list", what comes before it becomes general options placed before "list
    // @/buch.zwk", and anything after "list" is dropped. Otherwise a fixed --today is added unless
    // the row brings its own.
    void options()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, grid);
        QFETCH(QString, label);
        QStringList args{"list", "@/buch.zwk"};
        if (options.contains(QStringLiteral("list"))) // options before the command
            args = options.mid(0, options.indexOf(QStringLiteral("list"))) + QStringList{"list", "@/buch.zwk"};
        else if (!options.contains(QStringLiteral("--today")))
            args << "--today" << "31.05.2011" << options;
        else
            args << options;
        QByteArray out, err;
        QCOMPARE(cli(args, &out, &err), 0);
        QCOMPARE(err, QByteArray());
        const QStringList lines = QString::fromUtf8(out).split(u'\n');
        QStringList shown;
        for (int i = 1; i <= 3; ++i) {
            const QStringList cells = lines.at(i).split(u'\t');
            shown << cells.first() + u' ' + cells.last();
        }
        QCOMPARE(shown, grid);
        // QStringList::contains compares whole elements, so the label must equal an entire output
        // line, not part of one.
        QVERIFY2(lines.contains(label), qPrintable(QString::fromUtf8(out)));
    }

    // Bad calls end with 2 and file problems with 1. The err column is matched as a substring of
    // standard error.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err"); // a part of standard error
        QTest::newRow("unknown period") << QStringList{"list", "@/buch.zwk", "--period", "Sommer"} << 2 << "Sommer";
        QTest::newRow("downsort neither true nor false") << QStringList{"list", "@/buch.zwk", "--downsort", "ja"} << 2
                                                         << "Aufruf";
        QTest::newRow("unknown option") << QStringList{"list", "@/buch.zwk", "--farbe", "rot"} << 2 << "--farbe";
        QTest::newRow("option without value") << QStringList{"list", "@/buch.zwk", "--year"} << 2 << "--year";
        QTest::newRow("bad today") << QStringList{"list", "@/buch.zwk", "--today", "morgen"} << 2 << "morgen";
        QTest::newRow("no ledger") << QStringList{"list"} << 2 << "Aufruf";
        QTest::newRow("missing file") << QStringList{"list", "@/fehlt.zwk"} << 1 << "nicht gefunden";
        QTest::newRow("wrong format") << QStringList{"list", "@/falsch.zwk"} << 1
                                      << "Datei hat falsches Datenformat!";
        QTest::newRow("unreadable year") << QStringList{"list", "@/buch.zwk", "--year", "zwanzig"} << 2
                                         << "Ungültiges Jahr: zwanzig";
        QTest::newRow("a year of five digits") << QStringList{"list", "@/buch.zwk", "--year", "99999"} << 2
                                               << "Ungültiges Jahr: 99999";
        QTest::newRow("the year 0") << QStringList{"list", "@/buch.zwk", "--year", "0"} << 2 << "Ungültiges Jahr: 0";
        // The expected text covers only the start of the list of sortable columns, because the
        // check is a substring match.
        QTest::newRow("a column the list does not have")
            << QStringList{"list", "@/buch.zwk", "--sort", "Nichtda"} << 2
            << "Nach \"Nichtda\" kann nicht sortiert werden; möglich sind: Beleg, Datum, EUER, Buchungstext";
        // buch.zwk has no Ein field, since no booking in kBookings sets it, so sorting by Ein is
        // refused.
        QTest::newRow("Ein where the ledger has no such column")
            << QStringList{"list", "@/buch.zwk", "--sort", "Ein"} << 2 << "kann nicht sortiert werden";
        QTest::newRow("an option given twice") << QStringList{"list", "@/buch.zwk", "--year", "2011", "--year", "2012"}
                                               << 2 << "Die Option --year ist doppelt angegeben.";
        // --today before and after the command count as one option given twice.
        QTest::newRow("today given twice")
            << QStringList{"--today", "01.03.2011", "list", "@/buch.zwk", "--today", "02.03.2011"} << 2
            << "Die Option --today ist doppelt angegeben.";
        QTest::newRow("check of a missing file") << QStringList{"check", "@/fehlt.zwk"} << 1 << "nicht gefunden";
        QTest::newRow("check without ledger") << QStringList{"check"} << 2 << "Aufruf";
    }
    // falsch.zwk is written for every row. Standard output must be empty on each failure.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFile f(path("falsch.zwk"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Beleg;Datum\n");
        f.close();
        QByteArray out, errText;
        QCOMPARE(cli(args, &out, &errText), exitCode);
        QVERIFY2(QString::fromUtf8(errText).contains(err), errText.constData());
        QCOMPARE(out, QByteArray());
    }

    // 31.02.2011 is no valid date, so the whole list stops with code 1 and no rows. The second
    // booking is named "Zeile 1", so rows are counted from 0.
    void badDateStopsTheListNamingTheBooking()
    {
        writeLedger(path("fehler.zwk"),
                    {"Datum=01.01.2011|Aus=1,00|ID=1", "Beleg=RE-7|Datum=31.02.2011|Aus=1,50|ID=2"});
        QByteArray out, err;
        QCOMPARE(cli({"list", "@/fehler.zwk", "--today", "31.05.2011"}, &out, &err), 1);
        QCOMPARE(err,
                 QByteArray("Buchung Beleg RE-7 (Zeile 1): Datum \"31.02.2011\" ist kein g\xC3\xBCltiges Datum.\n"));
        QCOMPARE(out, QByteArray());
    }

    // Old ledgers hold texts where an amount belongs: the list is shown without them, they are
    // named on standard error, and check names them too.
    void unreadableAmountsAreLeftOutAndNamed()
    {
        // "ohne Betrag", "12.345" with a dot, and "1e308" are each rejected. Booking 4 also has
        // Aus 5,00, yet the whole booking is left out: Summe Brutto is only the 10,00 of booking
        // 1. The booking without Beleg is named "ohne Beleg".
        writeLedger(path("alt.zwk"),
                    {"Beleg=1|Datum=01.01.2011|Aus=10,00|ID=1", "Beleg=RE-7|Datum=02.01.2011|Ein=ohne Betrag|ID=2",
                     "Datum=03.01.2011|Aus=12.345|ID=3", "Beleg=4|Datum=04.01.2011|Aus=5,00|ID=4|Ein=1e308"});
        QByteArray out, err;
        QCOMPARE(cli({"list", "@/alt.zwk", "--today", "31.05.2011"}, &out, &err), 0);
        QCOMPARE(err, QByteArray("3 Buchungen mit unlesbarem Betrag sind in Bestand und Summen nicht enthalten: "
                                 "Beleg RE-7 (Zeile 1) Ein \"ohne Betrag\"; ohne Beleg (Zeile 2) Aus \"12.345\"; "
                                 "Beleg 4 (Zeile 3) Ein \"1e308\".\n"));
        const QList<QByteArray> lines = out.split('\n');
        QCOMPARE(lines.size(), 13); // header, 4 rows, empty line, 6 totals, nothing after the last line end
        // lines[4] is the last booking row. Its Bestand is still -10,00, so the left-out bookings
        // do not change the balance.
        QVERIFY2(lines[4].endsWith("\t-10,00"), lines[4].constData());
        QCOMPARE(lines[6], QByteArray("Summe Brutto:        -10,00 \xE2\x82\xAC"));
        QCOMPARE(cli({"list", "@/alt.zwk", "--tsv", "--today", "31.05.2011"}, &out, &err), 0);
        QVERIFY2(out.endsWith("Nicht enthalten\t3\n"), out.constData());

        // check reports each unreadable amount on standard output as row, field and value, and
        // ends with 1; standard error stays empty.
        QCOMPARE(cli({"check", "@/alt.zwk"}, &out, &err), 1);
        QCOMPARE(out, QByteArray("1\tEin\tohne Betrag\n2\tAus\t12.345\n3\tEin\t1e308\n"));
        QCOMPARE(err, QByteArray());
    }

    // list and check give the same message for bad IDs; only list ends with 0.
    void badIdsMakeOneMessageOnStandardError_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("list") << "list" << 0;
        QTest::newRow("check") << "check" << 1;
    }
    void badIdsMakeOneMessageOnStandardError()
    {
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        // Twelve bookings without a numeric ID: the count, the first ten texts, the rest counted.
        QStringList bookings{"Datum=01.01.2011|Aus=1,00|Buchungstext=Ohne Nummer",
                             "Datum=02.01.2011|Aus=1,00|ID=7x|Buchungstext=Kaffee\\Milch"};
        // Twelve bad IDs: one missing, "7x", and ten "-" (Text 3 to Text 12). ID=5 is valid. The
        // message shows ten texts (Ohne Nummer, Kaffee\x5CMilch, Text 3 to Text 10) and counts the
        // last two.
        for (int i = 3; i <= 12; ++i)
            bookings << QStringLiteral("Datum=03.01.2011|Aus=1,00|ID=-|Buchungstext=Text %1").arg(i);
        bookings << "Datum=04.01.2011|Aus=1,00|ID=5|Buchungstext=Gut";
        writeLedger(path("ids.zwk"), bookings);
        QByteArray out, err;
        QCOMPARE(cli({command, "@/ids.zwk", "--today", "31.05.2011"}, &out, &err), exitCode);
        QByteArray expected = "12 Buchungen haben keine g\xC3\xBCltige ID:\nOhne Nummer\nKaffee\\x5CMilch\n";
        for (int i = 3; i <= 10; ++i)
            expected += "Text " + QByteArray::number(i) + '\n';
        expected += "\xE2\x80\xA6 und 2 weitere\n";
        QCOMPARE(err, expected);
        // check lists each bad ID as a row with its value, where a missing ID has an empty value,
        // starting from row 0.
        if (command == u"list")
            QVERIFY(out.startsWith(kHeader));
        else
            QVERIFY(out.startsWith("0\tID\t\n1\tID\t7x\n2\tID\t-\n"));
    }

    // A clean ledger gives 0 with nothing on either stream.
    void check()
    {
        QByteArray out, err;
        QCOMPARE(cli({"check", "@/buch.zwk"}, &out, &err), 0);
        QCOMPARE(out, QByteArray());
        QCOMPARE(err, QByteArray());

        // Row 1 fails on ID, Datum, Aus and Netto, and its text Kaffee names it on standard error.
        // Row 2 gives no line, so "3.1.2011", " 2,00 " and a negative Netto pass. Row 3 shows its
        // missing Datum as empty and its control character as the text \x02. In row 4 only the two
        // unreadable part amounts are reported.
        writeLedger(path("schlecht.zwk"),
                    {"Datum=01.01.2011|Aus=1,00|ID=1",
                     "Datum=31.02.2011|Aus=1.5|Netto=abc|MWSt=0|ID=x|Buchungstext=Kaffee",
                     "Datum=3.1.2011|Aus= 2,00 |Netto=-1|ID=3", "Aus=4,00|ID=4|MWSt=\x02",
                     // Parts: text, category, gross, net, VAT, rate, EÜR field, useful life.
                     "Datum=01.02.2011|Aus=3,00|ID=5|Kategorie=Splittbuchung|Splittbuchung=a\x05K\x05" "1,00\x05"
                     "0,84\x05" "0,16\x05" "19\x05" "E\x05\x06" "b\x05K\x05" "2.00\x05\x05x\x05" "7\x05" "E\x05" "3"});
        QCOMPARE(cli({"check", "@/schlecht.zwk"}, &out, &err), 1);
        QCOMPARE(out, QByteArray("1\tID\tx\n1\tDatum\t31.02.2011\n1\tAus\t1.5\n1\tNetto\tabc\n"
                                 "3\tDatum\t\n3\tMWSt\t\\x02\n4\tSplittbuchung\t2.00\n4\tSplittbuchung\tx\n"));
        QCOMPARE(err, QByteArray("Eine Buchung hat keine g\xC3\xBCltige ID:\nKaffee\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliList)
#include "tst_clilist.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "LedgerBuilder.h"
#include "calc/CsvExport.h"
#include "calc/SortedList.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace csvexport;

namespace {

// Three fields are enough to show the layout; the export takes whatever fields the table has.
TcsvList smallLedger()
{
    // The three bookings are stored out of date order, with Beleg 2, 1, 3, so the expected output
    // can only come out sorted if the export walks the sorted list. One text holds the separator
    // ';' and one holds double quotes, which exercises quoting. The third booking has no
    // Buchungstext.
    TcsvList table;
    // The field names are joined by \x01 in the table definition. The expected header in text_data
    // shows these three names, in this order.
    table.NewTable(QStringLiteral("Beleg\x01" "Datum\x01" "Buchungstext"));
    addBooking(table, {{"Beleg", "2"}, {"Datum", "15.10.2011"}, {"Buchungstext", "Bücher; Zeitschriften"}});
    addBooking(table, {{"Beleg", "1"}, {"Datum", "05.03.2011"}, {"Buchungstext", "Toner \"XL\" 5 €"}});
    // Buchungstext is left out here, so this row ends with an empty cell and then the trailing
    // separator: "3;20.12.2011;;".
    addBooking(table, {{"Beleg", "3"}, {"Datum", "20.12.2011"}});
    return table;
}

// Gives an empty array when the file cannot be opened, so a missing file fails the content
// comparison instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCsvExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileNames_data();
    void fileNames();
    void text_data();
    void text();
    void writesFileAndMessage();
    void emptyLedgerHasHeaderOnly();
    void unwritableFile();
    void refusedWriteKeepsOldFile();
};

// Each row holds the path given, what checkFileName reports (empty: nothing), and the name
// csvFileName returns. Only the extension after the last dot of the file name itself is replaced
// by ".csv", and one is added when there is none.
void TestCsvExport::fileNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("written");
    QTest::newRow("extension replaced") << "/tmp/liste.txt" << "" << "/tmp/liste.csv";
    QTest::newRow("extension added") << "/tmp/liste" << "" << "/tmp/liste.csv";
    QTest::newRow("only the last extension") << "/tmp/liste.2011.txt" << "" << "/tmp/liste.2011.csv";
    QTest::newRow("a dot in the folder is no extension") << "/tmp/a.b/liste" << "" << "/tmp/a.b/liste.csv";
    // checkFileName reports the empty name, yet csvFileName still returns ".csv". The two calls
    // are independent, so a caller must check before writing.
    QTest::newRow("empty name") << "" << kNoFileName << ".csv";
    // A name without a folder is reported as kNoFolder, and it is returned unchanged because it
    // already ends in ".csv".
    QTest::newRow("no folder") << "liste.csv" << kNoFolder << "liste.csv";
}

void TestCsvExport::fileNames()
{
    QFETCH(QString, given);
    QTEST(checkFileName(given), "check");
    QTEST(csvFileName(given), "written");
}

// downSort true lists the earliest Datum first, and false the latest first.
void TestCsvExport::text_data()
{
    QTest::addColumn<bool>("downSort");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("expected");
    // Where a value holds the separator or a double quote, it is wrapped in quotes and each inner
    // quote is doubled. Every line, the header included, ends with a separator before LF. The
    // umlaut and the euro sign each come out as one byte, so the text is not UTF-8.
    QTest::newRow("semicolon, ascending: quoted where the value holds ; or \"")
        << true << ';'
        << QByteArray("Beleg;Datum;Buchungstext;\n"
                      "1;05.03.2011;\"Toner \"\"XL\"\" 5 \x80\";\n"
                      "2;15.10.2011;\"B\xFC" "cher; Zeitschriften\";\n"
                      "3;20.12.2011;;\n");
    // With a tab as separator, "Bücher; Zeitschriften" holds no separator and is not quoted, but
    // the text with double quotes still is.
    QTest::newRow("tab, descending: every line ends with a tab")
        << false << '\t'
        << QByteArray("Beleg\tDatum\tBuchungstext\t\n"
                      "3\t20.12.2011\t\t\n"
                      "2\t15.10.2011\tB\xFC" "cher; Zeitschriften\t\n"
                      "1\t05.03.2011\t\"Toner \"\"XL\"\" 5 \x80\"\t\n");
}

// downSort is set after SetSortedList and still changes the expected text, so the direction takes
// effect when csvText reads the list.
void TestCsvExport::text()
{
    QFETCH(bool, downSort);
    QFETCH(char, separator);
    const TcsvList table = smallLedger();
    SortedBookingList list;
    list.SetSortedList(table, QStringLiteral("Datum"));
    list.downSort = downSort;
    QTEST(csvText(table, list, separator), "expected");
}

// The target first holds a longer old text. The line count checked below shows that none of its
// tail survives the export.
void TestCsvExport::writesFileAndMessage()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("liste.csv"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("alter Inhalt, viel länger als der neue\n");
    old.close();

    // ledgerOf gives the table its full field set; only three fields are filled here.
    TcsvList table = ledgerOf({{{"Beleg", "1"}, {"Datum", "05.03.2011"},
                                {"Splittbuchung", partsOf({{"a", "B:c"}, {"d", "E:f"}})}}});
    SortedBookingList list;
    list.SetSortedList(table, QStringLiteral("Datum"));
    // The name given ends in ".txt"; the export writes "liste.csv", and r.fileName reports that
    // path.
    const ExportResult r = exportBookings(table, list, dir.filePath(QStringLiteral("liste.txt")), '\t');
    QCOMPARE(r.count, 1);
    QCOMPARE(r.fileName, target);
    QCOMPARE(r.message, QStringLiteral("Es wurden 1 Buchungen nach %1 exportiert.").arg(target));
    const QList<QByteArray> lines = readAll(target).split('\n');
    QCOMPARE(lines.size(), 3); // header, one booking, nothing after the last LF
    // The header lists every field of the table in the table's own order. In the row below,
    // Splittbuchung is the thirteenth cell, after twelve tabs.
    QCOMPARE(lines[0], QByteArray("Beleg\tDatum\tKategorie\tBuchungstext\tAus\tNetto\tMWSt\tMWStProz\tBestand\tID\tEUER\t"
                                  "AfA\tSplittbuchung\tDatalink\tBildliste\tEmpfaenger\t"));
    // Control characters of the parts list are written as stored.
    QCOMPARE(lines[1], QByteArray("1\t05.03.2011\t\t\t\t\t\t\t\t\t\t\ta\x05" "B:c\x06" "d\x05" "E:f\t\t\t\t"));
    // The file ends with LF, so splitting leaves one empty last piece.
    QVERIFY(lines[2].isEmpty());
}

// An empty ledger still gets its header line, and the message counts 0. "leer" has no extension,
// so ".csv" is added.
void TestCsvExport::emptyLedgerHasHeaderOnly()
{
    QTemporaryDir dir;
    TcsvList table;
    table.NewTable(QStringLiteral("Beleg\x01" "Datum"));
    SortedBookingList list;
    list.SetSortedList(table, QStringLiteral("Datum"));
    const ExportResult r = exportBookings(table, list, dir.filePath(QStringLiteral("leer")), ';');
    QCOMPARE(r.message, QStringLiteral("Es wurden 0 Buchungen nach %1 exportiert.").arg(dir.filePath("leer.csv")));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("leer.csv"))), QByteArray("Beleg;Datum;\n"));
}

// The folder "fehlt" does not exist. The export throws FileError instead of returning a result,
// and it leaves no file behind.
void TestCsvExport::unwritableFile()
{
    QTemporaryDir dir;
    const TcsvList table = smallLedger();
    SortedBookingList list;
    list.SetSortedList(table, QStringLiteral("Datum"));
    const QString missingFolder = dir.filePath(QStringLiteral("fehlt/liste.csv"));
    QVERIFY_THROWS_EXCEPTION(FileError, exportBookings(table, list, missingFolder, ';'));
    QVERIFY(!QFile::exists(missingFolder));
}

// 10000 lines of the form "i;01.01.2011;\n" make about 169 KB (38890 digits plus 13 bytes per
// line). That is well over the 64 KiB limit, so the write fails part way through.
void TestCsvExport::refusedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("liste.csv"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("alt\n");
    old.close();
    TcsvList table;
    table.NewTable(QStringLiteral("Beleg\x01" "Datum"));
    for (int i = 0; i < 10000; ++i)
        addBooking(table, {{"Beleg", QString::number(i)}, {"Datum", "01.01.2011"}});
    SortedBookingList list;
    list.SetSortedList(table, QStringLiteral("Datum"));

    // A file size limit makes the disk refuse the write half way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored just above, so a write past the limit fails with an error instead of
    // ending the test process. The old limits are saved so they can be restored.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered and the hard limit stays, so the later setrlimit can raise it
    // back without privileges.
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    // A try block is used rather than a throwing check, so the limit is restored before any check
    // can leave the function early.
    try {
        exportBookings(table, list, target, ';');
    } catch (const FileError&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(threw);
    // The old content must stay whole, and the folder must hold only the target. So a failed
    // export may neither write into the target directly nor leave a partial file next to it.
    QCOMPARE(readAll(target), QByteArray("alt\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"liste.csv"});
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"

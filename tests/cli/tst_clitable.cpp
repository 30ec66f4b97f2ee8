// SPDX-License-Identifier: GPL-3.0-or-later
// Runs zettelwerk-cli table on small files and checks exit code, output and the files.
#include "core/storage/LedgerLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

// [1] and [8] stand for the separators 0x01 and 0x08; "\\" is one backslash in the file.
QByteArray bytes(const char* text)
{
    // The two replaces work on the whole array in place and return it, so they chain; the markers
    // become the raw separators the file format uses between items and between a field number and
    // its value.
    QByteArray b(text);
    b.replace("[1]", "\x01").replace("[8]", "\x08");
    return b;
}

// Field 10 sorts after 2; the first row has a byte Windows-1252 leaves undefined, a backslash,
// a tab and ü (0xFC); the second row has no Beleg.
const char kTable[] = "@csv-quellmark-file\n"
                      "@csv-fielddef\n"
                      "Feldname[8]Beleg[1]Nr[8]1\n"
                      "Feldname[8]Notiz[1]Nr[8]10\n"
                      "Feldname[8]Datum[1]Nr[8]2\n"
                      "@csv-datalist\n"
                      "1[8]17[1]2[8]03.01.2011[1]10[8]a\x81" "b\\c\td\xFC\n"
                      "2[8]05.01.2011\n";

} // namespace

// Each slot runs the built CLI as a child process on files that init() has just written into a new
// temporary folder. It then checks the exit code, the two output streams and the bytes left on
// disk.
class TestCliTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void run_data();
    void run();
    void setChangesOnlyThatValue();
    void failedSaveReportsError();
    void resaveAddsRequiredFields();
    void lockedFileIsNotChanged();
    void withoutALockNothingIsChanged_data();
    void withoutALockNothingIsChanged();

private:
    // fileSizeLimit: the largest file the run may write, in bytes (-1: no limit).
    int cli(const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr, qint64 fileSizeLimit = -1);
    // Only valid after init() has created m_dir; every name resolves inside the current test's
    // folder.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // A missing or unreadable file reads as an empty array, so a comparison with the expected
    // bytes fails instead of aborting the test.
    QByteArray readAll(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // QVERIFY in this void helper records a failure and returns from the helper only, leaving the
    // caller to go on.
    void writeAll(const QString& name, const QByteArray& data)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Replaced by each init(), so destroying the previous QTemporaryDir removes the previous
    // test's folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QtTest calls this before every test function and before every data row, so each row of run()
// starts from the same untouched t.zwk.
void TestCliTable::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    writeAll(QStringLiteral("t.zwk"), bytes(kTable));
    // The header carries a trailing space and no @csv-fielddef block follows; the wrong-format row
    // expects the CLI to refuse this file.
    writeAll(QStringLiteral("falsch.zwk"), "@csv-quellmark-file \n@csv-datalist\n");
}

// Starts the CLI at the path the build passes in as ZW_CLI and waits up to 30 seconds. A timeout
// or a crash returns -1, which no test expects, so either one fails the comparison.
int TestCliTable::cli(const QStringList& args, QByteArray* out, QByteArray* err, qint64 fileSizeLimit)
{
    QProcess p;
    // The modifier runs in the child between fork and exec, so the file size limit binds only the
    // CLI, never the test process itself.
    if (fileSizeLimit >= 0) {
        // As on a full disk, and for root too.
        p.setChildProcessModifier([fileSizeLimit] {
            // Soft and hard limit are the same, so the child cannot raise the limit again; with 0,
            // no byte of data can be written to any file.
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    p.start(QStringLiteral(ZW_CLI), args);
    // On a timeout the streams are not read and the outputs stay as the caller passed them.
    if (!p.waitForFinished(30000))
        return -1;
    // Both channels are read only once the process has ended, so they hold everything it wrote.
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    // A process ended by a signal reports CrashExit, and its exit code carries no meaning; -1 is
    // returned instead.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Each row gives the arguments after "table", the exit code, the exact standard output and a part
// of standard error. Exit code 1 goes with a missing, unreadable or unsuitable file or row; 2 goes
// with a bad command line or a value that set refuses.
void TestCliTable::run_data()
{
    QTest::addColumn<QStringList>("args"); // "@" stands for the temporary folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err"); // a part of standard error

    // Output is sorted by field number, not by file order: Notiz is defined second but has number
    // 10, so it comes after Datum with 2.
    QTest::newRow("fields in number order") << QStringList{"fields", "@/t.zwk"} << 0
                                            << QByteArray("1\tBeleg\n2\tDatum\n10\tNotiz\n") << "";
    // Columns appear in field-number order. The undefined byte, the backslash and the tab are
    // written as \x81, \x5C and \x09, so a value cannot break the tab layout, and ü comes out as
    // UTF-8. The missing Beleg of the second row leaves its first column empty.
    QTest::newRow("dump escapes controls and backslash")
        << QStringList{"dump", "@/t.zwk"} << 0
        << QByteArray("Beleg\tDatum\tNotiz\n17\t03.01.2011\ta\\x81b\\x5Cc\\x09d\xC3\xBC\n\t05.01.2011\t\n") << "";
    // The lower-case "notiz" still finds Notiz. The value is printed raw, with its tab and
    // backslash kept, and converted to UTF-8, so the undefined byte and ü each become two bytes.
    QTest::newRow("get prints the value as it is")
        << QStringList{"get", "@/t.zwk", "notiz", "0"} << 0 << QByteArray("a\xC2\x81" "b\\c\td\xC3\xBC\n") << "";
    // Row 1 exists but has no Beleg item: an empty line and exit 0, not an error.
    QTest::newRow("get of a missing item is empty") << QStringList{"get", "@/t.zwk", "Beleg", "1"} << 0
                                                    << QByteArray("\n") << "";
    // Rows count from 0, so with two rows, row 2 lies past the end; the message names the row.
    QTest::newRow("get beyond the last row") << QStringList{"get", "@/t.zwk", "Beleg", "2"} << 1 << QByteArray()
                                             << "Zeile 2";
    // Only Beleg, Notiz and Datum are defined; an unknown name gives exit 1 and is quoted in the
    // message.
    QTest::newRow("get of an undefined field") << QStringList{"get", "@/t.zwk", "Aus", "0"} << 1 << QByteArray()
                                               << "\"Aus\"";
    QTest::newRow("set beyond the last row") << QStringList{"set", "@/t.zwk", "Beleg", "2", "x"} << 1 << QByteArray()
                                             << "Zeile 2";
    // falsch.zwk has no field block; it is refused with exit 1 like any other file problem, not
    // with 2.
    QTest::newRow("wrong format") << QStringList{"fields", "@/falsch.zwk"} << 1 << QByteArray()
                                  << "Datei hat falsches Datenformat!";
    QTest::newRow("missing file") << QStringList{"dump", "@/fehlt.zwk"} << 1 << QByteArray() << "nicht gefunden";
    // The path is the folder itself, and the message contains that path; run() puts the folder
    // into the expected text too.
    QTest::newRow("folder instead of file") << QStringList{"get", "@", "Beleg", "0"} << 1 << QByteArray() << "@";
    QTest::newRow("no sub-command") << QStringList{} << 2 << QByteArray() << "Aufruf";
    QTest::newRow("unknown sub-command") << QStringList{"show", "@/t.zwk"} << 2 << QByteArray() << "Aufruf";
    QTest::newRow("row is no number") << QStringList{"get", "@/t.zwk", "Beleg", "x"} << 2 << QByteArray() << "Aufruf";
    // A negative row is a command-line error (2), while a row past the end is a data error (1).
    QTest::newRow("negative row") << QStringList{"get", "@/t.zwk", "Beleg", "-1"} << 2 << QByteArray() << "Aufruf";
    QTest::newRow("set without value") << QStringList{"set", "@/t.zwk", "Beleg", "0"} << 2 << QByteArray() << "Aufruf";
    QTest::newRow("extra argument") << QStringList{"fields", "@/t.zwk", "x"} << 2 << QByteArray() << "Aufruf";
    // resave needs both a source and a target path.
    QTest::newRow("resave without target") << QStringList{"resave", "@/t.zwk"} << 2 << QByteArray() << "Aufruf";
    // Each data row is one line of the file, so a line break in a value is refused before the file
    // is touched.
    QTest::newRow("set refuses a line break")
        << QStringList{"set", "@/t.zwk", "Notiz", "0", "Rechnung 4711\nBüro"} << 2 << QByteArray()
        << "Der Wert für das Feld \"Notiz\" enthält einen Zeilenumbruch";
    // Written as they are, 0x01 and 0x08 in the value would split it into further items, one with
    // field number 10 and value 999, so set refuses the value with exit 2.
    QTest::newRow("set refuses separators that would make the ID read 999")
        << QStringList{"set", "@/t.zwk", "Beleg", "0", "x\x01" "10\x08" "999"} << 2 << QByteArray() << "Trennzeichen";
    // The file would hold "?" where the value has a character Windows-1252 lacks.
    QTest::newRow("set refuses an arrow")
        << QStringList{"set", "@/t.zwk", "Notiz", "0", "Porto → Büro"} << 2 << QByteArray()
        << "Das Zeichen „→“ (U+2192) kann nicht gespeichert werden";
    // Each character missing from Windows-1252 is named once with its code point, in order of
    // appearance; the emoji counts as one character, not as two UTF-16 units. The € exists in
    // Windows-1252 and is not listed.
    QTest::newRow("set refuses an emoji and Chinese, naming each")
        << QStringList{"set", "@/t.zwk", "Notiz", "0", "Kaffee 😀 发票 €"} << 2 << QByteArray()
        << "Die Zeichen „😀“ (U+1F600), „发“ (U+53D1) und „票“ (U+7968) können nicht gespeichert werden";
}

// '@' in the arguments and in the expected error becomes the temporary folder, so the rows do not
// depend on where the folder lies.
void TestCliTable::run()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    // Every row is a sub-command of "table".
    args.prepend(QStringLiteral("table"));
    for (QString& a : args)
        a.replace(QLatin1Char('@'), m_dir->path());
    err.replace(QLatin1Char('@'), m_dir->path());
    QByteArray gotOut;
    QByteArray gotErr;
    QCOMPARE(cli(args, &gotOut, &gotErr), exitCode);
    QCOMPARE(gotOut, out);
    // Standard error is only searched for the expected part; the empty part of the success rows is
    // found in any output.
    QVERIFY2(QString::fromUtf8(gotErr).contains(err), gotErr.constData());
    // Even the rows where set fails must leave t.zwk byte for byte as init() wrote it.
    QCOMPARE(readAll(QStringLiteral("t.zwk")), bytes(kTable));
}

void TestCliTable::setChangesOnlyThatValue()
{
    // "BELEG" in capitals still finds Beleg. Row 1 has no Beleg yet, so set has to add a new item.
    QCOMPARE(cli({"table", "set", path("t.zwk"), "BELEG", "1", "Über 18"}), 0);
    QByteArray expected = bytes(kTable);
    // The new item goes at the end of the second row as field number 1, with Ü stored as the
    // single byte 0xDC; all other bytes stay as they were.
    expected.replace(bytes("2[8]05.01.2011\n"), bytes("2[8]05.01.2011[1]1[8]\xDC" "ber 18\n"));
    QCOMPARE(readAll(QStringLiteral("t.zwk")), expected);
    QByteArray out;
    // Reading back converts the stored byte to UTF-8 again.
    QCOMPARE(cli({"table", "get", path("t.zwk"), "Beleg", "1"}, &out), 0);
    QCOMPARE(out, QByteArray("Über 18\n"));
}

void TestCliTable::failedSaveReportsError()
{
    // The lock fits into the allowed size, the ledger with a long value does not: the save
    // fails and the ledger stays as it was.
    QByteArray err;
    // The value is 4000 characters long against a limit of 2000 bytes; the run must end with exit
    // 1, not be killed.
    QCOMPARE(cli({"table", "set", path("t.zwk"), "Notiz", "0", QString(4000, u'x')}, nullptr, &err, 2000), 1);
    QVERIFY2(err.contains("konnte nicht geschrieben werden"), err.constData());
    // The original bytes must still be in place after the failed write.
    QCOMPARE(readAll(QStringLiteral("t.zwk")), bytes(kTable));
}

void TestCliTable::resaveAddsRequiredFields()
{
    // The names in --require are matched regardless of case: "datum" is already there as Datum and
    // is not added again, while Aus and Bildliste are new.
    QCOMPARE(cli({"table", "resave", path("t.zwk"), path("neu.zwk"), "--require", "datum,Aus,Bildliste"}), 0);
    QByteArray expected = bytes(kTable);
    // Added fields follow the count of definitions and stand right after the block marker.
    expected.replace("@csv-fielddef\n", bytes("@csv-fielddef\nFeldname[8]Bildliste[1]Nr[8]5\n"
                                              "Feldname[8]Aus[1]Nr[8]4\n"));
    // Apart from the two new definitions, the target holds exactly the bytes of the source.
    QCOMPARE(readAll(QStringLiteral("neu.zwk")), expected);
    QByteArray out;
    QCOMPARE(cli({"table", "fields", path("neu.zwk")}, &out), 0);
    // The new numbers 4 and 5 are listed between 2 and 10.
    QCOMPARE(out, QByteArray("1\tBeleg\n2\tDatum\n4\tAus\n5\tBildliste\n10\tNotiz\n"));
}

void TestCliTable::lockedFileIsNotChanged()
{
    // A window has the ledger open: neither set nor a resave onto it may write, nor wait.
    LedgerLock window;
    // The test process takes the lock itself, in the place of the window.
    QCOMPARE(window.tryLock(path("t.zwk")), LedgerLock::Result::Locked);
    QByteArray err;
    // set gives up at once with exit 1 instead of blocking until the lock is free.
    QCOMPARE(cli({"table", "set", path("t.zwk"), "Beleg", "0", "99"}, nullptr, &err), 1);
    QVERIFY2(err.contains("wird nicht ge\xC3\xA4ndert"), err.constData());
    // A resave whose target is the locked file is refused as well.
    QCOMPARE(cli({"table", "resave", path("falsch.zwk"), path("t.zwk")}), 1);
    QCOMPARE(readAll(QStringLiteral("t.zwk")), bytes(kTable));
    // Reading needs no lock.
    QCOMPARE(cli({"table", "get", path("t.zwk"), "Beleg", "0"}), 0);
    // Once the lock is released the same set succeeds, so the refusals above came from the lock.
    window.unlock();
    QCOMPARE(cli({"table", "set", path("t.zwk"), "Beleg", "0", "99"}), 0);
}

// fileSizeLimit 0 allows no data to be written at all; -1 turns the limit off for the row where a
// plain file sits in the path.
void TestCliTable::withoutALockNothingIsChanged_data()
{
    QTest::addColumn<QStringList>("args"); // "@" stands for the temporary folder
    QTest::addColumn<qint64>("fileSizeLimit");
    QTest::addColumn<QString>("err");
    // With no room, the lock file cannot be filled. The message names the lock and says the ledger
    // stays unchanged.
    QTest::newRow("set where nothing can be written")
        << QStringList{"set", "@/t.zwk", "Beleg", "0", "99"} << qint64(0)
        << "Die Sperrdatei \"@/t.zwk.lock\" kann nicht angelegt werden: Die Datei \u00fcberschreitet die erlaubte "
           "Gr\u00f6\u00dfe. Die Datei \"@/t.zwk\" wird nicht ge\u00e4ndert.";
    QTest::newRow("resave where nothing can be written")
        << QStringList{"resave", "@/t.zwk", "@/neu.zwk"} << qint64(0) << "Die Sperrdatei \"@/neu.zwk.lock\"";
    // kein-ordner is a plain file that withoutALockNothingIsChanged() writes, so no path below it
    // can be created.
    QTest::newRow("resave into a folder that is a file")
        << QStringList{"resave", "@/t.zwk", "@/kein-ordner/neu.zwk"} << qint64(-1)
        << "Die Sperrdatei \"@/kein-ordner/neu.zwk.lock\" kann nicht angelegt werden: Ein Teil des Pfades ist kein "
           "Ordner.";
}

void TestCliTable::withoutALockNothingIsChanged()
{
    QFETCH(QStringList, args);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(QString, err);
    // Written for every row: the last row needs it, and for the others it is just one more file in
    // the final listing.
    writeAll(QStringLiteral("kein-ordner"), "x");
    args.prepend(QStringLiteral("table"));
    for (QString& a : args)
        a.replace(QLatin1Char('@'), m_dir->path());
    err.replace(QLatin1Char('@'), m_dir->path());
    QByteArray gotErr;
    // Each row fails with exit 1: the command line itself is valid.
    QCOMPARE(cli(args, nullptr, &gotErr, fileSizeLimit), 1);
    QVERIFY2(QString::fromUtf8(gotErr).contains(err), gotErr.constData());
    QCOMPARE(readAll(QStringLiteral("t.zwk")), bytes(kTable));
    // QDir::Hidden takes in dot files too. The listing shows that neither a lock file nor neu.zwk
    // nor any other file was left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"falsch.zwk", "kein-ordner", "t.zwk"}));
}

// A QCoreApplication without a GUI is enough for QProcess.
QTEST_GUILESS_MAIN(TestCliTable)
#include "tst_clitable.moc"

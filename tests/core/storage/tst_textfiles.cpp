// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/storage/TextFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

class TestRoutines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void separatedLists_data();
    void separatedLists();
    void nthFieldReturnsEveryCountedField_data();
    void nthFieldReturnsEveryCountedField();
    void appendFieldCases_data();
    void appendFieldCases();
    void padding_data();
    void padding();
    void isValidDateCases_data();
    void isValidDateCases();
    void fitScaleCases_data();
    void fitScaleCases();
    void includeSlash_data();
    void includeSlash();
    void textFiles();
    void missingFiles();
    void failedSaveKeepsOldFile();
};

void TestRoutines::separatedLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("field");
    // The rows fix how separators count. A trailing separator closes the last field without
    // opening another, so "a@" has one field and "a@@b" has three.
    QTest::newRow("empty text has no field") << "" << 0 << 1 << "";
    QTest::newRow("one field without separator") << "a" << 1 << 1 << "a";
    QTest::newRow("one field with separator") << "a@" << 1 << 1 << "a";
    // A lone separator is one empty field, while the empty text has none.
    QTest::newRow("separator alone is one empty field") << "@" << 1 << 1 << "";
    QTest::newRow("empty middle field") << "a@@b" << 3 << 2 << "";
    QTest::newRow("last field after empty one") << "a@@b" << 3 << 3 << "b";
    QTest::newRow("beyond the last field") << "a@@b" << 3 << 4 << "";
    QTest::newRow("beyond a closed last field") << "a@b@" << 2 << 3 << "";
    // Fields are numbered from 1. A number of 0, a negative one or one past the last field gives
    // an empty string.
    QTest::newRow("n below 1") << "a@b" << 2 << 0 << "";
    QTest::newRow("negative n") << "a@b" << 2 << -1 << "";
}

void TestRoutines::separatedLists()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, n);
    QFETCH(QString, field);
    QCOMPARE(countFields(QLatin1Char('@'), text), count);
    QCOMPARE(nthField(QLatin1Char('@'), text, n), field);
}

void TestRoutines::nthFieldReturnsEveryCountedField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    // A trailing separator ends this list at five fields, while a leading one, as below, starts
    // the list with an empty field.
    QTest::newRow("window position") << "10^20^810^620^3^" << QStringList{"10", "20", "810", "620", "3"};
    QTest::newRow("open end") << "x^^y" << QStringList{"x", "", "y"};
    QTest::newRow("leading empty field") << "^a^" << QStringList{"", "a"};
}

void TestRoutines::nthFieldReturnsEveryCountedField()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QCOMPARE(countFields(QLatin1Char('^'), text), fields.size());
    // Fields are numbered from 1, so field i + 1 is fields.at(i).
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(nthField(QLatin1Char('^'), text, i + 1), fields.at(i));
}

void TestRoutines::appendFieldCases_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::newRow("to empty list") << "" << "x" << "x";
    QTest::newRow("adds separator") << "a" << "x" << "a@x";
    // A closing separator is not doubled: the value goes right after it.
    QTest::newRow("after closing separator") << "a@" << "x" << "a@x";
    // An empty value still adds a separator to a non-empty list, but nothing at all to an empty
    // one.
    QTest::newRow("empty value to non-empty list") << "a" << "" << "a@";
    QTest::newRow("empty value to empty list") << "" << "" << "";
}

void TestRoutines::appendFieldCases()
{
    QFETCH(QString, list);
    QFETCH(QString, value);
    QFETCH(QString, result);
    appendField(QLatin1Char('@'), list, value);
    QCOMPARE(list, result);
}

void TestRoutines::padding_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("two");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("padded");
    QTest::newRow("zero") << 0 << "00" << "123" << 8 << "00000123";
    // twoDigits adds a zero only below 10, and longer numbers keep all their digits. padLeft never
    // cuts a text longer than the width.
    QTest::newRow("nine") << 9 << "09" << "123456789" << 8 << "123456789";
    QTest::newRow("ten") << 10 << "10" << "12345678" << 8 << "12345678";
    // 123 gives "123", and an empty text at width 2 gives "00".
    QTest::newRow("three digits") << 123 << "123" << "" << 2 << "00";
}

void TestRoutines::padding()
{
    QFETCH(int, number);
    QFETCH(QString, two);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, padded);
    QCOMPARE(twoDigits(number), two);
    QCOMPARE(padLeft(text, QLatin1Char('0'), width), padded);
}

void TestRoutines::isValidDateCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("last day of year") << "31.12.2011" << true;
    // Only day.month.year with a four-digit year is accepted, and leap years are checked: 29.02
    // exists in 2012 but not in 2011.
    QTest::newRow("leap day") << "29.02.2012" << true;
    QTest::newRow("no leap day") << "29.02.2011" << false;
    QTest::newRow("31 February") << "31.02.2011" << false;
    QTest::newRow("empty text") << "" << false;
    QTest::newRow("ISO form") << "2011-12-31" << false;
}

void TestRoutines::isValidDateCases()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidDate(text), valid);
}

void TestRoutines::fitScaleCases_data()
{
    QTest::addColumn<int>("boxW");
    QTest::addColumn<int>("boxH");
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("fitW");
    QTest::addColumn<double>("fitH");
    // The picture is scaled with its aspect ratio kept to the largest size that fits the box. It
    // grows as well as shrinks.
    QTest::newRow("large picture shrinks") << 500 << 500 << 2000.0 << 1000.0 << 500.0 << 250.0;
    QTest::newRow("small picture grows") << 500 << 500 << 100.0 << 50.0 << 500.0 << 250.0;
    // 600×900 in 400×300: the height limits, so the scale is 1/3, giving 200×300.
    QTest::newRow("tall picture") << 400 << 300 << 600.0 << 900.0 << 200.0 << 300.0;
    // 300×200 in 100×100: the scale is 1/3, giving 100 × 66.67, and the height is rounded to 67.
    QTest::newRow("rounded to whole pixels") << 100 << 100 << 300.0 << 200.0 << 100.0 << 67.0;
    // A zero-sized picture or box leaves w and h as they were.
    QTest::newRow("empty picture stays") << 500 << 500 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("empty box leaves picture") << 0 << 0 << 100.0 << 50.0 << 100.0 << 50.0;
}

void TestRoutines::fitScaleCases()
{
    QFETCH(int, boxW);
    QFETCH(int, boxH);
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(double, fitW);
    QFETCH(double, fitH);
    fitScale(boxW, boxH, w, h);
    QCOMPARE(w, fitW);
    QCOMPARE(h, fitH);
}

void TestRoutines::includeSlash_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("result");
    // A slash is added only when missing, and an empty path stays empty.
    QTest::newRow("adds slash") << "/home/x" << "/home/x/";
    QTest::newRow("keeps slash") << "/home/x/" << "/home/x/";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestRoutines::includeSlash()
{
    QFETCH(QString, folder);
    QFETCH(QString, result);
    QCOMPARE(withTrailingSlash(folder), result);
}

void TestRoutines::textFiles()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.txt"));
    const QStringList lines{QStringLiteral("Bürobedarf 5 €"), QString(), QStringLiteral("Ω")};
    saveTextFile(file, lines);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Windows-1252 on disk, a line feed after every line, "?" for what the code page lacks.
    QCOMPARE(f.readAll(), QByteArray("B\xFC" "robedarf 5 \x80\n\n?\n"));
    // 18 bytes: 14 for the first line, where ü and € take one byte each, plus "?" and three LF.
    QCOMPARE(fileSizeOf(file), qint64(18));
    QString encoding;
    // Loading decodes Windows-1252 back and names the encoding. The lost Ω stays "?", and the text
    // keeps the final LF.
    QCOMPARE(loadTextFile(file, &encoding), QStringLiteral("Bürobedarf 5 €\n\n?\n"));
    QCOMPARE(encoding, QStringLiteral("cp1252"));
}

void TestRoutines::missingFiles()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fehlt.txt"));
    // A missing file's size is -1 rather than an exception, while loading it throws FileError.
    QCOMPARE(fileSizeOf(file), qint64(-1));
    QVERIFY_THROWS_EXCEPTION(FileError, loadTextFile(file));
    // A folder whose parent is a file cannot be written into.
    QVERIFY_THROWS_EXCEPTION(FileError, saveTextFile(dir.filePath(QStringLiteral("fehlt.txt/a.txt")), {}));
}

void TestRoutines::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.txt"));
    saveTextFile(file, {QStringLiteral("alt")});
    // 20000 lines of about 26 bytes go far past the 64 KiB limit set below.
    const QStringList big(20000, QStringLiteral("eine lange Zeile mit Text"));
    // A file size limit makes the disk refuse the write half way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        saveTextFile(file, big);
    } catch (const FileError&) {
        threw = true;
    }
    // The limit is restored before any check, so a failing check does not leave the later tests
    // under it.
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(threw);
    // A failed save keeps the old content and leaves no other file beside it.
    QCOMPARE(loadTextFile(file), QStringLiteral("alt\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.txt")});
}

QTEST_GUILESS_MAIN(TestRoutines)
#include "tst_textfiles.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/LedgerFile.h"
#include "core/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// [1] and [8] stand for the separators 0x01 and 0x08.
QByteArray bytes(const char* text)
{
    // Building from a C string stops at the first NUL byte, so the separators are written as
    // readable tags and swapped in afterwards.
    QByteArray b(text);
    // Each tag becomes one byte, e.g. "Nr[8]1" turns into the four bytes N, r, 0x08, 1.
    b.replace("[1]", "\x01");
    b.replace("[8]", "\x08");
    return b;
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY here only returns from this helper; the calling test keeps running with the failure
// recorded. WriteOnly truncates, so rows of a data-driven test can reuse one file name.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A ledger of three fields (ID is number 2, Buchungstext number 3) with the given record lines.
QByteArray idLedger(const QList<QByteArray>& rows)
{
    // The header is the magic line, the field definition marker, one definition per field, and the
    // data marker. A record line pairs a field number with its value, e.g.
    // "1[8]1[1]2[8]5[1]3[8]Porto" sets field 1 to 1, the ID to 5 and Buchungstext to Porto.
    QByteArray b = bytes("@csv-quellmark-file\n@csv-fielddef\nFeldname[8]Beleg[1]Nr[8]1\n"
                         "Feldname[8]ID[1]Nr[8]2\nFeldname[8]Buchungstext[1]Nr[8]3\n@csv-datalist\n");
    // Each row goes through bytes() for its tags and gets its own newline.
    for (const QByteArray& r : rows)
        b += bytes(r.constData()) + '\n';
    return b;
}

} // namespace

// Each slot loads or saves ledgers through the ledger functions and checks the bytes on disk or
// the table's rows and header afterwards.
class TestLedger : public QObject
{
    Q_OBJECT
private:
    // One temporary folder is shared by every test function of the object and removed only when
    // the object is destroyed, so files of one test may still be there in the next.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // A new ledger saved under a real name must be exactly the sixteen field definitions and an
    // empty data list.
    void newLedgerFile()
    {
        TableFile t;
        ledger::newLedger(t);
        QString name = path("neu.zwk");
        // Empty callbacks: the name is not the unnamed placeholder, so no question is needed.
        QVERIFY(ledger::saveLedger(t, name, m_dir.path(), {}));
        QCOMPARE(readAll(name),
                 bytes("@csv-quellmark-file\n@csv-fielddef\n"
                       "Feldname[8]Beleg[1]Nr[8]1\nFeldname[8]Datum[1]Nr[8]2\nFeldname[8]Kategorie[1]Nr[8]3\n"
                       "Feldname[8]Buchungstext[1]Nr[8]4\nFeldname[8]Aus[1]Nr[8]5\nFeldname[8]Netto[1]Nr[8]6\n"
                       "Feldname[8]MWSt[1]Nr[8]7\nFeldname[8]MWStProz[1]Nr[8]8\nFeldname[8]Bestand[1]Nr[8]9\n"
                       "Feldname[8]ID[1]Nr[8]10\nFeldname[8]EUER[1]Nr[8]11\nFeldname[8]AfA[1]Nr[8]12\n"
                       "Feldname[8]Splittbuchung[1]Nr[8]13\nFeldname[8]Datalink[1]Nr[8]14\n"
                       "Feldname[8]Bildliste[1]Nr[8]15\nFeldname[8]Empfaenger[1]Nr[8]16\n@csv-datalist\n"));
        // The list is joined with 0x01, so 15 separators mean 16 names, one per definition above.
        QCOMPARE(ledger::requiredFieldList().count(QChar(0x01)), 15);
    }

    // A file that lacks the last two required fields gets them on load, numbered after the
    // existing ones, and keeps them when saved.
    void olderLedgerGainsMissingFields()
    {
        TableFile fresh;
        ledger::newLedger(fresh);
        // The first fourteen definitions, without Bildliste and Empfaenger.
        QByteArray old = bytes("@csv-quellmark-file\n@csv-fielddef\n");
        // The first fourteen names from requiredFields(), numbered i + 1, match the first fourteen
        // definitions of a new ledger.
        for (int i = 0; i < 14; ++i)
            old += bytes("Feldname[8]") + ledger::requiredFields().at(i).toUtf8() + bytes("[1]Nr[8]")
                   + QByteArray::number(i + 1) + '\n';
        // The single record sets field 1 to 7, field 4 (Buchungstext) to Papier and field 5 (Aus)
        // to 10,00; reading them back by name checks that the values survive the added fields.
        old += bytes("@csv-datalist\n1[8]7[1]4[8]Papier[1]5[8]10,00\n");
        writeAll(path("alt.zwk"), old);

        TableFile t;
        QVERIFY(ledger::loadLedger(t, path("alt.zwk")));
        QCOMPARE(t.fieldNumber(QStringLiteral("Bildliste")), QStringLiteral("15"));
        QCOMPARE(t.fieldNumber(QStringLiteral("Empfaenger")), QStringLiteral("16"));
        QCOMPARE(t.value(QStringLiteral("Buchungstext"), 0), QStringLiteral("Papier"));
        QCOMPARE(t.value(QStringLiteral("Aus"), 0), QStringLiteral("10,00"));
        QString name = path("alt.zwk");
        QVERIFY(ledger::saveLedger(t, name, m_dir.path(), {}));
        const QByteArray saved = readAll(name);
        QVERIFY(saved.contains(bytes("Feldname[8]Bildliste[1]Nr[8]15\n")));
        QVERIFY(saved.contains(bytes("Feldname[8]Empfaenger[1]Nr[8]16\n")));
    }

    // Three contents a load must reject: no bytes at all, no magic line, and a header without the
    // data marker.
    void wrongFormatKeepsOpenLedger_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("plain text") << QByteArray("Einkauf;12,00\n");
        QTest::newRow("no data marker") << QByteArray("@csv-quellmark-file\n@csv-fielddef\n");
    }
    // A rejected load must leave the table as the last good load left it, so its rows and header
    // are copied before the bad load and compared after it.
    void wrongFormatKeepsOpenLedger()
    {
        QFETCH(QByteArray, content);
        writeAll(path("falsch.zwk"), content);
        writeAll(path("gut.zwk"), idLedger({"1[8]1[1]2[8]5[1]3[8]Porto"}));
        TableFile t;
        QVERIFY(ledger::loadLedger(t, path("gut.zwk")));
        const auto rows = t.rows;
        const auto header = t.headerLines;
        QVERIFY(!ledger::loadLedger(t, path("falsch.zwk")));
        QCOMPARE(t.rows, rows);
        QCOMPARE(t.headerLines, header);
    }

    // Rows use field 2 for the ID and field 3 for the booking text, as in idLedger().
    void scanIds_data()
    {
        QTest::addColumn<QList<QByteArray>>("rows");
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("empty ledger keeps 1") << QList<QByteArray>{} << qint64(1) << qint64(1) << QStringList{};
        // The result is the largest ID over all rows, not the last one: 12, 40, 7 gives 40.
        QTest::newRow("largest ID wins, in any row")
            << QList<QByteArray>{"2[8]12[1]3[8]a", "2[8]40[1]3[8]b", "2[8]7[1]3[8]c"} << qint64(1) << qint64(40)
            << QStringList{};
        // The scan only raises lastId: 90 already exceeds 40, so 90 stays.
        QTest::newRow("never lowered by a smaller ledger")
            << QList<QByteArray>{"2[8]40[1]3[8]a"} << qint64(90) << qint64(90) << QStringList{};
        // A row without an ID, one with a non-numeric ID and one with "7,5" are each reported by
        // their booking text in row order, the last as an empty string; the valid 5 raises lastId
        // from 1 to 5.
        QTest::newRow("missing and non-numeric IDs report their booking text")
            << QList<QByteArray>{"3[8]ohne ID", "2[8]5[1]3[8]gut", "2[8]x7[1]3[8]B\xFCro", "2[8]7,5"} << qint64(1)
            << qint64(5) << QStringList{"ohne ID", "Büro", ""};
    }
    // lastId is both input and output, and the callback runs once per row whose ID is missing or
    // not a whole number.
    void scanIds()
    {
        QFETCH(QList<QByteArray>, rows);
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QFETCH(QStringList, reported);
        writeAll(path("ids.zwk"), idLedger(rows));
        TableFile t;
        QVERIFY(ledger::loadLedger(t, path("ids.zwk")));
        qint64 lastId = before;
        QStringList seen;
        ledger::scanIds(t, lastId, [&](const QString& text) { seen << text; });
        QCOMPARE(lastId, after);
        QCOMPARE(seen, reported);
    }

    // Only the suffix of the last path part is replaced or added; dots earlier in the name or in a
    // folder are kept.
    void withLedgerExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("other extension") << "/a/buch.txt" << "/a/buch.zwk";
        QTest::newRow("no extension") << "/a/buch" << "/a/buch.zwk";
        QTest::newRow("already .zwk") << "/a/buch.zwk" << "/a/buch.zwk";
        QTest::newRow("only the last extension") << "/a/buch.2011.txt" << "/a/buch.2011.zwk";
        QTest::newRow("a dot in a folder name is no extension") << "/a.b/buch" << "/a.b/buch.zwk";
    }
    void withLedgerExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(ledger::withLedgerExtension(name), expected);
    }

    // The name "unbenannt" counts as unnamed: the save asks for a name in the given folder, forces
    // the ledger extension on the answer, hands the final name to the caption callback and writes
    // there.
    void unnamedLedgerAsksForAName()
    {
        TableFile t;
        ledger::newLedger(t);
        QString asked;
        QString caption;
        ledger::SaveCallbacks cb;
        cb.askFileName = [&](const QString& dir) -> std::optional<QString> {
            asked = dir;
            // The answer deliberately ends in .txt, so the check below shows the extension being
            // replaced.
            return path("gewaehlt.txt");
        };
        cb.setCaption = [&](const QString& c) { caption = c; };
        QString name = QStringLiteral("unbenannt");
        // The folder is only passed to the callback, so it need not exist.
        QVERIFY(ledger::saveLedger(t, name, QStringLiteral("/daten"), cb));
        QCOMPARE(asked, QStringLiteral("/daten"));
        QCOMPARE(name, path("gewaehlt.zwk"));
        QCOMPARE(caption, QStringLiteral("EÜR - Zettelwerk 2011 - ") + path("gewaehlt.zwk"));
        QVERIFY(QFile::exists(path("gewaehlt.zwk")));
    }

    // A cancelled question must return false and leave the name, the caption and the folder
    // untouched.
    void cancelledNameWritesNothing()
    {
        TableFile t;
        ledger::newLedger(t);
        bool captionSet = false;
        ledger::SaveCallbacks cb;
        cb.askFileName = [](const QString&) -> std::optional<QString> { return std::nullopt; };
        cb.setCaption = [&](const QString&) { captionSet = true; };
        QString name = QStringLiteral("unbenannt");
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        QVERIFY(!ledger::saveLedger(t, name, m_dir.path(), cb));
        QCOMPARE(name, QStringLiteral("unbenannt"));
        QVERIFY(!captionSet);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        // A relative path: the placeholder must not be written as a file in the working folder
        // either.
        QVERIFY(!QFile::exists(QStringLiteral("unbenannt")));
    }

    // An empty name is rejected with FileError before any question is asked.
    void emptyFileNameIsAnErrorNotAQuestion()
    {
        TableFile t;
        ledger::newLedger(t);
        bool asked = false;
        ledger::SaveCallbacks cb;
        cb.askFileName = [&](const QString&) -> std::optional<QString> {
            asked = true;
            return std::nullopt;
        };
        QString name;
        QVERIFY_THROWS_EXCEPTION(FileError, ledger::saveLedger(t, name, m_dir.path(), cb));
        QVERIFY(!asked);
    }

    // A write that fails half way must throw, leave the old file and the table as they were, and
    // not stop a later save.
    void failedSaveKeepsTableAndOldFile()
    {
        const QByteArray old = idLedger({"1[8]1[1]2[8]5[1]3[8]Porto"});
        writeAll(path("voll.zwk"), old);
        TableFile t;
        QVERIFY(ledger::loadLedger(t, path("voll.zwk")));
        // Each row is about 28 bytes, so 20000 rows make roughly 560 KB, far above the 64 KiB
        // limit below; IDs start at 10 to stay clear of the existing 5.
        for (int i = 0; i < 20000; ++i)
            t.appendRow(QString::fromUtf8(bytes("2[8]")) + QString::number(i + 10)
                        + QString::fromUtf8(bytes("[1]3[8]Eine lange Buchung")));
        const auto rows = t.rows;
        const auto header = t.headerLines;
        // A file size limit makes the disk refuse the write half way, as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit oldLimit{};
        // The old limit is kept so it can be restored before any check that could return from the
        // test.
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit small = oldLimit;
        // Only the soft limit is lowered; the hard limit stays, which lets setrlimit raise it
        // again afterwards.
        small.rlim_cur = 64 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool threw = false;
        QString name = path("voll.zwk");
        try {
            // Only the exception matters here, so the return value is ignored.
            ledger::saveLedger(t, name, m_dir.path(), {});
        } catch (const FileError&) {
            threw = true;
        }
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        QVERIFY(threw);
        // The old bytes are still on disk, so the failed write did not go into the ledger file
        // itself.
        QCOMPARE(readAll(path("voll.zwk")), old);
        QCOMPARE(t.rows, rows);
        QCOMPARE(t.headerLines, header);
        // The next successful save writes everything.
        QVERIFY(ledger::saveLedger(t, name, m_dir.path(), {}));
        TableFile back;
        QVERIFY(ledger::loadLedger(back, name));
        // The one loaded row plus the 20000 appended.
        QCOMPARE(back.rowCount(), 20001);
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestLedger)
#include "tst_ledger.moc"

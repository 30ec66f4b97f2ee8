// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Cp1252.h"
#include "core/base/Errors.h"
#include "core/storage/TableRowWriter.h"
#include "core/storage/TableFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// [1] and [8] in the fixtures stand for the separators 0x01 and 0x08.
QByteArray bytes(const char* text)
{
    // Markers are replaced one after the other, so a fixture can use "[1]" between the items of a
    // row and "[8]" between an item's number and its value. For example, "1[8]17[1]2[8]03.01.2011"
    // holds item 1 with value 17 and item 2 with value 03.01.2011.
    QByteArray b(text);
    b.replace("[1]", "\x01");
    b.replace("[8]", "\x08");
    return b;
}

// Goes through UTF-8, so fixtures written with literal ü or € reach the table as the matching
// Unicode characters.
QString str(const char* text)
{
    return QString::fromUtf8(bytes(text));
}

// A minimal complete file: the magic line, a definition block that gives Beleg, Datum and Aus the
// numbers 1 to 3, and two data rows. The second row has no item 1, which example() uses to check
// the lookup of an absent item.
const char* const kExample = "@csv-quellmark-file\n"
                             "@csv-fielddef\n"
                             "Feldname[8]Beleg[1]Nr[8]1\n"
                             "Feldname[8]Datum[1]Nr[8]2\n"
                             "Feldname[8]Aus[1]Nr[8]3\n"
                             "@csv-datalist\n"
                             "1[8]17[1]2[8]03.01.2011[1]3[8]119,00\n"
                             "2[8]05.01.2011[1]3[8]45,50\n";

// Returns an empty array when the file cannot be opened, so a missing file compares like an empty
// one instead of failing here.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A failing QVERIFY only returns from this void helper. The calling test runs on, but QtTest has
// already recorded the failure.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

class TestTcsvList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test slot and every data row, so each gets a new empty folder. Replacing
    // the unique_ptr deletes the previous QTemporaryDir, which removes its folder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void example();
    void itemMatchesOnlyAtItemStart();
    void namesAreCaseInsensitive();
    void setEmptyValue();
    void fieldNameListOrder();
    void appendValue();
    void newTable();

    void loadRejects_data();
    void loadRejects();
    void missingFileThrowsAndKeepsTable();
    void definitionBlock();
    void requiredFields_data();
    void requiredFields();
    void requiredWithoutDefinitionBlock();
    void lineEnds_data();
    void lineEnds();
    void lineEndsAcrossReadBoundaries();
    void everyByteSurvives();
    void randomFilesLoadAsTheirLines_data();
    void randomFilesLoadAsTheirLines();
    void unrepresentableCharacter();
    void otherHeaderLinesSurvive();
    void failedSaveKeepsOldFile();
    void saveToMissingFolderThrows();
    void partialLoadIsNeverSaved();
    void rowWriterLeavesCopiesAlone_data();
    void rowWriterLeavesCopiesAlone();

private:
    // Valid only after init() has created m_dir. Paths resolve inside the current test's folder.
    QString path(const char* name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTcsvList::example()
{
    writeAll(path("a.zwk"), bytes(kExample));
    TableFile t;
    QVERIFY(t.loadFromFile(path("a.zwk")));
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(t.value(QStringLiteral("Beleg"), 0), QStringLiteral("17"));
    QCOMPARE(t.value(QStringLiteral("Datum"), 0), QStringLiteral("03.01.2011"));
    QCOMPARE(t.value(QStringLiteral("Aus"), 0), QStringLiteral("119,00"));
    // Row 1 holds only items 2 and 3, so Beleg, number 1, has no value there.
    QCOMPARE(t.value(QStringLiteral("Beleg"), 1), QString());
    QCOMPARE(t.value(QStringLiteral("Beleg"), 2), QString()); // row index == row count
    QCOMPARE(t.value(QStringLiteral("Beleg"), -1), QString());
    QCOMPARE(t.value(QStringLiteral("Unbekannt"), 0), QString());
    // setValue returns the new row text. An item missing from the row is appended after the
    // existing items, not sorted in by number.
    QCOMPARE(t.setValue(QStringLiteral("Beleg"), QStringLiteral("18"), 1), str("2[8]05.01.2011[1]3[8]45,50[1]1[8]18"));
    QCOMPARE(t.value(QStringLiteral("Beleg"), 1), QStringLiteral("18"));
    // Writes to an undefined field are ignored.
    QCOMPARE(t.setValue(QStringLiteral("Unbekannt"), QStringLiteral("x"), 0), str("1[8]17[1]2[8]03.01.2011[1]3[8]119,00"));
}

void TestTcsvList::itemMatchesOnlyAtItemStart()
{
    TableFile t;
    // Eins gets number 1, and F2 to F11 get 2 to 11. The row then holds an item "11" that begins
    // like "1", so a lookup must match the whole number up to the [8], not a prefix.
    t.newTable(str("Eins"));
    for (int i = 2; i <= 11; ++i)
        t.addFieldDef(str("Feldname[8]F") + QString::number(i) + str("[1]Nr[8]") + QString::number(i));
    t.appendRow(str("11[8]x[1]1[8]y"));
    QCOMPARE(t.value(QStringLiteral("Eins"), 0), QStringLiteral("y"));
    QCOMPARE(t.value(QStringLiteral("F11"), 0), QStringLiteral("x"));
    // Only item 1 changes; item 11 keeps its value although its number also starts with "1".
    QCOMPARE(t.setValue(QStringLiteral("Eins"), QStringLiteral("z"), 0), str("11[8]x[1]1[8]z"));
    // A value that looks like an item is no item.
    t.rows[0] = bytes("11[8]1[8]q");
    // Here "1[8]q" lies inside the value of item 11, not after a [1], so it does not count as item
    // 1 and Eins has no value.
    QCOMPARE(t.value(QStringLiteral("Eins"), 0), QString());
}

void TestTcsvList::namesAreCaseInsensitive()
{
    writeAll(path("a.zwk"), bytes(kExample));
    TableFile t;
    QVERIFY(t.loadFromFile(path("a.zwk")));
    for (const char* name : {"datum", "DATUM", "Datum", "dAtUm"})
        QCOMPARE(t.value(QString::fromLatin1(name), 1), QStringLiteral("05.01.2011"));
    // fieldNumber returns the number as text and finds the name with the same case folding that
    // value() uses.
    QCOMPARE(t.fieldNumber(QStringLiteral("aus")), QStringLiteral("3"));
    // Upper-casing is ASCII only: ü and Ü are different letters in a field name.
    t.addFieldDef(str("Feldname[8]Bür[1]Nr[8]4"));
    QCOMPARE(t.fieldNumber(QStringLiteral("BÜR")), QString());
    QCOMPARE(t.fieldNumber(QStringLiteral("bür")), QStringLiteral("4"));
}

void TestTcsvList::setEmptyValue()
{
    writeAll(path("a.zwk"), bytes(kExample));
    TableFile t;
    QVERIFY(t.loadFromFile(path("a.zwk")));
    // Setting an empty value where the item is absent adds nothing, so row 1 comes back unchanged.
    QCOMPARE(t.setValue(QStringLiteral("Beleg"), QString(), 1), str("2[8]05.01.2011[1]3[8]45,50"));
    // Where the item exists, an empty value keeps the item: its number and "[8]" stay in the row
    // with nothing after them.
    QCOMPARE(t.setValue(QStringLiteral("Beleg"), QString(), 0), str("1[8][1]2[8]03.01.2011[1]3[8]119,00"));
    QCOMPARE(t.value(QStringLiteral("Beleg"), 0), QString());
    QCOMPARE(t.setValue(QStringLiteral("Aus"), QString(), 0), str("1[8][1]2[8]03.01.2011[1]3[8]"));
    QString line;
    // setLineValue works on a free line outside the table. On an empty line it writes the single
    // item with no leading separator.
    t.setLineValue(line, QStringLiteral("Datum"), QStringLiteral("01.01.2011"));
    QCOMPARE(line, str("2[8]01.01.2011"));
}

void TestTcsvList::fieldNameListOrder()
{
    TableFile t;
    t.newTable(QString());
    t.addFieldDef(str("Feldname[8]Zehn[1]Nr[8]10"));
    t.addFieldDef(str("Feldname[8]Zwei[1]Nr[8]2"));
    t.addFieldDef(str("Feldname[8]Eins[1]Nr[8]1"));
    // Names are ordered by their numbers compared as numbers: 10 comes after 2, where a text order
    // would give 1, 10, 2. Separators go only between names.
    QCOMPARE(t.fieldNameList(), str("Eins[1]Zwei[1]Zehn"));
    TableFile empty;
    empty.newTable(QString());
    // With no definitions the list is empty, not a lone separator.
    QCOMPARE(empty.fieldNameList(), QString());
}

void TestTcsvList::appendValue()
{
    TableFile t;
    // newTable numbers the names by position: Beleg 1, Datum 2, Aus 3.
    t.newTable(str("Beleg[1]Datum[1]Aus[1]"));
    QString line;
    // An empty value is not appended at all, so the line stays empty and gets no separator.
    t.appendValue(line, QStringLiteral("Beleg"), QString());
    QCOMPARE(line, QString());
    t.appendValue(line, QStringLiteral("Datum"), QStringLiteral("03.01.2011"));
    t.appendValue(line, QStringLiteral("Beleg"), QString());
    t.appendValue(line, QStringLiteral("Aus"), QStringLiteral("1,00"));
    // Only the non-empty values appear, in the order of the calls and joined by [1]. Beleg was
    // never given a value.
    QCOMPARE(line, str("2[8]03.01.2011[1]3[8]1,00"));
}

void TestTcsvList::newTable()
{
    TableFile t;
    t.newTable(str("Beleg[1]Datum[1]"));
    t.appendRow(str("1[8]x"));
    QVERIFY(t.saveToFile(path("n.zwk")));
    // The saved file holds the magic line, one Feldname/Nr line per definition, the data marker,
    // then one row per line, each ended by LF.
    QCOMPARE(readAll(path("n.zwk")), bytes("@csv-quellmark-file\n@csv-fielddef\nFeldname[8]Beleg[1]Nr[8]1\n"
                                           "Feldname[8]Datum[1]Nr[8]2\n@csv-datalist\n1[8]x\n"));
    // A second newTable drops the rows and all earlier definitions. Aus is now the only field and
    // is numbered 1 again.
    t.newTable(str("Aus"));
    QCOMPARE(t.rowCount(), 0);
    QCOMPARE(int(t.fieldDefs.size()), 1);
    QCOMPARE(t.fieldNumber(QStringLiteral("Aus")), QStringLiteral("1"));
}

void TestTcsvList::loadRejects_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each row here must make loadFromFile return false, not throw. Magic line and data marker
    // must match exactly, case and trailing blanks included.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("magic with trailing blank") << QByteArray("@csv-quellmark-file \n@csv-datalist\n");
    QTest::newRow("magic in capitals") << QByteArray("@CSV-quellmark-file\n@csv-datalist\n");
    QTest::newRow("no data marker") << QByteArray("@csv-quellmark-file\n@csv-fielddef\n");
    QTest::newRow("data marker in capitals") << QByteArray("@csv-quellmark-file\n@CSV-DATALIST\n");
    QTest::newRow("other text") << QByteArray("Datum;Betrag\n01.01.2011;5\n");
}

void TestTcsvList::loadRejects()
{
    QFETCH(QByteArray, content);
    writeAll(path("good.zwk"), bytes(kExample));
    writeAll(path("bad.zwk"), content);
    TableFile t;
    // Beleg already exists and Neu is added, which is why four definitions are expected below.
    QVERIFY(t.loadFromFile(path("good.zwk"), str("Beleg[1]Neu")));
    const auto rows = t.rows;
    const auto header = t.headerLines;
    // A refused load leaves rows, header lines and definitions as the previous load left them, and
    // adds no required field such as Anders.
    QVERIFY(!t.loadFromFile(path("bad.zwk"), str("Anders")));
    QCOMPARE(t.rows, rows);
    QCOMPARE(t.headerLines, header);
    QCOMPARE(int(t.fieldDefs.size()), 4);
    QCOMPARE(t.fieldNumber(QStringLiteral("Anders")), QString());
}

void TestTcsvList::missingFileThrowsAndKeepsTable()
{
    writeAll(path("good.zwk"), bytes(kExample));
    TableFile t;
    QVERIFY(t.loadFromFile(path("good.zwk")));
    // A file that cannot be opened throws FileError, while a file of the wrong form returns false.
    // In both cases the loaded table stays.
    QVERIFY_THROWS_EXCEPTION(FileError, t.loadFromFile(path("missing.zwk")));
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(t.value(QStringLiteral("Aus"), 1), QStringLiteral("45,50"));
}

void TestTcsvList::definitionBlock()
{
    // A line starting "@csv-" in lower case ends the definition block. The block's own marker and
    // the key names Feldname and Nr are matched here in any case, and items in a definition line
    // may come in any order. Unknown items such as Farbe are skipped.
    writeAll(path("a.zwk"), bytes("@csv-quellmark-file\n"
                                  "Kommentar\n"
                                  "@CSV-FIELDDEF\n"
                                  "Nr[8]4[1]Feldname[8]Datum\n"
                                  "@CSV-keine Sektion\n"
                                  "feldname[8]Aus[8]mehr[1]NR[8]5[1]Farbe[8]rot\n"
                                  "@csv-Section:Druck\n"
                                  "Feldname[8]Nicht[1]Nr[8]9\n"
                                  "@csv-datalist\n"
                                  "4[8]01.02.2011[1]5[8]3,00\n"));
    TableFile t;
    QVERIFY(t.loadFromFile(path("a.zwk")));
    // The three definitions are Datum 4, an empty one from the "@CSV-keine Sektion" line, and Aus
    // 5. "Nicht" follows "@csv-Section:Druck", which had already ended the block.
    QCOMPARE(int(t.fieldDefs.size()), 3);
    QCOMPARE(t.fieldDefs[0].name, QStringLiteral("Datum"));
    QCOMPARE(t.fieldDefs[0].number, QStringLiteral("4"));
    QCOMPARE(t.fieldDefs[1].name, QString()); // "@CSV-" in capitals does not end the block
    QCOMPARE(t.fieldDefs[1].number, QString());
    QCOMPARE(t.fieldDefs[2].name, QStringLiteral("Aus")); // the value stops at a second separator
    QCOMPARE(t.fieldDefs[2].number, QStringLiteral("5"));
    QCOMPARE(t.value(QStringLiteral("Datum"), 0), QStringLiteral("01.02.2011"));
    QCOMPARE(t.fieldNumber(QStringLiteral("Nicht")), QString());
    // Saving an unchanged table writes back every byte, the comment line and the odd definition
    // lines included.
    QVERIFY(t.saveToFile(path("b.zwk")));
    QCOMPARE(readAll(path("b.zwk")), readAll(path("a.zwk")));
}

void TestTcsvList::requiredFields_data()
{
    QTest::addColumn<QByteArray>("defs");
    QTest::addColumn<QString>("required");
    QTest::addColumn<QStringList>("expected"); // name=nr of every definition afterwards
    QTest::addColumn<QByteArray>("headerAfterMarker");
    // Without definitions, the required names get numbers from 1 upward in list order. On save,
    // each added definition goes directly after the marker, so the one added later is written
    // first.
    QTest::newRow("no definitions") << QByteArray() << str("A[1]B") << QStringList{"A=1", "B=2"}
                                    << bytes("Feldname[8]B[1]Nr[8]2\nFeldname[8]A[1]Nr[8]1\n");
    // A required name that matches an existing name or another required name, in any letter case,
    // adds nothing.
    QTest::newRow("other letter case is the same field")
        << bytes("Feldname[8]Beleg[1]Nr[8]1\n") << str("beleg[1]BELEG") << QStringList{"Beleg=1"}
        << bytes("Feldname[8]Beleg[1]Nr[8]1\n");
    // F1 already exists. Bildliste and Empfaenger get 3 and 4, continuing after the highest number
    // in use.
    QTest::newRow("fourteen fields gain 15 and 16")
        << bytes("Feldname[8]F1[1]Nr[8]1\nFeldname[8]F2[1]Nr[8]2\n") << str("F1[1]Bildliste[1]Empfaenger")
        << QStringList{"F1=1", "F2=2", "Bildliste=3", "Empfaenger=4"}
        << bytes("Feldname[8]Empfaenger[1]Nr[8]4\nFeldname[8]Bildliste[1]Nr[8]3\nFeldname[8]F1[1]Nr[8]1\n"
                 "Feldname[8]F2[1]Nr[8]2\n");
    // New numbers start after the highest number in use (4), so the gap at 3 stays free: C 5, E 6,
    // F 7.
    QTest::newRow("a number in use is skipped")
        << bytes("Feldname[8]A[1]Nr[8]1\nFeldname[8]B[1]Nr[8]2\nFeldname[8]D[1]Nr[8]4\n") << str("C[1]E[1]F")
        << QStringList{"A=1", "B=2", "D=4", "C=5", "E=6", "F=7"}
        << bytes("Feldname[8]F[1]Nr[8]7\nFeldname[8]E[1]Nr[8]6\nFeldname[8]C[1]Nr[8]5\n"
                 "Feldname[8]A[1]Nr[8]1\nFeldname[8]B[1]Nr[8]2\nFeldname[8]D[1]Nr[8]4\n");
}

void TestTcsvList::requiredFields()
{
    QFETCH(QByteArray, defs);
    QFETCH(QString, required);
    QFETCH(QStringList, expected);
    QFETCH(QByteArray, headerAfterMarker);
    writeAll(path("r.zwk"), "@csv-quellmark-file\n@csv-fielddef\n" + defs + "@csv-datalist\n" + bytes("1[8]x\n"));
    TableFile t;
    // Required names are added after the file's definitions are read, so fieldDefs lists the
    // file's definitions first and the added ones after them.
    QVERIFY(t.loadFromFile(path("r.zwk"), required));
    QStringList got;
    for (const auto& d : t.fieldDefs)
        got << d.name + u'=' + d.number;
    QCOMPARE(got, expected);
    QVERIFY(t.saveToFile(path("s.zwk")));
    // The saved file differs from the loaded one only inside the definition block.
    QCOMPARE(readAll(path("s.zwk")),
             "@csv-quellmark-file\n@csv-fielddef\n" + headerAfterMarker + "@csv-datalist\n" + bytes("1[8]x\n"));
}

void TestTcsvList::requiredWithoutDefinitionBlock()
{
    writeAll(path("r.zwk"), bytes("@csv-quellmark-file\n@csv-datalist\n1[8]x\n"));
    TableFile t;
    // Without a definition block, the required names are still numbered A 1, B 2, so the row item
    // "1" reads as A.
    QVERIFY(t.loadFromFile(path("r.zwk"), str("A[1]B")));
    QCOMPARE(t.fieldNumber(QStringLiteral("B")), QStringLiteral("2"));
    QCOMPARE(t.value(QStringLiteral("A"), 0), QStringLiteral("x"));
    QVERIFY(t.saveToFile(path("r.zwk")));
    // Saving writes no definition block for them, so the file stays as it was and a second load
    // numbers the names the same way again.
    QCOMPARE(readAll(path("r.zwk")), bytes("@csv-quellmark-file\n@csv-datalist\n1[8]x\n"));
    QVERIFY(t.loadFromFile(path("r.zwk"), str("A[1]B")));
    QCOMPARE(t.fieldNumber(QStringLiteral("B")), QStringLiteral("2"));
}

void TestTcsvList::lineEnds_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rows");
    const QByteArray head = "@csv-quellmark-file\n@csv-fielddef\n";
    // The int column is the expected row count. head has an empty definition block.
    QTest::newRow("LF") << head + "@csv-datalist\na\nb\n" << 2;
    QTest::newRow("no line end after the last line") << head + "@csv-datalist\na\nb" << 2;
    QTest::newRow("CRLF") << QByteArray("@csv-quellmark-file\r\n@csv-fielddef\r\n@csv-datalist\r\na\r\nb\r\n") << 2;
    QTest::newRow("lone CR") << QByteArray("@csv-quellmark-file\r@csv-fielddef\r@csv-datalist\ra\rb\r") << 2;
    // "\n\na\n\n" gives three rows: an empty one, "a" and another empty one. The final LF only
    // ends the last line and adds no row.
    QTest::newRow("empty record lines") << head + "@csv-datalist\n\na\n\n" << 3;
    // The marker with nothing after it, not even a line end, means zero rows.
    QTest::newRow("no rows") << head + "@csv-datalist" << 0;
}

void TestTcsvList::lineEnds()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rows);
    writeAll(path("l.zwk"), content);
    TableFile t;
    QVERIFY(t.loadFromFile(path("l.zwk")));
    QCOMPARE(t.rowCount(), rows);
    QVERIFY(t.saveToFile(path("l2.zwk")));
    QByteArray expected = content;
    // CRLF is replaced before lone CR, so that one CRLF becomes one LF and not two. When the file
    // lacked a final line end, the save adds one.
    expected.replace("\r\n", "\n").replace('\r', '\n');
    if (!expected.endsWith('\n'))
        expected += '\n';
    QCOMPARE(readAll(path("l2.zwk")), expected);
}

void TestTcsvList::lineEndsAcrossReadBoundaries()
{
    // Large files are read in pieces. A CRLF whose CR ends one piece must still count as one
    // line end: put one on every power-of-two boundary from 1 MiB to 16 MiB.
    QByteArray data("@csv-quellmark-file\n@csv-fielddef\nFeldname\x08" "A\x01Nr\x08" "1\n@csv-datalist\n");
    QList<QByteArray> expected;
    QList<qsizetype> boundaries;
    // The five boundaries are at 1, 2, 4, 8 and 16 MiB.
    for (int shift = 20; shift <= 24; ++shift)
        boundaries << (qsizetype(1) << shift);
    const char* const ends[] = {"\n", "\r", "\r\n"};
    // Rows are added until the data passes 16 MiB by 4096 bytes, so the last boundary lies inside
    // the file.
    for (int i = 0; data.size() < (qsizetype(1) << 24) + 4096; ++i) {
        QByteArray row = "1\x08" + QByteArray::number(i) + QByteArray(90, 'y');
        // Ordinary rows take LF, CR and CRLF in turn, so all three forms occur between the
        // boundaries.
        QByteArray end = ends[i % 3];
        // A row can come within 200 bytes of the next boundary, and a row is about 100 bytes, so
        // the padding is never negative. The padding makes data plus row end at boundary - 1. The
        // CR then lands on byte boundary - 1 and the LF on the boundary itself.
        if (!boundaries.isEmpty() && data.size() + row.size() + 200 > boundaries.first()) {
            row += QByteArray(boundaries.takeFirst() - 1 - data.size() - row.size(), 'x');
            end = "\r\n";
        }
        data += row + end;
        expected << row;
    }
    // The last row has no line end and must still become a row.
    data += "1\x08zuletzt";
    expected << "1\x08zuletzt";
    writeAll(path("gross.zwk"), data);
    TableFile t;
    QVERIFY(t.loadFromFile(path("gross.zwk")));
    QCOMPARE(t.rowCount(), expected.size());
    // The rows are ASCII, so the stored bytes must equal the written ones exactly.
    QVERIFY(t.rows == expected);
}

void TestTcsvList::everyByteSurvives()
{
    QByteArray all;
    // These are the 254 byte values other than CR and LF, 0 and the separators 0x01 and 0x08 among
    // them.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all.append(char(b));
    // The bytes appear in a header line, inside a row value and as a whole row, so header lines
    // and rows must both come back unchanged.
    const QByteArray content = "@csv-quellmark-file\n@csv-fielddef\nFeldname\x08Text\x01Nr\x08" "1\n"
                               "@csv-Section:" + all + "\n@csv-datalist\n1\x08" + all + "\n" + all + "\n";
    writeAll(path("b.zwk"), content);
    TableFile t;
    QVERIFY(t.loadFromFile(path("b.zwk")));
    QVERIFY(t.saveToFile(path("c.zwk")));
    QCOMPARE(readAll(path("c.zwk")), content);
    // In memory the text is Unicode: 0x80 is the euro sign, 0xFC is ü, 0x81 stays U+0081.
    const QString v = t.rowText(1);
    QVERIFY(v.contains(QChar(0x20AC)));
    QVERIFY(v.contains(QChar(0xFC)));
    QVERIFY(v.contains(QChar(0x81)));
}

void TestTcsvList::randomFilesLoadAsTheirLines_data()
{
    // Each file is a few read chunks long. rows are converted straight into large blocks; text
    // of euro signs grows threefold, so blocks run full in mid-row and the row moves on.
    QTest::addColumn<int>("highBytePercent");
    // highBytePercent is the share of bytes drawn from 0x80 to 0xFF. longestLine is the upper
    // bound of a line's length.
    QTest::addColumn<int>("longestLine");
    QTest::newRow("mostly ASCII") << 3 << 300;
    QTest::newRow("mostly euro signs") << 90 << 3000;
    // Lines of up to 1.5 million bytes can be longer than a whole read chunk.
    QTest::newRow("a line longer than a read chunk") << 50 << 1500000;
    // Lengths of 0 to 3 make many empty lines, which brings up the CR-then-LF case handled below.
    QTest::newRow("short lines, many empty") << 20 << 3;
}

void TestTcsvList::randomFilesLoadAsTheirLines()
{
    QFETCH(int, highBytePercent);
    QFETCH(int, longestLine);
    // The seed comes from the row's data, so each row builds the same file on every run.
    QRandomGenerator rng(uint(highBytePercent * 7 + longestLine));
    QByteArray content("@csv-quellmark-file\n@csv-fielddef\nFeldname\x08" "A\x01Nr\x08" "1\n@csv-datalist\n");
    QByteArray expectedFile = content;
    QList<QByteArray> expected;
    const char* const ends[] = {"\n", "\r", "\r\n"};
    while (content.size() < 3 * 1024 * 1024) {
        // bounded(n) yields 0 to n - 1, so lengths run from 0 to longestLine.
        QByteArray line(qsizetype(rng.bounded(longestLine + 1)), Qt::Uninitialized);
        for (char& c : line) {
            if (int(rng.bounded(100)) < highBytePercent)
                c = char(rng.bounded(0x80, 0x100));
            else
                c = char(rng.bounded(1, 0x80));
            // Low bytes start at 1, never 0. CR and LF become 'x' so a line never splits.
            if (c == '\n' || c == '\r')
                c = 'x';
        }
        // A lone CR, then an empty line ended by LF, would read as one CRLF.
        const char* end = ends[rng.bounded(3)];
        // A lone CR followed by "\r\n" reads as two line ends, so the empty line still counts as a
        // line of its own.
        if (line.isEmpty() && content.endsWith('\r') && end[0] == '\n')
            end = "\r\n";
        content += line + end;
        // The saved file must hold each line's raw bytes with every line end turned into LF.
        expectedFile += line + '\n';
        // In memory each row is the UTF-8 of its Windows-1252 text, so high bytes grow to two or
        // three bytes.
        expected << cp1252::toUnicode(line).toUtf8();
    }
    writeAll(path("r.zwk"), content);
    TableFile t;
    QVERIFY(t.loadFromFile(path("r.zwk")));
    QCOMPARE(t.rowCount(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(t.rows.at(i) == expected.at(i), qPrintable(QString::number(i)));
    QVERIFY(t.saveToFile(path("r2.zwk")));
    QVERIFY(readAll(path("r2.zwk")) == expectedFile);

    // A load that keeps every third row sees each line as the full load holds it.
    TableFile some;
    qsizetype seen = 0;
    bool sameLines = true;
    // The third argument is called with the table being loaded and returns a predicate. The
    // predicate is offered each data line as the full load stores it, and the line is kept only
    // when it returns true.
    QVERIFY(some.loadFromFile(path("r.zwk"), QString(), [&](const TableFile&) {
        return [&](QByteArrayView line) {
            sameLines = sameLines && line == expected.at(seen);
            return seen++ % 3 == 0;
        };
    }));
    QVERIFY(sameLines);
    QCOMPARE(seen, expected.size());
    // The count rounds up: 10 lines keep 0, 3, 6 and 9, and (10 + 2) / 3 = 4.
    QCOMPARE(some.rowCount(), (expected.size() + 2) / 3);
    for (qsizetype i = 0; i < some.rowCount(); ++i)
        QVERIFY2(some.rows.at(i) == expected.at(3 * i), qPrintable(QString::number(i)));
}

void TestTcsvList::unrepresentableCharacter()
{
    TableFile t;
    t.newTable(str("Text"));
    t.appendRow(str("1[8]ü€ Ł 😀 x"));
    QVERIFY(t.saveToFile(path("u.zwk")));
    // ü and € have bytes in Windows-1252 (0xFC, 0x80). Ł and the emoji have none and are each
    // written as a single "?", the emoji too although it is two UTF-16 units.
    QVERIFY(readAll(path("u.zwk")).endsWith(bytes("1[8]\xFC\x80 ? ? x\n")));
    QVERIFY(t.loadFromFile(path("u.zwk")));
    // A reload reads the "?" back as it is; the lost characters do not return.
    QCOMPARE(t.value(QStringLiteral("Text"), 0), QStringLiteral("ü€ ? ? x"));
}

void TestTcsvList::otherHeaderLinesSurvive()
{
    const QByteArray content = bytes("@csv-quellmark-file\n@csv-Section:Druck\nBreite=10\n@csv-fielddef\n"
                                     "Feldname[8]A[1]Nr[8]1\n@csv-Ende\nirgendwas\n@csv-datalist\n1[8]a\n");
    writeAll(path("h.zwk"), content);
    TableFile t;
    // Required field B gets number 2 and is written at the start of the block. The header lines
    // before and after the block, "@csv-Ende" and "irgendwas" included, come back as they were.
    QVERIFY(t.loadFromFile(path("h.zwk"), str("B")));
    QVERIFY(t.saveToFile(path("h2.zwk")));
    QCOMPARE(readAll(path("h2.zwk")),
             bytes("@csv-quellmark-file\n@csv-Section:Druck\nBreite=10\n@csv-fielddef\nFeldname[8]B[1]Nr[8]2\n"
                   "Feldname[8]A[1]Nr[8]1\n@csv-Ende\nirgendwas\n@csv-datalist\n1[8]a\n"));
}

void TestTcsvList::failedSaveKeepsOldFile()
{
    writeAll(path("a.zwk"), bytes(kExample));
    TableFile t;
    QVERIFY(t.loadFromFile(path("a.zwk")));
    // With 20000 more rows the file is far larger than the 64 KiB limit set below.
    for (int i = 0; i < 20000; ++i)
        t.appendRow(str("1[8]") + QString::number(i) + str("[1]2[8]01.01.2011[1]3[8]1,00"));
    const auto rows = t.rows;
    // A file size limit makes the disk refuse the write half way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    // Only the soft limit is lowered, so the old value can be restored.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    QString message;
    try {
        t.saveToFile(path("a.zwk"));
    } catch (const FileError& e) {
        threw = true;
        message = e.text();
    }
    // The limit is restored before any check, so a failing check does not leave the later tests
    // under it.
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(threw);
    QVERIFY2(message.contains(QStringLiteral("konnte nicht geschrieben werden")), qPrintable(message));
    // A failed save must keep the old file's content, keep the rows in memory and leave no other
    // file in the folder.
    QCOMPARE(readAll(path("a.zwk")), bytes(kExample));
    QCOMPARE(t.rows, rows);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("a.zwk")});
    // With the limit gone the same table saves.
    QVERIFY(t.saveToFile(path("a.zwk")));
    TableFile back;
    QVERIFY(back.loadFromFile(path("a.zwk")));
    // The 2 loaded rows plus the 20000 appended.
    QCOMPARE(back.rowCount(), 20002);
}

void TestTcsvList::saveToMissingFolderThrows()
{
    TableFile t;
    t.newTable(str("A"));
    // A folder that does not exist and an empty path both throw FileError rather than returning
    // false.
    QVERIFY_THROWS_EXCEPTION(FileError, t.saveToFile(path("nicht/da.zwk")));
    QVERIFY_THROWS_EXCEPTION(FileError, t.saveToFile(QString()));
}

void TestTcsvList::partialLoadIsNeverSaved()
{
    writeAll(path("a.zwk"), bytes(kExample));
    TableFile t;
    // The filter looks fields up in the table being loaded, the required one included.
    QVERIFY(t.loadFromFile(path("a.zwk"), str("Text"), [](const TableFile& loading) {
        // Both references are looked up once, when the factory is called before any line is
        // offered. The required field Text is already defined then, so text is valid.
        return [&loading, datum = loading.fieldRef(QStringLiteral("Datum")),
                text = loading.fieldRef(QStringLiteral("Text"))](QByteArrayView line) {
            // Keeps only lines whose Datum item reads 05.01.2011. The value is read from the raw
            // line without building a row.
            return text.isValid() && loading.lineValueView(datum, line) == "05.01.2011";
        };
    }));
    QVERIFY(t.isPartial());
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(t.value(QStringLiteral("Aus"), 0), QStringLiteral("45,50"));
    QVERIFY(!t.fieldNumber(QStringLiteral("Text")).isEmpty());
    // Neither to its own file nor to another: the rows left out would be lost.
    for (const char* name : {"a.zwk", "b.zwk"}) {
        try {
            t.saveToFile(path(name));
            QFAIL("a partial table was saved");
        } catch (const FileError& e) {
            // The message is exactly what partialSaveText builds for the target path.
            QCOMPARE(e.text(), TableFile::partialSaveText(path(name)));
        }
    }
    QCOMPARE(readAll(path("a.zwk")), bytes(kExample));
    QVERIFY(!QFile::exists(path("b.zwk")));
    // A full load, or a new table, ends it.
    QVERIFY(t.loadFromFile(path("a.zwk")));
    QVERIFY(!t.isPartial());
    QCOMPARE(t.rowCount(), 2);
    QVERIFY(t.saveToFile(path("a.zwk")));
    // A filter that rejects every line gives a table with no rows. newTable afterwards clears the
    // partial state, so saving works again.
    QVERIFY(t.loadFromFile(path("a.zwk"), QString(), [](const TableFile&) { return [](QByteArrayView) { return false; }; }));
    QCOMPARE(t.rowCount(), 0);
    t.newTable(str("A"));
    QVERIFY(!t.isPartial());
    QVERIFY(t.saveToFile(path("b.zwk")));
}

void TestTcsvList::rowWriterLeavesCopiesAlone_data()
{
    // Loaded rows share blocks; the writer writes into them only where no copy can see it.
    // Rows that change length are written at once, or gathered and written in table order into
    // new blocks, the old block given back piece by piece.
    QTest::addColumn<QString>("copy");
    QTest::addColumn<bool>("gathered");
    const char* const copies[][2] = {{"no copy", "none"}, {"a row copied out", "row"}, {"a row twice in the list", "twice"},
                                     {"the list copied", "list"}, {"the table copied", "table"}, {"rows swapped", "swap"},
                                     {"a row removed", "remove"}, {"a row replaced", "replace"}};
    // Every copy case runs once for each way of writing grown rows, 16 rows in all.
    for (const bool gathered : {false, true})
        for (const auto& [name, copy] : copies)
            QTest::addRow("%s%s", name, gathered ? ", gathered" : "") << QString::fromLatin1(copy) << gathered;
}

void TestTcsvList::rowWriterLeavesCopiesAlone()
{
    QFETCH(QString, copy);
    QFETCH(bool, gathered);
    writeAll(path("a.zwk"), bytes("@csv-quellmark-file\n@csv-fielddef\nFeldname[8]Beleg[1]Nr[8]1\n"
                                  "Feldname[8]Aus[1]Nr[8]3\n@csv-datalist\n"
                                  "1[8]17[1]3[8]119,00\n1[8]18[1]3[8]45,50\n1[8]19\n1[8]20[1]3[8]1,00\n"));
    TableFile t;
    QVERIFY(t.loadFromFile(path("a.zwk")));
    // Deep copies: sharing the rows would keep the writer from writing in place.
    auto deep = [](const QList<QByteArray>& rows) {
        QList<QByteArray> d;
        for (const QByteArray& r : rows)
            d.append(QByteArray(r.constData(), r.size()));
        return d;
    };
    const QList<QByteArray> original = deep(t.rows);
    QByteArray row0;
    QList<QByteArray> list;
    TableFile table;
    // Each case gives row data a second owner, or moves rows within the list, before the writer
    // runs. What those owners see must not change.
    if (copy == u"row")
        row0 = t.rows.at(0);
    else if (copy == u"twice")
        t.rows.append(t.rows.at(0));
    else if (copy == u"list")
        list = t.rows;
    else if (copy == u"table")
        table = t;
    else if (copy == u"swap")
        t.rows.swapItemsAt(0, 1);
    else if (copy == u"remove")
        t.rows.removeAt(1);
    else if (copy == u"replace")
        t.rows[1] = bytes("1[8]21[1]3[8]45,50");
    // Expected rows are taken after the change, since twice, swap, remove and replace change what
    // each index holds.
    const QList<QByteArray> expectedBefore = deep(t.rows);

    // As long as the old value, shorter, new (and long), longer (and no amount).
    const QByteArray values[] = {"777,77", "4,5", QByteArray(300, 'x'), "drei \xE2\x82\xAC", "888,88"};
    // The values cycle by row index: as long as "119,00", shorter, 300 bytes, a text with
    // non-ASCII bytes, and again as long as the old value.
    auto valueOf = [&](int row) { return values[row % 5]; };
    const TableFile::FieldRef aus = t.fieldRef(QStringLiteral("Aus"));
    {
        TableRowWriter writer(t, gathered ? TableRowWriter::GrownRows::Gathered : TableRowWriter::GrownRows::EachAtOnce);
        for (int row = 0; row < t.rowCount(); ++row) {
            // A first value that changes the length, set again before it is written: the last counts.
            writer.setValueUtf8(aus, "1", row);
            writer.setValueUtf8(aus, valueOf(row), row);
            writer.setValueUtf8(aus, valueOf(row), row); // unchanged
        }
        // Gathered rows are written only here, before the writer leaves scope at the brace.
        writer.finish();
    }
    for (int row = 0; row < t.rowCount(); ++row) {
        QByteArray expected = expectedBefore.at(row);
        TableFile scratch;
        // Beleg, Nr2 and Aus get 1, 2 and 3, so Aus has the same number 3 as in the file. Setting
        // the value in this separate table gives the row text the writer must produce.
        scratch.newTable(str("Beleg[1]Nr2[1]Aus"));
        scratch.rows.append(expected);
        scratch.setValueUtf8(scratch.fieldRef(QStringLiteral("Aus")), valueOf(row), 0);
        QCOMPARE(t.rows.at(row), scratch.rows.at(0));
        // Each written row must still have a NUL after its last byte, also when it sits inside a
        // block shared with other rows.
        QCOMPARE(t.rows.at(row).constData()[t.rows.at(row).size()], '\0');
    }
    if (copy == u"row")
        QCOMPARE(row0, original.at(0));
    if (copy == u"list")
        QCOMPARE(list, original);
    if (copy == u"table")
        QCOMPARE(table.rows, original);
    // The deep copies still hold the file's text, so the writer changed no block they could see.
    QCOMPARE(original.at(0), bytes("1[8]17[1]3[8]119,00"));
    QCOMPARE(original.at(1), bytes("1[8]18[1]3[8]45,50"));
}

QTEST_GUILESS_MAIN(TestTcsvList)
#include "tst_tablefile.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Booking.h"
#include "core/base/Errors.h"
#include "core/model/LedgerFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// [1], [3], [5], [6] and [8] stand for the bytes 0x01, 0x03, 0x05, 0x06 and 0x08; \xNN are
// Windows-1252 bytes as the file holds them.
QByteArray bytes(const char* text)
{
    // The text is read as a C string up to its first zero byte, and each bracketed marker is then
    // replaced everywhere it occurs; for example "4[8]Papier[1]9[8]" becomes 4, byte 0x08, Papier,
    // byte 0x01, 9, byte 0x08.
    QByteArray b(text);
    b.replace("[1]", "\x01");
    b.replace("[3]", "\x03");
    b.replace("[5]", "\x05");
    b.replace("[6]", "\x06");
    b.replace("[8]", "\x08");
    return b;
}

// A ledger file with the sixteen fields, a field the program does not know ("Projekt", number
// 17) and the given record line (Windows-1252).
QByteArray ledgerFile(const QByteArray& row)
{
    // The header is two marker lines followed by one definition line per field, and the record
    // line comes after the data-list marker.
    QByteArray b("@csv-quellmark-file\n@csv-fielddef\n");
    int nr = 0;
    for (const QString& name : ledger::requiredFields() + QStringList{QStringLiteral("Projekt")})
        b += "Feldname\x08" + name.toLatin1() + "\x01Nr\x08" + QByteArray::number(++nr) + '\n';
    // The row goes in unchanged and ends with a newline, so a saved file must reproduce that
    // trailing newline to compare equal.
    return b + "@csv-datalist\n" + row + '\n';
}

// An unopenable file yields an empty array, so a missing output fails a comparison with any
// non-empty expected file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The tests read a row into a Booking, change or rewrite fields, store the booking back into the
// same TableFile and check the saved bytes.
class TestBooking : public QObject
{
    Q_OBJECT
private:
    // One temporary directory serves every test function; in.zwk and out.zwk are overwritten on
    // each use.
    QTemporaryDir m_dir;

    // Loads a ledger holding the one row.
    void load(TableFile& t, const QByteArray& file)
    {
        const QString path = m_dir.filePath(QStringLiteral("in.zwk"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        // The file is closed so the written bytes are on disk before loadLedger opens the same
        // path.
        f.close();
        QVERIFY(ledger::loadLedger(t, path));
    }
    QByteArray saved(const TableFile& t)
    {
        const QString path = m_dir.filePath(QStringLiteral("out.zwk"));
        // The old output is removed first, so a save that writes nothing leaves readAll empty
        // instead of returning an earlier test's file.
        QFile::remove(path);
        // The result of saveToFile is not checked here; the byte comparison in the caller catches
        // a failed save.
        t.saveToFile(path);
        return readAll(path);
    }

private Q_SLOTS:
    // Each row lists the expected text (item 4), date (item 2) and number of split parts (item 13)
    // that Booking reads from it; every row must also save back unchanged.
    void rowReadAndStoredBackIsByteIdentical_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("parts");
        QTest::newRow("items in the order of a new booking")
            << bytes("1[8]17[1]2[8]03.01.2011[1]4[8]Papier[1]5[8]119,00[1]10[8]4") << "Papier" << QDate(2011, 1, 3) << 0;
        // These are the same items as in the row above, reordered; storing must keep this order
        // and not sort the items by number.
        QTest::newRow("items in another order")
            << bytes("10[8]4[1]5[8]119,00[1]2[8]03.01.2011[1]4[8]Papier[1]1[8]17") << "Papier" << QDate(2011, 1, 3) << 0;
        // Item 17 is defined by the header but is not one of the required fields, and it must
        // survive the round trip in its place.
        QTest::newRow("a field the program does not know, amid the others")
            << bytes("2[8]03.01.2011[1]17[8]Umbau Halle[1]4[8]Papier") << "Papier" << QDate(2011, 1, 3) << 0;
        // Item 99 has no definition line at all and is still carried through unchanged.
        QTest::newRow("an item of a number the header does not define")
            << bytes("2[8]03.01.2011[1]99[8]alt[1]4[8]Papier") << "Papier" << QDate(2011, 1, 3) << 0;
        // Without item 2 the date is a null QDate; "9[8]" is an item with an empty value that must
        // stay as it is.
        QTest::newRow("most fields missing, one item without a value")
            << bytes("4[8]Papier[1]9[8]") << "Papier" << QDate() << 0;
        // An empty row gives empty text, a null date and no parts, and the file keeps its blank
        // record line.
        QTest::newRow("an empty row") << QByteArray() << QString() << QDate() << 0;
        // An impossible calendar date reads as a null QDate, but its text is still stored back
        // unchanged.
        QTest::newRow("a date that is no date") << bytes("2[8]31.02.2011[1]4[8]x") << "x" << QDate() << 0;
        // Item 3 holds the category and item 13 the parts: byte 0x05 separates cells and 0x06
        // separates parts, so this is two parts of eight cells each; \xFC is the Windows-1252 byte
        // in the file.
        QTest::newRow("a split booking with two parts")
            << bytes("3[8]Splittbuchung[1]2[8]05.01.2011[1]13[8]Sekt[5]Geschenke:Kunden[5]30[5]30[5]0,00[5][5]"
                     "Geschenke[5][6]Karte[5]B\xFCro:Porto[5]2[5]1,68[5]0,32[5]19[5][5][1]4[8]Feier")
            << "Feier" << QDate(2011, 1, 5) << 2;
        // Undefined Windows-1252 bytes such as 0x81 and 0x9D read as the control characters of the
        // same code, while 0x80 and 0x9F read as € and Ÿ; storing must give back the same bytes.
        QTest::newRow("characters at the edges of Windows-1252")
            << bytes("4[8]\x80 \x81\x8D\x8F\x90\x9D \x9F \xA0\xFF \xFC\xDF[1]16[8]M\xFCller & S\xF6hne")
            << QString::fromUtf8("€ \u0081\u008D\u008F\u0090\u009D Ÿ \u00A0ÿ üß") << QDate() << 0;
    }
    void rowReadAndStoredBackIsByteIdentical()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(int, parts);
        const QByteArray file = ledgerFile(row);
        TableFile t;
        load(t, file);
        // fromRow reads row 0, the single record line of the loaded file.
        Booking b = Booking::fromRow(t, 0);
        QCOMPARE(b.text(), text);
        QCOMPARE(b.date(), date);
        QCOMPARE(b.parts().size(), parts);
        // Setting every known field to what it holds changes nothing either.
        for (const QString& name : ledger::requiredFields())
            b.setValue(name, b.value(name));
        // The booking is written back into row 0, and the whole saved file is compared, so the
        // header and the unknown items are checked too.
        b.storeInto(t, 0);
        QCOMPARE(saved(t), file);
    }

    // Each row gives a field name, a new value and the record line expected after setting it
    // through a Booking.
    void changingOneFieldChangesOnlyThatItem_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        // The items are deliberately out of number order, with the unknown item 17 second.
        const QByteArray row = bytes("1[8]17[1]17[8]Halle[1]5[8]119,00[1]2[8]03.01.2011");
        QTest::newRow("an item amid others keeps its place")
            << row << "Aus" << "1.190,00" << bytes("1[8]17[1]17[8]Halle[1]5[8]1.190,00[1]2[8]03.01.2011");
        QTest::newRow("a field without an item goes to the end")
            << row << "Empfaenger" << "Post" << bytes("1[8]17[1]17[8]Halle[1]5[8]119,00[1]2[8]03.01.2011[1]16[8]Post");
        QTest::newRow("the field the program does not know")
            << row << "Projekt" << "Lager" << bytes("1[8]17[1]17[8]Lager[1]5[8]119,00[1]2[8]03.01.2011");
        QTest::newRow("an empty value where there is no item adds none") << row << "AfA" << "" << row;
        QTest::newRow("an empty value keeps the item, empty")
            << row << "Aus" << "" << bytes("1[8]17[1]17[8]Halle[1]5[8][1]2[8]03.01.2011");
        // A name that the header does not define is silently ignored; it adds nothing and throws
        // nothing.
        QTest::newRow("a field the table does not define is not written") << row << "Kostenstelle" << "4" << row;
        QTest::newRow("the name in other letter case") << row << "datum" << "04.01.2011"
                                                       << bytes("1[8]17[1]17[8]Halle[1]5[8]119,00[1]2[8]04.01.2011");
        QTest::newRow("field 1 is not taken for the end of item 17")
            << bytes("17[8]x[1]1[8]y") << "Beleg" << "z" << bytes("17[8]x[1]1[8]z");
        QTest::newRow("characters at the edges of Windows-1252")
            << row << "Buchungstext" << QString::fromUtf8("€ Ÿ ÿ \u0081")
            << bytes("1[8]17[1]17[8]Halle[1]5[8]119,00[1]2[8]03.01.2011[1]4[8]\x80 \x9F \xFF \x81");
    }
    void changingOneFieldChangesOnlyThatItem()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        TableFile t;
        load(t, ledgerFile(row));
        Booking b = Booking::fromRow(t, 0);
        b.setValue(field, value);
        b.storeInto(t, 0);
        // The expected line goes through the same header builder, so the whole saved file can be
        // compared.
        QCOMPARE(saved(t), ledgerFile(expected));
        // The table's own setValue gives the same line.
        TableFile plain;
        load(plain, ledgerFile(row));
        // TableFile::setValue edits row 0 directly, without a Booking, and the two edited rows
        // must hold the same bytes.
        plain.setValue(field, value, 0);
        QCOMPARE(t.rows.at(0), plain.rows.at(0));
    }

    void refusedValueLeavesTheBookingUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        // Line breaks and the two separator bytes would split the record line or its items, so
        // these values must be refused.
        QTest::newRow("line feed") << QStringLiteral("a\nb");
        QTest::newRow("carriage return") << QStringLiteral("a\rb");
        QTest::newRow("item separator") << QStringLiteral("a\x01" "b");
        QTest::newRow("value separator") << QStringLiteral("a\x08" "b");
    }
    void refusedValueLeavesTheBookingUnchanged()
    {
        QFETCH(QString, value);
        TableFile t;
        load(t, ledgerFile(bytes("4[8]Papier")));
        Booking b = Booking::fromRow(t, 0);
        // Both the text field and the payee field are checked, and for payee both setting and
        // appending.
        QVERIFY_THROWS_EXCEPTION(ZwError, b.setValue(fields::text, value));
        QVERIFY_THROWS_EXCEPTION(ZwError, b.setValue(fields::payee, value));
        QVERIFY_THROWS_EXCEPTION(ZwError, b.appendValue(fields::payee, value));
        // The line is unchanged after the exceptions, so each value is checked before anything is
        // written into it.
        QCOMPARE(b.line(), bytes("4[8]Papier"));
    }

    // A new booking built field by field has the line the table's appendValue builds.
    void newBookingHasTheFieldsInTheOrderTheyWereAdded()
    {
        TableFile t;
        // newLedger gives the table its header, which Booking(t) uses to find field numbers.
        ledger::newLedger(t);
        Booking b(t);
        QString line;
        const QList<QPair<const char*, QString>> values{{fields::receipt, "17"},
                                                         {fields::date, "03.01.2011"},
                                                         {fields::usefulLife, ""},
                                                         {fields::text, QString::fromUtf8("Bürobedarf €")},
                                                         {fields::id, "4"}};
        for (const auto& [field, value] : values) {
            b.appendValue(field, value);
            t.appendValue(line, field, value);
        }
        // lineText is compared with the line that TableFile::appendValue builds from the same
        // sequence of calls.
        QCOMPARE(b.lineText(), line);
        // In memory the line holds UTF-8 (ü as C3 BC, € as E2 82 AC); Windows-1252 is used only in
        // the file, as the row tests show.
        QCOMPARE(b.line(), bytes("1[8]17[1]2[8]03.01.2011[1]4[8]B\xC3\xBCrobedarf \xE2\x82\xAC[1]10[8]4"));
        // The new ledger has no rows, so the booking becomes row 0.
        b.appendTo(t);
        QCOMPARE(Booking::fromRow(t, 0), b);
        // Reading a row index past the end gives a booking with an empty line and does not throw.
        QCOMPARE(Booking::fromRow(t, 1).line(), QByteArray()); // no such row
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<double>("value"); // the strict value, or the lenient one when strict fails
        // amount parses strictly with a decimal comma and returns no value when that fails.
        QTest::newRow("decimal comma") << "119,50" << true << 119.5;
        QTest::newRow("negative") << "-3,00" << true << -3.0;
        // A decimal point fails the strict parse, and the lenient value is 0 as well.
        QTest::newRow("a point is never valid") << "119.50" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, strict);
        QFETCH(double, value);
        TableFile t;
        ledger::newLedger(t);
        Booking b(t);
        b.setValue(fields::expense, text);
        // has_value matches the strict column: an empty optional for "119.50" and for an empty
        // text.
        QCOMPARE(b.amount(fields::expense).has_value(), strict);
        if (strict)
            QCOMPARE(double(*b.amount(fields::expense)), value);
        // amountOrZero gives the strict value when there is one, otherwise the lenient one, which
        // is 0 in both failing rows.
        QCOMPARE(double(b.amountOrZero(fields::expense)), value);
    }

    void parts_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QList<QStringList>>("cells");
        QTest::addColumn<bool>("sameBytes"); // storing the parts read gives the stored text again
        // A part has eight cells; empty cells stay as empty strings.
        const QStringList sekt{"Sekt", "Geschenke:Kunden", "30", "30", "0,00", "", "Geschenke", ""};
        const QStringList karte{"Karte", QString::fromUtf8("Büro:Porto"), "2", "1,68", "0,32", "19", "", "3"};
        QTest::newRow("no parts") << QByteArray() << QList<QStringList>{} << true;
        // The stored text is UTF-8 here because setValue takes a QString built with fromUtf8.
        QTest::newRow("two parts of eight cells")
            << bytes("Sekt[5]Geschenke:Kunden[5]30[5]30[5]0,00[5][5]Geschenke[5][6]Karte[5]B\xC3\xBCro:Porto[5]2[5]1,68[5]0,32[5]19[5][5]3")
            << QList<QStringList>{sekt, karte} << true;
        // A part with only three cells reads as eight, and storing writes all eight, so the bytes
        // differ from the input.
        QTest::newRow("a part of fewer cells reads the missing ones as empty")
            << bytes("Sekt[5]Geschenke:Kunden[5]30")
            << QList<QStringList>{{"Sekt", "Geschenke:Kunden", "30", "", "", "", "", ""}} << false;
        // A trailing 0x06 gives a second part of eight empty cells, which is not written back the
        // same way.
        QTest::newRow("a trailing part separator is an empty part")
            << bytes("Sekt[5]Geschenke:Kunden[5]30[5]30[5]0,00[5][5]Geschenke[5][6]")
            << QList<QStringList>{sekt, QStringList(8)} << false;
    }
    void parts()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QList<QStringList>, cells);
        QFETCH(bool, sameBytes);
        TableFile t;
        ledger::newLedger(t);
        Booking b(t);
        b.setValue(fields::parts, QString::fromUtf8(stored));
        QList<QStringList> read;
        for (const BookingPart& p : b.parts())
            read.append(p.cells());
        QCOMPARE(read, cells);
        // Gross is cell 2 of a part; with no parts, both value(0) calls give defaults and compare
        // as empty.
        QCOMPARE(b.parts().value(0).cell(BookingPart::Gross), cells.value(0).value(2));
        Booking again(t);
        // Storing the parts that were read must give equal parts, even in the rows where the bytes
        // differ.
        again.setParts(b.parts());
        QCOMPARE(again.valueView(fields::parts) == QByteArrayView(stored), sameBytes);
        QCOMPARE(again.parts(), b.parts());
    }

    // Cells may not contain the cell separator 0x05 or the part separator 0x06, and setParts
    // refuses the whole list if any cell does.
    void separatorInAPartCellIsRefused()
    {
        TableFile t;
        ledger::newLedger(t);
        Booking b(t);
        BookingPart p;
        p.setCell(BookingPart::Text, QStringLiteral("a\x05" "b"));
        QVERIFY_THROWS_EXCEPTION(ZwError, b.setParts({p}));
        p.setCell(BookingPart::Text, QStringLiteral("a\x06" "b"));
        QVERIFY_THROWS_EXCEPTION(ZwError, b.setParts({p}));
        // After both refusals the line is still empty, so nothing was written before the check.
        QCOMPARE(b.line(), QByteArray());
    }

    void attachments_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("sameBytes"); // the files read are stored as they were
        // Entries are joined with byte 0x03 and kept as UTF-8 in the line.
        QTest::newRow("two entries joined by the character 3")
            << QStringList{"/home/u/a.pdf", QString::fromUtf8("/home/u/Quittung ü.jpg")}
            << bytes("/home/u/a.pdf[3]/home/u/Quittung \xC3\xBC.jpg") << true;
        QTest::newRow("no entries: empty text") << QStringList{} << QByteArray() << true;
        QTest::newRow("one full path") << QStringList{"/home/anna/Belege/Quittung 1.pdf"}
                                       << QByteArray("/home/anna/Belege/Quittung 1.pdf") << true;
        // Duplicate paths are kept, both when read and when stored.
        QTest::newRow("the same path twice") << QStringList{"/b/x.jpg", "/b/x.jpg"} << bytes("/b/x.jpg[3]/b/x.jpg")
                                             << true;
        // Reading drops the empty entry after the trailing 0x03, so storing the one entry gives
        // "/a" without it.
        QTest::newRow("a trailing separator adds no entry") << QStringList{"/a"} << bytes("/a[3]") << false;
    }
    void attachments()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, stored);
        QFETCH(bool, sameBytes);
        TableFile t;
        ledger::newLedger(t);
        Booking b(t);
        b.setValue(fields::attachments, QString::fromUtf8(stored));
        QCOMPARE(b.attachments(), files);
        Booking again(t);
        again.setAttachments(files);
        // Whether setAttachments reproduces the stored bytes depends on the row: false only for
        // the trailing separator.
        QCOMPARE(again.valueView(fields::attachments) == QByteArrayView(stored), sameBytes);
    }
};

// The tests need an event loop but no GUI, so a QCoreApplication is used.
QTEST_GUILESS_MAIN(TestBooking)
#include "tst_booking.moc"

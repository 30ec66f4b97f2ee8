// SPDX-License-Identifier: GPL-3.0-or-later
// Renaming a category in the bookings and the field editor's store: saved at once, and on a
// failed save the bookings are as the file holds them.
#include "support/LedgerBuilder.h"

#include "commands/BookingEdits.h"
#include "core/base/Errors.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Column name shared by the rename test's sort, lookups on disk and the sort-state checks.
const QString kKat = QStringLiteral("Kategorie");

// One booking as UTF-8 text, in the order date, category, amount out, ID; the ID is also reused to
// build the booking text.
struct Booking
{
    const char* datum;
    const char* kategorie;
    const char* aus;
    const char* id;
};

// Appends the bookings to an empty ledger in list order, so row numbers match list positions;
// Netto copies Aus, and the text is "Text <id>", e.g. id "x" gives "Text x".
TableFile ledgerWith(const QList<Booking>& bookings)
{
    TableFile t = ledgerOf({});
    for (const Booking& b : bookings)
        addBooking(t, {{"Datum", QString::fromUtf8(b.datum)},
                       {"Kategorie", QString::fromUtf8(b.kategorie)},
                       {"Buchungstext", QStringLiteral("Text %1").arg(QString::fromUtf8(b.id))},
                       {"Aus", QString::fromUtf8(b.aus)},
                       {"Netto", QString::fromUtf8(b.aus)},
                       {"ID", QString::fromUtf8(b.id)}});
    return t;
}

// The temporary directory owns the ledger file and removes it with the fixture, so tests never
// share a file.
struct Fixture
{
    QTemporaryDir dir;
    Book book;
    bookings::Env env;

    explicit Fixture(const QList<Booking>& bookings)
    {
        book.table = ledgerWith(bookings);
        book.fileName = dir.filePath(QStringLiteral("test.zwk"));
        book.dataDir = dir.path();
        // A fixed clock gives recalc the same time on every run, so the computed balances stay
        // stable.
        env.now = QDateTime(QDate(2011, 12, 31), QTime(12, 0));
        book.sorted.sortBy(book.table, QStringLiteral("Datum"));
        bookings::recalc(book, env.now);
        // The start state is written before any edit, so the disk holds a known baseline to
        // compare against.
        book.table.saveToFile(book.fileName);
    }
    // Reloads the file on each call, so checks see what was actually written, not the table in
    // memory.
    TableFile onDisk() const
    {
        TableFile t;
        t.loadFromFile(book.fileName, ledger::requiredFieldList());
        return t;
    }
    // A ledger whose folder is gone cannot be written.
    void breakFile() { book.fileName = dir.filePath(QStringLiteral("weg/test.zwk")); }
};

} // namespace

class TestBookingEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Renaming "Büro" hits both "Büro" and the subcategory "Büro:Porto" but not "Reise", so two
    // rows change; the ascending category sort set beforehand must survive the rename.
    void renameSavesAndKeepsTheSortState()
    {
        Fixture f({{"03.01.2011", "Büro:Porto", "20,00", "1"}, {"10.02.2011", "Reise", "5,00", "2"},
                   {"01.03.2011", "Büro", "1,00", "3"}});
        f.book.sorted.downSort = false;
        f.book.sorted.sortBy(f.book.table, kKat);
        QCOMPARE(bookings::renameCategory(f.book, QStringLiteral("Büro"), QStringLiteral("Office"), f.env), std::optional<int>(2));
        QCOMPARE(f.onDisk().value(kKat, 0), QStringLiteral("Office:Porto"));
        QCOMPARE(f.onDisk().value(kKat, 2), QStringLiteral("Office"));
        QCOMPARE(f.book.sorted.sortField, kKat);
        QVERIFY(!f.book.sorted.downSort);
        // The list is sorted by the new texts: Office, Office:Porto, Reise.
        QCOMPARE(f.book.sorted.rowAt(0), 2);
        QCOMPARE(f.book.sorted.rowAt(2), 1);
        // The balance follows date order, not the category sort: -20,00, then -25,00, then -26,00
        // on row 2, the latest booking.
        QCOMPARE(f.book.table.value(QStringLiteral("Bestand"), 2), QStringLiteral("-26,00"));
    }

    // A rename whose save fails must leave the rows exactly as loaded, both when writing throws
    // and when the user cancels the file name dialog.
    void renameThatIsNotStoredChangesNothing()
    {
        Fixture f({{"03.01.2011", "Büro:Porto", "20,00", "1"}});
        const QList<QByteArray> before = f.book.table.rows;
        f.breakFile();
        QString message;
        try {
            bookings::renameCategory(f.book, QStringLiteral("Büro"), QStringLiteral("Office"), f.env);
        } catch (const FileError& e) {
            message = e.text();
        }
        // The thrown text may carry a prefix, so only its ending is checked.
        QVERIFY(message.endsWith(QStringLiteral("Die Änderung wurde nicht gespeichert.")));
        QCOMPARE(f.book.table.rows, before);

        // An unnamed ledger whose save dialog is cancelled: nothing stored either.
        f.book.fileName = QStringLiteral("unbenannt");
        // An empty optional stands for a cancelled dialog; renameCategory then returns no count
        // instead of throwing.
        f.env.save.askFileName = [](const QString&) { return std::optional<QString>(); };
        QCOMPARE(bookings::renameCategory(f.book, QStringLiteral("Büro"), QStringLiteral("Office"), f.env), std::optional<int>());
        QCOMPARE(f.book.table.rows, before);
    }

    // Each row gives a field, a value and the expected refusal text; an empty text means the value
    // is accepted.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("a valid date") << "Datum" << "28.02.2011" << "";
        QTest::newRow("an impossible date") << "Datum" << "31.02.2011"
                                            << "Feld Datum: \"31.02.2011\" ist kein gültiges Datum.";
        QTest::newRow("an empty date") << "Datum" << "" << "Feld Datum: \"\" ist kein gültiges Datum.";
        QTest::newRow("an amount with decimal comma") << "Aus" << "12,5" << "";
        QTest::newRow("an amount with a point") << "Aus" << "12.50" << "Feld Aus: \"12.50\" ist keine gültige Zahl.";
        QTest::newRow("a net amount that is text") << "Netto" << "zehn"
                                                   << "Feld Netto: \"zehn\" ist keine gültige Zahl.";
        QTest::newRow("an empty VAT") << "MWSt" << "" << "";
        QTest::newRow("the booking's own ID") << "ID" << "1" << "";
        // Row 1 already holds ID 2, so giving it to row 0 clashes, while row 0's own ID 1 passes.
        QTest::newRow("another booking's ID") << "ID" << "2" << "Feld ID: Die ID 2 hat bereits eine andere Buchung.";
        QTest::newRow("a free text field") << "Buchungstext" << "12.50" << "";
    }
    void fieldChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const TableFile t = ledgerWith({{"03.01.2011", "Büro", "20,00", "1"}, {"04.01.2011", "Büro", "20,00", "2"}});
        // Checks these values as an edit of row 0. An accepted value throws nothing, so refused
        // stays empty and matches the empty expectation.
        const bookings::FieldValues values{{QStringLiteral("Datum"), QStringLiteral("03.01.2011")}, {field, value}};
        QString refused;
        try {
            bookings::checkFieldValues(t, 0, values);
        } catch (const ConvertError& e) {
            refused = e.text();
        }
        QCOMPARE(refused, message);
    }

    // Values are filled from fieldDefs in order, so indices 1, 4 and 9 rely on the column order
    // that ledgerOf creates.
    void fieldValuesAreStoredAsTyped()
    {
        Fixture f({{"03.01.2011", "Büro", "20,00", "1"}, {"04.01.2011", "Büro", "10,00", "2"}});
        f.book.lastId = 2;
        bookings::FieldValues values;
        for (const TableFieldDef& d : f.book.table.fieldDefs)
            values.append({d.name, f.book.table.value(d.name, 0)});
        values[4].second = QStringLiteral("12,5"); // Aus
        values[9].second = QStringLiteral("40");   // ID
        values[1].second = QStringLiteral("05.01.2011");
        QStringList badIds;
        const std::optional<int> gridRow = bookings::storeFieldValues(f.book, 0, values, f.env,
                                                                      [&](const QString& t) { badIds << t; });
        QVERIFY(gridRow);
        // The amount keeps its typed form "12,5" and is not reformatted, and Netto keeps 20,00
        // because only Aus was edited.
        QCOMPARE(f.onDisk().value(QStringLiteral("Aus"), 0), QStringLiteral("12,5"));
        QCOMPARE(f.onDisk().value(QStringLiteral("Netto"), 0), QStringLiteral("20,00"));
        // Storing ID 40 raises lastId from 2 to 40.
        QCOMPARE(f.book.lastId, qint64(40));
        QVERIFY(badIds.isEmpty());
        // Now later than the other booking: the list and the balance follow.
        QCOMPARE(f.book.sorted.rowOfGridRow(*gridRow), 0);
        // Row 0, now dated 05.01, comes after the 10,00 booking: -10,00 - 12,50 = -22,50.
        QCOMPARE(f.book.table.value(QStringLiteral("Bestand"), 0), QStringLiteral("-22,50"));

        f.breakFile();
        const QList<QByteArray> before = f.book.table.rows;
        values[4].second = QStringLiteral("99,00");
        // A second store into the folder that no longer exists must throw and leave the rows as
        // they were.
        QVERIFY_THROWS_EXCEPTION(FileError, bookings::storeFieldValues(f.book, 0, values, f.env, {}));
        QCOMPARE(f.book.table.rows, before);
    }

    // Rows with IDs "x" and "" and the new "7a" all fail to give a valid ID, and the callback
    // receives a single message listing their texts.
    void badIdsAfterAStoreMakeOneMessage()
    {
        Fixture f({{"03.01.2011", "Büro", "20,00", "1"}, {"04.01.2011", "Büro", "10,00", "x"},
                   {"05.01.2011", "Büro", "5,00", ""}});
        bookings::FieldValues values;
        for (const TableFieldDef& d : f.book.table.fieldDefs)
            values.append({d.name, f.book.table.value(d.name, 0)});
        values[9].second = QStringLiteral("7a"); // ID
        QStringList messages;
        bookings::storeFieldValues(f.book, 0, values, f.env, [&](const QString& m) { messages << m; });
        QCOMPARE(f.onDisk().value(QStringLiteral("ID"), 0), QStringLiteral("7a"));
        // Row 0 still reads "Text 1" because its text was built from its first ID, and the empty
        // ID leaves "Text " with a trailing space.
        QCOMPARE(messages, QStringList{QStringLiteral("3 Buchungen haben keine gültige ID:\nText 1\nText x\nText ")});
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TestBookingEdits)
#include "tst_bookingedits.moc"

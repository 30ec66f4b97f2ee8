// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/UnwritableFolder.h"
#include "commands/AttachmentCommands.h"
#include "commands/BookingEdits.h"
#include "commands/BookingCommands.h"
#include "core/accounting/TotalsTexts.h"
#include "core/model/LedgerFile.h"
#include "core/base/Errors.h"

#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <utility>

using namespace bookings;

namespace {

using Fields = std::initializer_list<std::pair<const char*, QString>>;

// A new ledger in its own temporary folder, to be saved there as test.zwk. env.now is fixed at
// 31.12.2011, 12:00, so nothing depends on the real clock.
struct Fixture
{
    QTemporaryDir dir;
    Book book;
    Env env;

    Fixture()
    {
        ledger::newLedger(book.table);
        book.fileName = dir.filePath(QStringLiteral("test.zwk"));
        book.dataDir = dir.path();
        // failedSaveUndoesCommand() checks that a failed save leaves this date as set here.
        book.lastBookingDate = QDate(2011, 5, 2);
        env.now = QDateTime(QDate(2011, 12, 31), QTime(12, 0));
    }
    // Builds a row from the given items in the given order and returns its index; fields not given
    // are simply absent from the row.
    int add(Fields fields)
    {
        QString line;
        for (const auto& [name, value] : fields)
            book.table.appendValue(line, QLatin1String(name), value);
        book.table.appendRow(line);
        return book.table.rowCount() - 1;
    }
    // Older ledgers may define the income field.
    void addEinField()
    {
        // The definition in its raw file form: name Ein, number 17, separated by 0x01, each name
        // from its value by 0x08.
        book.table.addFieldDef(QStringLiteral("feldname\x08" "Ein\x01nr\x08" "17"));
    }
    // Sorts the list by the field and recalculates the totals with the fixed time; commands expect
    // list and totals to be set up first.
    void sort(const QString& field = QStringLiteral("Datum"))
    {
        book.sorted.sortBy(book.table, field);
        recalc(book, env.now);
    }
    QString value(const char* field, int row) const { return book.table.value(QLatin1String(field), row); }
    // The ledger as it is on disk.
    TableFile onDisk() const
    {
        TableFile t;
        // QVERIFY returns from the function it sits in; inside the lambda it cannot stop onDisk()
        // from returning its table.
        [&] { QVERIFY(t.loadFromFile(book.fileName, ledger::requiredFieldList())); }();
        return t;
    }
};

// A booking dated 3.5.2011 whose net and VAT come from netAndVat() for the same amount and rate.
BookingInput bill(const QString& text, const QString& amount, const QString& rate = QString())
{
    BookingInput d;
    d.datum = QDate(2011, 5, 3);
    d.buchungstext = text;
    d.betrag = amount;
    d.rate = rate;
    const NetVat nv = netAndVat(amount, rate);
    d.netto = nv.netto;
    d.mwst = nv.mwst;
    return d;
}

} // namespace

class TestBookings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void netAndVat_data();
    void netAndVat();
    void netAndVatRejectsBadNumbers_data();
    void netAndVatRejectsBadNumbers();
    void nextReceiptNumber_data();
    void nextReceiptNumber();
    void recordLineHasFieldsInOrder();
    void bookingWithoutRate();
    void newBookingsCountIdsUpAndSave();
    void newBookingRemembersDateAndNewPayee();
    void newBookingIsSelectedAndSortStateKept();
    void editKeepsIdAndAttachments();
    void editSelectsFirstRowWithTheId_data();
    void editSelectsFirstRowWithTheId();
    void newSplitSumsParts();
    void convertToSplitKeepsIdAndAttachments();
    void deleteOnlyBooking();
    void deleteKeepsOthers();
    void commandsAgreeWithRebuiltListAndFullCalculation_data();
    void commandsAgreeWithRebuiltListAndFullCalculation();
    void fileHoldsTheBalanceAfterEveryCommand_data();
    void fileHoldsTheBalanceAfterEveryCommand();
    void failedSaveUndoesCommand_data();
    void failedSaveUndoesCommand();
    void cancelledSaveDialogUndoesCommand();
    void templates();
    void completion_data();
    void completion();
};

// The amount is gross, and net plus VAT add up to it. For example, 119 at 19 % gives 119 / 1,19 =
// 100,00 net and 19,00 VAT, and 10 at 7 % gives 10 / 1,07 = 9,3458, so 9,35 net and 0,65 VAT.
void TestBookings::netAndVat_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("net");
    QTest::newRow("119 at 19 %") << "119" << "19" << "19,00" << "100,00";
    QTest::newRow("10 at 7 %") << "10" << "7" << "0,65" << "9,35";
    QTest::newRow("100 at 19 %") << "100" << "19" << "15,97" << "84,03";
    QTest::newRow("100 at 7 %") << "100" << "7" << "6,54" << "93,46";
    // Without a rate the net is the amount exactly as typed, not formatted to two decimals.
    QTest::newRow("no rate keeps the amount as typed") << "100" << "" << "0,00" << "100";
    QTest::newRow("no amount") << "" << "19" << "0,00" << "0,00";
    QTest::newRow("rate 0") << "12,5" << "0" << "0,00" << "12,50";
    // The thousands point is dropped first: 1428 / 1,19 = 1200,00 net and 228,00 VAT.
    QTest::newRow("thousands point") << "1.428,00" << "19" << "228,00" << "1200,00";
    QTest::newRow("thousands point without rate: net without the point") << "1.428,00" << "" << "0,00" << "1428,00";
}

void TestBookings::netAndVat()
{
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    const NetVat nv = bookings::netAndVat(amount, rate);
    QTEST(nv.mwst, "vat");
    QTEST(nv.netto, "net");
}

// A point is read only as a thousands point in a grouped amount such as 1.428,00; forms like "1.5"
// are refused instead of guessed. Rates must be whole numbers.
void TestBookings::netAndVatRejectsBadNumbers_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("message");
    QTest::newRow("a point in the amount") << "1.5" << "19" << "\"1.5\" is an invalid float";
    QTest::newRow("a decimal point is ambiguous") << "12.50" << "" << "\"12.50\" is an invalid float";
    QTest::newRow("letters without a rate") << "abc" << "" << "\"abc\" is an invalid float";
    QTest::newRow("a rate with decimals") << "100" << "7,5" << "\"7,5\" is an invalid integer";
}

void TestBookings::netAndVatRejectsBadNumbers()
{
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, message);
    try {
        bookings::netAndVat(amount, rate);
        QFAIL("no error");
    } catch (const ConvertError& e) {
        // The text is that of the ConvertError netAndVat() throws, quoting the input it could not
        // read.
        QCOMPARE(e.text(), message);
    }
}

void TestBookings::nextReceiptNumber_data()
{
    QTest::addColumn<QStringList>("receipts");
    QTest::addColumn<qint64>("next");
    // The next receipt number is one above the largest whole-number receipt, or 1 when there is
    // none.
    QTest::newRow("empty ledger") << QStringList{} << qint64(1);
    QTest::newRow("texts are ignored") << QStringList{"7", "A12"} << qint64(8);
    QTest::newRow("no whole number at all") << QStringList{"A1", "", "2,5"} << qint64(1);
    // 12 and 3 give 13: the largest number counts, not the last one.
    QTest::newRow("largest, not last") << QStringList{"12", "3"} << qint64(13);
}

void TestBookings::nextReceiptNumber()
{
    QFETCH(QStringList, receipts);
    Fixture f;
    for (const QString& r : receipts)
        f.add({{"Beleg", r}, {"Datum", "01.01.2011"}});
    QTEST(bookings::nextReceiptNumber(f.book.table), "next");
}

void TestBookings::recordLineHasFieldsInOrder()
{
    Fixture f;
    // The balance before the booking is −10; the 119 expense brings Bestand to −10 − 119 = −129.
    f.book.totals = BalanceTotals{};
    f.book.totals->currentBalance = -10;
    // lastId 4: the new booking gets ID 5, and lastId rises to 5.
    f.book.lastId = 4;
    BookingInput d = bill(QStringLiteral("Papier"), QStringLiteral("119"), QStringLiteral("19"));
    d.beleg = QStringLiteral("3");
    d.empfaenger = QStringLiteral("Müller");
    d.euer = QStringLiteral("Büromaterial");
    d.afa = QStringLiteral("3");
    d.kategorie = QStringLiteral("Büro");
    d.unterkategorie = QStringLiteral("Papier");
    d.bildliste = QStringLiteral("/a.jpg");
    // true marks a new booking, which gets a fresh ID; false keeps the ID in d.id.
    const QString line = newRecordLine(f.book, d, true);
    // Field numbers of a new ledger: Beleg 1, Datum 2, Kategorie 3, Buchungstext 4, Aus 5, Netto 6,
    // MWSt 7, MWStProz 8, Bestand 9, ID 10, EUER 11, AfA 12, Bildliste 15, Empfaenger 16.
    const QStringList items = line.split(QChar(0x01));
    QStringList numbers, values;
    for (const QString& item : items) {
        numbers.append(item.section(QChar(0x08), 0, 0));
        values.append(item.section(QChar(0x08), 1));
    }
    // The items follow a fixed order that is not the field-number order, with the ID (10) last.
    // Kategorie joins main and sub category with a colon.
    QCOMPARE(numbers, (QStringList{"1", "2", "4", "16", "11", "12", "6", "8", "7", "3", "5", "9", "15", "10"}));
    QCOMPARE(values, (QStringList{"3", "03.05.2011", "Papier", "Müller", "Büromaterial", "3", "100,00", "19", "19,00",
                                  "Büro:Papier", "119,00", "-129", "/a.jpg", "5"}));
    QCOMPARE(f.book.lastId, qint64(5));

    // An edited booking keeps the ID it brings along.
    d.id = QStringLiteral("2");
    // With false the last item is still the ID, now the one d carries, and lastId stays at 5.
    QCOMPARE(newRecordLine(f.book, d, false).section(QChar(0x01), -1), QStringLiteral("10\x08") + "2");
    QCOMPARE(f.book.lastId, qint64(5));

    // A balance with float noise from a long sum is stored to the cent.
    f.book.totals->currentBalance = -5312773622.39999L;
    // Only this line remains, so value() reads its Bestand from row 0.
    f.book.table.rows.clear();
    f.book.table.rows.append(newRecordLine(f.book, d, false).toUtf8());
    // −5312773622.39999 − 119 = −5312773741.39999, stored to the cent and without a trailing zero
    // as −5312773741,4.
    QCOMPARE(f.value("Bestand", 0), QStringLiteral("-5312773741,4"));
}

void TestBookings::bookingWithoutRate()
{
    Fixture f;
    f.sort();
    storeNewBooking(f.book, bill(QStringLiteral("Büromaterial"), QStringLiteral("119")), f.env);
    QCOMPARE(f.value("Aus", 0), QStringLiteral("119,00"));
    QCOMPARE(f.value("Netto", 0), QStringLiteral("119"));
    QCOMPARE(f.value("MWSt", 0), QStringLiteral("0,00"));
    // With no rate, the MWStProz item is left out of the row altogether instead of being stored
    // empty.
    QVERIFY(!f.book.table.rowText(0).contains(QChar(0x01) + f.book.table.fieldNumber("MWStProz") + QChar(0x08)));

    // Thousands points are typed, not stored: every amount field reads back strictly.
    storeNewBooking(f.book, bill(QStringLiteral("Laptop"), QStringLiteral("1.428,00")), f.env);
    QCOMPARE(f.value("Aus", 1), QStringLiteral("1428,00"));
    QCOMPARE(f.value("Netto", 1), QStringLiteral("1428,00"));
}

void TestBookings::newBookingsCountIdsUpAndSave()
{
    Fixture f;
    f.add({{"Datum", "01.01.2011"}, {"Aus", "5,00"}, {"ID", "57"}});
    // lastId matches the highest ID in the table, so the new bookings get 58 and 59.
    f.book.lastId = 57;
    f.sort();
    BookingInput d = bill(QStringLiteral("a"), QStringLiteral("1"));
    d.beleg = QStringLiteral("1");
    storeNewBooking(f.book, d, f.env);
    d.beleg = QStringLiteral("2");
    d.betrag = QStringLiteral("2");
    storeNewBooking(f.book, d, f.env);
    QCOMPARE(f.value("ID", 1), QStringLiteral("58"));
    QCOMPARE(f.value("ID", 2), QStringLiteral("59"));
    QCOMPARE(f.book.sorted.count(), 3);
    // On disk at once, with the balance of the date-order calculation.
    const TableFile disk = f.onDisk();
    QCOMPARE(disk.rowCount(), 3);
    QCOMPARE(disk.value("ID", 2), QStringLiteral("59"));
    // In date order: −5 − 1 − 2 = −8,00 after the third booking.
    QCOMPARE(f.value("Bestand", 2), QStringLiteral("-8,00"));
    QCOMPARE(f.book.currentBalance(), -8.0L);
}

void TestBookings::newBookingRemembersDateAndNewPayee()
{
    Fixture f;
    f.book.payees = QStringList{QStringLiteral("müller gmbh")};
    f.sort();
    BookingInput d = bill(QStringLiteral("a"), QStringLiteral("1"));
    d.datum = QDate(2011, 7, 9);
    d.empfaenger = QStringLiteral("Müller GmbH");
    storeNewBooking(f.book, d, f.env);
    QCOMPARE(f.book.lastBookingDate, QDate(2011, 7, 9));
    // A payee already known in other letter case is not added again, and Empfaenger.dat is not
    // written.
    QCOMPARE(f.book.payees, QStringList{QStringLiteral("müller gmbh")});
    QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("Empfaenger.dat"))));

    d.empfaenger = QStringLiteral("Post");
    storeNewBooking(f.book, d, f.env);
    QCOMPARE(f.book.payees, (QStringList{QStringLiteral("müller gmbh"), QStringLiteral("Post")}));
    // A new payee is appended, and the list is written into the data folder.
    QVERIFY(QFile::exists(f.dir.filePath(QStringLiteral("Empfaenger.dat"))));
}

void TestBookings::newBookingIsSelectedAndSortStateKept()
{
    Fixture f;
    f.add({{"Beleg", "1"}, {"Datum", "01.01.2011"}, {"Aus", "5,00"}, {"ID", "2"}});
    f.add({{"Beleg", "2"}, {"Datum", "01.03.2011"}, {"Aus", "7,00"}, {"ID", "3"}});
    // downSort false shows the list bottom-up.
    f.book.sorted.downSort = false;
    f.sort();
    BookingInput d = bill(QStringLiteral("neu"), QStringLiteral("1"));
    d.datum = QDate(2011, 2, 1);
    // Bottom-up display: the middle booking of three is grid row 1.
    QCOMPARE(storeNewBooking(f.book, d, f.env), 1);
    QCOMPARE(f.book.sorted.sortField, QStringLiteral("Datum"));
    QCOMPARE(f.book.sorted.downSort, false);
    // The balance runs in date order: 5, then 1, then 7.
    QCOMPARE(f.value("Bestand", 2), QStringLiteral("-6,00"));
    QCOMPARE(f.value("Bestand", 1), QStringLiteral("-13,00"));

    // Sorted by amount, the user's order comes back after the date-order calculation.
    f.book.sorted.sortBy(f.book.table, QStringLiteral("Aus"));
    f.book.sorted.downSort = true;
    d.datum = QDate(2011, 1, 15);
    d.betrag = QStringLiteral("3");
    // A booking on 15.1. with 3: in date order 5, 3, 1, 7, so its Bestand is −8,00.
    const int g = storeNewBooking(f.book, d, f.env);
    QCOMPARE(f.book.sorted.sortField, QStringLiteral("Aus"));
    QCOMPARE(f.book.sorted.downSort, true);
    // The returned grid row leads back to table row 3, the new booking.
    QCOMPARE(f.book.sorted.rowOfGridRow(g), 3);
    QCOMPARE(f.value("Bestand", 3), QStringLiteral("-8,00"));
}

void TestBookings::editKeepsIdAndAttachments()
{
    Fixture f;
    const QString pics = QStringLiteral("/a.jpg") + QChar(0x03) + QStringLiteral("/b.jpg");
    f.add({{"Beleg", "1"}, {"Datum", "01.01.2011"}, {"Aus", "5,00"}, {"ID", "2"}});
    const int row = f.add({{"Beleg", "2"}, {"Datum", "01.03.2011"}, {"Aus", "7,00"}, {"ID", "9"},
                           {"Bildliste", pics}, {"Splittbuchung", "x"}, {"Bestand", "-99"}});
    f.book.lastId = 9;
    f.sort();
    // The dialog carries the ID and the attachment list of the booking it edits.
    BookingInput d = bill(QStringLiteral("geändert"), QStringLiteral("20"), QStringLiteral("19"));
    d.datum = QDate(2010, 12, 1);
    d.id = f.value("ID", row);
    d.bildliste = f.value("Bildliste", row);
    // The row is changed in place; the table keeps its size.
    const int g = storeEditedBooking(f.book, row, d, f.env);
    QCOMPARE(f.value("ID", row), QStringLiteral("9"));
    QCOMPARE(f.value("Bildliste", row), pics);
    QCOMPARE(f.value("Buchungstext", row), QStringLiteral("geändert"));
    // A field the dialog does not carry stays as it was.
    QCOMPARE(f.value("Splittbuchung", row), QStringLiteral("x"));
    QCOMPARE(f.value("Bestand", row), QStringLiteral("-20,00")); // now the earliest booking
    // Editing hands out no new ID.
    QCOMPARE(f.book.lastId, qint64(9));
    // Top-down by date, the booking moved to 1.12.2010 is now first.
    QCOMPARE(g, 0);
    QCOMPARE(f.onDisk().value("Buchungstext", row), QStringLiteral("geändert"));
}

void TestBookings::editSelectsFirstRowWithTheId_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("gridRow");
    // Grid top-down: row 0 (ID 17), row 1 (no ID), row 2 (ID 7), row 3 (ID 1), row 4 (ID 7),
    // row 5 (no ID); the edit keeps each date.
    QTest::newRow("an ID that begins another one") << 3 << "1" << 3;
    // Two rows share ID 7; the selection goes to the one higher in the grid, though the lower one
    // was edited.
    QTest::newRow("an ID two rows have: the upper one") << 4 << "7" << 2;
    // An empty ID selects the first row without an ID.
    QTest::newRow("no ID: the first row without one") << 5 << "" << 1;
}

void TestBookings::editSelectsFirstRowWithTheId()
{
    QFETCH(int, row);
    QFETCH(QString, id);
    QFETCH(int, gridRow);
    Fixture f;
    const QStringList ids{"17", "", "7", "1", "7", ""};
    // Row i is dated (i+1).01.2011, so date order and table order agree.
    for (int i = 0; i < ids.size(); ++i)
        f.add({{"Datum", QStringLiteral("0%1.01.2011").arg(i + 1)}, {"Aus", "1,00"}, {"ID", ids.at(i)}});
    f.sort();
    BookingInput d = bill(QStringLiteral("Neu"), QStringLiteral("2"));
    // The edit keeps each row's date, so the grid order does not change.
    d.datum = QDate(2011, 1, row + 1);
    d.id = id;
    QCOMPARE(storeEditedBooking(f.book, row, d, f.env), gridRow);
}

void TestBookings::newSplitSumsParts()
{
    Fixture f;
    f.book.lastId = 57;
    f.sort();
    SplitInput s;
    s.beleg = QStringLiteral("12");
    s.datum = QDate(2011, 4, 1);
    s.beschreibung = QStringLiteral("Einkauf");
    s.empfaenger = QStringLiteral("Markt");
    s.summe = QStringLiteral("120");
    s.parts = {{"Papier", "Büro:Papier", "100", "84,03", "15,97", "19", "Büromaterial", ""},
               {"Toner", "Büro:", "20", "16,81", "3,19", "19", "Büromaterial", "3"}};
    // Grid row 0, since it is the only booking.
    const int g = storeNewSplit(f.book, s, f.env);
    QCOMPARE(g, 0);
    // Netto and MWSt are the sums of the parts: 84,03 + 16,81 = 100,84 and 15,97 + 3,19 = 19,16,
    // while Aus is the given total.
    QCOMPARE(f.value("Netto", 0), QStringLiteral("100,84"));
    QCOMPARE(f.value("MWSt", 0), QStringLiteral("19,16"));
    QCOMPARE(f.value("Aus", 0), QStringLiteral("120,00"));
    QCOMPARE(f.value("ID", 0), QStringLiteral("58"));
    // Kategorie, EUER and MWStProz get fixed markers instead of any one part's values.
    QCOMPARE(f.value("Kategorie", 0), QStringLiteral("Splittbuchung"));
    QCOMPARE(f.value("EUER", 0), QStringLiteral("Splitt"));
    QCOMPARE(f.value("MWStProz", 0), QStringLiteral("Splitt"));
    QCOMPARE(f.value("Bestand", 0), QStringLiteral("-120,00"));
    QList<QStringList> stored;
    // The parts read back from the Splittbuchung item equal the input cells exactly.
    for (const BookingPart& p : BookingPart::listFromText(f.value("Splittbuchung", 0)))
        stored.append(p.cells());
    QCOMPARE(stored, s.parts);
    QCOMPARE(f.onDisk().value("Splittbuchung", 0), f.value("Splittbuchung", 0));

    // A total that is no number counts as 0.
    s.summe = QStringLiteral("abc");
    storeNewSplit(f.book, s, f.env);
    QCOMPARE(f.value("Aus", 1), QStringLiteral("0,00"));
    // A thousands point in the total is accepted and dropped.
    s.summe = QStringLiteral("1.200,50");
    storeNewSplit(f.book, s, f.env);
    QCOMPARE(f.value("Aus", 2), QStringLiteral("1200,50"));
}

void TestBookings::convertToSplitKeepsIdAndAttachments()
{
    Fixture f;
    // Ein must be defined so the row can carry an income amount, which the conversion then clears.
    f.addEinField();
    const int row = f.add({{"Beleg", "5"}, {"Datum", "01.03.2011"}, {"Kategorie", "Büro:Papier"}, {"Aus", "50,00"},
                           {"Ein", "3,00"}, {"ID", "42"}, {"AfA", "5"}, {"Bildliste", "/r.pdf"}, {"MWStProz", "19"}});
    f.sort();
    SplitInput s;
    s.beleg = QStringLiteral("5");
    s.datum = QDate(2011, 3, 1);
    s.beschreibung = QStringLiteral("Papier und Tinte");
    s.empfaenger = QStringLiteral("Markt");
    s.summe = QStringLiteral("50,00");
    s.parts = {{"Papier", "Büro:Papier", "30", "25,21", "4,79", "19", "", ""},
               {"Tinte", "Büro:Tinte", "20", "16,81", "3,19", "19", "", ""}};
    // The existing row becomes a split booking; it is the only row, so grid row 0.
    QCOMPARE(updateSplit(f.book, row, s, f.env), 0);
    QCOMPARE(f.value("ID", row), QStringLiteral("42"));
    QCOMPARE(f.value("Bildliste", row), QStringLiteral("/r.pdf"));
    // ID, attachments and AfA survive the conversion, while Ein is emptied.
    QCOMPARE(f.value("AfA", row), QStringLiteral("5"));
    QCOMPARE(f.value("Ein", row), QString());
    QCOMPARE(f.value("Kategorie", row), QStringLiteral("Splittbuchung"));
    QCOMPARE(f.value("MWStProz", row), QStringLiteral("Splitt"));
    // The sum of the part nets: 25,21 + 16,81 = 42,02.
    QCOMPARE(f.value("Netto", row), QStringLiteral("42,02"));
    // No row is added.
    QCOMPARE(f.book.table.rowCount(), 1);
    QCOMPARE(f.onDisk().value("Kategorie", row), QStringLiteral("Splittbuchung"));
}

void TestBookings::deleteOnlyBooking()
{
    Fixture f;
    f.add({{"Datum", "01.01.2011"}, {"Aus", "5,00"}, {"ID", "2"}});
    f.sort();
    // With no row left, −1 means there is nothing to select.
    QCOMPARE(deleteBooking(f.book, 0, f.env), -1);
    QVERIFY(f.book.sorted.isEmpty());
    QCOMPARE(f.book.table.rowCount(), 0);
    QCOMPARE(f.onDisk().rowCount(), 0);
    // The file is still written, now without rows.
    QCOMPARE(fileSizeText(f.book.fileName), QStringLiteral("0 kb"));
    // Nothing left to delete.
    QCOMPARE(deleteBooking(f.book, 0, f.env), -1);
}

void TestBookings::deleteKeepsOthers()
{
    Fixture f;
    f.add({{"Beleg", "1"}, {"Datum", "01.01.2011"}, {"Aus", "1,00"}});
    f.add({{"Beleg", "2"}, {"Datum", "01.02.2011"}, {"Aus", "2,00"}});
    f.add({{"Beleg", "3"}, {"Datum", "01.03.2011"}, {"Aus", "4,00"}});
    f.book.sorted.downSort = false;
    f.sort();
    // Bottom-up: grid row 0 is the March booking.
    QCOMPARE(deleteBooking(f.book, 0, f.env), 0);
    QCOMPARE(f.book.table.rowCount(), 2);
    QCOMPARE(f.value("Beleg", 1), QStringLiteral("2"));
    // Without March, February's Bestand is −1 − 2 = −3,00.
    QCOMPARE(f.value("Bestand", 1), QStringLiteral("-3,00"));
    // Grid row 0 is now February, table row 1.
    QCOMPARE(f.book.sorted.rowOfGridRow(0), 1);
    QCOMPARE(f.onDisk().rowCount(), 2);
    // The last grid row deleted: the selection moves up.
    QCOMPARE(deleteBooking(f.book, 1, f.env), 0);
    QCOMPARE(f.value("Beleg", 0), QStringLiteral("2"));
}

namespace {

// What the booking commands must leave behind, worked out the long way: every list rebuilt from
// the table, the balance calculated over all bookings.
struct Reference
{
    // A second book, brought to the expected state by plain table edits, full re-sorting and full
    // calculation.
    Book book;
    QList<QByteArray> saved; // the rows the save wrote: with the new balance

    // Calculates all totals over the given list order; computeRunningBalance() also writes Bestand
    // into the table rows.
    void calculate(const SortedBookingList& list, const QDateTime& now)
    {
        book.totals = computeRunningBalance(book.table, list, book.period, now);
    }
    SortedBookingList byDate() const
    {
        SortedBookingList list;
        list.sortBy(book.table, QStringLiteral("Datum"));
        return list;
    }
    // A negative row appends. The calculation always uses date order, and the saved rows are
    // recorded before the re-sort. That order matters when sorting by Bestand, whose new values
    // only exist after the calculation.
    void store(const QByteArray& line, int row, const QDateTime& now)
    {
        if (row < 0)
            book.table.rows.append(line);
        else
            book.table.rows[row] = line;
        calculate(byDate(), now);
        saved = book.table.rows;
        book.sorted.sortBy(book.table, book.sorted.sortField);
    }
    // Unlike store(), the calculation follows the re-sorted list, not date order.
    void remove(int gridRow, const QDateTime& now)
    {
        book.table.rows.removeAt(book.sorted.rowOfGridRow(gridRow));
        book.sorted.sortBy(book.table, book.sorted.sortField);
        calculate(book.sorted, now);
        saved = book.table.rows;
    }
    // The first grid row whose table row matches, or −1 if none does.
    int firstGridRow(const std::function<bool(int row)>& matches) const
    {
        for (int g = 0; g < book.sorted.count(); ++g)
            if (matches(book.sorted.rowOfGridRow(g)))
                return g;
        return -1;
    }
};

// The table rows in list order, so two lists can be compared position by position.
QList<int> listOrder(const SortedBookingList& list)
{
    QList<int> order;
    for (int pos = 0; pos < list.count(); ++pos)
        order.append(list.rowAt(pos));
    return order;
}

} // namespace

void TestBookings::commandsAgreeWithRebuiltListAndFullCalculation_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("downSort");
    QTest::newRow("by date, top-down") << "Datum" << true;
    QTest::newRow("by date, bottom-up") << "Datum" << false;
    QTest::newRow("by text") << "Buchungstext" << true;
    // The hardest case: the calculation changes the very values the list is sorted by.
    QTest::newRow("by balance, which the calculation changes") << "Bestand" << false;
}

// New, edited and deleted bookings in random order on a ledger with many equal dates and
// receipt numbers: table, list, texts, balance, file and selected row are exactly those of
// rebuilding every list and calculating all bookings after each command.
void TestBookings::commandsAgreeWithRebuiltListAndFullCalculation()
{
    QFETCH(QString, field);
    QFETCH(bool, downSort);
    Fixture f;
    Reference ref;
    ledger::newLedger(ref.book.table);
    QTemporaryDir refDir;
    ref.book.fileName = refDir.filePath(QStringLiteral("ref.zwk"));
    ref.book.dataDir = refDir.path();
    Env refEnv = f.env;
    // The fixed seed makes the 80 steps the same in every run.
    QRandomGenerator rng(1234);
    const auto randomBill = [&] {
        // Texts, days and receipts come from small ranges, so many bookings share them and sorting
        // meets many ties.
        BookingInput d = bill(QStringLiteral("Text %1").arg(rng.bounded(5)),
                          QStringLiteral("%1,%2").arg(rng.bounded(200)).arg(rng.bounded(10, 99)), QStringLiteral("19"));
        // Months 1 to 12, days 1 to 3.
        d.datum = QDate(2011, 1 + rng.bounded(12), 1 + rng.bounded(3));
        d.beleg = QString::number(rng.bounded(3));
        return d;
    };
    // Both books start with the same empty ledger, period and sort state.
    for (Book* b : {&f.book, &ref.book}) {
        b->period.yearText = QStringLiteral("2011");
        b->period.index = 2;
        b->sorted.downSort = downSort;
        b->sorted.sortBy(b->table, field);
    }
    for (int step = 0; step < 80; ++step) {
        // Below three rows only new bookings are made. Otherwise 0 and 1 make a new booking and 2
        // an edit; 3 converts a booking one time in three and deletes one otherwise.
        const int kind = f.book.table.rowCount() < 3 ? 0 : rng.bounded(4);
        int gridRow = -1, expectedGridRow = -1;
        if (kind <= 1) {
            const BookingInput d = randomBill();
            // Built from the reference book, which raises its own lastId just as the command
            // raises the Fixture's.
            const QByteArray line = newRecordLine(ref.book, d, true).toUtf8();
            // A new row goes into the list as it stands; by date that list is also the order
            // of the balance, otherwise both lists are rebuilt.
            ref.book.table.rows.append(line);
            const int newRow = ref.book.table.rowCount() - 1;
            // The row goes into the existing list without rebuilding it.
            ref.book.sorted.insertRow(ref.book.table, newRow);
            if (field == QLatin1String("Datum")) {
                ref.calculate(ref.book.sorted, f.env.now);
            } else {
                ref.calculate(ref.byDate(), f.env.now);
                ref.book.sorted.sortBy(ref.book.table, field);
            }
            ref.saved = ref.book.table.rows;
            // Selected where the new booking stands in the list as shown: by balance, that is
            // only known once the balance is written.
            expectedGridRow = ref.firstGridRow([&](int row) { return row == newRow; });
            gridRow = storeNewBooking(f.book, d, f.env);
        } else if (kind == 2) {
            const int row = rng.bounded(f.book.table.rowCount());
            BookingInput d = randomBill();
            d.id = f.value("ID", row);
            // The reference builds the edited line itself and replaces the row with it.
            ref.store(editedRecordLine(ref.book, row, d).toUtf8(), row, f.env.now);
            gridRow = storeEditedBooking(f.book, row, d, f.env);
            // The first grid row that holds the edited ID, after the reference has re-sorted.
            expectedGridRow = ref.firstGridRow([&](int r) { return ref.book.table.value(QStringLiteral("ID"), r) == d.id; });
        } else if (kind == 3 && rng.bounded(3) == 0) {
            // Turning a booking into a split booking leaves the list as it is, even when the
            // date moves it: the next commands must still act as on that list.
            const int row = rng.bounded(f.book.table.rowCount());
            SplitInput split;
            split.datum = QDate(2011, 1 + rng.bounded(12), 1 + rng.bounded(3));
            split.beschreibung = QStringLiteral("Text %1").arg(rng.bounded(5));
            split.summe = QStringLiteral("%1").arg(rng.bounded(100));
            split.parts = {{"a", "Büro:", split.summe, split.summe, "0,00", "", "", ""}};
            // Both books run updateSplit() itself and must return the same grid row; the reference
            // then records the rows it now holds.
            QCOMPARE(updateSplit(f.book, row, split, f.env), updateSplit(ref.book, row, split, refEnv));
            ref.saved = ref.book.table.rows;
            // No checks for this step; the next command's checks compare both books again.
            continue;
        } else {
            const int g = rng.bounded(f.book.table.rowCount());
            ref.remove(g, f.env.now);
            gridRow = deleteBooking(f.book, g, f.env);
            // The selection stays on the same grid row, or moves to the new last row; −1 when no
            // booking is left.
            expectedGridRow = std::min(g, ref.book.sorted.count() - 1);
        }
        // Rows, list order, sort state, selection, totals, balance and file must all match the
        // reference after every step.
        QCOMPARE(f.book.table.rows, ref.book.table.rows);
        QCOMPARE(listOrder(f.book.sorted), listOrder(ref.book.sorted));
        QCOMPARE(f.book.sorted.downSort, downSort);
        QCOMPARE(f.book.sorted.sortField, field);
        QCOMPARE(gridRow, expectedGridRow);
        QVERIFY(f.book.totals && ref.book.totals);
        QVERIFY(totalsTexts(*f.book.totals) == totalsTexts(*ref.book.totals));
        QCOMPARE(f.book.currentBalance(), ref.book.currentBalance());
        // The file holds exactly the rows the reference recorded as saved.
        QCOMPARE(f.onDisk().rows, ref.saved);
    }
}

void TestBookings::fileHoldsTheBalanceAfterEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("sortField"); // of the list, and the order of the balance before
    QTest::addColumn<QString>("order");     // of the balance the command works out
    QTest::newRow("new booking before the others") << "new" << "Datum" << "Datum";
    QTest::newRow("new booking, list by text") << "new" << "Buchungstext" << "Datum";
    QTest::newRow("amount edited") << "edit amount" << "Datum" << "Datum";
    QTest::newRow("date edited, list by amount") << "edit date" << "Aus" << "Datum";
    QTest::newRow("first booking deleted") << "delete" << "Datum" << "Datum";
    // After a delete the balance follows the list order, here by amount.
    QTest::newRow("booking deleted, list by amount") << "delete" << "Aus" << "Aus";
    QTest::newRow("new split booking") << "new split" << "Datum" << "Datum";
    // The list keeps the booking where it stood until it is next rebuilt, and the balance
    // follows the list as the window shows it.
    QTest::newRow("booking turned into a split booking") << "convert" << "Datum" << "as shown";
    // Renaming calculates in date order, though the list is sorted by amount.
    QTest::newRow("category renamed in the bookings") << "rename" << "Aus" << "Datum";
    QTest::newRow("amount changed in the field editor") << "field editor" << "Datum" << "Datum";
    QTest::newRow("attachments stored") << "attachments" << "Aus" << "Aus";
}

// The window never shows a balance the file does not hold: after each command the file's rows
// are the window's, and their Bestand that of a calculation from scratch.
void TestBookings::fileHoldsTheBalanceAfterEveryCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, sortField);
    QFETCH(QString, order);
    Fixture f;
    // Four bookings, two of them in category Büro, which the rename changes.
    f.add({{"Beleg", "1"}, {"Datum", "05.01.2011"}, {"Kategorie", "Büro"}, {"Aus", "10,00"}, {"ID", "1"}});
    f.add({{"Beleg", "2"}, {"Datum", "03.02.2011"}, {"Kategorie", "Reise"}, {"Aus", "2,50"}, {"ID", "2"}});
    f.add({{"Beleg", "3"}, {"Datum", "20.03.2011"}, {"Kategorie", "Büro"}, {"Aus", "100,00"}, {"ID", "3"}});
    f.add({{"Beleg", "4"}, {"Datum", "01.04.2011"}, {"Kategorie", "Porto"}, {"Aus", "0,85"}, {"ID", "4"}});
    f.book.lastId = 4;
    f.sort(sortField);
    // The ledger is on disk before the command, so the file shows only what the command wrote.
    QVERIFY(f.book.table.saveToFile(f.book.fileName));

    BookingInput d = bill(QStringLiteral("Toner"), QStringLiteral("40"));
    // The new booking on 2.1.2011 comes before all others in date order.
    d.datum = QDate(2011, 1, 2);
    SplitInput split;
    split.datum = QDate(2011, 1, 1);
    split.beschreibung = QStringLiteral("Einkauf");
    split.summe = QStringLiteral("7");
    split.parts = {{"a", "Büro:", "7", "7", "0,00", "", "", ""}};
    if (command == u"new") {
        storeNewBooking(f.book, d, f.env);
    } else if (command.startsWith(u"edit")) {
        d.id = QStringLiteral("3");
        if (command == u"edit date")
            d.datum = QDate(2010, 12, 1);
        // Row 2 holds ID 3; "edit date" moves it before all other bookings.
        storeEditedBooking(f.book, 2, d, f.env);
    } else if (command == u"delete") {
        deleteBooking(f.book, 0, f.env);
    } else if (command == u"new split") {
        storeNewSplit(f.book, split, f.env);
    } else if (command == u"convert") {
        updateSplit(f.book, 2, split, f.env);
    } else if (command == u"rename") {
        QCOMPARE(renameCategory(f.book, QStringLiteral("Büro"), QStringLiteral("Amt"), f.env), std::optional<int>(2));
    } else if (command == u"field editor") {
        QCOMPARE(storeFieldValues(f.book, 0, {{QStringLiteral("Aus"), QStringLiteral("30,00")}}, f.env, {}), std::optional<int>(0));
    } else {
        QVERIFY(attachments::store(f.book, 1, QStringLiteral("/belege/a.pdf"), f.env));
    }

    const TableFile disk = f.onDisk();
    QCOMPARE(disk.rows, f.book.table.rows);
    // A copy of the file, recalculated from scratch in the given order; its Bestand must equal
    // what the file holds.
    TableFile fresh = disk;
    SortedBookingList list = f.book.sorted;
    // "as shown" keeps the list exactly as the command left it, without re-sorting.
    if (order != u"as shown")
        list.sortBy(fresh, order);
    computeRunningBalance(fresh, list, f.book.period, f.env.now);
    QStringList stored, expected;
    for (int row = 0; row < disk.rowCount(); ++row) {
        stored << disk.value(QStringLiteral("Bestand"), row);
        expected << fresh.value(QStringLiteral("Bestand"), row);
    }
    QCOMPARE(stored, expected);
}

void TestBookings::failedSaveUndoesCommand_data()
{
    QTest::addColumn<QString>("command");
    // Whether the command hands out a new ID; those that do leave lastId at 3 even after the
    // failed save.
    QTest::addColumn<bool>("raisesLastId");
    QTest::newRow("new booking") << "new" << true;
    // The ledger has no Ein: the field it got for the income goes again.
    QTest::newRow("first income booking") << "new income" << true;
    QTest::newRow("edited booking") << "edit" << false;
    QTest::newRow("new split booking") << "new split" << true;
    // Converting keeps the row's ID, so lastId stays at 2.
    QTest::newRow("booking converted to a split booking") << "convert" << false;
    QTest::newRow("deleted booking") << "delete" << false;
}

void TestBookings::failedSaveUndoesCommand()
{
    QFETCH(QString, command);
    QFETCH(bool, raisesLastId);
    Fixture f;
    // The ledger is moved into the subfolder buch before it is saved.
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("buch")));
    f.book.fileName = f.dir.filePath(QStringLiteral("buch/test.zwk"));
    f.add({{"Beleg", "1"}, {"Datum", "01.01.2011"}, {"Buchungstext", "Porto"}, {"Aus", "1,00"}, {"ID", "1"}});
    f.add({{"Beleg", "2"}, {"Datum", "01.02.2011"}, {"Buchungstext", "Papier"}, {"Aus", "2,00"}, {"ID", "2"}});
    f.book.lastId = 2;
    f.sort();
    QVERIFY(f.book.table.saveToFile(f.book.fileName));
    QFile file(f.book.fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes on disk before the command, compared below with the file movedFile() gives.
    const QByteArray stored = file.readAll();
    file.close();
    // Rows, header, field names, totals and list order are kept, to be compared after the failed
    // command.
    const QList<QByteArray> rows = f.book.table.rows;
    const QStringList header = f.book.table.headerLines;
    const QString fieldNames = f.book.table.fieldNameList();
    const std::optional<BalanceTotals> totals = f.book.totals;
    const auto listOrder = [&] {
        QList<int> order;
        for (int pos = 0; pos < f.book.sorted.count(); ++pos)
            order.append(f.book.sorted.rowAt(pos));
        return order;
    };
    const QList<int> order = listOrder();

    SplitInput split;
    split.datum = QDate(2011, 3, 1);
    split.beschreibung = QStringLiteral("Einkauf");
    split.summe = QStringLiteral("5");
    split.parts = {{"a", "Büro:", "3", "3", "0,00", "", "", ""}, {"b", "Büro:", "2", "2", "0,00", "", "", ""}};
    QString message;
    {
        // The save must fail while blocked exists; it is destroyed at the end of this block.
        UnwritableFolder blocked(f.book.fileName);
        QVERIFY(blocked.ok());
        try {
            if (command == QLatin1String("new"))
                storeNewBooking(f.book, bill(QStringLiteral("Toner"), QStringLiteral("50")), f.env);
            else if (command == QLatin1String("new income")) {
                BookingInput income = bill(QStringLiteral("Honorar"), QStringLiteral("119"), QStringLiteral("19"));
                income.income = true;
                storeNewBooking(f.book, income, f.env);
            }
            else if (command == QLatin1String("edit"))
                storeEditedBooking(f.book, 0, bill(QStringLiteral("Briefmarken"), QStringLiteral("9")), f.env);
            else if (command == QLatin1String("new split"))
                storeNewSplit(f.book, split, f.env);
            else if (command == QLatin1String("convert"))
                updateSplit(f.book, 1, split, f.env);
            else
                deleteBooking(f.book, 0, f.env);
            // Reached only if the command returned normally.
            QFAIL("the save did not fail");
        } catch (const NotStoredError& e) {
            message = e.text();
        }
        // The old file, at the path movedFile() gives, must still hold its original bytes.
        QFile moved(blocked.movedFile(f.book.fileName));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), stored);
    }
    // The message names the file and says that the change is not stored.
    QVERIFY2(message.startsWith(QStringLiteral("Die Datei \"%1\"").arg(f.book.fileName)), qPrintable(message));
    QVERIFY(message.endsWith(QStringLiteral("\nDie Änderung wurde nicht gespeichert.")));
    // Memory, list and totals are what the file holds.
    QCOMPARE(f.book.table.rows, rows);
    QCOMPARE(f.book.table.headerLines, header);
    QCOMPARE(f.book.table.fieldNameList(), fieldNames);
    QCOMPARE(listOrder(), order);
    QVERIFY(f.book.totals && totals);
    QVERIFY(totalsTexts(*f.book.totals) == totalsTexts(*totals));
    // Still the Fixture's date, not that of the booking that failed.
    QCOMPARE(f.book.lastBookingDate, QDate(2011, 5, 2));
    // An ID once handed out is not handed out again.
    QCOMPARE(f.book.lastId, raisesLastId ? qint64(3) : qint64(2));
}

void TestBookings::cancelledSaveDialogUndoesCommand()
{
    Fixture f;
    f.book.fileName = QStringLiteral("unbenannt");
    f.add({{"Datum", "01.01.2011"}, {"Aus", "1,00"}, {"ID", "1"}});
    f.sort();
    // An empty answer means the dialog was cancelled.
    f.env.save.askFileName = [](const QString&) { return std::optional<QString>(); };
    try {
        storeNewBooking(f.book, bill(QStringLiteral("Toner"), QStringLiteral("50")), f.env);
        QFAIL("nothing was stored, yet no error");
    } catch (const NotStoredError& e) {
        // With no file chosen, the message is only the closing sentence and names no file.
        QCOMPARE(e.text(), QStringLiteral("Die Änderung wurde nicht gespeichert."));
    }
    // The booking is taken back out of table and list, and the name stays "unbenannt".
    QCOMPARE(f.book.table.rowCount(), 1);
    QCOMPARE(f.book.sorted.count(), 1);
    QCOMPARE(f.book.fileName, QStringLiteral("unbenannt"));
}

void TestBookings::templates()
{
    Fixture f;
    // Each template line joins its six cells with 0x01.
    const QChar s1(0x01);
    // Ein lets row 4 be an income booking.
    f.addEinField();
    f.add({{"Buchungstext", "Porto Mai"}, {"Kategorie", "Büro:Porto"}, {"Empfaenger", "Post"}, {"Aus", "5,50"},
           {"MWStProz", "0"}, {"EUER", "Porto"}});
    f.add({{"Buchungstext", "Miete"}, {"Aus", "500,00"}});
    f.add({{"Buchungstext", "PORTO Juni"}, {"Aus", "3,00"}});
    f.add({{"Buchungstext", "Erstattung porto"}, {"Ein", "3,00"}});
    // Two parts joined by 0x06 make the Splittbuchung value of the last row.
    const QString parts = BookingPart({"Sekt", "Geschenke:Kunden", "30", "30", "0,00", "", "Geschenke", ""}).toText() + QChar(0x06) +
                          BookingPart({"Karte", "Büro:Porto", "2", "1,68", "0,32", "19", "Porto", ""}).toText();
    f.add({{"Buchungstext", "Porto und Sekt"}, {"Kategorie", "Splittbuchung"}, {"Empfaenger", "Laden"},
           {"Aus", "32,00"}, {"Splittbuchung", parts}});

    // The search ignores case and finds "porto" anywhere in Buchungstext; Miete does not match. A
    // matching split booking gives one line per part, even for a part whose own text lacks the
    // word. Each such line has the booking's payee and the part's text, category, amount, rate and
    // EUER.
    const QStringList out = findTemplates(f.book.table, QStringLiteral("porto"), QStringLiteral("Ausgaben"));
    QCOMPARE(out, (QStringList{
                      QStringList{"Porto Mai", "Büro:Porto", "Post", "5,50", "0", "Porto"}.join(s1),
                      QStringList{"PORTO Juni", "", "", "3,00", "", ""}.join(s1),
                      QStringList{"Sekt", "Geschenke:Kunden", "Laden", "30", "", "Geschenke"}.join(s1),
                      QStringList{"Karte", "Büro:Porto", "Laden", "2", "19", "Porto"}.join(s1),
                  }));
    // "Einnahmen" searches only the income booking, which "Ausgaben" left out.
    const QStringList income{QStringList{"Erstattung porto", "", "", "3,00", "", ""}.join(s1)};
    QCOMPARE(findTemplates(f.book.table, QStringLiteral("porto"), QStringLiteral("Einnahmen")), income);
    // An empty search text finds nothing.
    QCOMPARE(findTemplates(f.book.table, QString(), QStringLiteral("Ausgaben")), QStringList{});

    // Equal bookings give equal lines; nothing is merged.
    f.add({{"Buchungstext", "Miete"}, {"Aus", "500,00"}});
    // Two identical Miete bookings give two lines.
    QCOMPARE(findTemplates(f.book.table, QStringLiteral("miete"), QStringLiteral("Ausgaben")).size(), 2);
}

void TestBookings::completion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    QTest::newRow("lower case finds the first booking") << "bür" << "Büromaterial Mai";
    // At least three characters are needed.
    QTest::newRow("two characters are too few") << "bü" << "";
    // The typed text must begin a booking text, ignoring case.
    QTest::newRow("the whole text must be a prefix") << "Büro Juni" << "";
    // Rows are tried in table order, and the first whose text begins with the typed text wins.
    QTest::newRow("later bookings when the first do not match") << "BÜROMATERIAL J" << "Büromaterial Juni";
    QTest::newRow("no match") << "xyz" << "";
}

void TestBookings::completion()
{
    QFETCH(QString, typed);
    Fixture f;
    // Porto comes first in the table but does not begin with any typed text.
    f.add({{"Buchungstext", "Porto"}});
    f.add({{"Buchungstext", "Büromaterial Mai"}});
    f.add({{"Buchungstext", "Büromaterial Juni"}});
    BookingTextCompleter completer(f.book.table);
    QTEST(completer.complete(typed), "completed");
}

QTEST_GUILESS_MAIN(TestBookings)
#include "tst_bookingcommands.moc"

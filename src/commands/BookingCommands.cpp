// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/BookingCommands.h"

#include "core/base/GermanCollation.h"
#include "core/model/Booking.h"
#include "core/model/Categories.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <string.h> // memmem
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace bookings {

namespace {

const QString kDatum = fields::date;
// The one sort field whose values the recalculation itself changes.
const QString kBestand = fields::balance;

// First grid row, from the top, whose booking has exactly this record line.
int gridRowOfLine(const Book& book, const QByteArray& line)
{
    const int n = book.sorted.count();
    for (int g = 0; g < n; ++g) {
        if (book.table.rows.at(book.sorted.rowOfGridRow(g)) == line)
            return g;
    }
    return -1;
}

// The rows holding this ID, in table order. An empty ID is looked for in the list instead
// (it matches every row without the item); the answer then is empty.
struct RowsWithId
{
    bool emptyId = false;
    std::vector<int> rows;
};

RowsWithId rowsWithId(const TableFile& t, const QString& id)
{
    RowsWithId found;
    const TableFile::FieldRef idField = t.fieldRef(fields::id);
    if (!idField.isValid())
        return found;
    const QByteArray wanted = id.toUtf8();
    found.emptyId = wanted.isEmpty();
    if (found.emptyId)
        return found;
    // Table order reads the memory straight through; the list order jumps about. A row holds
    // the ID only where its item (number, value separator, ID) starts the line or follows an
    // item separator: a byte search for that skips the other rows quickly, and the field
    // lookup decides.
    const QByteArray item = idField.nr + t.valueSeparator + wanted;
    const QByteArray inner = t.itemSeparator + item;
    for (int row = 0; row < t.rowCount(); ++row) {
        const QByteArray& line = t.rows.at(row);
        if (!line.startsWith(item)
            && !memmem(line.constData(), size_t(line.size()), inner.constData(), size_t(inner.size())))
            continue;
        if (t.valueView(idField, row) == wanted)
            found.rows.push_back(row);
    }
    return found;
}

// First grid row, from the top, of a booking with the ID.
int gridRowOfId(const Book& book, const RowsWithId& found)
{
    const TableFile& t = book.table;
    const int n = book.sorted.count();
    if (found.emptyId) {
        const TableFile::FieldRef idField = t.fieldRef(fields::id);
        for (int g = 0; g < n; ++g)
            if (t.valueView(idField, book.sorted.rowOfGridRow(g)).isEmpty())
                return g;
        return -1;
    }
    if (found.rows.size() <= 1)
        return found.rows.empty() ? -1 : book.sorted.gridRowOfRow(found.rows.front());
    // Several bookings share the ID: the topmost one.
    std::vector<bool> hasId(size_t(t.rowCount()));
    for (const int row : found.rows)
        hasId[size_t(row)] = true;
    for (int g = 0; g < n; ++g)
        if (hasId[size_t(book.sorted.rowOfGridRow(g))])
            return g;
    return -1;
}

// "Main" or "Main:Sub", as the booking stores it.
QString categoryText(const BookingInput& data)
{
    return data.unterkategorie.isEmpty() ? data.kategorie : data.kategorie + QLatin1Char(':') + data.unterkategorie;
}

// A new payee joins the payee list and its file once a booking with it is stored. Called last:
// when the file cannot be written, the booking is stored all the same.
void rememberPayee(Book& book, const QString& payee)
{
    if (payee.isEmpty())
        return;
    for (const QString& p : std::as_const(book.payees)) {
        if (collation::sameIgnoringCase(p, payee))
            return;
    }
    book.payees.append(payee);
    categories::savePayees(book.payees, book.payeesInFile, book.dataDir);
}

// The category joins the list with the stored booking, not when its field is left: what was typed
// and then corrected or cancelled would stay in the list for good.
void rememberBooking(Book& book, const BookingInput& data)
{
    book.lastBookingDate = data.datum;
    categories::addUsedCategory(book.categories, categoryText(data));
    rememberPayee(book, data.empfaenger);
}

// A split booking leaves the last booking date as it was.
void rememberSplit(Book& book, const SplitInput& data)
{
    for (const QStringList& cells : data.parts)
        categories::addUsedCategory(book.categories, cells.value(BookingPart::Category));
    rememberPayee(book, data.empfaenger);
}

struct PartSums
{
    QString partsList;
    long double netto = 0;
    long double mwst = 0;
};

PartSums sumParts(const QList<QStringList>& parts)
{
    PartSums s;
    QList<BookingPart> list;
    list.reserve(parts.size());
    for (const QStringList& cells : parts) {
        list.append(BookingPart(cells));
        s.netto += num::strToFloatDef(list.last().cell(BookingPart::Net));
        s.mwst += num::strToFloatDef(list.last().cell(BookingPart::Vat));
    }
    s.partsList = BookingPart::listToText(list);
    return s;
}

QString splitTotal(const QString& summe)
{
    long double total = 0;
    if (!num::tryParseAmount(summe, total))
        total = 0;
    return num::formatFixed(num::roundTo2(total));
}

} // namespace

bool saveWithBalance(Book& book, const Env& env, BalanceBesideSave& balance, const std::function<void()>& undo)
{
    ledger::SaveCallbacks save = env.save;
    save.beforeRow = [&balance](int row) { balance.rowReady(row); };
    bool saved = false;
    try {
        saved = ledger::saveLedger(book.table, book.fileName, book.dataDir, save);
    } catch (...) {
        balance.undo();
        undo();
        throw;
    }
    if (!saved) {
        balance.undo();
        undo();
    }
    return saved;
}

namespace {

SortedBookingList sortedBy(const TableFile& table, const SortedBookingList& like, const QString& field)
{
    SortedBookingList list;
    list.downSort = like.downSort;
    list.sortBy(table, field);
    return list;
}

// The order of the balance after bookings were stored or changed: by date. The user's own list
// is walked when it is by date and matches the table; otherwise a date list is built on the
// balance's thread, and the user's list is rebuilt there after the walk (a list by Bestand
// only once the balance is written: takeDateOrder).
struct DateOrder
{
    DateOrder(const Book& b, bool fits)
        : book(b)
        , userListFits(fits)
    {
    }

    const Book& book;
    const bool userListFits;
    SortedBookingList byDate;
    bool built = false;
    std::optional<SortedBookingList> list;

    const SortedBookingList& toWalk()
    {
        if (userListFits)
            return book.sorted;
        byDate = sortedBy(book.table, book.sorted, kDatum);
        built = true;
        return byDate;
    }
    void afterWalk()
    {
        if (!built)
            return;
        const QString& field = book.sorted.sortField;
        if (field == kDatum)
            list = std::move(byDate);
        else if (field != kBestand)
            list = sortedBy(book.table, book.sorted, field);
    }
};

// After the save: the balance's totals and the user's list go into the book. A list sorted by
// Bestand is sorted again, since the balance changed it.
void takeDateOrder(Book& book, BalanceBesideSave& balance, DateOrder& order)
{
    struct TakeList
    {
        Book& book;
        DateOrder& order;
        ~TakeList()
        {
            if (order.list)
                book.sorted = std::move(*order.list);
            if (book.sorted.sortField == kBestand)
                book.sorted.sortBy(book.table, kBestand);
        }
    } take{book, order};
    const BalanceTotals r = balance.finish(); // joins before the list is taken
    book.totals = r;
}

// The command's save: NotStoredError when it fails or its dialog is cancelled, the book then
// being as the file holds it.
void saveOrThrow(Book& book, const Env& env, BalanceBesideSave& balance, const std::function<void()>& undo)
{
    bool saved = false;
    try {
        saved = saveWithBalance(book, env, balance, undo);
    } catch (const ZwError& e) {
        throw NotStoredError(notStoredText(e.text()));
    }
    if (!saved)
        throw NotStoredError(ledger::kNotStored);
}

} // namespace

void RowChanges::swapInto(QList<QByteArray>& rows)
{
    for (RowChange& c : m_changes) {
        switch (c.kind) {
        case RowChange::Kind::Replace: {
            QByteArray taken = ownCopy(rows.at(c.row));
            rows[c.row] = std::move(c.line);
            c.line = std::move(taken);
            break;
        }
        case RowChange::Kind::Insert:
            rows.insert(c.row, std::move(c.line));
            c.line = QByteArray();
            c.kind = RowChange::Kind::Remove;
            break;
        case RowChange::Kind::Remove:
            c.line = ownCopy(rows.at(c.row));
            rows.removeAt(c.row);
            c.kind = RowChange::Kind::Insert;
            break;
        }
    }
    // The way back runs the other way round.
    std::reverse(m_changes.begin(), m_changes.end());
}

RowChanges changedRows(const QList<QByteArray>& before, const QList<QByteArray>& now)
{
    RowChanges changes;
    const qsizetype n = std::min(before.size(), now.size());
    for (qsizetype row = 0; row < n; ++row) {
        const QByteArray& old = before.at(row);
        const QByteArray& line = now.at(row);
        // A row nobody touched still shares its data with the copy.
        if (old.constData() == line.constData() && old.size() == line.size())
            continue;
        if (old != line)
            changes.replace(int(row), old);
    }
    return changes;
}

bool saveChangedRows(Book& book, RowChanges& undo, SaveWith how, const Env& env, const QString& separator)
{
    const auto failed = [&](const QString& reason) {
        return NotStoredError(separator.isEmpty() ? reason : notStoredText(reason, separator));
    };
    const auto putBack = [&] { undo.swapInto(book.table.rows); };
    if (how == SaveWith::RowsAsTheyAre) {
        // Only fields the list is not sorted by change this way (links, balances): it stays.
        bool saved = false;
        try {
            saved = ledger::saveLedger(book.table, book.fileName, book.dataDir, env.save);
        } catch (const ZwError& e) {
            putBack();
            throw failed(e.text());
        }
        if (!saved)
            putBack();
        return saved;
    }
    // Unless dates and rows stayed, the list is built anew beside the save and taken afterwards.
    const bool listFits = how == SaveWith::BalanceDatesKept && book.sorted.sortField == kDatum
                          && book.sorted.matchesTable(book.table);
    DateOrder order(book, listFits);
    BalanceBesideSave balance(
        book.table, book.period, env.now, [&]() -> const SortedBookingList& { return order.toWalk(); },
        [&] { order.afterWalk(); });
    bool saved = false;
    try {
        saved = saveWithBalance(book, env, balance, putBack);
    } catch (const ZwError& e) {
        throw failed(e.text());
    }
    if (!saved)
        return false;
    takeDateOrder(book, balance, order);
    return true;
}

bool storeRowChanges(Book& book, RowChanges& changes, SaveWith how, const Env& env, const QString& separator)
{
    changes.swapInto(book.table.rows);
    return saveChangedRows(book, changes, how, env, separator);
}

NetVat netAndVat(const QString& amount, const QString& rate)
{
    if (amount.isEmpty())
        return {QStringLiteral("0,00"), QStringLiteral("0,00")};
    const long double g = num::strToAmount(amount);
    // The net amount is stored and read back strictly: no thousands points in it.
    if (rate.isEmpty())
        return {num::plainAmountText(amount), QStringLiteral("0,00")};
    const long double r = static_cast<long double>(num::strToInt(rate));
    const long double q = g / (100 + r) * r;
    const long double n = g - q;
    const QString vat = num::formatFixed(num::roundTo2(g - n));
    return {num::formatFixed(g - num::strToFloat(vat)), vat};
}

qint64 nextReceiptNumber(const TableFile& table)
{
    const TableFile::FieldRef beleg = table.fieldRef(fields::receipt);
    bool found = false;
    qint64 largest = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        qint64 v = 0;
        if (num::tryStrToInt(QString::fromUtf8(table.valueView(beleg, row)), v) && (!found || v > largest)) {
            largest = v;
            found = true;
        }
    }
    return found ? largest + 1 : 1;
}

int rowWithReceipt(const TableFile& table, const QString& receipt, int except)
{
    const QByteArray wanted = receipt.trimmed().toUtf8();
    if (wanted.isEmpty())
        return -1;
    const TableFile::FieldRef beleg = table.fieldRef(fields::receipt);
    for (int row = 0; row < table.rowCount(); ++row)
        if (row != except && table.valueView(beleg, row).trimmed() == wanted)
            return row;
    return -1;
}

QString bookingSummary(const Book& book, int row)
{
    const Booking booking = Booking::fromRow(book.table, row);
    QString text = booking.text();
    if (text.isEmpty())
        text = QStringLiteral("(ohne Buchungstext)");
    // Income names its own amount.
    const QString stored = booking.value(booking.has(fields::income) ? fields::income : fields::expense);
    long double amount = 0;
    const QString shown = num::tryParseAmount(stored, amount) ? num::formatNumber(amount) : stored;
    return booking.dateText() + QStringLiteral("   ") + text + QStringLiteral("   ") + shown
           + QLatin1Char(' ') + book.currency;
}

QString newRecordLine(Book& book, const BookingInput& data, bool newBooking)
{
    const TableFile& t = book.table;
    // An item without a field number would be read as no field at all: the amount would be lost.
    if (data.income && !t.fieldRef(fields::income).isValid())
        throw ZwError(QStringLiteral("Das Buch hat kein Feld \"Ein\" für Einnahmen."));
    const long double amount = num::strToAmount(data.betrag);
    QString netto = data.netto;
    if (!data.rate.isEmpty() && !data.betrag.isEmpty())
        netto = netAndVat(data.betrag, data.rate).netto;
    const QString kategorie = categoryText(data);
    QString line;
    t.appendValue(line, fields::receipt, data.beleg);
    t.appendValue(line, kDatum, dates::format(data.datum));
    t.appendValue(line, fields::text, data.buchungstext);
    t.appendValue(line, fields::payee, data.empfaenger);
    t.appendValue(line, fields::euer, data.euer);
    t.appendValue(line, fields::usefulLife, data.afa);
    t.appendValue(line, fields::net, netto);
    t.appendValue(line, fields::vatRate, data.rate);
    t.appendValue(line, fields::vat, data.mwst);
    t.appendValue(line, fields::category, kategorie);
    // Income goes into Ein, an expense into Aus; the other one stays empty.
    t.appendValue(line, data.income ? fields::income : fields::expense, num::formatFixed(num::roundTo2(amount)));
    // Rounded to cents first: a long running sum carries float noise ("-5312773741,39999").
    const long double balance = data.income ? book.currentBalance() + amount : book.currentBalance() - amount;
    t.appendValue(line, fields::balance, num::formatGeneral(num::roundTo2(balance)));
    t.appendValue(line, fields::attachments, data.bildliste);
    QString id = data.id;
    if (newBooking)
        id = QString::number(++book.lastId);
    t.appendValue(line, fields::id, id);
    return line;
}

QString editedRecordLine(Book& book, int row, const BookingInput& data)
{
    const TableFile& t = book.table;
    const char itemSep = t.itemSeparator;
    const char valueSep = t.valueSeparator;
    const QByteArray built = newRecordLine(book, data, false).toUtf8();
    // The dialog's fields, by number, with their new values (absent: empty).
    // The amount field of the dialog's mode: the other one stays as stored (a hand-made Aus
    // beside an Ein that the balance counts, say).
    const char* const kCarried[] = {fields::receipt, fields::date,     fields::text,    fields::payee,
                                    fields::euer,    fields::usefulLife, fields::net,   fields::vatRate,
                                    fields::vat,     fields::category,
                                    data.income ? fields::income : fields::expense, fields::balance,
                                    fields::attachments, fields::id};
    QList<QByteArray> carried;
    for (const char* name : kCarried) {
        const QByteArray nr = t.fieldNumber(QLatin1String(name)).toUtf8();
        if (!nr.isEmpty())
            carried.append(nr);
    }
    QList<QByteArray> builtItems = built.isEmpty() ? QList<QByteArray>() : built.split(itemSep);
    const auto numberOf = [&](const QByteArray& item) {
        const qsizetype at = item.indexOf(valueSep);
        return at < 0 ? item : item.left(at);
    };
    const auto newValue = [&](const QByteArray& nr) {
        for (const QByteArray& item : std::as_const(builtItems))
            if (numberOf(item) == nr)
                return item.mid(nr.size() + 1);
        return QByteArray();
    };
    const QByteArray& stored = t.rows.at(row);
    QList<QByteArray> out;
    QList<QByteArray> placed;
    if (!stored.isEmpty()) {
        for (const QByteArray& item : stored.split(itemSep)) {
            const QByteArray nr = numberOf(item);
            if (!carried.contains(nr) || item.size() == nr.size()) {
                out.append(item);
                continue;
            }
            // Only the first item of a number counts when the line is read; a later one of a
            // field the dialog sets would come to light once the first is emptied.
            if (placed.contains(nr))
                continue;
            placed.append(nr);
            const QByteArray value = newValue(nr);
            if (item.mid(nr.size() + 1) == value)
                out.append(item);
            else if (!value.isEmpty())
                out.append(nr + valueSep + value);
        }
    }
    for (const QByteArray& item : std::as_const(builtItems))
        if (!placed.contains(numberOf(item)))
            out.append(item);
    return QString::fromUtf8(out.join(itemSep));
}

int storeNewBooking(Book& book, const BookingInput& data, const Env& env, RowChanges* undo, bool* addedIncomeField)
{
    // A ledger of expenses alone gets the field with its first income, not before: its file
    // stays as it is until then.
    const bool addedField = data.income && book.table.requireField(fields::income);
    if (addedIncomeField)
        *addedIncomeField = addedField;
    const auto dropAddedField = [&] {
        if (addedField)
            book.table.dropField(fields::income);
    };
    QByteArray line;
    try {
        line = newRecordLine(book, data, true).toUtf8();
    } catch (...) {
        dropAddedField();
        throw;
    }
    const int row = book.table.rowCount();
    RowChanges own;
    RowChanges& back = undo ? *undo : own;
    book.table.rows.append(line);
    back = RowChanges();
    back.remove(row);
    book.sorted.insertRow(book.table, row);
    {
        DateOrder order(book, book.sorted.sortField == kDatum);
        BalanceBesideSave balance(
            book.table, book.period, env.now, [&]() -> const SortedBookingList& { return order.toWalk(); },
            [&] { order.afterWalk(); });
        saveOrThrow(book, env, balance, [&] {
            book.sorted.takeRow(row);
            back.swapInto(book.table.rows);
            dropAddedField();
        });
        takeDateOrder(book, balance, order);
    }
    rememberBooking(book, data);
    // The new row is the only one with its ID, the last ID + 1.
    return book.sorted.gridRowOfRow(row);
}

int storeEditedBooking(Book& book, int row, const BookingInput& data, const Env& env, RowChanges* undo)
{
    QByteArray line;
    try {
        line = editedRecordLine(book, row, data).toUtf8();
    } catch (const ConvertError&) {
        throw;
    } catch (const ZwError& e) {
        throw NotStoredError(notStoredText(e.text())); // nothing changed
    }
    RowChanges own;
    RowChanges& back = undo ? *undo : own;
    back = RowChanges();
    back.replace(row, book.table.rows.at(row));
    // A date list that matches the table follows the changed row without a rebuild.
    const bool keepList = book.sorted.sortField == kDatum && book.sorted.matchesTable(book.table);
    const SortedBookingList keptList = keepList ? book.sorted : SortedBookingList();
    book.table.rows[row] = line;
    if (keepList) {
        book.sorted.takeRow(row);
        book.sorted.insertRow(book.table, row);
    }
    RowsWithId found;
    {
        DateOrder order(book, keepList);
        // The rows with the ID are searched after the walk wrote the balance, beside the rest
        // of the save: both only read then.
        BalanceBesideSave balance(
            book.table, book.period, env.now, [&]() -> const SortedBookingList& { return order.toWalk(); },
            [&] {
                order.afterWalk();
                found = rowsWithId(book.table, data.id);
            });
        saveOrThrow(book, env, balance, [&] {
            back.swapInto(book.table.rows);
            if (keepList)
                book.sorted = keptList;
        });
        takeDateOrder(book, balance, order);
    }
    rememberBooking(book, data);
    return gridRowOfId(book, found);
}

int storeNewSplit(Book& book, const SplitInput& data, const Env& env, RowChanges* undo)
{
    const TableFile& t = book.table;
    QString line;
    t.appendValue(line, fields::receipt, data.beleg);
    t.appendValue(line, kDatum, dates::format(data.datum));
    t.appendValue(line, fields::text, data.beschreibung);
    t.appendValue(line, fields::payee, data.empfaenger);
    t.appendValue(line, fields::euer, kSplitMark);
    t.appendValue(line, fields::vatRate, kSplitMark);
    t.appendValue(line, fields::category, ledger::kSplitCategory);
    t.appendValue(line, fields::expense, splitTotal(data.summe));
    t.appendValue(line, fields::id, QString::number(++book.lastId));
    const PartSums sums = sumParts(data.parts);
    t.appendValue(line, fields::net, num::formatFixed(sums.netto));
    t.appendValue(line, fields::vat, num::formatFixed(sums.mwst));
    t.appendValue(line, fields::parts, sums.partsList);

    book.table.appendRow(line);
    const int row = book.table.rowCount() - 1;
    RowChanges own;
    RowChanges& back = undo ? *undo : own;
    back = RowChanges();
    back.remove(row);
    book.sorted.insertRow(book.table, row);
    // The balance walks the list in its current order.
    BalanceBesideSave balance(book.table, book.period, env.now,
                              [&]() -> const SortedBookingList& { return book.sorted; });
    saveOrThrow(book, env, balance, [&] {
        book.sorted.takeRow(row);
        back.swapInto(book.table.rows);
    });
    const BalanceTotals r = balance.finish();
    book.totals = r;
    rememberSplit(book, data);
    return book.sorted.gridRowOfRow(row);
}

int updateSplit(Book& book, int row, const SplitInput& data, const Env& env, RowChanges* undo)
{
    TableFile& t = book.table;
    // A refused value must not leave the row half changed.
    RowChanges own;
    RowChanges& back = undo ? *undo : own;
    back = RowChanges();
    back.replace(row, t.rows.at(row));
    try {
        t.setValue(fields::receipt, data.beleg, row);
        t.setValue(kDatum, dates::format(data.datum), row);
        t.setValue(fields::text, data.beschreibung, row);
        t.setValue(fields::payee, data.empfaenger, row);
        t.setValue(fields::category, ledger::kSplitCategory, row);
        t.setValue(fields::euer, kSplitMark, row);
        t.setValue(fields::vatRate, kSplitMark, row);
        t.setValue(fields::expense, splitTotal(data.summe), row);
        t.setValue(fields::income, QString(), row);
        const PartSums sums = sumParts(data.parts);
        t.setValue(fields::net, num::formatFixed(sums.netto), row);
        t.setValue(fields::vat, num::formatFixed(sums.mwst), row);
        t.setValue(fields::parts, sums.partsList, row);
    } catch (const ZwError&) {
        back.swapInto(t.rows);
        back = RowChanges(); // nothing changed
        throw;
    }
    // The list stays as it is, but may no longer be the one a rebuild would give.
    const SortedBookingList keptList = book.sorted;
    book.sorted.markTableChanged();

    const int gridRow = gridRowOfLine(book, t.rows.at(row));
    // The balance walks the list in its current order.
    BalanceBesideSave balance(t, book.period, env.now, [&]() -> const SortedBookingList& { return book.sorted; });
    saveOrThrow(book, env, balance, [&] {
        back.swapInto(t.rows);
        book.sorted = keptList;
    });
    const BalanceTotals r = balance.finish();
    book.totals = r;
    rememberSplit(book, data);
    return gridRow;
}

int deleteBooking(Book& book, int gridRow, const Env& env, RowChanges* undo)
{
    if (book.sorted.isEmpty() || gridRow < 0 || gridRow >= book.sorted.count())
        return -1;
    const int row = book.sorted.rowOfGridRow(gridRow);
    RowChanges own;
    RowChanges& back = undo ? *undo : own;
    back = RowChanges();
    back.insert(row, book.table.rows.at(row));
    // A list that matches the table only loses the row; any other is rebuilt without it.
    const bool keepList = book.sorted.matchesTable(book.table);
    const SortedBookingList keptList = keepList ? book.sorted : SortedBookingList();
    book.table.rows.removeAt(row);
    if (keepList)
        book.sorted.removeTableRow(row);
    // The balance runs in the user's order here.
    std::optional<SortedBookingList> list;
    {
        BalanceBesideSave balance(book.table, book.period, env.now, [&]() -> const SortedBookingList& {
            if (keepList)
                return book.sorted;
            list = sortedBy(book.table, book.sorted, book.sorted.sortField);
            return *list;
        });
        saveOrThrow(book, env, balance, [&] {
            back.swapInto(book.table.rows);
            if (keepList)
                book.sorted = keptList;
        });
        struct TakeList
        {
            Book& book;
            std::optional<SortedBookingList>& list;
            ~TakeList()
            {
                if (list)
                    book.sorted = std::move(*list);
            }
        } take{book, list};
        const BalanceTotals r = balance.finish();
        book.totals = r;
    }
    if (book.sorted.isEmpty())
        return -1;
    return std::min(gridRow, book.sorted.count() - 1);
}

RowChanges recalculateWithIncome(Book& book, const Env& env)
{
    RowChanges undo;
    {
        // The rows before: a copy of the list shares them until the recalculation writes.
        const QList<QByteArray> before = book.table.rows;
        recalculateCountingIncome(book.table, book.sorted);
        undo = changedRows(before, book.table.rows);
    }
    if (!saveChangedRows(book, undo, SaveWith::RowsAsTheyAre, env))
        throw NotStoredError(ledger::kNotStored);
    return undo;
}

QString fileSizeText(const QString& fileName)
{
    const QFileInfo info(fileName);
    const qint64 size = info.exists() ? info.size() : 0;
    return QString::number(size / 1024) + QStringLiteral(" kb");
}

void recalc(Book& book, const QDateTime& now)
{
    const BalanceTotals r = computeRunningBalance(book.table, book.sorted, book.period, now);
    book.totals = r;
}

QStringList findTemplates(const TableFile& table, const QString& needle, const QString& mode)
{
    QStringList lines;
    const QString upper = needle.toUpper();
    if (upper.isEmpty())
        return lines;
    const QChar sep(0x01);
    const bool income = mode == QStringLiteral("Einnahmen");
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!table.rowText(row).toUpper().contains(upper))
            continue;
        const auto value = [&](const char* field) { return table.value(QLatin1String(field), row); };
        if (value(fields::category) != ledger::kSplitCategory) {
            const QString amount = value(income ? fields::income : fields::expense);
            if (!amount.isEmpty()) {
                lines.append(QStringList{value(fields::text), value(fields::category), value(fields::payee), amount,
                                         value(fields::vatRate), value(fields::euer)}
                                 .join(sep));
            }
        } else if (mode == QStringLiteral("Ausgaben") && !value(fields::expense).isEmpty()) {
            const QString payee = value(fields::payee);
            for (const BookingPart& p : BookingPart::listFromText(value(fields::parts)))
                lines.append(QStringList{p.cell(BookingPart::Text), p.cell(BookingPart::Category), payee,
                                         p.cell(BookingPart::Gross), p.cell(BookingPart::VatRate),
                                         p.cell(BookingPart::Euer)}
                                 .join(sep));
        }
    }
    return lines;
}

void BookingTextCompleter::build()
{
    const TableFile::FieldRef field = m_table.fieldRef(fields::text);
    const int rows = m_table.rowCount();
    m_starts.reserve(size_t(rows) + 1);
    m_upper.reserve(qsizetype(rows) * 16);
    for (int row = 0; row < rows; ++row) {
        m_starts.push_back(m_upper.size());
        const QByteArrayView text = m_table.valueView(field, row);
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
        if (ascii) {
            for (const char c : text)
                m_upper.append(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
        } else {
            m_upper.append(QString::fromUtf8(text).toUpper().toUtf8());
        }
    }
    m_starts.push_back(m_upper.size());
    m_built = true;
}

QString BookingTextCompleter::complete(const QString& typed)
{
    if (typed.size() <= 2)
        return QString();
    if (!m_built)
        build();
    const QByteArray needle = typed.toUpper().toUtf8();
    const int n = std::min(int(m_starts.size()) - 1, m_table.rowCount());
    for (int row = 0; row < n; ++row) {
        const qsizetype begin = m_starts[size_t(row)];
        if (m_starts[size_t(row) + 1] - begin >= needle.size() &&
            std::memcmp(m_upper.constData() + begin, needle.constData(), size_t(needle.size())) == 0)
            return QString::fromUtf8(m_table.valueView(m_table.fieldRef(fields::text), row));
    }
    return QString();
}

} // namespace bookings

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Bookings.h"

#include "ledger/Categories.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"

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

const QString kDatum = QStringLiteral("Datum");
// The one sort field whose values the recalculation itself changes.
const QString kBestand = QStringLiteral("Bestand");

// First grid row, from the top, whose booking has exactly this record line.
int gridRowOfLine(const Book& book, const QByteArray& line)
{
    const int n = book.sorted.count();
    for (int g = 0; g < n; ++g) {
        if (book.table.Rows.at(book.sorted.rowOfGridRow(g)) == line)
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

RowsWithId rowsWithId(const TcsvList& t, const QString& id)
{
    RowsWithId found;
    const TcsvList::FieldRef idField = t.fieldRef(QStringLiteral("ID"));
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
    const QByteArray item = idField.nr + t.ValueSeparator + wanted;
    const QByteArray inner = t.ItemSeparator + item;
    for (int row = 0; row < t.rowCount(); ++row) {
        const QByteArray& line = t.Rows.at(row);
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
    const TcsvList& t = book.table;
    const int n = book.sorted.count();
    if (found.emptyId) {
        const TcsvList::FieldRef idField = t.fieldRef(QStringLiteral("ID"));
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

// The book as the file holds it, kept while a command changes it. The rows are shared with
// the table until the command changes them, so keeping them costs no copy of the lines.
class StoredState
{
public:
    explicit StoredState(const Book& book)
        : m_table(book.table)
        , m_sorted(book.sorted)
        , m_texts(book.texts)
        , m_balance(book.currentBalance)
    {
    }

    // Saves the ledger; on any failure, or a cancelled save dialog, puts the book back and
    // throws NotStoredError.
    void save(Book& book, const Env& env) const
    {
        bool saved = false;
        try {
            saved = ledger::SaveLedger(book.table, book.fileName, book.dataDir, env.save);
        } catch (const ZwError& e) {
            restore(book);
            throw NotStoredError(notStoredText(e.text()));
        }
        if (!saved) {
            restore(book);
            throw NotStoredError(kNotStored);
        }
    }

private:
    void restore(Book& book) const
    {
        book.table = m_table;
        book.sorted = m_sorted;
        book.texts = m_texts;
        book.currentBalance = m_balance;
    }

    TcsvList m_table;
    SortedBookingList m_sorted;
    CalcTexts m_texts;
    long double m_balance;
};

void rememberDateAndPayee(Book& book, const BillData& data)
{
    book.lastBookingDate = data.datum;
    if (data.empfaenger.isEmpty())
        return;
    for (const QString& p : std::as_const(book.payees)) {
        if (p.compare(data.empfaenger, Qt::CaseInsensitive) == 0)
            return;
    }
    book.payees.append(data.empfaenger);
    categories::savePayees(book.payees, book.payeesInFile, book.dataDir);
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
    QStringList joined;
    joined.reserve(parts.size());
    for (const QStringList& cells : parts) {
        joined.append(joinPart(cells));
        s.netto += num::strToFloatDef(cells.value(3));
        s.mwst += num::strToFloatDef(cells.value(4));
    }
    s.partsList = joined.join(kPartSeparator);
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

void recalcInDateOrder(Book& book, const QDateTime& now)
{
    // The balance runs in date order; the user's sort field and direction come back even when
    // the calculation fails.
    const QString field = book.sorted.sortField;
    const bool down = book.sorted.downSort;
    struct Restore
    {
        Book& book;
        QString field;
        bool down;
        ~Restore()
        {
            book.sorted.downSort = down;
            if (field != kDatum)
                book.sorted.SetSortedList(book.table, field);
        }
    } restore{book, field, down};
    book.sorted.SetSortedList(book.table, kDatum);
    recalc(book, now);
}

namespace {

// What a booking command works out while the ledger is written: the balance, and the list in
// the user's sort order when it is rebuilt. It only reads the book, as the save does, so both
// run at once on two cores; nothing changes the book until both ended.
struct Outcome
{
    BalancePlan plan;
    std::optional<SortedBookingList> list;
};

// Saves the changed book while `work` runs beside it. When the save fails or its dialog is
// cancelled, `undo` puts the book back as the file holds it and NotStoredError is thrown;
// otherwise `afterSave`, which may only read the book, runs while `work` ends.
Outcome saveWhileWorking(Book& book, const Env& env, const std::function<Outcome()>& work,
                         const std::function<void()>& undo, const std::function<void()>& afterSave = {})
{
    std::future<Outcome> outcome = std::async(std::launch::async, work);
    bool saved = false;
    try {
        saved = ledger::SaveLedger(book.table, book.fileName, book.dataDir, env.save);
    } catch (const ZwError& e) {
        outcome.wait();
        undo();
        throw NotStoredError(notStoredText(e.text()));
    }
    if (!saved) {
        outcome.wait();
        undo();
        throw NotStoredError(kNotStored);
    }
    // What only reads the book may use the wait.
    if (afterSave)
        afterSave();
    return outcome.get();
}

SortedBookingList sortedBy(const TcsvList& table, const SortedBookingList& like, const QString& field)
{
    SortedBookingList list;
    list.downSort = like.downSort;
    list.SetSortedList(table, field);
    return list;
}

// The balance in date order after a new or edited booking. A list that already is in date
// order and matches the table is used as it is; otherwise the date list is rebuilt, and the
// user's list too unless it is that one or sorted by Bestand (finish() sorts that one later).
Outcome planInDateOrder(const Book& book, const Env& env, bool listInDateOrder)
{
    Outcome o;
    if (listInDateOrder) {
        o.plan = planCalcMoney(book.table, book.sorted, book.period, env.now);
        return o;
    }
    const QString& field = book.sorted.sortField;
    SortedBookingList byDate = sortedBy(book.table, book.sorted, kDatum);
    o.plan = planCalcMoney(book.table, byDate, book.period, env.now);
    if (field == kDatum)
        o.list = std::move(byDate);
    else if (field != kBestand)
        o.list = sortedBy(book.table, book.sorted, field);
    return o;
}

// Writes the planned balance and takes the rebuilt list. A list sorted by Bestand is sorted
// again after the balance changed it.
void finish(Book& book, Outcome& outcome)
{
    struct TakeList
    {
        Book& book;
        Outcome& outcome;
        ~TakeList()
        {
            if (outcome.list)
                book.sorted = std::move(*outcome.list);
            if (book.sorted.sortField == kBestand)
                book.sorted.SetSortedList(book.table, kBestand);
        }
    } take{book, outcome};
    recalcWith(book, outcome.plan);
}

} // namespace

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

qint64 nextReceiptNumber(const TcsvList& table)
{
    const TcsvList::FieldRef beleg = table.fieldRef(QStringLiteral("Beleg"));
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

QString AddBillData(Book& book, const BillData& data, bool newBooking)
{
    const TcsvList& t = book.table;
    const long double amount = num::strToAmount(data.betrag);
    QString netto = data.netto;
    if (!data.rate.isEmpty() && !data.betrag.isEmpty())
        netto = netAndVat(data.betrag, data.rate).netto;
    const QString kategorie = data.unterkategorie.isEmpty()
                                  ? data.kategorie
                                  : data.kategorie + QLatin1Char(':') + data.unterkategorie;
    QString line;
    t.AppendValue(line, QStringLiteral("Beleg"), data.beleg);
    t.AppendValue(line, kDatum, dates::format(data.datum));
    t.AppendValue(line, QStringLiteral("Buchungstext"), data.buchungstext);
    t.AppendValue(line, QStringLiteral("Empfaenger"), data.empfaenger);
    t.AppendValue(line, QStringLiteral("EUER"), data.euer);
    t.AppendValue(line, QStringLiteral("AfA"), data.afa);
    t.AppendValue(line, QStringLiteral("Netto"), netto);
    t.AppendValue(line, QStringLiteral("MWStProz"), data.rate);
    t.AppendValue(line, QStringLiteral("MWSt"), data.mwst);
    t.AppendValue(line, QStringLiteral("Kategorie"), kategorie);
    t.AppendValue(line, QStringLiteral("Aus"), num::formatFixed(num::roundTo2(amount)));
    t.AppendValue(line, QStringLiteral("Bestand"), num::formatGeneral(book.currentBalance - amount));
    t.AppendValue(line, QStringLiteral("Bildliste"), data.bildliste);
    QString id = data.id;
    if (newBooking)
        id = QString::number(++book.lastId);
    t.AppendValue(line, QStringLiteral("ID"), id);
    return line;
}

QString editedRecordLine(Book& book, int row, const BillData& data)
{
    const TcsvList& t = book.table;
    const char itemSep = t.ItemSeparator;
    const char valueSep = t.ValueSeparator;
    const QByteArray built = AddBillData(book, data, false).toUtf8();
    // The dialog's fields, by number, with their new values (absent: empty).
    static const char* const kCarried[] = {"Beleg", "Datum", "Buchungstext", "Empfaenger", "EUER", "AfA", "Netto",
                                           "MWStProz", "MWSt", "Kategorie", "Aus", "Bestand", "Bildliste", "ID"};
    QList<QByteArray> carried;
    for (const char* name : kCarried) {
        const QByteArray nr = t.FieldNumber(QLatin1String(name)).toUtf8();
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
    const QByteArray& stored = t.Rows.at(row);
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

int storeNewBooking(Book& book, const BillData& data, const Env& env)
{
    const QByteArray line = AddBillData(book, data, true).toUtf8();
    const int row = book.table.rowCount();
    book.table.Rows.append(line);
    book.sorted.insertRow(book.table, row);
    const bool byDate = book.sorted.sortField == kDatum;
    // The row to select is the new one in the list as it stands now.
    int gridRow = -1;
    Outcome outcome = saveWhileWorking(
        book, env,
        [&] { return planInDateOrder(book, env, byDate); },
        [&] {
            book.sorted.takeRow(row);
            book.table.Rows.removeLast();
        },
        [&] { gridRow = gridRowOfLine(book, line); });
    finish(book, outcome);
    rememberDateAndPayee(book, data);
    return gridRow;
}

int storeEditedBooking(Book& book, int row, const BillData& data, const Env& env)
{
    const QByteArray line = editedRecordLine(book, row, data).toUtf8();
    const QByteArray before = book.table.Rows.at(row);
    const QString field = book.sorted.sortField;
    // A date list that matches the table follows the changed row without a rebuild.
    const bool keepList = field == kDatum && book.sorted.matchesTable(book.table);
    const SortedBookingList keptList = keepList ? book.sorted : SortedBookingList();
    book.table.Rows[row] = line;
    if (keepList) {
        book.sorted.takeRow(row);
        book.sorted.insertRow(book.table, row);
    }
    int gridRow = -1;
    // The rows with the ID are searched beside the save and the balance: all three only read.
    std::future<RowsWithId> withId = std::async(std::launch::async, [&] { return rowsWithId(book.table, data.id); });
    RowsWithId found;
    Outcome outcome = saveWhileWorking(
        book, env,
        [&] { return planInDateOrder(book, env, keepList); },
        [&] {
            withId.wait();
            book.table.Rows[row] = before;
            if (keepList)
                book.sorted = keptList;
        },
        [&] {
            // Taken before the balance is written into the rows it reads.
            found = withId.get();
            if (keepList)
                gridRow = gridRowOfId(book, found); // the list is already the final one
        });
    finish(book, outcome);
    if (!keepList)
        gridRow = gridRowOfId(book, found);
    rememberDateAndPayee(book, data);
    return gridRow;
}

QString joinPart(const QStringList& cells)
{
    // A separator inside a cell would shift the cells of this part or start a new one.
    for (const QString& cell : cells)
        if (cell.contains(kCellSeparator) || cell.contains(kPartSeparator))
            throw ZwError(QStringLiteral("Ein Teil der Splittbuchung enthält ein Trennzeichen und kann nicht "
                                         "gespeichert werden."));
    QStringList eight = cells.mid(0, kPartCells);
    while (eight.size() < kPartCells)
        eight.append(QString());
    return eight.join(kCellSeparator);
}

QStringList splitPart(const QString& part)
{
    QStringList cells = part.split(kCellSeparator).mid(0, kPartCells);
    while (cells.size() < kPartCells)
        cells.append(QString());
    return cells;
}

QList<QStringList> splitParts(const QString& partsList)
{
    QList<QStringList> parts;
    if (partsList.isEmpty())
        return parts;
    for (const QString& part : partsList.split(kPartSeparator))
        parts.append(splitPart(part));
    return parts;
}

int storeNewSplit(Book& book, const SplitData& data, const Env& env)
{
    const TcsvList& t = book.table;
    QString line;
    t.AppendValue(line, QStringLiteral("Beleg"), data.beleg);
    t.AppendValue(line, kDatum, dates::format(data.datum));
    t.AppendValue(line, QStringLiteral("Buchungstext"), data.beschreibung);
    t.AppendValue(line, QStringLiteral("Empfaenger"), data.empfaenger);
    t.AppendValue(line, QStringLiteral("EUER"), kSplitMark);
    t.AppendValue(line, QStringLiteral("MWStProz"), kSplitMark);
    t.AppendValue(line, QStringLiteral("Kategorie"), ledger::kSplitCategory);
    t.AppendValue(line, QStringLiteral("Aus"), splitTotal(data.summe));
    t.AppendValue(line, QStringLiteral("ID"), QString::number(++book.lastId));
    const PartSums sums = sumParts(data.parts);
    t.AppendValue(line, QStringLiteral("Netto"), num::formatFixed(sums.netto));
    t.AppendValue(line, QStringLiteral("MWSt"), num::formatFixed(sums.mwst));
    t.AppendValue(line, QStringLiteral("Splittbuchung"), sums.partsList);

    const StoredState stored(book);
    book.table.appendRow(line);
    book.sorted.insertRow(book.table, book.table.rowCount() - 1);
    recalc(book, env.now);
    const int gridRow = book.sorted.gridRowOfRow(book.table.rowCount() - 1);
    stored.save(book, env);
    return gridRow;
}

int updateSplit(Book& book, int row, const SplitData& data, const Env& env)
{
    auto stored = std::make_unique<StoredState>(book);
    TcsvList& t = book.table;
    // A refused value must not leave the row half changed.
    const QByteArray before = t.Rows.at(row);
    try {
        t.SetValue(QStringLiteral("Beleg"), data.beleg, row);
        t.SetValue(kDatum, dates::format(data.datum), row);
        t.SetValue(QStringLiteral("Buchungstext"), data.beschreibung, row);
        t.SetValue(QStringLiteral("Empfaenger"), data.empfaenger, row);
        t.SetValue(QStringLiteral("Kategorie"), ledger::kSplitCategory, row);
        t.SetValue(QStringLiteral("EUER"), kSplitMark, row);
        t.SetValue(QStringLiteral("MWStProz"), kSplitMark, row);
        t.SetValue(QStringLiteral("Aus"), splitTotal(data.summe), row);
        t.SetValue(QStringLiteral("Ein"), QString(), row);
        const PartSums sums = sumParts(data.parts);
        t.SetValue(QStringLiteral("Netto"), num::formatFixed(sums.netto), row);
        t.SetValue(QStringLiteral("MWSt"), num::formatFixed(sums.mwst), row);
        t.SetValue(QStringLiteral("Splittbuchung"), sums.partsList, row);
    } catch (const ZwError&) {
        t.Rows[row] = before;
        throw;
    }
    // The list stays as it is, but may no longer be the one a rebuild would give.
    book.sorted.markTableChanged();

    const int gridRow = gridRowOfLine(book, t.Rows.at(row));
    stored->save(book, env);
    stored.reset();
    recalc(book, env.now);
    return gridRow;
}

int deleteBooking(Book& book, int gridRow, const Env& env)
{
    if (book.sorted.isEmpty() || gridRow < 0 || gridRow >= book.sorted.count())
        return -1;
    const int row = book.sorted.rowOfGridRow(gridRow);
    const QByteArray removed = book.table.Rows.at(row);
    // A list that matches the table only loses the row; any other is rebuilt without it.
    const bool keepList = book.sorted.matchesTable(book.table);
    const SortedBookingList keptList = keepList ? book.sorted : SortedBookingList();
    book.table.Rows.removeAt(row);
    if (keepList)
        book.sorted.removeTableRow(row);
    // The balance runs in the user's order here.
    Outcome outcome = saveWhileWorking(
        book, env,
        [&] {
            Outcome o;
            if (!keepList)
                o.list = sortedBy(book.table, book.sorted, book.sorted.sortField);
            o.plan = planCalcMoney(book.table, o.list ? *o.list : book.sorted, book.period, env.now);
            return o;
        },
        [&] {
            book.table.Rows.insert(row, removed);
            if (keepList)
                book.sorted = keptList;
        });
    if (outcome.list)
        book.sorted = std::move(*outcome.list);
    outcome.list.reset();
    recalcWith(book, outcome.plan);
    if (book.sorted.isEmpty())
        return -1;
    return std::min(gridRow, book.sorted.count() - 1);
}

QString fileSizeText(const QString& fileName)
{
    const QFileInfo info(fileName);
    const qint64 size = info.exists() ? info.size() : 0;
    return QString::number(size / 1024) + QStringLiteral(" kb");
}

void recalc(Book& book, const QDateTime& now)
{
    recalcWith(book, planCalcMoney(book.table, book.sorted, book.period, now));
}

void recalcWith(Book& book, const BalancePlan& plan)
{
    const CalcResult r = applyCalcMoney(book.table, plan);
    book.texts = r.texts;
    book.currentBalance = r.currentBalance;
}

QStringList findTemplates(const TcsvList& table, const QString& needle, const QString& mode)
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
        const auto value = [&](const char* field) { return table.GetValue(QLatin1String(field), row); };
        if (value("Kategorie") != ledger::kSplitCategory) {
            const QString amount = value(income ? "Ein" : "Aus");
            if (!amount.isEmpty()) {
                lines.append(QStringList{value("Buchungstext"), value("Kategorie"), value("Empfaenger"), amount,
                                         value("MWStProz"), value("EUER")}
                                 .join(sep));
            }
        } else if (mode == QStringLiteral("Ausgaben") && !value("Aus").isEmpty()) {
            const QString payee = value("Empfaenger");
            for (const QStringList& c : splitParts(value("Splittbuchung")))
                lines.append(QStringList{c[0], c[1], payee, c[2], c[5], c[6]}.join(sep));
        }
    }
    return lines;
}

void BookingTextCompleter::build()
{
    const TcsvList::FieldRef field = m_table.fieldRef(QStringLiteral("Buchungstext"));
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
            return QString::fromUtf8(m_table.valueView(m_table.fieldRef(QStringLiteral("Buchungstext")), row));
    }
    return QString();
}

} // namespace bookings

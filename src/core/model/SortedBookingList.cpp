// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/SortedBookingList.h"

#include "core/base/GermanCollation.h"
#include "core/base/LargePages.h"
#include "core/model/Booking.h"

#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const QString kDatum = fields::date;
const QString kBeleg = fields::receipt;

bool isAmountField(const QString& field)
{
    return field == fields::income || field == fields::expense || field == fields::net || field == fields::balance;
}

// Substring by character position as the key rules count them; parts beyond the end are empty.
QString part(const QString& s, qsizetype from, qsizetype len)
{
    return from >= s.size() ? QString() : s.mid(from, len);
}

QString padLeft(const QString& s, qsizetype width)
{
    return s.size() >= width ? s : QString(width - s.size(), u'0') + s;
}

QString amountKey(const QString& text)
{
    if (text.startsWith(u'-'))
        return u'-' + padLeft(text.mid(1), 12);
    return padLeft(text, 12);
}

// Dates "dd.mm.yyyy" become yyyymmdd, followed by the receipt number.
QString dateKey(const QString& date, const QString& beleg)
{
    return part(date, 6, 4) + part(date, 3, 2) + part(date, 0, 2) + padLeft(beleg, 8);
}

// Keys made only of these characters compare under the collation exactly as their ranks do:
// minus before comma before the digits 0..9, each a separate primary weight, a shorter key
// before every longer one that starts with it. Dates, receipt numbers and amounts are almost
// always such keys, which spares a collation key per row. 0 marks every other byte.
unsigned char rankOf(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(3 + (c - '0'));
    if (c == ',')
        return 2;
    if (c == '-')
        return 1;
    return 0;
}

struct FastEntry
{
    quint64 k0 = 0; // ranked bytes 0..7, big-endian, zero padded
    quint64 k1 = 0; // ranked bytes 8..15
    quint32 tail = 0; // offset of the ranked bytes from 16 on in the arena
    quint32 length = 0;
    int row = 0;
};

// A key of up to 16 ranks packed into a word as it is built, four bits a rank; a longer key
// only counts its length. Spares a string per row in the common case.
struct CompactKey
{
    quint64 bits = 0;
    size_t length = 0;
    void clear()
    {
        bits = 0;
        length = 0;
    }
    void push_back(char c)
    {
        if (length < 16)
            bits |= quint64(rankOf(c)) << (4 * (15 - length));
        ++length;
    }
    size_t size() const { return length; }
};

// Appends the left-filled text to the key; false when a byte has no rank.
template<class Key>
bool appendPadded(Key& key, QByteArrayView text, qsizetype width)
{
    for (qsizetype i = text.size(); i < width; ++i)
        key.push_back('0');
    for (char c : text) {
        if (rankOf(c) == 0)
            return false;
        key.push_back(c);
    }
    return true;
}

template<class Key>
bool appendPart(Key& key, QByteArrayView text, qsizetype from, qsizetype len)
{
    if (from >= text.size())
        return true;
    return appendPadded(key, text.sliced(from, std::min(len, text.size() - from)), 0);
}

// The ranked key of a row for the field, as characters; false when one has no rank.
class RankedKeys
{
public:
    RankedKeys(const TableFile& table, const QString& field)
        : m_table(table)
        , m_byDate(field == kDatum)
        , m_byAmount(isAmountField(field))
        , m_byBeleg(field == kBeleg)
        , m_refs{table.fieldRef(field), table.fieldRef(kBeleg)}
    {
    }

    template<class Key>
    bool build(int row, Key& key)
    {
        m_table.lineValueViews(m_table.rows.at(row), m_refs, m_byDate ? 2 : 1, m_views);
        const QByteArrayView v = m_views[0];
        key.clear();
        if (m_byDate)
            return appendPart(key, v, 6, 4) && appendPart(key, v, 3, 2) && appendPart(key, v, 0, 2)
                   && appendPadded(key, m_views[1], 8);
        if (m_byAmount) {
            if (!v.isEmpty() && v.front() == '-') {
                key.push_back('-');
                return appendPadded(key, v.sliced(1), 12);
            }
            return appendPadded(key, v, 12);
        }
        return appendPadded(key, v, m_byBeleg ? 8 : 0);
    }

private:
    const TableFile& m_table;
    const bool m_byDate, m_byAmount, m_byBeleg;
    const TableFile::FieldRef m_refs[2];
    QByteArrayView m_views[2];
};

// Keys of at most 16 characters, the usual case, fit in one word at four bits a rank; rank 0
// pads, so a shorter key sorts before every longer one that starts with it. Half the memory
// of FastEntry, which counts with millions of rows.
struct CompactEntry
{
    quint64 key = 0;
    int row = 0;
};

// False as soon as one key is longer than 16 characters or has a character outside the ranks.
bool buildCompactKeys(const TableFile& table, const QString& field, std::vector<CompactEntry>& entries)
{
    const int n = table.rowCount();
    RankedKeys keys(table, field);
    entries.reserve(size_t(n)); // untouched until used: a text field fails at its first row
    adviseLargePages(entries.data(), qsizetype(entries.capacity() * sizeof(CompactEntry)));
    CompactKey key;
    for (int row = 0; row < n; ++row) {
        if (!keys.build(row, key) || key.size() > 16)
            return false;
        entries.push_back(CompactEntry{key.bits, row});
    }
    return true;
}

// Builds ranked keys for all rows; false as soon as one key has a character outside the ranks.
bool buildFastKeys(const TableFile& table, const QString& field, std::string& arena, std::vector<FastEntry>& entries)
{
    const int n = table.rowCount();
    RankedKeys keys(table, field);
    entries.resize(size_t(n));
    arena.clear();
    std::string key;
    for (int row = 0; row < n; ++row) {
        if (!keys.build(row, key))
            return false;
        FastEntry& e = entries[size_t(row)];
        e.row = row;
        e.length = quint32(key.size());
        e.tail = quint32(arena.size());
        for (size_t i = 0; i < key.size(); ++i) {
            const quint64 r = rankOf(key[i]);
            if (i < 8)
                e.k0 |= r << (8 * (7 - i));
            else if (i < 16)
                e.k1 |= r << (8 * (15 - i));
            else
                arena.push_back(char(r));
        }
    }
    return true;
}

} // namespace

namespace {

// The key from the stored value (and, for dates, the receipt number).
QString keyOf(const QString& field, const QString& value, const QString& beleg)
{
    if (field == kDatum)
        return dateKey(value, beleg);
    if (isAmountField(field))
        return amountKey(value);
    if (field == kBeleg)
        return padLeft(value, 8);
    return value;
}

} // namespace

QString SortedBookingList::keyFor(const TableFile& table, const QString& field, int row)
{
    return keyOf(field, table.value(field, row), field == kDatum ? table.value(kBeleg, row) : QString());
}

void SortedBookingList::clear()
{
    m_rows.clear();
    m_matches = false;
}

bool SortedBookingList::matchesTable(const TableFile& table) const
{
    return m_matches && m_builtBy == sortField && sortField != fields::balance && count() == table.rowCount();
}

void SortedBookingList::removeTableRow(int row)
{
    takeRow(row);
    // Renumbering keeps the relative order, and with it the order among equal keys.
    for (int& r : m_rows)
        if (r > row)
            --r;
}

void SortedBookingList::sortBy(const TableFile& table, const QString& field)
{
    sortField = field;
    clear();
    m_builtBy = field;
    const int n = table.rowCount();
    m_rows.reserve(size_t(n));
    adviseLargePages(m_rows.data(), qsizetype(m_rows.capacity() * sizeof(int)));
    {
        std::vector<CompactEntry> entries;
        if (buildCompactKeys(table, field, entries)) {
            // Ascending key; among equal keys the later row first.
            std::sort(entries.begin(), entries.end(), [](const CompactEntry& x, const CompactEntry& y) {
                return x.key != y.key ? x.key < y.key : x.row > y.row;
            });
            for (const CompactEntry& e : entries)
                m_rows.push_back(e.row);
            m_matches = true;
            return;
        }
    }
    {
        std::string arena;
        std::vector<FastEntry> entries;
        if (buildFastKeys(table, field, arena, entries)) {
            const char* a = arena.data();
            // Ascending key; among equal keys the later row first.
            std::sort(entries.begin(), entries.end(), [a](const FastEntry& x, const FastEntry& y) {
                if (x.k0 != y.k0)
                    return x.k0 < y.k0;
                if (x.k1 != y.k1)
                    return x.k1 < y.k1;
                if (x.length > 16 && y.length > 16) {
                    const int c = std::memcmp(a + x.tail, a + y.tail, std::min(x.length, y.length) - 16);
                    if (c != 0)
                        return c < 0;
                }
                if (x.length != y.length)
                    return x.length < y.length;
                return x.row > y.row;
            });
            for (const FastEntry& e : entries)
                m_rows.push_back(e.row);
            m_matches = true;
            return;
        }
    }
    // Bookings repeat their texts: each distinct value gets its collation key once, and the
    // rows are sorted by the rank of their value among the distinct ones.
    const bool byDate = field == kDatum;
    const TableFile::FieldRef refs[2] = {table.fieldRef(field), table.fieldRef(kBeleg)};
    QHash<QByteArray, int> index;
    std::vector<QByteArray> distinct;
    std::vector<int> valueOfRow(static_cast<size_t>(n));
    QByteArrayView views[2];
    for (int row = 0; row < n; ++row) {
        table.lineValueViews(table.rows.at(row), refs, byDate ? 2 : 1, views);
        QByteArray value = QByteArray::fromRawData(views[0].data(), views[0].size());
        if (byDate) // the item separator never occurs in a value
            value = views[0].toByteArray() + '\x01' + views[1].toByteArray();
        auto it = index.constFind(value);
        if (it == index.cend()) {
            it = index.insert(value, int(distinct.size()));
            distinct.push_back(value);
        }
        valueOfRow[size_t(row)] = it.value();
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(distinct.size());
    for (const QByteArray& v : distinct) {
        const qsizetype sep = byDate ? v.indexOf('\x01') : -1;
        const QString value = QString::fromUtf8(sep >= 0 ? v.first(sep) : v);
        const QString beleg = sep >= 0 ? QString::fromUtf8(v.sliced(sep + 1)) : QString();
        keys.push_back(collation::sortKey(keyOf(field, value, beleg)));
    }
    std::vector<int> order(distinct.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&keys](int x, int y) { return keys[size_t(x)].compare(keys[size_t(y)]) < 0; });
    // Values that collate equal share a rank.
    std::vector<int> rank(distinct.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const bool same = i > 0 && keys[size_t(order[i])].compare(keys[size_t(order[i - 1])]) == 0;
        rank[size_t(order[i])] = i == 0 ? 0 : rank[size_t(order[i - 1])] + (same ? 0 : 1);
    }
    // Ascending rank, among equal ranks the later row first: the rows are dealt out into the
    // places of their rank from the last row on, which needs no comparison.
    const int ranks = distinct.empty() ? 0 : rank[size_t(order.back())] + 1;
    std::vector<int> next(size_t(ranks) + 1, 0);
    for (int row = 0; row < n; ++row)
        ++next[size_t(rank[size_t(valueOfRow[size_t(row)])]) + 1];
    for (int r = 0; r < ranks; ++r)
        next[size_t(r) + 1] += next[size_t(r)];
    m_rows.resize(size_t(n));
    for (int row = n - 1; row >= 0; --row)
        m_rows[size_t(next[size_t(rank[size_t(valueOfRow[size_t(row)])])]++)] = row;
    m_matches = true;
}

int SortedBookingList::insertRow(const TableFile& table, int row)
{
    const QString key = keyFor(table, sortField, row);
    // Among equal keys the later table row comes first, as in a rebuild.
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), key, [&](int listRow, const QString& k) {
        const int c = collation::compare(keyFor(table, sortField, listRow), k);
        return c < 0 || (c == 0 && listRow > row);
    });
    const int pos = int(it - m_rows.begin());
    m_rows.insert(it, row);
    return pos;
}

int SortedBookingList::takeRow(int row)
{
    const auto it = std::find(m_rows.begin(), m_rows.end(), row);
    if (it == m_rows.end())
        return -1;
    const int pos = int(it - m_rows.begin());
    m_rows.erase(it);
    return pos;
}

int SortedBookingList::gridRowOfRow(int row) const
{
    const auto it = std::find(m_rows.begin(), m_rows.end(), row);
    if (it == m_rows.end())
        return -1;
    const int pos = int(it - m_rows.begin());
    return downSort ? pos : count() - 1 - pos;
}

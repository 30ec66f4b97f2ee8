// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Search.h"

#include "calc/FastValues.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cstring>

namespace search {

namespace {

// Returns false at the first byte with the high bit set, and true for empty text; the result
// decides whether a part can be compared byte by byte or must go through QString upper-casing.
bool isAscii(QByteArrayView text)
{
    for (const char c : text)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// Only a to z change, so UTF-8 lead and continuation bytes pass through untouched.
constexpr char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The needle (upper-case ASCII) in the text, ASCII letters compared without case.
bool containsFolded(QByteArrayView text, QByteArrayView needle)
{
    // The needle must be non-empty and already upper-case, because needle[0] is read unchecked and
    // only the text side is folded. For example, needle "ABC" in "xaBc" starts at 'a', then folds
    // 'B' and 'c' to match, reaching i == 3.
    const qsizetype n = needle.size();
    if (n > text.size())
        return false;
    const char first = needle[0];
    const char firstLower = first >= 'A' && first <= 'Z' ? char(first - 'A' + 'a') : first;
    const char* p = text.data();
    // The last start where the needle still fits: a text of 5 bytes and a needle of 3 give three
    // starts.
    const char* const last = p + (text.size() - n);
    for (; p <= last; ++p) {
        // The first byte is tested in both cases directly, so folding runs only at likely starts.
        if (*p != first && *p != firstLower)
            continue;
        qsizetype i = 1;
        while (i < n && upperAscii(p[i]) == needle[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

// Separators inside a value: attachment paths (0x03), cells (0x05) and parts (0x06) of a split
// booking. A needle never spans two of them.
constexpr bool isInnerSeparator(char c)
{
    return c == '\x03' || c == '\x05' || c == '\x06';
}

// Only 1 to 18 plain decimal digits are accepted, with no sign; 18 digits stay below 10^18, so v
// cannot overflow qint64. On failure id is left as it was.
bool readId(QByteArrayView text, qint64& id)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    id = v;
    return true;
}

} // namespace

// The income mode reads "Ein"; any other mode reads "Aus".
QString amountField(const QString& mode)
{
    return mode == kIncomeMode ? QStringLiteral("Ein") : QStringLiteral("Aus");
}

// Each initializer uses the member before it, and members initialise in declaration order.
Needle::Needle(const QString& text)
    : m_upper(text.toUpper())
    , m_upperUtf8(m_upper.toUtf8())
    , m_ascii(isAscii(m_upperUtf8))
{
}

// Each part between inner separators is tested alone. With begin <= size, an empty value or a
// trailing separator still yields an empty last part. For "a\x05b", the parts are "a" (0..1) and
// "b" (2..3), then begin becomes 4 and the loop ends.
bool Needle::matchesValue(QByteArrayView value) const
{
    if (m_upper.isEmpty())
        return false;
    qsizetype begin = 0;
    const qsizetype size = value.size();
    while (begin <= size) {
        qsizetype end = begin;
        while (end < size && !isInnerSeparator(value[end]))
            ++end;
        const QByteArrayView part = value.sliced(begin, end - begin);
        if (isAscii(part)) {
            // Upper-casing ASCII gives ASCII, so a needle with other letters cannot occur.
            if (m_ascii && containsFolded(part, m_upperUtf8))
                return true;
        } else if (QString::fromUtf8(part).toUpper().contains(m_upper)) {
            return true;
        }
        begin = end + 1;
    }
    return false;
}

// Items are found with memchr. An item without a value separator holds no value and is skipped.
bool Needle::matchesLine(QByteArrayView line, char itemSeparator, char valueSeparator) const
{
    if (m_upper.isEmpty())
        return false;
    qsizetype begin = 0;
    const qsizetype size = line.size();
    while (begin < size) {
        const char* p = static_cast<const char*>(std::memchr(line.data() + begin, itemSeparator, size_t(size - begin)));
        const qsizetype end = p ? p - line.data() : size;
        const QByteArrayView item = line.sliced(begin, end - begin);
        // The field number before the value separator is not part of the booking's values.
        const qsizetype vs = item.indexOf(valueSeparator);
        if (vs >= 0 && matchesValue(item.sliced(vs + 1)))
            return true;
        begin = end + 1;
    }
    return false;
}

// A row counts only if some value matches and its amount field is non-empty. The amount is added
// to sum, and the row and ID are recorded, with kNoId when the ID is unreadable.
void findBookings(const TcsvList& table, const QString& text, const QString& mode, Result& result)
{
    result = Result();
    const Needle needle(text);
    if (needle.isEmpty())
        return;
    const TcsvList::FieldRef amountRef = table.fieldRef(amountField(mode));
    const TcsvList::FieldRef idRef = table.fieldRef(QStringLiteral("ID"));
    const int rows = table.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QByteArray& line = table.Rows.at(row);
        if (!needle.matchesLine(line, table.ItemSeparator, table.ValueSeparator))
            continue;
        const QByteArrayView amount = table.lineValueView(amountRef, line);
        if (amount.isEmpty())
            continue;
        long double value = 0;
        if (!fastvalues::tryAmount(amount, value))
            num::strToFloat(QString::fromUtf8(amount)); // throws the conversion error
        Hit hit;
        hit.row = row;
        if (!readId(table.lineValueView(idRef, line), hit.id))
            hit.id = Hit::kNoId;
        result.hits.push_back(hit);
        result.sum += value;
    }
}

// Returns the booking's current row, or -1, and stores it in hit.row. It tries the remembered row,
// then the cached index, then a full rebuild. A hit without ID trusts its row whenever that row is
// below the row count.
int Locator::rowOf(const TcsvList& table, Hit& hit)
{
    const int rows = table.rowCount();
    if (hit.id == Hit::kNoId)
        return hit.row < rows ? hit.row : -1;
    if (hit.row < 0)
        return -1;
    const TcsvList::FieldRef idRef = table.fieldRef(QStringLiteral("ID"));
    const auto holds = [&](int row) {
        qint64 id = 0;
        return row >= 0 && row < rows && readId(table.valueView(idRef, row), id) && id == hit.id;
    };
    if (holds(hit.row))
        return hit.row;
    const auto it = m_index.constFind(hit.id);
    if (it != m_index.cend() && holds(*it)) {
        hit.row = *it;
        return hit.row;
    }
    // A full scan happens only after both cheaper checks fail.
    rebuild(table);
    const auto again = m_index.constFind(hit.id);
    // IDs are never given twice within a ledger: a booking that is not found was deleted.
    hit.row = again != m_index.cend() ? *again : -1;
    return hit.row;
}

void Locator::reset()
{
    m_index.clear();
}

// Each ID maps to the first row holding it. Later duplicates and rows without a readable ID are
// left out.
void Locator::rebuild(const TcsvList& table)
{
    m_index.clear();
    const TcsvList::FieldRef idRef = table.fieldRef(QStringLiteral("ID"));
    const int rows = table.rowCount();
    m_index.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        qint64 id = 0;
        if (readId(table.valueView(idRef, row), id) && !m_index.contains(id))
            m_index.insert(id, row);
    }
}

} // namespace search

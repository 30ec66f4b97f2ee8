// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/BookingSearch.h"

#include "core/base/Numbers.h"
#include "core/model/Booking.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace search {

namespace {

bool isAscii(QByteArrayView text)
{
    for (const char c : text)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

constexpr char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

constexpr quint64 kOnes = 0x0101010101010101ull;
constexpr quint64 kHighs = 0x8080808080808080ull;

quint64 word(const char* p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The needle (upper-case ASCII) in the text, ASCII letters compared without case. Eight bytes
// at a time are skipped while none of them can start the needle.
bool containsFolded(QByteArrayView text, QByteArrayView needle)
{
    const qsizetype n = needle.size();
    if (n == 0 || n > text.size())
        return false;
    const char first = needle[0];
    // Setting bit 5 folds letters together; it may let some other byte through, which the
    // exact comparison below turns away. The first two characters are looked for together.
    const quint64 pattern = kOnes * (uchar(first) | 0x20);
    const quint64 pattern2 = kOnes * (uchar(needle[n > 1 ? 1 : 0]) | 0x20);
    const auto zeroBytes = [](quint64 x) { return (x - kOnes) & ~x & kHighs; };
    const char* p = text.data();
    const char* const last = p + (text.size() - n);
    while (p <= last) {
        if (last - p >= 8) {
            quint64 candidates = zeroBytes((word(p) | (kOnes * 0x20)) ^ pattern);
            if (n > 1)
                candidates &= zeroBytes((word(p + 1) | (kOnes * 0x20)) ^ pattern2);
            if (candidates == 0) {
                p += 8;
                continue;
            }
        }
        for (const char* const stop = std::min(p + 8, last + 1); p < stop; ++p) {
            if (upperAscii(*p) != first)
                continue;
            qsizetype i = 1;
            while (i < n && upperAscii(p[i]) == needle[i])
                ++i;
            if (i == n)
                return true;
        }
    }
    return false;
}

// Separators inside a value: attachment paths (0x03), cells (0x05) and parts (0x06) of a split
// booking. A needle never spans two of them.
constexpr bool isInnerSeparator(char c)
{
    return c == '\x03' || c == '\x05' || c == '\x06';
}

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

QString amountField(const QString& mode)
{
    return mode == kIncomeMode ? fields::income : fields::expense;
}

Needle::Needle(const QString& text)
    : m_upper(text.toUpper())
    , m_upperUtf8(m_upper.toUtf8())
    , m_ascii(isAscii(m_upperUtf8))
    , m_wellFormed(QStringView(m_upper).isValidUtf16())
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= m_upperUtf8.size(); ++i) {
        if (i == m_upperUtf8.size() || uchar(m_upperUtf8[i]) >= 0x80) {
            if (i - runStart > m_anchor.size())
                m_anchor = m_upperUtf8.mid(runStart, i - runStart);
            runStart = i + 1;
        }
    }
}

bool Needle::upperHasAscii(char32_t c) const
{
    const auto compute = [&] {
        const std::string& upper = upperOf(c);
        return std::any_of(upper.begin(), upper.end(), [](char b) { return uchar(b) < 0x80; });
    };
    if (c >= 0x10000)
        return compute();
    if (m_upperHasAscii.empty())
        m_upperHasAscii.assign(0x10000, -1);
    qint8& known = m_upperHasAscii[c];
    if (known < 0)
        known = compute() ? 1 : 0;
    return known == 1;
}

bool Needle::mayMatchLine(QByteArrayView line) const
{
    if (m_anchor.isEmpty() || !m_wellFormed || containsFolded(line, m_anchor))
        return true;
    const auto* p = reinterpret_cast<const uchar*>(line.data());
    const auto* const end = p + line.size();
    for (; p < end; ++p) {
        while (end - p >= 8 && (word(reinterpret_cast<const char*>(p)) & kHighs) == 0)
            p += 8;
        if (p == end)
            break;
        if (*p < 0x80)
            continue;
        // Only whole, well-formed characters are looked up; anything else takes the long way.
        const int len = *p >= 0xC2 && *p <= 0xDF ? 2 : *p >= 0xE0 && *p <= 0xEF ? 3 : *p >= 0xF0 && *p <= 0xF4 ? 4 : 0;
        if (len == 0 || end - p < len)
            return true;
        char32_t code = *p & (0x7F >> len);
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return true;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (upperHasAscii(code))
            return true;
        p += len - 1;
    }
    return false;
}

const std::string& Needle::upperOf(char32_t c) const
{
    auto it = m_upperCache.find(c);
    if (it == m_upperCache.end())
        it = m_upperCache.emplace(c, QString::fromUcs4(&c, 1).toUpper().toStdString()).first;
    return it->second;
}

bool Needle::upperUtf8(QByteArrayView text) const
{
    m_buffer.clear();
    const auto* p = reinterpret_cast<const uchar*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            m_buffer.push_back(upperAscii(char(c)));
            ++p;
            continue;
        }
        int len = 0;
        char32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < len)
            return false;
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not well-formed; a byte order
        // mark is left to the general way as well.
        if ((len == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) || (len == 4 && (code < 0x10000 || code > 0x10FFFF))
            || code == 0xFEFF)
            return false;
        m_buffer += upperOf(code);
        p += len;
    }
    return true;
}

bool Needle::matchesText(QByteArrayView text) const
{
    if (isAscii(text)) {
        // Upper-casing ASCII gives ASCII, so a needle with other letters cannot occur.
        return m_ascii && containsFolded(text, m_upperUtf8);
    }
    // Well-formed UTF-8 on both sides: a needle occurs in the UTF-16 text exactly where its
    // bytes occur in the UTF-8 bytes.
    if (m_wellFormed && upperUtf8(text))
        return std::string_view(m_buffer).find(std::string_view(m_upperUtf8.constData(), size_t(m_upperUtf8.size())))
               != std::string_view::npos;
    return QString::fromUtf8(text).toUpper().contains(m_upper);
}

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
        if (matchesText(value.sliced(begin, end - begin)))
            return true;
        begin = end + 1;
    }
    return false;
}

bool Needle::matchesLine(QByteArrayView line, char itemSeparator, char valueSeparator) const
{
    if (m_upper.isEmpty() || !mayMatchLine(line))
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

void findBookings(const TableFile& table, const QString& text, const QString& mode, Result& result)
{
    result = Result();
    const Needle needle(text);
    if (needle.isEmpty())
        return;
    // An amount typed as the program shows it ("1.428,00") is stored without its thousands
    // points: the bookings of that amount are found as well as the text as typed.
    const QString plain = num::plainAmountText(text);
    std::optional<Needle> plainNeedle;
    if (plain != text)
        plainNeedle.emplace(plain);
    const TableFile::FieldRef amountRef = table.fieldRef(amountField(mode));
    const TableFile::FieldRef idRef = table.fieldRef(fields::id);
    const int rows = table.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QByteArray& line = table.rows.at(row);
        if (!needle.matchesLine(line, table.itemSeparator, table.valueSeparator)
            && !(plainNeedle && plainNeedle->matchesLine(line, table.itemSeparator, table.valueSeparator)))
            continue;
        const QByteArrayView amount = table.lineValueView(amountRef, line);
        if (amount.isEmpty())
            continue;
        long double value = 0;
        if (!num::bytes::tryAmount(amount, value))
            num::strToFloat(QString::fromUtf8(amount)); // throws the conversion error
        Hit hit;
        hit.row = row;
        if (!readId(table.lineValueView(idRef, line), hit.id))
            hit.id = Hit::kNoId;
        result.hits.push_back(hit);
        result.sum += value;
    }
}

int Locator::rowOf(const TableFile& table, Hit& hit)
{
    const int rows = table.rowCount();
    if (hit.id == Hit::kNoId)
        return hit.row < rows ? hit.row : -1;
    if (hit.row < 0)
        return -1;
    const TableFile::FieldRef idRef = table.fieldRef(fields::id);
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

void Locator::rebuild(const TableFile& table)
{
    m_index.clear();
    const TableFile::FieldRef idRef = table.fieldRef(fields::id);
    const int rows = table.rowCount();
    m_index.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        qint64 id = 0;
        if (readId(table.valueView(idRef, row), id) && !m_index.contains(id))
            m_index.insert(id, row);
    }
}

} // namespace search

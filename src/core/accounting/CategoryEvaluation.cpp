// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/CategoryEvaluation.h"
#include "core/model/Booking.h"
#include "core/model/BookingProblems.h"
#include "core/model/IncomePositions.h"

#include "core/accounting/EvaluationRows.h"
#include "core/model/Periods.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <string>
#include <vector>

namespace evaluation {

namespace {

constexpr std::array<PaletteColour, 20> kPalette{{
    {"black", 0x000000},       {"maroon", 0x800000}, {"green", 0x008000},   {"olive", 0x808000},
    {"navy", 0x000080},        {"purple", 0x800080}, {"teal", 0x008080},    {"gray", 0x808080},
    {"silver", 0xC0C0C0},      {"red", 0xFF0000},    {"lime", 0x00FF00},    {"yellow", 0xFFFF00},
    {"blue", 0x0000FF},        {"fuchsia", 0xFF00FF}, {"aqua", 0x00FFFF},   {"white", 0xFFFFFF},
    {"money green", 0xC0DCC0}, {"sky blue", 0xA6CAF0}, {"cream", 0xFFFBF0}, {"medium gray", 0xA0A0A4},
}};

// The result list orders the contributing rows by the text date key + 0x01 + row number, so
// the number is compared as text ("10" before "9").
//
// The order of a hit as one comparable value: the date key's bytes, big-endian and padded
// with zeros (a shorter key with the same start sorts first, as the 0x01 after it would),
// then the row number's digits as text, then the hit itself so that equal keys keep their order.
struct SortKey
{
    quint64 date = 0;
    quint64 number = 0;
    quint32 hit = 0;
    quint8 dateLen = 0;

    friend bool operator<(const SortKey& a, const SortKey& b)
    {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.dateLen != b.dateLen)
            return a.dateLen < b.dateLen;
        if (a.number != b.number)
            return a.number < b.number;
        return a.hit < b.hit;
    }
};

// A contributing evaluation row.
struct Hit
{
    int bookingRow = 0;
    int splitId = 0;
    int number = 0; // evaluation row number
    int entry = 0;  // index in the entry list
    long double value = 0;
    quint64 date = 0; // the date key of its SortKey
    quint8 dateLen = 0;
    ResultRows::Cells cells{};
};

// "dd.mm.yyyy" rearranged to yyyymmdd, taken from the text as it stands.
void setDateKey(Hit& h, QByteArrayView datum)
{
    const auto part = [&](qsizetype from, qsizetype len) {
        if (from >= datum.size())
            return;
        for (const char c : datum.sliced(from, std::min(len, datum.size() - from))) {
            h.date |= quint64(uchar(c)) << (8 * (7 - h.dateLen));
            ++h.dateLen;
        }
    };
    part(6, 4);
    part(3, 2);
    part(0, 2);
}

// The decimal digits of n as a number in base 11 (digit d as d + 1, missing places as 0), so
// that comparing numbers compares the texts: "10" < "9".
quint64 textOrderOf(int n)
{
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    quint64 k = 0;
    for (const char* p = buf; p != buf + 10; ++p)
        k = k * 11 + (p < end ? quint64(*p - '0' + 1) : 0);
    return k;
}

// Equal values share one text of the result table. An open-addressing table of compact
// slots: a lookup touches one slot, and short keys are compared inside it. Keys are views of
// the table's lines, valid during the run. Values that rarely repeat (Beleg) are only compared
// with the one before, as the bookings of one receipt lie together.
template <class Make>
class SharedTexts
{
public:
    SharedTexts(ResultRows& rows, Make make, bool remember = true)
        : m_rows(rows)
        , m_make(std::move(make))
        , m_remember(remember)
    {
    }

    quint32 operator()(QByteArrayView bytes)
    {
        const std::string_view key(bytes.data(), size_t(bytes.size()));
        if (m_hasLast && key == m_lastKey)
            return m_last;
        m_lastKey = key;
        m_hasLast = true;
        if (!m_remember)
            return m_last = m_rows.addText(m_make(bytes));
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        const quint64 hash = hashOf(key);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.text == kEmpty) {
                slot.hash = hash;
                slot.len = quint32(key.size());
                if (key.size() <= sizeof slot.inline_) {
                    std::memcpy(slot.inline_, key.data(), key.size());
                } else {
                    const quint64 at = m_longKeys.size();
                    m_longKeys.append(key);
                    std::memcpy(slot.inline_, &at, sizeof at);
                }
                slot.text = m_rows.addText(m_make(bytes));
                ++m_count;
                return m_last = slot.text;
            }
            if (slot.hash == hash && slot.len == key.size() && keyOf(slot) == key)
                return m_last = slot.text;
        }
    }

private:
    static constexpr quint32 kEmpty = ~quint32(0);
    struct Slot
    {
        quint64 hash = 0;
        quint32 text = kEmpty; // position in the result's texts
        quint32 len = 0;
        char inline_[16];      // the key, or the offset of a longer one in m_longKeys
    };

    static quint64 hashOf(std::string_view key)
    {
        quint64 h = 0xcbf29ce484222325ull; // FNV-1a, then mixed: keys are short
        for (const char c : key)
            h = (h ^ uchar(c)) * 0x100000001b3ull;
        return h ^ (h >> 29);
    }

    std::string_view keyOf(const Slot& slot) const
    {
        if (slot.len <= sizeof slot.inline_)
            return {slot.inline_, slot.len};
        quint64 at = 0;
        std::memcpy(&at, slot.inline_, sizeof at);
        return std::string_view(m_longKeys).substr(size_t(at), slot.len);
    }

    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.text == kEmpty)
                continue;
            size_t i = size_t(slot.hash) & mask;
            while (m_slots[i].text != kEmpty)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    ResultRows& m_rows;
    Make m_make;
    bool m_remember;
    std::vector<Slot> m_slots;
    size_t m_count = 0;
    std::string m_longKeys;
    std::string_view m_lastKey;
    bool m_hasLast = false;
    quint32 m_last = 0;
};

QString withBlanksForCode2(QString text)
{
    return text.replace(QChar(2), QLatin1Char(' '));
}

// The first Julian day on or after the start and the last one up to the end: a booking date
// counts from midnight, so a start later in the day excludes that day.
void dayBounds(const periods::Range& range, qint64& first, qint64& last)
{
    first = range.start.date().toJulianDay() + (range.start.time() > QTime(0, 0) ? 1 : 0);
    last = range.end.date().toJulianDay();
}

} // namespace

const PaletteColour& paletteColour(int position)
{
    return kPalette.at(size_t(position));
}

const QStringList& flowTexts()
{
    static const QStringList texts{QStringLiteral("Ausgaben"), QStringLiteral("Einnahmen"), QStringLiteral("Beides")};
    return texts;
}

Result run(const TableFile& table, const Input& input, const View& before)
{
    Result res;
    res.view = before;
    View& view = res.view;
    std::vector<Hit> hits;
    // Room for a hit per booking at once: growing step by step copied the hits of a long run
    // again and again, while pages reserved and never written cost no memory.
    hits.reserve(size_t(table.rowCount()));
    const EvaluationRows rows(table);
    const EvaluationRows::Field amountField = input.net ? EvaluationRows::Netto : EvaluationRows::Aus;
    // The cells of the result table are read in the same pass; each distinct text is made once.
    // An income booking has "Ein" and no "Aus"; a ledger without the field has none.
    const bool incomeField = table.fieldRef(QString::fromLatin1(fields::income)).isValid();
    // Without the field the two extra values are not read at all: they would stay empty anyway.
    const EvaluationRows::Reader scanFields
        = incomeField ? EvaluationRows::Reader(rows, {EvaluationRows::Datum, EvaluationRows::Kategorie, amountField,
                                                      EvaluationRows::Beleg, EvaluationRows::Buchungstext,
                                                      EvaluationRows::Aus, EvaluationRows::Ein})
                      : EvaluationRows::Reader(rows, {EvaluationRows::Datum, EvaluationRows::Kategorie, amountField,
                                                      EvaluationRows::Beleg, EvaluationRows::Buchungstext});
    const Flow flow = incomeField ? input.flow : (input.flow == Flow::Both ? Flow::Expenses : input.flow);
    ResultRows& out = res.rows;
    const auto utf8 = [](QByteArrayView b) { return QString::fromUtf8(b); };
    SharedTexts beleg(out, utf8, false);
    SharedTexts datumText(out, utf8);
    SharedTexts buchungstext(
        out, [](QByteArrayView b) { return b.isEmpty() ? kNoText : withBlanksForCode2(QString::fromUtf8(b)); });
    SharedTexts kategorie(out, [](QByteArrayView b) { return withBlanksForCode2(QString::fromUtf8(b)); });
    SharedTexts summe(out, [](QByteArrayView b) {
        long double value = 0;
        return num::bytes::tryAmount(b, value) ? num::formatNumber(value) : QString();
    });

    for (CategoryEntry& e : view.entries)
        e.sum = QStringLiteral("0");

    // Every ticked entry and the category text that matches it.
    std::vector<int> ticked;
    std::vector<QByteArray> wanted;
    const bool byMain = input.mode == kAllMain;
    const bool bySelection = input.mode == kSelection;
    for (int i = 0; i < view.entries.size(); ++i) {
        if (!view.entries[i].ticked)
            continue;
        ticked.push_back(i);
        const QString& n = view.entries[i].name;
        // A booking filed directly under the main category matches no subcategory entry, so it
        // is never counted once per subcategory.
        wanted.push_back((byMain || bySelection ? n : input.mode + QLatin1Char(':') + n).toUtf8());
    }
    std::vector<long double> sums(ticked.size(), 0);
    std::vector<long double> incomeSums(ticked.size(), 0), expenseSums(ticked.size(), 0);

    long double total = 0;
    try {
        const periods::Range range = periods::evaluationPeriod(input.preset, input.now, input.vonZeit, input.bisZeit);
        qint64 firstDay = 0, lastDay = 0;
        dayBounds(range, firstDay, lastDay);
        res.first = range.start.date();
        res.last = range.end.date();

        if (!ticked.empty()) {
            int badRow = -1;
            bool failed = false;
            rows.forEach([&](const EvaluationRows::Row& r) {
                if (failed)
                    return;
                QByteArrayView v[7];
                scanFields.read(r, v);
                const bool income = income::isIncome(v[6]);
                if (income ? flow == Flow::Expenses : flow == Flow::Income)
                    return;
                if (income && !input.net)
                    v[2] = v[6];
                const QByteArrayView datum = v[0];
                QDate d;
                if (!dates::bytes::tryParse(datum, d)) {
                    failed = true;
                    badRow = r.bookingRow;
                    return;
                }
                const qint64 jd = d.toJulianDay();
                if (jd < firstDay || jd > lastDay)
                    return;
                QByteArrayView cat = v[1];
                if (byMain) {
                    const qsizetype colon = cat.indexOf(':');
                    if (colon >= 0)
                        cat = cat.first(colon);
                }
                bool read = false;
                Hit h;
                for (size_t k = 0; k < ticked.size(); ++k) {
                    if (cat != QByteArrayView(wanted[k]))
                        continue;
                    if (!read) {
                        if (v[2].isEmpty())
                            return;
                        if (!num::bytes::tryAmount(v[2], h.value))
                            h.value = 0;
                        h.bookingRow = r.bookingRow;
                        h.splitId = r.splitId;
                        h.number = r.number;
                        setDateKey(h, datum);
                        h.cells = {beleg(v[3]), datumText(datum), buchungstext(v[4]), kategorie(v[1]), summe(v[2])};
                        read = true;
                    }
                    h.entry = int(k);
                    if (flow == Flow::Both) {
                        // The category's sum is its income less its expenses.
                        (income ? incomeSums[k] : expenseSums[k]) += h.value;
                        sums[k] += income ? h.value : -h.value;
                    } else {
                        sums[k] += h.value;
                    }
                    hits.push_back(h);
                }
            });
            if (failed) {
                // The sums run entry by entry over all rows, so a bad date stops the first ticked
                // entry at this row before any later entry was reached.
                std::erase_if(hits, [](const Hit& h) { return h.entry != 0; });
                std::fill(sums.begin() + 1, sums.end(), 0.0L);
                total = sums[0];
                view.entries[ticked[0]].sum = num::formatGeneral(sums[0]);
                throw ConvertError(problems::badDateText(table, badRow));
            }
        }

        // The total adds entry by entry, each in row order.
        std::vector<size_t> firstOfEntry(ticked.size() + 1, 0);
        for (const Hit& h : hits)
            ++firstOfEntry[size_t(h.entry) + 1];
        for (size_t k = 1; k < firstOfEntry.size(); ++k)
            firstOfEntry[k] += firstOfEntry[k - 1];
        std::vector<long double> byEntry(hits.size());
        for (const Hit& h : hits)
            byEntry[firstOfEntry[size_t(h.entry)]++] = h.value;
        for (const long double v : byEntry)
            total += v;
        for (size_t k = 0; k < ticked.size(); ++k)
            view.entries[ticked[k]].sum = num::formatGeneral(sums[k]);

        view.sumLabel = QStringLiteral("Summe: ") + num::formatFixed(total) + QStringLiteral(" €");

        view.bars.clear();
        int k = 16;
        long double incomeTotal = 0, expenseTotal = 0;
        if (flow == Flow::Both) {
            for (size_t e = 0; e < ticked.size(); ++e) {
                incomeTotal += incomeSums[e];
                expenseTotal += expenseSums[e];
            }
            total = incomeTotal - expenseTotal;
            view.sumLabel = QStringLiteral("Einnahmen %1 € - Ausgaben %2 € = %3 €")
                                .arg(num::formatFixed(incomeTotal), num::formatFixed(expenseTotal),
                                     num::formatFixed(total));
            // Two bars per category, income and expenses, each in its own colour.
            const auto addBar = [&](const QString& label, long double value, int colour) {
                if (value == 0)
                    return;
                const PaletteColour& c = kPalette[size_t(colour)];
                view.bars.append(Bar{label, num::roundHalfEven(value), QString::fromLatin1(c.name), c.rgb});
            };
            for (size_t e = 0; e < ticked.size(); ++e) {
                const QString& name = view.entries[ticked[e]].name;
                addBar(name + QStringLiteral(" (Ein)"), incomeSums[e], kIncomeColour);
                addBar(name + QStringLiteral(" (Aus)"), expenseSums[e], kExpenseColour);
            }
        }
        for (int i : flow == Flow::Both ? std::vector<int>() : ticked) {
            const CategoryEntry& e = view.entries[i];
            if (e.sum == u"0")
                continue;
            long double v = 0;
            if (!num::tryStrToFloat(e.sum, v))
                continue; // a sum the bar cannot take is left out
            const PaletteColour& c = kPalette[size_t(k)];
            view.bars.append(Bar{e.name, num::roundHalfEven(v), QString::fromLatin1(c.name), c.rgb});
            k = k > 1 ? k - 1 : 16;
        }

        const QString what = flow == Flow::Both     ? QStringLiteral("Einnahmen und Ausgaben für: ")
                             : flow == Flow::Income ? QStringLiteral("Einnahmen für: ")
                                                    : QStringLiteral("Ausgaben für: ");
        view.title = (input.net ? QStringLiteral("Netto-") : QStringLiteral("Brutto-")) + what
                     + input.mode + QStringLiteral(" ( ") + dates::format(range.start.date()) + QStringLiteral(" - ")
                     + dates::format(range.end.date()) + QStringLiteral(" )") + QStringLiteral(" Summe: ")
                     + num::formatFixed(total);
        res.total = total;
    } catch (const ZwError& e) {
        // The page shows what was reached; the error itself is not reported.
        res.stopped = true;
        res.error = e.text();
    }

    std::vector<SortKey> order(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        order[i].date = hits[i].date;
        order[i].dateLen = hits[i].dateLen;
        order[i].number = textOrderOf(hits[i].number);
        order[i].hit = quint32(i);
    }
    std::sort(order.begin(), order.end());

    out.reserve(qsizetype(hits.size()));
    for (const SortKey& k : order) {
        const Hit& h = hits[k.hit];
        out.append(h.bookingRow, h.splitId, h.cells);
    }
    return res;
}

QStringList ResultRows::cells(qsizetype row) const
{
    QStringList out;
    out.reserve(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c)
        out << text(row, Column(c));
    return out;
}

quint32 ResultRows::addText(QString text)
{
    m_texts.push_back(std::move(text));
    return quint32(m_texts.size() - 1);
}

void ResultRows::append(int bookingRow, int splitId, const Cells& cells)
{
    m_rows.push_back(Row{bookingRow, splitId, cells});
}

void ResultRows::reserve(qsizetype rows)
{
    m_rows.reserve(size_t(rows));
}

QList<CategoryEntry> entriesFor(const QStringList& names)
{
    QList<CategoryEntry> entries;
    entries.reserve(names.size());
    for (const QString& n : names)
        entries.append(CategoryEntry{n, QStringLiteral("0"), true});
    return entries;
}

QList<CategoryEntry> allMainEntries(const CategoryList& categories)
{
    return entriesFor(categories.mainCategories());
}

QList<CategoryEntry> subcategoryEntries(const CategoryList& categories, const QString& mainCategory)
{
    const QString prefix = mainCategory + QLatin1Char(':');
    QStringList names;
    for (const QString& e : categories.entries()) {
        if (e.startsWith(prefix))
            names.append(e.mid(prefix.size()));
    }
    return entriesFor(names);
}

QStringList modeChoices(const CategoryList& categories)
{
    return QStringList{kAllMain, kSelection} + categories.mainCategories();
}

} // namespace evaluation

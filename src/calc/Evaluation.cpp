// SPDX-License-Identifier: GPL-3.0-or-later
#include "Evaluation.h"

#include "calc/EvaluationRows.h"
#include "calc/Periods.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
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

// A contributing evaluation row. The result list orders these by the text
// date key + 0x01 + row number, so the number is compared as text ("10" before "9").
struct Hit
{
    std::array<char, 8> key{};
    quint8 keyLen = 0;
    bool numeric = false; // the amount text is a number
    int entry = 0;        // index in the entry list
    int number = 0;       // evaluation row number
    int bookingRow = 0;
    int splitId = 0;
    long double value = 0;
};

bool hitBefore(const Hit& a, const Hit& b)
{
    const int c = std::memcmp(a.key.data(), b.key.data(), std::min(a.keyLen, b.keyLen));
    if (c != 0)
        return c < 0;
    if (a.keyLen != b.keyLen)
        return a.keyLen < b.keyLen; // the shorter key is followed by 0x01, below any character
    char ba[16], bb[16];
    const auto ea = std::to_chars(ba, ba + sizeof ba, a.number).ptr;
    const auto eb = std::to_chars(bb, bb + sizeof bb, b.number).ptr;
    return std::string_view(ba, size_t(ea - ba)) < std::string_view(bb, size_t(eb - bb));
}

// "dd.mm.yyyy" rearranged to yyyymmdd, taken from the text as it stands.
void setDateKey(Hit& h, QByteArrayView datum)
{
    const auto part = [&](qsizetype from, qsizetype len) {
        if (from >= datum.size())
            return;
        const QByteArrayView p = datum.sliced(from, std::min(len, datum.size() - from));
        for (char c : p)
            h.key[h.keyLen++] = c;
    };
    part(6, 4);
    part(3, 2);
    part(0, 2);
}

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

Result run(const TcsvList& table, const Input& input, const View& before)
{
    Result res;
    res.view = before;
    View& view = res.view;
    std::vector<Hit> hits;
    const EvaluationRows rows(table);
    const EvaluationRows::Field amountField = input.net ? EvaluationRows::Netto : EvaluationRows::Aus;

    for (KatEntry& e : view.entries)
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

    long double total = 0;
    try {
        const periods::Range range = periods::evaluationPeriod(input.preset, input.now, input.vonZeit, input.bisZeit);
        qint64 firstDay = 0, lastDay = 0;
        dayBounds(range, firstDay, lastDay);

        if (!ticked.empty()) {
            QString failedDate;
            bool failed = false;
            rows.forEach([&](const EvaluationRows::Row& r) {
                if (failed)
                    return;
                const QByteArrayView datum = rows.value(r, EvaluationRows::Datum);
                QDate d;
                if (!dates::tryParse(Utf16Text(datum).view(), d)) {
                    failed = true;
                    failedDate = QString::fromUtf8(datum);
                    return;
                }
                const qint64 jd = d.toJulianDay();
                if (jd < firstDay || jd > lastDay)
                    return;
                QByteArrayView cat = rows.value(r, EvaluationRows::Kategorie);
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
                        const QByteArrayView v = rows.value(r, amountField);
                        if (v.isEmpty())
                            return;
                        h.numeric = num::tryStrToFloat(Utf16Text(v).view(), h.value);
                        if (!h.numeric)
                            h.value = 0;
                        h.number = r.number;
                        h.bookingRow = r.bookingRow;
                        h.splitId = r.splitId;
                        setDateKey(h, datum);
                        read = true;
                    }
                    h.entry = int(k);
                    sums[k] += h.value;
                    hits.push_back(h);
                }
            });
            if (failed) {
                // The sums run entry by entry over all rows, so a bad date stops the first ticked
                // entry at this row before any later entry was reached.
                std::erase_if(hits, [](const Hit& h) { return h.entry != 0; });
                std::fill(sums.begin() + 1, sums.end(), 0.0L);
                for (const Hit& h : hits)
                    total += h.value;
                view.entries[ticked[0]].sum = num::formatGeneral(sums[0]);
                dates::parse(failedDate); // throws the date parser's own message
                throw ConvertError(failedDate);
            }
        }

        // The total adds entry by entry, each in row order.
        for (size_t k = 0; k < ticked.size(); ++k) {
            for (const Hit& h : hits) {
                if (h.entry == int(k))
                    total += h.value;
            }
            view.entries[ticked[k]].sum = num::formatGeneral(sums[k]);
        }

        view.sumLabel = QStringLiteral("Summe: ") + num::formatFixed(total) + QStringLiteral(" €");

        view.bars.clear();
        int k = 16;
        for (int i : ticked) {
            const KatEntry& e = view.entries[i];
            if (e.sum == u"0")
                continue;
            long double v = 0;
            if (!num::tryStrToFloat(e.sum, v))
                continue; // a sum the bar cannot take is left out
            const PaletteColour& c = kPalette[size_t(k)];
            view.bars.append(Bar{e.name, num::roundHalfEven(v), QString::fromLatin1(c.name), c.rgb});
            k = k > 1 ? k - 1 : 16;
        }

        view.title = (input.net ? QStringLiteral("Netto-") : QStringLiteral("Brutto-")) + QStringLiteral("Ausgaben für: ")
                     + input.mode + QStringLiteral(" ( ") + dates::format(range.start.date()) + QStringLiteral(" - ")
                     + dates::format(range.end.date()) + QStringLiteral(" )") + QStringLiteral(" Summe: ")
                     + num::formatFixed(total);
    } catch (const ZwError& e) {
        // The page shows what was reached; the error itself is not reported.
        res.stopped = true;
        res.error = e.text();
    }

    std::stable_sort(hits.begin(), hits.end(), hitBefore);
    res.rows.reserve(qsizetype(hits.size()));
    for (const Hit& h : hits) {
        const EvaluationRows::Row r = rows.rowOf(h.bookingRow, h.splitId);
        ResultRow out;
        out.bookingRow = h.bookingRow;
        out.splitId = h.splitId;
        out.beleg = rows.text(r, EvaluationRows::Beleg);
        out.datum = rows.text(r, EvaluationRows::Datum);
        const QByteArrayView text = rows.value(r, EvaluationRows::Buchungstext);
        out.buchungstext = text.isEmpty() ? kNoText : withBlanksForCode2(QString::fromUtf8(text));
        out.kategorie = withBlanksForCode2(rows.text(r, EvaluationRows::Kategorie));
        if (h.numeric)
            out.summe = num::formatNumber(h.value);
        res.rows.append(std::move(out));
    }
    return res;
}

QList<KatEntry> entriesFor(const QStringList& names)
{
    QList<KatEntry> entries;
    entries.reserve(names.size());
    for (const QString& n : names)
        entries.append(KatEntry{n, QStringLiteral("0"), true});
    return entries;
}

QList<KatEntry> allMainEntries(const CategoryList& categories)
{
    return entriesFor(categories.mainCategories());
}

QList<KatEntry> subcategoryEntries(const CategoryList& categories, const QString& mainCategory)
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/AssetRegister.h"

#include "core/accounting/EvaluationRows.h"
#include "core/model/Periods.h"
#include "core/model/BookingProblems.h"
#include "core/model/EuerFields.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QHash>

#include <algorithm>
#include <bit>

namespace assets {

// These marker texts serve both as the cell text and as the flags that assetRow, registerFor and
// shownCell compare against.
const QString kBadAmount = QStringLiteral("Betrag ungültig");
const QString kBadLife = QStringLiteral("Nutzungsdauer ungültig");

namespace {

    // Which EÜR fields are AfA lines and which is the pool line, found by their descriptions as the
    // report finds them.
    struct FieldKinds
    {
        QStringList descriptions;
        // One bit per field in a 64-bit word, so only the first 64 fields can be represented.
        quint64 afa = 0; // bit i: field i is an AfA line
        // Stays -1 when no description mentions Sammelposten.
        int pool = -1;
    };

    const FieldKinds& fieldKinds()
    {
        // Built once on the first call, as a function-local static.
        static const FieldKinds kinds = [] {
            FieldKinds k;
            const QStringList& fields = euer::fieldTexts();
            for (int i = 0; i < fields.size(); ++i) {
                k.descriptions << euer::description(fields[i]);
                if (k.descriptions.last().contains(QStringLiteral("AfA")))
                    k.afa |= quint64(1) << i;
                // Only the first matching field becomes the pool line.
                if (k.pool < 0 && k.descriptions.last().contains(QStringLiteral("Sammelposten")))
                    k.pool = i;
            }
            return k;
        }();
        return kinds;
    }

    int lowestBit(quint64 bits)
    {
        // -1 for no bits set, otherwise the index of the lowest set bit: 0b1100 gives 2.
        return bits == 0 ? -1 : std::countr_zero(bits);
    }

    Row assetRow(const Asset& a, int year, Method method)
    {
        Row r;
        r.bookingRow = a.bookingRow;
        r.splitId = a.splitId;
        r.marker = a.marker;
        r.cells = QStringList(ColumnCount, QString());
        r.cells[Datum] = dates::format(a.date);
        r.cells[Beleg] = a.beleg;
        r.cells[Buchungstext] = a.text;
        r.cells[EuerZeile] = euer::lineTable().value(a.line);
        // With a bad amount the cost cell shows the marker and figures stays false, so registerFor
        // leaves this row out of the totals.
        if (a.marker == kBadAmount) {
            r.cells[Anschaffungskosten] = kBadAmount;
            r.cells[Nutzungsdauer] = QString::number(a.life);
            return r;
        }
        r.cells[Anschaffungskosten] = num::formatCents(a.cost);
        if (a.marker == kBadLife) {
            r.cells[Nutzungsdauer] = kBadLife;
            return r;
        }
        r.cells[Nutzungsdauer] = QString::number(a.life);
        const Schedule s = scheduleOf(a.cost, a.life, a.date, method);
        r.figures = true;
        r.cost = a.cost;
        // Example: cost 1000,00, with 200,00 depreciated through last year and 600,00 through this
        // year, gives start 800,00, end 400,00 and depreciation 400,00.
        r.startValue = a.cost - s.depreciatedThrough(year - 1);
        r.endValue = a.cost - s.depreciatedThrough(year);
        r.depreciation = r.startValue - r.endValue;
        return r;
    }

    Row poolRow(const Pool& p, int year)
    {
        Row r;
        const Schedule s = poolSchedule(p.cost, p.year);
        r.cells = QStringList(ColumnCount, QString());
        r.cells[Buchungstext] = QStringLiteral("Sammelposten %1").arg(p.year);
        r.cells[EuerZeile] = euer::lineTable().value(fieldKinds().pool);
        r.cells[Nutzungsdauer] = QStringLiteral("5");
        r.figures = true;
        r.cost = p.cost;
        r.startValue = p.cost - s.depreciatedThrough(year - 1);
        r.endValue = p.cost - s.depreciatedThrough(year);
        r.depreciation = r.startValue - r.endValue;
        return r;
    }

    void fillAmounts(Row& r)
    {
        r.cells[Anschaffungskosten] = num::formatCents(r.cost);
        r.cells[BuchwertAnfang] = num::formatCents(r.startValue);
        r.cells[AfaImJahr] = num::formatCents(r.depreciation);
        r.cells[BuchwertEnde] = num::formatCents(r.endValue);
    }

} // namespace

Register collect(const TableFile& table)
{
    const FieldKinds& kinds = fieldKinds();
    // Without a pool field the bit is zero, so the pool branch in the row loop is never taken.
    const quint64 poolBit = kinds.pool < 0 ? 0 : quint64(1) << kinds.pool;
    const quint64 wanted = kinds.afa | poolBit;

    // The fields a stored EUER text counts on; the texts repeat, so each is looked up once.
    QHash<QByteArray, quint64> fieldsOfText;
    const auto fieldsFor = [&](QByteArrayView euerText) {
        // fromRawData only wraps the bytes for the lookup; the key inserted at the end of the
        // lambda is a deep copy, because the view only lives as long as the row.
        const QByteArray key = QByteArray::fromRawData(euerText.data(), euerText.size());
        const auto it = fieldsOfText.constFind(key);
        if (it != fieldsOfText.constEnd())
            return *it;
        const QString text = euer::applyOlderNames(QString::fromUtf8(euerText));
        quint64 found = 0;
        for (int i = 0; i < kinds.descriptions.size(); ++i) {
            // Only AfA and pool fields are tested, and each matches when the (older-name
            // corrected) text contains its description.
            if ((wanted >> i & 1) && text.contains(kinds.descriptions[i]))
                found |= quint64(1) << i;
        }
        fieldsOfText.insert(QByteArray(euerText.data(), euerText.size()), found);
        return found;
    };

    Register reg;
    QHash<int, qint64> poolCost;
    const EvaluationRows rows(table);
    rows.forEach([&](const EvaluationRows::Row& r) {
        const quint64 fields = fieldsFor(rows.value(r, EvaluationRows::EUER));
        // Rows naming none of the wanted fields, or with an empty Aus value, add nothing.
        if (fields == 0 || rows.value(r, EvaluationRows::Aus).isEmpty())
            return;
        const QByteArrayView datum = rows.value(r, EvaluationRows::Datum);
        QDate date;
        if (!dates::bytes::tryParse(datum, date))
            throw ConvertError(problems::badDateText(table, r.bookingRow));
        qint64 cost = 0;
        const bool amountOk = num::bytes::tryCents(rows.value(r, EvaluationRows::Netto), cost);
        const auto addAsset = [&](int line, int life, const QString& marker) {
            Asset a;
            a.bookingRow = r.bookingRow;
            a.splitId = r.splitId;
            a.date = date;
            a.beleg = rows.text(r, EvaluationRows::Beleg);
            a.text = rows.text(r, EvaluationRows::Buchungstext);
            a.line = line;
            a.afaLines = fields & kinds.afa;
            // An unreadable amount becomes cost 0; the marker records the reason.
            a.cost = amountOk ? cost : 0;
            a.life = life;
            a.marker = marker;
            reg.assets.append(a);
        };
        if (fields & kinds.afa) {
            const int life = report::usefulLife(Utf16Text(rows.value(r, EvaluationRows::AfA)).view());
            // A row counting on several AfA fields is listed once, on the lowest one. A bad amount
            // takes precedence over a bad useful life.
            addAsset(lowestBit(fields & kinds.afa), life, !amountOk ? kBadAmount : life <= 0 ? kBadLife : QString());
        }
        if (fields & poolBit) {
            // Pool costs are summed per booking year. A pool row with a bad amount is already
            // listed when it is also an AfA row.
            if (amountOk)
                poolCost[date.year()] += cost;
            else if (!(fields & kinds.afa)) // listed once, with the marker, so the booking can be found
                addAsset(kinds.pool, 5, kBadAmount);
        }
    });
    // A stable sort keeps bookings with the same date in table order.
    std::stable_sort(
        reg.assets.begin(), reg.assets.end(), [](const Asset& a, const Asset& b) { return a.date < b.date; });
    QList<int> years = poolCost.keys();
    std::sort(years.begin(), years.end());
    for (int y : years)
        reg.pools.append(Pool { y, poolCost.value(y) });
    return reg;
}

const QStringList& columnTitles()
{
    static const QStringList titles { QStringLiteral("Datum"), QStringLiteral("Beleg"), QStringLiteral("Buchungstext"),
        QStringLiteral("EÜR-Zeile"), QStringLiteral("Anschaffungskosten"), QStringLiteral("Nutzungsdauer"),
        QStringLiteral("Buchwert 01.01."), QStringLiteral("AfA im Jahr"), QStringLiteral("Buchwert 31.12.") };
    return titles;
}

YearRegister registerFor(const Register& reg, int year, Method method)
{
    YearRegister yr;
    yr.year = year;
    yr.method = method;
    Row& total = yr.total;
    total.cells = QStringList(ColumnCount, QString());
    total.cells[Buchungstext] = QStringLiteral("Summe");
    total.figures = true;
    // Rows without figures are listed but add nothing to the total.
    const auto add = [&](Row&& r) {
        if (r.figures) {
            fillAmounts(r);
            total.cost += r.cost;
            total.startValue += r.startValue;
            total.depreciation += r.depreciation;
            total.endValue += r.endValue;
        }
        yr.rows.append(std::move(r));
    };
    for (const Asset& a : reg.assets) {
        // Assets without depreciation stay listed, so that the booking gets mended.
        const bool listed
            = a.marker.isEmpty() ? scheduleOf(a.cost, a.life, a.date, method).listedIn(year) : a.date.year() <= year;
        if (listed)
            add(assetRow(a, year, method));
    }
    for (const Pool& p : reg.pools) {
        if (poolSchedule(p.cost, p.year).listedIn(year))
            add(poolRow(p, year));
    }
    fillAmounts(total);
    return yr;
}

YearRegister registerFor(const TableFile& table, const QString& yearText, const QDate& today, Method method)
{
    const int year = periods::effectiveYear(yearText, today);
    return registerFor(collect(table), year, method);
}

YearDepreciation depreciationOfEarlierYears(const Register& reg, int year, Method method)
{
    YearDepreciation d;
    // -1 marks fields that no earlier asset feeds, as distinct from a real sum of 0.
    d.afa = QList<qint64>(euer::fieldTexts().size(), -1);
    for (const Asset& a : reg.assets) {
        // Only valid assets acquired before the year count; the report already covers the year's
        // own bookings.
        if (!a.marker.isEmpty() || a.date.year() >= year)
            continue;
        const Schedule s = scheduleOf(a.cost, a.life, a.date, method);
        if (!s.listedIn(year))
            continue;
        const qint64 amount = s.depreciationIn(year);
        // bits &= bits - 1 clears the lowest set bit, so the amount is added to every AfA field
        // the asset's booking counts on.
        for (quint64 bits = a.afaLines; bits != 0; bits &= bits - 1) {
            qint64& sum = d.afa[std::countr_zero(bits)];
            // max(sum, 0) turns the -1 start into 0 on the first addition.
            sum = std::max<qint64>(sum, 0) + amount;
        }
    }
    for (const Pool& p : reg.pools) {
        if (p.year < year)
            d.pools += poolSchedule(p.cost, p.year).depreciationIn(year);
    }
    return d;
}

void showReportAllYears(report::ReportData& data, const TableFile& table, const QString& yearText, const QDate& today,
                        Method method, bool smallBusiness)
{
    report::showReport(data, table, yearText, today, method, smallBusiness);
    const int year = periods::effectiveYear(yearText, today);
    const YearDepreciation d = depreciationOfEarlierYears(collect(table), year, method);
    const FieldKinds& kinds = fieldKinds();
    // The report's own figures are whole cents, so adding to what its cells show is exact.
    const auto plus = [](const QString& cell, qint64 earlier) {
        qint64 own = 0;
        // A cell that does not parse is treated as 0.
        if (!cell.isEmpty() && !num::bytes::tryCents(cell.toLatin1(), own))
            own = 0;
        return num::formatCents(own + earlier);
    };
    for (int i = 0; i < kinds.descriptions.size(); ++i) {
        QString& cell = data.grid[i + 1][3];
        // AfA fields change only when earlier assets feed them; the pool field gets d.pools added
        // even when that is 0.
        if ((kinds.afa >> i & 1) && d.afa[i] >= 0)
            cell = plus(cell, d.afa[i]);
        else if (i == kinds.pool)
            cell = plus(cell, d.pools);
    }
    // The expense sum counts the depreciation as the AfA column now shows it.
    report::addResults(data);
}

QString shownCell(const Row& row, int column)
{
    QString s = row.cells.value(column);
    const bool amount
        = column == Anschaffungskosten || column == BuchwertAnfang || column == AfaImJahr || column == BuchwertEnde;
    // A marker in place of an amount stays as it is.
    if (!amount || s == row.marker)
        return s;
    // Dots are inserted every three digits left of the comma. Example: "-1234567,89" has its comma
    // at 8 and first at 1, so inserts at 5 and 2 give "-1.234.567,89". Without a comma, indexOf
    // returns -1 and the loop does not run.
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    const qsizetype first = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype at = comma - 3; at > first; at -= 3)
        s.insert(at, QLatin1Char('.'));
    return s;
}

} // namespace assets

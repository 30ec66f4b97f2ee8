// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/EuerReport.h"

#include "core/accounting/EvaluationRows.h"
#include "core/model/Periods.h"
#include "core/model/EuerFields.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QHash>
#include <QVarLengthArray>

#include <limits>
#include <vector>

namespace report {

namespace {

struct Line
{
    QString description;
    bool depreciation = false; // the AfA lines 06, 07 and 08
    bool pool = false;         // the Sammelposten line
    long double net = 0, gross = 0;
    qint64 afaCents = 0;
    bool afaWritten = false;
};

using LineList = QVarLengthArray<int, 2>;

} // namespace

QString withoutFieldText(const ReportData& data)
{
    if (data.withoutField <= 0)
        return QString();
    const QString sum = num::formatNumber(data.withoutFieldGross) + QStringLiteral(" €");
    if (data.withoutField == 1)
        return QStringLiteral("1 Buchung ohne EÜR-Bezugsfeld (%1) ist nicht enthalten.").arg(sum);
    return QStringLiteral("%1 Buchungen ohne EÜR-Bezugsfeld (%2) sind nicht enthalten.").arg(data.withoutField).arg(sum);
}

int usefulLife(QStringView afa)
{
    qint64 y = 0;
    if (!num::tryStrToInt(afa, y) || y < std::numeric_limits<int>::min() || y > std::numeric_limits<int>::max())
        return 3;
    return int(y);
}

void showReport(ReportData& data, const TableFile& table, const QString& yearText, const QDate& today,
                   assets::Method method)
{
    data = ReportData();
    const int year = periods::effectiveYear(yearText, today);
    const qint64 firstDay = QDate(year, 1, 1).toJulianDay();
    const qint64 lastDay = QDate(year, 12, 31).toJulianDay();

    const QStringList& fields = euer::fieldTexts();
    const QStringList& lineTable = euer::lineTable();
    data.title = QStringLiteral("Report EÜR-Betriebsausgaben ( %1 )").arg(year, 4, 10, QLatin1Char('0'));
    data.grid.fill(QStringList(kColumns, QString()), fields.size() + 3);
    data.grid[0] = QStringList{QStringLiteral("Zeile"), QStringLiteral("EÜR-Bezugsfeld"), QStringLiteral("Summe Netto"),
                               QStringLiteral("AfA"), QStringLiteral("Summe Brutto")};
    for (int i = 0; i < fields.size(); ++i)
        data.grid[i + 1][0] = lineTable[i];
    data.grid[kTotalRow][0] = lineTable[fields.size()];

    std::vector<Line> lines(size_t(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        Line& l = lines[size_t(i)];
        l.description = euer::description(fields[i]);
        l.depreciation = l.description.contains(QStringLiteral("AfA"));
        l.pool = l.description.contains(QStringLiteral("Sammelposten"));
    }
    data.grid[1][1] = lines[0].description;

    // The lines a stored EUER text counts on; the texts repeat, so each is looked up once.
    QHash<QByteArray, LineList> linesOfText;
    const auto linesFor = [&](QByteArrayView euerText) -> const LineList& {
        const QByteArray key = QByteArray::fromRawData(euerText.data(), euerText.size());
        auto it = linesOfText.constFind(key);
        if (it != linesOfText.constEnd())
            return *it;
        const QString text = euer::applyOlderNames(QString::fromUtf8(euerText));
        LineList found;
        for (int i = 0; i < int(lines.size()); ++i) {
            if (text.contains(lines[size_t(i)].description))
                found.append(i);
        }
        return *linesOfText.insert(QByteArray(euerText.data(), euerText.size()), found);
    };

    const EvaluationRows rows(table);
    // An empty date is as unreadable as any other: it stops the report rather than leaving the
    // booking out of the sums unnoticed.
    bool failed = false;
    QString badDate;
    rows.forEach([&](const EvaluationRows::Row& r) {
        if (failed)
            return;
        const QByteArrayView datum = rows.value(r, EvaluationRows::Datum);
        QDate d;
        if (!dates::tryParse(Utf16Text(datum).view(), d)) {
            failed = true;
            badDate = QString::fromUtf8(datum);
            return;
        }
        const qint64 jd = d.toJulianDay();
        if (jd < firstDay || jd > lastDay)
            return;
        const QByteArrayView aus = rows.value(r, EvaluationRows::Aus);
        if (aus.isEmpty())
            return;
        const LineList& matched = linesFor(rows.value(r, EvaluationRows::EUER));
        if (matched.isEmpty()) {
            ++data.withoutField;
            long double gross = 0;
            if (num::tryStrToFloat(Utf16Text(aus).view(), gross))
                data.withoutFieldGross += gross;
            return;
        }

        // A text that is not a number, or a useful life of 0, ends the row's contribution to a
        // line; what was added before stays.
        long double net = 0, vat = 0;
        if (!num::tryStrToFloat(Utf16Text(rows.value(r, EvaluationRows::Netto)).view(), net))
            return;
        const QByteArrayView vatText = rows.value(r, EvaluationRows::MWSt);
        const bool hasVat = !vatText.isEmpty();
        const bool vatOk = !hasVat || num::tryStrToFloat(Utf16Text(vatText).view(), vat);
        for (int i : matched) {
            Line& l = lines[size_t(i)];
            l.net += net;
            if (!vatOk)
                continue;
            l.gross = hasVat ? l.gross + net + vat : l.gross + net;
            if (!l.depreciation)
                continue;
            // A useful life below one year gives no depreciation, as in the asset register.
            const int life = usefulLife(Utf16Text(rows.value(r, EvaluationRows::AfA)).view());
            qint64 cost = 0;
            if (life <= 0 || !num::bytes::tryCents(rows.value(r, EvaluationRows::Netto), cost))
                continue;
            l.afaCents += assets::scheduleOf(cost, life, d, method).depreciatedThrough(d.year());
            l.afaWritten = true;
        }
    });
    if (failed) {
        dates::parse(badDate); // throws the date parser's own message
        throw ConvertError(badDate);
    }

    long double netTotal = 0, grossTotal = 0;
    for (int i = 0; i < int(lines.size()); ++i) {
        const Line& l = lines[size_t(i)];
        QStringList& row = data.grid[i + 1];
        row[1] = l.description;
        if (l.afaWritten)
            row[3] = num::formatCents(l.afaCents);
        if (l.pool)
            row[3] = num::formatFixed(l.net / 5); // the pool is dissolved over five years
        row[2] = num::formatFixed(l.net);
        row[4] = num::formatFixed(l.gross);
        // The total adds the amounts as the grid shows them.
        netTotal += num::strToFloat(row[2]);
        grossTotal += num::strToFloat(row[4]);
    }
    QStringList& total = data.grid[kTotalRow];
    total[1] = QStringLiteral("Summe über alles:");
    total[2] = num::formatFixed(netTotal);
    total[4] = num::formatFixed(grossTotal);
}

} // namespace report

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/EuerReport.h"

#include "core/accounting/EvaluationRows.h"
#include "core/model/Periods.h"
#include "core/model/EuerFields.h"
#include "core/model/IncomePositions.h"
#include "core/model/Booking.h"
#include "core/model/BookingProblems.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"

#include <QHash>
#include <QVarLengthArray>

#include <limits>
#include <vector>

namespace report {

namespace {

// Sums of one form line over the year's expense bookings: net and gross as floating sums of the
// booked texts, the depreciation and the VAT in whole cents. afaWritten records that at least one
// booking gave a depreciation, so the AfA cell stays empty otherwise.
struct Line
{
    QString description;
    bool depreciation = false; // the AfA lines 06, 07 and 08
    bool pool = false;         // the Sammelposten line
    long double net = 0, gross = 0;
    qint64 afaCents = 0;
    bool afaWritten = false;
    qint64 vatCents = 0;
};

using LineList = QVarLengthArray<int, 2>;

} // namespace

// Joins up to two sentences with a space. The first covers expenses on no line, worded by their
// count and by whether the income report includes them; the second covers unreadable income. With
// both counts at zero the result is empty.
QString withoutFieldText(const ReportData& data)
{
    QStringList texts;
    if (data.withoutField > 0) {
        const QString sum = num::formatNumber(data.withoutFieldGross) + QStringLiteral(" €");
        if (data.withIncome && data.withoutField == 1)
            texts << QStringLiteral("1 Buchung ohne EÜR-Bezugsfeld (%1) steht in keiner Zeile, "
                                    "ist aber in der Summe Betriebsausgaben enthalten.").arg(sum);
        else if (data.withIncome)
            texts << QStringLiteral("%1 Buchungen ohne EÜR-Bezugsfeld (%2) stehen in keiner Zeile, "
                                    "sind aber in der Summe Betriebsausgaben enthalten.").arg(data.withoutField).arg(sum);
        else if (data.withoutField == 1)
            texts << QStringLiteral("1 Buchung ohne EÜR-Bezugsfeld (%1) ist nicht enthalten.").arg(sum);
        else
            texts << QStringLiteral("%1 Buchungen ohne EÜR-Bezugsfeld (%2) sind nicht enthalten.")
                         .arg(data.withoutField).arg(sum);
    }
    if (data.unreadableIncome == 1)
        texts << QStringLiteral("1 Einnahme mit unlesbarem Betrag ist nicht enthalten.");
    else if (data.unreadableIncome > 1)
        texts << QStringLiteral("%1 Einnahmen mit unlesbarem Betrag sind nicht enthalten.").arg(data.unreadableIncome);
    return texts.join(QLatin1Char(' '));
}

// The year is padded to four digits with zeros, so 987 reads "0987".
QString titleFor(int year, bool withIncome)
{
    if (withIncome)
        return QStringLiteral("Report EÜR für %1").arg(year, 4, 10, QLatin1Char('0'));
    return QStringLiteral("Report EÜR-Betriebsausgaben ( %1 )").arg(year, 4, 10, QLatin1Char('0'));
}

namespace {

// An empty cell, or one whose Latin-1 bytes are no amount, counts as 0 cents, as the empty AfA
// cell of a line without depreciation does.
qint64 centsOfCell(const QString& cell)
{
    qint64 cents = 0;
    if (cell.isEmpty() || !num::bytes::tryCents(cell.toLatin1(), cents))
        return 0;
    return cents;
}

} // namespace

// Without income the grid stands alone. With income the parts are stacked with an empty row of
// kColumns cells between each, so the grid's header row lies inside the list.
QList<QStringList> shownRows(const ReportData& data)
{
    if (!data.withIncome)
        return data.grid;
    const QStringList empty(kColumns, QString());
    QList<QStringList> rows = data.incomeGrid;
    rows << empty;
    rows += data.grid;
    rows << empty;
    rows += data.resultGrid;
    return rows;
}

// Cleared first, so that calling this again after the AfA column changed replaces the result rows
// instead of adding more. Nothing is built without income, or for a grid that does not reach
// kTotalRow, such as a default ReportData.
void addResults(ReportData& data)
{
    data.resultGrid.clear();
    data.expenseCents = 0;
    if (!data.withIncome || data.grid.size() <= kTotalRow)
        return;
    const QStringList& fields = euer::fieldTexts();
    // The expenses on no line enter only here, as their net plus VAT in cents.
    qint64 expenses = data.withoutFieldCents;
    for (int i = 0; i < fields.size(); ++i) {
        // Field i sits in grid row i + 1, below the header; lineVatCents.value(i) gives 0 where
        // the list is shorter.
        const QStringList& row = data.grid[i + 1];
        const QString description = euer::description(fields[i]);
        // An asset counts its depreciation of the year and a pool its yearly share, both as the
        // AfA column shows them; the VAT paid on them counts in the year it was paid.
        if (description.contains(QStringLiteral("AfA")) || description.contains(QStringLiteral("Sammelposten")))
            expenses += centsOfCell(row[3]) + data.lineVatCents.value(i);
        else
            expenses += centsOfCell(row[4]);
    }
    data.expenseCents = expenses;
    // Example: income of 100000 cents and expenses of 120000 give -20000, shown as "Verlust" with
    // 20000 cents; the amount shown is never negative.
    const qint64 profit = data.incomeCents - expenses;
    const auto resultRow = [](const QString& name, qint64 cents) {
        return QStringList{QString(), name, num::formatCents(cents), QString(), QString()};
    };
    data.resultGrid << resultRow(QStringLiteral("Gezahlte Vorsteuerbeträge"), data.paidVatCents)
                    << resultRow(QStringLiteral("Summe Betriebsausgaben"), expenses)
                    << resultRow(profit < 0 ? QStringLiteral("Verlust") : QStringLiteral("Gewinn"),
                                 profit < 0 ? -profit : profit);
}

// Zero and negative numbers are returned as they are, and showReport then writes no depreciation
// for them. Example: "5" gives 5, while "abc" or a value beyond int gives 3.
int usefulLife(QStringView afa)
{
    qint64 y = 0;
    if (!num::tryStrToInt(afa, y) || y < std::numeric_limits<int>::min() || y > std::numeric_limits<int>::max())
        return 3;
    return int(y);
}

void showReport(ReportData& data, const TableFile& table, const QString& yearText, const QDate& today,
                   assets::Method method, bool smallBusiness)
{
    // Reset first, so that nothing of an earlier report survives a throw further down.
    data = ReportData();
    const int year = periods::effectiveYear(yearText, today);
    // Julian days of 1 January and 31 December, each compared inclusively with a booking's date.
    const qint64 firstDay = QDate(year, 1, 1).toJulianDay();
    const qint64 lastDay = QDate(year, 12, 31).toJulianDay();

    const QStringList& fields = euer::fieldTexts();
    const QStringList& lineTable = euer::lineTable();
    // Only a ledger that defines the field can hold income; one that holds none keeps the
    // expense report as it always was.
    const bool incomeField = table.fieldRef(QString::fromLatin1(fields::income)).isValid();
    if (incomeField) {
        const TableFile::FieldRef ein = table.fieldRef(QString::fromLatin1(fields::income));
        // Any non-empty Ein in the table, in any year, switches to the full report; the loop stops
        // at the first one found.
        for (int b = 0; b < table.rowCount() && !data.withIncome; ++b)
            data.withIncome = !table.valueView(ein, b).isEmpty();
    }
    data.title = titleFor(year, data.withIncome);
    // fields.size() + 3 rows: the header, one row per field, an empty row and the total, so
    // kTotalRow 36 is the last row for 34 fields. lineTable needs one entry beyond the fields, for
    // the total row's number.
    data.grid.fill(QStringList(kColumns, QString()), fields.size() + 3);
    data.grid[0] = QStringList{QStringLiteral("Zeile"), QStringLiteral("EÜR-Bezugsfeld"), QStringLiteral("Summe Netto"),
                               QStringLiteral("AfA"), QStringLiteral("Summe Brutto")};
    for (int i = 0; i < fields.size(); ++i)
        data.grid[i + 1][0] = lineTable[i];
    data.grid[kTotalRow][0] = lineTable[fields.size()];

    // Each line's kind is read from its description: "AfA" marks a depreciation line and
    // "Sammelposten" the pool line. addResults tests the same words.
    std::vector<Line> lines(size_t(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        Line& l = lines[size_t(i)];
        l.description = euer::description(fields[i]);
        l.depreciation = l.description.contains(QStringLiteral("AfA"));
        l.pool = l.description.contains(QStringLiteral("Sammelposten"));
    }
    // Only the first description is set before the walk, so that it stands in the grid if a bad
    // date throws; the others are written after the walk.
    data.grid[1][1] = lines[0].description;

    // The lines a stored EUER text counts on; the texts repeat, so each is looked up once.
    QHash<QByteArray, LineList> linesOfText;
    // Looks up with a key over the booking's bytes without copying them, and stores a copy on a
    // miss, because the view belongs to the table. A text may name several lines, and each of them
    // then gets the booking's full amount.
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

    // Income: the net amount on the booking's position, its VAT on "Vereinnahmte Umsatzsteuer".
    QList<qint64> incomeOf(income::allPositions().size(), 0);
    QHash<QByteArray, std::optional<income::Position>> positionOfText;
    // Gross comes from Ein, VAT from MWSt (empty is 0) and net from Netto, or gross minus VAT when
    // Netto is empty: Ein 119,00 with MWSt 19,00 gives a net of 100,00. An unreadable net or VAT
    // counts the booking as unreadable and adds nothing. An unreadable Ein matters only where
    // Netto is empty.
    const auto addIncome = [&](const EvaluationRows::Row& r) {
        const QByteArrayView ein = rows.value(r, EvaluationRows::Ein);
        qint64 gross = 0, net = 0, vat = 0;
        const QByteArrayView netText = rows.value(r, EvaluationRows::Netto);
        const QByteArrayView vatText = rows.value(r, EvaluationRows::MWSt);
        const bool grossOk = num::bytes::tryCents(ein, gross);
        const bool vatOk = vatText.isEmpty() || num::bytes::tryCents(vatText, vat);
        // A booking written by hand may carry the gross amount alone.
        bool netOk = false;
        if (!netText.isEmpty()) {
            netOk = num::bytes::tryCents(netText, net);
        } else if (grossOk) {
            net = gross - vat;
            netOk = true;
        }
        if (!netOk || !vatOk) {
            ++data.unreadableIncome;
            return;
        }
        const QByteArrayView euerText = rows.value(r, EvaluationRows::EUER);
        const QByteArray key(euerText.data(), euerText.size());
        // Positions are cached per EÜR text, as the lines of expenses are.
        auto it = positionOfText.constFind(key);
        if (it == positionOfText.constEnd())
            it = positionOfText.insert(key, income::positionOf(QString::fromUtf8(euerText)));
        std::optional<income::Position> position = *it;
        // A text naming no position, or naming the VAT position itself, gets a default from the
        // rate and smallBusiness. The rate counts as above zero when MWSt% reads as a positive
        // number, or, where it cannot be read, when the VAT is not zero.
        if (!position || *position == income::Position::VatReceived) {
            long double rate = 0;
            const QByteArrayView rateText = rows.value(r, EvaluationRows::MWStProz);
            const bool rateAboveZero = num::tryStrToFloat(Utf16Text(rateText).view(), rate) ? rate > 0 : vat != 0;
            position = income::defaultPosition(rateAboveZero, smallBusiness);
        }
        const int at = int(income::allPositions().indexOf(*position));
        if (*position == income::Position::SmallBusiness) {
            // A small business charges no VAT: what it received is its income.
            incomeOf[at] += net + vat;
            return;
        }
        incomeOf[at] += net;
        incomeOf[int(income::allPositions().indexOf(income::Position::VatReceived))] += vat;
    };

    // An empty date is as unreadable as any other: it stops the report rather than leaving the
    // booking out of the sums unnoticed.
    int badRow = -1;
    // Rows after the bad one are passed over, because forEach cannot be left early. The date is
    // checked before the year, so a bad date in any year stops the report.
    rows.forEach([&](const EvaluationRows::Row& r) {
        if (badRow >= 0)
            return;
        const QByteArrayView datum = rows.value(r, EvaluationRows::Datum);
        QDate d;
        if (!dates::tryParse(Utf16Text(datum).view(), d)) {
            badRow = r.bookingRow;
            return;
        }
        const qint64 jd = d.toJulianDay();
        if (jd < firstDay || jd > lastDay)
            return;
        // A booking that isIncome accepts is never an expense, whatever its Aus holds.
        if (income::isIncome(rows.value(r, EvaluationRows::Ein))) {
            addIncome(r);
            return;
        }
        const QByteArrayView aus = rows.value(r, EvaluationRows::Aus);
        if (aus.isEmpty())
            return;
        // An empty MWSt counts as readable with 0 cents. The paid VAT is summed before the line
        // lookup, so it includes expenses on no line and those whose net cannot be read.
        qint64 vatCents = 0;
        const bool vatCentsOk = num::bytes::tryCents(rows.value(r, EvaluationRows::MWSt), vatCents)
            || rows.value(r, EvaluationRows::MWSt).isEmpty();
        if (data.withIncome && vatCentsOk)
            data.paidVatCents += vatCents;
        const LineList& matched = linesFor(rows.value(r, EvaluationRows::EUER));
        if (matched.isEmpty()) {
            ++data.withoutField;
            long double gross = 0;
            if (num::tryStrToFloat(Utf16Text(aus).view(), gross))
                data.withoutFieldGross += gross;
            if (data.withIncome) {
                // Net plus VAT; where the net cannot be read, the gross amount as booked.
                qint64 net = 0, grossCents = 0;
                if (vatCentsOk && num::bytes::tryCents(rows.value(r, EvaluationRows::Netto), net))
                    data.withoutFieldCents += net + vatCents;
                else if (num::bytes::tryCents(aus, grossCents))
                    data.withoutFieldCents += grossCents;
            }
            return;
        }

        // A text that is not a number, or a useful life of 0, ends the row's contribution to a
        // line; what was added before stays.
        long double net = 0, vat = 0;
        // An unreadable Netto drops the booking from every line, although its VAT stays in the
        // paid VAT.
        if (!num::tryStrToFloat(Utf16Text(rows.value(r, EvaluationRows::Netto)).view(), net))
            return;
        const QByteArrayView vatText = rows.value(r, EvaluationRows::MWSt);
        const bool hasVat = !vatText.isEmpty();
        const bool vatOk = !hasVat || num::tryStrToFloat(Utf16Text(vatText).view(), vat);
        for (int i : matched) {
            Line& l = lines[size_t(i)];
            l.net += net;
            // An unreadable VAT keeps the net on the line but leaves the booking out of gross,
            // line VAT and depreciation.
            if (!vatOk)
                continue;
            // The gross is net plus VAT, not the booked Aus: Netto 100 with MWSt 19 adds 119.
            l.gross = hasVat ? l.gross + net + vat : l.gross + net;
            if (vatCentsOk)
                l.vatCents += vatCents;
            if (!l.depreciation)
                continue;
            // A useful life below one year gives no depreciation, as in the asset register.
            const int life = usefulLife(Utf16Text(rows.value(r, EvaluationRows::AfA)).view());
            qint64 cost = 0;
            // The cost is the net in cents. The schedule starts at the booking date, and its value
            // for the booking's year, which is the report year, is added.
            if (life <= 0 || !num::bytes::tryCents(rows.value(r, EvaluationRows::Netto), cost))
                continue;
            l.afaCents += assets::scheduleOf(cost, life, d, method).depreciatedThrough(d.year());
            l.afaWritten = true;
        }
    });
    // The grid's amounts are written only after the walk, so at this point it holds none.
    if (badRow >= 0) {
        // What was counted before the bad booking is no figure of the year: nothing is said of it.
        data.withoutField = 0;
        data.withoutFieldGross = 0;
        data.withoutFieldCents = 0;
        data.unreadableIncome = 0;
        data.paidVatCents = 0;
        throw ConvertError(problems::badDateText(table, badRow));
    }

    long double netTotal = 0, grossTotal = 0;
    for (int i = 0; i < int(lines.size()); ++i) {
        const Line& l = lines[size_t(i)];
        QStringList& row = data.grid[i + 1];
        row[1] = l.description;
        // A line without a computed depreciation keeps an empty AfA cell. The pool cell is set
        // afterwards, so it wins for a description naming both words. Example: a pool net of 1000
        // shows 200 as AfA.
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
    // The AfA column gets no total.
    QStringList& total = data.grid[kTotalRow];
    total[1] = QStringLiteral("Summe über alles:");
    total[2] = num::formatFixed(netTotal);
    total[4] = num::formatFixed(grossTotal);

    // Without income the report ends here, and incomeGrid, resultGrid, lineVatCents and the cent
    // sums stay empty or 0.
    if (!data.withIncome)
        return;
    data.lineVatCents.clear();
    // Copied in line order, so that addResults finds the VAT of line i at index i.
    for (const Line& l : lines)
        data.lineVatCents << l.vatCents;
    data.incomeGrid << QStringList{QStringLiteral("Zeile"), QStringLiteral("Betriebseinnahmen"),
                                   QStringLiteral("Betrag"), QString(), QString()};
    qint64 incomeSum = 0;
    // One row per position in allPositions order, which matches incomeOf's indices, followed by
    // the sum row.
    for (int i = 0; i < income::allPositions().size(); ++i) {
        const income::Position p = income::allPositions()[i];
        data.incomeGrid << QStringList{income::formLine(p), income::name(p), num::formatCents(incomeOf[i]), QString(),
                                       QString()};
        incomeSum += incomeOf[i];
    }
    data.incomeGrid << QStringList{income::sumFormLine(), income::sumName(), num::formatCents(incomeSum), QString(),
                                   QString()};
    data.incomeCents = incomeSum;
    // Results come last, because they read the finished grid and the income sum.
    addResults(data);
}

} // namespace report

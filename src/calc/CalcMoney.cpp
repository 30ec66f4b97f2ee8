// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/CalcMoney.h"

#include "calc/FastValues.h"
#include "calc/Periods.h"
#include "platform/Errors.h"
#include "platform/LargePages.h"
#include "platform/Numbers.h"
#include "tablefile/RowWriter.h"

#include <optional>

namespace {

QDate bookingDate(QByteArrayView text)
{
    QDate d;
    if (!fastvalues::tryDate(text, d))
        return dates::parse(QString::fromUtf8(text)); // throws with the parser's message
    return d;
}

constexpr int kAhead = 16;

long double strictAmount(QByteArrayView text)
{
    long double v = 0;
    if (!fastvalues::tryAmount(text, v))
        return num::strToFloat(QString::fromUtf8(text)); // throws with the reader's message
    return v;
}

} // namespace

namespace {

// The one walk of the running balance. `write(row, at, oldLength, text)` gets each row whose
// Bestand changes, in list order, once the row was read; it may change that row. A bad Aus or
// Datum throws after the rows before it were handed to `write`.
template<class Write>
CalcResult walkBalance(const TcsvList& table, const SortedBookingList& list, const CalcPeriod& period,
                       const QDateTime& now, Write&& write)
{
    const int year = periods::effectiveYear(period.yearText, now.date());
    const periods::Range range = periods::calcPeriod(year, period.index);
    const qint64 startDay = range.start.date().toJulianDay();
    const qint64 endDay = range.end.date().toJulianDay();
    const qint64 today = now.date().toJulianDay();

    // Bestand is found in the same pass, so that writing it needs no second search of the row.
    enum { Datum, Aus, Netto, MWSt, Bestand, Count };
    const TcsvList::FieldRef refs[Count] = {table.fieldRef(QStringLiteral("Datum")), table.fieldRef(QStringLiteral("Aus")),
                                            table.fieldRef(QStringLiteral("Netto")),
                                            table.fieldRef(QStringLiteral("MWSt")),
                                            table.fieldRef(QStringLiteral("Bestand"))};
    const bool writesBestand = refs[Bestand].isValid();
    QByteArrayView values[Count];

    long double balance = 0, current = 0, net = 0, vat = 0, netWithoutVat = 0;
    // Only the dates of the earliest and the latest booking are shown, so days suffice; the
    // earliest starts at now, the latest at 01.01.1900.
    qint64 earliest = today;
    qint64 latest = QDate(1900, 1, 1).toJulianDay();
    QByteArray text;
    const int count = list.count();
    for (int pos = 0; pos < count; ++pos) {
        // Fetched anew each time: a write may have moved the row list.
        const QByteArray* rows = table.Rows.constData();
        // The list order jumps about in the table: the row text a few steps ahead is asked
        // for now, so that it is there when its turn comes.
        if (pos + kAhead < count) {
            // A row spans two or three cache lines; the fields asked for lie in all of them.
            const QByteArray& ahead = rows[list.rowAt(pos + kAhead)];
            for (qsizetype at = 0; at < ahead.size(); at += 64)
                __builtin_prefetch(ahead.constData() + at);
        }
        if (pos + 2 * kAhead < count)
            __builtin_prefetch(&rows[list.rowAt(pos + 2 * kAhead)]);
        const int row = list.rowAt(pos);
        const QByteArray& line = rows[row];
        table.lineValueViews(line, refs, Count, values);
        const qint64 day = bookingDate(values[Datum]).toJulianDay();
        if (day < earliest)
            earliest = day;
        if (day > latest)
            latest = day;
        current = balance;
        if (!values[Aus].isEmpty()) {
            balance -= strictAmount(values[Aus]);
            if (startDay <= day && day <= endDay) {
                const QByteArrayView vatText = values[MWSt];
                const long double n = fastvalues::amountOrZero(values[Netto]);
                vat += fastvalues::amountOrZero(vatText);
                net += n;
                // Only the plain "0" marks a booking without VAT; a stored "0,00" does not.
                if (vatText == QByteArrayView("0"))
                    netWithoutVat += n;
            }
        }
        fastvalues::formatFixed2(balance, text);
        // A row without a Bestand item has a null view; an unchanged value is not written.
        const QByteArrayView old = values[Bestand];
        if (day <= today)
            current = balance;
        if (writesBestand && (old.isNull() || old != QByteArrayView(text)))
            write(row, old.isNull() ? -1 : int(old.data() - line.constData()), int(old.size()), QByteArrayView(text));
    }
    if (latest < earliest)
        latest = earliest;

    CalcResult r;
    r.texts.lbBestand = QStringLiteral("Summe Brutto: ") + num::formatFixed(current) + QStringLiteral(" Euro");
    if (table.rowCount() > 0) {
        r.texts.osb3 = QStringLiteral(" ") + period.text + QStringLiteral(":");
        r.texts.osb4 = QStringLiteral(" Netto aus: ") + num::formatGeneral(net) + QStringLiteral(" €");
        r.texts.osb5 = QStringLiteral(" MWSt aus: ") + num::formatFixed(vat) + QStringLiteral(" €");
        r.texts.osb6 = QStringLiteral(" Buchungen ohne MWSt: ") + num::formatFixed(netWithoutVat) + QStringLiteral(" €");
    }
    r.currentBalance = current;
    r.texts.lbBuchung = QStringLiteral("Buchungen - ") + dates::formatMonthYear(QDate::fromJulianDay(earliest))
                        + QStringLiteral(" bis ") + dates::formatMonthYear(QDate::fromJulianDay(latest));
    r.texts.lbBuchung1 = QStringLiteral("Buchungen gerechnet für ") + QString::number(year) + QStringLiteral(", ")
                         + period.text;
    return r;
}

} // namespace

BalancePlan planCalcMoney(const TcsvList& table, const SortedBookingList& list, const CalcPeriod& period,
                          const QDateTime& now)
{
    BalancePlan plan;
    // Room for a change in every row, on large pages: a balance that moves for a million rows
    // would otherwise grow these by copies and fault in each small page. Room never written
    // costs nothing.
    const size_t count = size_t(list.count());
    plan.writes.reserve(count);
    adviseLargePages(plan.writes.data(), qsizetype(plan.writes.capacity() * sizeof(BalancePlan::Write)));
    plan.texts.reserve(qsizetype(count) * 12);
    adviseLargePages(plan.texts.data(), plan.texts.capacity());
    try {
        plan.result = walkBalance(table, list, period, now, [&](int row, int at, int oldLength, QByteArrayView text) {
            plan.writes.push_back({row, at, oldLength, int(plan.texts.size()), int(text.size())});
            plan.texts.append(text);
        });
    } catch (...) {
        plan.error = std::current_exception();
    }
    return plan;
}

CalcResult applyCalcMoney(TcsvList& table, const BalancePlan& plan)
{
    if (!plan.writes.empty()) {
        const TcsvList::FieldRef bestand = table.fieldRef(QStringLiteral("Bestand"));
        TcsvRowWriter writer(table);
        const QByteArrayView texts(plan.texts);
        for (const BalancePlan::Write& w : plan.writes)
            writer.setFoundValue(bestand, w.row, w.at, w.oldLength, texts.sliced(w.textStart, w.textLength));
    }
    if (plan.error)
        std::rethrow_exception(plan.error);
    return plan.result;
}

CalcResult CalcMoney(TcsvList& table, const SortedBookingList& list, const CalcPeriod& period, const QDateTime& now)
{
    // Written during the walk: nothing kept for a million rows.
    const TcsvList::FieldRef bestand = table.fieldRef(QStringLiteral("Bestand"));
    std::optional<TcsvRowWriter> writer;
    return walkBalance(table, list, period, now, [&](int row, int at, int oldLength, QByteArrayView text) {
        if (!writer)
            writer.emplace(table);
        writer->setFoundValue(bestand, row, at, oldLength, text);
    });
}

void Neuberechnung(TcsvList& table, const SortedBookingList& list)
{
    const TcsvList::FieldRef ein = table.fieldRef(QStringLiteral("Ein"));
    const TcsvList::FieldRef aus = table.fieldRef(QStringLiteral("Aus"));
    const TcsvList::FieldRef bestand = table.fieldRef(QStringLiteral("Bestand"));
    long double balance = 0;
    QByteArray text;
    TcsvRowWriter writer(table);
    for (int pos = 0; pos < list.count(); ++pos) {
        const int row = list.rowAt(pos);
        const QByteArrayView in = table.valueView(ein, row);
        if (!in.isEmpty())
            balance += fastvalues::amountOrZero(in);
        else
            balance -= fastvalues::amountOrZero(table.valueView(aus, row));
        fastvalues::formatFixed2(balance, text);
        writer.setValueUtf8(bestand, text, row);
    }
}

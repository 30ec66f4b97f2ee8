// SPDX-License-Identifier: GPL-3.0-or-later
// zettelwerk-cli list and check: the booking page after start-up, and a validation of a ledger.
#include "Cli.h"

#include "core/accounting/RunningBalance.h"
#include "core/accounting/TotalsTexts.h"
#include "core/model/Booking.h"
#include "core/model/Periods.h"
#include "core/model/SortedBookingList.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "core/storage/TableFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace cli {
namespace {

const char kListUsage[] = "Aufruf: zettelwerk-cli list BUCHDATEI [--sort FELD] [--downsort true|false]\n"
                          "                            [--year JJJJ] [--period TEXT] [--tsv] [--today TT.MM.JJJJ]\n";
const char kCheckUsage[] = "Aufruf: zettelwerk-cli check BUCHDATEI\n";

// The column fields of the booking grid, in column order; Ein joins them where a ledger defines it.
const char* const kColumns[] = {fields::receipt, fields::date,    fields::euer, fields::text,
                                fields::category, fields::payee,   fields::expense, fields::net,
                                fields::vat,      fields::vatRate, fields::balance};

// The grid's columns of this ledger: Ein left of Aus, for a ledger that defines it.
QStringList columnsOf(const TableFile& table)
{
    QStringList names;
    for (const char* c : kColumns) {
        if (std::strcmp(c, fields::expense) == 0 && table.fieldRef(fields::income).isValid())
            names << QString::fromLatin1(fields::income);
        names << QString::fromLatin1(c);
    }
    return names;
}

// One line of the totals: "Netto aus:" and its value, or with --tsv "Netto aus", TAB, value.
struct TotalsLine
{
    QString name;
    QString value;
};

// The totals as the booking page shows them, for a reader: its labels, amounts with two
// decimals and thousands points.
QList<TotalsLine> readableTotals(const BalanceTotals& t)
{
    QList<TotalsLine> lines{{QStringLiteral("Summe Brutto"), euros(t.currentBalance)}};
    if (t.hasIncome)
        lines << TotalsLine{QStringLiteral("Einnahmen"), euros(t.currentIncome)}
              << TotalsLine{QStringLiteral("Ausgaben"), euros(t.currentExpenses)};
    lines << TotalsLine{QStringLiteral("Zeitraum"), QString::number(t.year) + QStringLiteral(", ") + t.periodText};
    if (t.hasBookings && t.hasIncome)
        lines << TotalsLine{QStringLiteral("Netto ein"), euros(t.periodIncomeNet)}
              << TotalsLine{QStringLiteral("Netto aus"), euros(t.periodNet)}
              << TotalsLine{QStringLiteral("Differenz netto"), euros(t.periodIncomeNet - t.periodNet)};
    else if (t.hasBookings)
        lines << TotalsLine{QStringLiteral("Netto aus"), euros(t.periodNet)}
              << TotalsLine{QStringLiteral("MWSt aus"), euros(t.periodVat)}
              << TotalsLine{QStringLiteral("Buchungen ohne MWSt"), euros(t.periodNetWithoutVat)};
    lines << TotalsLine{QStringLiteral("Buchungen"), dates::formatMonthYear(t.earliest) + QStringLiteral(" bis ")
                                                         + dates::formatMonthYear(t.latest)};
    return lines;
}

// The same for programs (--tsv): always these names in this order, amounts as "1234,56".
QList<TotalsLine> tsvTotals(const BalanceTotals& t)
{
    const auto amount = [](long double v) { return num::formatFixed(v); };
    const auto date = [&](const QDate& d) { return t.hasBookings ? dates::format(d) : QString(); };
    return {{QStringLiteral("Summe Brutto"), amount(t.currentBalance)},
            {QStringLiteral("Einnahmen"), amount(t.currentIncome)},
            {QStringLiteral("Ausgaben"), amount(t.currentExpenses)},
            {QStringLiteral("Jahr"), QString::number(t.year)},
            {QStringLiteral("Zeitraum"), t.periodText},
            {QStringLiteral("Netto ein"), amount(t.periodIncomeNet)},
            {QStringLiteral("MWSt ein"), amount(t.periodIncomeVat)},
            {QStringLiteral("Netto aus"), amount(t.periodNet)},
            {QStringLiteral("MWSt aus"), amount(t.periodVat)},
            {QStringLiteral("Buchungen ohne MWSt"), amount(t.periodNetWithoutVat)},
            {QStringLiteral("Erste Buchung"), date(t.earliest)},
            {QStringLiteral("Letzte Buchung"), date(t.latest)},
            {QStringLiteral("Nicht enthalten"), QString::number(t.unreadableCount)}};
}

void appendTotals(std::string& out, const QList<TotalsLine>& lines, bool tsv)
{
    qsizetype width = 0;
    for (const TotalsLine& l : lines)
        width = std::max(width, l.name.size() + 2);
    for (const TotalsLine& l : lines) {
        if (tsv) {
            appendEscaped(out, l.name.toUtf8());
            out += '\t';
        } else {
            appendEscaped(out, (l.name + QLatin1Char(':')).leftJustified(width).toUtf8());
        }
        appendEscaped(out, l.value.toUtf8());
        out += '\n';
    }
}

} // namespace

int list(const QStringList& args)
{
    Options o;
    QString error;
    QString yearText;
    if (!parseOptions(args, {"--sort", "--downsort", "--year", "--period"}, {"--tsv"}, 1, o, error)
        || !yearOption(o, yearText, error))
        return usage(error + QString::fromUtf8(kListUsage));
    const QString downSort = o.value(QStringLiteral("--downsort"), QStringLiteral("true"));
    if (downSort != u"true" && downSort != u"false")
        return usage(QStringLiteral("--downsort ist true oder false, nicht %1\n").arg(downSort)
                     + QString::fromUtf8(kListUsage));
    CalculationPeriod period;
    period.yearText = yearText;
    if (o.has(QStringLiteral("--period"))) {
        period.text = o.value(QStringLiteral("--period"));
        period.index = int(periods::calcPeriodTexts().indexOf(period.text));
        if (period.index < 0)
            return usage(QStringLiteral("Unbekannter Zeitraum: %1\n").arg(period.text) + QString::fromUtf8(kListUsage));
    }
    const bool tsv = o.has(QStringLiteral("--tsv"));

    TableFile table;
    if (!loadLedgerFile(o.positional.at(0), table))
        return 1;
    // Only the grid's columns sort the list; a name in other letter case means the same column.
    const QStringList names = columnsOf(table);
    const QString wanted = o.value(QStringLiteral("--sort"), fields::date);
    qsizetype found = names.indexOf(wanted);
    for (qsizetype i = 0; found < 0 && i < names.size(); ++i)
        if (names[i].compare(wanted, Qt::CaseInsensitive) == 0)
            found = i;
    if (found < 0)
        return usage(QStringLiteral("Nach \"%1\" kann nicht sortiert werden; möglich sind: %2\n")
                         .arg(escape(wanted), names.join(QStringLiteral(", ")))
                     + QString::fromUtf8(kListUsage));
    SortedBookingList sorted;
    sorted.downSort = downSort == u"true";
    sorted.sortBy(table, names[found]);
    BalanceTotals totals;
    try {
        totals = computeRunningBalance(table, sorted, period, o.now);
    } catch (const ZwError& e) {
        return fail(e.text());
    }

    std::vector<TableFile::FieldRef> refs;
    std::string head;
    for (const QString& c : names) {
        refs.push_back(table.fieldRef(c));
        if (!head.empty())
            head += '\t';
        head += c.toLatin1().constData();
    }
    head += '\n';
    writeOut(head);
    // The rows are escaped straight into a buffer with room for the worst case of each row
    // and written in pieces of a few megabytes.
    constexpr qsizetype kChunk = 4 * 1024 * 1024;
    QByteArray text(kChunk, Qt::Uninitialized);
    char* begin = text.data();
    char* out = begin;
    const qsizetype columns = qsizetype(refs.size());
    std::vector<QByteArrayView> views(refs.size());
    for (int g = 0; g < sorted.count(); ++g) {
        const int row = sorted.rowOfGridRow(g);
        const QByteArray& line = table.rows.at(row);
        table.lineValueViews(line, refs.data(), int(columns), views.data());
        // The values lie within the line, so its length bounds them.
        const qsizetype need = kEscapedGrowth * line.size() + columns;
        if (text.size() - (out - begin) < need) {
            writeOut(QByteArrayView(begin, out));
            if (text.size() < need) { // a row of more than a megabyte
                text = QByteArray(need, Qt::Uninitialized);
                begin = text.data();
            }
            out = begin;
        }
        for (qsizetype i = 0; i < columns; ++i) {
            if (i > 0)
                *out++ = '\t';
            out = writeEscaped(out, views[size_t(i)]);
        }
        *out++ = '\n';
    }
    writeOut(QByteArrayView(begin, out));
    std::string buf;
    buf += '\n';
    appendTotals(buf, tsv ? tsvTotals(totals) : readableTotals(totals), tsv);
    writeOut(buf);
    std::fflush(stdout);
    // As the booking page says it; on standard error, so that the list stays as it was.
    const QString left = unreadableText(totals);
    if (!left.isEmpty())
        fail(left);
    return 0;
}

int check(const QStringList& args)
{
    Options o;
    QString error;
    if (!parseOptions(args, {}, {}, 1, o, error))
        return usage(error + QString::fromUtf8(kCheckUsage));
    TableFile table;
    // The ID message on standard error as every command gives it; the listing below names each row.
    if (!loadLedgerFile(o.positional.at(0), table))
        return 1;

    // Read in one pass per row: ID, Datum, the amounts, then the part bookings.
    const QStringList amountNames{fields::expense, fields::net, fields::vat, fields::income};
    std::vector<TableFile::FieldRef> refs{table.fieldRef(fields::id), table.fieldRef(fields::date)};
    // Amounts are checked where they are set; the calculations read an empty one as no amount.
    for (const QString& name : amountNames)
        refs.push_back(table.fieldRef(name));
    refs.push_back(table.fieldRef(fields::parts));
    constexpr size_t kId = 0, kDatum = 1, kFirstAmount = 2;
    const size_t kParts = refs.size() - 1;
    std::vector<QByteArrayView> views(refs.size());

    std::string buf;
    // Written in pieces: a file of millions of bad rows must not be held twice in memory.
    constexpr size_t kChunk = 4 * 1024 * 1024;
    auto report = [&](int row, const char* field, QByteArrayView text) {
        buf += std::to_string(row);
        buf += '\t';
        buf += field;
        buf += '\t';
        appendEscaped(buf, text);
        buf += '\n';
        if (buf.size() > kChunk) {
            writeOut(buf);
            buf.clear();
        }
    };
    int problems = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        table.lineValueViews(table.rows.at(row), refs.data(), int(refs.size()), views.data());
        const QByteArrayView idText = views[kId];
        qint64 idValue = 0;
        if (!num::tryStrToInt(QString::fromUtf8(idText), idValue)) {
            report(row, fields::id, idText);
            ++problems;
        }
        const QByteArrayView dateText = views[kDatum];
        QDate d;
        if (!dates::bytes::tryParse(dateText, d)) {
            report(row, fields::date, dateText);
            ++problems;
        }
        for (size_t i = 0; i < size_t(amountNames.size()); ++i) {
            const QByteArrayView v = views[kFirstAmount + i];
            long double value = 0;
            if (!v.isEmpty() && !num::bytes::tryAmount(v, value)) {
                const QByteArray name = amountNames.at(qsizetype(i)).toLatin1();
                report(row, name.constData(), v);
                ++problems;
            }
        }
        // Gross, net and VAT of each part booking.
        const QByteArrayView partList = views[kParts];
        if (partList.isEmpty())
            continue;
        for (const BookingPart& part : BookingPart::listFromText(QString::fromUtf8(partList))) {
            for (const BookingPart::Cell c : {BookingPart::Gross, BookingPart::Net, BookingPart::Vat}) {
                const QByteArray cell = part.cell(c).toUtf8();
                long double value = 0;
                if (!cell.isEmpty() && !num::bytes::tryAmount(cell, value)) {
                    report(row, fields::parts, cell);
                    ++problems;
                }
            }
        }
    }
    writeOut(buf);
    std::fflush(stdout);
    return problems > 0 ? 1 : 0;
}

} // namespace cli

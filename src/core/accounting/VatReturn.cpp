// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/VatReturn.h"

#include "core/accounting/EvaluationRows.h"
#include "core/base/Errors.h"
#include "core/base/Numbers.h"
#include "core/model/Booking.h"
#include "core/model/BookingProblems.h"
#include "core/model/IncomePositions.h"
#include "core/model/Periods.h"

#include <QRegularExpression>

#include <cmath>

namespace vat {

// Index 0 is the whole year, 1 to 4 are the quarters and 5 to 16 are the months, as matched()
// assigns them. Both ends come from periods::calcPeriod.
QDate Period::first() const
{
    return periods::calcPeriod(year, index).start.date();
}

QDate Period::last() const
{
    return periods::calcPeriod(year, index).end.date();
}

QString Period::name() const
{
    if (index == 0)
        return QString::number(year);
    return periods::calcPeriodTexts().value(index) + QLatin1Char(' ') + QString::number(year);
}

namespace {

// Capture 1 is the year, and capture 2 is the quarter or month number where the pattern has one. A
// year of 0 fails, and so does a number outside 1..last, such as month 13 or quarter 5. Without a
// second capture n stays 0, giving index 0. Month 03 gives index 5 + 3 − 1 = 7.
std::optional<Period> matched(const QString& text, const QString& pattern, int firstIndex, int last)
{
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int year = m.captured(1).toInt();
    const int n = m.lastCapturedIndex() >= 2 ? m.captured(2).toInt() : 0;
    if (year < 1 || (m.lastCapturedIndex() >= 2 && (n < 1 || n > last)))
        return std::nullopt;
    return Period{year, n == 0 ? 0 : firstIndex + n - 1};
}

// The rate of a booking in percent: as stored; where none is stored, what its VAT is of its net.
std::optional<long double> rateOf(QByteArrayView rateText, qint64 net, qint64 vat)
{
    // A stored rate that parses wins. Without one, zero VAT gives 0 only when the rate field is
    // empty, because non-empty text that is no number is unreadable. Non-zero VAT on zero net
    // yields no rate, so nothing is divided by zero. Otherwise the rate is derived and rounded:
    // 190 cents of VAT on 1000 cents of net gives 19.
    long double rate = 0;
    if (num::tryStrToFloat(Utf16Text(rateText).view(), rate))
        return rate;
    if (vat == 0)
        return rateText.isEmpty() ? std::optional<long double>(0) : std::nullopt;
    if (net == 0)
        return std::nullopt;
    return std::round(static_cast<long double>(vat) * 100 / static_cast<long double>(net));
}

// Where a booking date lies against the period.
enum class DateIs { Inside, Outside, Unreadable };
// Compares Julian days, with both the first and the last day inside the period.
DateIs dateIn(QByteArrayView datum, qint64 firstDay, qint64 lastDay)
{
    QDate d;
    if (!dates::bytes::tryParse(datum, d))
        return DateIs::Unreadable;
    const qint64 jd = d.toJulianDay();
    return jd < firstDay || jd > lastDay ? DateIs::Outside : DateIs::Inside;
}

} // namespace

std::optional<Period> monthOf(const QString& text)
{
    return matched(text, QStringLiteral("^(\\d{4})-(\\d{2})$"), 5, 12);
}

std::optional<Period> quarterOf(const QString& text)
{
    return matched(text, QStringLiteral("^(\\d{4})-Q(\\d)$"), 1, 4);
}

std::optional<Period> yearOf(const QString& text)
{
    return matched(text, QStringLiteral("^(\\d{4})$"), 0, 0);
}

// Each row is first read for its date alone, so rows outside the period skip reading the other six
// fields. The first unreadable date is remembered, and the badRow guard makes every later row a
// no-op because forEach cannot be left early. The throw comes after the walk. Expenses add only
// input VAT. Income is split by rate into 19 %, 7 %, tax-free and other sums.
Figures compute(const TableFile& table, const Period& period, bool smallBusiness, const std::vector<int>* fileRows)
{
    Figures f;
    f.period = period;
    f.smallBusiness = smallBusiness;
    const qint64 firstDay = period.first().toJulianDay();
    const qint64 lastDay = period.last().toJulianDay();
    const QString refunded = income::name(income::Position::VatRefunded);

    const EvaluationRows rows(table);
    // A period is a small part of the ledger: the date alone decides first.
    const EvaluationRows::Reader dateReader(rows, {EvaluationRows::Datum});
    const EvaluationRows::Reader reader(rows, {EvaluationRows::Datum, EvaluationRows::Aus, EvaluationRows::Ein,
                                               EvaluationRows::Netto, EvaluationRows::MWSt, EvaluationRows::MWStProz,
                                               EvaluationRows::EUER});
    enum { Datum, Aus, Ein, Netto, MWSt, MWStProz, EUER, Count };
    QByteArrayView v[Count];
    int badRow = -1;
    rows.forEach([&](const EvaluationRows::Row& r) {
        if (badRow >= 0)
            return;
        QByteArrayView datum;
        dateReader.read(r, &datum);
        const DateIs in = dateIn(datum, firstDay, lastDay);
        if (in == DateIs::Unreadable) {
            badRow = r.bookingRow;
            return;
        }
        if (in == DateIs::Outside)
            return;
        reader.read(r, v);
        qint64 net = 0, vat = 0, gross = 0;
        // An empty MWSt counts as zero VAT and is not unreadable.
        const bool vatOk = v[MWSt].isEmpty() || num::bytes::tryCents(v[MWSt], vat);
        if (!income::isIncome(v[Ein])) {
            if (v[Aus].isEmpty())
                return;
            // Input VAT is what the invoice shows; an expense that names no rate has none.
            const bool netOk = num::bytes::tryCents(v[Netto], net);
            // An unreadable Netto is passed as 0. With VAT and no stored rate this yields no rate,
            // so no input VAT is added for that booking.
            const std::optional<long double> rate = rateOf(v[MWStProz], netOk ? net : 0, vat);
            // An expense counts as unreadable only for its VAT. An unreadable rate just leaves its
            // VAT out.
            if (!vatOk)
                ++f.unreadable;
            else if (rate && *rate > 0)
                f.inputVat += vat;
            return;
        }
        // An income booking under the VAT-refunded position is no turnover and is skipped
        // entirely.
        if (QString::fromUtf8(v[EUER]) == refunded)
            return;
        bool netOk = false;
        // Netto is preferred. Only when it is empty is net derived from Ein: Ein 119,00 with MWSt
        // 19,00 gives 11900 − 1900 = 10000 cents. A Netto that is present but unreadable is not
        // replaced by Ein.
        if (!v[Netto].isEmpty())
            netOk = num::bytes::tryCents(v[Netto], net);
        else if (num::bytes::tryCents(v[Ein], gross)) {
            net = gross - vat;
            netOk = true;
        }
        // Both net and VAT must be readable before a rate is sought. Otherwise the booking is
        // counted as unreadable.
        const std::optional<long double> rate = netOk && vatOk ? rateOf(v[MWStProz], net, vat) : std::nullopt;
        if (!rate) {
            ++f.unreadable;
            return;
        }
        // The rates compare exactly, so a rate such as 19.5 lands in the other sums. Tax-free
        // turnover takes net plus VAT.
        if (*rate == 19)
            f.net19 += net;
        else if (*rate == 7)
            f.net7 += net;
        else if (*rate == 0)
            f.taxFree += net + vat;
        else {
            f.otherNet += net;
            f.otherVat += vat;
        }
    });
    if (badRow >= 0) {
        // fileRows, as filled by rowsFor, turns the booking's index into its file row. It gives -1
        // when no list is given or the index lies beyond it.
        const int fileRow = fileRows && size_t(badRow) < fileRows->size() ? (*fileRows)[size_t(badRow)] : -1;
        throw ConvertError(problems::badDateText(table, badRow, fileRow));
    }
    return f;
}

// The filter keeps lines inside the period and lines with an unreadable date, so that compute can
// still report a bad date. It records each kept line's file row in order, and the list is cleared
// whenever a new filter is made. The filter holds the table by reference and fileRows by pointer,
// so both must outlive its use.
TableFile::RowFilterMaker rowsFor(const Period& period, std::vector<int>* fileRows)
{
    const qint64 firstDay = period.first().toJulianDay();
    const qint64 lastDay = period.last().toJulianDay();
    return [=](const TableFile& table) -> TableFile::RowFilter {
        if (fileRows)
            fileRows->clear();
        return [&table, datum = table.fieldRef(fields::date), firstDay, lastDay, fileRows,
                row = 0](QByteArrayView line) mutable {
            const bool keep = dateIn(table.lineValueView(datum, line), firstDay, lastDay) != DateIs::Outside;
            if (keep && fileRows)
                fileRows->push_back(row);
            ++row;
            return keep;
        };
    };
}

// The Zeitraum line always comes first. A small business then gets one line and nothing else.
// Otherwise the lines for other rates appear only when either sum is non-zero, and Kz 48 only when
// it is non-zero. Kz 83's wording follows its sign: below zero is a refund.
QList<Line> lines(const Figures& f)
{
    QList<Line> out;
    out << Line{QStringLiteral("Zeitraum"), f.period.name(), QStringLiteral("Voranmeldungszeitraum")};
    if (f.smallBusiness) {
        out << Line{QString(), QStringLiteral("Keine Umsatzsteuer (§ 19 UStG)"),
                    QStringLiteral("Kleinunternehmer")};
        return out;
    }
    const auto euros = [](qint64 v) { return QString::number(v); };
    out << Line{QStringLiteral("Kz 81"), euros(f.kz81()),
                QStringLiteral("Steuerpflichtige Umsätze zu 19 % (volle Euro)")}
        << Line{QStringLiteral("Steuer zu Kz 81"), num::formatCents(f.vat81Cents()), QStringLiteral("Steuer 19 %")}
        << Line{QStringLiteral("Kz 86"), euros(f.kz86()),
                QStringLiteral("Steuerpflichtige Umsätze zu 7 % (volle Euro)")}
        << Line{QStringLiteral("Steuer zu Kz 86"), num::formatCents(f.vat86Cents()), QStringLiteral("Steuer 7 %")};
    // The integer division drops the cents of otherNet, so 12345 cents shows as 123. The VAT
    // beside it keeps its cents.
    if (f.otherNet != 0 || f.otherVat != 0)
        out << Line{QStringLiteral("Andere Steuersätze"), euros(f.otherNet / 100),
                    QStringLiteral("Umsätze zu anderen Steuersätzen (volle Euro)")}
            << Line{QStringLiteral("Steuer zu anderen Steuersätzen"), num::formatCents(f.otherVat),
                    QStringLiteral("Steuer wie gebucht")};
    if (f.kz48() != 0)
        out << Line{QStringLiteral("Kz 48"), euros(f.kz48()),
                    QStringLiteral("Steuerfreie Umsätze ohne Vorsteuerabzug (volle Euro)")};
    out << Line{QStringLiteral("Kz 66"), num::formatCents(f.kz66Cents()),
                QStringLiteral("Vorsteuerbeträge aus Rechnungen von anderen Unternehmern")}
        << Line{QStringLiteral("Kz 83"), num::formatCents(f.kz83Cents()),
                f.kz83Cents() < 0 ? QStringLiteral("Verbleibender Überschuss (Erstattung)")
                                  : QStringLiteral("Verbleibende Umsatzsteuer-Vorauszahlung")};
    return out;
}

// Returns empty when every booking in the period could be read.
QString unreadableText(const Figures& f)
{
    if (f.unreadable == 1)
        return QStringLiteral("1 Buchung mit unlesbarem Betrag oder Steuersatz ist nicht enthalten.");
    if (f.unreadable > 1)
        return QStringLiteral("%1 Buchungen mit unlesbarem Betrag oder Steuersatz sind nicht enthalten.")
            .arg(f.unreadable);
    return QString();
}

} // namespace vat

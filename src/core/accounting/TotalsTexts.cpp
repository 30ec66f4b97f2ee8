// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/TotalsTexts.h"

#include "core/base/Numbers.h"
#include "core/model/BookingProblems.h"

// Builds every text from the totals alone. The four period texts stay empty when hasBookings is
// false. With income, the three panel fields no longer carry VAT figures: periodNet holds net
// income, periodVat net expenses, and periodWithoutVat their difference.
TotalsTexts totalsTexts(const BalanceTotals& totals)
{
    TotalsTexts t;
    t.balance = QStringLiteral("Summe Brutto: ") + num::formatFixed(totals.currentBalance) + QStringLiteral(" Euro");
    if (totals.hasIncome) {
        // Income and expenses side by side; a book of expenses alone keeps its words.
        t.balance += QStringLiteral(" (Einnahmen ") + num::formatFixed(totals.currentIncome) + QStringLiteral(" Euro, Ausgaben ")
                     + num::formatFixed(totals.currentExpenses) + QStringLiteral(" Euro)");
    }
    // The difference is income minus expenses. For example, periodIncomeNet 500 and periodNet 120
    // give formatFixed(380), and a larger periodNet gives a negative difference.
    if (totals.hasBookings && totals.hasIncome) {
        t.period = QStringLiteral(" ") + totals.periodText + QStringLiteral(":");
        t.periodNet = QStringLiteral(" Netto ein: ") + num::formatFixed(totals.periodIncomeNet) + QStringLiteral(" €");
        t.periodVat = QStringLiteral(" Netto aus: ") + num::formatFixed(totals.periodNet) + QStringLiteral(" €");
        t.periodWithoutVat = QStringLiteral(" Differenz netto: ")
                             + num::formatFixed(totals.periodIncomeNet - totals.periodNet) + QStringLiteral(" €");
    } else if (totals.hasBookings) {
        t.period = QStringLiteral(" ") + totals.periodText + QStringLiteral(":");
        t.periodNet = QStringLiteral(" Netto aus: ") + num::formatFixed(totals.periodNet) + QStringLiteral(" €");
        t.periodVat = QStringLiteral(" MWSt aus: ") + num::formatFixed(totals.periodVat) + QStringLiteral(" €");
        t.periodWithoutVat =
            QStringLiteral(" Buchungen ohne MWSt: ") + num::formatFixed(totals.periodNetWithoutVat) + QStringLiteral(" €");
    }
    // Without bookings, earliest and latest hold the dates of the period, so the span is still
    // filled.
    t.bookingSpan = QStringLiteral("Buchungen - ") + dates::formatMonthYear(totals.earliest) + QStringLiteral(" bis ")
                    + dates::formatMonthYear(totals.latest);
    t.calculatedFor =
        QStringLiteral("Buchungen gerechnet für ") + QString::number(totals.year) + QStringLiteral(", ") + totals.periodText;
    t.unreadable = unreadableText(totals);
    return t;
}

// Returns empty for a count of zero. Only the entries kept in totals.unreadable are named; the
// rest of unreadableCount is only counted.
QString unreadableText(const BalanceTotals& totals)
{
    if (totals.unreadableCount == 0)
        return QString();
    QStringList named;
    for (const BalanceTotals::Unreadable& u : totals.unreadable)
        named << problems::bookingName(u.receipt, u.row) + QLatin1Char(' ') + u.field + QLatin1Char(' ')
                     + problems::quoted(u.text);
    // The count picks singular or plural wording, so exactly one booking reads "1 Buchung … ist".
    QString text =
        totals.unreadableCount == 1
            ? QStringLiteral("1 Buchung mit unlesbarem Betrag ist in Bestand und Summen nicht enthalten: ")
            : QStringLiteral("%1 Buchungen mit unlesbarem Betrag sind in Bestand und Summen nicht enthalten: ")
                  .arg(totals.unreadableCount);
    text += named.join(QStringLiteral("; "));
    // For example, a count of 5 with 3 named entries appends " … und 2 weitere" before the closing
    // full stop.
    if (totals.unreadableCount > named.size())
        text += QStringLiteral(" … und %1 weitere").arg(totals.unreadableCount - named.size());
    return text + QLatin1Char('.');
}

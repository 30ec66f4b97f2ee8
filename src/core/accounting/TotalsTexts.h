// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/RunningBalance.h"

#include <QString>

// The totals of the running balance in words, as the booking page, its status bar and
// `zettelwerk-cli list` show them.
// With income bookings the balance names income and expenses too, and the three panels show
// net income (" Netto ein: "), net expenses (" Netto aus: ") and " Differenz netto: ".
struct TotalsTexts
{
    // With income bookings the balance names income and expenses, and the panels show net
    // income (" Netto ein: "), net expenses (" Netto aus: ") and " Differenz netto: ".
    QString balance;          // "Summe Brutto: 1234,50 Euro"
    QString period;           // " Alle Quartale:"; the four period texts are empty without bookings
    QString periodNet;        // " Netto aus: 12,00 €"
    QString periodVat;        // " MWSt aus: 2,28 €"
    QString periodWithoutVat; // " Buchungen ohne MWSt: 0,00 €"
    QString bookingSpan;      // "Buchungen - Jan 2011 bis Dez 2011"
    QString calculatedFor;    // "Buchungen gerechnet für 2011, Alle Quartale"
    // Bookings whose amount cannot be read: "1 Buchung mit unlesbarem Betrag ist in Bestand und
    // Summen nicht enthalten: Beleg 7 (Zeile 3) Ein "ohne Betrag"."; empty when there are none.
    QString unreadable;

    bool operator==(const TotalsTexts&) const = default;
};

TotalsTexts totalsTexts(const BalanceTotals& totals);

// The bookings the balance left out for an amount it cannot read, as TotalsTexts::unreadable.
QString unreadableText(const BalanceTotals& totals);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/SortedList.h"
#include "tablefile/qm_csv.h"

#include <QDateTime>
#include <QString>

// The calculation period of the main window.
struct CalcPeriod
{
    QString yearText;                                 // empty: the current year
    int index = 0;                                    // 0..16
    QString text = QStringLiteral("Alle Quartale");   // text of the chosen entry
};

// Texts the calculation sets on the main window.
struct CalcTexts
{
    QString lbBestand;
    QString osb3, osb4, osb5, osb6;
    QString lbBuchung;
    QString lbBuchung1;
};

struct CalcResult
{
    CalcTexts texts;
    long double currentBalance = 0;
};

// Writes the running balance into Bestand of every booking (in list order) and returns the
// texts and the current balance. A bad Aus or Datum throws ConvertError; rows walked before
// keep their new Bestand and the caller keeps its previous texts.
CalcResult CalcMoney(TcsvList& table, const SortedBookingList& list, const CalcPeriod& period, const QDateTime& now);

// "Neuberechnung": adds Ein where it is set, subtracts Aus otherwise (both lenient), in list order.
void Neuberechnung(TcsvList& table, const SortedBookingList& list);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/SortedList.h"
#include "tablefile/qm_csv.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <exception>
#include <vector>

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

// What CalcMoney works out before it writes: the texts, and the rows whose Bestand changes with
// the new value. Working it out only reads the table, so it may run beside another reader
// such as a save; the table must not change until the plan is applied.
struct BalancePlan
{
    struct Write
    {
        int row;
        int at;         // offset of the old value in the row; -1 when the row has none
        int oldLength;
        int textStart;  // the new value is texts[textStart, textStart + textLength)
        int textLength;
    };
    CalcResult result;
    std::vector<Write> writes;     // in list order
    QByteArray texts;
    std::exception_ptr error;      // a bad Aus or Datum; writes hold the rows walked before it
};
BalancePlan planCalcMoney(const TcsvList& table, const SortedBookingList& list, const CalcPeriod& period,
                          const QDateTime& now);
// Writes the planned balances and returns the texts, or throws the planned error after the
// rows walked before it got their Bestand.
CalcResult applyCalcMoney(TcsvList& table, const BalancePlan& plan);

// Writes the running balance into Bestand of every booking (in list order) and returns the
// texts and the current balance. A bad Aus or Datum throws ConvertError; rows walked before
// keep their new Bestand and the caller keeps its previous texts.
CalcResult CalcMoney(TcsvList& table, const SortedBookingList& list, const CalcPeriod& period, const QDateTime& now);

// How the running balance reads the rows: in chunks of chunkRows list positions, with a
// second thread reading ahead from helperFrom bookings on. Only tests change it, so that both
// threads meet on small ledgers; the results never depend on it.
struct BalanceReading
{
    int chunkRows = 4096;
    int helperFrom = 16384;
};
void setBalanceReading(const BalanceReading& reading);
BalanceReading balanceReading();

// "Neuberechnung": adds Ein where it is set, subtracts Aus otherwise (both lenient), in list order.
void Neuberechnung(TcsvList& table, const SortedBookingList& list);

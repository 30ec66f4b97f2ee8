// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/SortedBookingList.h"
#include "core/storage/TableFile.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

// The calculation period of the main window.
struct CalculationPeriod
{
    QString yearText;                                 // empty: the current year
    int index = 0;                                    // 0..16
    QString text = QStringLiteral("Alle Quartale");   // text of the chosen entry
};

// What one walk of the running balance found: numbers and dates only; BalanceTotalsTexts.h
// words them for the window and the command line.
struct BalanceTotals
{
    long double currentBalance = 0;   // the balance after the last booking up to today
    bool hasBookings = false;         // the ledger has rows; without them there are no period sums
    long double periodNet = 0;        // Netto of the expenses in the calculation period
    long double periodVat = 0;        // MWSt of the same
    long double periodNetWithoutVat = 0; // Netto of those without VAT
    // Income bookings (Ein set): the balance adds them. Without any, the texts stay those of a
    // book of expenses.
    bool hasIncome = false;
    long double periodIncomeNet = 0;  // Netto of the income in the calculation period
    long double periodIncomeVat = 0;  // MWSt of the same
    long double currentIncome = 0;    // gross income and expenses within the current balance
    long double currentExpenses = 0;
    QDate earliest, latest;           // dates of the first and last booking; without any, of the period
    int year = 0;                     // the year the period was worked out for
    QString periodText;               // the chosen entry of the calculation period
    // Bookings left out of the balance and the sums because their Ein (or, without Ein, their
    // Aus) is no amount: older ledgers hold texts such as "ohne Betrag" there.
    struct Unreadable
    {
        int row = 0;
        QString receipt;
        QString field; // "Ein" or "Aus"
        QString text;
        bool operator==(const Unreadable&) const = default;
    };
    int unreadableCount = 0;
    QList<Unreadable> unreadable; // the first kUnreadableShown of them, in table order
    static constexpr int kUnreadableShown = 3;
};

// The running balance worked out on a second thread while the ledger is saved, so that the
// file holds the balances the window shows. The walk writes each new Bestand into its row as
// computeRunningBalance does; the save asks for every row before it writes it (rowReady), which waits until
// the walk has passed that row. A ledger entered about in date order is thus written while it
// is walked. When the save fails, undo() gives every row its old Bestand back.
class BalanceBesideSave
{
public:
    // listToWalk runs first, on the walk's thread, and gives the list to walk; afterWalk runs
    // there after the walk, also when it failed. Both may only read the table. The list must
    // stay as it is, and nothing but the walk may change the rows, until finish() or undo().
    BalanceBesideSave(TableFile& table, const CalculationPeriod& period, const QDateTime& now,
                      std::function<const SortedBookingList&()> listToWalk, std::function<void()> afterWalk = {});
    // Stops the walk and waits for it; the rows keep what it wrote.
    ~BalanceBesideSave();
    BalanceBesideSave(const BalanceBesideSave&) = delete;
    BalanceBesideSave& operator=(const BalanceBesideSave&) = delete;

    // For the save, rows in any order: returns once the row holds its new Bestand, or once the
    // walk has ended without passing it (after a bad Datum, the rows behind keep theirs).
    void rowReady(int row);
    // Waits for the walk and afterWalk. The totals; or the walk's
    // ConvertError, the rows walked before the bad one keeping their new Bestand.
    BalanceTotals finish();
    // After a failed save: stops the walk and gives every row its old Bestand back.
    void undo();

private:
    struct Stopped
    {
    };
    struct OldValue
    {
        int row;
        int at;     // in m_oldValues
        int length;
    };
    static constexpr int kNewsEvery = 1024; // rows passed between two wake-ups of the save

    void walk();
    void stop();

    TableFile& m_table;
    const CalculationPeriod m_period;
    const QDateTime m_now;
    const std::function<const SortedBookingList&()> m_listToWalk;
    const std::function<void()> m_afterWalk;
    std::vector<std::atomic<unsigned char>> m_passed; // per row: the walk is past it
    std::atomic<unsigned> m_news{0};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_stop{false};
    BalanceTotals m_result;
    std::exception_ptr m_error;
    // What undo() puts back: old values of the rows written in place, and the old rows that
    // got a new length.
    std::vector<OldValue> m_undo;
    std::vector<char> m_oldValues;
    std::vector<std::pair<int, QByteArray>> m_oldRows;
    std::thread m_thread;
};

// Writes the running balance into Bestand of every booking (in list order) and returns the
// totals. A booking whose amount cannot be read changes no sum and is counted in the totals. A
// bad Datum throws ConvertError naming the booking; rows walked before keep their new Bestand
// and the caller keeps its previous totals.
BalanceTotals computeRunningBalance(TableFile& table, const SortedBookingList& list, const CalculationPeriod& period, const QDateTime& now);

// How the running balance reads the rows: in chunks of chunkRows list positions, with a
// second thread reading ahead from helperFrom bookings on; rows whose Bestand changes length
// are written in batches of about batchRows. Only tests change it, so that both threads meet
// and batches are written on small ledgers; the results never depend on it.
struct BalanceReading
{
    int chunkRows = 4096;
    int helperFrom = 16384;
    int batchRows = 65536;
};
void setBalanceReading(const BalanceReading& reading);
BalanceReading balanceReading();

// "recalculateCountingIncome": adds Ein where it is set, subtracts Aus otherwise (both lenient), in list order.
// The running balance follows the same rule and counts the bookings whose amount it cannot read.
void recalculateCountingIncome(TableFile& table, const SortedBookingList& list);

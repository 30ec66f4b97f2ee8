// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/accounting/Book.h"
#include "core/model/Booking.h"
#include "core/model/LedgerFile.h"
#include "core/base/Errors.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The commands that create, change and delete bookings. They work on the Book, write the
// ledger at once and recalculate; the dialogs only collect the texts. Each command returns the
// booking grid row to select afterwards (-1: none).
namespace bookings {

inline const QString kSplitMark = QStringLiteral("Splitt");

// One booking as the booking dialog holds it; texts as typed.
struct BookingInput
{
    QString beleg;
    QDate datum;
    QString buchungstext;
    QString empfaenger;
    QString euer;      // text of the chosen EÜR field, empty when none is chosen
    QString afa;
    bool income = false; // the amount is income (Ein) instead of an expense (Aus)
    QString betrag;    // gross amount as typed
    QString rate;      // VAT rate text
    QString netto;     // the dialog's net label
    QString mwst;      // the dialog's VAT label
    QString kategorie; // main category
    QString unterkategorie;
    QString bildliste;
    QString id;        // edit mode: the booking's ID
};

// A split booking as the split dialog holds it; each part has eight cells.
struct SplitInput
{
    QString beleg;
    QDate datum;
    QString beschreibung;
    QString empfaenger;
    QString summe;
    QList<QStringList> parts;
};

// What the commands take from outside: the clock and the save dialog for an unnamed ledger.
struct Env
{
    QDateTime now;
    ledger::SaveCallbacks save;
};

struct NetVat
{
    QString netto;
    QString mwst;
};

// A booking command whose save failed: the command was undone, so the ledger in memory, the
// sorted list and the totals are what the file holds again. The text says so.
class NotStoredError : public FileError
{
public:
    using FileError::FileError;
};
// Why a change was not stored, followed by ledger::kNotStored unless the reason says so already
// (a file changed outside, a read-only window).
inline QString notStoredText(const QString& reason, const QString& separator = QStringLiteral("\n"))
{
    return reason.contains(ledger::kNotStored) ? reason : reason + separator + ledger::kNotStored;
}

// What the booking dialogs say at OK about an amount that is no number.
inline const QString kBadAmountMessage = QStringLiteral("Bitte geben Sie einen gültigen Betrag ein, z. B. 1428,00.");

// Changes of whole rows that an undo puts back. Applying them swaps each line with the table's:
// afterwards they hold what they replaced, so applying them again goes back. Lines taken out of
// the table are own copies (a row kept from its block would keep the block alive).
struct RowChange
{
    enum class Kind
    {
        Replace, // row gets line
        Insert,  // line is inserted at row
        Remove,  // row is removed (line empty)
    };
    Kind kind = Kind::Replace;
    int row = 0;
    QByteArray line;
};

class RowChanges
{
public:
    void replace(int row, const QByteArray& line) { m_changes.append({RowChange::Kind::Replace, row, ownCopy(line)}); }
    void insert(int row, const QByteArray& line) { m_changes.append({RowChange::Kind::Insert, row, ownCopy(line)}); }
    void remove(int row) { m_changes.append({RowChange::Kind::Remove, row, {}}); }
    bool isEmpty() const { return m_changes.isEmpty(); }
    int count() const { return int(m_changes.size()); }
    const RowChange& first() const { return m_changes.first(); }
    // Applies the changes to the rows; afterwards they are the changes that undo it.
    void swapInto(QList<QByteArray>& rows);
    static QByteArray ownCopy(const QByteArray& line) { return QByteArray(line.constData(), line.size()); }

private:
    QList<RowChange> m_changes;
};

// The rows of `now` that differ from `before` (a shallow copy of the rows taken before a change
// in memory: rows that were not touched still share their data), as the changes that put them back.
RowChanges changedRows(const QList<QByteArray>& before, const QList<QByteArray>& now);

// How a change of rows is saved: with the running balance worked out in date order beside the
// save (Bestand of every row rewritten), or as the rows stand (only links or balances changed).
enum class SaveWith
{
    BalanceInDateOrder, // rows may have come or gone, dates or receipt numbers changed
    BalanceDatesKept,   // only fields that no date list sorts by changed
    RowsAsTheyAre,
};

// The change is in memory already and `undo` puts it back. Saves at once. On success `undo`
// stays the way back and the list and totals follow the table. When the save fails `undo` is
// applied, so the book is what the file holds (and `undo` then redoes the change), and
// NotStoredError says why: the reason, then `separator` and kNotStored (an empty separator: the
// reason alone). False when the save dialog of an unnamed ledger was cancelled (the change is put
// back then too). A bad Aus or Datum throws ConvertError after the save.
bool saveChangedRows(Book& book, RowChanges& undo, SaveWith how, const Env& env,
                     const QString& separator = QStringLiteral("\n"));
// Applies `changes` and saves as above; afterwards they are the changes that undo it, or, when
// nothing was stored, what they were.
bool storeRowChanges(Book& book, RowChanges& changes, SaveWith how, const Env& env,
                     const QString& separator = QStringLiteral("\n"));

// Net and VAT labels of an amount (as typed, thousands points allowed) and a VAT rate (whole
// percent). An empty amount gives 0,00 for both, an empty rate no VAT and the amount as typed
// without its thousands points. ConvertError for a bad amount or rate.
NetVat netAndVat(const QString& amount, const QString& rate);

// 1 + the largest whole-number receipt number; 1 when there is none.
qint64 nextReceiptNumber(const TableFile& table);
// The first row, in table order and other than `except`, with this receipt number (blanks around
// it aside); -1 when there is none. An empty number is no number: no row has it.
int rowWithReceipt(const TableFile& table, const QString& receipt, int except = -1);
// How a question about a booking names it: "03.01.2011   Porto   20,00 €" (its Ein for income).
QString bookingSummary(const Book& book, int row);

// The record line of a booking. A new booking takes the last ID + 1 (and raises the last ID);
// an edited one keeps data.id. ConvertError for a bad amount or rate.
QString newRecordLine(Book& book, const BookingInput& data, bool newBooking);
// The record line that replaces table row `row` after editing: the fields the booking dialog
// carries are built as newRecordLine builds them and take the places their items had; every other
// item of the stored line (Ein, Datalink, parts, fields the program does not know) stays as it
// was, so a booking confirmed unchanged keeps its line (Bestand aside).
QString editedRecordLine(Book& book, int row, const BookingInput& data);

// The commands below write the ledger at once. When that fails they throw NotStoredError and
// leave the book as it was before the command (only the last ID stays raised, so that no ID is
// given twice): the row they changed comes back from `undo` (their own when none is given).
// Once the change is in memory `undo` holds the row change that takes it back; it stays empty
// when the command stopped before (a bad amount, a refused value).

// Appends a new booking, saves, recalculates in date order, remembers the date, its category
// (addUsedCategory) and a new payee.
// The first income booking of a ledger without the field Ein defines it (addedIncomeField, when
// given, tells so); when nothing is stored the definition goes again.
int storeNewBooking(Book& book, const BookingInput& data, const Env& env, RowChanges* undo = nullptr,
                    bool* addedIncomeField = nullptr);
// Replaces the booking in table row `row` the same way; the ID comes from data.id.
int storeEditedBooking(Book& book, int row, const BookingInput& data, const Env& env, RowChanges* undo = nullptr);

// Stores a new split booking as one record line. Both split commands remember the parts'
// categories and a new payee as storeNewBooking does.
int storeNewSplit(Book& book, const SplitInput& data, const Env& env, RowChanges* undo = nullptr);
// Turns table row `row` into the split booking; ID, AfA, Bildliste and unknown fields stay.
int updateSplit(Book& book, int row, const SplitInput& data, const Env& env, RowChanges* undo = nullptr);

// Deletes the booking shown in grid row gridRow (nothing when the list is empty).
int deleteBooking(Book& book, int gridRow, const Env& env, RowChanges* undo = nullptr);
// The file size panel: whole KiB and " kb".
QString fileSizeText(const QString& fileName);

// "recalculateCountingIncome" (the balance with income) on the book, saved at once; NotStoredError with
// the rows as before when the save fails. Returns the changes that undo it.
RowChanges recalculateWithIncome(Book& book, const Env& env);

// Runs computeRunningBalance over the current list and keeps its texts and current balance in the Book.
void recalc(Book& book, const QDateTime& now);

// Saves with `balance` beside it. True when saved; false when the save dialog of an unnamed
// ledger was cancelled. Then, and on any failure (passed on), the balance and `undo` have put
// the book back as the file holds it.
bool saveWithBalance(Book& book, const Env& env, BalanceBesideSave& balance, const std::function<void()>& undo);

// Template lines (text, category, payee, amount, rate, EÜR field joined by 0x01) of every
// booking whose record line contains the needle, upper-cased; split bookings give one line per
// part in mode "Ausgaben" and none in mode "Einnahmen".
QStringList findTemplates(const TableFile& table, const QString& needle, const QString& mode);

// Completion of the booking text: the first booking in table order whose text begins with the
// typed text, both upper-cased. The upper-cased texts are read on first use and then kept, so
// each key costs one pass over bytes.
class BookingTextCompleter
{
public:
    explicit BookingTextCompleter(const TableFile& table)
        : m_table(table)
    {
    }
    // The stored booking text of the first match; a null string when nothing matches.
    QString complete(const QString& typed);

private:
    void build();

    const TableFile& m_table;
    bool m_built = false;
    // The upper-cased texts, one after the other; row r spans m_starts[r] .. m_starts[r + 1].
    QByteArray m_upper;
    std::vector<qsizetype> m_starts;
};

} // namespace bookings

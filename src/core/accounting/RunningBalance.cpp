// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/accounting/RunningBalance.h"

#include "core/model/Booking.h"
#include "core/model/BookingProblems.h"
#include "core/model/IncomePositions.h"
#include "core/model/Periods.h"
#include "core/base/Errors.h"
#include "core/base/LargePages.h"
#include "core/base/Numbers.h"
#include "core/storage/TableRowWriter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kAhead = 16;

} // namespace

namespace {

BalanceReading g_reading;
constexpr int kShortBestand = 16;

// What the balance needs of one row. The rows are read apart from the sum, so that a second
// thread can read ahead while the first one adds up.
struct RowValues
{
    long double amount;    // Aus when hasAus, Ein when hasEin
    long double net, vat;  // when hasAus or hasEin and the day lies in the period
    qint64 day;
    int row;
    int bestandAt;         // offset of the old Bestand in the row; -1 when the row has none
    int bestandLength;
    bool hasAus, hasEin, inPeriod, withoutVat;
    unsigned char unreadable; // kReadable, or the field whose amount cannot be read
    // A copy of a short old Bestand: comparing it then needs no second look at the row, which
    // the other thread may have read long before.
    char bestand[kShortBestand];
};

class RowReader
{
public:
    RowReader(const TableFile& table, const SortedBookingList& list, qint64 startDay, qint64 endDay)
        : m_table(table)
        , m_list(list)
        , m_startDay(startDay)
        , m_endDay(endDay)
        , m_refs{table.fieldRef(fields::date), table.fieldRef(fields::expense),
                 table.fieldRef(fields::net), table.fieldRef(fields::vat),
                 table.fieldRef(fields::balance), table.fieldRef(fields::income)}
    {
    }

    bool writesBestand() const { return m_refs[Bestand].isValid(); }

    // Reads list positions [begin, end) into out and counts them in `done`; a bad Datum
    // throws, with the rows before it read.
    void read(int begin, int end, RowValues* out, int& done) const
    {
        const int count = m_list.count();
        const QByteArray* rows = m_table.rows.constData();
        for (int pos = begin; pos < end; ++pos) {
            // The list order jumps about in the table: the row text a few steps ahead is asked
            // for now, so that it is there when its turn comes. A row spans two or three cache
            // lines; the fields asked for lie in all of them.
            if (pos + kAhead < count) {
                const QByteArray& ahead = rows[m_list.rowAt(pos + kAhead)];
                for (qsizetype at = 0; at < ahead.size(); at += 64)
                    __builtin_prefetch(ahead.constData() + at);
            }
            if (pos + 2 * kAhead < count)
                __builtin_prefetch(&rows[m_list.rowAt(pos + 2 * kAhead)]);
            RowValues& v = out[pos - begin];
            v.row = m_list.rowAt(pos);
            const QByteArray& line = rows[v.row];
            QByteArrayView values[Count];
            m_table.lineValueViews(line, m_refs, Count, values);
            QDate date;
            if (!dates::bytes::tryParse(values[Datum], date))
                throw ConvertError(problems::badDateText(m_table, v.row));
            v.day = date.toJulianDay();
            // An income booking (Ein set) counts as income whatever its Aus holds, as the
            // recalculation has always read it. Older ledgers hold texts such as "ohne Betrag"
            // where an amount belongs, which no dialog ever wrote: such a booking is left out
            // and counted, so that the user is told.
            v.hasEin = income::isIncome(values[Ein]);
            v.hasAus = !v.hasEin && !values[Aus].isEmpty();
            v.unreadable = kReadable;
            if (v.hasEin && !num::bytes::tryAmount(values[Ein], v.amount)) {
                v.hasEin = false;
                v.unreadable = Ein;
            } else if (v.hasAus && !num::bytes::tryAmount(values[Aus], v.amount)) {
                v.hasAus = false;
                v.unreadable = Aus;
            }
            v.inPeriod = false;
            if (v.hasAus || v.hasEin) {
                v.inPeriod = m_startDay <= v.day && v.day <= m_endDay;
                if (v.inPeriod) {
                    v.net = num::bytes::amountOrZero(values[Netto]);
                    v.vat = num::bytes::amountOrZero(values[MWSt]);
                    // Without VAT is a VAT amount of zero, however it is written ("0", "0,00",
                    // nothing): the booking dialog stores "0,00".
                    v.withoutVat = v.vat == 0;
                }
            }
            // A row without a Bestand item has a null view.
            const QByteArrayView old = values[Bestand];
            v.bestandAt = old.isNull() ? -1 : int(old.data() - line.constData());
            v.bestandLength = int(old.size());
            // A row without the item has nothing to copy (and memcpy may not be given null).
            if (!old.isEmpty() && old.size() <= kShortBestand)
                std::memcpy(v.bestand, old.data(), size_t(old.size()));
            ++done;
        }
    }

    enum { Datum, Aus, Netto, MWSt, Bestand, Ein, Count };
    static constexpr unsigned char kReadable = Count;

    // Where a bad Aus or Ein shows up: the field's name and its text in the row.
    QString fieldName(unsigned char field) const
    {
        return QString::fromLatin1(field == Ein ? fields::income : fields::expense);
    }
    QString valueText(int row, unsigned char field) const
    {
        return QString::fromUtf8(m_table.valueView(m_refs[field], row));
    }

private:
    const TableFile& m_table;
    const SortedBookingList& m_list;
    const qint64 m_startDay, m_endDay;
    const TableFile::FieldRef m_refs[Count];
};

// Hands out the rows' values chunk by chunk in list order. On large lists a second thread
// reads chunks ahead into a few slots, and the adding thread reads any chunk not yet taken
// while it waits; reading is the larger part of the work and only reads the table.
class ChunkedReader
{
public:
    struct Chunk
    {
        const RowValues* values;
        int count;                 // fewer than the chunk's positions after a bad row
        std::exception_ptr error;  // what that row threw
    };

    ChunkedReader(const RowReader& reader, int count)
        : m_reader(reader)
        , m_count(count)
        , m_chunkRows(std::max(1, g_reading.chunkRows))
        , m_chunks(int((qint64(count) + m_chunkRows - 1) / m_chunkRows))
    {
        const int slots = std::min(kSlots, std::max(1, m_chunks));
        for (int i = 0; i < slots; ++i)
            m_slots[i].values.resize(size_t(std::min(m_chunkRows, count)));
        if (count >= g_reading.helperFrom && m_chunks > 1) {
            try {
                m_helper = std::thread([this] { help(); });
            } catch (const std::system_error&) {
                // No thread to be had: the adding thread reads every chunk itself.
            }
        }
    }

    ~ChunkedReader()
    {
        if (m_helper.joinable()) {
            m_stop.store(true, std::memory_order_relaxed);
            m_released.fetch_add(1, std::memory_order_release);
            m_released.notify_all();
            m_helper.join();
        }
    }

    int chunks() const { return m_chunks; }

    // Chunk c, read by whichever thread got to it first. Chunks are taken in order, and each
    // is released before the one kSlots later is taken.
    Chunk take(int c)
    {
        Slot& s = slotOf(c);
        for (;;) {
            const int ready = s.ready.load(std::memory_order_acquire);
            if (ready == c)
                break;
            const int next = claim(m_released.load(std::memory_order_acquire));
            if (next >= 0)
                fill(next);
            else
                s.ready.wait(ready, std::memory_order_acquire); // the helper is reading it
        }
        return {s.values.data(), s.count, s.error};
    }

    void release(int c)
    {
        m_released.store(c + 1, std::memory_order_release);
        if (m_helper.joinable())
            m_released.notify_one();
    }

private:
    static constexpr int kSlots = 4;
    static constexpr int kAllTaken = -2;
    struct Slot
    {
        std::vector<RowValues> values;
        int count = 0;
        std::exception_ptr error;
        std::atomic<int> ready{-1}; // the chunk whose values the slot holds
    };

    Slot& slotOf(int c) { return m_slots[c % kSlots]; }

    // The next chunk to read, -1 while its slot still holds an unreleased one.
    int claim(int released)
    {
        int c = m_next.load(std::memory_order_relaxed);
        for (;;) {
            if (c >= m_chunks)
                return kAllTaken;
            if (c >= released + kSlots)
                return -1;
            if (m_next.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel))
                return c;
        }
    }

    void fill(int c)
    {
        Slot& s = slotOf(c);
        const int begin = c * m_chunkRows;
        const int end = std::min(m_count, begin + m_chunkRows);
        s.error = nullptr;
        s.count = 0;
        try {
            m_reader.read(begin, end, s.values.data(), s.count);
        } catch (...) {
            s.error = std::current_exception();
        }
        s.ready.store(c, std::memory_order_release);
        s.ready.notify_all();
    }

    void help()
    {
        while (!m_stop.load(std::memory_order_relaxed)) {
            const int released = m_released.load(std::memory_order_acquire);
            const int c = claim(released);
            if (c == kAllTaken)
                return;
            if (c < 0)
                m_released.wait(released, std::memory_order_acquire);
            else
                fill(c);
        }
    }

    const RowReader& m_reader;
    const int m_count;
    const int m_chunkRows;
    const int m_chunks;
    Slot m_slots[kSlots];
    std::atomic<int> m_next{0};      // the next chunk nobody reads yet
    std::atomic<int> m_released{0};  // chunks the adding thread is done with
    std::atomic<bool> m_stop{false};
    std::thread m_helper;
};

// The one walk of the running balance. `write(row, at, oldLength, text)` gets each row whose
// Bestand changes, in list order, once the row was read; it may change that row, and no other
// row. `passed(row)` follows for every row, changed or not. A bad Aus or Datum throws after the
// rows before it were handed to both.
template<class Write, class Passed>
BalanceTotals walkBalance(const TableFile& table, const SortedBookingList& list, const CalculationPeriod& period,
                       const QDateTime& now, Write&& write, Passed&& passed)
{
    const int year = periods::effectiveYear(period.yearText, now.date());
    const periods::Range range = periods::calcPeriod(year, period.index);
    const qint64 today = now.date().toJulianDay();
    const RowReader reader(table, list, range.start.date().toJulianDay(), range.end.date().toJulianDay());
    const bool writesBestand = reader.writesBestand();

    long double balance = 0, current = 0, net = 0, vat = 0, netWithoutVat = 0;
    long double incomeNet = 0, incomeVat = 0;
    // Gross income; the expenses are what it leaves of the balance. The current balance leaves
    // out at most the last entry (when it lies after today), so only that entry is kept.
    long double grossIn = 0;
    std::optional<RowValues> last;
    bool hasIncome = false;
    // Only the dates of the earliest and the latest booking are shown, so days suffice; the
    // earliest starts at now, the latest at 01.01.1900.
    qint64 earliest = today;
    qint64 latest = QDate(1900, 1, 1).toJulianDay();
    // Rows left out for an amount that cannot be read, with the field: named after the walk.
    std::vector<std::pair<int, unsigned char>> unreadable;
    QByteArray text;
    ChunkedReader chunks(reader, list.count());
    for (int c = 0; c < chunks.chunks(); ++c) {
        const ChunkedReader::Chunk chunk = chunks.take(c);
        for (int i = 0; i < chunk.count; ++i) {
            const RowValues& v = chunk.values[i];
            if (v.day < earliest)
                earliest = v.day;
            if (v.day > latest)
                latest = v.day;
            current = balance;
            if (v.unreadable != RowReader::kReadable)
                unreadable.emplace_back(v.row, v.unreadable);
            if (v.hasEin) {
                hasIncome = true;
                balance += v.amount;
                grossIn += v.amount;
                if (v.inPeriod) {
                    incomeVat += v.vat;
                    incomeNet += v.net;
                }
            } else if (v.hasAus) {
                balance -= v.amount;
                if (v.inPeriod) {
                    vat += v.vat;
                    net += v.net;
                    if (v.withoutVat)
                        netWithoutVat += v.net;
                }
            }
            num::bytes::formatFixed2(balance, text);
            if (v.day <= today)
                current = balance;
            if (writesBestand) {
                // An unchanged value is not written. The row list is fetched anew: a write may
                // have moved it.
                const QByteArrayView old =
                    v.bestandLength <= kShortBestand
                        ? QByteArrayView(v.bestand, v.bestandLength)
                        : QByteArrayView(table.rows.constData()[v.row].constData() + v.bestandAt, v.bestandLength);
                if (v.bestandAt < 0 || old != QByteArrayView(text))
                    write(v.row, v.bestandAt, v.bestandLength, QByteArrayView(text));
            }
            passed(v.row);
        }
        if (chunk.count > 0)
            last = chunk.values[chunk.count - 1];
        if (chunk.error)
            std::rethrow_exception(chunk.error);
        chunks.release(c);
    }
    if (list.count() == 0) {
        // Without bookings there is no span: the title names the period the sums are worked
        // out for, as the label above the list does.
        earliest = range.start.date().toJulianDay();
        latest = range.end.date().toJulianDay();
    } else if (latest < earliest) {
        latest = earliest;
    }

    BalanceTotals r;
    r.currentBalance = current;
    r.hasBookings = table.rowCount() > 0;
    r.periodNet = net;
    r.periodVat = vat;
    r.periodNetWithoutVat = netWithoutVat;
    r.hasIncome = hasIncome;
    r.periodIncomeNet = incomeNet;
    r.periodIncomeVat = incomeVat;
    long double currentIn = grossIn;
    if (last && last->day > today && last->hasEin)
        currentIn -= last->amount;
    r.currentIncome = currentIn;
    r.currentExpenses = currentIn - current;
    r.earliest = QDate::fromJulianDay(earliest);
    r.latest = QDate::fromJulianDay(latest);
    r.year = year;
    r.periodText = period.text;
    r.unreadableCount = int(unreadable.size());
    // The first few in table order, whatever the sort: the same bookings are named every time.
    const size_t shown = std::min(unreadable.size(), size_t(BalanceTotals::kUnreadableShown));
    std::partial_sort(unreadable.begin(), unreadable.begin() + std::ptrdiff_t(shown), unreadable.end());
    const TableFile::FieldRef receipt = table.fieldRef(fields::receipt);
    for (size_t i = 0; i < shown; ++i) {
        const auto [row, field] = unreadable[i];
        r.unreadable.append({row, QString::fromUtf8(table.valueView(receipt, row)), reader.fieldName(field),
                             reader.valueText(row, field)});
    }
    return r;
}

} // namespace

void setBalanceReading(const BalanceReading& reading)
{
    g_reading = reading;
}

BalanceReading balanceReading()
{
    return g_reading;
}

BalanceBesideSave::BalanceBesideSave(TableFile& table, const CalculationPeriod& period, const QDateTime& now,
                                     std::function<const SortedBookingList&()> listToWalk,
                                     std::function<void()> afterWalk)
    : m_table(table)
    , m_period(period)
    , m_now(now)
    , m_listToWalk(std::move(listToWalk))
    , m_afterWalk(std::move(afterWalk))
    , m_passed(size_t(table.rowCount()))
{
    // Parted now: a row list shared with a copy would be parted by the walk's first write,
    // moving the rows the save reads.
    m_table.rows.detach();
    try {
        m_thread = std::thread([this] { walk(); });
    } catch (const std::system_error&) {
        walk(); // no thread to be had: the balance first, the save after it
    }
}

BalanceBesideSave::~BalanceBesideSave()
{
    stop();
}

void BalanceBesideSave::stop()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

void BalanceBesideSave::walk()
{
    const TableFile::FieldRef bestand = m_table.fieldRef(fields::balance);
    std::optional<TableRowWriter> writer;
    int sinceNews = 0;
    try {
        const SortedBookingList& list = m_listToWalk();
        // Room for a change in every row, on large pages, as a balance that moves for a
        // million rows would otherwise grow it by copies; room never written costs nothing.
        m_undo.reserve(size_t(list.count()));
        adviseLargePages(m_undo.data(), qsizetype(m_undo.capacity() * sizeof(OldValue)));
        m_oldValues.reserve(size_t(list.count()) * 12);
        adviseLargePages(m_oldValues.data(), qsizetype(m_oldValues.capacity()));
        m_result = walkBalance(
            m_table, list, m_period, m_now,
            [&](int row, int at, int oldLength, QByteArrayView text) {
                // Made before the first old row is kept: a kept row would make its block look
                // shared, and every row of it would be copied to be written.
                if (!writer)
                    writer.emplace(m_table);
                const QByteArray& line = std::as_const(m_table.rows)[row];
                // For undo: the old bytes when the new value takes their place; the old row
                // when the row grows or shrinks, which makes a new row.
                if (at >= 0 && oldLength == text.size()) {
                    m_undo.push_back({row, int(m_oldValues.size()), oldLength});
                    const char* old = line.constData() + at;
                    m_oldValues.insert(m_oldValues.end(), old, old + oldLength);
                } else {
                    m_oldRows.emplace_back(row, line);
                }
                writer->setFoundValue(bestand, row, at, oldLength, text);
            },
            [&](int row) {
                m_passed[size_t(row)].store(1, std::memory_order_release);
                if (++sinceNews == kNewsEvery) {
                    sinceNews = 0;
                    if (m_stop.load(std::memory_order_relaxed))
                        throw Stopped();
                    m_news.fetch_add(1, std::memory_order_release);
                    m_news.notify_all();
                }
            });
    } catch (const Stopped&) {
    } catch (...) {
        m_error = std::current_exception();
    }
    if (m_afterWalk && !m_stop.load(std::memory_order_relaxed)) {
        try {
            m_afterWalk();
        } catch (...) {
            if (!m_error)
                m_error = std::current_exception();
        }
    }
    m_ended.store(true, std::memory_order_release);
    m_news.fetch_add(1, std::memory_order_release);
    m_news.notify_all();
}

void BalanceBesideSave::rowReady(int row)
{
    const std::atomic<unsigned char>& passed = m_passed[size_t(row)];
    while (!passed.load(std::memory_order_acquire)) {
        const unsigned news = m_news.load(std::memory_order_acquire);
        if (passed.load(std::memory_order_acquire) || m_ended.load(std::memory_order_acquire))
            return;
        m_news.wait(news, std::memory_order_acquire);
    }
}

BalanceTotals BalanceBesideSave::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_error)
        std::rethrow_exception(m_error);
    return m_result;
}

void BalanceBesideSave::undo()
{
    stop();
    const TableFile::FieldRef bestand = m_table.fieldRef(fields::balance);
    // Only after a failed save: the plain way, which may copy rows out of their blocks.
    for (const OldValue& v : m_undo)
        m_table.setValueUtf8(bestand, QByteArrayView(m_oldValues.data() + v.at, v.length), v.row);
    for (const auto& [row, line] : m_oldRows)
        m_table.rows[row] = line;
    m_undo.clear();
    m_oldValues.clear();
    m_oldRows.clear();
}

BalanceTotals computeRunningBalance(TableFile& table, const SortedBookingList& list, const CalculationPeriod& period, const QDateTime& now)
{
    // Written during the walk: nothing kept for a million rows. A row list shared with a copy
    // is parted from it now, before a second thread reads it, not at the first write.
    table.rows.detach();
    const TableFile::FieldRef bestand = table.fieldRef(fields::balance);
    // Rows whose balance changes length (a ledger without balances or with old ones) are
    // gathered and written in table order, without an allocation each: in batches during the
    // walk, while the second thread reads rows ahead. Each row is walked once, so a row
    // written is never read again, and a row read ahead is not written yet.
    std::optional<TableRowWriter> writer;
    try {
        BalanceTotals r = walkBalance(
            table, list, period, now,
            [&](int row, int at, int oldLength, QByteArrayView text) {
                if (!writer)
                    writer.emplace(table, TableRowWriter::GrownRows::Gathered, g_reading.batchRows);
                writer->setFoundValue(bestand, row, at, oldLength, text);
            },
            [](int) {});
        if (writer)
            writer->finish();
        return r;
    } catch (const ConvertError&) {
        if (writer)
            writer->finish(); // the rows walked before the bad one keep their new Bestand
        throw;
    }
}

void recalculateCountingIncome(TableFile& table, const SortedBookingList& list)
{
    const TableFile::FieldRef ein = table.fieldRef(fields::income);
    const TableFile::FieldRef aus = table.fieldRef(fields::expense);
    const TableFile::FieldRef bestand = table.fieldRef(fields::balance);
    long double balance = 0;
    QByteArray text;
    TableRowWriter writer(table, TableRowWriter::GrownRows::Gathered);
    for (int pos = 0; pos < list.count(); ++pos) {
        const int row = list.rowAt(pos);
        const QByteArrayView in = table.valueView(ein, row);
        if (!in.isEmpty())
            balance += num::bytes::amountOrZero(in);
        else
            balance -= num::bytes::amountOrZero(table.valueView(aus, row));
        num::bytes::formatFixed2(balance, text);
        writer.setValueUtf8(bestand, text, row);
    }
    writer.finish();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The booking list after every change: sortBy by date and computeRunningBalance, on generated
// ledgers of 100,000 and 1,000,000 bookings. Goals: 0.2 s and 1.5 s. Also the category merge
// that opening a ledger runs. The first balance of a ledger whose rows carry none, or an old
// one: afterwards its memory has grown by at most 1.1 times the bytes the balances add to the
// file (MiB_Bestand), on the way by at most 10 MiB more.
#include "LedgerGenerator.h"
#include "core/accounting/RunningBalance.h"
#include "core/model/SortedBookingList.h"
#include "core/model/Categories.h"
#include "core/model/LedgerFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

#include <malloc.h>
#include <map>
#include <memory>

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(12, 0));

TableFile& ledger(int bookings)
{
    return benchLedger(bookings);
}

void BM_SortAndCalc(benchmark::State& state)
{
    TableFile& t = ledger(int(state.range(0)));
    SortedBookingList list;
    for (auto _ : state) {
        list.sortBy(t, QStringLiteral("Datum"));
        benchmark::DoNotOptimize(computeRunningBalance(t, list, CalculationPeriod(), kNow));
    }
}

void BM_SetSortedList(benchmark::State& state)
{
    TableFile& t = ledger(int(state.range(0)));
    const QString field = state.range(1) == 0 ? QStringLiteral("Datum") : QStringLiteral("Buchungstext");
    SortedBookingList list;
    for (auto _ : state)
        list.sortBy(t, field);
}

void BM_CalcMoney(benchmark::State& state)
{
    TableFile& t = ledger(int(state.range(0)));
    SortedBookingList list;
    list.sortBy(t, QStringLiteral("Datum"));
    for (auto _ : state)
        benchmark::DoNotOptimize(computeRunningBalance(t, list, CalculationPeriod(), kNow));
}

// The resident memory, and its peak since resetPeak(), in bytes.
qint64 statusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A freshly loaded ledger whose rows carry no Bestand (argument 1) or "0,00" (2): the balance
// writes one into every row. Besides the time, how much the resident memory grows, at its
// peak and after, against the bytes those balances add to the file.
void BM_CalcMoneyFirstBalance(benchmark::State& state)
{
    const int bookings = int(state.range(0));
    const auto kind = GeneratedBalances(state.range(1));
    static QTemporaryDir dir;
    const QString current = dir.filePath(QStringLiteral("aktuell.zwk"));
    const QString file = dir.filePath(QStringLiteral("anders%1.zwk").arg(state.range(1)));
    generateLedger(current, bookings);
    generateLedger(file, bookings, 1, kind);
    const double added = double(QFileInfo(current).size() - QFileInfo(file).size());
    double peak = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TableFile>();
        ledger::loadLedger(*t, file);
        SortedBookingList list;
        list.sortBy(*t, QStringLiteral("Datum"));
        malloc_trim(0); // what the load and the sort freed is not counted against the balance
        resetPeak();
        const qint64 before = statusBytes("VmRSS:");
        state.ResumeTiming();
        benchmark::DoNotOptimize(computeRunningBalance(*t, list, CalculationPeriod(), kNow));
        state.PauseTiming();
        peak = double(statusBytes("VmHWM:") - before);
        after = double(statusBytes("VmRSS:") - before);
        t.reset();
        state.ResumeTiming();
    }
    state.counters["MiB_Bestand"] = added / 1048576;
    state.counters["MiB_Spitze"] = peak / 1048576;
    state.counters["MiB_danach"] = after / 1048576;
}

// Opening a ledger merges the categories its bookings use into the category list.
void BM_MergeCategories(benchmark::State& state)
{
    TableFile& t = ledger(int(state.range(0)));
    for (auto _ : state) {
        CategoryList list;
        categories::mergeFromBookings(list, t);
        benchmark::DoNotOptimize(list.size());
    }
}

} // namespace

BENCHMARK(BM_SortAndCalc)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetSortedList)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CalcMoney)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_CalcMoneyFirstBalance)
    ->Args({1000000, int(GeneratedBalances::Missing)})
    ->Args({1000000, int(GeneratedBalances::Stale)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_MergeCategories)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later
// The booking list after every change: sortBy by date and computeRunningBalance, on generated
// ledgers of 100,000 and 1,000,000 bookings. Goals: 0.2 s and 1.5 s. Also the category merge
// that opening a ledger runs.
#include "LedgerGenerator.h"
#include "core/accounting/RunningBalance.h"
#include "core/model/SortedBookingList.h"
#include "core/model/Categories.h"
#include "core/model/LedgerFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

BENCHMARK(BM_MergeCategories)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

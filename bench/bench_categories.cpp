// SPDX-License-Identifier: GPL-3.0-or-later
// Category commands on a ledger of a million bookings: renaming a category used by about a
// tenth of them (bookings and split parts changed, ledger saved, list and totals rebuilt) and the
// category-in-use test a delete runs first.
#include "LedgerGenerator.h"
#include "commands/BookingEdits.h"
#include "commands/CategoryCommands.h"
#include "core/model/LedgerFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBookings = 1000000;

struct LoadedBook
{
    QTemporaryDir dir;
    Book book;
    bookings::Env env;

    LoadedBook()
    {
        book.fileName = dir.filePath(QStringLiteral("bench.zwk"));
        book.dataDir = dir.path();
        generateLedger(book.fileName, kBookings);
        ledger::loadLedger(book.table, book.fileName);
        book.sorted.sortBy(book.table, QStringLiteral("Datum"));
        env.now = QDateTime(QDate(2026, 6, 30), QTime(12, 0));
        bookings::recalc(book, env.now);
    }
};

LoadedBook& loaded()
{
    static LoadedBook b;
    return b;
}

// "Reisen" (Bahn, Hotel, Essen) is three of the generator's thirty categories.
void BM_RenameCategoryWithSave(benchmark::State& state)
{
    LoadedBook& b = loaded();
    QString from = QStringLiteral("Reisen");
    QString to = QStringLiteral("Dienstreisen");
    int changed = 0;
    for (auto _ : state) {
        changed = bookings::renameCategory(b.book, from, to, b.env).value_or(-1);
        std::swap(from, to);
    }
    state.counters["bookings"] = changed;
}
BENCHMARK(BM_RenameCategoryWithSave)->Unit(benchmark::kMillisecond)->Iterations(4);

// The worst case: a category no booking uses, so every booking is looked at.
void BM_CategoryInUse(benchmark::State& state)
{
    LoadedBook& b = loaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(categories::categoryInUse(b.book.table, QStringLiteral("Unbenutzt")));
}
BENCHMARK(BM_CategoryInUse)->Unit(benchmark::kMillisecond);

// The count the rename question shows.
void BM_CountBookingsUsing(benchmark::State& state)
{
    LoadedBook& b = loaded();
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = categories::countBookingsUsing(b.book.table, QStringLiteral("Kfz")));
    state.counters["bookings"] = n;
}
BENCHMARK(BM_CountBookingsUsing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

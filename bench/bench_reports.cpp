// SPDX-License-Identifier: GPL-3.0-or-later
// The EÜR report and the evaluation by category on generated ledgers of 100,000 and
// 1,000,000 bookings. Goals: 0.2 s and 1 s each. The asset register of a year on 1,000,000
// bookings: 0.5 s. With a third of 1,000,000 bookings income: the whole EÜR 0.5 s, the VAT
// figures of a quarter 0.3 s.
#include "LedgerGenerator.h"
#include "core/accounting/AssetRegister.h"
#include "core/accounting/CategoryEvaluation.h"
#include "core/accounting/EuerReport.h"
#include "core/accounting/VatReturn.h"
#include "core/model/Categories.h"
#include "core/model/LedgerFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const QDateTime kNow(QDate(2020, 6, 15), QTime(12, 0));

TableFile& ledger(int bookings)
{
    return benchLedger(bookings);
}

void BM_Report(benchmark::State& state)
{
    const TableFile& t = ledger(int(state.range(0)));
    report::ReportData data;
    for (auto _ : state) {
        report::showReport(data, t, QStringLiteral("2020"), kNow.date(), assets::Method::Monthly);
        benchmark::DoNotOptimize(data.grid.data());
    }
}

void BM_ReportWithIncome(benchmark::State& state)
{
    const TableFile& t = benchLedgerWithIncome(int(state.range(0)));
    report::ReportData data;
    for (auto _ : state) {
        report::showReport(data, t, QStringLiteral("2020"), kNow.date(), assets::Method::Monthly);
        benchmark::DoNotOptimize(data.resultGrid.data());
    }
}

void BM_VatQuarter(benchmark::State& state)
{
    const TableFile& t = benchLedgerWithIncome(int(state.range(0)));
    const vat::Period quarter{2020, 2};
    for (auto _ : state) {
        const vat::Figures f = vat::compute(t, quarter, false);
        benchmark::DoNotOptimize(f.inputVat);
    }
}

// The VAT figures of a quarter from the file, as the command line gets them: the whole ledger
// loaded (range(1) 0), or only the bookings of the quarter (1).
void BM_VatQuarterFromFile(benchmark::State& state)
{
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    const int bookings = int(state.range(0));
    QString& file = files[bookings];
    if (file.isEmpty()) {
        file = dir.filePath(QStringLiteral("income%1.zwk").arg(bookings));
        generateLedger(file, bookings, 1, GeneratedBalances::Current, true);
    }
    const vat::Period quarter{2020, 2};
    const bool partial = state.range(1) != 0;
    for (auto _ : state) {
        TableFile t;
        ledger::loadLedger(t, file, partial ? vat::rowsFor(quarter) : TableFile::RowFilterMaker());
        const vat::Figures f = vat::compute(t, quarter, false);
        benchmark::DoNotOptimize(f.inputVat);
    }
}

// From the ledger to the rows of 2020, as the window and the command line build them.
void BM_AssetRegister(benchmark::State& state)
{
    const TableFile& t = ledger(int(state.range(0)));
    for (auto _ : state) {
        const assets::YearRegister r =
            assets::registerFor(t, QStringLiteral("2020"), kNow.date(), assets::Method::Monthly);
        benchmark::DoNotOptimize(r.rows.size());
    }
}

void BM_ReportAllYears(benchmark::State& state)
{
    const TableFile& t = ledger(int(state.range(0)));
    report::ReportData data;
    for (auto _ : state) {
        assets::showReportAllYears(data, t, QStringLiteral("2020"), kNow.date(), assets::Method::Monthly);
        benchmark::DoNotOptimize(data.grid.data());
    }
}

// range(1): 0 "Aktuelles Jahr" (one year of bookings listed), 1 "Ganzer Zeitraum" (all of them).
void BM_Evaluation(benchmark::State& state)
{
    const TableFile& t = ledger(int(state.range(0)));
    CategoryList categories;
    categories::mergeFromBookings(categories, t);
    for (const QString& entry : QStringList(categories.entries()))
        categories.add(entry.section(QLatin1Char(':'), 0, 0)); // the main categories as well, as the page has them
    evaluation::Input in;
    in.now = kNow;
    in.preset = state.range(1) == 0 ? QStringLiteral("Aktuelles Jahr") : QStringLiteral("Ganzer Zeitraum");
    evaluation::View view;
    view.entries = evaluation::allMainEntries(categories);
    for (auto _ : state) {
        const evaluation::Result r = evaluation::run(t, in, view);
        benchmark::DoNotOptimize(r.rows.size());
        state.counters["rows"] = double(r.rows.size());
    }
}

} // namespace

BENCHMARK(BM_Report)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportWithIncome)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VatQuarter)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VatQuarterFromFile)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AssetRegister)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportAllYears)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluation)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later
// Table file speed on a generated ledger of a million bookings (about 130 MB).
#include "LedgerGenerator.h"

#include "core/storage/TableFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBookings = 1000000;

// Generated once per run; the folder goes away at exit.
const QString& ledgerFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString f = dir.filePath(QStringLiteral("bench.zwk"));
        generateLedger(f, kBookings);
        return f;
    }();
    return file;
}

const TableFile& loadedLedger()
{
    static const TableFile table = [] {
        TableFile t;
        t.loadFromFile(ledgerFile());
        return t;
    }();
    return table;
}

void BM_LoadFromFile(benchmark::State& state)
{
    const QString file = ledgerFile();
    for (auto _ : state) {
        TableFile t;
        if (!t.loadFromFile(file))
            state.SkipWithError("not a table file");
        benchmark::DoNotOptimize(t.rows.size());
    }
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveToFile(benchmark::State& state)
{
    const TableFile& t = loadedLedger();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("saved.zwk"));
    for (auto _ : state)
        t.saveToFile(file);
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// One field of every row, the way the sorted booking list reads its keys.
void BM_GetValueAllRows(benchmark::State& state)
{
    const TableFile& t = loadedLedger();
    const QString field = QStringLiteral("Empfaenger"); // the last item of a row
    for (auto _ : state) {
        qsizetype total = 0;
        for (int row = 0; row < t.rowCount(); ++row)
            total += t.value(field, row).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_GetValueAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ValueViewAllRows(benchmark::State& state)
{
    const TableFile& t = loadedLedger();
    const TableFile::FieldRef ref = t.fieldRef(QStringLiteral("Empfaenger"));
    for (auto _ : state) {
        qsizetype total = 0;
        for (int row = 0; row < t.rowCount(); ++row)
            total += t.valueView(ref, row).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ValueViewAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The eleven columns of the booking grid from every row in one pass each, as the list and the
// calculations read them.
void BM_LineValueViewsAllRows(benchmark::State& state)
{
    const TableFile& t = loadedLedger();
    std::vector<TableFile::FieldRef> refs;
    for (const char* name : {"Beleg", "Datum", "EUER", "Buchungstext", "Kategorie", "Empfaenger", "Aus", "Netto",
                             "MWSt", "MWStProz", "Bestand"})
        refs.push_back(t.fieldRef(QString::fromLatin1(name)));
    std::vector<QByteArrayView> views(refs.size());
    for (auto _ : state) {
        qsizetype total = 0;
        for (int row = 0; row < t.rowCount(); ++row) {
            t.lineValueViews(t.rows.at(row), refs.data(), int(refs.size()), views.data());
            total += views[0].size() + views[10].size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_LineValueViewsAllRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later
// The save of a whole ledger over its own file, with the check that nobody else has written the
// file since it was loaded: the usual check (one stat), the check that reads the file again and
// hashes it (times that prove nothing), and the hash alone, which a load or save pays only where
// the file's time cannot tell a change (whole-second times, a time ahead of the clock).
// The files lie in the temporary folder, on a real disk, so fsync costs what it costs.
#include "LedgerGenerator.h"

#include "core/storage/TableFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A generated ledger per size, with a table loaded from it.
struct Fixture
{
    QTemporaryDir dir;
    QString file;
    TableFile table;
};

// futureTime: the file's time is set an hour ahead before it is loaded, so that every check
// has to read and hash the file (a time ahead of the clock proves nothing).
Fixture& fixture(int bookings, bool futureTime)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Fixture>> cache;
    auto& f = cache[{bookings, futureTime}];
    if (!f) {
        f = std::make_unique<Fixture>();
        f->file = f->dir.filePath(QStringLiteral("bench.zwk"));
        generateLedger(f->file, bookings);
        if (futureTime) {
            struct timespec times[2];
            clock_gettime(CLOCK_REALTIME, &times[0]);
            times[0].tv_sec += 3600;
            times[1] = times[0];
            utimensat(AT_FDCWD, QFile::encodeName(f->file).constData(), times, 0);
        }
        f->table.loadFromFile(f->file);
    }
    return *f;
}

void setBytes(benchmark::State& state, const QString& file)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}

// What a booking change costs on disk: check, write, hash, fsync, rename.
void BM_SaveOverItself(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)), false);
    for (auto _ : state)
        f.table.saveToFile(f.file);
    setBytes(state, f.file);
}
BENCHMARK(BM_SaveOverItself)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The usual check before a save: size, time, inode and device agree.
void BM_CheckUnchangedStat(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)), false);
    for (auto _ : state)
        f.table.checkUnchangedOnDisk(f.file);
}
BENCHMARK(BM_CheckUnchangedStat)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The check when the time proves nothing: the whole file read again and hashed.
void BM_CheckUnchangedHash(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)), true);
    for (auto _ : state)
        f.table.checkUnchangedOnDisk(f.file);
    setBytes(state, f.file);
}
BENCHMARK(BM_CheckUnchangedHash)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The hash of the file's bytes alone (the bytes in memory).
void BM_HashOfFile(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)), false);
    QFile file(f.file);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    setBytes(state, f.file);
}
BENCHMARK(BM_HashOfFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();

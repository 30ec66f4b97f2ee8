// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a generated ledger of 1,000,000 bookings: start until the booking grid is
// drawn (goal 3 s), and drawing the grid after scrolling to the end or resizing the window
// (goal: fluid, well below 50 ms a frame, because only the visible rows are read).
#include "GuiBench.h"
#include "LedgerGenerator.h"
#include "mainwindow/BookingPage.h"
#include "mainwindow/fMain.h"

#include <QDir>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Setup
{
    QTemporaryDir home;
    AppPaths paths;
    SilentPrompts prompts;

    explicit Setup(int bookings)
    {
        paths.dataDir = home.filePath(QStringLiteral("Dokumente/Zettelwald"));
        paths.configDir = home.filePath(QStringLiteral(".config/zettelwerk/"));
        paths.settingsFile = home.filePath(QStringLiteral(".config/zettelwerk.cfg"));
        paths.programDir = home.filePath(QStringLiteral("App"));
        paths.workingDir = home.path();
        paths.hostName = QStringLiteral("bench");
        QDir().mkpath(paths.dataDir);
        QDir().mkpath(paths.configDir);
        generateLedger(paths.dataDir + QStringLiteral("/Zettelwald.zwk"), bookings);
    }
};

Setup& setup()
{
    static Setup s(1000000);
    return s;
}

void BM_StartUntilDrawn(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        auto started = std::make_unique<Tfrm_Main>(s.paths, s.prompts);
        started->resize(1100, 700);
        started->show();
        benchmark::DoNotOptimize(started->bookingPage()->grid()->viewport()->grab());
        // Closing saves settings and categories: not part of the start.
        state.PauseTiming();
        started.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUntilDrawn)->Unit(benchmark::kMillisecond)->Iterations(2);

// Freed before the application object goes away.
std::unique_ptr<Tfrm_Main> window;

Tfrm_Main& shownWindow()
{
    if (!window) {
        window = std::make_unique<Tfrm_Main>(setup().paths, setup().prompts);
        window->resize(1100, 700);
        window->show();
    }
    return *window;
}

void BM_ScrollEndToEnd(benchmark::State& state)
{
    QTableView* grid = shownWindow().bookingPage()->grid();
    QScrollBar* bar = grid->verticalScrollBar();
    bool top = false;
    for (auto _ : state) {
        bar->setValue(top ? bar->minimum() : bar->maximum());
        top = !top;
        benchmark::DoNotOptimize(grid->viewport()->grab());
    }
}
BENCHMARK(BM_ScrollEndToEnd)->Unit(benchmark::kMillisecond);

void BM_ResizeWindow(benchmark::State& state)
{
    Tfrm_Main& window = shownWindow();
    bool wide = false;
    for (auto _ : state) {
        window.resize(wide ? 1200 : 900, 700);
        wide = !wide;
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_ResizeWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv, [] { window.reset(); });
}

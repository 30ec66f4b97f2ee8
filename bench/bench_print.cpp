// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a generated ledger of 100,000 bookings (about 3,600 landscape pages): the preview
// opens with page 1 drawn (goal 0.5 s), paging to any page (goal 50 ms), and the whole booking
// list as a PDF (goal 20 s).
#include "GuiBench.h"
#include "LedgerGenerator.h"
#include "core/model/SortedBookingList.h"
#include "core/storage/AppPaths.h"
#include "gui/printing/PrintPreviewWindow.h"
#include "print/PageRender.h"
#include "print/BookingListLayout.h"
#include "core/storage/TableFile.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBookings = 100000;

struct Setup
{
    QTemporaryDir home;
    AppPaths paths;
    SilentPrompts prompts;
    SortedBookingList list;
    // Every booking of the generated years, so the whole list is printed.
    QDate from{2000, 1, 1};
    QDate to{2099, 12, 31};

    Setup()
    {
        paths.dataDir = home.path();
        paths.settingsFile = home.filePath(QStringLiteral("zettelwerk.cfg"));
        paths.hostName = QStringLiteral("bench");
        list.sortBy(benchLedger(kBookings), QStringLiteral("Datum"));
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void BM_PreviewOpen(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        BookingListLayout layout(benchLedger(kBookings), s.list, s.from, s.to, QDateTime::currentDateTime());
        PrintPreviewWindow preview(layout, s.prompts, s.paths);
        preview.setWindowState(Qt::WindowNoState);
        preview.resize(1280, 800);
        preview.show();
        benchmark::DoNotOptimize(preview.grab());
        state.counters["pages"] = preview.pageCount();
    }
}
BENCHMARK(BM_PreviewOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PagingToAnyPage(benchmark::State& state)
{
    Setup& s = setup();
    BookingListLayout layout(benchLedger(kBookings), s.list, s.from, s.to, QDateTime::currentDateTime());
    PrintPreviewWindow preview(layout, s.prompts, s.paths);
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1280, 800);
    preview.show();
    bool last = false;
    for (auto _ : state) {
        // Alternating between the two ends walks the whole page table each time.
        if (last)
            preview.onFirstPage();
        else
            preview.onLastPage();
        last = !last;
        benchmark::DoNotOptimize(preview.Image1->grab());
    }
}
BENCHMARK(BM_PagingToAnyPage)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WholeListAsPdf(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        BookingListLayout layout(benchLedger(kBookings), s.list, s.from, s.to, QDateTime::currentDateTime());
        const std::optional<QByteArray> pdf = renderPdf(layout, QStringLiteral("Buchungsliste"));
        state.counters["pages"] = layout.pageCount();
        state.counters["MB"] = pdf ? double(pdf->size()) / 1e6 : 0;
    }
}
BENCHMARK(BM_WholeListAsPdf)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}

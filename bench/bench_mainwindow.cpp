// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a generated ledger of 1,000,000 bookings: start until the booking grid is
// drawn (goal 3 s), and drawing the grid after scrolling to the end or resizing the window
// (goal: fluid, well below 50 ms a frame, because only the visible rows are read); changing the
// sort column or the calculation period as the user does, until the grid shows it (goal 0.3 s).
#include "GuiBench.h"
#include "LedgerGenerator.h"
#include "gui/dialogs/CalculationPeriodDialog.h"
#include "gui/pages/BookingHeader.h"
#include "gui/pages/BookingPage.h"
#include "gui/mainwindow/MainWindow.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Answers the period dialog as the user does: one step down or up in the period list (in
// turn, so that every pick changes it), then "Ok".
class PeriodPrompts : public SilentPrompts
{
public:
    int execDialog(QDialog& dialog) override
    {
        auto* period = dialog.findChild<QComboBox*>(QStringLiteral("lbQuartal2"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("bnOk"));
        if (!period || !ok)
            return QDialog::Rejected;
        dialog.show();
        QTest::keyClick(period, m_down ? Qt::Key_Down : Qt::Key_Up);
        m_down = !m_down;
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    }

private:
    bool m_down = true;
};

struct Setup
{
    QTemporaryDir home;
    AppPaths paths;
    PeriodPrompts prompts;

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
        auto started = std::make_unique<MainWindow>(s.paths, s.prompts);
        started->resize(1100, 700);
        started->show();
        benchmark::DoNotOptimize(started->bookingPage()->grid()->viewport()->grab());
        // Closing saves settings and categories: not part of the start.
        state.PauseTiming();
        started.reset();
        state.ResumeTiming();
    }
}
// The start reads and sorts on a second thread: the CPU time of the whole process counts.
BENCHMARK(BM_StartUntilDrawn)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();

// Freed before the application object goes away.
std::unique_ptr<MainWindow> window;

MainWindow& shownWindow()
{
    if (!window) {
        window = std::make_unique<MainWindow>(setup().paths, setup().prompts);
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
    MainWindow& window = shownWindow();
    bool wide = false;
    for (auto _ : state) {
        window.resize(wide ? 1200 : 900, 700);
        wide = !wide;
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_ResizeWindow)->Unit(benchmark::kMillisecond);

// A click on a column header sorts by that column; the same column again turns the direction.
// Either way the whole list is sorted again. The argument is the grid column.
void BM_SortColumnClick(benchmark::State& state)
{
    BookingPage* page = shownWindow().bookingPage();
    BookingHeader* header = page->header();
    const int column = int(state.range(0));
    const QPoint inside(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    for (auto _ : state) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
        benchmark::DoNotOptimize(page->grid()->viewport()->grab());
    }
    state.SetLabel(header->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
}
BENCHMARK(BM_SortColumnClick)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(4);

// "Anderen Zeitraum wählen...", another period picked in the dialog, until the grid and its
// texts show it.
void BM_PeriodChange(benchmark::State& state)
{
    MainWindow& window = shownWindow();
    BookingPage* page = window.bookingPage();
    // From the list as the start leaves it, by date with its balances: the sort benchmarks
    // may have left another order, whose first recalculation rewrites every balance.
    const SortedBookingList& sorted = window.book().sorted;
    const QPoint datum(page->header()->sectionViewportPosition(1) + 10, page->header()->height() / 2);
    while (sorted.sortField != QLatin1String("Datum") || !sorted.downSort)
        QTest::mouseClick(page->header()->viewport(), Qt::LeftButton, {}, datum);
    QTest::mouseClick(page->bnCalcTime, Qt::LeftButton);
    for (auto _ : state) {
        QTest::mouseClick(page->bnCalcTime, Qt::LeftButton);
        benchmark::DoNotOptimize(page->grid()->viewport()->grab());
    }
}
BENCHMARK(BM_PeriodChange)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv, [] { window.reset(); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation and report pages on a generated ledger of 1,000,000 bookings. Goals: entering
// the report page until it is drawn 0.3 s; an evaluation of the current year for all main
// categories until table and chart are drawn 0.5 s, also when the page is entered; the whole
// span with every booking in the booking table 1 s.
#include "GuiBench.h"
#include "LedgerGenerator.h"
#include "core/model/Categories.h"
#include "gui/pages/EvaluationPage.h"
#include "gui/pages/ReportPage.h"
#include "gui/mainwindow/MainWindow.h"

#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QDateTime benchNow()
{
    return QDateTime(QDate(2020, 6, 15), QTime(12, 0));
}

struct Setup
{
    QTemporaryDir home;
    AppPaths paths;
    SilentPrompts prompts;
    std::unique_ptr<MainWindow> window;

    Setup()
    {
        paths.dataDir = home.filePath(QStringLiteral("Dokumente/Zettelwald"));
        paths.configDir = home.filePath(QStringLiteral(".config/zettelwerk/"));
        paths.settingsFile = home.filePath(QStringLiteral(".config/zettelwerk.cfg"));
        paths.programDir = home.filePath(QStringLiteral("App"));
        paths.workingDir = home.path();
        paths.hostName = QStringLiteral("bench");
        QDir().mkpath(paths.dataDir);
        QDir().mkpath(paths.configDir);
        generateLedger(paths.dataDir + QStringLiteral("/Zettelwald.zwk"), 1000000);
        window = std::make_unique<MainWindow>(paths, prompts, benchNow);
        // A fresh home has no category file: take the categories the bookings use.
        CategoryList& list = window->book().categories;
        categories::mergeFromBookings(list, window->book().table);
        for (const QString& entry : QStringList(list.entries()))
            list.add(entry.section(QLatin1Char(':'), 0, 0)); // the main categories as well
        window->resize(1280, 800);
        window->show();
    }
};

// Freed before the application object goes away.
std::unique_ptr<Setup> setup;

MainWindow& shownWindow()
{
    if (!setup)
        setup = std::make_unique<Setup>();
    return *setup->window;
}

void BM_EnterReportPage(benchmark::State& state)
{
    MainWindow& w = shownWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.showPage(QStringLiteral("Buchungen"));
        state.ResumeTiming();
        w.showPage(QStringLiteral("Report"));
        benchmark::DoNotOptimize(w.reportPage()->grab());
    }
}
BENCHMARK(BM_EnterReportPage)->Unit(benchmark::kMillisecond);

// Entering the evaluation page runs the evaluation of the current year: the goal of a run.
void BM_EnterEvaluationPage(benchmark::State& state)
{
    MainWindow& w = shownWindow();
    auto* page = w.findChild<EvaluationPage*>();
    page->cbTime->setCurrentText(QStringLiteral("Aktuelles Jahr"));
    for (auto _ : state) {
        state.PauseTiming();
        w.showPage(QStringLiteral("Buchungen"));
        state.ResumeTiming();
        w.showPage(QStringLiteral("Auswertung"));
        benchmark::DoNotOptimize(page->sgKatResult->grab());
        benchmark::DoNotOptimize(page->sgResult->grab());
        benchmark::DoNotOptimize(page->BarChart1->grab());
    }
}
BENCHMARK(BM_EnterEvaluationPage)->Unit(benchmark::kMillisecond);

// range(0): 0 "Aktuelles Jahr", 1 "Ganzer Zeitraum" (every booking listed).
void BM_EvaluationRun(benchmark::State& state)
{
    MainWindow& w = shownWindow();
    w.showPage(QStringLiteral("Auswertung"));
    auto* page = w.findChild<EvaluationPage*>();
    page->cbTime->setCurrentText(state.range(0) == 0 ? QStringLiteral("Aktuelles Jahr")
                                                     : QStringLiteral("Ganzer Zeitraum"));
    for (auto _ : state) {
        page->bnUpdate->click();
        benchmark::DoNotOptimize(page->sgKatResult->grab());
        benchmark::DoNotOptimize(page->sgResult->grab());
        benchmark::DoNotOptimize(page->BarChart1->grab());
    }
    state.counters["rows"] = double(page->sgResult->model()->rowCount());
}
BENCHMARK(BM_EvaluationRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv, [] { setup.reset(); });
}

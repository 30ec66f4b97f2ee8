// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/kit/Prompts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// Answers nothing; the benchmarks never ask.
class SilentPrompts : public WidgetPrompts
{
public:
    void message(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&) override {}
};

// Runs the registered benchmarks inside an offscreen application. beforeQuit frees what the
// benchmarks kept (windows, pages) while the application still exists.
inline int runGuiBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();
    return 0;
}

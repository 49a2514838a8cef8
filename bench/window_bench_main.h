// The main of a benchmark that draws in a real window: frames as fast as they can be made (not
// paced by the display) on the basic render loop, so a frame's time is the work of that frame.
#pragma once

#include "app/app_entry.h"

#include <QGuiApplication>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <functional>

// Runs the registered benchmarks; afterRun sees the results before the application goes.
inline int runWindowBenchmarks(int argc, char **argv, const std::function<void()> &afterRun = {})
{
    tavoro::prepareProcess();
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterRun)
        afterRun();
    return 0;
}

#pragma once
// The main of a benchmark that draws text: text needs a GUI application,
// on the offscreen platform so that no window is shown.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace qvbench {

inline int ExecuterMesuresGraphiques(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

} // namespace qvbench

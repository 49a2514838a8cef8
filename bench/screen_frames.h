// A screen's actions driven under the frame monitor, for the window benchmarks: each action is a
// number of steps with a drawn frame after each; the report is, per action over all the runs, the
// worst frame, the longest UI-thread gap and the share of frames on time, with the machine's load.
//   ScreenFrames frames(window);
//   for (auto _ : state) frames.drive("vod grid: scroll", 40, [&](int i) { view->setY(...); });
//   frames.report(state);
// With BENCH_FRAMES_SHOTS=<folder> each action's last frame is saved there; with
// TAVORO_BENCH_GAPS=<ms> each UI-thread gap longer than that is printed with its action and its
// time since the action began and the UI thread's CPU time in it (under load the gap takes in
// what other processes took; the CPU time tells the UI thread's own work), and at= the monotonic
// clock when it ended, to line it up with a profiler's record taken on that clock.
#pragma once

#include "frame_monitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace tavoro::testing {

// The one-minute load average (the first field of `uptime`'s), -1 where it cannot be read.
inline double machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const double load = file.readLine().split(' ').value(0).toDouble(&ok);
    return ok ? load : -1;
}

// Asks the window for a frame and runs the event loop until it is on screen. The objects handed
// to deleteLater go too, as the app's event loop deletes them: processEvents called outside any
// running loop never does, so their cost went unmeasured and the posted events piled up.
inline void drawFrame(QQuickWindow *window)
{
    bool swapped = false;
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window->contentItem()->update();
    window->update();
    while (!swapped) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QObject::disconnect(c);
}

// Every report of one action merged: the frames summed, the worst of the worst.
inline FrameReport mergedReport(const std::vector<FrameReport> &reports, const QString &action)
{
    FrameReport all{.action = action};
    for (const FrameReport &r : reports) {
        if (r.action != action)
            continue;
        all.frames += r.frames;
        all.lateFrames += r.lateFrames;
        all.worstFrameMs = std::max(all.worstFrameMs, r.worstFrameMs);
        all.longestGapMs = std::max(all.longestGapMs, r.longestGapMs);
    }
    return all;
}

class ScreenFrames {
public:
    explicit ScreenFrames(QQuickWindow *window)
        : m_window(window)
        , m_monitor(window)
    {
        if (const int gapsFrom = qEnvironmentVariableIntValue("TAVORO_BENCH_GAPS"); gapsFrom > 0)
            m_monitor.logGaps(gapsFrom, [this](double gapMs) {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stderr, "[GAP] %s t=%.1fms ui_thread_gap=%.1fms (cpu %.1fms) at=%.4f\n", qPrintable(m_action),
                             double(m_since.nsecsElapsed()) / 1e6, gapMs, m_monitor.gapCpuMs(), double(now.tv_sec) + now.tv_nsec / 1e9);
            });
    }

    FrameMonitor &monitor() { return m_monitor; }
    // the action under way (the last one begun)
    const QString &action() const { return m_action; }

    // Runs step(0..steps-1) under the monitor, a frame drawn after each.
    void drive(const QString &action, int steps, const std::function<void(int)> &step)
    {
        begin(action);
        for (int i = 0; i < steps; ++i) {
            step(i);
            drawFrame(m_window);
        }
        end();
        // BENCH_FRAMES_SHOTS=<folder>: the window as each action left it, to see what was drawn
        if (const QString folder = qEnvironmentVariable("BENCH_FRAMES_SHOTS"); !folder.isEmpty())
            m_window->grabWindow().save(folder + QLatin1Char('/') + QString(action).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-")) + QStringLiteral(".png"));
    }
    // A view's two scroll actions: 40 px a frame, then a screen a frame (to its end at most).
    void scroll(const QString &subject, QQuickItem *view, int steps, int pages)
    {
        const auto scrollTo = [view](qreal y) {
            const qreal origin = view->property("originY").toReal();
            const qreal range = std::max<qreal>(0, view->property("contentHeight").toReal() - view->height());
            view->setProperty("contentY", origin + std::min(range, y));
        };
        drive(subject + QStringLiteral(": scroll"), steps, [&](int i) { scrollTo(40.0 * (i + 1)); });
        drive(subject + QStringLiteral(": page down"), pages, [&](int i) { scrollTo(view->height() * (i + 1)); });
    }
    // For an action that waits for its own frames.
    void begin(const QString &action)
    {
        if (!m_actions.contains(action))
            m_actions.append(action);
        m_action = action;
        m_since.start();
        m_monitor.begin(action);
    }
    FrameReport end()
    {
        FrameReport r = m_monitor.end();
        m_load = std::max(m_load, machineLoad());
        return r;
    }

    // Prints a line for each action over all its runs and sets its counters: the text after the
    // action's "subject: " with spaces as underscores, then _worst_frame_ms, _longest_ui_gap_ms,
    // _frames_on_time. Returns whether every action was on target.
    bool report(benchmark::State &state) const
    {
        bool onTarget = true;
        for (const QString &action : m_actions) {
            const FrameReport all = mergedReport(m_monitor.reports(), action);
            std::fprintf(stderr, "%s (load %.1f)\n", qPrintable(all.line()), m_load);
            const std::string key = action.section(QStringLiteral(": "), -1).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
            state.counters[key + "_worst_frame_ms"] = all.worstFrameMs;
            state.counters[key + "_longest_ui_gap_ms"] = all.longestGapMs;
            state.counters[key + "_frames_on_time"] = all.onTimeShare();
            onTarget = onTarget && all.onTarget();
        }
        state.counters["load"] = m_load;
        return onTarget;
    }

private:
    QQuickWindow *m_window;
    FrameMonitor m_monitor;
    QStringList m_actions;
    double m_load{-1};
    QString m_action;
    QElapsedTimer m_since;
};

} // namespace tavoro::testing

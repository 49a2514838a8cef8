#include "spare_tile_maker.h"

#include "framework/worker_pool.h"

#include <QThread>

#include <algorithm>

namespace tavoro {

namespace {

// how soon a pass that left the processors to the workers looks again
constexpr int kRecheckMs = 2;

// the workers' jobs run below the GUI thread's priority: a tile made while they fill the
// processors would take one from the job the screen waits for
bool aProcessorIsFree()
{
    static const int processors = std::max(1, QThread::idealThreadCount());
    return fw::WorkerPool::shared().activeThreadCount() < processors;
}

} // namespace

SpareTileMaker::SpareTileMaker(QObject *parent) : QObject(parent)
{
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &SpareTileMaker::step);
}

void SpareTileMaker::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    if (running)
        m_next.start(0);
    else
        m_next.stop();
    Q_EMIT runningChanged();
}

void SpareTileMaker::step()
{
    if (!m_running)
        return;
    if (!aProcessorIsFree()) {
        m_next.start(kRecheckMs);
        return;
    }
    Q_EMIT makeOne();
    // the tile made may have been the last one wanted, which turns running off
    if (m_running)
        m_next.start(0);
}

} // namespace tavoro

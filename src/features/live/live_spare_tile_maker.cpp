#include "live_spare_tile_maker.h"

namespace tavoro {

LiveSpareTileMaker::LiveSpareTileMaker(QObject *parent) : QObject(parent)
{
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &LiveSpareTileMaker::step);
}

void LiveSpareTileMaker::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    if (running)
        m_next.start();
    else
        m_next.stop();
    Q_EMIT runningChanged();
}

void LiveSpareTileMaker::step()
{
    if (!m_running)
        return;
    Q_EMIT makeOne();
    // the tile made may have been the last one wanted, which turns running off
    if (m_running)
        m_next.start();
}

} // namespace tavoro

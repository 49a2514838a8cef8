#include "frame_budget.h"

namespace tavoro {

FrameBudget::FrameBudget(QObject *parent) : QObject(parent) {}

void FrameBudget::setShare(double share)
{
    if (qFuzzyCompare(m_share, share))
        return;
    m_share = share;
    Q_EMIT shareChanged();
}

bool FrameBudget::hasRoom()
{
    if (!m_since.isValid()) {
        m_since.start();
        return true;
    }
    return double(m_since.nsecsElapsed()) / 1e6 < m_share;
}

void FrameBudget::renew()
{
    m_since.invalidate();
}

} // namespace tavoro

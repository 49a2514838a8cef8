#include "live_guide_state.h"

#include "core/models/display_labels.h"
#include "framework/clock.h"
#include "short_epg_cells.h"

namespace tavoro {

QString liveGuideTimeText(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end, bool twentyFourHour)
{
    if (!start)
        return {};
    DisplayContext context = DisplayContext::system();
    context.alwaysUse24HourFormat = twentyFourHour;
    const QString from = clockLabel(context, start->toLocalTime());
    if (!end)
        return from;
    return from + QStringLiteral(" - ") + clockLabel(context, end->toLocalTime());
}

LiveGuideLines liveGuideLines(const QList<ShortEpgListing> &listings, const QString &currentProgram, const QDateTime &now,
                              const QString &noGuideText, bool twentyFourHour)
{
    LiveGuideLines lines;
    if (listings.isEmpty()) {
        const QString own = currentProgram.trimmed();
        lines.nowTitle = own.isEmpty() ? noGuideText : own;
        lines.muted = own.isEmpty();
        return lines;
    }
    const ShortEpgListing &on = listings.first();
    lines.fromGuide = true;
    lines.nowTitle = on.title;
    lines.nowTime = liveGuideTimeText(shortEpgStart(on), shortEpgEnd(on), twentyFourHour);
    lines.progress = shortEpgProgress(on, now).value_or(-1);
    if (listings.size() > 1 && !listings.at(1).title.trimmed().isEmpty()) {
        const ShortEpgListing &next = listings.at(1);
        lines.nextTitle = next.title;
        lines.nextTime = liveGuideTimeText(shortEpgStart(next), shortEpgEnd(next), twentyFourHour);
    }
    return lines;
}

LiveGuideState::LiveGuideState(QObject *parent)
    : QObject(parent)
    , m_twentyFourHour(!usesTwelveHourClock(DisplayContext::system()))
{
}

LiveGuideState::LiveGuideState(fw::ProviderContainer &container, QObject *parent)
    : LiveGuideState(parent)
{
    m_cells.emplace(container);
}

fw::QmlCellBridge *LiveGuideState::cells()
{
    if (!m_cells && fw::hasAppContainer())
        m_cells.emplace(fw::appContainer());
    return m_cells ? &*m_cells : nullptr;
}

void LiveGuideState::setStreamId(qint64 id)
{
    if (id == m_streamId)
        return;
    m_streamId = id;
    Q_EMIT streamIdChanged();
    rebind();
}

void LiveGuideState::setCurrentProgram(const QString &text)
{
    if (text == m_currentProgram)
        return;
    m_currentProgram = text;
    update();
}

void LiveGuideState::setNoGuideText(const QString &text)
{
    if (text == m_noGuideText)
        return;
    m_noGuideText = text;
    update();
}

void LiveGuideState::setNow(const QDateTime &now)
{
    if (now == m_now)
        return;
    m_now = now;
    update();
}

void LiveGuideState::rebind()
{
    fw::QmlCellBridge *bridge = cells();
    m_listings.clear();
    if (bridge) {
        // a reused delegate lets go of its previous channel's cell here
        bridge->clear();
        if (m_streamId > 0) {
            const qint64 id = m_streamId;
            bridge->bind(shortEpgForStreamProvider(id), [this](const fw::AsyncValue<QList<ShortEpgListing>> &value) {
                m_listings = value.valueOr({});
                update();
            });
            m_listings = bridge->readOr(shortEpgForStreamProvider(id), fw::AsyncValue<QList<ShortEpgListing>>()).valueOr({});
        }
    }
    update();
}

void LiveGuideState::update()
{
    // lines without listings do not depend on the time, and each read of the local clock looks up
    // the time zone
    const QDateTime now = m_listings.isEmpty() ? QDateTime() : m_now.isValid() ? m_now : fw::Clock::instance().now();
    LiveGuideLines lines = liveGuideLines(m_listings, m_currentProgram, now, m_noGuideText, m_twentyFourHour);
    if (lines == m_lines)
        return;
    m_lines = std::move(lines);
    Q_EMIT linesChanged();
}

} // namespace tavoro

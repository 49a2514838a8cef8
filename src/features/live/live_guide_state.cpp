#include "live_guide_state.h"

#include "core/prefs/appearance_preferences.h"
#include "framework/qml_container.h"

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

LiveGuideLines liveGuideLinesUntimed(const QList<ShortEpgListing> &listings, const QString &currentProgram, const QDateTime &now,
                                     const QString &noGuideText, LiveGuideTimes *times)
{
    LiveGuideLines lines;
    LiveGuideTimes bounds;
    if (listings.isEmpty()) {
        const QString own = currentProgram.trimmed();
        lines.nowTitle = own.isEmpty() ? noGuideText : own;
        lines.muted = own.isEmpty();
    } else {
        const ShortEpgListing &on = listings.first();
        lines.fromGuide = true;
        lines.nowTitle = on.title;
        bounds.nowStart = shortEpgStart(on);
        bounds.nowEnd = shortEpgEnd(on);
        lines.progress = shortEpgProgress(on, now).value_or(-1);
        if (listings.size() > 1 && !listings.at(1).title.trimmed().isEmpty()) {
            const ShortEpgListing &next = listings.at(1);
            lines.nextTitle = next.title;
            bounds.nextStart = shortEpgStart(next);
            bounds.nextEnd = shortEpgEnd(next);
        }
    }
    if (times)
        *times = std::move(bounds);
    return lines;
}

namespace {
void fillTimeTexts(LiveGuideLines &lines, const LiveGuideTimes &times, bool twentyFourHour)
{
    if (!lines.fromGuide)
        return;
    lines.nowTime = liveGuideTimeText(times.nowStart, times.nowEnd, twentyFourHour);
    if (!lines.nextTitle.isEmpty())
        lines.nextTime = liveGuideTimeText(times.nextStart, times.nextEnd, twentyFourHour);
}
} // namespace

LiveGuideLines liveGuideLines(const QList<ShortEpgListing> &listings, const QString &currentProgram, const QDateTime &now,
                              const QString &noGuideText, bool twentyFourHour)
{
    LiveGuideTimes times;
    LiveGuideLines lines = liveGuideLinesUntimed(listings, currentProgram, now, noGuideText, &times);
    fillTimeTexts(lines, times, twentyFourHour);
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
    if (!m_cells) {
        if (fw::ProviderContainer *container = fw::containerOf(this))
            m_cells.emplace(*container);
    }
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
    const QString shown = shownTitle();
    m_currentProgram = text;
    if (!update() && shownTitle() != shown)
        Q_EMIT linesChanged();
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

void LiveGuideState::setClock(LiveClock *clock)
{
    if (clock == m_clock)
        return;
    QObject::disconnect(m_clockWatch);
    m_clock = clock;
    if (clock) {
        m_clockWatch = connect(clock, &LiveClock::nowChanged, this, [this] { setNow(m_clock->now()); });
        setNow(clock->now());
    }
    Q_EMIT clockChanged();
}

void LiveGuideState::rebind()
{
    fw::QmlCellBridge *bridge = cells();
    m_listings.clear();
    if (bridge) {
        // a reused delegate lets go of its previous channel's cell here
        bridge->clear();
        // the clock the user chose in the settings, kept as it changes
        bridge->bind(twelveHourClockEnabledProvider, [this](bool twelveHour) {
            if (m_twentyFourHour == !twelveHour)
                return;
            m_twentyFourHour = !twelveHour;
            m_timed.reset();
            Q_EMIT linesChanged();
        });
        m_twentyFourHour = !bridge->readOr(twelveHourClockEnabledProvider, false);
        m_timed.reset();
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

bool LiveGuideState::update()
{
    // lines without listings do not depend on the time, and each read of the local clock looks up
    // the time zone
    const QDateTime now = m_listings.isEmpty() ? QDateTime() : m_now.isValid() ? m_now : fw::Clock::instance().now();
    LiveGuideTimes times;
    LiveGuideLines lines = liveGuideLinesUntimed(m_listings, m_currentProgram, now, m_noGuideText, &times);
    if (lines == m_lines && times == m_times)
        return false;
    m_lines = std::move(lines);
    m_times = std::move(times);
    m_timed.reset();
    Q_EMIT linesChanged();
    return true;
}

const LiveGuideLines &LiveGuideState::timeTexts() const
{
    if (!m_timed) {
        m_timed = m_lines;
        fillTimeTexts(*m_timed, m_times, m_twentyFourHour);
    }
    return *m_timed;
}

} // namespace tavoro

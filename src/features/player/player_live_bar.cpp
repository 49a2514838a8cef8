/*
 * Derives what a channel's bar shows from the player's state, the short guide of the playing
 * stream and the clock setting. A container arrives through the constructor or classBegin;
 * takeContainer hands over to follow, which subscribes and starts a periodic refresh. State
 * changes, guide data, clock changes and the timer all end in rebuild, which recomputes the cached
 * fields and emits contentChanged. The location methods work from those fields when called, and
 * the free functions hold the rules on sources, times and titles.
 */
#include "player_live_bar.h"

#include "core/prefs/appearance_preferences.h"

#include "core/models/display_labels.h"
#include "core/models/epg_text.h"
#include "framework/router_location.h"
#include "player_notifier.h"
#include "shared/router/player_locations.h"

namespace tavoro {

QCoro::Task<QList<ShortEpgListing>> noPlayerShortGuide(fw::Ref &, qint64) { co_return QList<ShortEpgListing>{}; }

std::optional<PlaybackSourceOption> catchupSourceOption(const QList<PlaybackSourceOption> &options, qint64 currentStreamId)
{
    // Two passes let the playing source win wherever it stands in the list: with archives on
    // streams 5 and 7, in that order, playing 7 gives 7, while playing 9 gives 5.
    for (const PlaybackSourceOption &o : options)
        if (o.catchupDays && o.streamId == currentStreamId)
            return o;
    for (const PlaybackSourceOption &o : options)
        if (o.catchupDays)
            return o;
    return std::nullopt;
}

std::optional<QDateTime> listingStart(const ShortEpgListing &listing)
{
    return listing.startTimestamp ? listing.startTimestamp : parseEpgTimestamp(listing.start);
}

std::optional<QDateTime> listingEnd(const ShortEpgListing &listing)
{
    return listing.stopTimestamp ? listing.stopTimestamp : parseEpgTimestamp(listing.end);
}

std::optional<double> listingProgress(const ShortEpgListing &listing, const QDateTime &now)
{
    const auto start = listingStart(listing);
    const auto end = listingEnd(listing);
    if (!start || !end)
        return std::nullopt;
    const qint64 s = start->toMSecsSinceEpoch();
    const qint64 e = end->toMSecsSinceEpoch();
    const qint64 n = now.toMSecsSinceEpoch();
    // Equal times are turned away as well, which keeps the division below from dividing by zero.
    // Both edges count as inside: a listing from 20:00 to 21:00 gives 0 at 20:00, 0.25 at 20:15
    // and 1 at 21:00.
    if (e <= s || n < s || n > e)
        return std::nullopt;
    return std::clamp(double(n - s) / double(e - s), 0.0, 1.0);
}

CatchupTitleParts splitCatchupTitle(const QString &title)
{
    static const QString separator = QStringLiteral(" · ");
    // Splitting at the last separator lets a programme contain one itself: "News · Late · One"
    // gives the channel "One" and the programme "News · Late".
    const qsizetype at = title.lastIndexOf(separator);
    if (at < 0)
        return {title.trimmed(), {}};
    return {title.mid(at + separator.size()).trimmed(), title.left(at).trimmed()};
}

QString replayLiveLocation(const QString &type, const QString &liveLocation)
{
    // The prefix test keeps a live value that points to another kind of page from becoming the way
    // back.
    if (type != playertype::catchup || !liveLocation.startsWith(QLatin1String("/player/live/")))
        return {};
    return liveLocation;
}

PlayerLiveBar::PlayerLiveBar(QObject *parent) : QObject(parent) {}

PlayerLiveBar::PlayerLiveBar(fw::ProviderContainer &container, QObject *parent) : QObject(parent)
{
    takeContainer(container);
}

void PlayerLiveBar::classBegin()
{
    // shown without cells (a preview of the bar) it only lays out
    if (fw::ProviderContainer *container = fw::containerOf(this))
        takeContainer(*container);
}

void PlayerLiveBar::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    follow();
}

PlayerLiveBar::~PlayerLiveBar() = default;

void PlayerLiveBar::setRouteLocation(const QString &location)
{
    if (location == m_routeLocation)
        return;
    m_routeLocation = location;
    Q_EMIT inputsChanged();
    // backToLiveLocation depends on the route but notifies through contentChanged, so both signals
    // are needed.
    Q_EMIT contentChanged();
}

void PlayerLiveBar::setWindowWidth(double width)
{
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    Q_EMIT inputsChanged();
}

void PlayerLiveBar::setTwelveHourClock(bool twelveHour)
{
    m_twelveHour = twelveHour;
    rebuild();
}

QString PlayerLiveBar::catchupSheetPage() const
{
    return m_container ? m_container->read(playerCatchupSheetPageProvider) : QString();
}

void PlayerLiveBar::follow()
{
    if (!m_container)
        return;
    m_stateCells.emplace(*m_container);
    m_stateCells->bind(playerProvider, [this](const std::optional<PlayerState> &) { rebuild(); });
    // the clock the user chose in the settings, kept as it changes
    m_stateCells->bind(twelveHourClockEnabledProvider, [this](bool twelveHour) {
        m_twelveHour = twelveHour;
        rebuild();
    });
    m_twelveHour = m_stateCells->readOr(twelveHourClockEnabledProvider, false);
    // the programme's bar moves on without new guide data
    m_refresh.startPeriodic(livebar::progressRefresh, [this] { rebuild(); });
    rebuild();
}

void PlayerLiveBar::rebuild()
{
    if (!m_container)
        return;
    m_state = m_stateCells->readOr(playerProvider, std::optional<PlayerState>());
    const bool live = m_state && m_state->isLive();
    const qint64 streamId = live ? m_state->streamId : 0;
    // The guide bridge is replaced only when the stream changes, so repeated rebuilds of one
    // channel keep their subscription. Zero stands for no live stream: it drops the bridge and
    // leaves the listings empty.
    if (streamId != m_guideStreamId) {
        m_guideStreamId = streamId;
        m_guideCells.reset();
        if (streamId > 0) {
            m_guideCells.emplace(*m_container);
            m_guideCells->bind(playerShortGuideProvider(streamId), [this](const auto &) { rebuild(); });
        }
    }
    QList<ShortEpgListing> listings;
    if (m_guideCells) {
        const auto value = m_guideCells->readOr(playerShortGuideProvider(streamId), fw::AsyncValue<QList<ShortEpgListing>>());
        // While the guide has no value yet, or has failed, the list stays empty and the bar falls
        // back to the channel's name.
        if (value.hasValue() && !value.hasError())
            listings = value.value();
    }

    m_channelName = m_state ? m_state->title : QString();
    // The guide fields are cleared first, so a channel without guide data shows nothing of the
    // previous one.
    m_programmeTitle.clear();
    m_progress.reset();
    m_startLabel.clear();
    m_endLabel.clear();
    m_nextTitle.clear();
    if (live && !listings.isEmpty()) {
        // The first listing is taken as the one on air and the second as the next. If the present
        // lies outside the first, its title still shows, but progress, times and next title stay
        // empty.
        const ShortEpgListing &now = listings.first();
        m_programmeTitle = now.title.trimmed();
        if (!m_programmeTitle.isEmpty()) {
            m_progress = listingProgress(now, fw::Clock::instance().now());
            if (m_progress) {
                DisplayContext context = DisplayContext::system();
                if (m_twelveHour)
                    context.alwaysUse24HourFormat = !*m_twelveHour;
                if (const auto start = listingStart(now))
                    m_startLabel = clockLabel(context, start->toLocalTime());
                if (const auto end = listingEnd(now))
                    m_endLabel = clockLabel(context, end->toLocalTime());
                if (listings.size() > 1)
                    m_nextTitle = listings[1].title.trimmed();
            }
        }
    }
    m_catchup = m_state ? catchupSourceOption(m_state->sourceOptions, m_state->streamId) : std::nullopt;
    Q_EMIT contentChanged();
}

QString PlayerLiveBar::backToLiveLocation() const
{
    if (!m_state || m_routeLocation.isEmpty())
        return {};
    return replayLiveLocation(m_state->type, fw::Location::parse(m_routeLocation).queryValue(QStringLiteral("live")));
}

QString PlayerLiveBar::headerTitle() const
{
    if (!m_state)
        return {};
    if (m_state->type == playertype::catchup)
        return splitCatchupTitle(m_state->title).channel;
    return m_state->isLive() ? m_channelName : QString();
}

QString PlayerLiveBar::headerSubtitle() const
{
    if (!m_state)
        return {};
    if (m_state->type == playertype::catchup)
        return splitCatchupTitle(m_state->title).programme;
    return m_state->isLive() ? m_programmeTitle : QString();
}

QString PlayerLiveBar::returnLocation() const
{
    if (!m_state || !m_state->isLive() || m_routeLocation.isEmpty())
        return {};
    return liveLocationOnSource(m_routeLocation, m_state->streamId);
}

QString PlayerLiveBar::catchupLocation(double startMs, double stopMs, const QString &programmeTitle) const
{
    if (!m_state || !m_catchup)
        return {};
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(qint64(startMs), Qt::UTC);
    const QDateTime stop = QDateTime::fromMSecsSinceEpoch(qint64(stopMs), Qt::UTC);
    const QString title = programmeTitle.trimmed() + QStringLiteral(" · ") + m_state->title;
    // The replay is asked for from the archive's stream, which may differ from the one playing,
    // while the return location keeps the playing stream.
    return catchupPlayerLocation(returnLocation(), m_state->posterUrl.value_or(QString()), start, stop, m_catchup->streamId, title);
}

} // namespace tavoro

/*
 * Turns the playback state, the series queue and the replay session into the title lines of the
 * player's bars. The free functions do the wording from their arguments alone, and PlayerTitles
 * gathers those arguments. Cell bindings, property setters and a periodic timer all end in
 * rebuild(), which reads its inputs anew, derives the episode lines, then the up-next text, then
 * the bottom block, and emits changed(). Until a container has been taken, rebuild() returns at
 * once and the lines stay empty.
 */
#include "player_titles.h"

#include "core/prefs/appearance_preferences.h"
#include "framework/router_location.h"
#include "player_notifier.h"
#include "player_live_bar.h"
#include "series_playback_queue.h"

#include <algorithm>

namespace tavoro {

namespace {
// the replay's title line moves on with the clock: a next programme starts being offered
constexpr fw::Millis kUpNextRefresh{30000};
} // namespace

QCoro::Task<QList<CatchupProgramme>> noPlayerCatchupProgrammes(fw::Ref &, qint64) { co_return QList<CatchupProgramme>{}; }

QString playerEpisodeMarker(std::optional<int> season, std::optional<int> episode)
{
    // One missing or zero number drops the whole marker: season 0, episode 3 shows only the
    // episode's title.
    if (!season || !episode || *season < 1 || *episode < 1)
        return {};
    return QStringLiteral("S%1 E%2 · ").arg(*season).arg(*episode);
}

PlayerTitleLines playerTitleLines(const QString &title, const std::optional<SeriesPlaybackQueueState> &queue,
                                  std::optional<qint64> routeSeriesId)
{
    PlayerTitleLines lines{title, std::nullopt, std::nullopt};
    // A queue of another series must not lend its episode to this title, so the route's id and the
    // queue's id have to agree.
    if (!routeSeriesId || !queue || queue->seriesId != *routeSeriesId || queue->entries.isEmpty())
        return lines;
    // With 10 entries an index of 12 reads entry 9 and -1 reads entry 0. The empty check above
    // matters here too: without it the upper bound would be -1, below the lower one, which
    // std::clamp does not allow.
    const int at = std::clamp(queue->currentIndex, 0, int(queue->entries.size()) - 1);
    const SeriesEpisodeQueueEntry &entry = queue->entries.at(at);
    const QString episodeTitle = entry.title.trimmed();
    // Returns before either optional is set, so the episode line and the series name are present
    // together or not at all.
    if (episodeTitle.isEmpty())
        return lines;
    // Season 2, episode 5 with the title "Pilot" gives "S2 E5 · Pilot"; without usable numbers it
    // is just "Pilot".
    lines.episodeLine = playerEpisodeMarker(entry.seasonNumber, entry.episodeNumber) + episodeTitle;
    lines.seriesName = queue->seriesName.trimmed();
    return lines;
}

std::optional<QString> catchupUpNextText(const QList<CatchupProgramme> &programmes, const QDateTime &now,
                                         const PlayerCatchupSession &session, const QString &nextWord,
                                         const DisplayContext &context)
{
    const std::optional<CatchupProgramme> next = nextCatchupProgramme(programmes, now, session.start, session.end);
    if (!next)
        return std::nullopt;
    return nextWord + QStringLiteral(" · ") + clockLabel(context, next->start.toLocalTime()) + QStringLiteral(" · ")
        + next->title;
}

PlayerTitleStack playerBottomTitle(const QString &type, const PlayerTitleLines &lines, const std::optional<QString> &upNext)
{
    PlayerTitleStack stack;
    // A replay is settled in this branch alone, so episode lines have no effect on it.
    if (type == playertype::catchup) {
        const CatchupTitleParts parts = splitCatchupTitle(lines.title);
        if (!parts.programme.isEmpty()) {
            stack.title = parts.programme;
            stack.kicker = parts.channel;
        } else {
            // without a separator the channel part is the whole title
            stack.title = parts.channel;
        }
        stack.subtitle = upNext.value_or(QString());
        return stack;
    }
    const QString series = lines.seriesName.value_or(QString());
    // The series name can be present but empty after trimming; the block then falls back to the
    // plain title and leaves the episode line out.
    if (!series.isEmpty() && lines.episodeLine) {
        stack.title = series;
        stack.subtitle = *lines.episodeLine;
    } else {
        stack.title = lines.title;
    }
    return stack;
}

PlayerTitles::PlayerTitles(QObject *parent) : QObject(parent) {}

PlayerTitles::PlayerTitles(fw::ProviderContainer &container, QObject *parent) : QObject(parent)
{
    takeContainer(container);
}

// QML calls this before it assigns the properties, so the setters that follow already rebuild with
// the cells in place.
void PlayerTitles::classBegin()
{
    // shown without cells (a preview of the bar) it only lays out
    if (fw::ProviderContainer *container = fw::containerOf(this))
        takeContainer(*container);
}

void PlayerTitles::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    follow();
}

PlayerTitles::~PlayerTitles() = default;

void PlayerTitles::setRouteLocation(const QString &location)
{
    if (location == m_routeLocation)
        return;
    m_routeLocation = location;
    Q_EMIT inputsChanged();
    rebuild();
}

void PlayerTitles::setNextWord(const QString &word)
{
    if (word == m_nextWord)
        return;
    m_nextWord = word;
    Q_EMIT inputsChanged();
    rebuild();
}

void PlayerTitles::follow()
{
    if (!m_container)
        return;
    // Replaces an earlier bridge, so taking a container again starts from a fresh set of bindings.
    m_cells.emplace(*m_container);
    m_cells->bind(playerProvider, [this](const auto &) { rebuild(); });
    m_cells->bind(seriesPlaybackQueueProvider, [this](const auto &) { rebuild(); });
    m_cells->bind(playerCatchupSessionProvider, [this](const auto &) { rebuild(); });
    m_cells->bind(twelveHourClockEnabledProvider, [this](const auto &) { rebuild(); });
    m_refresh.startPeriodic(kUpNextRefresh, [this] { rebuild(); });
    // Fills the lines at once instead of waiting for a cell to change or the timer to fire.
    rebuild();
}

void PlayerTitles::rebuild()
{
    if (!m_cells)
        return;
    const auto state = m_cells->readOr(playerProvider, std::optional<PlayerState>());
    const auto queue = m_cells->readOr(seriesPlaybackQueueProvider, std::optional<SeriesPlaybackQueueState>());
    const auto session = m_cells->readOr(playerCatchupSessionProvider, std::optional<PlayerCatchupSession>());
    std::optional<qint64> seriesId;
    if (!m_routeLocation.isEmpty()) {
        bool ok = false;
        // A missing or non-numeric seriesId leaves ok false and the optional empty, and the queue
        // is then ignored.
        const qint64 id = fw::Location::parse(m_routeLocation).queryValue(QStringLiteral("seriesId")).toLongLong(&ok);
        if (ok)
            seriesId = id;
    }
    const QString type = state ? state->type : QString();
    m_lines = playerTitleLines(state ? state->title : QString(), queue, seriesId);

    const bool replay = type == playertype::catchup && session;
    // 0 stands for no archive: either no replay is playing or its session has not been set.
    // Comparing with the last id keeps the binding through the periodic rebuilds and replaces it
    // only when the channel changes.
    const qint64 archive = replay ? session->streamId : 0;
    if (archive != m_archiveStreamId) {
        // Stored before bind(), so a rebuild() that ran during the binding would find the ids
        // equal and not bind a second time.
        m_archiveStreamId = archive;
        m_archiveCells.reset();
        if (archive > 0) {
            m_archiveCells.emplace(*m_container);
            m_archiveCells->bind(playerCatchupProgrammesProvider(archive), [this](const auto &) { rebuild(); });
        }
    }
    std::optional<QString> upNext;
    // The bridge is also absent during a replay whose stream id is not positive.
    if (replay && m_archiveCells) {
        const auto value = m_archiveCells->readOr(playerCatchupProgrammesProvider(archive), fw::AsyncValue<QList<CatchupProgramme>>());
        // while it loads or after an error there is no line
        if (value.hasValue() && !value.hasError()) {
            // the clock the user chose in the settings
            DisplayContext context = DisplayContext::system();
            context.alwaysUse24HourFormat = !m_cells->readOr(twelveHourClockEnabledProvider, false);
            // The session is read on each rebuild, so once the replay moves on to the next
            // programme the search starts from that one's times.
            upNext = catchupUpNextText(value.value(), fw::Clock::instance().now(), *session, m_nextWord, context);
        }
    }
    m_bottom = playerBottomTitle(type, m_lines, upNext);
    Q_EMIT changed();
}

} // namespace tavoro

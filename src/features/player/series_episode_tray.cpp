/*
 * Turns the series playback queue into season groups and numbered cards, and turns a picked card
 * back into a player location. The free functions work on plain values, and the model feeds them
 * from the container and its own properties. Queue changes, property setters and season choices
 * all lead to rebuild, which renews groups, shown season and cards together and then emits
 * changed. The container must be handed over before a setter changes a value, because rebuild
 * reads the queue through it.
 */
#include "series_episode_tray.h"

#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/watch_history_store.h"
#include "core/models/episode.h"

#include <algorithm>
#include <map>

namespace tavoro {

QList<SeriesEpisodeTraySeasonGroup> seriesEpisodeTraySeasonGroups(const QList<SeriesEpisodeQueueEntry> &entries)
{
    // The map sorts the seasons while each list keeps queue order: entries of seasons 2, 1, 2
    // become season 1 with [1] and season 2 with [0, 2].
    std::map<int, QList<int>> bySeason;
    for (int i = 0; i < entries.size(); ++i)
        bySeason[entries[i].seasonNumber].append(i);
    QList<SeriesEpisodeTraySeasonGroup> groups;
    for (auto &[season, indexes] : bySeason)
        groups.append({season, std::move(indexes)});
    return groups;
}

std::optional<int> seriesEpisodeTrayCurrentSeason(const QList<SeriesEpisodeQueueEntry> &entries, const QString &streamId)
{
    const int index = seriesQueueIndexOf(entries, streamId);
    return index < 0 ? std::nullopt : std::optional<int>(entries[index].seasonNumber);
}

std::optional<int> selectedSeasonForTray(std::optional<int> currentSeason, const QList<SeriesEpisodeTraySeasonGroup> &groups,
                                         std::optional<int> chosenSeason, bool selectorShown)
{
    // Without a selector there is no season to filter by, and rebuild then lists the whole queue.
    if (!selectorShown || groups.isEmpty())
        return std::nullopt;
    // A season counts only if a group has it, so a choice left over from another queue is passed
    // over. With groups 1, 2, 3, chosen 5 and current 2, the result is 2.
    const auto has = [&](std::optional<int> season) {
        return season && std::any_of(groups.begin(), groups.end(), [&](const auto &g) { return g.season == *season; });
    };
    if (has(chosenSeason))
        return chosenSeason;
    if (has(currentSeason))
        return currentSeason;
    return groups.first().season;
}

qint64 resumeMsSeriesFromHistory(const QList<QVariantMap> &history, qint64 episodeId)
{
    for (const QVariantMap &entry : history) {
        if (entry.value(historyfield::type).toString() != QLatin1String("series"))
            continue;
        // An id that does not parse would read as 0, so ok keeps it from matching episode 0.
        bool ok = false;
        const qint64 id = entry.value(historyfield::id).toLongLong(&ok);
        if (!ok || id != episodeId)
            continue;
        // Read as a double and cut to whole milliseconds: 1234.7 gives 1234.
        return qint64(entry.value(historyfield::lastPositionMs).toDouble());
    }
    return 0;
}

std::optional<QString> seriesEpisodeLocationFromQueue(const std::optional<SeriesPlaybackQueueState> &queue, int index,
                                                      std::optional<qint64> routeSeriesId, const std::optional<QString> &routePoster,
                                                      const QList<QVariantMap> &history)
{
    if (!queue || index < 0 || index >= queue->entries.size() || !routeSeriesId || queue->seriesId != *routeSeriesId)
        return std::nullopt;
    const SeriesEpisodeQueueEntry &entry = queue->entries[index];
    bool ok = false;
    const qint64 id = entry.episodeId.toLongLong(&ok);
    const qint64 resume = resumeMsSeriesFromHistory(history, ok ? id : 0);
    // The queue's poster wins, and the route's is used only when the queue has none.
    const std::optional<QString> poster = queue->posterUrl ? queue->posterUrl : routePoster;
    return buildSeriesPlayerLocation(entry.title, entry.containerExtension, poster, resume, queue->seriesId, queue->seriesName,
                                     entry.episodeId);
}

SeriesEpisodeTrayModel::SeriesEpisodeTrayModel(QObject *parent) : QObject(parent) {}

SeriesEpisodeTrayModel::SeriesEpisodeTrayModel(fw::ProviderContainer &container, QObject *parent) : SeriesEpisodeTrayModel(parent)
{
    takeContainer(container);
}

void SeriesEpisodeTrayModel::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    m_cells.attach(container);
    // Rows are keyed by queue index, which is unique among the cards even if an episode id occurs
    // twice in the queue.
    m_cardModel.keyRows<QList<SeriesEpisodeTrayCard>>(
        [](const SeriesEpisodeTrayCard &c) { return c.queueIndex; },
        {{"queueIndex", [](const SeriesEpisodeTrayCard &c) { return QVariant(c.queueIndex); }},
         {"number", [](const SeriesEpisodeTrayCard &c) { return QVariant(c.number); }},
         {"episodeId", [](const SeriesEpisodeTrayCard &c) { return QVariant(c.episodeId); }},
         {"title", [](const SeriesEpisodeTrayCard &c) { return QVariant(c.title); }},
         {"synopsis", [](const SeriesEpisodeTrayCard &c) { return QVariant(c.synopsis); }},
         {"stillUrl", [](const SeriesEpisodeTrayCard &c) { return QVariant(c.stillUrl); }},
         {"playing", [](const SeriesEpisodeTrayCard &c) { return QVariant(c.playing); }}});
    m_cells.bind(seriesPlaybackQueueProvider, [this](const std::optional<SeriesPlaybackQueueState> &) { rebuild(); });
    // Fills the cards from the queue as it stands now, without waiting for its next change.
    rebuild();
}

void SeriesEpisodeTrayModel::setStreamId(const QString &id)
{
    if (id == m_streamId)
        return;
    m_streamId = id;
    rebuild();
}

void SeriesEpisodeTrayModel::setSeriesId(qint64 id)
{
    if (id == m_seriesId)
        return;
    m_seriesId = id;
    rebuild();
}

void SeriesEpisodeTrayModel::setSynopsisFallback(const QString &text)
{
    if (text == m_fallback)
        return;
    m_fallback = text;
    rebuild();
}

bool SeriesEpisodeTrayModel::active() const
{
    const auto &queue = m_container->read(seriesPlaybackQueueProvider);
    return queue && queue->seriesId == m_seriesId && !queue->entries.isEmpty();
}

QString SeriesEpisodeTrayModel::seriesName() const
{
    const auto &queue = m_container->read(seriesPlaybackQueueProvider);
    return queue ? queue->seriesName : QString();
}

QVariantList SeriesEpisodeTrayModel::seasons() const
{
    QVariantList out;
    for (const auto &g : m_groups)
        out.append(g.season);
    return out;
}

int SeriesEpisodeTrayModel::playingCard() const
{
    for (int i = 0; i < m_cards.size(); ++i)
        if (m_cards[i].playing)
            return i;
    return -1;
}

bool SeriesEpisodeTrayModel::hasPrevious() const
{
    const auto &queue = m_container->read(seriesPlaybackQueueProvider);
    // active() has to come first: it establishes that the queue exists before it is dereferenced.
    // hasNext and trayButtonShown rely on the same order.
    return active() && queue->currentIndex > 0;
}

bool SeriesEpisodeTrayModel::hasNext() const
{
    const auto &queue = m_container->read(seriesPlaybackQueueProvider);
    return active() && queue->currentIndex < queue->entries.size() - 1;
}

bool SeriesEpisodeTrayModel::trayButtonShown() const
{
    return active() && m_container->read(seriesPlaybackQueueProvider)->entries.size() > 1;
}

QString SeriesEpisodeTrayModel::adjacentLocation(bool previous, const QString &routePoster)
{
    const auto &queue = m_container->read(seriesPlaybackQueueProvider);
    if (!active())
        return {};
    // The ends need no check here. At index 0 a step back asks for -1, which
    // seriesEpisodeLocationFromQueue refuses, so the result is empty and the queue stays where it
    // is.
    return locationForEpisode(queue->currentIndex + (previous ? -1 : 1), routePoster);
}

void SeriesEpisodeTrayModel::selectSeason(int season)
{
    if (m_chosenSeason == season)
        return;
    // Stored without checking that the season exists; selectedSeasonForTray falls back during the
    // rebuild if it does not.
    m_chosenSeason = season;
    rebuild();
}

void SeriesEpisodeTrayModel::reset()
{
    if (!m_chosenSeason)
        return;
    m_chosenSeason.reset();
    rebuild();
}

QString SeriesEpisodeTrayModel::locationForEpisode(int queueIndex, const QString &routePoster)
{
    const auto queue = m_container->read(seriesPlaybackQueueProvider);
    // A series id of 0 or below counts as no series, and no location is given.
    const std::optional<qint64> series = m_seriesId > 0 ? std::optional<qint64>(m_seriesId) : std::nullopt;
    const auto location = seriesEpisodeLocationFromQueue(
        queue, queueIndex, series, routePoster.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(routePoster),
        m_container->read(resumeHistoryProvider));
    if (!location)
        return {};
    // The queue moves only once a location exists, so a refused index leaves the current episode
    // unchanged.
    m_container->read(seriesPlaybackQueueProvider.notifier()).setCurrentIndex(queueIndex);
    return *location;
}

void SeriesEpisodeTrayModel::rebuild()
{
    const auto &queue = m_container->read(seriesPlaybackQueueProvider);
    // A missing queue, or one of another series, is treated as empty, which clears groups and
    // cards instead of leaving old ones on show.
    const QList<SeriesEpisodeQueueEntry> entries = active() ? queue->entries : QList<SeriesEpisodeQueueEntry>{};
    // Must be assigned before the next statement, since selectorShown() counts m_groups.
    m_groups = seriesEpisodeTraySeasonGroups(entries);
    m_shownSeason = selectedSeasonForTray(seriesEpisodeTrayCurrentSeason(entries, m_streamId), m_groups, m_chosenSeason,
                                          selectorShown());
    QList<int> indexes;
    if (m_shownSeason) {
        for (const auto &g : std::as_const(m_groups))
            if (g.season == *m_shownSeason)
                indexes = g.indexes;
    } else {
        for (int i = 0; i < entries.size(); ++i)
            indexes.append(i);
    }
    // It is -1 when the stream is not in the queue, which equals no card's index, so no card is
    // marked as playing.
    const int playing = seriesQueueIndexOf(entries, m_streamId);
    QList<SeriesEpisodeTrayCard> cards;
    for (int n = 0; n < indexes.size(); ++n) {
        const SeriesEpisodeQueueEntry &e = entries[indexes[n]];
        QString still = e.stillUrl.value_or(QString());
        // The series poster stands in for a missing still only if it is an http or https address;
        // otherwise the card has no picture.
        if (still.isEmpty() && queue && queue->posterUrl) {
            const QString poster = queue->posterUrl->trimmed();
            if (poster.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                || poster.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
                still = poster;
        }
        // The number follows the row and the index follows the queue: a season at queue indexes 8,
        // 9, 10 shows cards 1, 2, 3 that still carry 8, 9, 10 for locationForEpisode.
        cards.append({indexes[n], n + 1, e.episodeId, e.title, seriesEpisodeTraySynopsisText(m_fallback, e.synopsis, std::nullopt),
                      still, indexes[n] == playing});
    }
    m_cards = cards;
    m_cardModel.setRows(m_cards);
    // Emitted last, so that a listener reading playingCard or shownSeason finds values that match
    // the new rows.
    Q_EMIT changed();
}

} // namespace tavoro

/*
 * Swaps the history names on continue-watching cards for official titles and episode codes.
 * watch() subscribes to the title cells of each film or episode entry and files the subscriptions
 * under the entry's identity; apply() later reads those same cells and rewrites the card's title.
 * Since apply() leaves an entry it finds no subscriptions for untouched, watch() has to run first
 * with the same entries.
 */
#include "continue_watching_titles.h"

#include "core/home/continue_watching_cells.h"
#include "core/models/loose_values.h"

namespace tavoro {

namespace {

// A missing field becomes empty text, so a film gives "movie:7::Heat". The name is part of the
// key, so a renamed entry gets fresh subscriptions.
QString keyOf(const QVariantMap &entry)
{
    return entry.value(QStringLiteral("type")).toString() + u':' + entry.value(QStringLiteral("id")).toString() + u':'
           + entry.value(QStringLiteral("seriesId")).toString() + u':' + entry.value(QStringLiteral("name")).toString();
}

qint64 idOf(const QVariantMap &entry, const char *field)
{
    return readIntValue(entry.value(QLatin1String(field)));
}

ContinueWatchingMovieTitleKey movieKey(const QVariantMap &entry)
{
    return {idOf(entry, "id"), entry.value(QStringLiteral("name")).toString()};
}

ContinueWatchingEpisodeCodeKey episodeKey(const QVariantMap &entry)
{
    return {idOf(entry, "id"), true, entry.value(QStringLiteral("name")).toString(), idOf(entry, "seriesId")};
}

// An error, a value still pending, an empty optional and blank text all count as no answer.
template<typename T>
std::optional<QString> answered(const fw::AsyncValue<std::optional<T>> &value)
{
    const std::optional<T> *known = value.hasError() ? nullptr : value.valueOrNull();
    if (!known || !*known || (*known)->trimmed().isEmpty())
        return std::nullopt;
    return (*known)->trimmed();
}

} // namespace

QString continueWatchingShowName(const QString &name)
{
    // "Show - S01E02 - Episode": the show's part
    const QString show = name.section(QStringLiteral(" - "), 0, 0).trimmed();
    // A name such as " - Pilot" has nothing before the separator, so the whole name is kept.
    return show.isEmpty() ? name : show;
}

QString continueWatchingCardTitle(const QString &title, const std::optional<QString> &episodeCode)
{
    if (!episodeCode || episodeCode->isEmpty())
        return title;
    return title + u' ' + *episodeCode;
}

void ContinueWatchingTitles::watch(const QList<QVariantMap> &entries, const std::function<void()> &changed)
{
    std::map<QString, std::vector<fw::Subscription>> next;
    for (const QVariantMap &entry : entries) {
        const QString type = entry.value(QStringLiteral("type")).toString();
        if (type == u"live")
            continue;
        const QString key = keyOf(entry);
        if (next.count(key))
            continue;
        if (auto it = m_listening.find(key); it != m_listening.end()) {
            // A carried-over subscription keeps calling the callback it was created with, so that
            // callback must stay valid while the entry is listed.
            next.emplace(key, std::move(it->second));
            continue;
        }
        std::vector<fw::Subscription> subscriptions;
        const auto again = [changed](const auto &) { changed(); };
        if (type == u"series") {
            if (const qint64 seriesId = idOf(entry, "seriesId"); seriesId >= 1)
                subscriptions.push_back(m_cells.listen(continueWatchingSeriesTitleProvider(seriesId), again));
            subscriptions.push_back(m_cells.listen(continueWatchingEpisodeCodeProvider(episodeKey(entry)), again));
        } else {
            subscriptions.push_back(m_cells.listen(continueWatchingMovieTitleProvider(movieKey(entry)), again));
        }
        next.emplace(key, std::move(subscriptions));
    }
    // Entries no longer listed lose their subscriptions here, after the new ones are open, so a
    // series title shared by an old and a new episode keeps a listener throughout.
    m_listening = std::move(next);
}

HomeCard ContinueWatchingTitles::apply(HomeCard card, const QVariantMap &entry) const
{
    const QString type = entry.value(QStringLiteral("type")).toString();
    if (type == u"live" || !m_listening.count(keyOf(entry)))
        return card;
    if (type == u"series") {
        std::optional<QString> show;
        if (const qint64 seriesId = idOf(entry, "seriesId"); seriesId >= 1)
            show = answered(m_cells.read(continueWatchingSeriesTitleProvider(seriesId)));
        const std::optional<QString> code = answered(m_cells.read(continueWatchingEpisodeCodeProvider(episodeKey(entry))));
        // Either answer alone is enough: "Show - S01E02 - Pilot" with only the code "S1 E2" known
        // becomes "Show S1 E2".
        if (show || code)
            card.title = continueWatchingCardTitle(show.value_or(continueWatchingShowName(entry.value(QStringLiteral("name")).toString())), code);
        return card;
    }
    if (const auto official = answered(m_cells.read(continueWatchingMovieTitleProvider(movieKey(entry)))))
        card.title = *official;
    return card;
}

} // namespace tavoro

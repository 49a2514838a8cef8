/*
 * Turns the watch history into the cards of a continue-watching row. _cardKeys gives each title id
 * of one type a card key, drawn from variant groups, from equal titles for ids outside the visible
 * set, and from shared TMDB ids. collapseContinueWatchingHistory keeps the first entry per key, so
 * the history has to arrive newest first for the latest one to win. visibleContinueWatching then
 * filters the result, and continueWatchingRail adds live entries or picks one type and cuts to
 * size. continueWatchingCardIds uses the same keys to find the ids behind one card.
 */
#include "continue_watching.h"

#include "core/history/watch_history_store.h"
#include "core/models/display_labels.h"
#include "core/models/loose_values.h"
#include "core/models/title_normalization.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

qint64 intField(const QVariantMap &entry, const QString &key)
{
    return readIntValue(entry.value(key));
}

QString typeOf(const QVariantMap &entry)
{
    return entry.value(historyfield::type).toString();
}

QString textField(const QVariantMap &entry, const QString &key)
{
    const QVariant v = entry.value(key);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool isPlaceholderFor(const QString &trimmedName, qint64 id)
{
    const QString n = QString::number(id);
    // The number must be the entry's own id: "Movie 42" is a placeholder for id 42 but a real name
    // for id 7.
    return trimmedName == QStringLiteral("Movie ") + n || trimmedName == QStringLiteral("Episode ") + n;
}

QString idsKeyOf(QList<qint64> ids)
{
    // Sorting makes the same set give the same text whatever the hash order: 7 and 3 become "3,7".
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    parts.reserve(ids.size());
    for (const qint64 id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

// Card keys that share a TMDB identity, directly or through other keys, become one.
void mergeCardsByIdentity(QHash<qint64, QString> &keys, const ContinueWatchingIdentities &identities)
{
    // Maps a key to the key it was joined to; a key without a parent is the root of its set. If
    // group:5 and group:9 both have TMDB id 77, both lead to tmdb:77 and become one card.
    QHash<QString, QString> parent;
    const auto root = [&parent](QString key) {
        for (auto it = parent.constFind(key); it != parent.cend(); it = parent.constFind(key))
            key = *it;
        return key;
    };
    bool linked = false;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const qint64 tmdb = identities.value(it.key());
        if (tmdb <= 0)
            continue;
        const QString a = root(it.value());
        const QString b = root(QStringLiteral("tmdb:") + QString::number(tmdb));
        // Joining only different roots keeps the chains free of cycles, which root() would follow
        // forever.
        if (a != b)
            parent.insert(a, b);
        linked = true;
    }
    if (!linked)
        return;
    // A later link can give an earlier key a new root, so the keys are rewritten after all links
    // are made. Which key ends up as root can depend on the hash order, so the text is good for
    // comparing within one result, not for storing.
    for (auto it = keys.begin(); it != keys.end(); ++it)
        it.value() = root(it.value());
}

ContinueWatchingGroupKeyFn groupKeyOf(const std::optional<SourceVariantIndex> &index)
{
    if (!index)
        return {};
    // The function holds its own copy of the index, so it does not depend on the argument's
    // lifetime.
    return [index](qint64 id) -> std::optional<qint64> { return continueWatchingGroupKey(id, index); };
}

} // namespace

qint64 continueWatchingTitleId(const QVariantMap &entry)
{
    // Episodes of one show share its seriesId as their title id. A series entry without one gives
    // 0, which gets no card key.
    return typeOf(entry) == continuewatching::series ? intField(entry, historyfield::seriesId)
                                                     : intField(entry, historyfield::id);
}

bool _isContinueWatchingIdentifiable(const QVariantMap &entry)
{
    const QString name = textField(entry, historyfield::name).trimmed();
    // A real name is enough; with an empty or placeholder name the entry still passes if its title
    // id is at least 1.
    if (!name.isEmpty() && !isPlaceholderFor(name, intField(entry, historyfield::id)))
        return true;
    if (typeOf(entry) == continuewatching::series)
        return intField(entry, historyfield::seriesId) >= 1;
    return intField(entry, historyfield::id) >= 1;
}

bool isContinueWatchingVisible(const QVariantMap &entry)
{
    if (!_isContinueWatchingIdentifiable(entry))
        return false;
    // Series entries skip the progress test, so a show keeps its card even when the episode was
    // watched to the end.
    if (typeOf(entry) == continuewatching::series)
        return true;
    const double progress = readDoubleValue(entry.value(historyfield::progress));
    // The lower bound is included and the upper one is not: 0.01 is shown, 0.95 is not.
    return progress >= 0.01 && progress < 0.95;
}

qint64 continueWatchingGroupKey(qint64 titleId, const std::optional<SourceVariantIndex> &index)
{
    if (!index)
        return titleId;
    if (index->groupSize(titleId) < 2)
        return titleId;
    // The smallest positive id stands for the group, so variants 12, 30 and 45 all give 12 as long
    // as the index lists the same members for each.
    qint64 smallest = titleId;
    for (const qint64 id : index->memberIds(titleId)) {
        if (id > 0 && id < smallest)
            smallest = id;
    }
    return smallest;
}

QSet<qint64> continueWatchingGroupIds(qint64 titleId, const std::optional<SourceVariantIndex> &index)
{
    // The title's own id is in the result even without an index or known variants.
    QSet<qint64> ids{titleId};
    if (!index)
        return ids;
    for (const qint64 id : index->memberIds(titleId)) {
        if (id > 0)
            ids.insert(id);
    }
    return ids;
}

std::optional<QString> continueWatchingOrphanTitleKey(const QVariantMap &entry)
{
    QString name = textField(entry, historyfield::name).trimmed();
    if (name.isEmpty() || isPlaceholderFor(name, intField(entry, historyfield::id)))
        return std::nullopt;
    if (typeOf(entry) == continuewatching::series) {
        // The check above used the episode's id; this one catches a placeholder built from the
        // show's id.
        if (name == QStringLiteral("Episode ") + QString::number(intField(entry, historyfield::seriesId)))
            return std::nullopt;
        // "Show - S01E02 - Episode": the show's part.
        if (const qsizetype dash = name.indexOf(QStringLiteral(" - ")); dash >= 0)
            name = name.left(dash);
    }
    const NormalizedTitle title = normalizeVodTitle(name);
    const QString key = normalizeForComparison(title.title);
    if (key.isEmpty())
        return std::nullopt;
    // The year is part of the key, so a title with a year does not match the same title without
    // one.
    return key + QLatin1Char('|') + title.year.value_or(QString());
}

QHash<qint64, QString> _cardKeys(const WatchHistoryEntries &history, const QString &type,
                                 const ContinueWatchingGroupKeyFn &groupKey,
                                 const std::optional<ContinueWatchingIdentities> &identities,
                                 const std::optional<QSet<qint64>> &visibleIds)
{
    QHash<qint64, QString> keys;
    // Ids outside the visible set wait for a second pass, because the visible entry with the same
    // title may come later in the history. The pointers refer into history, which is not changed
    // here.
    QList<std::pair<qint64, const QVariantMap *>> orphans;
    QSet<qint64> orphanIds;
    QHash<QString, QString> keyOfTitle;
    for (const QVariantMap &entry : history) {
        if (typeOf(entry) != type)
            continue;
        const qint64 id = continueWatchingTitleId(entry);
        // The first entry of an id decides for it, so of a show's many episodes only the first
        // one's name is used for matching. An id below 1 gets no key.
        if (id < 1 || keys.contains(id) || orphanIds.contains(id))
            continue;
        if (visibleIds && !visibleIds->contains(id)) {
            orphanIds.insert(id);
            orphans.append({id, &entry});
            continue;
        }
        // Both a missing groupKey function and one that returns nothing fall back to the id
        // itself.
        const std::optional<qint64> group = groupKey ? groupKey(id) : std::nullopt;
        const QString key = QStringLiteral("group:") + QString::number(group.value_or(id));
        keys.insert(id, key);
        if (visibleIds) {
            // The first visible entry with a title claims it for the orphans; a later one with the
            // same title keeps its own group key.
            if (const auto title = continueWatchingOrphanTitleKey(entry); title && !keyOfTitle.contains(*title))
                keyOfTitle.insert(*title, key);
        }
    }
    // An orphan 900 with the same title as visible id 12 takes that card's key, say "group:12".
    // Without a visible match, orphans of equal title still share a "title:" key, and one without
    // a usable title stays alone.
    for (const auto &[id, entry] : std::as_const(orphans)) {
        const auto title = continueWatchingOrphanTitleKey(*entry);
        if (!title)
            keys.insert(id, QStringLiteral("group:") + QString::number(id));
        else
            keys.insert(id, keyOfTitle.value(*title, QStringLiteral("title:") + *title));
    }
    // Runs last, so that orphans and whole groups are joined by TMDB id as well.
    if (identities && !identities->isEmpty())
        mergeCardsByIdentity(keys, *identities);
    return keys;
}

WatchHistoryEntries collapseContinueWatchingHistory(const WatchHistoryEntries &history,
                                                    const ContinueWatchingGroupKeyFn &movieGroupKey,
                                                    const std::optional<ContinueWatchingIdentities> &movieIdentities,
                                                    const ContinueWatchingGroupKeyFn &seriesGroupKey,
                                                    const std::optional<ContinueWatchingIdentities> &seriesIdentities,
                                                    const std::optional<QSet<qint64>> &visibleMovieIds,
                                                    const std::optional<QSet<qint64>> &visibleSeriesIds)
{
    const QHash<qint64, QString> seriesKeys =
        _cardKeys(history, continuewatching::series, seriesGroupKey, seriesIdentities, visibleSeriesIds);
    const QHash<qint64, QString> movieKeys =
        _cardKeys(history, continuewatching::movie, movieGroupKey, movieIdentities, visibleMovieIds);
    WatchHistoryEntries out;
    QSet<QString> seen;
    for (const QVariantMap &entry : history) {
        const QString type = typeOf(entry);
        // Entries of other types have no key table and pass through without being collapsed.
        const QHash<qint64, QString> *keys = type == continuewatching::series ? &seriesKeys
                                             : type == continuewatching::movie ? &movieKeys
                                                                               : nullptr;
        const auto key = keys ? keys->constFind(continueWatchingTitleId(entry)) : QHash<qint64, QString>::const_iterator();
        if (keys && key != keys->cend()) {
            // The type is part of the key because a movie and a show can both have "group:5".
            const QString collapse = type + QLatin1Char(':') + *key;
            if (seen.contains(collapse))
                continue;
            seen.insert(collapse);
        }
        out.append(entry);
    }
    return out;
}

WatchHistoryEntries visibleContinueWatching(const WatchHistoryEntries &history,
                                            const std::optional<ContinueWatchingIdentities> &movieIdentities,
                                            const std::optional<SourceVariantIndex> &movieVariants,
                                            const std::optional<ContinueWatchingIdentities> &seriesIdentities,
                                            const std::optional<SourceVariantIndex> &seriesVariants,
                                            const std::optional<QSet<qint64>> &visibleMovieIds,
                                            const std::optional<QSet<qint64>> &visibleSeriesIds)
{
    // Collapsing comes before filtering: if the newest entry of a movie card is finished, the card
    // disappears instead of falling back to an older, half-watched variant.
    const WatchHistoryEntries collapsed =
        collapseContinueWatchingHistory(history, groupKeyOf(movieVariants), movieIdentities, groupKeyOf(seriesVariants),
                                        seriesIdentities, visibleMovieIds, visibleSeriesIds);
    WatchHistoryEntries out;
    for (const QVariantMap &entry : collapsed) {
        if (isContinueWatchingVisible(entry))
            out.append(entry);
    }
    return out;
}

QSet<qint64> continueWatchingCardIds(const QVariantMap &entry, const WatchHistoryEntries &history,
                                     const std::optional<ContinueWatchingIdentities> &identities,
                                     const std::optional<SourceVariantIndex> &variants,
                                     const std::optional<QSet<qint64>> &visibleIds)
{
    // Capturing by reference is enough here, since the function is used only during this call.
    const ContinueWatchingGroupKeyFn groupKey = [&variants](qint64 id) -> std::optional<qint64> {
        return continueWatchingGroupKey(id, variants);
    };
    const QHash<qint64, QString> keys = _cardKeys(history, typeOf(entry), groupKey, identities, visibleIds);
    const qint64 titleId = continueWatchingTitleId(entry);
    // Starts from the title's own variants, so an entry that has no key in the history still gives
    // a usable set.
    QSet<qint64> ids = continueWatchingGroupIds(titleId, variants);
    const auto own = keys.constFind(titleId);
    if (own == keys.cend())
        return ids;
    // Titles joined by name or TMDB id add their own variant groups, so the set covers every id
    // that shares the card.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (it.value() == *own)
            ids.unite(continueWatchingGroupIds(it.key(), variants));
    }
    return ids;
}

WatchHistoryEntries mergeContinueWatchingLive(const WatchHistoryEntries &entries, const WatchHistoryEntries &live)
{
    if (live.isEmpty())
        return entries;
    WatchHistoryEntries out = entries + live;
    // Saved entries stand before live ones in the joined list, and the stable sort keeps that
    // order for equal timestamps.
    std::stable_sort(out.begin(), out.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return intField(a, historyfield::timestamp) > intField(b, historyfield::timestamp);
    });
    return out;
}

std::optional<int> continueWatchingMinutesLeft(const QVariantMap &entry)
{
    const qint64 position = intField(entry, historyfield::lastPositionMs);
    const double progress = readDoubleValue(entry.value(historyfield::progress));
    qint64 duration = intField(entry, historyfield::durationMs);
    // Without a stored length it is estimated from the progress: 600000 ms at 0.25 gives 2400000
    // ms.
    if (duration < 1 && position > 0 && progress > 0)
        duration = std::llround(double(position) / progress);
    // A position at or past the end gives no value rather than zero or a negative number.
    if (duration < 1 || duration - position < 1)
        return std::nullopt;
    // Rounds up to whole minutes: 60001 ms left gives 2, and 1 ms left gives 1.
    return int((duration - position + 59999) / 60000);
}

WatchHistoryEntries continueWatchingRail(ContinueWatchingScope scope, const WatchHistoryEntries &visible,
                                         const WatchHistoryEntries &live)
{
    WatchHistoryEntries out;
    if (scope == ContinueWatchingScope::everything) {
        out = mergeContinueWatchingLive(visible, live);
    } else {
        const QString type = scope == ContinueWatchingScope::movies ? continuewatching::movie : continuewatching::series;
        for (const QVariantMap &entry : visible) {
            if (typeOf(entry) == type)
                out.append(entry);
        }
    }
    // The cut follows the merge, so in the everything scope live entries compete with the others
    // by time for the places.
    return out.mid(0, continuewatching::kRailSize);
}

std::optional<QString> continueWatchingEpisodeCode(std::optional<int> season, std::optional<int> episode)
{
    if (!episode || *episode < 1)
        return std::nullopt;
    // Season 2 with episode 5 gives "S2 E5"; a missing season or season 0 gives "E5".
    if (!season || *season < 1)
        return QStringLiteral("E") + QString::number(*episode);
    return QStringLiteral("S%1 E%2").arg(*season).arg(*episode);
}

std::optional<QString> continueWatchingEpisodeCodeFromName(const QString &name)
{
    const qsizetype dash = name.indexOf(QStringLiteral(" - "));
    // A name without a dash is passed as its own show part.
    const QString show = dash >= 0 ? name.left(dash) : name;
    const IptvEpisodeTitleParts parts = parseIptvEpisodeTitleParts(name, show);
    return continueWatchingEpisodeCode(parts.season, parts.episode);
}

QString _historyIdsKey(const WatchHistoryEntries &history, const QString &type)
{
    QSet<qint64> ids;
    for (const QVariantMap &entry : history) {
        if (typeOf(entry) != type)
            continue;
        // Only 0 is left out here, whereas _recentHistoryIdsKey takes only ids from 1 up.
        if (const qint64 id = continueWatchingTitleId(entry); id != 0)
            ids.insert(id);
    }
    return idsKeyOf(QList<qint64>(ids.cbegin(), ids.cend()));
}

QString _recentHistoryIdsKey(const WatchHistoryEntries &history, const QString &type)
{
    QSet<qint64> ids;
    for (const QVariantMap &entry : history) {
        // The limit counts distinct ids, so many episodes of one show use one place, and ids are
        // taken from the front of the history.
        if (ids.size() >= continuewatching::kRecentIdentityIds)
            break;
        if (typeOf(entry) != type)
            continue;
        if (const qint64 id = continueWatchingTitleId(entry); id >= 1)
            ids.insert(id);
    }
    return idsKeyOf(QList<qint64>(ids.cbegin(), ids.cend()));
}

QSet<qint64> _idsOfKey(const QString &key)
{
    QSet<qint64> ids;
    // Splitting an empty text would give one empty part, which would be read as id 0.
    if (key.isEmpty())
        return ids;
    for (const QStringView part : QStringView(key).split(QLatin1Char(',')))
        ids.insert(part.toLongLong());
    return ids;
}

} // namespace tavoro

/*
 * Indexes catalogue items by TMDB id, by title key and by a stripped form of that key, then tells
 * which of them are the same film as a given one. Core::add files each item's position under its
 * keys; Core::find reads those tables, weighs the years and sorts the hits into sure and possible.
 * The item functions further down turn a movie or a series into what Core stores. Positions double
 * as indices into the caller's own list, so items must be added in that list's order.
 */
#include "same_film_lookup.h"

#include "catalog_added_date.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace tavoro {

namespace {

enum class SameFilmCloseness { exact, near, far, unknown };

// Years one apart still count as near: 1999 against 2000 gives d = 1, while 1999 against 2001 is
// far. A missing year on either side is no evidence against a match, hence unknown rather than
// far.
SameFilmCloseness sameFilmCloseness(const std::optional<QString> &queryYear, const std::optional<QString> &itemYear)
{
    const auto a = year4Value(queryYear);
    const auto b = year4Value(itemYear);
    if (!a || !b)
        return SameFilmCloseness::unknown;
    const int d = std::abs(*a - *b);
    return d == 0 ? SameFilmCloseness::exact : (d == 1 ? SameFilmCloseness::near : SameFilmCloseness::far);
}

// Insertion-ordered set of item ids with their positions; a repeated id keeps its first position.
class SameFilmOrderedMap {
public:
    void put(qint64 id, int pos)
    {
        if (m_ids.contains(id))
            return;
        m_ids.insert(id);
        m_order.append(pos);
    }
    bool contains(qint64 id) const { return m_ids.contains(id); }
    const QList<int> &positions() const { return m_order; }

private:
    QSet<qint64> m_ids;
    QList<int> m_order;
};

bool sameFilmHasText(const std::optional<QString> &text)
{
    return text && !textutil::trimmed(*text).isEmpty();
}

QSet<QString> sameFilmTitleWords(QStringView text)
{
    QSet<QString> words;
    // Double spaces yield empty pieces, which fail both tests. A lone digit passes, so the 3 of
    // "toy story 3" counts as a word.
    for (QStringView piece : text.split(u' ')) {
        if (piece.size() >= 2 || (piece.size() == 1 && piece[0] >= u'0' && piece[0] <= u'9'))
            words.insert(piece.toString());
    }
    return words;
}

}  // namespace

namespace samefilm {

std::optional<QString> bareKey(const QString &key)
{
    QString bare;
    bare.reserve(key.size());
    for (QChar c : key)
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            bare.append(c);
    // Short results would collide across unrelated titles: "up 2" shrinks to "up2" and gets no
    // bare key, while "spider man" gives the nine characters "spiderman".
    if (bare.size() < 8)
        return std::nullopt;
    return bare;
}

void Core::add(Item item)
{
    // Taken before the append, so it is the index the item is about to get. An item with neither
    // key nor id is still appended, otherwise later positions would slip against the caller's
    // list.
    const int pos = int(m_items.size());
    if (!item.key.isEmpty()) {
        m_byKey[item.key].append(pos);
        if (const auto bare = bareKey(item.key))
            m_byBareKey[*bare].append(pos);
    }
    if (item.tmdbId && *item.tmdbId > 0)
        m_byTmdbId[*item.tmdbId].append(pos);
    m_items.append(std::move(item));
}

bool Core::possible(const Item &item, qint64 tmdbId, const std::optional<QString> &year) const
{
    // A positive id on the item must equal the one asked for; an item without one is not ruled out
    // here.
    if (item.tmdbId && *item.tmdbId > 0 && *item.tmdbId != tmdbId)
        return false;
    return !catalogAddedPredatesYear(item.added, year);
}

Positions Core::find(const QStringList &titles, qint64 tmdbId, const std::optional<QString> &year) const
{
    SameFilmOrderedMap sure;
    SameFilmOrderedMap nearCandidates;
    SameFilmOrderedMap farCandidates;

    if (const auto it = m_byTmdbId.constFind(tmdbId); it != m_byTmdbId.cend()) {
        for (int pos : *it) {
            const Item &item = m_items[pos];
            // An equal id is not enough when the years lie two or more apart; such an item can
            // still come back as possible through its title. An unknown year passes.
            if (possible(item, tmdbId, year) && sameFilmCloseness(year, item.year) != SameFilmCloseness::far)
                sure.put(item.id, pos);
        }
    }

    // Titles are compared only when the query has a year; otherwise the id lookup alone
    // contributes.
    if (titleYear4(year)) {
        for (const QString &title : titles) {
            const QString key = normalizeForComparison(title);
            if (key.isEmpty())
                continue;
            if (const auto it = m_byKey.constFind(key); it != m_byKey.cend()) {
                for (int pos : *it) {
                    const Item &item = m_items[pos];
                    if (!possible(item, tmdbId, year))
                        continue;
                    switch (sameFilmCloseness(year, item.year)) {
                    case SameFilmCloseness::exact:
                    case SameFilmCloseness::near:
                        sure.put(item.id, pos);
                        break;
                    case SameFilmCloseness::unknown:
                        nearCandidates.put(item.id, pos);
                        break;
                    case SameFilmCloseness::far:
                        farCandidates.put(item.id, pos);
                        break;
                    }
                }
            }
            const auto bare = bareKey(key);
            if (!bare)
                continue;
            // A bare key hit is at most a possible match, even with equal years, because it
            // ignores separators and so is looser than the full key.
            if (const auto it = m_byBareKey.constFind(*bare); it != m_byBareKey.cend()) {
                for (int pos : *it) {
                    const Item &item = m_items[pos];
                    if (!possible(item, tmdbId, year))
                        continue;
                    if (sameFilmCloseness(year, item.year) == SameFilmCloseness::far)
                        farCandidates.put(item.id, pos);
                    else
                        nearCandidates.put(item.id, pos);
                }
            }
        }
    }

    Positions out;
    out.sure = sure.positions();
    QSet<qint64> taken;
    for (int pos : out.sure)
        taken.insert(m_items[pos].id);
    // An item found by its full key is found again by its bare key when it has one, so ids already
    // sure are dropped here. The near group goes first and wins for an id present in both.
    for (const SameFilmOrderedMap *group : {&nearCandidates, &farCandidates}) {
        for (int pos : group->positions()) {
            const qint64 id = m_items[pos].id;
            if (taken.contains(id))
                continue;
            taken.insert(id);
            out.possible.append(pos);
        }
    }
    return out;
}

}  // namespace samefilm

samefilm::Item sameFilmMovieItem(const Movie &movie)
{
    samefilm::Item item{.id = movie.streamId, .tmdbId = movie.tmdbId, .added = movie.added};
    // Without a match key the item's key stays empty, and only its TMDB id can find it.
    if (movie.titleMatchKey) {
        item.key = movie.titleMatchKey->key;
        item.year = movie.titleMatchKey->year;
    }
    // The year falls back from the match key to the movie's own year, then to its release date;
    // blank text counts as absent.
    if (!sameFilmHasText(item.year))
        item.year = sameFilmHasText(movie.year) ? movie.year : movie.releaseDate.toOptional();
    return item;
}

samefilm::Item sameFilmSeriesItem(const Series &series)
{
    samefilm::Item item{.id = series.seriesId, .tmdbId = series.tmdbId};
    if (series.titleMatchKey) {
        item.key = series.titleMatchKey->key;
        item.year = series.titleMatchKey->year;
    }
    if (!sameFilmHasText(item.year))
        item.year = series.year;
    return item;
}

bool sharesTitleWords(const QString &normalizedTitle, const QSet<QString> &rawTitles)
{
    const QSet<QString> words = sameFilmTitleWords(normalizedTitle);
    for (const QString &raw : rawTitles) {
        const QSet<QString> other = sameFilmTitleWords(normalizeForComparison(raw));
        // Measuring against the smaller set lets a short title match a longer one: "lost city"
        // shares 2 of 2 words with "lost city of gold". With "lost island" it shares 1 of 2, and
        // 0.5 fails. An empty set is skipped, as it would divide by zero.
        const qsizetype m = std::min(words.size(), other.size());
        if (m == 0)
            continue;
        qsizetype common = 0;
        for (const QString &w : other)
            if (words.contains(w))
                ++common;
        if (double(common) / double(m) >= 0.6)
            return true;
    }
    return false;
}

}  // namespace tavoro

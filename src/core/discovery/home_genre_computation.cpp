#include "home_genre_computation.h"

#include "core/models/loose_values.h"
#include "core/models/preferred_language_ranking.h"
#include "core/models/same_film_rule.h"
#include "core/models/title_normalization.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavoro {

namespace {

const QString kMovie = QStringLiteral("movie");
const QString kSeries = QStringLiteral("series");

const QSet<QString> &stopWords()
{
    static const QSet<QString> words{
        QStringLiteral("all"),   QStringLiteral("catalog"), QStringLiteral("category"), QStringLiteral("en"),
        QStringLiteral("film"),  QStringLiteral("films"),   QStringLiteral("fr"),       QStringLiteral("hd"),
        QStringLiteral("movie"), QStringLiteral("movies"),  QStringLiteral("serie"),    QStringLiteral("series"),
        QStringLiteral("show"),  QStringLiteral("shows"),   QStringLiteral("tv"),       QStringLiteral("uhd"),
        QStringLiteral("vf"),    QStringLiteral("vod"),     QStringLiteral("vostfr"),   QStringLiteral("4k")};
    return words;
}

bool isNullText(const QString &trimmed)
{
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

QString valueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

HomeGenrePayloadItem payloadItem(const QJsonObject &map, bool series)
{
    HomeGenrePayloadItem item;
    if (!series) {
        item.added = _readNullableString(map.value(QStringLiteral("added")));
        item.rating5based = _readNullableString(map.value(QStringLiteral("rating5based")));
        const double rating = _readDoubleValue(map.value(QStringLiteral("rating")));
        if (rating > 0)
            item.rating = rating;
    } else {
        item.ratingText = _readNullableString(map.value(QStringLiteral("rating")));
    }
    item.categoryId = _readNullableString(map.value(QStringLiteral("categoryId")));
    item.genre = _readNullableString(map.value(QStringLiteral("genre")));
    item.id = _readIntValue(map.value(QStringLiteral("id")));
    item.matchTitle = _matchKeyTitle(map.value(QStringLiteral("matchKey")));
    item.matchYear = _matchKeyYear(map.value(QStringLiteral("matchKey")));
    item.name = valueText(map.value(QStringLiteral("name")));
    item.releaseDate = _readNullableString(map.value(QStringLiteral("releaseDate")));
    item.siblingCategoryIds = _stringListFromRaw(map.value(QStringLiteral("siblingCategoryIds")));
    const qint64 tmdbId = _readIntValue(map.value(QStringLiteral("tmdbId")));
    if (tmdbId >= 1)
        item.tmdbId = tmdbId;
    item.year = _readNullableString(map.value(QStringLiteral("year")));
    return item;
}

QList<HomeGenrePayloadItem> payloadItems(const QJsonValue &raw, bool series)
{
    QList<HomeGenrePayloadItem> out;
    if (!raw.isArray())
        return out;
    const QJsonArray array = raw.toArray();
    out.reserve(array.size());
    for (const QJsonValue &v : array)
        if (v.isObject())
            out.append(payloadItem(v.toObject(), series));
    return out;
}

// The per-call state: the label memo and the kind's category names.
struct Families {
    QHash<QString, QStringList> &memo;
    const QHash<QString, QString> &categoryNames;

    QStringList fromLabels(const QStringList &labels) const
    {
        QStringList families;
        for (qsizetype i = 0; i < labels.size() && i < homegenre::maxFamiliesPerTitle; ++i) {
            const std::optional<QString> key = discoveryGenreFamilyKey(labels.at(i));
            if (key && !families.contains(*key))
                families.append(*key);
        }
        return families;
    }

    QStringList ofCategory(const std::optional<QString> &id) const
    {
        const auto it = categoryNames.constFind(*id);
        if (it == categoryNames.cend())
            return {};
        return fromLabels(_genreLabelsFrom(*it, memo));
    }

    QStringList fromCategories(const std::optional<QString> &categoryId, const QStringList &siblings) const
    {
        QStringList families;
        if (categoryId)
            families = ofCategory(categoryId);
        for (const QString &sibling : siblings) {
            if (families.size() >= homegenre::maxFamiliesPerTitle)
                break;
            for (const QString &key : ofCategory(sibling))
                if (!families.contains(key))
                    families.append(key);
        }
        return families.mid(0, homegenre::maxFamiliesPerTitle);
    }

    QStringList of(const HomeGenrePayloadItem &item) const
    {
        const QStringList labels = _genreLabelsFrom(item.genre, memo);
        if (!labels.isEmpty())
            return fromLabels(labels);
        return fromCategories(item.categoryId, item.siblingCategoryIds);
    }
};

QString historyTitleKey(const QString &name)
{
    return normalizeForComparison(normalizeVodTitle(name).title);
}

QString seriesTitleKeyFromHistory(const QString &name)
{
    static const QRegularExpression dash(QStringLiteral("\\s+-\\s+"));
    const QRegularExpressionMatch m = dash.match(name);
    QString head = m.hasMatch() ? name.left(m.capturedStart()).trimmed() : name.trimmed();
    if (head.isEmpty())
        head = name;
    return historyTitleKey(head);
}

struct Affinity {
    QHash<QString, int> counts;
    QList<qint64> watchedOrder;
    QSet<qint64> watched;

    void watch(qint64 id)
    {
        if (!watched.contains(id)) {
            watched.insert(id);
            watchedOrder.append(id);
        }
    }
};

// Items by id, and by history title key (first wins) only once a history entry needs it: most
// entries are found by id, and the title key of every catalogue name is the costly part.
class CatalogLookup {
public:
    explicit CatalogLookup(const QList<HomeGenrePayloadItem> &items) : m_items(items)
    {
        for (qsizetype i = 0; i < items.size(); ++i)
            m_byId.insert(items.at(i).id, i);
    }
    std::optional<qsizetype> byId(qint64 id) const
    {
        const auto it = m_byId.constFind(id);
        return it == m_byId.cend() ? std::nullopt : std::optional<qsizetype>(*it);
    }
    std::optional<qsizetype> byTitle(const QString &key)
    {
        if (key.isEmpty())
            return std::nullopt;
        if (!m_titlesIndexed) {
            m_titlesIndexed = true;
            for (qsizetype i = 0; i < m_items.size(); ++i) {
                const QString title = historyTitleKey(m_items.at(i).name);
                if (!title.isEmpty() && !m_byTitle.contains(title))
                    m_byTitle.insert(title, i);
            }
        }
        const auto it = m_byTitle.constFind(key);
        return it == m_byTitle.cend() ? std::nullopt : std::optional<qsizetype>(*it);
    }

private:
    const QList<HomeGenrePayloadItem> &m_items;
    QHash<qint64, qsizetype> m_byId;
    QHash<QString, qsizetype> m_byTitle;
    bool m_titlesIndexed{false};
};

Affinity scoreMovieGenres(const QList<HomeGenreHistoryItem> &history, const QList<HomeGenrePayloadItem> &movies,
                          const Families &families)
{
    CatalogLookup lookup(movies);
    Affinity affinity;
    for (const HomeGenreHistoryItem &h : history) {
        if (h.type != kMovie || h.id < 1 || h.progress < 0)
            continue;
        std::optional<qsizetype> at = lookup.byId(h.id);
        if (!at)
            at = lookup.byTitle(historyTitleKey(h.name));
        if (!at)
            continue;
        const HomeGenrePayloadItem &movie = movies.at(*at);
        if (affinity.watched.contains(movie.id))
            continue;
        affinity.watch(movie.id);
        for (const QString &family : families.of(movie))
            affinity.counts[family] += 1;
    }
    return affinity;
}

Affinity scoreSeriesGenres(const QList<HomeGenreHistoryItem> &history, const QList<HomeGenrePayloadItem> &series,
                           const Families &families)
{
    CatalogLookup lookup(series);
    Affinity affinity;
    QSet<QString> counted;
    for (const HomeGenreHistoryItem &h : history) {
        if (h.type != kSeries || h.id < 1 || h.progress < 0)
            continue;
        std::optional<qsizetype> at;
        if (h.seriesId >= 1)
            at = lookup.byId(h.seriesId);
        if (!at)
            at = lookup.byId(h.id);
        if (!at)
            at = lookup.byTitle(seriesTitleKeyFromHistory(h.name));
        if (!at)
            continue;
        const HomeGenrePayloadItem &show = series.at(*at);
        const QString pair = QString::number(show.id) + QLatin1Char(':') + QString::number(h.id);
        if (counted.contains(pair))
            continue;
        counted.insert(pair);
        affinity.watch(show.id);
        for (const QString &family : families.of(show))
            affinity.counts[family] += 1;
    }
    return affinity;
}

std::optional<qint64> readScore(const QJsonValue &value)
{
    if (value.isDouble())
        return qint64(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

QList<qint64> rotateLeft(const QList<qint64> &ids, qint64 by)
{
    const qsizetype n = ids.size();
    qint64 offset = by % n;
    if (offset < 0)
        offset += n;
    if (offset == 0)
        return ids;
    return ids.mid(offset) + ids.mid(0, offset);
}

// Family -> (catalogue id -> rank).
using FamilyRanks = QHash<QString, QHash<qint64, int>>;

FamilyRanks popularityRanksByFamily(const QList<HomeGenrePayloadItem> &items,
                                    const QHash<QString, QList<HomeGenrePopularityEntry>> &popularity,
                                    const QSet<qint64> &watched)
{
    FamilyRanks ranks;
    if (popularity.isEmpty())
        return ranks;
    struct Hit {
        const HomeGenrePopularityEntry *entry;
        QString family;
    };
    QHash<QString, QList<Hit>> byKey;
    for (auto it = popularity.cbegin(); it != popularity.cend(); ++it)
        for (const HomeGenrePopularityEntry &entry : it.value())
            for (const QString &key : entry.titleKeys)
                byKey[key].append(Hit{&entry, it.key()});
    if (byKey.isEmpty())
        return ranks;
    for (const HomeGenrePayloadItem &item : items) {
        if (!item.matchTitle || item.matchTitle->isEmpty() || watched.contains(item.id))
            continue;
        const auto hits = byKey.constFind(*item.matchTitle);
        if (hits == byKey.cend())
            continue;
        const std::optional<int> itemYear = year4Value(item.matchYear);
        for (const Hit &hit : *hits) {
            const std::optional<int> entryYear = year4Value(hit.entry->year);
            if (itemYear && entryYear && std::abs(*itemYear - *entryYear) > 1)
                continue;
            QHash<qint64, int> &family = ranks[hit.family];
            const auto known = family.constFind(item.id);
            if (known == family.cend() || hit.entry->rank < *known)
                family.insert(item.id, hit.entry->rank);
        }
    }
    return ranks;
}

double recommendationScore(const HomeGenrePayloadItem &item, bool series, const QSet<qint64> &watched,
                           const QString &language)
{
    double rating = 0;
    std::optional<qint64> date;
    if (series) {
        if (item.ratingText) {
            bool ok = false;
            const double parsed = item.ratingText->toDouble(&ok);
            if (ok && !std::isnan(parsed))
                rating = std::clamp(parsed, 0.0, 10.0);
        }
        date = _catalogDateScore(item.releaseDate);
    } else {
        rating = _movieRating(item).value_or(0);
        date = _catalogDateScore(item.added);
        if (!date)
            date = _catalogDateScore(item.releaseDate);
    }
    if (!date)
        if (const std::optional<int> year = _yearFrom({item.year, item.releaseDate}))
            date = *year;
    return (watched.contains(item.id) ? homegenre::watchedPenalty : 0) + rating * 100 +
           vodCatalogLanguageBoost(language, item.name) * 0.35 + (item.tmdbId ? homegenre::tmdbBonus : 0) +
           double(date.value_or(0)) / 100'000'000.0;
}

QList<qint64> rowIds(const QList<qint64> &sortedIds, const QHash<qint64, int> &familyRanks, QSet<qint64> &used,
                     int periodIndex)
{
    QList<qint64> ranked;
    QSet<int> rankValues;
    QList<qint64> unranked;
    for (const qint64 id : sortedIds) {
        const auto rank = familyRanks.constFind(id);
        if (rank != familyRanks.cend()) {
            // of several entries matching one popular title only the first in sort order stays
            if (!rankValues.contains(*rank)) {
                rankValues.insert(*rank);
                ranked.append(id);
            }
        } else if (unranked.size() < homegenre::railSize) {
            unranked.append(id);
        }
    }
    const QList<qint64> ids = spreadDiscoveryGenreRailIds(_rotateRowWindow(ranked, periodIndex) + unranked, used);
    for (const qint64 id : ids)
        used.insert(id);
    return ids;
}

QJsonArray recommendationRows(const QList<HomeGenrePayloadItem> &items, const Families &families, const QJsonArray &pool,
                              const QSet<qint64> &watched, const QString &language,
                              const QHash<QString, QList<HomeGenrePopularityEntry>> &popularity, int periodIndex,
                              DiscoveryContentKind kind)
{
    const bool series = kind == DiscoveryContentKind::series;
    QHash<QString, QList<qsizetype>> candidates;
    QHash<QString, QSet<qint64>> candidateIds;
    for (const QJsonValue &row : pool) {
        const QString key = row.toObject().value(QStringLiteral("familyKey")).toString();
        if (!key.isEmpty()) {
            candidates.insert(key, {});
            candidateIds.insert(key, {});
        }
    }
    const FamilyRanks ranks = popularityRanksByFamily(items, popularity, watched);
    const auto offer = [&](const QString &family, qsizetype at) {
        auto list = candidates.find(family);
        if (list == candidates.end())
            return;
        QSet<qint64> &ids = candidateIds[family];
        if (ids.contains(items.at(at).id))
            return;
        ids.insert(items.at(at).id);
        list->append(at);
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        for (const QString &family : families.of(items.at(i)))
            offer(family, i);
        for (auto it = ranks.cbegin(); it != ranks.cend(); ++it)
            if (it.value().contains(items.at(i).id))
                offer(it.key(), i);
    }

    // an item in several candidate lists is scored once
    std::vector<std::optional<double>> scores(items.size());
    const auto scoreAt = [&](qsizetype at) {
        if (!scores[at])
            scores[at] = recommendationScore(items.at(at), series, watched, language);
        return *scores[at];
    };
    QSet<qint64> used;
    QJsonArray rails;
    for (const QJsonValue &poolRow : pool) {
        const QJsonObject row = poolRow.toObject();
        const QString family = row.value(QStringLiteral("familyKey")).toString();
        const QList<qsizetype> list = candidates.value(family);
        if (family.isEmpty() || list.size() < homegenre::minRailTitles)
            continue;
        const QHash<qint64, int> familyRanks = ranks.value(family);
        struct Candidate {
            qint64 id;
            std::optional<int> rank;
            int boost;
            double score;
        };
        QList<Candidate> scored;
        scored.reserve(list.size());
        for (const qsizetype at : list) {
            const HomeGenrePayloadItem &item = items.at(at);
            const auto rank = familyRanks.constFind(item.id);
            Candidate c{item.id, std::nullopt, 0, scoreAt(at)};
            if (rank != familyRanks.cend()) {
                c.rank = *rank;
                c.boost = vodCatalogLanguageBoostFromTags(language, normalizeVodTitle(item.name).tags);
            }
            scored.append(c);
        }
        std::stable_sort(scored.begin(), scored.end(), [](const Candidate &a, const Candidate &b) {
            if (a.rank && b.rank && *a.rank != *b.rank)
                return *a.rank < *b.rank;
            if (a.rank.has_value() != b.rank.has_value())
                return a.rank.has_value();
            if (a.rank && a.boost != b.boost)
                return a.boost > b.boost;
            if (a.score != b.score)
                return a.score > b.score;
            return a.id < b.id;
        });
        QList<qint64> sortedIds;
        for (const Candidate &c : scored)
            sortedIds.append(c.id);
        QJsonArray ids;
        for (const qint64 id : rowIds(sortedIds, familyRanks, used, periodIndex))
            ids.append(id);
        rails.append(QJsonObject{{QStringLiteral("kind"), series ? kSeries : kMovie},
                                 {QStringLiteral("familyKey"), family},
                                 {QStringLiteral("score"), readScore(row.value(QStringLiteral("score"))).value_or(0)},
                                 {QStringLiteral("ids"), ids}});
        if (rails.size() >= homegenre::railsPerKind)
            break;
    }
    QList<QJsonValue> sorted(rails.cbegin(), rails.cend());
    std::stable_sort(sorted.begin(), sorted.end(), [kind](const QJsonValue &a, const QJsonValue &b) {
        const QString ka = a.toObject().value(QStringLiteral("familyKey")).toString();
        const QString kb = b.toObject().value(QStringLiteral("familyKey")).toString();
        const int ra = discoveryGenreEditorialRank(ka, kind);
        const int rb = discoveryGenreEditorialRank(kb, kind);
        return ra != rb ? ra < rb : ka < kb;
    });
    QJsonArray out;
    for (const QJsonValue &v : sorted)
        out.append(v);
    return out;
}

QJsonArray idsJson(const QList<qint64> &ids)
{
    QJsonArray out;
    for (const qint64 id : ids)
        out.append(id);
    return out;
}

} // namespace

qint64 _readIntValue(const QJsonValue &value)
{
    return readIntValue(value.toVariant());
}

double _readDoubleValue(const QJsonValue &value)
{
    const double d = readDoubleValue(value.toVariant());
    return std::isnan(d) ? 0 : d;
}

std::optional<QString> _readNullableString(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QString text = valueText(value).trimmed();
    if (isNullText(text))
        return std::nullopt;
    return text;
}

QStringList _stringListFromRaw(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        if (const std::optional<QString> text = _readNullableString(v))
            out.append(*text);
    return out;
}

QHash<QString, QString> _stringMapFromRaw(const QJsonValue &value)
{
    QHash<QString, QString> out;
    const QJsonObject map = value.toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out.insert(it.key(), valueText(it.value()));
    return out;
}

std::optional<QString> _matchKeyTitle(const QJsonValue &value)
{
    const QJsonArray list = value.toArray();
    if (list.size() != 3 || !list.at(1).isString())
        return std::nullopt;
    const QString title = list.at(1).toString().trimmed();
    return title.isEmpty() ? std::nullopt : std::optional<QString>(title);
}

std::optional<QString> _matchKeyYear(const QJsonValue &value)
{
    const QJsonArray list = value.toArray();
    if (list.size() != 3)
        return std::nullopt;
    return titleYear4(_readNullableString(list.at(2)));
}

QList<HomeGenrePayloadItem> _moviePayloadItemsFromRaw(const QJsonValue &raw)
{
    return payloadItems(raw, false);
}

QList<HomeGenrePayloadItem> _seriesPayloadItemsFromRaw(const QJsonValue &raw)
{
    return payloadItems(raw, true);
}

QList<HomeGenreHistoryItem> _historyPayloadItemsFromRaw(const QJsonValue &raw)
{
    QList<HomeGenreHistoryItem> out;
    for (const QJsonValue &v : raw.toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject map = v.toObject();
        out.append(HomeGenreHistoryItem{_readIntValue(map.value(QStringLiteral("id"))),
                                        valueText(map.value(QStringLiteral("name"))),
                                        _readDoubleValue(map.value(QStringLiteral("progress"))),
                                        _readIntValue(map.value(QStringLiteral("seriesId"))),
                                        valueText(map.value(QStringLiteral("type")))});
    }
    return out;
}

QHash<QString, QList<HomeGenrePopularityEntry>> _genrePopularityEntriesFromRaw(const QJsonValue &raw)
{
    QHash<QString, QList<HomeGenrePopularityEntry>> out;
    const QJsonObject map = raw.toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().isArray())
            continue;
        QList<HomeGenrePopularityEntry> entries;
        const QJsonArray list = it.value().toArray();
        for (qsizetype rank = 0; rank < list.size(); ++rank) {
            if (!list.at(rank).isObject())
                continue;
            const QJsonObject element = list.at(rank).toObject();
            HomeGenrePopularityEntry entry{int(rank), {}, std::nullopt};
            for (const QString &field : {QStringLiteral("title"), QStringLiteral("originalTitle")}) {
                const std::optional<QString> text = _readNullableString(element.value(field));
                if (!text)
                    continue;
                const QString key = normalizeForComparison(*text);
                if (!key.isEmpty() && !entry.titleKeys.contains(key))
                    entry.titleKeys.append(key);
            }
            if (entry.titleKeys.isEmpty())
                continue;
            if (const std::optional<int> year = year4Value(_readNullableString(element.value(QStringLiteral("date")))))
                entry.year = QString::number(*year);
            entries.append(std::move(entry));
        }
        if (!entries.isEmpty())
            out.insert(it.key(), std::move(entries));
    }
    return out;
}

std::optional<QString> _cleanGenreLabel(const QString &part)
{
    static const QRegularExpression punctuation(QStringLiteral("[\\[\\]\\(\\)_\\-.]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString text = part;
    text.replace(QLatin1Char('&'), QStringLiteral(" and "));
    text.replace(punctuation, QStringLiteral(" "));
    text = text.replace(spaces, QStringLiteral(" ")).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QStringList kept;
    for (const QString &word : text.split(QLatin1Char(' ')))
        if (!word.trimmed().isEmpty() && !stopWords().contains(word.toLower()))
            kept.append(word);
    if (kept.isEmpty())
        return std::nullopt;
    const QString key = normalizeForComparison(kept.join(QLatin1Char(' ')).trimmed());
    if (key.size() < 3 || stopWords().contains(key))
        return std::nullopt;
    for (QString &word : kept)
        word = word.size() <= 2 ? word.toUpper() : word.left(1).toUpper() + word.mid(1).toLower();
    return kept.join(QLatin1Char(' '));
}

QStringList _genreLabelsFrom(const std::optional<QString> &text, QHash<QString, QStringList> &memo)
{
    if (!text)
        return {};
    const QString trimmed = text->trimmed();
    if (isNullText(trimmed))
        return {};
    if (const auto it = memo.constFind(trimmed); it != memo.cend())
        return *it;
    static const QRegularExpression separators(QStringLiteral("[,/|;]+"));
    QStringList labels;
    QSet<QString> keys;
    for (const QString &part : trimmed.split(separators)) {
        const std::optional<QString> label = _cleanGenreLabel(part);
        if (!label)
            continue;
        const QString key = normalizeForComparison(*label);
        if (key.isEmpty() || keys.contains(key))
            continue;
        keys.insert(key);
        labels.append(*label);
    }
    memo.insert(trimmed, labels);
    return labels;
}

QJsonArray _sortedGenreScoreRows(const QHash<QString, int> &counts, DiscoveryContentKind kind)
{
    QStringList keys;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 0)
            keys.append(it.key());
    std::sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        if (counts.value(a) != counts.value(b))
            return counts.value(a) > counts.value(b);
        const int ra = discoveryGenreEditorialRank(a, kind);
        const int rb = discoveryGenreEditorialRank(b, kind);
        return ra != rb ? ra < rb : a < b;
    });
    QJsonArray rows;
    for (const QString &key : keys)
        rows.append(QJsonObject{{QStringLiteral("familyKey"), key}, {QStringLiteral("score"), counts.value(key)}});
    return rows;
}

QJsonArray _rotatedGenreFamilyPool(const QJsonArray &rows, DiscoveryContentKind kind, int periodIndex)
{
    QList<QJsonObject> pool;
    QSet<QString> inPool;
    for (const QJsonValue &value : rows) {
        if (pool.size() >= homegenre::poolSize)
            break;
        const QJsonObject row = value.toObject();
        const QString key = valueText(row.value(QStringLiteral("familyKey")));
        if (key.isEmpty())
            continue;
        const std::optional<qint64> score = readScore(row.value(QStringLiteral("score")));
        if (!score || *score < 1 || inPool.contains(key))
            continue;
        inPool.insert(key);
        pool.append(QJsonObject{{QStringLiteral("familyKey"), key}, {QStringLiteral("score"), *score}});
    }
    const QStringList padding =
        QStringList{QStringLiteral("action"), QStringLiteral("comedy")} + discoveryGenreFamilyKeysByEditorialRank(kind);
    for (const QString &key : padding) {
        if (pool.size() >= homegenre::poolSize)
            break;
        if (inPool.contains(key))
            continue;
        inPool.insert(key);
        pool.append(QJsonObject{{QStringLiteral("familyKey"), key}, {QStringLiteral("score"), 0}});
    }
    QJsonArray out;
    const qsizetype n = pool.size();
    qint64 offset = 0;
    if (n >= 3) {
        offset = (2 * qint64(periodIndex)) % n;
        if (offset < 0)
            offset += n;
    }
    for (qsizetype i = 0; i < n; ++i)
        out.append(pool.at((offset + i) % n));
    return out;
}

QList<qint64> _rotateRowWindow(const QList<qint64> &ids, int periodIndex)
{
    if (ids.size() <= homegenre::railSize)
        return ids;
    return rotateLeft(ids, 9 * qint64(periodIndex));
}

std::optional<qint64> _catalogDateScore(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (isNullText(trimmed))
        return std::nullopt;
    bool ok = false;
    const qint64 n = trimmed.toLongLong(&ok);
    if (ok && n > 0)
        return n <= 100'000'000'000LL ? n : n / 1000;
    QDateTime date = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!date.isValid()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            date = day.startOfDay(Qt::UTC);
    }
    if (!date.isValid())
        return std::nullopt;
    return date.toSecsSinceEpoch();
}

std::optional<int> _yearFrom(const QList<std::optional<QString>> &texts)
{
    static const QRegularExpression fourDigitYear(QStringLiteral("(19|20)\\d{2}"));
    for (const std::optional<QString> &text : texts) {
        const QRegularExpressionMatch m = fourDigitYear.match(text.value_or(QString()));
        if (m.hasMatch())
            return m.captured(0).toInt();
    }
    return std::nullopt;
}

std::optional<double> _movieRating(const HomeGenrePayloadItem &item)
{
    if (item.rating && *item.rating > 0)
        return std::clamp(*item.rating, 0.0, 10.0);
    if (!item.rating5based)
        return std::nullopt;
    bool ok = false;
    double value = item.rating5based->trimmed().toDouble(&ok);
    if (!ok || std::isnan(value) || value <= 0)
        return std::nullopt;
    if (value <= 5)
        value *= 2;
    return std::clamp(value, 0.0, 10.0);
}

HomeGenrePayloadItem homeGenrePayloadItem(const Movie &movie, const QJsonValue &siblingCategoryIds, const QJsonValue &matchKey)
{
    HomeGenrePayloadItem item;
    item.added = movie.added;
    item.categoryId = movie.categoryId;
    item.genre = movie.genre;
    item.id = movie.streamId;
    item.matchTitle = _matchKeyTitle(matchKey);
    item.matchYear = _matchKeyYear(matchKey);
    item.name = movie.name;
    if (movie.rating && *movie.rating > 0)
        item.rating = movie.rating;
    item.rating5based = movie.rating5based;
    item.releaseDate = movie.releaseDate;
    item.siblingCategoryIds = _stringListFromRaw(siblingCategoryIds);
    if (movie.tmdbId && *movie.tmdbId >= 1)
        item.tmdbId = movie.tmdbId;
    item.year = movie.year;
    return item;
}

HomeGenrePayloadItem homeGenrePayloadItem(const Series &series, const QJsonValue &siblingCategoryIds, const QJsonValue &matchKey)
{
    HomeGenrePayloadItem item;
    item.categoryId = series.categoryId;
    item.genre = series.genre;
    item.id = series.seriesId;
    item.matchTitle = _matchKeyTitle(matchKey);
    item.matchYear = _matchKeyYear(matchKey);
    item.name = series.name;
    item.ratingText = series.rating;
    item.releaseDate = series.releaseDate;
    item.siblingCategoryIds = _stringListFromRaw(siblingCategoryIds);
    if (series.tmdbId && *series.tmdbId >= 1)
        item.tmdbId = series.tmdbId;
    item.year = series.year;
    return item;
}

QJsonObject homeGenreComputation(const HomeGenreComputationInput &input)
{
    QHash<QString, QStringList> memo;
    const Families movieFamilies{memo, input.movieCategories};
    const Families seriesFamilies{memo, input.seriesCategories};
    const Affinity movieAffinity = scoreMovieGenres(input.history, input.movies, movieFamilies);
    const Affinity seriesAffinity = scoreSeriesGenres(input.history, input.series, seriesFamilies);
    const QJsonArray movieScores = _sortedGenreScoreRows(movieAffinity.counts, DiscoveryContentKind::movie);
    const QJsonArray seriesScores = _sortedGenreScoreRows(seriesAffinity.counts, DiscoveryContentKind::series);
    const QJsonArray moviePool = _rotatedGenreFamilyPool(movieScores, DiscoveryContentKind::movie, input.periodIndex);
    const QJsonArray seriesPool = _rotatedGenreFamilyPool(seriesScores, DiscoveryContentKind::series, input.periodIndex);

    QJsonArray rows = recommendationRows(input.movies, movieFamilies, moviePool, movieAffinity.watched, input.language,
                                         input.moviePopularity, input.periodIndex, DiscoveryContentKind::movie);
    for (const QJsonValue &row :
         recommendationRows(input.series, seriesFamilies, seriesPool, seriesAffinity.watched, input.language,
                            input.seriesPopularity, input.periodIndex, DiscoveryContentKind::series))
        rows.append(row);
    return QJsonObject{{QStringLiteral("movieScores"), movieScores},
                       {QStringLiteral("seriesScores"), seriesScores},
                       {QStringLiteral("watchedMovieIds"), idsJson(movieAffinity.watchedOrder)},
                       {QStringLiteral("watchedSeriesIds"), idsJson(seriesAffinity.watchedOrder)},
                       {QStringLiteral("rows"), rows}};
}

QJsonObject homeGenreComputationInBackground(const QJsonObject &input)
{
    HomeGenreComputationInput in;
    if (input.contains(QStringLiteral("lang")))
        in.language = valueText(input.value(QStringLiteral("lang")));
    in.movies = _moviePayloadItemsFromRaw(input.value(QStringLiteral("movies")));
    in.series = _seriesPayloadItemsFromRaw(input.value(QStringLiteral("series")));
    in.movieCategories = _stringMapFromRaw(input.value(QStringLiteral("movieCategories")));
    in.seriesCategories = _stringMapFromRaw(input.value(QStringLiteral("seriesCategories")));
    in.history = _historyPayloadItemsFromRaw(input.value(QStringLiteral("history")));
    in.moviePopularity = _genrePopularityEntriesFromRaw(input.value(QStringLiteral("moviePopularity")));
    in.seriesPopularity = _genrePopularityEntriesFromRaw(input.value(QStringLiteral("seriesPopularity")));
    in.periodIndex = int(_readIntValue(input.value(QStringLiteral("periodIndex"))));
    return homeGenreComputation(in);
}

} // namespace tavoro

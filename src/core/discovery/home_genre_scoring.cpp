/*
 * Turns loosely written catalogue fields into genre families and sortable numbers for the rails.
 * Genre texts and category names are split, cleaned and mapped to family keys, and
 * HomeGenreFamilies remembers the outcome per genre text and category set. Family counts handed in
 * become ordered rows, which are then padded and turned by the period index to form the pool.
 * Separately, rating, date, TMDB match and language fit are gathered into score parts, and
 * homeGenreRailScore weighs them into one number with the watched state. Unreadable dates and
 * ratings count as zero in those parts.
 */
#include "home_genre_scoring.h"

#include "core/models/preferred_language_ranking.h"
#include "core/models/title_normalization.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

// Entries are lower case, so a word must be lower-cased or normalised before it is looked up here.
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

// The list must not be empty, since the remainder by zero is undefined; _rotateRowWindow passes
// only lists longer than a rail.
QList<qint64> rotateLeft(const QList<qint64> &ids, qint64 by)
{
    const qsizetype n = ids.size();
    qint64 offset = by % n;
    // The remainder keeps the sign of a negative turn: -9 over 20 ids gives -9, which becomes 11.
    if (offset < 0)
        offset += n;
    if (offset == 0)
        return ids;
    return ids.mid(offset) + ids.mid(0, offset);
}

} // namespace

// The limit counts labels looked at, not families found: a fourth label is not read even when the
// first three map to no family. Labels that share a family add it once.
QStringList HomeGenreFamilies::fromLabels(const QStringList &labels) const
{
    QStringList families;
    for (qsizetype i = 0; i < labels.size() && i < homegenre::maxFamiliesPerTitle; ++i) {
        const std::optional<QString> key = discoveryGenreFamilyKey(labels.at(i));
        if (key && !families.contains(*key))
            families.append(*key);
    }
    return families;
}

// An id without a known name gives no families. Category names go through the same label memo as
// genre texts.
QStringList HomeGenreFamilies::ofCategory(const QString &id)
{
    const auto it = m_categoryNames.constFind(id);
    if (it == m_categoryNames.cend())
        return {};
    return fromLabels(_genreLabelsFrom(*it, m_memo));
}

// The title's own category comes first and siblings only fill the places left.
QStringList HomeGenreFamilies::fromCategories(const std::optional<QString> &categoryId, const QStringList &siblings)
{
    QStringList families;
    if (categoryId)
        families = ofCategory(*categoryId);
    for (const QString &sibling : siblings) {
        if (families.size() >= homegenre::maxFamiliesPerTitle)
            break;
        for (const QString &key : ofCategory(sibling))
            if (!families.contains(key))
                families.append(key);
    }
    // The limit is tested before each sibling, and one sibling can bring up to three families, so
    // two plus three would make five without this cut.
    return families.mid(0, homegenre::maxFamiliesPerTitle);
}

QStringList HomeGenreFamilies::of(const HomeGenrePayloadItem &item)
{
    // thousands of titles share a few genre texts and categories: each is worked out once
    if (item.genre) {
        auto known = m_byGenre.constFind(*item.genre);
        if (known == m_byGenre.cend()) {
            const QStringList labels = _genreLabelsFrom(item.genre, m_memo);
            // No labels at all is stored as nullopt and sends the title on to its categories.
            // Labels that map to no family are stored as an empty list, which is returned as the
            // answer without consulting the categories.
            known = m_byGenre.insert(*item.genre, labels.isEmpty() ? std::nullopt : std::optional(fromLabels(labels)));
        }
        if (*known)
            return **known;
    }
    // Each id is preceded by its length, so ids that contain the separators cannot be confused:
    // category "a|1:b" alone gives "5:a|1:b", while "a" with sibling "b" gives "1:a|1:b". A
    // missing category is "-", which no length can begin with.
    QString categoryKey = item.categoryId ? QString::number(item.categoryId->size()) + QLatin1Char(':') + *item.categoryId
                                          : QStringLiteral("-");
    for (const QString &sibling : item.siblingCategoryIds)
        categoryKey += QLatin1Char('|') + QString::number(sibling.size()) + QLatin1Char(':') + sibling;
    auto known = m_byCategories.constFind(categoryKey);
    if (known == m_byCategories.cend())
        known = m_byCategories.insert(categoryKey, fromCategories(item.categoryId, item.siblingCategoryIds));
    return *known;
}

// A number loses its fraction, so 3.9 gives 3, whereas the text "3.9" is no whole number and gives
// none.
std::optional<qint64> homeGenreRowScore(const QJsonValue &value)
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

// Stop words are dropped one by one and the rest is re-cased: "[FR] drama" loses its brackets,
// then "FR", and leaves "Drama". Words of one or two letters are put in capitals.
std::optional<QString> _cleanGenreLabel(const QString &part)
{
    static const QRegularExpression punctuation(QStringLiteral("[\\[\\]\\(\\)_\\-.]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString text = part;
    // The added spaces make "Action&Adventure" three words instead of one.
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
    // The stop list is tried again on the normalised text, because the loop above compared only
    // lower-cased spellings. The length test also uses this form, not the label as displayed.
    const QString key = normalizeForComparison(kept.join(QLatin1Char(' ')).trimmed());
    if (key.size() < 3 || stopWords().contains(key))
        return std::nullopt;
    for (QString &word : kept)
        word = word.size() <= 2 ? word.toUpper() : word.left(1).toUpper() + word.mid(1).toLower();
    return kept.join(QLatin1Char(' '));
}

// The memo is keyed by the trimmed text and also holds empty results, so a text without usable
// labels is not split again. Labels equal after normalisation appear once, in the spelling met
// first.
QStringList _genreLabelsFrom(const std::optional<QString> &text, QHash<QString, QStringList> &memo)
{
    if (!text)
        return {};
    const QString trimmed = text->trimmed();
    if (homeGenreIsNullText(trimmed))
        return {};
    if (const auto it = memo.constFind(trimmed); it != memo.cend())
        return *it;
    // A hyphen does not separate labels, so "Sci-Fi" reaches the cleaning as one part.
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
    // QHash iterates in no fixed order, so the final comparison by key is what makes equal counts
    // and ranks come out the same on each run.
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

// Rows are taken in the order given and are expected best first, because reading stops once the
// pool is full. Rows without a key, with a score below 1 or with a repeated key take no place.
QJsonArray _rotatedGenreFamilyPool(const QJsonArray &rows, DiscoveryContentKind kind, int periodIndex)
{
    QList<QJsonObject> pool;
    QSet<QString> inPool;
    for (const QJsonValue &value : rows) {
        if (pool.size() >= homegenre::poolSize)
            break;
        const QJsonObject row = value.toObject();
        const QString key = homeGenreValueText(row.value(QStringLiteral("familyKey")));
        if (key.isEmpty())
            continue;
        const std::optional<qint64> score = homeGenreRowScore(row.value(QStringLiteral("score")));
        if (!score || *score < 1 || inPool.contains(key))
            continue;
        inPool.insert(key);
        pool.append(QJsonObject{{QStringLiteral("familyKey"), key}, {QStringLiteral("score"), *score}});
    }
    // Padding enters with score 0. "action" and "comedy" may occur again in the editorial list,
    // and the inPool test skips the repeat.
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
        // With five families the starts run 0, 2, 4, 1, 3 over successive periods, so each family
        // leads once in five. Period -1 gives -2, corrected to 3 below.
        offset = (2 * qint64(periodIndex)) % n;
        if (offset < 0)
            offset += n;
    }
    for (qsizetype i = 0; i < n; ++i)
        out.append(pool.at((offset + i) % n));
    return out;
}

// The whole list comes back, turned but not cut. With 40 ids, period 1 begins at index 9, so its
// first 18 places share nine ids with those of period 0. The product is widened to 64 bits so a
// large index cannot overflow.
QList<qint64> _rotateRowWindow(const QList<qint64> &ids, int periodIndex)
{
    if (ids.size() <= homegenre::railSize)
        return ids;
    return rotateLeft(ids, 9 * qint64(periodIndex));
}

// Gives epoch seconds for dates and for numeric timestamps. A bare year such as "2021" is a plain
// number too and comes back as 2021, the same small value the year fallback in the score parts
// uses.
std::optional<qint64> _catalogDateScore(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (homeGenreIsNullText(trimmed))
        return std::nullopt;
    bool ok = false;
    const qint64 n = trimmed.toLongLong(&ok);
    if (ok && n > 0)
        return n <= 100'000'000'000LL ? n : n / 1000;
    QDateTime date = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(trimmed, Qt::ISODate);
    // a date (or a time) without its offset is read in UTC, not in the zone the app runs in: the
    // same catalogue ranks the same on every machine, and beside the epoch numbers of others
    if (date.isValid() && date.timeSpec() == Qt::LocalTime)
        date = QDateTime(date.date(), date.time(), Qt::UTC);
    if (!date.isValid()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            date = day.startOfDay(Qt::UTC);
    }
    if (!date.isValid())
        return std::nullopt;
    return date.toSecsSinceEpoch();
}

// The order of the texts is their priority: the first one holding a year decides. A missing text
// reads as empty and is passed over.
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

// A rating of zero or less counts as absent and lets the five-based text speak instead.
std::optional<double> _movieRating(const HomeGenrePayloadItem &item)
{
    if (item.rating && *item.rating > 0)
        return std::clamp(*item.rating, 0.0, 10.0);
    if (!item.rating5based)
        return std::nullopt;
    bool ok = false;
    double value = item.rating5based->trimmed().toDouble(&ok);
    // The text "nan" parses successfully and would pass the comparison with zero, so it is refused
    // by name.
    if (!ok || std::isnan(value) || value <= 0)
        return std::nullopt;
    // Values up to 5 are doubled, so "4.2" gives 8.4; a larger one such as "7.5" is taken as
    // already out of ten.
    if (value <= 5)
        value *= 2;
    return std::clamp(value, 0.0, 10.0);
}

HomeGenreScoreParts homeGenreScoreParts(const HomeGenrePayloadItem &item, bool series, const QString &language)
{
    HomeGenreScoreParts parts = homeGenreScorePartsBesideLanguage(item, series);
    parts.languageBoost = vodCatalogLanguageBoost(language, item.name);
    return parts;
}

// Series take their date from the release date only, movies from the added date first. A year is
// the last resort for both.
HomeGenreScoreParts homeGenreScorePartsBesideLanguage(const HomeGenrePayloadItem &item, bool series)
{
    HomeGenreScoreParts parts;
    std::optional<qint64> date;
    if (series) {
        if (item.ratingText) {
            bool ok = false;
            const double parsed = item.ratingText->toDouble(&ok);
            if (ok && !std::isnan(parsed))
                parts.rating = std::clamp(parsed, 0.0, 10.0);
        }
        date = _catalogDateScore(item.releaseDate);
    } else {
        parts.rating = _movieRating(item).value_or(0);
        date = _catalogDateScore(item.added);
        if (!date)
            date = _catalogDateScore(item.releaseDate);
    }
    // The bare year stands in as the date itself. In the rail score 2021 adds about 0.00002 and an
    // epoch of 1700000000 adds 17, so such titles order by year among themselves but gain almost
    // nothing against dated ones.
    if (!date)
        if (const std::optional<int> year = _yearFrom({item.year, item.releaseDate}))
            date = *year;
    parts.tmdb = item.tmdbId.has_value();
    parts.date = date.value_or(0);
    return parts;
}

// Rating dominates: 7.5 gives 750, a boost of 20 gives 7, a TMDB match 32 and a date of 1700000000
// gives 17, together 806, or -9194 once watched. A tenth of a rating point weighs as much as a
// billion seconds of date.
double homeGenreRailScore(const HomeGenreScoreParts &parts, bool watched)
{
    return (watched ? homegenre::watchedPenalty : 0) + parts.rating * 100 + parts.languageBoost * 0.35 +
           (parts.tmdb ? homegenre::tmdbBonus : 0) + double(parts.date) / 100'000'000.0;
}

} // namespace tavoro

// The scoring rules of the home genre rails: genre labels and families of a title, the family
// scores and the weekly pool of five families, and the score that orders a rail's titles.
#pragma once

#include "discovery_genre_families.h"
#include "home_genre_payload.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

namespace homegenre {
inline constexpr int poolSize = 5;
inline constexpr int minRailTitles = 6;
inline constexpr int railsPerKind = 2;
inline constexpr int railSize = 18;
inline constexpr int maxFamiliesPerTitle = 3;
inline constexpr double watchedPenalty = -10000;
inline constexpr double tmdbBonus = 32;
} // namespace homegenre

// ---- labels and families
// Display labels of a genre field or category name ("Action & Adventure / Sci-Fi" ->
// "Action And Adventure", "Sci FI"); stop words such as "vod" or "films" give nothing.
std::optional<QString> _cleanGenreLabel(const QString &part);
QStringList _genreLabelsFrom(const std::optional<QString> &text, QHash<QString, QStringList> &memo);

// The families of a title: of its own genre field, else of its category and sibling categories
// (at most three); the memo of labels lives as long as this.
class HomeGenreFamilies {
public:
    explicit HomeGenreFamilies(const QHash<QString, QString> &categoryNames) : m_categoryNames(categoryNames) {}
    QStringList of(const HomeGenrePayloadItem &item);

private:
    QStringList fromLabels(const QStringList &labels) const;
    QStringList ofCategory(const QString &id);
    QStringList fromCategories(const std::optional<QString> &categoryId, const QStringList &siblings);

    const QHash<QString, QString> &m_categoryNames;
    QHash<QString, QStringList> m_memo;
    QHash<QString, std::optional<QStringList>> m_byGenre;
    QHash<QString, QStringList> m_byCategories;
};

// ---- scores and pools
// Families with a count above 0: higher count, then editorial rank, then key.
QJsonArray _sortedGenreScoreRows(const QHash<QString, int> &counts, DiscoveryContentKind kind);
// Up to five {"familyKey", "score"} rows, padded with "action", "comedy" and the editorial
// order, turned left by two places per period when it holds three or more.
QJsonArray _rotatedGenreFamilyPool(const QJsonArray &rows, DiscoveryContentKind kind, int periodIndex);
// A pool or score row's "score" as an integer (a text parsed); none when unreadable.
std::optional<qint64> homeGenreRowScore(const QJsonValue &value);
QList<qint64> _rotateRowWindow(const QList<qint64> &ids, int periodIndex);
std::optional<qint64> _catalogDateScore(const std::optional<QString> &text);
std::optional<int> _yearFrom(const QList<std::optional<QString>> &texts);
std::optional<double> _movieRating(const HomeGenrePayloadItem &item);

// What a title's rail score is made of, apart from whether the profile watched it.
struct HomeGenreScoreParts {
    double rating{0};
    int languageBoost{0};
    bool tmdb{false};
    qint64 date{0};
};
HomeGenreScoreParts homeGenreScoreParts(const HomeGenrePayloadItem &item, bool series, const QString &language);
// The same without the language fit (languageBoost 0), the costly part: it reads only the name.
HomeGenreScoreParts homeGenreScorePartsBesideLanguage(const HomeGenrePayloadItem &item, bool series);
// Rating, language fit, TMDB match and date; a watched title falls behind every other.
double homeGenreRailScore(const HomeGenreScoreParts &parts, bool watched);

} // namespace tavoro

// The must-watch rail: a bounded shortlist fed while a discovery computation streams the
// catalogue, the weekly seeded pick from it, and the cut against rails already on the page.
#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavoro {

struct MustWatchRecord {
    qint64 id{0};
    QString name;
    double score{0};
    // Compares name and score as well as id, which is what lets the shortlist tell a vetted record
    // from another one with its id.
    bool operator==(const MustWatchRecord &) const = default;
};

namespace mustwatch {
inline constexpr int keep = 600;
// Twice keep, so after a full truncation 600 more records must come in before the next sort.
inline constexpr int truncateAt = 1200;
inline constexpr double ratingFloor = 6.5;
inline constexpr double unratedRating = 6.5;
inline constexpr double ratingCap = 8.5;
// Also the most points that recency can add: a title of the current year gets 20, one of 20 years
// or more gets none.
inline constexpr int ageWindow = 20;
inline constexpr double tmdbBonus = 5;
// Only this many of the best scores enter the shuffle, so a lower-ranked title cannot be drawn.
inline constexpr int pickPool = 150;
inline constexpr int defaultRailSize = 45;
inline constexpr int shownRailSize = 30;
} // namespace mustwatch

class DiscoveryMustWatchShortlist {
public:
    DiscoveryMustWatchShortlist(int currentYear, QStringList preferredLanguages);

    void offer(bool linkedToTmdb, qint64 id, const QString &name, std::optional<double> rating, std::optional<int> year);
    // Truncates, then the kept records best first.
    QList<MustWatchRecord> candidates();
    std::optional<double> cutOff() const { return m_cutOff; }
    // Between truncations this also counts records that have not had the language test.
    qsizetype size() const { return m_candidates.size(); }

    static bool _byScore(const MustWatchRecord &a, const MustWatchRecord &b);

private:
    void _truncate();
    bool passesLanguage(const MustWatchRecord &record) const;

    int m_currentYear;
    QStringList m_preferredLanguages;
    // True when at least one language is preferred and all of them use Latin script; ambiguous
    // titles with no Latin letters are then refused.
    bool m_allLatin{false};
    QList<MustWatchRecord> m_candidates;
    QSet<qint64> m_vetted; // ids of vetted records; the record must also match exactly
    QList<MustWatchRecord> m_vettedRecords;
    // The score of the last kept record; empty until a truncation has kept the full 600.
    std::optional<double> m_cutOff;
};

QList<qint64> pickDiscoveryMustWatchIds(const QList<MustWatchRecord> &candidates, const QSet<qint64> &excludedIds,
                                        const QSet<QString> &watchedTitleKeys, int count, const QString &language,
                                        qint64 seed);

qint64 discoveryMustWatchWeek(const QDateTime &time);

// Keeps the order of mustWatch and compares only with shownElsewhere, so repeats within mustWatch
// itself stay.
template<typename T>
QList<T> discoveryMustWatchShown(const QList<T> &mustWatch, const QList<T> &shownElsewhere,
                                 const std::function<qint64(const T &)> &idOf,
                                 const std::function<std::optional<qint64>(const T &)> &tmdbIdOf)
{
    QSet<qint64> shownIds;
    // Kept apart from the catalogue ids because the same title can appear under two catalogue ids
    // and share only its TMDB id.
    QSet<qint64> shownTmdb;
    for (const T &item : shownElsewhere) {
        shownIds.insert(idOf(item));
        // A missing or non-positive TMDB id is no identity; storing 0 would make unrelated
        // unlinked titles match each other.
        if (const auto tmdb = tmdbIdOf(item); tmdb && *tmdb > 0)
            shownTmdb.insert(*tmdb);
    }
    QList<T> out;
    for (const T &item : mustWatch) {
        if (out.size() >= mustwatch::shownRailSize)
            break;
        if (shownIds.contains(idOf(item)))
            continue;
        const auto tmdb = tmdbIdOf(item);
        if (tmdb && *tmdb > 0 && shownTmdb.contains(*tmdb))
            continue;
        out.append(item);
    }
    return out;
}

} // namespace tavoro

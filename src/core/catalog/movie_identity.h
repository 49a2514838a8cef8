#pragma once

// What grouping knows about one film or show title (keys, year, sequel and part numbers, alias
// titles in brackets) and when two such identities name the same film. Series reuse the record.

#include "core/models/movie.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace tavoro {

struct MovieIdentity {
    std::optional<qint64> tmdbId;
    QString key;
    QString relaxedKey;
    std::optional<QString> year;
    // Insertion-ordered, no repeats.
    QStringList matchKeys;
    QStringList bucketKeys;
    // Sorted, no repeats: identities are kept for every entry, so small sorted lists stand in
    // for hash sets.
    QStringList contentTokens;
    QStringList criticalOrdinals;
    // Index for index with matchKeys; empty for series.
    QList<QStringList> ordinalsByMatchKey;

    bool operator==(const MovieIdentity &) const = default;
};

MovieIdentity movieIdentity(const Movie &movie);
// Symmetric in its arguments.
// The steps films and series share: TMDB ids, years, equal keys, shared match keys and
// incompatible ordinals decide; none when the kind's own rules must go on.
std::optional<bool> identitiesDecidedByKeys(const MovieIdentity &a, const MovieIdentity &b);
bool movieIdentitiesCompatible(const MovieIdentity &a, const MovieIdentity &b);

namespace movieid {

// Tokens of a key, split at single spaces, empty ones dropped.
QStringList keyTokens(QStringView key);
bool isTitleStopWord(QStringView token);
bool isSignificant(QStringView token);

std::optional<QString> year4(const std::optional<QString> &text);
bool movieYearsCompatible(const std::optional<QString> &a, const std::optional<QString> &b);

std::optional<QString> ordinalValue(QStringView token);
// The same value without building a text: a view into the token or a static number text; empty
// for none.
QStringView ordinalValueView(QStringView token);
// "er", "ere", "ère", "re", "eme", "ème", "e".
bool isOrdinalSuffixWord(QStringView token);
// "part", "chapter", "episode", "volume" or none.
std::optional<QString> canonicalOrdinalMarker(QStringView token);
// The same as a static text; empty for none.
QStringView ordinalMarkerView(QStringView token);
std::optional<QString> nextOrdinalMarker(const QStringList &tokens, qsizetype i);
QStringList criticalMovieOrdinals(QStringView key);
bool criticalMovieOrdinalsCompatible(const MovieIdentity &a, const MovieIdentity &b);
bool canIgnoreSoloTailOneOrdinal(const MovieIdentity &a, const MovieIdentity &b);
QString movieKeyWithoutTrailingOne(QStringView key);
bool isLooseSagaNumber(const QStringList &tokens, qsizetype i);
QString relaxedMovieTitleKey(const QString &key);

QStringList movieTokenVariants(const QString &token);
QStringList movieSignificantTokensForKey(QStringView key);
QStringList movieBucketKeys(const QStringList &matchKeys);
QStringList movieContentTokens(const QStringList &matchKeys);
bool movieContentTokensCompatible(const QStringList &a, const QStringList &b);
// Content words decide only when each side has this many and shares this many; films then need
// the shared words to be a share of the smaller set, shows a share of the union.
inline constexpr qsizetype kMinContentTokens = 3;
inline constexpr double kMovieContentShare = 0.74;
inline constexpr double kSeriesContentShare = 0.82;
inline bool movieContentShareFits(qsizetype shared, qsizetype a, qsizetype b)
{
    return shared >= kMinContentTokens && double(shared) / double(std::min(a, b)) >= kMovieContentShare;
}
inline bool seriesContentShareFits(qsizetype shared, qsizetype a, qsizetype b)
{
    return shared >= kMinContentTokens && double(shared) / double(a + b - shared) >= kSeriesContentShare;
}
// Sorts and drops repeats.
void makeSortedSet(QStringList &list);
qsizetype sortedIntersectionSize(const QStringList &a, const QStringList &b);

bool isMovieAliasParenthetical(QStringView text);
// Bracket contents (trimmed) that pass the test, in order.
QStringList parentheticalAliases(QStringView title, bool (*isAlias)(QStringView));
QString titleWithoutAliasParentheticals(QStringView title, bool (*isAlias)(QStringView));
// Key of a title as grouping compares it: normalised clean title.
QString titleComparisonKey(QStringView title);
QStringList matchKeysFor(QStringView providerTitle, QStringView cleanedTitle, const QString &key,
                         const QString &relaxedKey, bool (*isAlias)(QStringView));

QString foldDiacritics(QStringView text);

}  // namespace movieid

}  // namespace tavoro

// How a careless catalogue title is matched to TMDB's: comparison form, query variants, title,
// movie and show scores, and the reading of labels that lost characters. Pure functions.
#pragma once

#include "core/models/tmdb_title.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

namespace tmdbmatch {
inline constexpr int maxQueries = 6;
inline constexpr double reliableWithoutYear = 118;
inline constexpr double reliableWithYear = 135;
inline constexpr double damagedLabelScore = 92;
inline constexpr qint64 lateReleaseDays = 30;
} // namespace tmdbmatch

QString _normalizeForMatch(const QString &text);
// The same for text in any script (the ASCII shortcut of _normalizeForMatch must agree with it).
QString _normalizeForMatchAnyScript(const QString &text);
QString _cleanSearchQuery(const QString &text);
QString _withoutTrailingProviderOne(const QString &text, bool yearKnown);
QString _withoutInnerSagaIndex(const QString &text);
QString _withoutLeadingSagaCode(const QString &text);
QStringList _parentheticalAliases(const QString &text);
QString _withoutParentheticals(const QString &text);
QStringList _movieSearchQueries(const QString &title, std::optional<int> year);
std::optional<int> _extractYear(const std::optional<QString> &text);
bool _sameLanguage(const QString &a, const QString &b);

double _scoreNormalizedTitle(const QString &candidate, const QString &query);
double _titleMatchScore(const TmdbMovie &movie, const QString &normalizedQuery);
double _scoreMovieMatch(const TmdbMovie &movie, const QString &normalizedQuery, std::optional<int> year);
double _scoreShowMatch(const TmdbShow &show, const QString &normalizedQuery, std::optional<int> year);

QString compactMatchKey(const QString &text);
QString _digitsOf(const QString &text);
bool _readsAsDamaged(const QString &label, const QString &title);
bool titleMatchesDamagedLabel(const QString &label, const QString &candidate, const QString &candidateAsReceived);
std::optional<QString> damagedLabelProbeQuery(const QString &label);
std::optional<QString> damagedLabelShortProbeQuery(const QString &label);

// A release date (year-month-day) more than 30 days after onlineSince.
bool tmdbReleasedLongAfter(const std::optional<QDateTime> &onlineSince, const std::optional<QString> &releaseDate);

} // namespace tavoro

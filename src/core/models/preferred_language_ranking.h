#pragma once

// Scores a provider title's language tags against one catalogue language or the viewer's
// ordered preferred languages, so versions in the viewer's languages come first.

#include "fuzzy_search.h"
#include "movie.h"
#include "series.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavoro {

QString titleForCatalogSearch(QStringView name);
// The same when the clean title of the trimmed name (normalizeVodTitle) is known already.
QString titleForCatalogSearch(QStringView name, QStringView cleanTitleOfTrimmedName);

int vodCatalogLanguageBoost(QStringView language, QStringView name);
int vodCatalogLanguageBoostFromTags(QStringView language, const QStringList &tags);
int vodCatalogPreferredLanguageBoost(const QStringList &preferred, QStringView name);
int vodCatalogPreferredLanguageBoostFromTags(const QStringList &preferred, const QStringList &tags);

QList<Movie> pickTopMoviesByCatalogLanguage(const QList<Movie> &movies, QStringView language);
QList<Series> pickTopSeriesByCatalogLanguage(const QList<Series> &series, QStringView language);

QList<SearchResult<Movie>> prioritizeMovieSearchByPreferredLanguages(const QList<SearchResult<Movie>> &results,
                                                                     const QStringList &preferred);
QList<SearchResult<Series>> prioritizeSeriesSearchByPreferredLanguages(const QList<SearchResult<Series>> &results,
                                                                       const QStringList &preferred);

QStringList preferredLanguageBaseCodes(const QStringList &preferred);
// Negative when a goes first: search score unless within 0.035, then language boost, then id.
int compareFuzzyThenLanguageBoost(int boostA, int boostB, qint64 idA, qint64 idB, double scoreA, double scoreB);

}  // namespace tavoro

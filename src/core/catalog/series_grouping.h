#pragma once

// The provider's series list as one group per show, like movie grouping with stricter word
// tests: a veto on differing numbers or leading single letters, no added-date rule.

#include "core/models/catalog_profile_preferences.h"
#include "catalog_group_rows.h"
#include "catalog_variant_score.h"
#include "movie_identity.h"
#include "core/models/series.h"
#include "core/models/title_normalization.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <span>
#include <vector>

namespace tavoro {

QList<CanonicalCatalogGroup<Series>> canonicalSeriesGroups(const QList<Series> &series,
                                                           const CatalogProfilePreferences &prefs);
QList<Series> canonicalSeries(const QList<Series> &series, const CatalogProfilePreferences &prefs);
// The same groups as rows of one list (see CatalogGroupRows), moving the shows into them.
// representativeTitles, when given, receives normalizeVodTitle of each group's representative's
// name (its tags left out).
CatalogGroupRows<Series> canonicalSeriesGroupRows(QList<Series> &&series, const CatalogProfilePreferences &prefs,
                                                  std::vector<NormalizedTitleText> *representativeTitles = nullptr);

MovieIdentity seriesIdentity(const Series &series);
bool seriesIdentitiesCompatible(const MovieIdentity &a, const MovieIdentity &b);

namespace seriesgrouping {

bool isSeriesAliasParenthetical(QStringView text);
QStringList seriesBucketKeys(const QStringList &matchKeys);
QStringList seriesContentTokens(const QStringList &matchKeys);
bool seriesContentTokensCompatible(const QStringList &a, const QStringList &b);
bool seriesFuzzyShortTokensVetoed(QStringView keyA, QStringView keyB);
Series seriesWithBestArtwork(const Series &first, std::span<const Series> variants);
inline Series seriesWithBestArtwork(const Series &first, const QList<Series> &variants)
{
    return seriesWithBestArtwork(first, std::span<const Series>(variants.constData(), size_t(variants.size())));
}

}  // namespace seriesgrouping

}  // namespace tavoro

// Film and show names as providers write them: cleaning, years, tags, comparison keys and the
// quality and language signals read from them.

#include "core/catalog/catalog_variant_score.h"
#include "core/catalog/movie_identity.h"
#include "core/models/letter_folding.h"
#include "core/models/title_normalization.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto parts = fuzz::texts(data, size, 2);
    const QString &raw = parts[0];
    const NormalizedTitle normalized = normalizeVodTitle(raw);
    year4Value(normalized.year);
    const QString key = normalizeForComparison(raw);
    const QString otherKey = normalizeForComparison(parts[1]);
    titlesRepresentSameFilm(key, otherKey, normalized.year, titleYear4(parts[1]));
    titleForTmdbSearch(raw);
    movieid::titleComparisonKey(raw);
    movieid::movieSignificantTokensForKey(key);
    movieid::criticalMovieOrdinals(key);
    movieid::relaxedMovieTitleKey(key);
    foldedTitleKey(raw);
    detectCatalogVariantSignals(raw);
    return 0;
}

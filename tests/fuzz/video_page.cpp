// The video site's search results page: the initial-data object, its renderers, the regular
// expression fallback, and the scoring of what was read.

#include "core/tmdb/trailer_resolver.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString page = QString::fromUtf8(fuzz::bytes(data, size));
    const QList<YoutubeSearchResult> results = _parseSearchResults(page);
    fuzz::check(results.size() <= trailer::maxSearchResults, "at most 12 results");
    for (const YoutubeSearchResult &r : results) {
        fuzz::check(isValidYoutubeVideoId(r.videoId), "every result has a video id");
        fuzz::check(!r.title.trimmed().isEmpty(), "every result has a title");
    }
    pickYoutubeSearchTrailer(results, QStringLiteral("fr-FR"), page.left(40), page.mid(40, 10));
    if (const auto object = _extractJsonObjectAfter(page, 0))
        fuzz::check(object->startsWith(QLatin1Char('{')) && object->endsWith(QLatin1Char('}')), "an object is braced");
    normalizedTrailerText(page.left(200));
    return 0;
}

// The home rows the app stored and reads back at the next start (the genre result file, the
// cached genre, because-you-watched and trending rows), and the loosely typed input of the genre
// rail computation.

#include "core/discovery/because_you_watched.h"
#include "core/discovery/home_genre_computation.h"
#include "core/discovery/trending_match.h"
#include "core/discovery/trending_match_cache.h"
#include "core/home/home_genre_rows.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

namespace {

// One object is tried as each kind of stored row in turn, since the readers do not depend on each
// other and the same object may pass as more than one kind. Writing and reading again only has to
// succeed; the two rows are not compared.
void readStoredRow(const QJsonObject &object)
{
    if (const auto row = _genreRowFromJson(object, QStringLiteral("en-US")))
        fuzz::check(_genreRowFromJson(_genreRowToJson(*row), QStringLiteral("en-US")).has_value(), "a written genre row reads back");
    if (const auto row = _rowFromJson(object))
        fuzz::check(_rowFromJson(_rowToJson(*row)).has_value(), "a written because-you-watched row reads back");
    // The results are dropped: these two readers only have to return for whatever object they get.
    _matchedTrendingMovieFromCacheJson(object);
    _matchedTrendingShowFromCacheJson(object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (doc.isObject()) {
        const QJsonObject object = doc.object();
        const _HomeGenreDiskResult result = _diskResultFromRaw(object, QStringLiteral("fr-FR"));
        for (const HomeGenreRecommendationRow &row : result.rows)
            fuzz::check(!row.movies.isEmpty() || !row.series.isEmpty(), "a stored genre row has titles");
        // The same object serves as the input of the computation. An output without "rows" gives
        // an empty array here, so the loop then checks nothing.
        const QJsonObject out = homeGenreComputationInBackground(object);
        for (const QJsonValue &row : out.value(QStringLiteral("rows")).toArray())
            fuzz::check(row.toObject().value(QStringLiteral("ids")).toArray().size() <= homegenre::railSize,
                        "a rail holds at most 18 titles");
        readStoredRow(object);
    }
    // A document holds an object or an array, so this loop does nothing after the branch above,
    // nor after a failed parse. In [{}, 3] the 3 is skipped.
    for (const QJsonValue &v : doc.array())
        if (v.isObject())
            readStoredRow(v.toObject());
    return 0;
}

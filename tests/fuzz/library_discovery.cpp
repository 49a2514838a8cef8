// The stored discovery result of a library (films or shows), read back at the next start, and
// the loosely written film records inside it feeding the discovery picks.

#include "core/library/discovery_result_file.h"
#include "core/library/discovery_rows.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "fuzz_support.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (!doc.isObject())
        return 0;
    // An object without usable rows is fine here: the checks below hold for empty lists too.
    const LibraryDiscoveryRows<Movie> rows = libraryDiscoveryRowsFromJson<Movie>(doc.object());
    for (const LibraryGenreRail<Movie> &rail : rows.rails)
        fuzz::check(!rail.genre.isEmpty() && !rail.items.isEmpty(), "a stored rail has a label and titles");
    // The round trip compares how many rails and must-watch films come back, not the films
    // themselves.
    const LibraryDiscoveryRows<Movie> back = libraryDiscoveryRowsFromJson<Movie>(
        libraryDiscoveryResultJson(QStringLiteral("s"), QString(), QString(), rows));
    fuzz::check(back.rails.size() == rows.rails.size() && back.mustWatch.size() == rows.mustWatch.size(),
                "a written result reads back");
    // The same JSON is read once more with the other record type, as the reader is a template over
    // it.
    for (const LibraryGenreRail<Series> &rail : libraryDiscoveryRowsFromJson<Series>(doc.object()).rails)
        fuzz::check(!rail.genre.isEmpty() && !rail.items.isEmpty(), "a stored series rail has a label and shows");
    LibraryDiscoveryInput input;
    // The two lists are joined as they are, so a film that stands in both goes into the input
    // twice and the picks have to cope with duplicates.
    for (const Movie &m : rows.mustWatch + rows.newArrivals)
        input.items.append(libraryDiscoveryItem(m));
    const LibraryDiscoveryPicks picks = computeLibraryDiscoveryPicks(input);
    // These limits hold however many films the stored result brought in.
    fuzz::check(picks.newArrivals.size() <= 30 && picks.mustWatch.size() <= 45 && picks.rails.size() <= 8,
                "the rows keep their sizes");
    return 0;
}

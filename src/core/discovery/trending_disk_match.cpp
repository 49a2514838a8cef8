/*
 * Runs a trending match against catalogue files and returns the full record for each match.
 * Matching works on light records and yields ids; a shared helper then collects those ids, reads
 * their records from the canonical file in one call and joins them back in match order. Films and
 * shows differ only in the index they build and the id field they read by.
 */
#include "trending_disk_match.h"

#include "trending_catalog_rows.h"
#include "trending_match.h"

#include "core/catalog_store/catalog_file_readers.h"
#include "core/models/json_read.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>

namespace tavoro {

namespace {

// matchFn(catalogueSize) matches the payload and says how many titles it read.
template<typename MatchFn>
QJsonArray matchFromDisk(const TrendingDiskArgs &args, const char *what, const QString &idKey, MatchFn matchFn)
{
    QElapsedTimer watch;
    watch.start();
    // Filled in by matchFn, so it is valid only after that call.
    qsizetype catalogue = 0;
    const QJsonArray matches = matchFn(catalogue);
    const bool scoring = !args.scoringPath.isEmpty() && QFileInfo::exists(args.scoringPath);
    // Logged before the read-back, so the time covers matching alone.
    qDebug().noquote() << QStringLiteral("[CATALOG] trending %1 match: %2ms catalog=%3 source=%4")
                              .arg(QLatin1String(what))
                              .arg(watch.elapsed())
                              .arg(catalogue)
                              .arg(scoring ? QStringLiteral("scoring") : QStringLiteral("canonical"));
    if (matches.isEmpty())
        return {};
    // A set, since several trending titles may match one catalogue entry; the loop below still
    // gives each of them its own row.
    QSet<qint64> ids;
    for (const QJsonValue &m : matches)
        ids.insert(jsonWholeNumber(m.toObject().value(QStringLiteral("iptvId"))).value_or(0));
    const QHash<qint64, QJsonObject> records = readCatalogJsonlByIds(args.canonicalPath, idKey, ids);
    QJsonArray out;
    for (const QJsonValue &m : matches) {
        const QJsonObject match = m.toObject();
        const qint64 id = jsonWholeNumber(match.value(QStringLiteral("iptvId"))).value_or(0);
        const auto it = records.constFind(id);
        if (it == records.constEnd())
            continue; // the record vanished between matching and read-back
        out.append(QJsonObject{{"tmdbIndex", match.value(QStringLiteral("tmdbIndex"))}, {"iptv", *it}});
    }
    return out;
}

} // namespace

QJsonArray _matchTrendingMoviesFromDisk(const TrendingDiskArgs &args)
{
    // the file is read a film at a time and only the films that can answer are kept: the
    // whole catalogue is already in memory for the home page while this runs
    return matchFromDisk(args, "movies", QStringLiteral("stream_id"), [&args](qsizetype &catalogue) {
        const auto films = movieMatchSourceFromDisk(args.canonicalPath, args.scoringPath, args.hiddenCategoryIds);
        // The count restarts with every pass, because the index builder may walk the source more
        // than once. Two passes over 500 films report 500, not 1000.
        const auto counted = [&](const std::function<void(const Movie &)> &visit) {
            catalogue = 0;
            films([&](const Movie &movie) {
                ++catalogue;
                visit(movie);
            });
        };
        return matchTrendingMoviesWith(trendingMovieIndexFor(counted, args.tmdbPayload), args.tmdbPayload, args.languages);
    });
}

QJsonArray _matchTrendingShowsFromDisk(const TrendingDiskArgs &args)
{
    return matchFromDisk(args, "shows", QStringLiteral("series_id"), [&args](qsizetype &catalogue) {
        // Unlike films, all visible series are held in memory while the index is built.
        const QList<Series> records = seriesMatchRecordsFromDisk(args.canonicalPath, args.scoringPath, args.hiddenCategoryIds);
        catalogue = records.size();
        return matchTrendingShowsWith(CatalogSeriesTitleMatchIndex::fromSeries(records), args.tmdbPayload);
    });
}

} // namespace tavoro

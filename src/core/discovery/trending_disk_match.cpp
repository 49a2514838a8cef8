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

template<typename RowsFn, typename MatchFn>
QJsonArray matchFromDisk(const TrendingDiskArgs &args, const char *what, const QString &idKey, RowsFn rowsFn, MatchFn matchFn)
{
    QElapsedTimer watch;
    watch.start();
    const auto rows = rowsFn(args.canonicalPath, args.scoringPath, args.hiddenCategoryIds);
    const qint64 readMs = watch.restart();
    const QJsonArray matches = matchFn(rows);
    const bool scoring = !args.scoringPath.isEmpty() && QFileInfo::exists(args.scoringPath);
    qDebug().noquote() << QStringLiteral("[CATALOG] trending %1 match: read=%2ms match=%3ms catalog=%4 source=%5")
                              .arg(QLatin1String(what))
                              .arg(readMs)
                              .arg(watch.elapsed())
                              .arg(rows.size())
                              .arg(scoring ? QStringLiteral("scoring") : QStringLiteral("canonical"));
    if (matches.isEmpty())
        return {};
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
    return matchFromDisk(args, "movies", QStringLiteral("stream_id"), &movieMatchRecordsFromDisk,
                         [&args](const QList<Movie> &records) {
                             return matchTrendingMoviesWith(CatalogMovieTitleMatchIndex::fromMovies(records), args.tmdbPayload,
                                                            args.languages);
                         });
}

QJsonArray _matchTrendingShowsFromDisk(const TrendingDiskArgs &args)
{
    return matchFromDisk(args, "shows", QStringLiteral("series_id"), &seriesMatchRecordsFromDisk,
                         [&args](const QList<Series> &records) {
                             return matchTrendingShowsWith(CatalogSeriesTitleMatchIndex::fromSeries(records), args.tmdbPayload);
                         });
}

} // namespace tavoro

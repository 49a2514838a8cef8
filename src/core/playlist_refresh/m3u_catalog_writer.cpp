#include "m3u_catalog_writer.h"

#include "core/api/xtream_panel_check.h"
#include "core/catalog/m3u_parser.h"
#include "core/catalog_store/catalog_disk_writer.h"
#include "m3u_playlist_refresh.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <zlib.h>

#include <memory>
#include <vector>

namespace tavoro {

namespace {

bool isGzip(const QByteArray &head)
{
    return head.size() >= 2 && quint8(head[0]) == 0x1f && quint8(head[1]) == 0x8b;
}

constexpr qint64 kReadChunk = 256 * 1024;

// Inflates the gzip members from the device; none past maxBytes or on a broken stream.
std::optional<QByteArray> inflateGzip(QIODevice &device, qint64 maxBytes)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK)
        return std::nullopt;
    const std::unique_ptr<z_stream, int (*)(z_stream *)> guard(&zs, inflateEnd);
    QByteArray out;
    QByteArray in;
    std::vector<char> buffer(kReadChunk);
    bool atEnd = false;
    // The unread input followed by the next chunk from the device.
    const auto refill = [&] {
        QByteArray more = device.read(kReadChunk);
        atEnd = more.isEmpty();
        in = QByteArray(reinterpret_cast<const char *>(zs.next_in), zs.avail_in) + more;
        zs.next_in = reinterpret_cast<Bytef *>(in.data());
        zs.avail_in = uInt(in.size());
    };
    for (;;) {
        if (zs.avail_in == 0 && !atEnd)
            refill();
        zs.next_out = reinterpret_cast<Bytef *>(buffer.data());
        zs.avail_out = uInt(buffer.size());
        const int status = inflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            return std::nullopt;
        const qsizetype produced = qsizetype(buffer.size()) - qsizetype(zs.avail_out);
        out.append(buffer.data(), produced);
        if (out.size() > maxBytes)
            return std::nullopt;
        if (status == Z_STREAM_END) {
            // concatenated members are one file, as gunzip reads them; other trailing bytes are not
            if (zs.avail_in < 2 && !atEnd)
                refill();
            if (zs.avail_in < 2 || !isGzip(QByteArray::fromRawData(reinterpret_cast<const char *>(zs.next_in), 2)))
                break;
            inflateReset(&zs);
        } else if (produced == 0 && zs.avail_in == 0 && atEnd) {
            // a cut gzip stream still gives what arrived; the parser keeps the complete entries
            break;
        }
    }
    return out;
}

QSet<QString> idsOf(const QList<Category> &categories)
{
    QSet<QString> out;
    for (const Category &c : categories)
        out.insert(c.categoryId);
    return out;
}

template<typename Item>
void writeShards(const CatalogDiskStore &store, const QString &profileId, const QString &kind, const QList<Item> &items,
                 const std::function<QByteArray(const Item &)> &line)
{
    QStringList order;
    QHash<QString, QList<QByteArray>> groups;
    for (const Item &item : items) {
        const QString id = item.categoryId.value_or(QString());
        if (id.isEmpty())
            continue;
        auto it = groups.find(id);
        if (it == groups.end()) {
            order << id;
            it = groups.insert(id, {});
        }
        it->append(line(item));
    }
    for (const QString &id : order)
        store.writeCategoryShardLines(profileId, kind, id, groups.value(id));
    store.pruneCategoryShards(profileId, kind, order);
}

// Held when most of the stored categories vanished at once, a few answers in a row at most.
std::optional<QString> heldForLostCategories(const M3uWriteJob &job, const M3uWriteResult &result)
{
    if (!job.store)
        return std::nullopt;
    const QHash<QString, QSet<QString>> now{{catalogkind::live, idsOf(result.liveCategories)},
                                            {catalogkind::movies, idsOf(result.vodCategories)},
                                            {catalogkind::series, idsOf(result.seriesCategories)}};
    QStringList lost;
    qsizetype previous = 0;
    for (auto it = job.previousCategoryIds.cbegin(); it != job.previousCategoryIds.cend(); ++it) {
        previous += it->size();
        for (const QString &id : *it)
            if (!now.value(it.key()).contains(id))
                lost << it.key() + QLatin1Char(':') + id;
    }
    const HeldEmptiedCategories held = job.store->heldEmptiedCategories(job.profileId, m3u_refresh::heldRecordKind);
    const bool hold = lost.size() >= m3u_refresh::heldFromLostCategories && lost.size() * 2 >= previous &&
                      held.refreshes < m3u_refresh::maxHolds;
    if (!hold) {
        if (held.refreshes > 0 || !held.categoryIds.isEmpty())
            job.store->setHeldEmptiedCategories(job.profileId, m3u_refresh::heldRecordKind, {}, 0);
        return std::nullopt;
    }
    lost.sort();
    job.store->setHeldEmptiedCategories(job.profileId, m3u_refresh::heldRecordKind, lost, held.refreshes + 1);
    return QStringLiteral("playlist: ") + QString::number(lost.size()) + QStringLiteral(" of ") +
           QString::number(previous) + QStringLiteral(" categories disappeared: keeping the stored catalog");
}

void writeToStore(const M3uWriteJob &job, const M3uCatalog &catalog, M3uWriteResult &result)
{
    const CatalogDiskStore &store = *job.store;
    const QString &profile = job.profileId;
    std::unique_ptr<CatalogDiskWriter> live = store.openWriter(profile, catalogkind::live);
    std::unique_ptr<CatalogDiskWriter> movies = store.openWriter(profile, catalogkind::movies);
    std::unique_ptr<CatalogDiskWriter> series = store.openWriter(profile, catalogkind::series);
    try {
        live->addAll(catalog.live);
        movies->addAll(catalog.movies);
        for (const SeriesInfo &info : catalog.series)
            series->addLine(QByteArrayView(info.series.toJsonText()));
        result.live = {live->contentHash(), live->lineCount()};
        result.movies = {movies->contentHash(), movies->lineCount()};
        result.series = {series->contentHash(), series->lineCount()};
        live->commit();
        movies->commit();
        series->commit();
        // an M3U download never skips a category
        for (const QString &kind : playlistRefreshKinds)
            store.setRawSkippedCategories(profile, kind, {});
        writeShards<Movie>(store, profile, catalogkind::movies, catalog.movies,
                           [](const Movie &m) { return m.toJsonText(); });
        QList<Series> seriesRecords;
        seriesRecords.reserve(catalog.series.size());
        for (const SeriesInfo &info : catalog.series)
            seriesRecords.append(info.series);
        writeShards<Series>(store, profile, catalogkind::series, seriesRecords,
                            [](const Series &s) { return s.toJsonText(); });
        QStringList infoIds;
        for (const SeriesInfo &info : catalog.series) {
            const QString id = QString::number(info.series.seriesId);
            store.writeSeriesInfoShard(profile, id, seriesInfoToXtreamJson(info));
            infoIds << id;
        }
        store.pruneCategoryShards(profile, QStringLiteral("series_info"), infoIds);
    } catch (...) {
        live->abort();
        movies->abort();
        series->abort();
        throw;
    }
}

} // namespace

std::optional<QByteArray> readM3uBody(QIODevice &device, qint64 maxBytes)
{
    if (isGzip(device.peek(2)))
        return inflateGzip(device, maxBytes);
    if (!device.isSequential() && device.size() > maxBytes)
        return std::nullopt;
    QByteArray body = device.readAll();
    if (body.size() > maxBytes)
        return std::nullopt;
    return body;
}

std::optional<QByteArray> readM3uBody(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return readM3uBody(file, maxBytes);
}

QByteArray seriesInfoToXtreamJson(const SeriesInfo &info)
{
    QJsonObject episodes;
    for (const Season &season : info.seasons) {
        QJsonArray list;
        for (const Episode &episode : season.episodes)
            list.append(episode.toJson());
        episodes.insert(QString::number(season.number), list);
    }
    const QJsonObject shape{{QStringLiteral("info"), info.series.toJson()}, {QStringLiteral("episodes"), episodes}};
    return QJsonDocument(shape).toJson(QJsonDocument::Compact);
}

M3uWriteResult writeM3uCatalog(const M3uWriteJob &job)
{
    M3uWriteResult result;
    std::optional<QByteArray> body = readM3uBody(job.bodyPath, job.maxBodyBytes);
    if (!body) {
        result.status = M3uWriteResult::Status::tooLarge;
        return result;
    }
    M3uCatalog catalog = parseM3uPlaylistUtf8(*body);
    if (catalog.live.isEmpty() && catalog.movies.isEmpty() && catalog.series.isEmpty()) {
        result.status = M3uWriteResult::Status::noEntries;
        result.bodyTags = describeM3uBody(QString::fromUtf8(*body));
        return result;
    }
    body.reset();
    result.liveCategories = catalog.liveCategories;
    result.vodCategories = catalog.movieCategories;
    result.seriesCategories = catalog.seriesCategories;
    if (std::optional<QString> held = heldForLostCategories(job, result)) {
        result.status = M3uWriteResult::Status::held;
        result.heldMessage = *held;
        return result;
    }
    if (!job.store) {
        result.liveItems = std::move(catalog.live);
        result.movieItems = std::move(catalog.movies);
        for (const SeriesInfo &info : catalog.series)
            result.seriesItems.append(info.series);
        return result;
    }
    writeToStore(job, catalog, result);
    return result;
}

} // namespace tavoro

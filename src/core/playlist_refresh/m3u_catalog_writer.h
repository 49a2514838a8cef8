// The worker half of an M3U refresh: the downloaded file read (gzip or plain), parsed, checked
// against the stored catalogue and written as raw files, category shards and series details.
#pragma once

#include "core/catalog_store/catalog_disk_store.h"
#include "core/models/category.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/series_info.h"
#include "core/models/stream_item.h"
#include "playlist_content_signature.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace tavoro {

struct M3uWriteJob {
    QString bodyPath;
    qint64 maxBodyBytes{0};
    // none: the lists come back instead of being written
    std::optional<CatalogDiskStore> store;
    QString profileId;
    // category ids of the stored catalogue by kind; empty when nothing is stored
    QHash<QString, QSet<QString>> previousCategoryIds;
};

struct M3uWriteResult {
    enum class Status { written, noEntries, tooLarge, unreadable, held };
    Status status{Status::written};
    // noEntries: what the body looked like; held: the message
    QMap<QString, QString> bodyTags;
    QString heldMessage;

    QList<Category> liveCategories;
    QList<Category> vodCategories;
    QList<Category> seriesCategories;
    PlaylistKindDigest live;
    PlaylistKindDigest movies;
    PlaylistKindDigest series;
    // only without a store
    QList<StreamItem> liveItems;
    QList<Movie> movieItems;
    QList<Series> seriesItems;
};

// Runs on a catalogue worker. Throws on a write failure; the raw files it had not committed are
// left as they were. The body is inflated and parsed as it is read: memory follows the longest
// line, not the file.
M3uWriteResult writeM3uCatalog(const M3uWriteJob &job);

// The playlist bytes: plain, or inflated when the file is gzip (every member, as gunzip reads
// them; a cut stream gives what arrived); none past maxBytes or on a broken gzip stream.
// writeM3uCatalog reads the same bytes piece by piece instead of holding them.
std::optional<QByteArray> readM3uBody(const QString &path, qint64 maxBytes);
std::optional<QByteArray> readM3uBody(QIODevice &device, qint64 maxBytes);

// "info" and "episodes" by season, in the shape of the panel's series details.
QByteArray seriesInfoToXtreamJson(const SeriesInfo &info);

} // namespace tavoro

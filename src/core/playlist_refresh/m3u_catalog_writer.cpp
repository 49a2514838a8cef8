/*
 * Turns a downloaded playlist body into stored files, or into lists when the job has no store.
 * M3uBodySource hands out the bytes in bounded pieces, the reader parses them, and M3uDraftSink
 * writes live channels and films to drafts while parsing goes on; shows come back from
 * reader.finish(). writeToStore() stages shards and publishes only after the whole body was read,
 * entries were found and the check for lost categories passed. An earlier exit leaves the drafts
 * uncommitted. A body without entries is read a second time to describe it.
 */
#include "m3u_catalog_writer.h"

#include "core/api/xtream_panel_check.h"
#include "core/catalog/m3u_parser.h"
#include "core/catalog_store/atomic_file_replace.h"
#include "core/catalog_store/catalog_disk_writer.h"
#include "m3u_playlist_refresh.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <zlib.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

namespace {

bool isGzip(const QByteArray &head)
{
    // char may be signed, and 0x8b would then never match without the casts. Fewer than two bytes
    // count as plain.
    return head.size() >= 2 && quint8(head[0]) == 0x1f && quint8(head[1]) == 0x8b;
}

constexpr qint64 kReadChunk = 256 * 1024;

// The playlist file's bytes piece by piece: a plain file as it lies, a gzip file inflated member
// after member as gunzip reads them (a cut stream gives what arrived). Never more than one piece
// is held, so a small file that inflates to gigabytes costs no more than any other.
class M3uBodySource {
public:
    // reading changes into one of the others and never back. done includes a cut gzip stream.
    // After tooLarge or broken the pieces already given are only part of a body, so callers check
    // state() when the loop ends.
    enum class State { reading, done, tooLarge, broken };

    M3uBodySource(QIODevice &device, qint64 maxBytes) : m_device(device), m_maxBytes(maxBytes)
    {
        // peek() leaves the two bytes unread, so they still reach inflate() or plain().
        m_gzip = isGzip(device.peek(2));
        if (m_gzip) {
            m_zs.emplace();
            // 15 is the largest window and 32 turns on header detection, so zlib reads the gzip
            // header itself. After a failure m_zs is emptied, which keeps the destructor from
            // ending a stream that never started.
            if (inflateInit2(&*m_zs, 15 + 32) != Z_OK) {
                m_zs.reset();
                m_state = State::broken;
            } else {
                m_out.resize(std::size_t(kReadChunk));
            }
        } else if (!device.isSequential() && device.size() > maxBytes) {
            // Only a plain file shows its body length up front; gzip files and sequential devices
            // are limited by the running total in next().
            m_state = State::tooLarge;
        }
    }
    ~M3uBodySource()
    {
        if (m_zs)
            inflateEnd(&*m_zs);
    }
    // A copy would end the same zlib stream twice.
    M3uBodySource(const M3uBodySource &) = delete;
    M3uBodySource &operator=(const M3uBodySource &) = delete;

    // The next piece, valid until the next call; empty at the end or on a failure (see state()).
    QByteArrayView next()
    {
        if (m_state != State::reading)
            return {};
        const QByteArrayView piece = m_gzip ? inflated() : plain();
        if (piece.isEmpty()) {
            // inflated() also returns an empty piece after setting broken, and that state must not
            // be overwritten with done.
            if (m_state == State::reading)
                m_state = State::done;
            return {};
        }
        m_total += piece.size();
        // The limit counts bytes after inflating. With maxBytes 1000 a total of exactly 1000
        // passes, while the piece that brings it to 1001 is withheld whole.
        if (m_total > m_maxBytes) {
            m_state = State::tooLarge;
            return {};
        }
        return piece;
    }
    State state() const { return m_state; }

private:
    QByteArrayView plain()
    {
        // Kept in a member because the returned view points into it.
        m_plain = m_device.read(kReadChunk);
        return m_plain;
    }

    // The unread input followed by the next chunk from the device.
    void refill()
    {
        z_stream &zs = *m_zs;
        QByteArray more = m_device.read(kReadChunk);
        m_atEnd = more.isEmpty();
        // next_in still points into the old m_in, so the unread bytes are copied into a new array
        // before m_in is replaced. The buffer has then moved, and next_in and avail_in must be set
        // again.
        m_in = QByteArray(reinterpret_cast<const char *>(zs.next_in), zs.avail_in) + more;
        zs.next_in = reinterpret_cast<Bytef *>(m_in.data());
        zs.avail_in = uInt(m_in.size());
    }

    // Returns as soon as a pass has produced output, at most one m_out full. A pass can produce
    // nothing, for example when the input ended inside a header, so the loop goes on until there
    // is output, an error or the end. An empty view with the state still reading makes next()
    // report done.
    QByteArrayView inflated()
    {
        if (m_lastMember)
            return {};
        z_stream &zs = *m_zs;
        for (;;) {
            if (zs.avail_in == 0 && !m_atEnd)
                refill();
            zs.next_out = reinterpret_cast<Bytef *>(m_out.data());
            zs.avail_out = uInt(m_out.size());
            const int status = inflate(&zs, Z_NO_FLUSH);
            // Z_BUF_ERROR only says that inflate() could make no progress with the input and room
            // it had, as happens at the end of a cut file. Other codes, such as the one for
            // damaged data, end the body as broken.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                m_state = State::broken;
                return {};
            }
            const qsizetype produced = qsizetype(m_out.size()) - qsizetype(zs.avail_out);
            if (status == Z_STREAM_END) {
                // concatenated members are one file, as gunzip reads them; other trailing bytes are not
                if (zs.avail_in < 2 && !m_atEnd)
                    refill();
                // The two header bytes may be split between reads: with one byte left over, the
                // refill above puts it in front of the new chunk and both are seen together.
                if (zs.avail_in < 2 || !isGzip(QByteArray::fromRawData(reinterpret_cast<const char *>(zs.next_in), 2)))
                    m_lastMember = true;
                else
                    inflateReset(&zs);
            } else if (produced == 0 && zs.avail_in == 0 && m_atEnd) {
                // a cut gzip stream still gives what arrived; the parser keeps the complete entries
                return {};
            }
            // The last member may end without output; the empty view then ends the body, and bytes
            // behind that member are ignored.
            if (produced > 0 || m_lastMember)
                return QByteArrayView(m_out.data(), produced);
        }
    }

    QIODevice &m_device;
    qint64 m_maxBytes;
    qint64 m_total{0};
    State m_state{State::reading};
    bool m_gzip{false};
    std::optional<z_stream> m_zs;
    // next_in points into this buffer between calls, so only refill() may change it.
    QByteArray m_in;
    QByteArray m_plain;
    std::vector<char> m_out;
    bool m_atEnd{false};
    bool m_lastMember{false};
};

// What a body without entries looked like (describeM3uBody), read again piece by piece.
QMap<QString, QString> describeM3uBodyFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return describeM3uBody(QString());
    M3uBodySource source(file, maxBytes);
    // The decoder keeps its state between calls, so a character whose bytes are split over two
    // pieces still decodes as one.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // the text from its first non-blank character on, enough of it to tell its kind
    QString head;
    bool started = false;
    bool first = true;
    qint64 chars = 0;
    qint64 entries = 0;
    QString tail;
    const QLatin1StringView directive("#EXTINF");
    for (QByteArrayView piece = source.next(); !piece.isEmpty(); piece = source.next()) {
        QString text = decoder.decode(piece);
        chars += text.size();
        QStringView rest(text);
        if (first && !rest.isEmpty()) {
            if (rest.front() == QChar(0xFEFF))
                rest = rest.sliced(1);
            first = false;
        }
        if (!started) {
            while (!rest.isEmpty() && rest.front().isSpace())
                rest = rest.sliced(1);
            started = !rest.isEmpty();
        }
        if (started && head.size() < 16)
            head += rest.left(16 - head.size());
        // a directive cut between two pieces is counted once
        const QString joined = tail + text;
        entries += joined.count(directive);
        // Six characters are kept, one fewer than the directive has. "#EXT" followed by "INF:" is
        // found once joined, while a complete "#EXTINF" never fits in the tail to be counted
        // again.
        tail = joined.right(directive.size() - 1);
    }
    QMap<QString, QString> tags = describeM3uBody(head);
    // Inserted after describeM3uBody(), because head holds at most 16 characters and insert()
    // replaces a value already there with the one for the whole body.
    tags.insert(QStringLiteral("m3u_body_chars"), QString::number(chars));
    tags.insert(QStringLiteral("m3u_extinf_lines"), QString::number(entries));
    return tags;
}

QSet<QString> idsOf(const QList<Category> &categories)
{
    QSet<QString> out;
    for (const Category &c : categories)
        out.insert(c.categoryId);
    return out;
}

// Stages the kind's shards; gives the categories they cover.
template<typename Item>
QStringList writeShards(const CatalogDiskStore &store, const QString &profileId, const QString &kind, const QList<Item> &items,
                 const std::function<QByteArray(const Item &)> &line)
{
    // Keeps the categories in the order of their first item, which the hash would lose. Items
    // without a category id get no shard, though writeToStore() still adds them to the kind's
    // list.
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
        store.writeStagedCategoryShardLines(profileId, kind, id, groups.value(id));
    return order;
}

// Held when most of the stored categories vanished at once, a few answers in a row at most.
std::optional<QString> heldForLostCategories(const M3uWriteJob &job, const M3uWriteResult &result)
{
    if (!job.store)
        return std::nullopt;
    // A kind for which nothing was parsed has an empty set here, so its stored ids all count as
    // lost.
    const QHash<QString, QSet<QString>> now{{catalogkind::live, idsOf(result.liveCategories)},
                                            {catalogkind::movies, idsOf(result.vodCategories)},
                                            {catalogkind::series, idsOf(result.seriesCategories)}};
    QStringList lost;
    qsizetype previous = 0;
    // The kind is put before the id because two kinds may use the same id.
    for (auto it = job.previousCategoryIds.cbegin(); it != job.previousCategoryIds.cend(); ++it) {
        previous += it->size();
        for (const QString &id : *it)
            if (!now.value(it.key()).contains(id))
                lost << it.key() + QLatin1Char(':') + id;
    }
    const HeldEmptiedCategories held = job.store->heldEmptiedCategories(job.profileId, m3u_refresh::heldRecordKind);
    // Doubling tests for at least half, over the kinds together: of 40 stored categories, 20 lost
    // can hold the download and 19 cannot. Once maxHolds refusals in a row are recorded the
    // download goes through whatever is lost, so a playlist that really shrank is accepted in the
    // end.
    const bool hold = lost.size() >= m3u_refresh::heldFromLostCategories && lost.size() * 2 >= previous &&
                      held.refreshes < m3u_refresh::maxHolds;
    if (!hold) {
        if (held.refreshes > 0 || !held.categoryIds.isEmpty())
            job.store->setHeldEmptiedCategories(job.profileId, m3u_refresh::heldRecordKind, {}, 0);
        return std::nullopt;
    }
    // The ids come out of hash tables in no fixed order; sorting gives the same loss the same
    // record.
    lost.sort();
    job.store->setHeldEmptiedCategories(job.profileId, m3u_refresh::heldRecordKind, lost, held.refreshes + 1);
    return QStringLiteral("playlist: ") + QString::number(lost.size()) + QStringLiteral(" of ") +
           QString::number(previous) + QStringLiteral(" categories disappeared: keeping the stored catalog");
}

// Live channels and films go to their raw drafts as the parser reads them; each film's line is
// remembered with its category and place in the movies file, for the category shards. Drafts not
// committed are dropped with the sink.
class M3uDraftSink final : public M3uEntrySink {
public:
    // Where one film's text lies in the movies draft, without its line end. category is an index
    // into movieCategories().
    struct Line {
        qsizetype category;
        qint64 offset;
        qint64 size;
    };

    // A publish a kill interrupted is finished before any draft is written over.
    M3uDraftSink(const CatalogDiskStore &store, const QString &profileId) : m_store(store), m_profile(profileId)
    {
        m_store.recoverShardPublishes(m_profile);
    }

    void live(const StreamItem &item) override
    {
        liveWriter().add(item);
        ++m_entries;
    }
    void movie(const Movie &movie) override
    {
        ++m_entries;
        CatalogDiskWriter &writer = movieWriter();
        const qint64 at = writer.bytesAdded();
        writer.add(movie);
        const QString &id = movie.categoryId ? *movie.categoryId : m_noCategory;
        // The last byte added is the line end, hence the - 1. A first film of 120 bytes moves
        // bytesAdded() from 0 to 121: offset 0, size 120, and the next film starts at 121. A film
        // without a category stays in the draft but is not remembered for a shard.
        if (!id.isEmpty())
            m_movieLines.push_back({categoryIndex(id), at, writer.bytesAdded() - at - 1});
    }

    CatalogDiskWriter &liveWriter() { return opened(m_live, catalogkind::live); }
    CatalogDiskWriter &movieWriter() { return opened(m_movies, catalogkind::movies); }
    // film categories in the order of their first film
    const QStringList &movieCategories() const { return m_categories; }
    const std::vector<Line> &movieLines() const { return m_movieLines; }
    // Counts live channels and films, with or without a category.
    qint64 entries() const { return m_entries; }

    void abort()
    {
        for (auto *writer : {&m_live, &m_movies})
            if (*writer)
                (*writer)->abort();
    }

private:
    // Opens the draft on first use. writeToStore() asks for both writers, so a kind without
    // entries still has a draft to publish.
    CatalogDiskWriter &opened(std::unique_ptr<CatalogDiskWriter> &writer, const QString &kind)
    {
        if (!writer)
            writer = m_store.openWriter(m_profile, kind);
        return *writer;
    }
    qsizetype categoryIndex(const QString &id)
    {
        // films of one group share one category text: most lookups end at the first compare
        if (m_lastCategory >= 0 && m_categories.at(m_lastCategory) == id)
            return m_lastCategory;
        auto found = m_categoryIndex.constFind(id);
        if (found == m_categoryIndex.constEnd()) {
            found = m_categoryIndex.insert(id, m_categories.size());
            m_categories.append(id);
        }
        m_lastCategory = found.value();
        return m_lastCategory;
    }

    // This and the profile are references into the job, which must outlive the sink.
    const CatalogDiskStore &m_store;
    const QString &m_profile;
    // Lets movie() bind a reference when a film has no category, without copying the id when it
    // has one.
    const QString m_noCategory;
    std::unique_ptr<CatalogDiskWriter> m_live;
    std::unique_ptr<CatalogDiskWriter> m_movies;
    QHash<QString, qsizetype> m_categoryIndex;
    QStringList m_categories;
    qsizetype m_lastCategory{-1};
    std::vector<Line> m_movieLines;
    qint64 m_entries{0};
};

// The film shards, staged, cut from the sealed movies draft, whose lines are the shards' lines.
void writeMovieShards(const CatalogDiskStore &store, const QString &profile, const QString &moviesPath,
                      const M3uDraftSink &sink)
{
    // Must stay open until the shards are written: text may be a mere view of the mapping, and the
    // slices below point into text without copying.
    QFile file(moviesPath);
    QByteArray text;
    if (!sink.movieLines().empty()) {
        if (!file.open(QIODevice::ReadOnly))
            throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(moviesPath, file.errorString()), EIO);
        if (const uchar *mapped = file.map(0, file.size()))
            text = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(file.size()));
        else
            text = file.readAll();
    }
    std::vector<QList<QByteArrayView>> byCategory(std::size_t(sink.movieCategories().size()));
    for (const M3uDraftSink::Line &line : sink.movieLines()) {
        // The offsets were counted while writing, so a file that is now shorter would send a slice
        // past its end: offset 121 with size 120 needs at least 241 bytes.
        if (line.offset + line.size > text.size())
            throw FileSystemError(QStringLiteral("%1 changed while it was read").arg(moviesPath), EIO);
        byCategory[std::size_t(line.category)].append(QByteArrayView(text.constData() + line.offset, line.size));
    }
    for (qsizetype i = 0; i < sink.movieCategories().size(); ++i)
        store.writeStagedCategoryShardSlices(profile, catalogkind::movies, sink.movieCategories().at(i),
                                             byCategory[std::size_t(i)]);
}

// The drafts the sink filled and the shows; the shards and series details staged beside them,
// then each kind's list published together with its shards.
void writeToStore(const M3uWriteJob &job, const M3uCatalog &catalog, M3uDraftSink &sink, M3uWriteResult &result)
{
    const CatalogDiskStore &store = *job.store;
    const QString &profile = job.profileId;
    const QString seriesInfo = QStringLiteral("series_info");
    CatalogDiskWriter &live = sink.liveWriter();
    CatalogDiskWriter &movies = sink.movieWriter();
    std::unique_ptr<CatalogDiskWriter> series = store.openWriter(profile, catalogkind::series);
    try {
        for (const QString &kind : {catalogkind::movies, catalogkind::series, seriesInfo})
            store.openShardStage(profile, kind);
        for (const SeriesInfo &info : catalog.series)
            series->add(info.series);
        result.live = {live.contentHash(), live.lineCount()};
        result.movies = {movies.contentHash(), movies.lineCount()};
        result.series = {series->contentHash(), series->lineCount()};
        // writeMovieShards() opens the draft by its path, so the lines must have reached the file
        // first.
        movies.seal();
        writeMovieShards(store, profile, movies.tmpPath(), sink);
        QList<Series> seriesRecords;
        seriesRecords.reserve(catalog.series.size());
        for (const SeriesInfo &info : catalog.series)
            seriesRecords.append(info.series);
        const QStringList seriesCategories = writeShards<Series>(
            store, profile, catalogkind::series, seriesRecords, [](const Series &s) { return s.toJsonText(); });
        QStringList infoIds;
        for (const SeriesInfo &info : catalog.series) {
            // Details are stored by series id instead of category, one single-line shard for each
            // show.
            const QString id = QString::number(info.series.seriesId);
            store.writeStagedCategoryShardLines(profile, seriesInfo, id, {seriesInfoToXtreamJson(info)});
            infoIds << id;
        }
        // Publishing starts only when the drafts and shards are all written, so a failure up to
        // here replaces no list. The kinds then follow one another, not as one unit. Live channels
        // have no shards and need just a commit; series details have no list, hence the null
        // writer.
        live.commit();
        store.publishKind(profile, catalogkind::movies, &movies, sink.movieCategories());
        store.publishKind(profile, catalogkind::series, series.get(), seriesCategories);
        store.publishKind(profile, seriesInfo, nullptr, infoIds);
        // an M3U download never skips a category
        for (const QString &kind : playlistRefreshKinds)
            store.setRawSkippedCategories(profile, kind, {});
    } catch (...) {
        // Gives up the drafts and staged shards before the error goes on to the caller.
        sink.abort();
        series->abort();
        for (const QString &kind : {catalogkind::movies, catalogkind::series, seriesInfo})
            store.dropShardStage(profile, kind);
        throw;
    }
}

} // namespace

std::optional<QByteArray> readM3uBody(QIODevice &device, qint64 maxBytes)
{
    M3uBodySource source(device, maxBytes);
    QByteArray body;
    for (QByteArrayView piece = source.next(); !piece.isEmpty(); piece = source.next())
        body += piece;
    // Input without bytes ends as done and gives an empty array; none means too large or a broken
    // gzip stream.
    if (source.state() != M3uBodySource::State::done)
        return std::nullopt;
    return body;
}

std::optional<QByteArray> readM3uBody(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    // A file that cannot be opened gives an empty body, not none, the same way writeM3uCatalog()
    // treats it.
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
        // Seasons are keyed by their number as text, season 2 under "2"; a second season with the
        // same number replaces the first.
        episodes.insert(QString::number(season.number), list);
    }
    const QJsonObject shape{{QStringLiteral("info"), info.series.toJson()}, {QStringLiteral("episodes"), episodes}};
    // Compact JSON has no line breaks, which lets writeToStore() store it as one shard line.
    return QJsonDocument(shape).toJson(QJsonDocument::Compact);
}

M3uWriteResult writeM3uCatalog(const M3uWriteJob &job)
{
    M3uWriteResult result;
    // with a store, live channels and films go straight to their drafts instead of into lists
    std::optional<M3uDraftSink> sink;
    if (job.store)
        sink.emplace(*job.store, job.profileId);
    // The reader is given a pointer to the sink, so the sink is declared first and destroyed last.
    M3uPlaylistReader reader(sink ? &*sink : nullptr);
    QFile file(job.bodyPath);
    // a file that cannot be opened reads as empty
    if (file.open(QIODevice::ReadOnly)) {
        M3uBodySource source(file, job.maxBodyBytes);
        for (QByteArrayView piece = source.next(); !piece.isEmpty(); piece = source.next())
            reader.feed(piece);
        // Entries parsed so far are dropped too: they are only part of the playlist, and
        // publishing them would remove the rest from the catalogue.
        if (source.state() != M3uBodySource::State::done) {
            if (sink)
                sink->abort();
            result.status = source.state() == M3uBodySource::State::tooLarge ? M3uWriteResult::Status::tooLarge
                                                                              : M3uWriteResult::Status::unreadable;
            return result;
        }
        file.close();
    }
    M3uCatalog catalog = reader.finish();
    // With a sink, live channels and films went to the drafts and not into the catalogue's lists,
    // so only the sink's count can tell whether there were some.
    const bool noLiveOrFilms = sink ? sink->entries() == 0 : catalog.live.isEmpty() && catalog.movies.isEmpty();
    if (noLiveOrFilms && catalog.series.isEmpty()) {
        if (sink)
            sink->abort();
        result.status = M3uWriteResult::Status::noEntries;
        result.bodyTags = describeM3uBodyFile(job.bodyPath, job.maxBodyBytes);
        return result;
    }
    result.liveCategories = catalog.liveCategories;
    result.vodCategories = catalog.movieCategories;
    result.seriesCategories = catalog.seriesCategories;
    // Comes after the check for entries, so an empty download does not use up one of the holds.
    // When held, the drafts go with the sink as the function returns.
    if (std::optional<QString> held = heldForLostCategories(job, result)) {
        result.status = M3uWriteResult::Status::held;
        result.heldMessage = *held;
        return result;
    }
    if (!sink) {
        // Without a store the digests in the result keep their defaults; only writeToStore() fills
        // them.
        result.liveItems = std::move(catalog.live);
        result.movieItems = std::move(catalog.movies);
        for (const SeriesInfo &info : catalog.series)
            result.seriesItems.append(info.series);
        return result;
    }
    writeToStore(job, catalog, *sink, result);
    return result;
}

} // namespace tavoro

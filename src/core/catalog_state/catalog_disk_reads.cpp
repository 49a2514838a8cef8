#include "catalog_disk_reads.h"

#include "core/catalog/catalog_added_date.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/models/json_line_text_blocks.h"
#include "framework/huge_pages.h"
#include "framework/shared_task.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstring>
#include <thread>

namespace tavoro {

namespace {

constexpr qsizetype kFilterYieldEvery = 750;

constexpr qint64 kParallelReadFrom = 4 << 20;
constexpr int kMaxReadThreads = 4;

// Parses the lines of one slice into consecutive slots from `slots`, at most `capacity` of them;
// returns how many it filled.
template<typename T>
qsizetype fillRecordSlots(const char *begin, qsizetype size, const QSet<QString> &hidden, T *slots,
                          qsizetype capacity)
{
    qsizetype filled = 0;
    // the list is kept as long as the catalogue is shown: its texts go into a few large blocks
    // instead of an allocation each (a quarter of their room at 100k films), in small pages, so
    // each slice's last block holds only the pages its texts fill
    JsonLineTextBlocks texts(QByteArrayView(begin, size), false);
    CatalogJsonlLineCutter cutter([&](const char *bytes, qsizetype start, qsizetype end, qint64) {
        std::optional<T> record = T::fromJsonLine(QByteArrayView(bytes + start, end - start), nullptr, &texts);
        if (!record) {
            if (const std::optional<QJsonObject> json = _decodeJsonlLineBytes(bytes, start, end))
                record = T::fromJson(*json);
        }
        if (record && isVisibleCatalogEntry(*record, hidden)) {
            // the slots were counted from the line ends; a record beyond them is a read error,
            // never a write past the list
            if (filled == capacity)
                throw CatalogReadError("catalogue file has more lines than were counted");
            slots[filled++] = std::move(*record);
        }
        return false;
    });
    cutter.feed(begin, size);
    cutter.close();
    return filled;
}

// How many lines the line cutter can find in the stretch: it ends a line at "\n", "\r\n" and a
// lone "\r", and takes a last line without an end too.
qsizetype lineSlotsIn(const char *begin, qsizetype size)
{
    const char *end = begin + size;
    qsizetype lines = 0;
    for (const char *p = begin; p < end;) {
        const void *lf = std::memchr(p, '\n', size_t(end - p));
        if (!lf)
            break;
        ++lines;
        p = static_cast<const char *>(lf) + 1;
    }
    for (const char *p = begin; p < end;) {
        const void *found = std::memchr(p, '\r', size_t(end - p));
        if (!found)
            break;
        const char *cr = static_cast<const char *>(found);
        if (cr + 1 == end || cr[1] != '\n')
            ++lines;
        p = cr + 1;
    }
    if (size > 0 && end[-1] != '\n' && end[-1] != '\r')
        ++lines;
    return lines;
}

// Writes one byte in each page of elements [from, to) of storage reserved for a list and not yet
// used, so that the page faults are taken there and then.
template<typename T>
void touchReservedStretch(T *reserved, qsizetype from, qsizetype to)
{
    constexpr qsizetype kPage = 4096;
    auto *begin = reinterpret_cast<volatile char *>(reserved + from);
    const qsizetype bytes = (to - from) * qsizetype(sizeof(T));
    for (qsizetype at = 0; at < bytes; at += kPage)
        begin[at] = 0;
}

// Runs work(0) .. work(slices - 1) side by side, work(0) on the calling thread; or one after
// another on it.
template<typename Work>
void inSlices(size_t slices, bool sideBySide, const Work &work)
{
    if (!sideBySide) {
        for (size_t i = 0; i < slices; ++i)
            work(i);
        return;
    }
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < slices; ++i)
        helpers.emplace_back([&work, i] { work(i); });
    work(0);
    for (std::thread &t : helpers)
        t.join();
}

// The bytes are cut at line feeds into up to `threads` slices parsed side by side (or one after
// another), each into its own stretch of one list, so the records are built once and in file
// order.
template<typename T>
QList<T> parseVisibleRecordsInSlices(const char *bytes, qsizetype size, const QSet<QString> &hidden, int threads,
                                     bool sideBySide)
{
    std::vector<qsizetype> cuts{0};
    for (int i = 1; i < threads; ++i) {
        const qsizetype from = std::max(cuts.back(), size * i / threads);
        const void *lf = from < size ? std::memchr(bytes + from, '\n', size_t(size - from)) : nullptr;
        cuts.push_back(lf ? qsizetype(static_cast<const char *>(lf) - bytes) + 1 : size);
    }
    cuts.push_back(size);
    const size_t slices = cuts.size() - 1;
    // each slice's lines are counted side by side too: the first pass over the mapped file
    std::vector<qsizetype> lines(slices, 0);
    inSlices(slices, sideBySide, [&](size_t i) { lines[i] = lineSlotsIn(bytes + cuts[i], cuts[i + 1] - cuts[i]); });
    std::vector<qsizetype> bases{0};
    for (size_t i = 0; i < slices; ++i)
        bases.push_back(bases.back() + lines[i]);
    QList<T> out;
    out.reserve(bases.back());
    // A fault per small page of a list this size costs more than reading the file, and faults
    // taken one after another on one thread cost more than the parsing: the slices take them
    // side by side, each on its own stretch, before the list is filled.
    fw::adviseHugePagesForReserve(out);
    T *const reserved = out.data();
    inSlices(slices, sideBySide, [&](size_t i) { touchReservedStretch(reserved, bases[i], bases[i + 1]); });
    out.resize(bases.back());
    T *slots = out.data();
    std::vector<qsizetype> filled(slices, 0);
    std::vector<std::exception_ptr> errors(slices);
    inSlices(slices, sideBySide, [&](size_t i) {
        try {
            filled[i] = fillRecordSlots(bytes + cuts[i], cuts[i + 1] - cuts[i], hidden, slots + bases[i], lines[i]);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr &e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
    // Close the gaps that blank and hidden lines left.
    qsizetype end = filled[0];
    for (size_t i = 1; i < slices; ++i) {
        if (bases[i] != end)
            std::move(slots + bases[i], slots + bases[i] + filled[i], slots + end);
        end += filled[i];
    }
    out.resize(end);
    if (out.capacity() > end + end / 8)
        out.squeeze();
    return out;
}

// A large file is mapped and parsed in slices; a small one is read line by line.
template<typename T>
QList<T> readVisibleRecords(const QString &path, const QSet<QString> &hidden)
{
    QFile file(path);
    const int threads = std::min(kMaxReadThreads, std::max(1, QThread::idealThreadCount()));
    uchar *mapped = nullptr;
    if (threads > 1 && file.open(QIODevice::ReadOnly) && file.size() >= kParallelReadFrom)
        mapped = file.map(0, file.size());
    if (mapped)
        return parseVisibleRecordsInSlices<T>(reinterpret_cast<const char *>(mapped), qsizetype(file.size()), hidden,
                                              threads, true);
    QList<T> out;
    out.reserve(estimateCatalogJsonlLineCount(path));
    readCatalogJsonlRecords<T>(path, [&](T &&record) {
        if (isVisibleCatalogEntry(record, hidden))
            out.append(std::move(record));
    });
    // The estimate may overshoot; the list lives as long as the catalogue is shown.
    if (out.capacity() > out.size() + out.size() / 8)
        out.squeeze();
    return out;
}

struct DiskReadMessage {
    QString path;
    QSet<QString> hidden;
};

template<typename T>
QCoro::Task<QList<T>> readDiskGated(QString path, QSet<QString> hidden, QString label, bool urgent)
{
    DiskReadMessage message{std::move(path), std::move(hidden)};
    auto read = [](const DiskReadMessage &m) { return readVisibleRecords<T>(m.path, m.hidden); };
    auto job = urgent ? gatedCatalogComputeUrgent(read, std::move(message), std::move(label))
                      : gatedCatalogCompute(read, std::move(message), std::move(label));
    co_return co_await std::move(job);
}

template<typename T>
QCoro::Task<QList<T>> filterCooperatively(QList<T> items, QSet<QString> hidden)
{
    QList<T> out;
    out.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0 && i % kFilterYieldEvery == 0)
            co_await yieldToEventLoop();
        if (isVisibleCatalogEntry(items.at(i), hidden))
            out.append(items.at(i));
    }
    // Nothing filtered out: hand on the list we were given, shared rather than copied.
    if (out.size() == items.size())
        co_return items;
    co_return out;
}

struct ByIdsMessage {
    QString path;
    QSet<qint64> ids;
    QSet<QString> hidden;
};

template<typename T>
QHash<qint64, T> readRecordsByIds(const ByIdsMessage &m, const QString &idField, qint64 (*idOf)(const T &))
{
    QHash<qint64, T> out;
    const QHash<qint64, QJsonObject> records = readCatalogJsonlByIds(m.path, idField, m.ids);
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        T record = T::fromJson(it.value());
        if (inHiddenCategory(record, m.hidden))
            continue;
        out.insert(idOf(record), std::move(record));
    }
    return out;
}

qint64 movieStreamIdOf(const Movie &m)
{
    return m.streamId;
}
qint64 seriesIdOf(const Series &s)
{
    return s.seriesId;
}

struct RawMovieFilterMemo {
    QList<Movie> source;
    QSet<QString> hidden;
    QList<Movie> filtered;
};
std::optional<RawMovieFilterMemo> &rawMovieFilterMemo()
{
    static std::optional<RawMovieFilterMemo> memo;
    return memo;
}

using SharedLineIndex = std::shared_ptr<const CatalogJsonlLineIndex>;
struct RawMovieLineIndexMemo {
    QString key;
    fw::SharedTask<SharedLineIndex> job;
};
std::optional<RawMovieLineIndexMemo> &rawMovieLineIndexMemo()
{
    static std::optional<RawMovieLineIndexMemo> memo;
    return memo;
}
int g_rawMovieLineIndexJobs = 0;

QCoro::Task<SharedLineIndex> indexRawMovieFile(QString path)
{
    ++g_rawMovieLineIndexJobs;
    auto job = gatedCatalogComputeUrgent(
        [](const QString &p) { return std::make_shared<const CatalogJsonlLineIndex>(indexCatalogJsonlLines(p)); },
        std::move(path), QStringLiteral("index_raw_movies"));
    co_return co_await std::move(job);
}

QString rawMovieFileVersionKey(const QString &path)
{
    const auto st = catalogFileStat(path);
    return path + QLatin1Char('|') + QString::number(st ? st->size : -1) + QLatin1Char('|') +
           QString::number(st ? st->modifiedMicros : -1);
}

} // namespace

bool isVisibleCatalogEntry(const Movie &movie, const QSet<QString> &hiddenCategoryIds)
{
    return !inHiddenCategory(movie, hiddenCategoryIds) && !isLikelyAdultVodTitle(movie.name);
}

bool isVisibleCatalogEntry(const Series &series, const QSet<QString> &hiddenCategoryIds)
{
    return !inHiddenCategory(series, hiddenCategoryIds) && !isLikelyAdultVodTitle(series.name);
}

bool isVisibleCatalogEntry(const StreamItem &channel, const QSet<QString> &hiddenCategoryIds)
{
    return !inHiddenCategory(channel, hiddenCategoryIds);
}

QList<Movie> readVisibleCatalogMovies(const QString &path, const QSet<QString> &hiddenCategoryIds)
{
    return readVisibleRecords<Movie>(path, hiddenCategoryIds);
}

QList<Series> readVisibleCatalogSeries(const QString &path, const QSet<QString> &hiddenCategoryIds)
{
    return readVisibleRecords<Series>(path, hiddenCategoryIds);
}

QList<StreamItem> readVisibleCatalogLive(const QString &path, const QSet<QString> &hiddenCategoryIds)
{
    return readVisibleRecords<StreamItem>(path, hiddenCategoryIds);
}

QList<Movie> _parseVisibleCatalogMoviesInSlices(QByteArrayView bytes, const QSet<QString> &hiddenCategoryIds,
                                                int slices, bool sideBySide)
{
    return parseVisibleRecordsInSlices<Movie>(bytes.data(), bytes.size(), hiddenCategoryIds, std::max(1, slices),
                                              sideBySide);
}

QCoro::Task<QList<Movie>> _readDiskMovies(QString path, QSet<QString> hiddenCategoryIds)
{
    return readDiskGated<Movie>(std::move(path), std::move(hiddenCategoryIds), QStringLiteral("read_disk_movies"), false);
}

QCoro::Task<QList<Series>> _readDiskSeries(QString path, QSet<QString> hiddenCategoryIds)
{
    return readDiskGated<Series>(std::move(path), std::move(hiddenCategoryIds), QStringLiteral("read_disk_series"), false);
}

QCoro::Task<QList<StreamItem>> _readDiskLive(QString path, QSet<QString> hiddenCategoryIds)
{
    return readDiskGated<StreamItem>(std::move(path), std::move(hiddenCategoryIds), QStringLiteral("read_disk_live"), true);
}

QCoro::Task<QList<Movie>> _filterVodCatalogCooperatively(QList<Movie> items, QSet<QString> hiddenCategoryIds)
{
    auto &memo = rawMovieFilterMemo();
    if (memo && memo->source.isSharedWith(items) && memo->source.size() == items.size() && memo->hidden == hiddenCategoryIds)
        co_return memo->filtered;
    QList<Movie> filtered = co_await filterCooperatively(items, hiddenCategoryIds);
    rawMovieFilterMemo() = RawMovieFilterMemo{items, hiddenCategoryIds, filtered};
    co_return filtered;
}

QCoro::Task<QList<Series>> _filterSeriesCatalogCooperatively(QList<Series> items, QSet<QString> hiddenCategoryIds)
{
    return filterCooperatively(std::move(items), std::move(hiddenCategoryIds));
}

QCoro::Task<QList<StreamItem>> _filterLiveCatalogCooperatively(QList<StreamItem> items,
                                                               QSet<QString> hiddenCategoryIds)
{
    return filterCooperatively(std::move(items), std::move(hiddenCategoryIds));
}

QCoro::Task<QHash<qint64, Movie>> _readDiskMoviesByIds(QString path, QSet<qint64> ids, QSet<QString> hiddenCategoryIds)
{
    auto job = gatedCatalogComputeUrgent(
        [](const ByIdsMessage &m) { return readRecordsByIds<Movie>(m, QStringLiteral("stream_id"), &movieStreamIdOf); },
        ByIdsMessage{std::move(path), std::move(ids), std::move(hiddenCategoryIds)},
        QStringLiteral("read_disk_movies_by_ids"));
    co_return co_await std::move(job);
}

QCoro::Task<QHash<qint64, Series>> _readDiskSeriesByIds(QString path, QSet<qint64> ids,
                                                       QSet<QString> hiddenCategoryIds)
{
    auto job = gatedCatalogComputeUrgent(
        [](const ByIdsMessage &m) { return readRecordsByIds<Series>(m, QStringLiteral("series_id"), &seriesIdOf); },
        ByIdsMessage{std::move(path), std::move(ids), std::move(hiddenCategoryIds)},
        QStringLiteral("read_disk_series_by_ids"));
    co_return co_await std::move(job);
}

QCoro::Task<std::shared_ptr<const CatalogJsonlLineIndex>> _rawMovieLineIndex(QString path)
{
    const QString key = rawMovieFileVersionKey(path);
    auto &memo = rawMovieLineIndexMemo();
    if (!memo || memo->key != key)
        memo = RawMovieLineIndexMemo{key, fw::SharedTask<SharedLineIndex>::start(indexRawMovieFile(path))};
    const fw::SharedTask<SharedLineIndex> job = memo->job;
    try {
        co_return co_await job;
    } catch (...) {
        // A failed indexing is not remembered; the next look-up starts a new one.
        auto &current = rawMovieLineIndexMemo();
        if (current && current->job == job)
            current.reset();
        throw;
    }
}

void _forgetRawMovieLineIndex()
{
    rawMovieLineIndexMemo().reset();
}

int rawMovieLineIndexJobsStarted()
{
    return g_rawMovieLineIndexJobs;
}

QCoro::Task<QHash<qint64, Movie>> _readDiskMoviesByIdsAsCatalog(QString path, QSet<qint64> ids,
                                                               QSet<QString> hiddenCategoryIds)
{
    const SharedLineIndex index = co_await _rawMovieLineIndex(path);
    const QList<CatalogJsonlRange> ranges = index->rangesOf(QList<qint64>(ids.cbegin(), ids.cend()));
    const QStringList texts = readCatalogJsonlRanges(path, ranges);
    QHash<qint64, Movie> out;
    for (qsizetype i = 0; i < texts.size() && i < ranges.size(); ++i) {
        const QString &text = texts.at(i);
        if (extractJsonlIntField(text) != ranges.at(i).id) {
            _forgetRawMovieLineIndex();
            throw CatalogReadError("Raw films file changed since it was indexed");
        }
        const std::optional<QJsonObject> json = decodeCatalogJsonlLine(text);
        if (!json)
            continue;
        Movie movie = Movie::fromJson(*json);
        if (!isVisibleCatalogEntry(movie, hiddenCategoryIds))
            continue;
        out.insert(movie.streamId, std::move(movie));
    }
    co_return out;
}

} // namespace tavoro

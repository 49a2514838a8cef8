#include "catalog_disk_pipeline.h"

#include "core/catalog_store/catalog_profile_retirement.h"
#include "core/catalog_store/atomic_file_replace.h"
#include "core/catalog/catalog_added_date.h"
#include "catalog_build_lines.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "core/catalog_store/catalog_hash.h"
#include "core/catalog/live_channel_grouping.h"
#include "core/catalog/movie_grouping.h"
#include "core/catalog/series_grouping.h"
#include "core/models/json_line_text_blocks.h"
#include "kept_record_ids.h"
#include "ordered_chunk_pass.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"
#include "framework/utf8_data.h"

#include "framework/huge_pages.h"
#include "framework/freed_memory.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tavoro {

namespace {

// Rows per chunk of a draft pass: each of its files is written a chunk at a time.
constexpr qsizetype kPipelineChunkRows = 256;
// Below this many groups a second thread costs more than it saves.
constexpr qsizetype kPipelineParallelMinimum = 2048;
// Raised when stored lines would read differently: "2" folds accented Latin letters in title keys,
// "3" spells out letters with no base letter (ß, þ, ə...) and keeps other letters whole.
const QString kPipelineSignatureVersion = QStringLiteral("catalog-build-3");

// A derived file's draft beside its target, written a block of lines at a time.
class PipelineDraftFile {
public:
    explicit PipelineDraftFile(const QString &target) : m_file(target + QStringLiteral(".tmp"))
    {
        ensureCatalogPathNotRetired(target);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw FileSystemError(QStringLiteral("cannot open ") + m_file.fileName(), errno);
    }

    void write(const QByteArray &block)
    {
        if (!block.isEmpty() && m_file.write(block) != block.size())
            throw FileSystemError(QStringLiteral("cannot write ") + m_file.fileName(), errno);
    }

    // Waits until the file is on disk, then closes it.
    void sync()
    {
        if (::fsync(m_file.handle()) != 0)
            throw FileSystemError(QStringLiteral("cannot flush ") + m_file.fileName(), errno);
        m_file.close();
    }

private:
    QFile m_file;
};

// One derived file: row i of the build (a canonical entry) adds its line to out, or nothing
// when it has none in this file. worker (0 or 1) tells the two threads of a pass apart.
struct PipelineDerivedFile {
    QString target;
    std::function<bool(int worker, qsizetype row, QByteArray &out)> line;
};

void pipelineWriteSmallFile(const QString &path, const QJsonObject &object)
{
    const QString draft = path + QStringLiteral(".tmp");
    writeWholeFile(draft, QJsonDocument(object).toJson(QJsonDocument::Compact));
    renameFileOver(draft, path);
}

std::optional<QJsonObject> pipelineReadSmallFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = fw::parseJsonData(f.readAll());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

// A published file's second names while their replacements are renamed over them: the rename then
// frees nothing (freeing a large file's blocks takes tens of milliseconds), and the replaced files
// are deleted after the publish, off the build's path. Never read; each publish takes new names,
// so one a process left behind (it ended before deleting it) never holds up the next.
//
// Those of the targets' second names that are in their folder now.
QStringList pipelineReplacedLeftovers(const QStringList &targets)
{
    if (targets.isEmpty())
        return {};
    QStringList prefixes;
    for (const QString &target : targets)
        prefixes.append(QFileInfo(target).fileName() + u'.');
    const QDir dir = QFileInfo(targets.first()).absoluteDir();
    QStringList out;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(kCatalogReplacedSuffix))
            continue;
        if (std::any_of(prefixes.cbegin(), prefixes.cend(), [&name](const QString &p) { return name.startsWith(p); }))
            out.append(dir.filePath(name));
    }
    return out;
}

// The second name the target now also has, or nothing (no target, or no link allowed).
std::optional<QByteArray> pipelineKeepReplaced(const QString &target)
{
    static std::atomic<quint64> next{0};
    if (isRetiredCatalogPath(target))
        return std::nullopt;
    const QByteArray replaced = QFile::encodeName(target + u'.' + QString::number(::getpid()) + u'-'
                                                  + QString::number(next.fetch_add(1)) + kCatalogReplacedSuffix);
    if (::link(QFile::encodeName(target).constData(), replaced.constData()) != 0)
        return std::nullopt;
    return replaced;
}

// Deletes files on a thread of its own, as no build waits for that. The process waits for the
// files it was given when it ends (a process killed first leaves them to the next publish or
// recovery). The thread touches nothing but the names it holds.
class PipelineLateDeleter {
public:
    static PipelineLateDeleter &instance()
    {
        static PipelineLateDeleter deleter;
        return deleter;
    }

    void add(std::vector<QByteArray> paths)
    {
        if (paths.empty())
            return;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) {
                try {
                    m_thread = std::thread([this] { loop(); });
                } catch (const std::system_error &) {
                    // the set is published already: a missing thread only makes the deleting wait
                    for (const QByteArray &path : paths)
                        ::unlink(path.constData());
                    return;
                }
            }
            for (QByteArray &path : paths)
                m_queue.push_back(std::move(path));
        }
        m_changed.notify_one();
    }

    ~PipelineLateDeleter()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    PipelineLateDeleter() = default;

    void loop()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_changed.wait(lock, [this] { return m_ending || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            const QByteArray path = std::move(m_queue.back());
            m_queue.pop_back();
            lock.unlock();
            ::unlink(path.constData());
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<QByteArray> m_queue;
    bool m_ending{false};
    std::thread m_thread;
};

void pipelineStop(const CanonicalBuildArgs &args, const QString &step)
{
    if (args.stopPoint)
        args.stopPoint(step);
}

// Drafts (a large set filled by two threads, chunk by chunk, and written in row order), then the
// journal that commits the set, then the renames, then the build record. releaseRows frees what
// the lines were made from while the drafts are synced to disk.
void pipelinePublishSet(const CanonicalBuildArgs &args, const std::vector<PipelineDerivedFile> &files, qsizetype rows,
                        const std::function<void()> &releaseRows)
{
    {
        std::vector<std::unique_ptr<PipelineDraftFile>> drafts;
        for (const PipelineDerivedFile &file : files)
            drafts.push_back(std::make_unique<PipelineDraftFile>(file.target));
        // each row's record is fetched once for all the files
        OrderedChunkPass pass(rows, kPipelineChunkRows, files.size());
        pass.run(
            rows >= kPipelineParallelMinimum,
            [&files](int worker, qsizetype from, qsizetype to, std::vector<QByteArray> &out) {
                for (qsizetype row = from; row < to; ++row) {
                    for (size_t i = 0; i < files.size(); ++i) {
                        if (files[i].line(worker, row, out[i]))
                            out[i] += '\n';
                    }
                }
            },
            [&drafts](const std::vector<QByteArray> &bytes) {
                for (size_t i = 0; i < drafts.size(); ++i)
                    drafts[i]->write(bytes[i]);
            });
        std::future<void> synced = std::async(std::launch::async, [&drafts] {
            for (const auto &draft : drafts)
                draft->sync();
        });
        releaseRows();
        synced.get();
    }
    pipelineStop(args, QStringLiteral("drafts"));

    QJsonArray names;
    for (const PipelineDerivedFile &file : files)
        names.append(QFileInfo(file.target).fileName());
    pipelineWriteSmallFile(args.publishJournalPath,
                           {{QStringLiteral("files"), names},
                            {QStringLiteral("signature"), args.signature},
                            {QStringLiteral("count"), int(rows)}});
    QStringList targets;
    for (const PipelineDerivedFile &file : files)
        targets.append(file.target);
    std::vector<QByteArray> replaced;
    for (const QString &leftover : pipelineReplacedLeftovers(targets))
        replaced.push_back(QFile::encodeName(leftover));
    for (const PipelineDerivedFile &file : files) {
        pipelineStop(args, file.target);
        if (std::optional<QByteArray> name = pipelineKeepReplaced(file.target))
            replaced.push_back(std::move(*name));
        replaceFile(file.target + QStringLiteral(".tmp"), file.target);
    }
    pipelineWriteSmallFile(args.buildRecordPath,
                           {{QStringLiteral("signature"), args.signature}, {QStringLiteral("count"), int(rows)}});
    deleteFileQuietly(args.publishJournalPath);
    PipelineLateDeleter::instance().add(std::move(replaced));
}

qint64 pipelineRecordId(const Movie &m) { return m.streamId; }
qint64 pipelineRecordId(const Series &s) { return s.seriesId; }
qint64 pipelineRecordId(const StreamItem &s) { return s.streamId; }

// Some panels list an entry once per category it is in; the first visible row stands for it.
template<typename T, typename Accept>
QList<T> pipelineReadKept(const CanonicalBuildArgs &args, Accept accept)
{
    const QSet<QString> hidden(args.hiddenCategoryIds.begin(), args.hiddenCategoryIds.end());
    QList<T> kept;
    // sized up front (a little over the estimate), so the records are not moved as it fills;
    // an odd file's estimate never reserves more than one record per 32 bytes of it
    const qsizetype estimate = estimateCatalogJsonlLineCount(args.rawFilePath) * 21 / 20;
    kept.reserve(std::min<qsizetype>(estimate, QFileInfo(args.rawFilePath).size() / 32 + 1));
    KeptRecordIds seen(kept.capacity());
    fw::adviseHugePagesForReserve(kept);
    qsizetype advisedCapacity = kept.capacity();
    const auto keep = [&](T &&record) {
        if (record.categoryId && hidden.contains(*record.categoryId))
            return;
        if (!accept(record))
            return;
        if (const qint64 id = pipelineRecordId(record); id != 0 && !seen.add(id))
            return;
        kept.append(std::move(record));
        if (kept.capacity() != advisedCapacity) {
            advisedCapacity = kept.capacity();
            fw::adviseHugePagesForReserve(kept);
        }
    };
    // as readCatalogJsonlRecords, with the records' texts decoded into a few shared blocks rather
    // than an allocation each: the list is dropped whole when the build ends
    if (!QFile::exists(args.rawFilePath))
        return kept;
    JsonLineTextBlocks texts(QFileInfo(args.rawFilePath).size());
    _forEachJsonlLineInBlocks(args.rawFilePath, [&](const char *bytes, qsizetype start, qsizetype end, qint64 offset) {
        texts.atLine(bytes + start, offset);
        if (std::optional<T> record = T::fromJsonLine(QByteArrayView(bytes + start, end - start), nullptr, &texts))
            keep(std::move(*record));
        else if (const std::optional<QJsonObject> json = _decodeJsonlLineBytes(bytes, start, end))
            keep(T::fromJson(*json));
        return false;
    });
    return kept;
}

// The sibling categories of each group, with one reused list of member categories.
template<typename T>
class PipelineSiblings {
public:
    std::optional<QStringList> of(std::span<const T> variants, const std::optional<QString> &primary)
    {
        m_members.clear();
        for (const T &member : variants)
            m_members.append(member.categoryId);
        return catalogbuild::siblingCategoryIds(m_members, primary);
    }

private:
    QList<std::optional<QString>> m_members;
};

// Sets the title match key of every group's primary record from the normalised title of its name
// that grouping worked out, and gives that title's clean form for the search text (normalising
// trims the name first, so it is also the clean title of the trimmed name).
template<typename Groups, typename FallbackYear>
QStringList pipelineSetMatchKeys(Groups &groups, std::vector<NormalizedTitleText> titles, FallbackYear fallbackYear)
{
    const qsizetype n = groups.count();
    QStringList clean(n);
    QString *const cleanTitle = clean.data();
    const auto work = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            auto &primary = groups.primary(i);
            NormalizedTitleText &normalized = titles[size_t(i)];
            primary.titleMatchKey = CatalogTitleMatchKey::fromNormalizedTitle(normalized, fallbackYear(primary));
            cleanTitle[i] = std::move(normalized.title);
        }
    };
    if (n < kPipelineParallelMinimum) {
        work(0, n);
        return clean;
    }
    std::future<void> secondHalf = std::async(std::launch::async, work, n / 2, n);
    work(0, n / 2);
    secondHalf.get();
    return clean;
}

QStringList pipelineJournalFiles(const QJsonObject &journal)
{
    QStringList out;
    for (const QJsonValue &v : journal.value(QStringLiteral("files")).toArray())
        out.append(v.toString());
    return out;
}

}  // namespace

// ---------------------------------------------------------------- worker side

namespace {

// What a film build and a show build differ in.
// A build's groups: each one's primary record and its variants, best first, as rows of one
// list whose first variant is the primary itself (they differ in nothing the variant lines and
// sibling categories read).
template<typename T>
class PipelineGroups {
public:
    explicit PipelineGroups(CatalogGroupRows<T> rows) : m_rows(std::move(rows)), m_items(m_rows.items.data()) {}
    qsizetype count() const { return m_rows.count(); }
    T &primary(qsizetype i) { return m_items[m_rows.starts[size_t(i)]]; }
    const T &primary(qsizetype i) const { return m_items[m_rows.starts[size_t(i)]]; }
    std::span<const T> variants(qsizetype i) const { return m_rows.members(i); }
    void release()
    {
        m_rows = {};
        m_items = nullptr;
    }

private:
    CatalogGroupRows<T> m_rows;
    T *m_items;
};

// The read records are not needed once grouped.
PipelineGroups<Movie> pipelineGroups(QList<Movie> &&kept, const CatalogProfilePreferences &prefs,
                                     std::vector<NormalizedTitleText> &titles)
{
    return PipelineGroups<Movie>(canonicalMovieGroupRows(std::move(kept), prefs, &titles));
}
PipelineGroups<Series> pipelineGroups(QList<Series> &&kept, const CatalogProfilePreferences &prefs,
                                      std::vector<NormalizedTitleText> &titles)
{
    return PipelineGroups<Series>(canonicalSeriesGroupRows(std::move(kept), prefs, &titles));
}
std::optional<QString> pipelineMatchYear(const Movie &m)
{
    return m.year ? m.year : m.releaseDate.toOptional();
}
std::optional<QString> pipelineMatchYear(const Series &s)
{
    return s.year;
}
void pipelineAppendSearchLine(QByteArray &out, const Movie &m, QStringView text)
{
    catalogbuild::appendMovieSearchIndexLine(out, m, text);
}
void pipelineAppendSearchLine(QByteArray &out, const Series &s, QStringView text)
{
    catalogbuild::appendSeriesSearchIndexLine(out, s, text);
}
void pipelineAppendScoringLine(QByteArray &out, const Movie &m, const std::optional<QStringList> &siblings)
{
    catalogbuild::appendMovieScoringLine(out, m, siblings);
}
void pipelineAppendScoringLine(QByteArray &out, const Series &s, const std::optional<QStringList> &siblings)
{
    catalogbuild::appendSeriesScoringLine(out, s, siblings);
}
void pipelineAppendVariantLine(QByteArray &out, std::span<const Movie> variants)
{
    catalogbuild::appendMovieVariantIndexLine(out, variants);
}
void pipelineAppendVariantLine(QByteArray &out, std::span<const Series> variants)
{
    catalogbuild::appendSeriesVariantIndexLine(out, variants);
}

template<typename T>
int pipelineRunTitleBuild(const CanonicalBuildArgs &args, QLatin1StringView kindName)
{
    QElapsedTimer watch;
    watch.start();
    const auto prefs = CatalogProfilePreferences::fromJson(args.preferences);
    QList<T> kept = pipelineReadKept<T>(args, [](const T &t) { return !isLikelyAdultVodTitle(t.name); });
    const qint64 readMs = watch.restart();
    // the reading's buffers and decoded lines leave freed room in the arenas; it goes back before
    // the grouping's tables take the build to its peak
    fw::releaseFreedMemorySoon();

    std::vector<NormalizedTitleText> titles;
    auto groups = pipelineGroups(std::move(kept), prefs, titles);
    QStringList cleanTitles =
        pipelineSetMatchKeys(groups, std::move(titles), [](const T &t) { return pipelineMatchYear(t); });
    const qsizetype count = groups.count();
    const qint64 groupMs = watch.restart();
    // the grouping's lists are gone, but their room stays in the arenas of the threads that
    // made them until trimmed: with it the writing of the files was the build's peak
    fw::releaseFreedMemorySoon();

    const auto primary = [&groups](qsizetype i) -> const T & { return std::as_const(groups).primary(i); };
    // one reused list of member categories per thread of the pass
    PipelineSiblings<T> siblings[2];
    std::vector<PipelineDerivedFile> files;
    files.push_back({args.canonicalFilePath, [&](int, qsizetype i, QByteArray &out) {
                         primary(i).appendJsonText(out);
                         return true;
                     }});
    files.push_back({args.searchIndexFilePath,
                     [&](int, qsizetype i, QByteArray &out) {
                         const T &t = primary(i);
                         pipelineAppendSearchLine(out, t, catalogbuild::vodSearchText(t.name, cleanTitles.at(i)));
                         return true;
                     }});
    if (args.scoringIndexFilePath) {
        files.push_back({*args.scoringIndexFilePath, [&](int worker, qsizetype i, QByteArray &out) {
                             const T &t = primary(i);
                             pipelineAppendScoringLine(out, t, siblings[worker].of(groups.variants(i), t.categoryId));
                             return true;
                         }});
    }
    if (args.variantIndexFilePath) {
        files.push_back({*args.variantIndexFilePath, [&](int, qsizetype i, QByteArray &out) {
                             const std::span<const T> variants = groups.variants(i);
                             if (variants.size() < 2)
                                 return false;
                             pipelineAppendVariantLine(out, variants);
                             return true;
                         }});
    }
    pipelinePublishSet(args, files, count, [&] {
        kept = {};
        groups.release();
        cleanTitles = {};
    });
    qInfo().noquote() << QStringLiteral("[CATALOG] build %1 phases: read=%2ms group=%3ms write=%4ms count=%5")
                             .arg(kindName)
                             .arg(readMs)
                             .arg(groupMs)
                             .arg(watch.elapsed())
                             .arg(count);
    return int(count);
}

}  // namespace

int runCanonicalMoviesBuild(const CanonicalBuildArgs &args)
{
    return pipelineRunTitleBuild<Movie>(args, QLatin1StringView("movies"));
}

int runCanonicalSeriesBuild(const CanonicalBuildArgs &args)
{
    return pipelineRunTitleBuild<Series>(args, QLatin1StringView("series"));
}

int runCanonicalLiveBuild(const CanonicalBuildArgs &args)
{
    const auto prefs = CatalogProfilePreferences::fromJson(args.preferences);
    QList<StreamItem> kept = pipelineReadKept<StreamItem>(args, [](const StreamItem &) { return true; });
    QList<StreamItem> canonical = canonicalLiveStreams(std::move(kept), prefs);
    const qsizetype count = canonical.size();
    std::vector<PipelineDerivedFile> files;
    files.push_back({args.canonicalFilePath, [&](int, qsizetype i, QByteArray &out) {
                         canonical.at(i).appendJsonText(out);
                         return true;
                     }});
    files.push_back({args.searchIndexFilePath,
                     [&](int, qsizetype i, QByteArray &out) {
                         catalogbuild::appendLiveSearchIndexLine(out, canonical.at(i));
                         return true;
                     }});
    pipelinePublishSet(args, files, count, [&] {
        kept = {};
        canonical = {};
    });
    return int(count);
}

// ---------------------------------------------------------------- caller side

CatalogDiskPipeline::CatalogDiskPipeline(CatalogDiskStore store, CatalogComputeGate *gate)
    : m_store(std::move(store))
    , m_gate(gate)
{
}

CanonicalBuildArgs CatalogDiskPipeline::buildArgs(const QString &kind, const QSet<QString> &hiddenCategoryIds,
                                                  const CatalogProfilePreferences &preferences,
                                                  const QString &profileId) const
{
    CanonicalBuildArgs args;
    args.kind = kind;
    args.rawFilePath = m_store._path(profileId, kind);
    args.canonicalFilePath = m_store.canonicalPath(profileId, kind);
    args.searchIndexFilePath = m_store.searchIndexPath(profileId, kind);
    if (kind != catalogkind::live) {
        args.variantIndexFilePath = m_store.variantIndexPath(profileId, kind);
        args.scoringIndexFilePath = m_store.scoringIndexPath(profileId, kind);
    }
    args.hiddenCategoryIds = QStringList(hiddenCategoryIds.begin(), hiddenCategoryIds.end());
    args.hiddenCategoryIds.sort();
    args.preferences = preferences.toJson();
    args.publishJournalPath = m_store.derivedPath(profileId, kind + QStringLiteral("_build_publish"));
    args.buildRecordPath = m_store.derivedPath(profileId, kind + QStringLiteral("_build"));

    // Raw file stamp and every input of the build; a different build format changes the version.
    std::uint64_t hash = kFnvOffsetBasis;
    hash = fnv1aCombineString(hash, kPipelineSignatureVersion);
    hash = fnv1aCombineString(hash, kind);
    hash = fnv1aCombineString(hash, m_store.rawCatalogStamp(profileId, kind).value_or(QStringLiteral("-")));
    hash = fnv1aCombineString(hash, args.hiddenCategoryIds.join(u','));
    hash = fnv1aCombineString(hash, QString::fromUtf8(QJsonDocument(args.preferences).toJson(QJsonDocument::Compact)));
    args.signature = signedHex64(hash);
    args.stopPoint = m_stopPoint;
    return args;
}

std::optional<int> CatalogDiskPipeline::upToDateCount(const CanonicalBuildArgs &args) const
{
    const auto record = pipelineReadSmallFile(args.buildRecordPath);
    if (!record || record->value(QStringLiteral("signature")).toString() != args.signature)
        return std::nullopt;
    QStringList paths{args.canonicalFilePath, args.searchIndexFilePath};
    if (args.scoringIndexFilePath)
        paths.append(*args.scoringIndexFilePath);
    if (args.variantIndexFilePath)
        paths.append(*args.variantIndexFilePath);
    for (const QString &p : paths) {
        if (!QFileInfo::exists(p))
            return std::nullopt;
    }
    const int count = record->value(QStringLiteral("count")).toInt();
    // a build that wrote entries leaves no empty canonical file: an empty one was damaged since
    if (count > 0 && QFileInfo(args.canonicalFilePath).size() == 0)
        return std::nullopt;
    return count;
}

bool CatalogDiskPipeline::recoverInterruptedBuild(const CatalogDiskStore &store, const QString &profileId,
                                                  const QString &kind)
{
    const QString journalPath = store.derivedPath(profileId, kind + QStringLiteral("_build_publish"));
    if (!QFileInfo::exists(journalPath))
        return false;
    const auto journal = pipelineReadSmallFile(journalPath);
    if (!journal) {
        deleteFileQuietly(journalPath);
        return false;
    }
    // Only this kind's own derived files are ever finished, whatever the journal names.
    QStringList targets{store.canonicalPath(profileId, kind), store.searchIndexPath(profileId, kind)};
    if (kind != catalogkind::live)
        targets << store.scoringIndexPath(profileId, kind) << store.variantIndexPath(profileId, kind);
    const QStringList named = pipelineJournalFiles(*journal);
    for (const QString &target : std::as_const(targets)) {
        const QString draft = target + QStringLiteral(".tmp");
        if (named.contains(QFileInfo(target).fileName()) && QFileInfo::exists(draft))
            replaceFile(draft, target);
    }
    for (const QString &leftover : pipelineReplacedLeftovers(targets))
        deleteFileQuietly(leftover);
    pipelineWriteSmallFile(store.derivedPath(profileId, kind + QStringLiteral("_build")),
                           {{QStringLiteral("signature"), journal->value(QStringLiteral("signature"))},
                            {QStringLiteral("count"), journal->value(QStringLiteral("count"))}});
    deleteFileQuietly(journalPath);
    qInfo().noquote() << "[CATALOG] finished an interrupted publish of" << kind;
    return true;
}

void CatalogDiskPipeline::recoverInterruptedBuilds(const CatalogDiskStore &store, const QString &profileId)
{
    for (const QString &kind : catalogkind::all) {
        try {
            recoverInterruptedBuild(store, profileId, kind);
        } catch (const std::exception &e) {
            qWarning().noquote() << "[CATALOG] recovering" << kind << "failed:" << e.what();
        }
    }
}

QCoro::Task<int> CatalogDiskPipeline::build(QString kind, QSet<QString> hiddenCategoryIds,
                                            CatalogProfilePreferences preferences, QString profileId)
{
    recoverInterruptedBuild(m_store, profileId, kind);
    CanonicalBuildArgs args = buildArgs(kind, hiddenCategoryIds, preferences, profileId);
    if (const auto count = upToDateCount(args))
        co_return *count;

    int (*run)(const CanonicalBuildArgs &) = kind == catalogkind::movies   ? &runCanonicalMoviesBuild
                                             : kind == catalogkind::series ? &runCanonicalSeriesBuild
                                                                           : &runCanonicalLiveBuild;
    const QString label = QStringLiteral("build_") + kind;
    CatalogComputeGate &gate = m_gate ? *m_gate : CatalogComputeGate::instance();
    ++m_buildsRun;
    const int count = co_await gate.compute([run](CanonicalBuildArgs a) { return run(a); }, std::move(args), label);
    co_return count;
}

QCoro::Task<int> CatalogDiskPipeline::buildCanonicalMovies(QSet<QString> hiddenCategoryIds,
                                                           CatalogProfilePreferences preferences, QString profileId)
{
    return build(catalogkind::movies, std::move(hiddenCategoryIds), std::move(preferences), std::move(profileId));
}

QCoro::Task<int> CatalogDiskPipeline::buildCanonicalSeries(QSet<QString> hiddenCategoryIds,
                                                           CatalogProfilePreferences preferences, QString profileId)
{
    return build(catalogkind::series, std::move(hiddenCategoryIds), std::move(preferences), std::move(profileId));
}

QCoro::Task<int> CatalogDiskPipeline::buildCanonicalLive(QSet<QString> hiddenCategoryIds,
                                                         CatalogProfilePreferences preferences, QString profileId)
{
    return build(catalogkind::live, std::move(hiddenCategoryIds), std::move(preferences), std::move(profileId));
}

}  // namespace tavoro

#include "catalog_disk_pipeline.h"

#include "atomic_file_replace.h"
#include "catalog_added_date.h"
#include "catalog_build_lines.h"
#include "catalog_compute_gate.h"
#include "catalog_file_readers.h"
#include "catalog_hash.h"
#include "live_channel_grouping.h"
#include "movie_grouping.h"
#include "series_grouping.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <future>
#include <unistd.h>

namespace tavoro {

namespace {

constexpr int kPipelineLinesPerBlock = 256;
constexpr qsizetype kPipelineBlockReserve = 256 * 1024;
const QString kPipelineSignatureVersion = QStringLiteral("catalog-build-1");

// A derived file's draft beside its target. Lines are built in one reused buffer that is
// handed to the file after every 256 lines.
class PipelineDraftFile {
public:
    explicit PipelineDraftFile(const QString &target) : m_file(target + QStringLiteral(".tmp"))
    {
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw FileSystemError(QStringLiteral("cannot open ") + m_file.fileName(), errno);
        m_buffer.reserve(kPipelineBlockReserve);
    }

    // The next line goes onto the end of this buffer, then endLine().
    QByteArray &line() { return m_buffer; }

    void endLine()
    {
        m_buffer += '\n';
        if (++m_pending == kPipelineLinesPerBlock)
            flushBlock();
    }

    void finish()
    {
        flushBlock();
        if (::fsync(m_file.handle()) != 0)
            throw FileSystemError(QStringLiteral("cannot flush ") + m_file.fileName(), errno);
        m_file.close();
    }

private:
    void flushBlock()
    {
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            throw FileSystemError(QStringLiteral("cannot write ") + m_file.fileName(), errno);
        m_buffer.resize(0);  // keeps the allocation for the next block
        m_pending = 0;
    }

    QFile m_file;
    QByteArray m_buffer;
    int m_pending{0};
};

struct PipelineDerivedFile {
    QString target;
    std::function<void(PipelineDraftFile &)> fill;
    // Drafted on a second thread while the others are drafted on this one.
    bool aside{false};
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
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

void pipelineStop(const CanonicalBuildArgs &args, const QString &step)
{
    if (args.stopPoint)
        args.stopPoint(step);
}

void pipelineDraft(const PipelineDerivedFile &file)
{
    PipelineDraftFile draft(file.target);
    file.fill(draft);
    draft.finish();
}

// Drafts (the heavy one beside the others), then the journal that commits the set, then the
// renames, then the build record.
void pipelinePublishSet(const CanonicalBuildArgs &args, const std::vector<PipelineDerivedFile> &files, int count)
{
    {
        // a future of std::async waits for its thread when destroyed, also when a draft here throws
        std::vector<std::future<void>> aside;
        for (const PipelineDerivedFile &file : files) {
            if (file.aside)
                aside.push_back(std::async(std::launch::async, [&file] { pipelineDraft(file); }));
        }
        for (const PipelineDerivedFile &file : files) {
            if (!file.aside)
                pipelineDraft(file);
        }
        for (std::future<void> &f : aside)
            f.get();
    }
    pipelineStop(args, QStringLiteral("drafts"));

    QJsonArray names;
    for (const PipelineDerivedFile &file : files)
        names.append(QFileInfo(file.target).fileName());
    pipelineWriteSmallFile(args.publishJournalPath,
                           {{QStringLiteral("files"), names},
                            {QStringLiteral("signature"), args.signature},
                            {QStringLiteral("count"), count}});
    for (const PipelineDerivedFile &file : files) {
        pipelineStop(args, file.target);
        replaceFile(file.target + QStringLiteral(".tmp"), file.target);
    }
    pipelineWriteSmallFile(args.buildRecordPath,
                           {{QStringLiteral("signature"), args.signature}, {QStringLiteral("count"), count}});
    deleteFileQuietly(args.publishJournalPath);
}

template<typename T, typename Accept>
QList<T> pipelineReadKept(const CanonicalBuildArgs &args, Accept accept)
{
    const QSet<QString> hidden(args.hiddenCategoryIds.begin(), args.hiddenCategoryIds.end());
    QList<T> kept;
    readCatalogJsonlRecords<T>(args.rawFilePath, [&](T &&record) {
        if (record.categoryId && hidden.contains(*record.categoryId))
            return;
        if (!accept(record))
            return;
        kept.append(std::move(record));
    });
    return kept;
}

// The sibling categories of each group, with one reused list of member categories.
template<typename T>
class PipelineSiblings {
public:
    std::optional<QStringList> of(const CanonicalCatalogGroup<T> &group, const std::optional<QString> &primary)
    {
        m_members.clear();
        for (const T &member : group.variants)
            m_members.append(member.categoryId);
        return catalogbuild::siblingCategoryIds(m_members, primary);
    }

private:
    QList<std::optional<QString>> m_members;
};

QStringList pipelineJournalFiles(const QJsonObject &journal)
{
    QStringList out;
    for (const QJsonValue &v : journal.value(QStringLiteral("files")).toArray())
        out.append(v.toString());
    return out;
}

}  // namespace

// ---------------------------------------------------------------- worker side

int runCanonicalMoviesBuild(const CanonicalBuildArgs &args)
{
    QElapsedTimer watch;
    watch.start();
    const auto prefs = CatalogProfilePreferences::fromJson(args.preferences);
    const QList<Movie> kept =
        pipelineReadKept<Movie>(args, [](const Movie &m) { return !isLikelyAdultVodTitle(m.name); });
    const qint64 readMs = watch.restart();

    const QList<CanonicalCatalogGroup<Movie>> groups = canonicalMovieGroups(kept, prefs);
    QList<Movie> canonical;
    canonical.reserve(groups.size());
    for (const auto &group : groups) {
        Movie m = group.representative;
        m.titleMatchKey = CatalogTitleMatchKey::build(m.name, m.year ? m.year : m.releaseDate);
        canonical.append(std::move(m));
    }
    const qint64 groupMs = watch.restart();

    std::vector<PipelineDerivedFile> files;
    files.push_back({args.canonicalFilePath, [&](PipelineDraftFile &f) {
                         for (const Movie &m : canonical) {
                             m.appendJsonText(f.line());
                             f.endLine();
                         }
                     }});
    files.push_back({args.searchIndexFilePath,
                     [&](PipelineDraftFile &f) {
                         for (const Movie &m : canonical) {
                             catalogbuild::appendMovieSearchIndexLine(f.line(), m);
                             f.endLine();
                         }
                     },
                     true});
    if (args.scoringIndexFilePath) {
        files.push_back({*args.scoringIndexFilePath, [&](PipelineDraftFile &f) {
                             PipelineSiblings<Movie> siblings;
                             for (qsizetype i = 0; i < canonical.size(); ++i) {
                                 catalogbuild::appendMovieScoringLine(f.line(), canonical[i],
                                                                      siblings.of(groups[i], canonical[i].categoryId));
                                 f.endLine();
                             }
                         }});
    }
    if (args.variantIndexFilePath) {
        files.push_back({*args.variantIndexFilePath, [&](PipelineDraftFile &f) {
                             for (const auto &group : groups) {
                                 if (group.variants.size() < 2)
                                     continue;
                                 catalogbuild::appendMovieVariantIndexLine(f.line(), group);
                                 f.endLine();
                             }
                         }});
    }
    pipelinePublishSet(args, files, int(canonical.size()));
    qInfo().noquote() << QStringLiteral("[CATALOG] build movies phases: read=%1ms group=%2ms write=%3ms count=%4")
                             .arg(readMs)
                             .arg(groupMs)
                             .arg(watch.elapsed())
                             .arg(canonical.size());
    return int(canonical.size());
}

int runCanonicalSeriesBuild(const CanonicalBuildArgs &args)
{
    const auto prefs = CatalogProfilePreferences::fromJson(args.preferences);
    const QList<Series> kept =
        pipelineReadKept<Series>(args, [](const Series &s) { return !isLikelyAdultVodTitle(s.name); });
    const QList<CanonicalCatalogGroup<Series>> groups = canonicalSeriesGroups(kept, prefs);
    QList<Series> canonical;
    canonical.reserve(groups.size());
    for (const auto &group : groups) {
        Series s = group.representative;
        s.titleMatchKey = CatalogTitleMatchKey::build(s.name, s.year);
        canonical.append(std::move(s));
    }

    std::vector<PipelineDerivedFile> files;
    files.push_back({args.canonicalFilePath, [&](PipelineDraftFile &f) {
                         for (const Series &s : canonical) {
                             s.appendJsonText(f.line());
                             f.endLine();
                         }
                     }});
    files.push_back({args.searchIndexFilePath,
                     [&](PipelineDraftFile &f) {
                         for (const Series &s : canonical) {
                             catalogbuild::appendSeriesSearchIndexLine(f.line(), s);
                             f.endLine();
                         }
                     },
                     true});
    if (args.scoringIndexFilePath) {
        files.push_back({*args.scoringIndexFilePath, [&](PipelineDraftFile &f) {
                             PipelineSiblings<Series> siblings;
                             for (qsizetype i = 0; i < canonical.size(); ++i) {
                                 catalogbuild::appendSeriesScoringLine(f.line(), canonical[i],
                                                                       siblings.of(groups[i], canonical[i].categoryId));
                                 f.endLine();
                             }
                         }});
    }
    if (args.variantIndexFilePath) {
        files.push_back({*args.variantIndexFilePath, [&](PipelineDraftFile &f) {
                             for (const auto &group : groups) {
                                 if (group.variants.size() < 2)
                                     continue;
                                 catalogbuild::appendSeriesVariantIndexLine(f.line(), group);
                                 f.endLine();
                             }
                         }});
    }
    pipelinePublishSet(args, files, int(canonical.size()));
    return int(canonical.size());
}

int runCanonicalLiveBuild(const CanonicalBuildArgs &args)
{
    const auto prefs = CatalogProfilePreferences::fromJson(args.preferences);
    const QList<StreamItem> kept = pipelineReadKept<StreamItem>(args, [](const StreamItem &) { return true; });
    const QList<StreamItem> canonical = canonicalLiveStreams(kept, prefs);
    std::vector<PipelineDerivedFile> files;
    files.push_back({args.canonicalFilePath, [&](PipelineDraftFile &f) {
                         for (const StreamItem &s : canonical) {
                             s.appendJsonText(f.line());
                             f.endLine();
                         }
                     }});
    files.push_back({args.searchIndexFilePath,
                     [&](PipelineDraftFile &f) {
                         for (const StreamItem &s : canonical) {
                             catalogbuild::appendLiveSearchIndexLine(f.line(), s);
                             f.endLine();
                         }
                     },
                     true});
    pipelinePublishSet(args, files, int(canonical.size()));
    return int(canonical.size());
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
    return record->value(QStringLiteral("count")).toInt();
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

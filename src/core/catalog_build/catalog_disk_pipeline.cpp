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
#include <unistd.h>

namespace tavoro {

namespace {

constexpr int kPipelineLinesPerBlock = 256;
const QString kPipelineSignatureVersion = QStringLiteral("catalog-build-1");

// A derived file's draft beside its target, handed to the file in blocks of 256 lines.
class PipelineDraftFile {
public:
    explicit PipelineDraftFile(const QString &target) : m_file(target + QStringLiteral(".tmp"))
    {
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FileSystemError(QStringLiteral("cannot open ") + m_file.fileName(), errno);
    }

    void add(const QByteArray &line)
    {
        m_buffer += line;
        m_buffer += '\n';
        if (++m_pending == kPipelineLinesPerBlock)
            flushBlock();
    }

    void finish()
    {
        flushBlock();
        if (!m_file.flush() || ::fsync(m_file.handle()) != 0)
            throw FileSystemError(QStringLiteral("cannot flush ") + m_file.fileName(), errno);
        m_file.close();
    }

private:
    void flushBlock()
    {
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            throw FileSystemError(QStringLiteral("cannot write ") + m_file.fileName(), errno);
        m_buffer.clear();
        m_pending = 0;
    }

    QFile m_file;
    QByteArray m_buffer;
    int m_pending{0};
};

struct PipelineDerivedFile {
    QString target;
    std::function<void(PipelineDraftFile &)> fill;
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

// Drafts, then the journal that commits the set, then the renames, then the build record.
void pipelinePublishSet(const CanonicalBuildArgs &args, const std::vector<PipelineDerivedFile> &files, int count)
{
    for (const PipelineDerivedFile &file : files) {
        PipelineDraftFile draft(file.target);
        file.fill(draft);
        draft.finish();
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
    readCatalogJsonlBatches(args.rawFilePath, [&](QList<QJsonObject> batch) {
        for (const QJsonObject &json : std::as_const(batch)) {
            T record = T::fromJson(json);
            if (record.categoryId && hidden.contains(*record.categoryId))
                continue;
            if (!accept(record))
                continue;
            kept.append(std::move(record));
        }
        return true;
    });
    return kept;
}

template<typename T>
QList<std::optional<QString>> pipelineMemberCategories(const CanonicalCatalogGroup<T> &group)
{
    QList<std::optional<QString>> out;
    out.reserve(group.variants.size());
    for (const T &member : group.variants)
        out.append(member.categoryId);
    return out;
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
                         for (const Movie &m : canonical)
                             f.add(m.toJsonText());
                     }});
    files.push_back({args.searchIndexFilePath, [&](PipelineDraftFile &f) {
                         for (const Movie &m : canonical)
                             f.add(catalogbuild::movieSearchIndexLine(m));
                     }});
    if (args.scoringIndexFilePath) {
        files.push_back({*args.scoringIndexFilePath, [&](PipelineDraftFile &f) {
                             for (qsizetype i = 0; i < canonical.size(); ++i) {
                                 const auto siblings = catalogbuild::siblingCategoryIds(
                                     pipelineMemberCategories(groups[i]), canonical[i].categoryId);
                                 f.add(catalogbuild::movieScoringLine(canonical[i], siblings));
                             }
                         }});
    }
    if (args.variantIndexFilePath) {
        files.push_back({*args.variantIndexFilePath, [&](PipelineDraftFile &f) {
                             for (const auto &group : groups) {
                                 if (group.variants.size() >= 2)
                                     f.add(catalogbuild::movieVariantIndexLine(group));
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
                         for (const Series &s : canonical)
                             f.add(s.toJsonText());
                     }});
    files.push_back({args.searchIndexFilePath, [&](PipelineDraftFile &f) {
                         for (const Series &s : canonical)
                             f.add(catalogbuild::seriesSearchIndexLine(s));
                     }});
    if (args.scoringIndexFilePath) {
        files.push_back({*args.scoringIndexFilePath, [&](PipelineDraftFile &f) {
                             for (qsizetype i = 0; i < canonical.size(); ++i) {
                                 const auto siblings = catalogbuild::siblingCategoryIds(
                                     pipelineMemberCategories(groups[i]), canonical[i].categoryId);
                                 f.add(catalogbuild::seriesScoringLine(canonical[i], siblings));
                             }
                         }});
    }
    if (args.variantIndexFilePath) {
        files.push_back({*args.variantIndexFilePath, [&](PipelineDraftFile &f) {
                             for (const auto &group : groups) {
                                 if (group.variants.size() >= 2)
                                     f.add(catalogbuild::seriesVariantIndexLine(group));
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
                         for (const StreamItem &s : canonical)
                             f.add(s.toJsonText());
                     }});
    files.push_back({args.searchIndexFilePath, [&](PipelineDraftFile &f) {
                         for (const StreamItem &s : canonical)
                             f.add(catalogbuild::liveSearchIndexLine(s));
                     }});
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

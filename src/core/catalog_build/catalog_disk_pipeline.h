#pragma once

// Builds a profile's derived catalogue files (canonical list, search index, and for movies and
// series the scoring and variant indexes) from its raw file, one gate job on a fresh worker per
// build. The files of a build are published as one set: drafts first, then a publish journal,
// then the renames, so a build killed at any point leaves the old set or (after recovery) the new
// one. A build over unchanged raw files and inputs does no work.

#include "core/catalog_store/catalog_disk_store.h"
#include "core/models/catalog_profile_preferences.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

class CatalogComputeGate;

// What crosses to the build worker: paths and plain inputs only.
struct CanonicalBuildArgs {
    QString kind;
    QString rawFilePath;
    QString canonicalFilePath;
    QString searchIndexFilePath;
    std::optional<QString> variantIndexFilePath;
    std::optional<QString> scoringIndexFilePath;
    QStringList hiddenCategoryIds;
    QJsonObject preferences;
    // Where the set is journalled while it is published, and where the finished build is recorded.
    QString publishJournalPath;
    QString buildRecordPath;
    QString signature;
    // Tests stop the build here to stand for a killed process: "drafts" (all drafts written,
    // nothing published) or a derived file's target path (just before it is published).
    std::function<void(const QString &step)> stopPoint;
};

class CatalogDiskPipeline {
public:
    explicit CatalogDiskPipeline(CatalogDiskStore store, CatalogComputeGate *gate = nullptr);

    // Each gives the number of canonical entries; a failed build is the call's failure.
    QCoro::Task<int> buildCanonicalMovies(QSet<QString> hiddenCategoryIds, CatalogProfilePreferences preferences,
                                          QString profileId);
    QCoro::Task<int> buildCanonicalSeries(QSet<QString> hiddenCategoryIds, CatalogProfilePreferences preferences,
                                          QString profileId);
    QCoro::Task<int> buildCanonicalLive(QSet<QString> hiddenCategoryIds, CatalogProfilePreferences preferences,
                                        QString profileId);

    // Completes a publish that a killed build left half done. True when there was one.
    static bool recoverInterruptedBuild(const CatalogDiskStore &store, const QString &profileId, const QString &kind);
    // The same for every kind of the profile; meant for when the store is opened.
    static void recoverInterruptedBuilds(const CatalogDiskStore &store, const QString &profileId);

    // The message a build of the kind would send (public for tests and benchmarks).
    CanonicalBuildArgs buildArgs(const QString &kind, const QSet<QString> &hiddenCategoryIds,
                                 const CatalogProfilePreferences &preferences, const QString &profileId) const;
    // Count of the last finished build when its signature is the given one and its files exist.
    std::optional<int> upToDateCount(const CanonicalBuildArgs &args) const;

    void setStopPointForTesting(std::function<void(const QString &step)> stopPoint)
    {
        m_stopPoint = std::move(stopPoint);
    }
    // How many builds actually ran (not skipped) through this object.
    int buildsRun() const { return m_buildsRun; }

private:
    QCoro::Task<int> build(QString kind, QSet<QString> hiddenCategoryIds, CatalogProfilePreferences preferences,
                           QString profileId);

    CatalogDiskStore m_store;
    CatalogComputeGate *m_gate;
    std::function<void(const QString &step)> m_stopPoint;
    int m_buildsRun{0};
};

// Worker side: read, filter, group and write one kind; gives the count. Throws on failure.
int runCanonicalMoviesBuild(const CanonicalBuildArgs &args);
int runCanonicalSeriesBuild(const CanonicalBuildArgs &args);
int runCanonicalLiveBuild(const CanonicalBuildArgs &args);

}  // namespace tavoro

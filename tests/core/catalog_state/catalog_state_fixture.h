// A started LocalStorage with a cell container, profile p1 active, and helpers that write the
// profile's catalogue files and read asynchronous cells to the end.
#pragma once

#include "core/catalog_state/profile_catalog.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/profiles/active_profile.h"
#include "local_storage_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace tavoro::testing {

inline const QString kCatalogProfile = QStringLiteral("p1");

class CatalogStateFixture : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        // Storage has to be running before the container is built, since the cells work on it from
        // the first activation.
        LocalStorageFixture::SetUp();
        init();
        // Shared with the log sink, which holds its own reference, so the list lives as long as
        // either of them.
        gateLabels = std::make_shared<QStringList>();
        CatalogComputeGate::instance().setLogSink([labels = gateLabels](const QString &line) {
            // "[GATE] <label> waited=..."
            labels->append(line.section(QLatin1Char(' '), 1, 1));
        });
        // The empty deleter lets the container use storage through a shared pointer without owning
        // it; the fixture destroys it.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
        activate(kCatalogProfile);
    }
    void TearDown() override
    {
        // The cells go first, while the storage they point to is still running.
        cells.reset();
        // The gate is a single instance for the process, so a sink left in place would go on
        // collecting lines from later tests.
        CatalogComputeGate::instance().setLogSink({});
        LocalStorageFixture::TearDown();
    }

    void activate(const QString &profileId) { cells->read(activeProfileIdProvider.notifier()).activate(profileId, storage); }

    CatalogDiskStore store() const { return CatalogDiskStore(dir.path()); }

    // Replaces the whole file. Without finalLineFeed, three lines get a feed after the first and
    // second only; an empty list leaves an empty file either way.
    static void writeLines(const QString &path, const QList<QByteArray> &lines, bool finalLineFeed = true)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            f.write(lines.at(i));
            if (finalLineFeed || i + 1 < lines.size())
                f.write("\n");
        }
    }
    void writeRaw(const QString &kind, const QList<QByteArray> &lines) { writeLines(store()._path(kCatalogProfile, kind), lines); }
    void writeCanonical(const QString &kind, const QList<QByteArray> &lines)
    {
        writeLines(store().canonicalPath(kCatalogProfile, kind), lines);
    }

    // Reads an asynchronous cell to its data (throws its error).
    template<typename P>
    auto settle(const P &provider)
    {
        return runTask(cells->readAsync(provider));
    }
    // Whether the cell is still loading after the event loop had time to run.
    template<typename P>
    bool staysLoading(const P &provider)
    {
        // Listening keeps the cell in use during the wait, so it has a real chance to finish
        // loading.
        auto keep = cells->listen(provider, [](const auto &) {});
        waitUntil([] { return false; }, std::chrono::milliseconds(150));
        return cells->read(provider).isLoading();
    }
    int gateRuns(const QString &label) const { return int(gateLabels->count(label)); }

    // Declared before cells and therefore destroyed after it, which the borrowed pointer in the
    // container needs.
    LocalStorage storage;
    std::unique_ptr<fw::ProviderContainer> cells;
    std::shared_ptr<QStringList> gateLabels;
};

// The name is not escaped, so it must already be valid inside a JSON string. The extra text goes
// in just before the closing brace and has to begin with its own comma. Name, category and extra
// are filled in by one call, so a "%1" inside any of them stays as it is.
inline QByteArray movieLine(qint64 id, const QString &name, const QString &category = QStringLiteral("1"),
                            const QString &extra = {})
{
    return QStringLiteral(R"({"stream_id":%1,"name":"%2","category_id":"%3","container_extension":"mkv"%4})")
        .arg(id)
        .arg(name, category, extra)
        .toUtf8();
}

// Same rules for the arguments as movieLine, but the id is written as series_id.
inline QByteArray seriesLine(qint64 id, const QString &name, const QString &category = QStringLiteral("1"),
                             const QString &extra = {})
{
    return QStringLiteral(R"({"series_id":%1,"name":"%2","category_id":"%3"%4})").arg(id).arg(name, category, extra).toUtf8();
}

inline QByteArray channelLine(qint64 id, const QString &name, const QString &category = QStringLiteral("1"),
                              const QString &extra = {})
{
    return QStringLiteral(R"({"stream_id":%1,"name":"%2","category_id":"%3"%4})").arg(id).arg(name, category, extra).toUtf8();
}

} // namespace tavoro::testing

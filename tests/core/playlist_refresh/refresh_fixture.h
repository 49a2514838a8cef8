// A profile's storage and catalogue store beside a fake panel, and one refresh run of it on the
// fake clock; no log line may carry the account's user name or password.
#pragma once

#include "../api/xtream_test_support.h"
#include "../storage/local_storage_fixture.h"
#include "core/api/xtream_providers.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/observability/app_log_buffer.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/playlist_refresh/xtream_playlist_refresh.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "refresh_test_support.h"

#include <QFile>

namespace tavoro::testing {

using fakes::FakeCatalogShape;
using fakes::FakeReply;
using fakes::FakeXtreamPanel;

// The objects under test are plain members that refer to each other, so one test can run several
// refreshes over the same stored catalogue and compare what each leaves behind.
class RefreshFixture : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // The first viewer profile is the one used throughout, and storage is scoped to it before
        // a refresh or a provider container touches it.
        profile = storage.getViewerProfiles().first().id;
        storage.setActiveProfileScope(profile);
        CatalogComputeGate::instance().setLogSink([](const QString &) {});
        // Both logs are emptied last, so that TearDown judges only lines written after this point.
        LogCapture::clear();
        appLogBuffer().clear();
    }
    void TearDown() override
    {
        // Looks through the captured log and the in-app buffer alike, since a line may reach just
        // one of them. It runs for each test built on this fixture, whatever that test is about.
        for (const QString &line : LogCapture::lines() + appLogLines()) {
            EXPECT_FALSE(line.contains(panel.username())) << line.toStdString();
            EXPECT_FALSE(line.contains(panel.password())) << line.toStdString();
        }
        // The gate is a shared instance that outlives the fixture, so the sink set in SetUp is
        // taken out again.
        CatalogComputeGate::instance().setLogSink({});
        LocalStorageFixture::TearDown();
    }

    // What the run wrote to the in-app log (the catalogue lines).
    static QStringList appLogLines()
    {
        QStringList out;
        for (const AppLogEntry &entry : appLogBuffer().recent())
            out << entry.message;
        return out;
    }

    Credential credential() const { return credentialOf(panel); }

    // A panel of `perKind` entries in `categories` categories of each kind.
    void generate(int perKind, int categories)
    {
        panel.setGeneratedCatalog(FakeCatalogShape{"live", perKind, categories, 100});
        panel.setGeneratedCatalog(FakeCatalogShape{"vod", perKind, categories, 1000});
        panel.setGeneratedCatalog(FakeCatalogShape{"series", perKind, categories, 5000});
    }

    // Runs one whole refresh against the panel's real sockets and returns its result; an exception
    // from the run passes through to the test. The same isCancelled goes to the pacing and to the
    // run, so a cancel can be noticed during a pause as well as between steps.
    XtreamRefreshResult refresh(std::function<bool()> isCancelled = {}, int processors = 1)
    {
        // Holds the labels of the latest run only.
        labels.clear();
        RateLimitPacing pacing([] { return std::optional<QDateTime>(); }, {}, isCancelled);
        XtreamRefreshInputs in;
        in.preferences = CatalogProfilePreferences{};
        in.store = store();
        in.hidden = hidden;
        in.isCancelled = isCancelled;
        in.onProgress = [this](double p, const QString &label) { labels.push_back({p, label}); };
        in.profileId = profile;
        in.service = std::make_shared<XtreamService>(std::make_shared<XtreamClient>(credential().baseUrl()),
                                                     credential());
        in.cache = &cache;
        in.refreshState = &state;
        in.credentialFingerprint = playlistCredentialFingerprint(credential());
        in.processorCount = processors;
        XtreamPlaylistRefresh run(std::move(in), pacing);
        // The fake clock moves only while a fake timer is pending, so retry waits pass quickly
        // while the panel answers in real time. run and pacing are locals that stay alive until
        // the task has ended.
        auto result = driveWithNetwork(run.run(), *clock);
        // Reached only when the run didn't throw; after a throw the value of an earlier refresh is
        // still there.
        lastFailures = run.failures(catalogkind::movies);
        return result;
    }

    // Returns a copy and dereferences the cache's store without a check, so the cache must have
    // one by then.
    CatalogDiskStore store() const { return *cache._catalogDiskStore(); }

    // Cells of this profile (made active) over its storage, its catalogue store (none without
    // one) and the panel, whose refreshes wait for nothing around their run; `runner` stands in
    // for the run itself when given.
    std::unique_ptr<fw::ProviderContainer> refreshCells(std::optional<PlaylistRefreshRunner> runner = std::nullopt, bool withStore = true)
    {
        PlaylistRefreshWaits waits;
        // Ends at once, so a refresh started through the cells goes straight to its run.
        waits.initialCatalog = [](fw::ProviderContainer &, std::function<bool()>) -> QCoro::Task<> { co_return; };
        waits.homeRails = waits.initialCatalog;
        // Storage and cache are members of the fixture, so their shared pointers get a deleter
        // that does nothing. The container must therefore be gone before the fixture is.
        std::vector<fw::Override> overrides{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            playlistCatalogCacheProvider.overrideWithValue(std::shared_ptr<PlaylistCatalogCache>(&cache, [](auto *) {})),
            catalogDiskStoreProvider.overrideWithValue(withStore ? std::optional<CatalogDiskStore>(store()) : std::nullopt),
            xtreamServiceProvider.overrideWithValue(
                std::make_shared<XtreamService>(std::make_shared<XtreamClient>(credential().baseUrl()), credential())),
            playlistRefreshWaitsProvider.overrideWithValue(waits),
        };
        if (runner)
            overrides.push_back(playlistRefreshRunnerProvider.overrideWithValue(*runner));
        auto cells = std::make_unique<fw::ProviderContainer>(std::move(overrides));
        // The profile is activated through the container's own notifier, so it can only happen
        // once the container exists.
        cells->read(activeProfileIdProvider.notifier()).activate(profile, storage);
        return cells;
    }
    // Counts line ends, so an empty file gives 0 and a last line without its newline isn't
    // counted. A file that can't be opened gives -1, which keeps a missing list apart from an
    // empty one.
    qint64 rawLines(const QString &kind) const
    {
        QFile f(store()._path(profile, kind));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return f.readAll().count('\n');
    }

    // Order matters from here on: the clock is in place before the members below are built and
    // goes after them, and cache and state take references to the members declared above them.
    fw::ScopedFakeClock clock;
    QString profile;
    LocalStorage storage;
    PlaylistCatalogCache cache{storage};
    PlaylistRefreshState state{storage, cache};
    LogCapture capture;
    FakeXtreamPanel panel;
    HiddenCategoriesByKind hidden;
    std::vector<std::pair<double, QString>> labels;
    CategoryFailures lastFailures;
};

} // namespace tavoro::testing

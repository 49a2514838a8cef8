// A profile's storage and catalogue store beside a fake panel, and one refresh run of it on the
// fake clock; no log line may carry the account's user name or password.
#pragma once

#include "../api/xtream_test_support.h"
#include "../storage/local_storage_fixture.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/observability/app_log_buffer.h"
#include "core/playlist_refresh/xtream_playlist_refresh.h"
#include "refresh_test_support.h"

#include <QFile>

namespace tavoro::testing {

using fakes::FakeCatalogShape;
using fakes::FakeReply;
using fakes::FakeXtreamPanel;

class RefreshFixture : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        profile = storage.getViewerProfiles().first().id;
        storage.setActiveProfileScope(profile);
        CatalogComputeGate::instance().setLogSink([](const QString &) {});
        LogCapture::clear();
        appLogBuffer().clear();
    }
    void TearDown() override
    {
        for (const QString &line : LogCapture::lines() + appLogLines()) {
            EXPECT_FALSE(line.contains(panel.username())) << line.toStdString();
            EXPECT_FALSE(line.contains(panel.password())) << line.toStdString();
        }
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

    XtreamRefreshResult refresh(std::function<bool()> isCancelled = {}, int processors = 1)
    {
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
        auto result = driveWithNetwork(run.run(), *clock);
        lastFailures = run.failures(catalogkind::movies);
        return result;
    }

    CatalogDiskStore store() const { return *cache._catalogDiskStore(); }
    qint64 rawLines(const QString &kind) const
    {
        QFile f(store()._path(profile, kind));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return f.readAll().count('\n');
    }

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

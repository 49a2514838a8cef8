// A profile with a catalogue folder, a TMDB key and the loopback TMDB, for the discovery cells.
#pragma once

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/discovery/trending_cells.h"
#include "core/models/catalog_title_match_key.h"
#include "core/prefs/interface_language.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/tmdb_cells.h"
#include "fake_tmdb.h"
#include "local_storage_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace tavoro::testing {

inline const QString kProfile = QStringLiteral("p1");

// Tests start from one active profile, a stored TMDB key, three films and a show at the fake TMDB,
// and three films in the catalogue file. The two sides overlap only in part: Alien has no
// catalogue record and "Dune (1984)" has no TMDB title, so misses on either side can be tested.
class DiscoveryCellsFixture : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(kProfile);
        runTask(storage->setTmdbApiKey(QStringLiteral("trend-key-1")));
        setTmdbContentLanguage(*storage, QStringLiteral("en-US"));
        // This has to be the key put into storage above, so that the fake knows the one the
        // requests carry.
        fake.addApiKey(QStringLiteral("trend-key-1"));
        addTrending(693134, "Dune: Part Two", "2024-02-27", 90);
        addTrending(949, "Heat", "1995-12-15", 50);
        addTrending(11, "Alien", "1979-05-25", 40);
        fakes::FakeTmdbTitle dark{.id = 70523, .title = QStringLiteral("Dark"), .date = QStringLiteral("2017-12-01")};
        fake.addShow(dark);
        // QFile doesn't create folders, so this one has to exist before writeMovies opens its
        // file.
        QDir().mkpath(store.rootPath() + QStringLiteral("/catalog"));
        writeMovies({movie(2, "FR: Dune Part 2 4K", "2024", "5"), movie(3, "Heat", "1995", "9"), movie(4, "Dune (1984)", "1984", "5")});
    }

    void addTrending(qint64 id, const char *title, const char *date, double popularity)
    {
        fake.addMovie({.id = id, .title = QString::fromUtf8(title), .date = QString::fromLatin1(date), .popularity = popularity});
    }
    static QJsonObject movie(qint64 id, const char *name, const char *year, const char *category)
    {
        Movie m;
        m.streamId = id;
        m.name = QString::fromUtf8(name);
        m.year = QString::fromLatin1(year);
        m.categoryId = QString::fromLatin1(category);
        // The key is built from the name and the year, so both have to be set before this line.
        m.titleMatchKey = CatalogTitleMatchKey::build(m.name, m.year);
        return m.toJson();
    }
    // Writes one compact JSON object per line. Truncate makes a second call replace the catalogue
    // instead of adding to it. A failed ASSERT leaves only this method, so the calling test goes
    // on.
    void writeMovies(const QList<QJsonObject> &records)
    {
        QFile f(store.canonicalPath(kProfile, QStringLiteral("movies")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QJsonObject &r : records)
            f.write(QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n');
    }

    // Each call gives new provider state over the same storage, store and fake, so two containers
    // share just what was written to those.
    std::unique_ptr<fw::ProviderContainer> container()
    {
        auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(storage),
            catalogDiskStoreProvider.overrideWithValue(store),
            tmdbEndpointsProvider.overrideWithValue(TmdbEndpoints{fake.apiBase(), fake.url(QStringLiteral(""))})});
        // SetUp scoped the storage, but the active profile id lives in the container and has to be
        // set in each new one.
        c->read(activeProfileIdProvider.notifier()).activate(kProfile, *storage);
        return c;
    }

    QList<qint64> matchedMovieIds(fw::ProviderContainer &c)
    {
        // A missing result is turned into an empty list, so a test can't tell the two apart
        // through this helper.
        const auto pairs = runTask(c.readAsync(_matchedTrendingMoviesDiskProvider));
        QList<qint64> ids;
        for (const auto &p : pairs.value_or(QList<MatchedTrendingMovie>{}))
            ids.append(p.iptv.streamId);
        return ids;
    }

    fakes::FakeTmdb fake;
    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    // Has to be declared before store, which takes its path from it while the members are being
    // built.
    TempDir catalogRoot;
    CatalogDiskStore store{catalogRoot.path()};
};


} // namespace tavoro::testing

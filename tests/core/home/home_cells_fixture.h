// A profile with catalogue files, watch history and the loopback TMDB, for the home cells.
#pragma once

#include "catalog_state_fixture.h"
#include "fake_tmdb.h"

#include "core/history/watch_history_store.h"
#include "core/home/home_genre_rows.h"
#include "core/prefs/interface_language.h"
#include "core/tmdb/tmdb_cells.h"

#include <QJsonDocument>
#include <QThread>

namespace tavoro::testing {

// Ids run from first to first + n - 1. All lines are in category "1", so hiding that category
// empties the whole genre.
inline QList<QByteArray> genreLines(const char *genre, qint64 first, int n, bool series = false)
{
    QList<QByteArray> lines;
    for (int i = 0; i < n; ++i) {
        const QString extra = QStringLiteral(R"(,"genre":"%1")").arg(QString::fromLatin1(genre));
        const QString name = QStringLiteral("%1 %2").arg(QString::fromLatin1(genre)).arg(i);
        lines.append(series ? seriesLine(first + i, name, QStringLiteral("1"), extra)
                            : movieLine(first + i, name, QStringLiteral("1"), extra));
    }
    return lines;
}

class HomeCellsFixture : public CatalogStateFixture {
protected:
    void SetUp() override
    {
        CatalogStateFixture::SetUp();
        runTask(storage.setTmdbApiKey(QStringLiteral("home-key")));
        setTmdbContentLanguage(storage, QStringLiteral("en-US"));
        fake.addApiKey(QStringLiteral("home-key"));
        fresh();
    }

    // Replaces the container but keeps the storage, the files and the fake server, which lets a
    // test imitate another start of the app. References taken from the old cells must not be used
    // afterwards. The storage pointer has an empty deleter because the fixture owns that object.
    void fresh()
    {
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            tmdbEndpointsProvider.overrideWithValue(TmdbEndpoints{fake.apiBase(), fake.url(QStringLiteral(""))})});
        activate(kCatalogProfile);
    }

    // The entry is added first so that the progress update has something to change. The position
    // is fixed at 60000 of 120000 ms, whatever progress is passed.
    void watch(const QString &type, qint64 id, const QString &name, double progress = 0.5, std::optional<qint64> seriesId = {})
    {
        WatchHistoryStore history(storage);
        runTask(history.addToHistory(type, id, name, QStringLiteral("p"), QStringLiteral("mkv"), seriesId));
        runTask(history.updateProgress(type, id, progress, 60000, 120000));
        // Keeps entries from successive calls at least 2 ms apart, so their times of watching
        // differ.
        QThread::msleep(2);
    }

    // Gives an empty object when the file is missing or does not hold a JSON object, so a test
    // sees empty fields.
    QJsonObject resultFile() const
    {
        QFile f(homeGenreDiskPath(store(), kCatalogProfile));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    fakes::FakeTmdb fake;
};

} // namespace tavoro::testing

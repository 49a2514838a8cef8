// A refresh killed with SIGKILL at five points leaves the previous catalogue readable and whole,
// and the next refresh completes; killed at random moments, it leaves each kind wholly old or
// wholly new.
#include "core/playlist_refresh/xtream_playlist_refresh.h"

#include "refresh_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>

#include <cstdio>
#include <random>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

class RefreshCrashTest : public testing::RefreshFixture {
protected:
    struct KindFiles {
        QByteArray raw;
        QByteArray canonical;
    };
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    KindFiles filesOf(const QString &kind) const
    {
        return {read(store()._path(profile, kind)), read(store().canonicalPath(profile, kind))};
    }
    // Every line a whole JSON object: nothing torn.
    static bool whole(const QByteArray &jsonl)
    {
        if (jsonl.isEmpty() || !jsonl.endsWith('\n'))
            return false;
        for (const QByteArray &line : jsonl.split('\n')) {
            if (line.isEmpty())
                continue;
            if (!QJsonDocument::fromJson(line).isObject())
                return false;
        }
        return true;
    }
    // Runs the child until it prints `point`, then kills it. False when it never got there.
    bool killAt(const QString &point)
    {
        LocalStorage::shutdown();
        QProcess child;
        child.start(QStringLiteral(REFRESH_CRASH_RUNNER),
                    {dir.path(), panel.baseUrl(), panel.username(), panel.password()});
        if (!child.waitForStarted(5000))
            return false;
        QByteArray out;
        bool reached = false;
        QElapsedTimer elapsed;
        elapsed.start();
        while (!reached && elapsed.elapsed() < 60000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
            reached = out.contains(point.toUtf8());
        }
        child.kill();
        child.waitForFinished(5000);
        init();
        lastOutput = out;
        return reached;
    }

    // Runs the child for `wait`, then kills it; true when it had already finished.
    bool killAfter(std::chrono::milliseconds wait)
    {
        LocalStorage::shutdown();
        QProcess child;
        child.start(QStringLiteral(REFRESH_CRASH_RUNNER),
                    {dir.path(), panel.baseUrl(), panel.username(), panel.password()});
        const bool finished = child.waitForStarted(5000) && child.waitForFinished(int(wait.count()));
        child.kill();
        child.waitForFinished(5000);
        init();
        return finished;
    }

    // A kind as readers meet it: the raw list and the published category shards.
    struct KindSet {
        QByteArray raw;
        QMap<QString, QByteArray> shards;
        bool operator==(const KindSet &) const = default;
    };
    using Catalogue = QMap<QString, KindSet>;
    Catalogue catalogue() const
    {
        Catalogue out;
        for (const QString &kind : playlistRefreshKinds) {
            KindSet set{read(store()._path(profile, kind)), {}};
            const QDir shards(store()._shardDir(profile, kind));
            for (const QString &name : shards.entryList(QDir::Files | QDir::Hidden | QDir::System))
                set.shards.insert(name, read(shards.filePath(name)));
            out.insert(kind, set);
        }
        return out;
    }
    void restore(const Catalogue &catalogue) const
    {
        for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it) {
            QFile raw(store()._path(profile, it.key()));
            ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
            raw.write(it->raw);
            QDir shards(store()._shardDir(profile, it.key()));
            shards.removeRecursively();
            if (it->shards.isEmpty())
                continue;
            ASSERT_TRUE(QDir().mkpath(shards.path()));
            for (auto shard = it->shards.cbegin(); shard != it->shards.cend(); ++shard) {
                QFile f(shards.filePath(shard.key()));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(*shard);
            }
        }
    }

    QByteArray lastOutput;
};

// SIGKILL at random moments of a refresh: once the app has opened the catalogue again, each kind's
// raw list and category shards are the old catalogue's or the new one's, never a mix.
TEST_F(RefreshCrashTest, KilledAtRandomMomentsEveryKindIsWhollyOldOrWhollyNew)
{
    // enough kills that some land inside a kind's download, few enough to stay a few seconds
    constexpr int kKills = 16;
    panel.setLatency(5ms);
    generate(90, 6);
    refresh();
    const Catalogue before = catalogue();
    generate(70, 4);
    refresh();
    const Catalogue after = catalogue();
    for (const QString &kind : {catalogkind::movies, catalogkind::series})
        ASSERT_NE(before.value(kind).shards, after.value(kind).shards) << kind.toStdString();

    // how long one whole run takes here, so the kills fall anywhere in it
    restore(before);
    QElapsedTimer whole;
    whole.start();
    ASSERT_TRUE(killAfter(60s)) << "a refresh that is not killed finishes";
    const auto span = whole.elapsed();
    EXPECT_TRUE(catalogue() == after) << "the run from the child writes what the run here wrote";

    const auto seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> moment(0, span);
    QMap<QString, int> newKinds;
    for (int round = 0; round < kKills; ++round) {
        restore(before);
        const std::chrono::milliseconds wait(moment(random));
        SCOPED_TRACE("killed after " + std::to_string(wait.count()) + "ms");
        killAfter(wait);
        store().recoverShardPublishes(profile);
        const Catalogue now = catalogue();
        for (const QString &kind : playlistRefreshKinds) {
            const KindSet &set = now.value(kind);
            EXPECT_TRUE(set == before.value(kind) || set == after.value(kind))
                << kind.toStdString() << ": " << set.shards.size() << " shards, raw list of "
                << set.raw.count('\n') << " lines";
            newKinds[kind] += set == after.value(kind) ? 1 : 0;
        }
    }
    std::printf("kinds found new after %d kills: movies %d, series %d, live %d\n", kKills,
                newKinds.value(catalogkind::movies), newKinds.value(catalogkind::series),
                newKinds.value(catalogkind::live));
}

TEST_F(RefreshCrashTest, KilledAnywhereLeavesTheCatalogueWholeAndTheNextRefreshCompletes)
{
    // slow enough answers that each point is met while the run is busy around it
    panel.setLatency(15ms);
    const QStringList points{
        QStringLiteral("Loading live TV 2/"),  QStringLiteral("Loading movies 1/"),
        QStringLiteral("Loading series 3/"),   QStringLiteral("Building catalog..."),
        QStringLiteral("Saving playlist..."),
    };
    int round = 0;
    for (const QString &point : points) {
        SCOPED_TRACE(point.toStdString());
        // the catalogue before: one shape; the panel then serves another
        generate(120 + 40 * round, 6);
        refresh();
        QHash<QString, KindFiles> before;
        for (const QString &kind : playlistRefreshKinds)
            before.insert(kind, filesOf(kind));
        generate(100 + 40 * round, 5);
        ++round;

        ASSERT_TRUE(killAt(point)) << lastOutput.toStdString();
        if (point != points.last())
            EXPECT_FALSE(lastOutput.contains("done\n")) << "killed before its end";
        for (const QString &kind : playlistRefreshKinds) {
            const KindFiles after = filesOf(kind);
            EXPECT_TRUE(whole(after.raw)) << kind.toStdString();
            EXPECT_TRUE(whole(after.canonical)) << kind.toStdString();
            if (!lastOutput.contains("Building catalog..."))
                EXPECT_EQ(after.canonical, before.value(kind).canonical) << "no build had started";
        }
        const XtreamRefreshResult result = refresh();
        EXPECT_TRUE(result.partial.isEmpty());
        EXPECT_EQ(rawLines(catalogkind::movies), 100 + 40 * (round - 1));
        for (const QString &kind : playlistRefreshKinds) {
            EXPECT_TRUE(store().hasDerivedCatalogArtifactsForKind(profile, kind)) << kind.toStdString();
            EXPECT_TRUE(whole(filesOf(kind).canonical)) << kind.toStdString();
        }
    }
}

} // namespace
} // namespace tavoro

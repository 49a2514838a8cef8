// A refresh killed with SIGKILL at five points leaves the previous catalogue readable and whole,
// and the next refresh completes.
#include "core/playlist_refresh/xtream_playlist_refresh.h"

#include "refresh_fixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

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

    QByteArray lastOutput;
};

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

// Refreshes against a provider that misbehaves without ever failing plainly: endless answers,
// trickles, gzip bombs, answers cut short or gone silent. Each ends early with a failure that
// says what happened, keeps the stored catalogue as it was and leaves no draft or download.
#include "core/playlist_refresh/m3u_playlist_refresh.h"
#include "fake_hostile_server.h"
#include "framework/http_error.h"
#include "refresh_fixture.h"

#include <QDirIterator>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using fakes::FakeHostileServer;
using fakes::HostileMode;

// Small limits, so every hostile answer ends within a second or so of real time.
constexpr qint64 kCap = qint64(4) << 20;
// Slow enough that a bomb (a few compressed bytes per megabyte) always meets it on a loaded machine;
// the trickle (one byte per 50 ms) still misses it within a second.
constexpr fw::HttpMinimumRate kRate{1024, 1000ms};

class HostileProviderRefreshTest : public testing::RefreshFixture {
protected:
    void SetUp() override
    {
        RefreshFixture::SetUp();
        hostile.setTricklePause(50ms);
        hostile.setBombBytes(qint64(64) << 20);
        generate(60, 3);
        refresh();
        ASSERT_EQ(rawLines(catalogkind::live), 60);
        stored = catalogue();
    }

    static QString textOf(std::exception_ptr failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const fw::HttpError &error) {
            return QStringLiteral("HttpError: ") + QString::fromUtf8(error.what());
        } catch (const M3uRefreshFailure &failure) {
            return failure.text();
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
    }

    QString xtreamFailure()
    {
        RateLimitPacing pacing([] { return std::optional<QDateTime>(); }, {}, {});
        XtreamRefreshInputs in;
        in.preferences = CatalogProfilePreferences{};
        in.store = store();
        in.profileId = profile;
        XtreamClientOptions options;
        options.receiveTimeout = 1s;
        options.maxListBytes = kCap;
        options.maxAnswerBytes = kCap;
        options.minimumRate = kRate;
        options.spoolDir = spool.path();
        in.service = std::make_shared<XtreamService>(std::make_shared<XtreamClient>(hostile.baseUrl(), options),
                                                     credential());
        in.cache = &cache;
        in.refreshState = &state;
        in.credentialFingerprint = playlistCredentialFingerprint(credential());
        XtreamPlaylistRefresh run(std::move(in), pacing);
        try {
            testing::driveWithNetwork(run.run(), *clock);
        } catch (...) {
            return textOf(std::current_exception());
        }
        return QStringLiteral("no failure");
    }

    QString m3uFailure()
    {
        M3uRefreshInputs in;
        in.preferences = CatalogProfilePreferences{};
        in.credentialFingerprint = QStringLiteral("fingerprint");
        in.store = store();
        in.playlistUrl = hostile.url(QStringLiteral("/playlist.m3u")).toString();
        in.profileId = profile;
        in.cache = &cache;
        in.refreshState = &state;
        in.downloadDir = downloads.path();
        in.maxBodyBytes = kCap;
        in.inactivityTimeout = 1s;
        in.minimumRate = kRate;
        try {
            testing::driveWithNetwork(refreshM3uPlaylistCache(std::move(in)), *clock);
        } catch (...) {
            return textOf(std::current_exception());
        }
        return QStringLiteral("no failure");
    }

    QByteArray catalogue() const
    {
        QByteArray all;
        for (const QString &kind : playlistRefreshKinds) {
            QFile f(store()._path(profile, kind));
            all += f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        }
        return all;
    }

    // Drafts of the store, downloads and spooled answers still lying about.
    QStringList leftovers() const
    {
        QStringList out;
        for (const QString &root : {store().rootPath(), downloads.path(), spool.path()}) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (root == spool.path() || path.endsWith(QLatin1String(".tmp")) || path.endsWith(QLatin1String(".part")))
                    out << path;
            }
        }
        return out;
    }

    FakeHostileServer hostile;
    QTemporaryDir downloads;
    QTemporaryDir spool;
    QByteArray stored;
};

TEST_F(HostileProviderRefreshTest, EachMisbehaviourFailsClearlyAndKeepsTheCatalogue)
{
    struct Case {
        HostileMode mode;
        const char *xtream; // none: the mode means nothing to a panel
        const char *m3u;
    };
    const Case cases[] = {
        {HostileMode::endless, "answer too large", "playlist is larger than 4 MB"},
        {HostileMode::trickle, "Server response timeout", "Server response timeout"},
        {HostileMode::gzipBombFile, nullptr, "playlist is larger than 4 MB"},
        {HostileMode::gzipBombEncoding, "answer too large", "playlist is larger than 4 MB"},
        {HostileMode::truncated, "Cannot reach server", "Network error"},
        {HostileMode::silent, "Server response timeout", "Server response timeout"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(fakes::hostileModeName(c.mode));
        hostile.setMode(c.mode);
        if (c.xtream) {
            const QString failure = xtreamFailure();
            EXPECT_TRUE(failure.contains(QLatin1String(c.xtream))) << failure.toStdString();
            EXPECT_EQ(catalogue(), stored);
            EXPECT_EQ(leftovers(), QStringList());
        }
        const QString failure = m3uFailure();
        EXPECT_TRUE(failure.contains(QLatin1String(c.m3u))) << failure.toStdString();
        EXPECT_EQ(catalogue(), stored);
        EXPECT_EQ(leftovers(), QStringList());
    }
}

// The category lists are held in memory whole rather than spooled: over the in-memory cap they
// are refused the same way.
TEST_F(HostileProviderRefreshTest, CategoryListsOverTheCapFailAsTooLargeAndKeepTheCatalogue)
{
    hostile.setHostileCategories(true);
    for (const HostileMode mode : {HostileMode::endless, HostileMode::gzipBombEncoding}) {
        SCOPED_TRACE(fakes::hostileModeName(mode));
        hostile.setMode(mode);
        const QString failure = xtreamFailure();
        EXPECT_TRUE(failure.contains(QLatin1String("answer too large"))) << failure.toStdString();
        EXPECT_EQ(catalogue(), stored);
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(HostileProviderRefreshTest, TheHealthyAnswersOfTheSameServerAreRead)
{
    hostile.setMode(HostileMode::healthy);
    EXPECT_EQ(xtreamFailure(), QStringLiteral("no failure"));
    EXPECT_EQ(rawLines(catalogkind::movies), 9);
    // the playlist shares no category with the panel: held a few times, then taken
    QString failure;
    for (int attempt = 0; attempt <= m3u_refresh::maxHolds; ++attempt)
        failure = m3uFailure();
    EXPECT_EQ(failure, QStringLiteral("no failure"));
    EXPECT_EQ(rawLines(catalogkind::live), 15);
    EXPECT_EQ(leftovers(), QStringList());
}

} // namespace
} // namespace tavoro

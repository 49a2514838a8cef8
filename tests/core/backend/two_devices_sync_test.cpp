// Two app instances, each with its own data folder, against one fake backend: what one does the
// other shows within the poller's period, and when both change things while the backend is out
// of reach, nothing is lost once it is back.
#include "fake_tavoro_backend.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// The agents' fake clocks start here; the backend's clock is pinned to it and moved with them.
const QDateTime kStart(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

class SyncAgent {
public:
    // A device with its own data folder; given one, a device started again on that folder.
    explicit SyncAgent(const QString &backendUrl, std::shared_ptr<TempDir> dir = std::make_shared<TempDir>()) : m_dir(std::move(dir))
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(TAVORO_SYNC_AGENT_EXE), QStringList());
        if (!m_process.waitForStarted())
            throw std::runtime_error("sync agent did not start");
        call({{"cmd", "init"}, {"dir", m_dir->path()}, {"backend", backendUrl}});
    }
    ~SyncAgent()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    // The process dies at once, whatever it was doing; its data folder stays.
    std::shared_ptr<TempDir> kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
        return m_dir;
    }

    QJsonObject call(const QJsonObject &command)
    {
        m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (!m_process.waitForReadyRead(60000))
                throw std::runtime_error("sync agent did not answer " + command.value("cmd").toString().toStdString() + how());
            line += m_process.readLine();
            while (m_process.canReadLine() && !line.endsWith('\n'))
                line += m_process.readLine();
        }
        const QJsonObject answer = QJsonDocument::fromJson(line).object();
        if (!answer.value("ok").toBool())
            throw std::runtime_error(command.value("cmd").toString().toStdString() + ": " + answer.value("error").toString().toStdString());
        return answer;
    }
    QJsonObject state() { return call({{"cmd", "state"}}); }
    QStringList favorites() { return toList(state().value("favorites").toArray()); }
    QStringList profiles() { return toList(state().value("profiles").toArray()); }
    QStringList historyKeys()
    {
        QStringList keys = state().value("history").toObject().keys();
        keys.sort();
        return keys;
    }

private:
    // How the process went, when it did: a signal from outside leaves nothing on its error channel.
    std::string how()
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(1000))
            return " (it still runs)";
        return m_process.exitStatus() == QProcess::CrashExit ? " (it ended by signal " + std::to_string(m_process.exitCode()) + ")"
                                                             : " (it ended with code " + std::to_string(m_process.exitCode()) + ")";
    }
    static QStringList toList(const QJsonArray &a)
    {
        QStringList out;
        for (const QJsonValue &v : a)
            out.append(v.toString());
        out.sort();
        return out;
    }
    std::shared_ptr<TempDir> m_dir;
    QProcess m_process;
};

class TwoDevicesSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.setNow(kStart);
        backend.addAccount(QStringLiteral("family@example.com"), QStringLiteral("family-password"));
        backend.addProfile(QStringLiteral("family@example.com"), QStringLiteral("Anna"), QStringLiteral("a02"));
        a = std::make_unique<SyncAgent>(backend.baseUrl());
        b = std::make_unique<SyncAgent>(backend.baseUrl());
        for (SyncAgent *agent : {a.get(), b.get()})
            signInAndStart(*agent);
    }

    // Both devices and the backend live through the same span of time.
    void advance(std::chrono::seconds by)
    {
        for (auto step = 0s; step < by; step += 5s) {
            const auto chunk = std::min(5s, by - step);
            backend.advance(chunk);
            a->call({{"cmd", "advance"}, {"ms", double(std::chrono::milliseconds(chunk).count())}});
            b->call({{"cmd", "advance"}, {"ms", double(std::chrono::milliseconds(chunk).count())}});
        }
    }

    void signInAndStart(SyncAgent &agent)
    {
        agent.call({{"cmd", "login"}, {"email", "family@example.com"}, {"password", "family-password"}});
        agent.call({{"cmd", "activate"}, {"name", "Anna"}});
        agent.call({{"cmd", "startPoller"}});
    }
    QString annaId() const
    {
        return backend.profilesOf(QStringLiteral("family@example.com")).at(0).toObject().value("id").toString();
    }
    QStringList remoteFavorites() const
    {
        QStringList out;
        for (const QJsonValue &v : backend.favoritesOf(annaId()))
            out.append(v.toObject().value("type").toString() + QLatin1Char('_') + v.toObject().value("item_id").toString());
        out.sort();
        return out;
    }
    // What the backend served, one "METHOD path profile=... status=..." line each, to read on a failure.
    std::string servedLog() const
    {
        QStringList lines;
        for (const auto &served : backend.served())
            lines.append(served.line());
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    fakes::FakeTavoroBackend backend;
    std::unique_ptr<SyncAgent> a;
    std::unique_ptr<SyncAgent> b;
};

TEST_F(TwoDevicesSyncTest, WhatOneDeviceDoesTheOtherShowsWithinThePollerPeriod)
{
    a->call({{"cmd", "favorite"}, {"type", "vod"}, {"id", 12}});
    a->call({{"cmd", "watch"}, {"type", "movie"}, {"id", 5}, {"name", "Heat"}, {"positionMs", 600000}, {"durationMs", 6000000}});
    a->call({{"cmd", "pref"}, {"value", "12,7"}});
    // a quiet poller ticks every 20 s
    advance(20s);
    EXPECT_EQ(b->favorites(), QStringList{QStringLiteral("vod_12")});
    const QJsonObject history = b->state().value("history").toObject();
    EXPECT_EQ(history.keys(), QStringList{QStringLiteral("movie_5")});
    EXPECT_EQ(history.value("movie_5").toDouble(), 600000);
    const QString anna = backend.profilesOf(QStringLiteral("family@example.com")).at(0).toObject().value("id").toString();
    EXPECT_EQ(b->state().value("recent_vod").toString(), QStringLiteral("12,7"))
        << QJsonDocument(backend.preferencesOf(anna)).toJson().toStdString();

    // a removal travels too (a full pull replaces)
    a->call({{"cmd", "favorite"}, {"type", "vod"}, {"id", 12}, {"on", false}});
    // profiles and the full pull come every 180 s
    a->call({{"cmd", "createProfile"}, {"name", "Kids"}});
    advance(180s);
    EXPECT_TRUE(b->favorites().isEmpty());
    EXPECT_EQ(b->profiles(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Kids")}));
    EXPECT_EQ(a->profiles(), b->profiles());
}

TEST_F(TwoDevicesSyncTest, BothChangeWhileTheBackendIsOutOfReachAndNothingIsLost)
{
    a->call({{"cmd", "favorite"}, {"type", "vod"}, {"id", 12}});
    a->call({{"cmd", "watch"}, {"type", "movie"}, {"id", 5}, {"name", "Heat"}, {"positionMs", 1000}, {"durationMs", 6000000}});
    advance(20s);
    ASSERT_EQ(b->favorites(), QStringList{QStringLiteral("vod_12")});

    backend.setOverride(fakes::FakeReply::drop());
    a->call({{"cmd", "favorite"}, {"type", "vod"}, {"id", 100}});
    a->call({{"cmd", "watch"}, {"type", "movie"}, {"id", 7}, {"name", "Ronin"}, {"positionMs", 60000}, {"durationMs", 6000000}});
    a->call({{"cmd", "pref"}, {"value", "40"}});
    advance(5s);
    b->call({{"cmd", "favorite"}, {"type", "series"}, {"id", 200}});
    b->call({{"cmd", "watch"}, {"type", "movie"}, {"id", 8}, {"name", "Drive"}, {"positionMs", 90000}, {"durationMs", 6000000}});
    b->call({{"cmd", "watch"}, {"type", "movie"}, {"id", 5}, {"name", "Heat"}, {"positionMs", 3000000}, {"durationMs", 6000000}});
    advance(20s);
    EXPECT_FALSE(a->state().value("dirty").toArray().isEmpty());
    EXPECT_FALSE(b->state().value("dirty").toArray().isEmpty());

    backend.setOverride(std::nullopt);
    advance(60s);
    const QStringList everything{QStringLiteral("series_200"), QStringLiteral("vod_100"), QStringLiteral("vod_12")};
    EXPECT_EQ(a->favorites(), everything);
    EXPECT_EQ(b->favorites(), everything);
    const QStringList watched{QStringLiteral("movie_5"), QStringLiteral("movie_7"), QStringLiteral("movie_8")};
    EXPECT_EQ(a->historyKeys(), watched);
    EXPECT_EQ(b->historyKeys(), watched);
    // the later position of the same film wins on both
    EXPECT_EQ(a->state().value("history").toObject().value("movie_5").toDouble(), 3000000);
    EXPECT_EQ(b->state().value("history").toObject().value("movie_5").toDouble(), 3000000);
    // the recent categories changed only on A: A's value reaches B
    EXPECT_EQ(a->state().value("recent_vod").toString(), QStringLiteral("40"));
    EXPECT_EQ(b->state().value("recent_vod").toString(), QStringLiteral("40"));
    EXPECT_TRUE(a->state().value("dirty").toArray().isEmpty());
    EXPECT_TRUE(b->state().value("dirty").toArray().isEmpty());
}

TEST_F(TwoDevicesSyncTest, FolderRenamesDeletionsAndFilingsRacingAPullAreAllKept)
{
    a->call({{"cmd", "folder"}, {"op", "create"}, {"name", "News"}});
    a->call({{"cmd", "folder"}, {"op", "create"}, {"name", "Sport"}});
    a->call({{"cmd", "folder"}, {"op", "assign"}, {"name", "News"}, {"stream", 7}});
    advance(20s);
    ASSERT_EQ(b->state().value("folders").toArray(), (QJsonArray{"News", "Sport"}));

    // A renames and B, not yet in step, deletes the other folder: B's push replaces the
    // account's whole record, yet A's rename survives its next pull and reaches B
    a->call({{"cmd", "advance"}, {"ms", 1000}});
    a->call({{"cmd", "folder"}, {"op", "rename"}, {"name", "News"}, {"to", "Headlines"}});
    b->call({{"cmd", "advance"}, {"ms", 2000}});
    b->call({{"cmd", "folder"}, {"op", "delete"}, {"name", "Sport"}});
    advance(60s);
    for (SyncAgent *device : {a.get(), b.get()}) {
        const QJsonObject state = device->state();
        EXPECT_EQ(state.value("folders").toArray(), QJsonArray{"Headlines"}) << QJsonDocument(state).toJson().toStdString();
        EXPECT_EQ(state.value("filed").toObject(), (QJsonObject{{"7", "Headlines"}}));
        EXPECT_TRUE(state.value("dirty").toArray().isEmpty());
    }

    // both change while the account is out of reach: a filing on A, a rename on B
    backend.setOverride(fakes::FakeReply::drop());
    a->call({{"cmd", "folder"}, {"op", "assign"}, {"name", "Headlines"}, {"stream", 8}});
    advance(5s);
    b->call({{"cmd", "folder"}, {"op", "rename"}, {"name", "Headlines"}, {"to", "Top stories"}});
    advance(20s);
    backend.setOverride(std::nullopt);
    advance(60s);
    for (SyncAgent *device : {a.get(), b.get()}) {
        const QJsonObject state = device->state();
        EXPECT_EQ(state.value("folders").toArray(), QJsonArray{"Top stories"});
        EXPECT_EQ(state.value("filed").toObject(), (QJsonObject{{"7", "Top stories"}, {"8", "Top stories"}}));
    }
}

TEST_F(TwoDevicesSyncTest, FolderOrderMadeByHandReachesTheOtherDeviceAndANewFolderFollowsIt)
{
    for (const char *name : {"News", "Sport", "Kids"})
        a->call({{"cmd", "folder"}, {"op", "create"}, {"name", name}});
    advance(20s);
    ASSERT_EQ(b->state().value("folders").toArray(), (QJsonArray{"News", "Sport", "Kids"}));

    // A puts Kids first while B, not yet in step, makes a folder of its own
    a->call({{"cmd", "advance"}, {"ms", 1000}});
    a->call({{"cmd", "folderMove"}, {"name", "Kids"}, {"to", 0}});
    b->call({{"cmd", "folder"}, {"op", "create"}, {"name", "Films"}});
    advance(60s);
    for (SyncAgent *device : {a.get(), b.get()})
        EXPECT_EQ(device->state().value("folders").toArray(), (QJsonArray{"Kids", "News", "Sport", "Films"}));
}

TEST_F(TwoDevicesSyncTest, PinsAndHiddenChannelsAndCategoriesFromBothDevicesAreAllKept)
{
    a->call({{"cmd", "arrange"}, {"op", "hide"}, {"category", "news"}, {"stream", 7}});
    advance(20s);
    ASSERT_EQ(b->state().value("hiddenChannels").toArray(), QJsonArray{"news/7"});

    // A pins in one category while B, not yet in step, hides in another and shows 7 again:
    // both changes survive, where one whole value used to replace the other
    a->call({{"cmd", "advance"}, {"ms", 1000}});
    a->call({{"cmd", "arrange"}, {"op", "pin"}, {"category", "sport"}, {"stream", 5}});
    b->call({{"cmd", "advance"}, {"ms", 2000}});
    b->call({{"cmd", "arrange"}, {"op", "hide"}, {"category", "kids"}, {"stream", 9}});
    b->call({{"cmd", "arrange"}, {"op", "show"}, {"category", "news"}, {"stream", 7}});
    advance(60s);
    for (SyncAgent *device : {a.get(), b.get()}) {
        const QJsonObject state = device->state();
        EXPECT_EQ(state.value("pinned").toArray(), QJsonArray{"sport:5"}) << QJsonDocument(state).toJson().toStdString();
        EXPECT_EQ(state.value("hiddenChannels").toArray(), QJsonArray{"kids/9"});
    }

    // hidden categories of every kind reach the other device
    a->call({{"cmd", "hideCategory"}, {"kind", "live"}, {"id", "18"}});
    a->call({{"cmd", "hideCategory"}, {"kind", "vod"}, {"id", "31"}});
    a->call({{"cmd", "hideCategory"}, {"kind", "series"}, {"id", "52"}});
    advance(30s);
    const QJsonObject other = b->state();
    EXPECT_EQ(other.value("hiddenLive").toArray(), QJsonArray{"18"});
    EXPECT_EQ(other.value("hiddenVod").toArray(), QJsonArray{"31"});
    EXPECT_EQ(other.value("hiddenSeries").toArray(), QJsonArray{"52"});
    EXPECT_TRUE(other.value("dirty").toArray().isEmpty());
}

TEST_F(TwoDevicesSyncTest, FavouritesAddedOnBothDevicesWithinAPollAreAllKept)
{
    a->call({{"cmd", "favorite"}, {"type", "live"}, {"id", 31}});
    b->call({{"cmd", "advance"}, {"ms", 1000}});
    b->call({{"cmd", "favorite"}, {"type", "live"}, {"id", 32}});
    // past the full pull that used to take the other side's list as the whole truth
    advance(200s);
    const QStringList both{QStringLiteral("live_31"), QStringLiteral("live_32")};
    EXPECT_EQ(a->favorites(), both) << servedLog();
    EXPECT_EQ(b->favorites(), both);
    EXPECT_EQ(remoteFavorites(), both);

    // one removes while the other adds: the removal and the addition both stand
    a->call({{"cmd", "favorite"}, {"type", "live"}, {"id", 31}, {"on", false}});
    b->call({{"cmd", "favorite"}, {"type", "vod"}, {"id", 7}});
    advance(60s);
    const QStringList after{QStringLiteral("live_32"), QStringLiteral("vod_7")};
    EXPECT_EQ(a->favorites(), after) << servedLog();
    EXPECT_EQ(b->favorites(), after);
    EXPECT_EQ(remoteFavorites(), after);
}

TEST_F(TwoDevicesSyncTest, CategoriesHiddenOnBothDevicesWithinAPollAreAllKept)
{
    a->call({{"cmd", "hideCategory"}, {"kind", "vod"}, {"id", "action"}});
    b->call({{"cmd", "advance"}, {"ms", 1000}});
    b->call({{"cmd", "hideCategory"}, {"kind", "vod"}, {"id", "comedy"}});
    advance(60s);
    for (SyncAgent *device : {a.get(), b.get()})
        EXPECT_EQ(device->state().value("hiddenVod").toArray(), (QJsonArray{"action", "comedy"})) << servedLog();

    // shown again on one and hidden on the other at once: both changes stand
    a->call({{"cmd", "hideCategory"}, {"kind", "vod"}, {"id", "action"}});
    b->call({{"cmd", "hideCategory"}, {"kind", "vod"}, {"id", "drama"}});
    advance(60s);
    for (SyncAgent *device : {a.get(), b.get()}) {
        const QJsonObject state = device->state();
        EXPECT_EQ(state.value("hiddenVod").toArray(), (QJsonArray{"comedy", "drama"}));
        EXPECT_TRUE(state.value("dirty").toArray().isEmpty());
    }
}

TEST_F(TwoDevicesSyncTest, AFavouriteWhoseUploadWasCutShortByAKillIsSentAfterTheRestart)
{
    a->call({{"cmd", "favorite"}, {"type", "vod"}, {"id", 12}});
    advance(20s);
    ASSERT_EQ(b->favorites(), QStringList{QStringLiteral("vod_12")});

    // the upload never gets its answer: the device is killed while it waits
    backend.failNext(QStringLiteral("/profiles/[^/]+/favorites"), fakes::FakeReply::hang());
    b->call({{"cmd", "favorite"}, {"type", "series"}, {"id", 40}});
    const std::shared_ptr<TempDir> folder = b->kill();
    ASSERT_EQ(remoteFavorites(), QStringList{QStringLiteral("vod_12")});

    b = std::make_unique<SyncAgent>(backend.baseUrl(), folder);
    signInAndStart(*b);
    advance(30s);
    const QStringList both{QStringLiteral("series_40"), QStringLiteral("vod_12")};
    EXPECT_EQ(b->favorites(), both) << servedLog();
    EXPECT_EQ(remoteFavorites(), both);
    EXPECT_EQ(a->favorites(), both);
}

TEST_F(TwoDevicesSyncTest, ARemovalReachesTheOtherDeviceAsSoonAsAnAddition)
{
    a->call({{"cmd", "favorite"}, {"type", "vod"}, {"id", 12}});
    a->call({{"cmd", "favorite"}, {"type", "vod"}, {"id", 13}});
    advance(25s);
    ASSERT_EQ(b->favorites(), (QStringList{QStringLiteral("vod_12"), QStringLiteral("vod_13")}));

    a->call({{"cmd", "favorite"}, {"type", "vod"}, {"id", 12}, {"on", false}});
    advance(25s);
    EXPECT_EQ(b->favorites(), QStringList{QStringLiteral("vod_13")}) << servedLog();
}

TEST_F(TwoDevicesSyncTest, AProfileDeletedOnOneDeviceLeavesTheOtherWhichSaysSo)
{
    const QString anna = annaId();
    backend.addProfile(QStringLiteral("family@example.com"), QStringLiteral("Kids"), QStringLiteral("a03"));
    advance(180s);
    ASSERT_EQ(b->profiles(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Kids")}));
    ASSERT_EQ(b->state().value("active").toString(), QStringLiteral("Anna"));

    // deleted on the account by another device while this one is on it
    backend.removeProfile(anna);
    const int servedBefore = int(backend.served().size());
    advance(60s);
    const QJsonObject state = b->state();
    EXPECT_EQ(b->profiles(), QStringList{QStringLiteral("Kids")});
    EXPECT_EQ(state.value("active").toString(), QString()) << "back to the profile picker";
    EXPECT_EQ(state.value("deletedNotices").toArray(), QJsonArray{"Anna"});
    EXPECT_TRUE(state.value("dirty").toArray().isEmpty());
    // asked once, not again and again
    int notFound = 0;
    const auto served = backend.served();
    for (qsizetype i = servedBefore; i < served.size(); ++i)
        notFound += served[i].profileId == anna && served[i].status == 404 ? 1 : 0;
    EXPECT_LE(notFound, 2) << servedLog();
}

} // namespace
} // namespace tavoro::testing

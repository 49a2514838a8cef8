// The catch-up dialog's data against the fake panel: a channel without its own archive plays
// from its recorded copy, programmes are cut into days with the one on air first, and the
// player location carries the source's stream and the channel's own live location.
#include "core/api/xtream_providers.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "features/live/live_catchup_view_model.h"
#include "features/live/live_replay_cells.h"
#include "live_test_support.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

TEST(LiveCatchupLocation, CarriesTheSourceAndTheChannelsOwnTexts)
{
    StreamItem channel = liveChannel(7, QStringLiteral("Первый канал HD"), "1");
    channel.streamIcon = QStringLiteral("http://logos.example/1.png?a=b&c=d");
    const StreamItem source = liveChannel(9, QStringLiteral("Первый канал"), "1");
    const CatchupProgramme programme{QStringLiteral("Tom & Jerry"), std::nullopt, QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC),
                                     QDateTime::fromSecsSinceEpoch(1750001800, Qt::UTC), true};
    const QString location = liveCatchupLocation(channel, programme, source);
    ASSERT_TRUE(location.startsWith(QStringLiteral("/player/catchup/9?")));
    // form encoding: "+" is a blank
    QList<std::pair<QString, QString>> items;
    for (const QString &pair : location.section(QLatin1Char('?'), 1).split(QLatin1Char('&')))
        items.append({pair.section(QLatin1Char('='), 0, 0),
                      QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8())});
    const auto value = [&](const char *name) {
        for (const auto &[key, v] : items)
            if (key == QLatin1String(name))
                return v;
        return QString();
    };
    EXPECT_EQ(value("title"), QStringLiteral("Tom & Jerry \u00B7 Первый канал HD"));
    EXPECT_EQ(value("start"), QStringLiteral("1750000000"));
    EXPECT_EQ(value("stop"), QStringLiteral("1750001800"));
    EXPECT_EQ(value("poster"), *channel.streamIcon);
    EXPECT_TRUE(value("live").startsWith(QStringLiteral("/player/live/7?title=")));
    EXPECT_EQ(items.first().first, QStringLiteral("title"));
    EXPECT_EQ(items.last().first, QStringLiteral("live"));
}

class LiveCatchupDialogModel : public LiveCellsFixture {
protected:
    void SetUp() override
    {
        LiveCellsFixture::SetUp();
        StreamItem own = liveChannel(1, QStringLiteral("FR: France 2 HD"), "1", QStringLiteral("france2.fr"));
        own.tvArchive = 0;
        StreamItem recorded = liveChannel(2, QStringLiteral("FR: France 2"), "9", QStringLiteral("france2.fr"));
        recorded.tvArchive = 1;
        recorded.tvArchiveDuration = 7;
        makeContainer({own, recorded});
        container->read(credentialProvider.notifier()).set(credentialOf(panel));
    }
    void serveArchive(const QDateTime &now)
    {
        using fakes::FakeXtreamPanel;
        // on air, one earlier today, two the day before
        const QDateTime today = QDateTime(now.toLocalTime().date(), QTime(0, 0)).toUTC();
        panel.setArchiveEpg(2, QJsonArray{FakeXtreamPanel::epgListing("Journal", now.addSecs(-600), now.addSecs(1200), true),
                                          FakeXtreamPanel::epgListing("Matin", today.addSecs(60), today.addSecs(1800), true),
                                          FakeXtreamPanel::epgListing("Soir", today.addSecs(-7200), today.addSecs(-3600), true),
                                          FakeXtreamPanel::epgListing("Midi", today.addSecs(-43200), today.addSecs(-41400), true),
                                          FakeXtreamPanel::epgListing("Not kept", today.addSecs(-40000), today.addSecs(-39000), false)});
    }

    fakes::FakeXtreamPanel panel;
};

TEST_F(LiveCatchupDialogModel, ListsTheRecordedCopysProgrammesByDay)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    serveArchive(now);
    LiveCatchupViewModel vm(*container);
    vm.setChannelName(QStringLiteral("FR: France 2 HD"));
    vm.setStreamId(1);
    ASSERT_TRUE(waitUntil([&] { return vm.status() != QStringLiteral("loading"); }));
    ASSERT_EQ(vm.status(), QStringLiteral("ready"));
    ASSERT_GE(vm.days().size(), 1);
    const QVariantList today = vm.programmes();
    ASSERT_FALSE(today.isEmpty());
    EXPECT_TRUE(today.first().toMap().value("onAir").toBool());
    EXPECT_EQ(today.first().toMap().value("title").toString(), QStringLiteral("Journal"));
    EXPECT_GT(today.first().toMap().value("progress").toDouble(), 0.0);
    EXPECT_TRUE(vm.locationFor(0).startsWith(QStringLiteral("/player/catchup/2?")));
    EXPECT_TRUE(vm.locationFor(0).contains(QStringLiteral("%2Fplayer%2Flive%2F1%3F")));
    EXPECT_TRUE(vm.locationFor(99).isEmpty());

    // the day before holds its two kept programmes, newest first
    vm.setSelectedDay(vm.days().size() - 1);
    const QVariantList earlier = vm.programmes();
    ASSERT_EQ(earlier.size(), 2);
    EXPECT_EQ(earlier[0].toMap().value("title").toString(), QStringLiteral("Soir"));
    EXPECT_EQ(earlier[1].toMap().value("title").toString(), QStringLiteral("Midi"));
    EXPECT_FALSE(earlier[0].toMap().value("onAir").toBool());
}

TEST_F(LiveCatchupDialogModel, SaysWhenNothingCanBeCaughtUpAndWhenTheListFails)
{
    LiveCatchupViewModel none(*container);
    none.setStreamId(404);
    ASSERT_TRUE(waitUntil([&] { return none.status() != QStringLiteral("loading"); }));
    EXPECT_EQ(none.status(), QStringLiteral("empty"));

    panel.setRawAnswer(QStringLiteral("get_simple_data_table"), QByteArrayLiteral("<html>busy</html>"), "text/html");
    LiveCatchupViewModel failing(*container);
    failing.setStreamId(2);
    ASSERT_TRUE(waitUntil([&] { return failing.status() != QStringLiteral("loading"); }));
    EXPECT_EQ(failing.status(), QStringLiteral("failed"));
}

} // namespace
} // namespace tavoro::testing

// The catch-up dialog's data against the fake panel: a channel without its own archive plays
// from its recorded copy, programmes are cut into days with the one on air first, and the
// player location carries the source's stream and the channel's own live location.
#include "core/api/xtream_providers.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "features/live/live_catchup_view_model.h"
#include "features/live/live_replay_cells.h"
#include "features/live/live_replay_state.h"
#include "live_test_support.h"

#include <QUrl>

#include "core/prefs/appearance_preferences.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

// The location plays stream 9, which stands for the recording, while title, poster and live link
// keep describing channel 7, the one the dialog was opened for.
TEST(LiveCatchupLocation, CarriesTheSourceAndTheChannelsOwnTexts)
{
    StreamItem channel = liveChannel(7, QStringLiteral("Первый канал HD"), "1");
    // The icon's own ? and & and the ampersand in the programme title would break the query apart
    // if they were not encoded.
    channel.streamIcon = QStringLiteral("http://logos.example/1.png?a=b&c=d");
    const StreamItem source = liveChannel(9, QStringLiteral("Первый канал"), "1");
    const CatchupProgramme programme{QStringLiteral("Tom & Jerry"), std::nullopt, QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC),
                                     QDateTime::fromSecsSinceEpoch(1750001800, Qt::UTC), true};
    const QString location = liveCatchupLocation(channel, programme, source);
    ASSERT_TRUE(location.startsWith(QStringLiteral("/player/catchup/9?")));
    // form encoding: "+" is a blank
    QList<std::pair<QString, QString>> items;
    // The query is split before anything is decoded, so an encoded ampersand stays inside its
    // value; section from index 1 keeps any later equals signs, and plus becomes a blank before
    // percent decoding so that an encoded plus survives.
    for (const QString &pair : location.section(QLatin1Char('?'), 1).split(QLatin1Char('&')))
        items.append({pair.section(QLatin1Char('='), 0, 0),
                      QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8())});
    // The first pair of that name wins, and a missing one gives an empty string, which fails the
    // comparisons below.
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
    // The live value is itself a location with a query, and one decoding must give it back whole.
    EXPECT_TRUE(value("live").startsWith(QStringLiteral("/player/live/7?title=")));
    EXPECT_EQ(items.first().first, QStringLiteral("title"));
    EXPECT_EQ(items.last().first, QStringLiteral("live"));
}

// Channel 1 has no archive and channel 2, a copy in another category with the same guide id, keeps
// seven days, so whatever channel 1 can replay has to come from stream 2.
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
        // The container must exist before its credential can be set; this one sends the requests
        // to the fake panel.
        container->read(credentialProvider.notifier()).set(credentialOf(panel));
    }
    void serveArchive(const QDateTime &now)
    {
        using fakes::FakeXtreamPanel;
        // on air, and two the day before (whatever the time of day the test runs at)
        const QDateTime today = QDateTime(now.toLocalTime().date(), QTime(0, 0)).toUTC();
        // The first programme counts from now, the others from local midnight: -7200 is 22:00
        // yesterday and -43200 is noon, on a day without a clock change. The last argument says
        // whether a recording was kept, so "Not kept" must stay out of the lists.
        panel.setArchiveEpg(2, QJsonArray{FakeXtreamPanel::epgListing("Journal", now.addSecs(-600), now.addSecs(1200), true),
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
    ASSERT_EQ(vm.days().size(), 2) << "today with the programme on air, and yesterday";
    const QVariantList today = vm.programmes();
    ASSERT_FALSE(today.isEmpty());
    EXPECT_TRUE(today.first().toMap().value("onAir").toBool());
    EXPECT_EQ(today.first().toMap().value("title").toString(), QStringLiteral("Journal"));
    // Journal began 600 s ago and runs 1800 s, so about a third of it is gone.
    EXPECT_GT(today.first().toMap().value("progress").toDouble(), 0.0);
    // Index 0 is the programme on air; it plays stream 2, and its encoded live link leads back to
    // channel 1.
    EXPECT_TRUE(vm.locationFor(0).startsWith(QStringLiteral("/player/catchup/2?")));
    EXPECT_TRUE(vm.locationFor(0).contains(QStringLiteral("%2Fplayer%2Flive%2F1%3F")));
    EXPECT_TRUE(vm.locationFor(99).isEmpty());

    // the day before holds its two kept programmes, newest first
    vm.setSelectedDay(vm.days().size() - 1);
    // programmes() now answers for the selected day; Soir at 22:00 comes ahead of Midi at 12:00.
    const QVariantList earlier = vm.programmes();
    ASSERT_EQ(earlier.size(), 2);
    EXPECT_EQ(earlier[0].toMap().value("title").toString(), QStringLiteral("Soir"));
    EXPECT_EQ(earlier[1].toMap().value("title").toString(), QStringLiteral("Midi"));
    EXPECT_FALSE(earlier[0].toMap().value("onAir").toBool());
}

// the 12-hour clock of the settings reaches the programme times of an open dialog
TEST_F(LiveCatchupDialogModel, ProgrammeTimesFollowTheTwelveHourClockOfTheSettings)
{
    serveArchive(QDateTime::currentDateTimeUtc());
    LiveCatchupViewModel vm(*container);
    vm.setChannelName(QStringLiteral("FR: France 2 HD"));
    vm.setStreamId(1);
    ASSERT_TRUE(waitUntil([&] { return vm.status() == QStringLiteral("ready"); }));
    // Reads the model afresh at each call, so the waits below see the label change in the open
    // dialog.
    const auto startOfFirst = [&] { return vm.programmes().first().toMap().value("start").toString(); };
    const auto twelveHourText = [](const QString &label) { return label.contains(u"AM") || label.contains(u"PM"); };
    // Kept so that switching the setting back must restore this exact text, not just drop the AM
    // or PM.
    const QString twentyFour = startOfFirst();
    EXPECT_FALSE(twelveHourText(twentyFour)) << twentyFour.toStdString();
    EXPECT_FALSE(vm.twelveHourClock());
    container->read(twelveHourClockEnabledProvider.notifier()).setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return twelveHourText(startOfFirst()); })) << startOfFirst().toStdString();
    EXPECT_TRUE(vm.twelveHourClock());
    container->read(twelveHourClockEnabledProvider.notifier()).setEnabled(false);
    ASSERT_TRUE(waitUntil([&] { return startOfFirst() == twentyFour; })) << startOfFirst().toStdString();
}

TEST_F(LiveCatchupDialogModel, AnArchiveNamedByThePlayerIsReadWithoutLookingItUp)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    serveArchive(now);
    // the player names the source with the archive; channel 404 has none of its own
    LiveCatchupViewModel vm(*container);
    vm.setChannelName(QStringLiteral("France 2"));
    // 404 is not in the catalogue, so a lookup could find no source; only the archive stream id
    // given below leads to the recordings.
    vm.setStreamId(404);
    vm.setArchiveDays(0);
    vm.setArchiveStreamId(2);
    ASSERT_TRUE(waitUntil([&] { return vm.status() != QStringLiteral("loading"); }));
    ASSERT_EQ(vm.status(), QStringLiteral("ready"));
    ASSERT_EQ(vm.days().size(), 2) << "archive days 0: no age limit";
    const QVariantMap first = vm.programmeAt(0);
    EXPECT_EQ(first.value("title").toString(), QStringLiteral("Journal"));
    // now carries milliseconds, so both sides are compared in whole seconds.
    EXPECT_EQ(qint64(first.value("startMs").toDouble()) / 1000, now.addSecs(-600).toSecsSinceEpoch());
    EXPECT_EQ(qint64(first.value("stopMs").toDouble()) / 1000, now.addSecs(1200).toSecsSinceEpoch());
    EXPECT_TRUE(vm.programmeAt(99).isEmpty());
}

TEST_F(LiveCatchupDialogModel, SaysWhenNothingCanBeCaughtUpAndWhenTheListFails)
{
    LiveCatchupViewModel none(*container);
    // With no archive stream named and no such channel in the catalogue, the model ends as empty,
    // which is an answer and not an error.
    none.setStreamId(404);
    ASSERT_TRUE(waitUntil([&] { return none.status() != QStringLiteral("loading"); }));
    EXPECT_EQ(none.status(), QStringLiteral("empty"));

    // Stream 2 has an archive of its own, so its listing is asked for, and a body that is HTML
    // instead of JSON must end as failed, not as empty.
    panel.setRawAnswer(QStringLiteral("get_simple_data_table"), QByteArrayLiteral("<html>busy</html>"), "text/html");
    LiveCatchupViewModel failing(*container);
    failing.setStreamId(2);
    ASSERT_TRUE(waitUntil([&] { return failing.status() != QStringLiteral("loading"); }));
    EXPECT_EQ(failing.status(), QStringLiteral("failed"));
}

} // namespace
} // namespace tavoro::testing

namespace tavoro::testing {
namespace {

TEST(LiveReplayStreamIds, ListsChannelsWithTheirOwnOrACopysArchive)
{
    StreamItem own = liveChannel(1, QStringLiteral("FR: France 2 HD"), "1", QStringLiteral("france2.fr"));
    StreamItem recorded = liveChannel(2, QStringLiteral("FR: France 2"), "9", QStringLiteral("france2.fr"));
    recorded.tvArchive = 1;
    const StreamItem other = liveChannel(3, QStringLiteral("FR: France 3"), "1", QStringLiteral("france3.fr"));
    // 1 counts through 2, which shares its guide id and has an archive; 3 shares it with neither.
    EXPECT_EQ(liveReplayStreamIds({own, recorded, other}, false), (QSet<qint64>{1, 2}));
    // every entry its own channel: only its own archive counts
    EXPECT_EQ(liveReplayStreamIds({own, recorded, other}, true), (QSet<qint64>{2}));
}

TEST_F(LiveCatchupDialogModel, ATilesReplayStateFollowsTheRecordedCopy)
{
    LiveReplayState state(*container);
    state.setStreamId(1);
    ASSERT_TRUE(waitUntil([&] { return state.available(); }));
    LiveReplayState none(*container);
    none.setStreamId(404);
    // One pass of the event loop lets a late answer arrive before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(none.available());
    // setRecorded() alone makes replay available, although the catalogue knows no channel 404.
    none.setRecorded(true);
    EXPECT_TRUE(none.available());
}

} // namespace
} // namespace tavoro::testing

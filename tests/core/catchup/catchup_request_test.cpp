/*
 * Checks how a replay request is worked out from the present, the panel's clock, a position and a
 * programme's start and stop. The window is computed in whole minutes from a timeline that begins
 * a minute before the programme, and its start is then written in the panel's wall-clock time. The
 * panel tests cover where that clock comes from: a named zone if it is usable, else a measured
 * offset, else UTC.
 */
#include "core/catchup/catchup_panel_info.h"
#include "core/catchup/catchup_request.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

QDateTime utc(int h, int m, int s = 0, int day = 15)
{
    return QDateTime(QDate(2026, 7, day), QTime(h, m, s), Qt::UTC);
}

// The name is stored as given, without a check, so tests can also pass names that no time zone
// matches.
CatchupPanelInfo zone(const char *name)
{
    CatchupPanelInfo info;
    info.timeZone = QString::fromLatin1(name);
    return info;
}

// The window runs from 19:59, a minute before the start, to 21:05, which makes 66 minutes. Paris
// is two hours ahead of UTC in July, so 19:59 is sent as 21-59.
TEST(CatchupRequest, EveningProgrammeReplayedLaterEndsFiveMinutesAfterItsStop)
{
    const CatchupRequest r = CatchupRequest::at(utc(22, 0), zone("Europe/Paris"), 0, utc(20, 0), utc(21, 0));
    EXPECT_EQ(r.minutes, 66);
    EXPECT_FALSE(r.openEnd);
    EXPECT_EQ(r.offsetMs, 0);
    EXPECT_EQ(r.xtreamStart(), QStringLiteral("2026-07-15:21-59"));
    EXPECT_EQ(r.timelineEndMs(), 66 * 60000);
}

TEST(CatchupRequest, ProgrammeStillRunningEndsAtThePresentCutToTheMinute)
{
    const CatchupRequest r = CatchupRequest::at(utc(20, 30, 40), CatchupPanelInfo{}, 0, utc(20, 0), utc(21, 0));
    EXPECT_TRUE(r.openEnd);
    EXPECT_EQ(r.minutes, 30); // 19:59 to 20:29
    EXPECT_EQ(r.xtreamStart(), QStringLiteral("2026-07-15:19-59"));
}

// A position of 10 min 30 s is cut to 10 whole minutes. The start moves from 19:59 to 20:09 and
// the end stays at 21:05, leaving 56 minutes. A negative position counts as zero.
TEST(CatchupRequest, PositionMovesTheWindowStartAndOffset)
{
    const CatchupRequest r = CatchupRequest::at(utc(23, 0), CatchupPanelInfo{}, 10 * 60000 + 30000, utc(20, 0), utc(21, 0));
    EXPECT_EQ(r.offsetMs, 10 * 60000);
    EXPECT_EQ(r.minutes, 56);
    EXPECT_EQ(r.xtreamStart(), QStringLiteral("2026-07-15:20-09"));
    EXPECT_EQ(CatchupRequest::at(utc(23, 0), CatchupPanelInfo{}, -5000, utc(20, 0), utc(21, 0)).offsetMs, 0);
}

TEST(CatchupRequest, ShortWindowsAskForWholeMinutes)
{
    // the window runs from the start's timeline start (18:59) to the present (now - 1 min, cut)
    struct Case {
        QDateTime now;
        int minutes;
    };
    // At 19:01:00 the end is 19:00, one minute after 18:59. At 19:00:59 the end is cut to 18:59,
    // and the empty window is raised to one minute. At 19:02:00 it is two.
    for (const Case &c : {Case{utc(19, 1, 0), 1}, Case{utc(19, 0, 59), 1}, Case{utc(19, 2, 0), 2}}) {
        const CatchupRequest r = CatchupRequest::at(c.now, CatchupPanelInfo{}, 0, utc(19, 0), utc(20, 0));
        EXPECT_EQ(r.minutes, c.minutes) << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST(CatchupTimelineStart, IsAMinuteEarlierCutToTheMinute)
{
    EXPECT_EQ(catchupTimelineStart(utc(20, 0, 45)), utc(19, 59));
    // The same instant given in another zone must yield the same timeline start.
    EXPECT_EQ(catchupTimelineStart(utc(20, 0).toTimeZone(QTimeZone("Europe/Paris"))), utc(19, 59));
}

TEST(CatchupPanelInfo, WallClockFollowsTheZoneThenTheMeasuredOffset)
{
    EXPECT_EQ(zone("Europe/Paris").wallClockAt(utc(18, 59)), utc(20, 59));
    EXPECT_EQ(zone("gmt").wallClockAt(utc(18, 59)), utc(18, 59));
    EXPECT_EQ(zone("Z").wallClockAt(utc(18, 59)), utc(18, 59));
    // The zone name is unknown, so the measured offset takes over: the panel shows 20:59 when it
    // is 20:00 UTC, and 59 minutes round to one hour.
    CatchupPanelInfo unknown = zone("Mars/Olympus");
    unknown.clockOffsetSeconds = catchupClockOffsetSeconds(QJsonValue("2026-07-15 20:59:00"),
                                                           QJsonValue(qint64(utc(20, 0).toSecsSinceEpoch())));
    EXPECT_EQ(unknown.clockOffsetSeconds, 3600);
    EXPECT_EQ(unknown.wallClockAt(utc(18, 59)), utc(19, 59));
    EXPECT_EQ(CatchupPanelInfo{}.wallClockAt(utc(18, 59)), utc(18, 59));
}

TEST(CatchupPanelInfo, ClockOffsetRoundsToQuarterHoursAndRejectsUnreadableValues)
{
    // In the first line the panel is 5850 seconds behind, 6.5 quarters, which becomes -7 quarters
    // or -6300. The next two sit on either side of half a quarter: 449 seconds give 0, 450 give
    // 900.
    const qint64 stamp = utc(12, 0).toSecsSinceEpoch();
    EXPECT_EQ(catchupClockOffsetSeconds(QJsonValue("2026-07-15 10:22:30"), QJsonValue(QString::number(stamp))), -6300); // -6.5 quarters, away from zero
    EXPECT_EQ(catchupClockOffsetSeconds(QJsonValue("2026-07-15 12:07:29"), QJsonValue(stamp)), 0);
    EXPECT_EQ(catchupClockOffsetSeconds(QJsonValue("2026-07-15 12:07:30"), QJsonValue(stamp)), 900);
    EXPECT_FALSE(catchupClockOffsetSeconds(QJsonValue("yesterday"), QJsonValue(stamp)));
    EXPECT_FALSE(catchupClockOffsetSeconds(QJsonValue(""), QJsonValue(stamp)));
    EXPECT_FALSE(catchupClockOffsetSeconds(QJsonValue("2026-07-15 12:00:00"), QJsonValue("soon")));
}

TEST(CatchupPanelInfo, ReadsTheSignInAnswer)
{
    const QJsonObject payload{
        {"user_info", QJsonObject{{"allowed_output_formats", QJsonArray{" HLS ", "", "TS"}}}},
        {"server_info", QJsonObject{{"timezone", "  "}, {"time_now", "2026-07-15 14:00:00"},
                                    {"timestamp_now", qint64(utc(12, 0).toSecsSinceEpoch())}}}};
    // A blank zone is treated as absent, so the offset of two hours is what remains. Format names
    // are trimmed and put in lower case, and empty ones are dropped.
    const CatchupPanelInfo info = CatchupPanelInfo::fromAuthenticatePayload(payload);
    EXPECT_FALSE(info.timeZone);
    EXPECT_EQ(info.clockOffsetSeconds, 7200);
    EXPECT_EQ(info.allowedFormats, (QStringList{"hls", "ts"}));
    EXPECT_TRUE(CatchupPanelInfo::fromAuthenticatePayload(QJsonObject{}).allowedFormats.isEmpty());
}

TEST(CatchupPanelInfo, StreamFormatsPutTransportStreamFirst)
{
    struct Case {
        QStringList allowed;
        QStringList expected;
    };
    // "hls" is asked for as "m3u8". When the panel allows nothing known, as with "rtmp" or an
    // empty list, both formats are tried.
    for (const Case &c : {Case{{"hls"}, {"m3u8"}}, Case{{"rtmp"}, {"ts", "m3u8"}}, Case{{}, {"ts", "m3u8"}},
                          Case{{"m3u8", "ts"}, {"ts", "m3u8"}}, Case{{"ts"}, {"ts"}}}) {
        CatchupPanelInfo info;
        info.allowedFormats = c.allowed;
        EXPECT_EQ(info.streamFormats(), c.expected) << c.allowed.join(',').toStdString();
    }
}

} // namespace
} // namespace tavoro

/*
 * Checks the path from a panel's JSON listing to a programme, then from a list of programmes to a
 * replay guide and to the programme that follows the one being watched. The present is passed in
 * as an argument, so the expected results do not depend on the real clock. The helpers place
 * everything in July 2026, in UTC.
 */
#include "core/catchup/catchup_programme.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

QDateTime at(int day, int h, int m = 0)
{
    return QDateTime(QDate(2026, 7, day), QTime(h, m), Qt::UTC);
}

CatchupProgramme programme(const QString &title, const QDateTime &start, const QDateTime &stop, bool archive = true)
{
    return CatchupProgramme{title, std::nullopt, start, stop, archive};
}

// An undefined archive value leaves the key out altogether, which is how the "archive missing"
// case is made.
QJsonObject listing(const QJsonValue &title, const QJsonValue &start, const QJsonValue &stop, const QJsonValue &archive)
{
    QJsonObject o{{"title", title}, {"start_timestamp", start}, {"stop_timestamp", stop}};
    if (!archive.isUndefined())
        o.insert("has_archive", archive);
    return o;
}

TEST(CatchupProgrammeFromJson, ReadsPanelListings)
{
    const qint64 s = at(15, 20).toSecsSinceEpoch();
    const QString title = QString::fromLatin1(QByteArray("Journal de 20h").toBase64());
    struct Case {
        const char *name;
        QJsonObject json;
        bool accepted;
        bool archive;
    };
    // A listing is refused when the title is blank, a time is zero or unreadable, or the stop is
    // not later than the start. The archive flag never causes a refusal: the number 1 and the text
    // " 1 " switch it on, while "0", a missing key and the boolean true leave it off.
    const std::vector<Case> cases{
        {"base64 title, archive 1 as number", listing(title, QString::number(s), QString::number(s + 3600), 1), true, true},
        {"archive as text", listing("News", s, s + 60, " 1 "), true, true},
        {"archive 0", listing("News", s, s + 60, "0"), true, false},
        {"archive missing", listing("News", s, s + 60, QJsonValue::Undefined), true, false},
        {"archive boolean", listing("News", s, s + 60, true), true, false},
        {"stop equals start", listing("News", s, s, 1), false, false},
        {"stop before start", listing("News", s, s - 60, 1), false, false},
        {"empty title", listing("  ", s, s + 60, 1), false, false},
        {"zero start", listing("News", "0", s + 60, 1), false, false},
        {"unreadable stop", listing("News", s, "later", 1), false, false},
    };
    for (const Case &c : cases) {
        const auto p = CatchupProgramme::fromJson(c.json);
        // The assertion names the case on failure. For refused rows the archive column is not
        // looked at, as there is no programme to ask.
        ASSERT_EQ(p.has_value(), c.accepted) << c.name;
        if (p)
            EXPECT_EQ(p->hasArchive, c.archive) << c.name;
    }
    const auto decoded = CatchupProgramme::fromJson(listing(title, QString::number(s), QString::number(s + 3600), 1));
    EXPECT_EQ(decoded->title, QStringLiteral("Journal de 20h"));
    // QDateTime compares instants, so this holds whichever time zone the decoded start carries.
    EXPECT_EQ(decoded->start, at(15, 20));
    EXPECT_EQ(decoded->durationMs(), 3600 * 1000);
    EXPECT_FALSE(decoded->description);
}

TEST(CatchupGuide, KeepsReplayablePastProgrammesNewestFirstWithinTheArchiveDays)
{
    const QDateTime now = at(15, 20, 30);
    // With three archive days the limit is 12 July 20:30, measured on the start. "Oldest kept"
    // starts exactly then and stays. "Too old" starts a minute earlier and goes, although its stop
    // at 21:30 lies inside the window. Of the two evening entries with equal times the first one
    // is kept.
    const QList<CatchupProgramme> list{
        programme("Too old", now.addSecs(-(3 * 24 * 3600 + 60)), now.addSecs(-(3 * 24 * 3600 - 3600))),
        programme("Oldest kept", now.addSecs(-3 * 24 * 3600), now.addSecs(-3 * 24 * 3600 + 3600)),
        programme("Evening", at(15, 18), at(15, 19)),
        programme("Evening copy", at(15, 18), at(15, 19)),
        programme("No archive", at(15, 19), at(15, 20), false),
        programme("On air", at(15, 20), at(15, 21)),
        programme("Later", at(15, 21), at(15, 22)),
    };
    const CatchupGuide guide = buildCatchupGuide(list, 3, now);
    ASSERT_TRUE(guide.onAir);
    EXPECT_EQ(guide.onAir->title, QStringLiteral("On air"));
    QStringList titles;
    for (const auto &p : guide.programmes)
        titles << p.title;
    EXPECT_EQ(titles, (QStringList{"Evening", "Oldest kept"}));
    // Zero archive days means no age limit here: "Too old" comes back beside "Evening" and "Oldest
    // kept", which makes three.
    EXPECT_EQ(buildCatchupGuide(list, 0, now).programmes.size(), 3);
    EXPECT_TRUE(buildCatchupGuide({}, 3, now).isEmpty());
}

TEST(NextCatchupProgramme, FindsTheFollowerEvenWhenListingsOverlap)
{
    // The current programme ends at 21:00. A start at 20:59 lies within the two-minute tolerance
    // and is chosen over the one at 22:00; a start at 20:57 is three minutes early and is passed
    // over.
    const QDateTime now = at(15, 23);
    const QList<CatchupProgramme> list{
        programme("Current", at(15, 20), at(15, 21)),
        programme("Overlapping next", at(15, 20, 59), at(15, 22)),
        programme("After", at(15, 22), at(15, 23, 30)),
    };
    EXPECT_EQ(nextCatchupProgramme(list, now, at(15, 20), at(15, 21))->title, QStringLiteral("Overlapping next"));
    // more than two minutes before the end is not a follower
    const QList<CatchupProgramme> early{programme("Current", at(15, 20), at(15, 21)),
                                        programme("Too early", at(15, 20, 57), at(15, 22))};
    EXPECT_FALSE(nextCatchupProgramme(early, now, at(15, 20), at(15, 21)));
}

// The same follower without an archive gets three answers as time moves: at 23:00 it has ended and
// can't be replayed, at 21:30 it is running and is offered, at 20:30 it has not begun.
TEST(NextCatchupProgramme, EndedWithoutArchiveOrNotYetStartedIsNotOffered)
{
    const QList<CatchupProgramme> list{programme("Current", at(15, 20), at(15, 21)),
                                       programme("Gone", at(15, 21), at(15, 22), false)};
    EXPECT_FALSE(nextCatchupProgramme(list, at(15, 23), at(15, 20), at(15, 21)));
    EXPECT_EQ(nextCatchupProgramme(list, at(15, 21, 30), at(15, 20), at(15, 21))->title, QStringLiteral("Gone"));
    EXPECT_FALSE(nextCatchupProgramme(list, at(15, 20, 30), at(15, 20), at(15, 21)));
}

} // namespace
} // namespace tavoro

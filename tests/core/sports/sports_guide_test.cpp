/*
 * Checks how TV guide listings confirm which channels carry a football match. A rule turns a
 * fixture into a reading window and judges slots; the filter uses the rule to decide which
 * listings to keep, first by channel and time, then by text; applying the guide reorders a match's
 * feeds and adds alternates. A filter set answers for several filters at once and hands each its
 * own listings. The fixtures hang on one fixed UTC kick-off and the present is passed in, so the
 * clock is not read.
 */
#include "core/sports/sports_guide_apply.h"
#include "core/sports/sports_guide_filter.h"
#include "core/sports/sports_guide_rule.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

const QDateTime kKickoff = QDateTime(QDate(2026, 7, 15), QTime(19, 0), Qt::UTC);

SportsFixture fixture(const QString &id, const QString &home, const QString &away, const QDateTime &kickoff = kKickoff,
                      const QString &competition = QStringLiteral("Ligue 1"))
{
    SportsFixture f;
    f.id = id;
    f.home = home;
    f.away = away;
    f.kickoff = kickoff;
    f.competition = competition;
    return f;
}

StreamItem channel(qint64 id, const QString &name, const QString &guideId)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    s.epgChannelId = guideId;
    return s;
}

XmltvProgramme slot(const QString &guideId, const QDateTime &start, int minutes, const QString &text)
{
    return sportsGuideProgramme(guideId, start, start.addSecs(minutes * 60), text);
}

BroadcasterFeed feed(const QString &label, QList<StreamItem> streams)
{
    return BroadcasterFeed{label, label, std::nullopt, std::move(streams)};
}

} // namespace

TEST(SportsGuideRule, ReadWindowFollowsKickoffThenNowUntilTheEnd)
{
    const FootballGuideRule rule;
    const SportsFixture f = fixture("1", "Lyon", "Nice");
    const auto before = rule.readWindow(f, kKickoff.addSecs(-3600));
    ASSERT_TRUE(before);
    // Before the match the window is one hour long and opens 10 minutes in: 600 to 4,200 s after
    // kick-off. A slot that ends just as the match starts therefore does not touch it.
    EXPECT_EQ(before->start, kKickoff.addSecs(600));
    EXPECT_EQ(before->end, kKickoff.addSecs(4200));
    const auto running = rule.readWindow(f, kKickoff.addSecs(1800));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->start, kKickoff.addSecs(1800));
    // The end is exclusive: exactly at the default length, used because the fixture states no end,
    // there is nothing left to read.
    EXPECT_FALSE(rule.readWindow(f, kKickoff.addSecs(SportsFixture::kDefaultLengthSecs)));
    SportsFixture ended = f;
    ended.endsAt = kKickoff.addSecs(60);
    EXPECT_FALSE(rule.readWindow(ended, kKickoff.addSecs(61)));
}

TEST(SportsGuideRule, ExcludedWordsLeaveOutTheFixturesOwnWords)
{
    const FootballGuideRule rule;
    const QStringList plain = rule.excludedWordsFor(fixture("1", "Lyon", "Nice"));
    EXPECT_TRUE(plain.contains(" women ")) << plain.join(',').toStdString();
    // The count pins the full list: adding or removing an excluded word means changing it here.
    EXPECT_EQ(plain.size(), 38);
    // A women's fixture has the word in its own names, so the word must not rule out its own
    // broadcast; the other words still apply.
    const QStringList women = rule.excludedWordsFor(fixture("2", "Lyon Women", "Chelsea Women", kKickoff, "Women's Super League"));
    EXPECT_FALSE(women.contains(" women "));
    EXPECT_TRUE(women.contains(" highlights "));
}

TEST(SportsGuideRule, FootballSlotVerdicts)
{
    const FootballGuideRule rule;
    const SportsFixture f = fixture("1", "Olympique Lyonnais", "OGC Nice");
    const QStringList excluded = rule.excludedWordsFor(f);
    // The first row names both sides, lasts long enough and has no excluded word. The later rows
    // each fail a condition: 45 minutes is too short, "highlights" is excluded, one side is
    // missing, or there is no text.
    struct Case {
        int minutes;
        const char *text;
        GuideVerdict verdict;
    } cases[] = {
        {105, "Ligue 1: Olympique Lyonnais - OGC Nice", GuideVerdict::announced},
        {45, "Ligue 1: Olympique Lyonnais - OGC Nice", GuideVerdict::elsewhere}, // a preview
        {105, "Olympique Lyonnais - OGC Nice highlights", GuideVerdict::elsewhere},
        {105, "Olympique Lyonnais v Monaco", GuideVerdict::elsewhere},
        {105, "", GuideVerdict::elsewhere},
    };
    for (const Case &c : cases)
        EXPECT_EQ(slotVerdictOf(rule, slot("a", kKickoff, c.minutes, c.text), f, excluded, {}, false), c.verdict) << c.text;
}

TEST(SportsGuideRule, ChannelVerdictIsTheStrongestSlotInTheWindow)
{
    const FootballGuideRule rule;
    const SportsFixture f = fixture("1", "Lyon", "Nice");
    const GuideReadWindow window = *rule.readWindow(f, kKickoff.addSecs(-60));
    const QStringList excluded = rule.excludedWordsFor(f);
    // The magazine runs until 3,600 s after kick-off and so overlaps the window too, but a slot
    // that announces the match outweighs one that does not.
    const QList<XmltvProgramme> programmes = {slot("a", kKickoff.addSecs(-3600), 120, "Magazine"),
                                              slot("a", kKickoff.addSecs(-300), 120, "Lyon - Nice")};
    EXPECT_EQ(guideVerdict(rule, programmes, f, window, false, {}, excluded), GuideVerdict::announced);
    // This slot ends an hour before kick-off, outside the window. With nothing to read there the
    // answer is unknown, not elsewhere: silence is no evidence against the channel.
    EXPECT_EQ(guideVerdict(rule, {slot("a", kKickoff.addSecs(-7200), 60, "Lyon - Nice")}, f, window, false, {}, excluded),
              GuideVerdict::unknown);
    EXPECT_EQ(guideVerdict(rule, {}, f, window, false, {}, excluded), GuideVerdict::unknown);
    // listed six hours early: a shifted guide
    const QList<XmltvProgramme> shifted = {slot("a", kKickoff.addSecs(-6 * 3600), 120, "Lyon - Nice"),
                                           slot("a", kKickoff, 120, "Tennis")};
    EXPECT_EQ(guideVerdict(rule, shifted, f, window, true, {}, excluded), GuideVerdict::elsewhere);
    EXPECT_TRUE(announcesAtAnotherTime(rule, shifted, f, window, true, excluded));
}

TEST(SportsGuideRequest, KeyIgnoresChannelsAndFollowsFixturesAndKickoffs)
{
    const SportsFixture f = fixture("7", "Lyon", "Nice");
    SportsGuideInput input{{f}, {}, footballGuideRule()};
    const auto a = SportsGuideRequest::of(input, {channel(1, "A", "a.fr")}, "p1");
    // The guide id is trimmed and lower-cased, yet it takes no part in equality or hash: two
    // requests for the same fixtures are equal though they list different channels.
    const auto b = SportsGuideRequest::of(input, {channel(2, "B", " B.FR ")}, "p1");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(a.key, QStringLiteral("football|p1|7@%1").arg(kKickoff.toMSecsSinceEpoch()));
    EXPECT_TRUE(b.guideIds.contains("b.fr"));
    SportsGuideInput moved = input;
    moved.fixtures[0].kickoff = kKickoff.addSecs(900);
    EXPECT_NE(SportsGuideRequest::of(moved, {}, "p1"), a);
    EXPECT_NE(SportsGuideRequest::of(input, {}, "p2"), a);
}

TEST(SportsGuideSpans, MergedSpansAnswerAsTheSpansOneByOne)
{
    // {10, 20} and {15, 30} become {10, 30}, while {30, 40} stays apart. Joining those too would
    // change an empty query at 30: no single span has start < 30 and end > 30, but {10, 40} would.
    // {5, 8} stands last, so the input need not be sorted.
    const std::vector<SportsGuideSpan> spans = {{10, 20}, {15, 30}, {30, 40}, {50, 60}, {5, 8}};
    const auto merged = mergeSportsGuideSpans(spans);
    ASSERT_EQ(merged.size(), 4u); // 30 touches, it does not overlap
    // Letting e start at s - 3 also covers empty and reversed queries. The agreement has a limit
    // there: for s = 20 and e = 15 no single span passes this test, but {10, 30} does, because the
    // merged pair overlaps by 5.
    for (qint64 s = 0; s < 70; ++s)
        for (qint64 e = s - 3; e < 72; ++e) {
            bool any = false;
            for (const auto &sp : spans)
                any = any || (sp.start < e && s < sp.end);
            ASSERT_EQ(sportsGuideSpansOverlap(merged, s, e), any) << s << ".." << e;
        }
}

TEST(SportsGuideFilter, ChannelAndTimeTestBeforeTheText)
{
    const SportsFixture f = fixture("1", "Lyon", "Nice"); // no end: read until kick-off + 8,100 s + 1 h
    const QDateTime now = kKickoff.addSecs(-3600);
    // Both channels are listed, but only feed.fr is one of the match's own feeds (the last
    // argument) and gets the looser rules below.
    const SportsGuideFilter filter({f}, {"feed.fr", "other.fr"}, now, footballGuideRule(), {"feed.fr"});
    const QDateTime readEnd = kKickoff.addSecs(8100 + 3600);
    EXPECT_FALSE(filter.wants("unknown.fr", kKickoff, kKickoff.addSecs(7200)));
    EXPECT_TRUE(filter.wants("other.fr", readEnd.addSecs(-60), readEnd.addSecs(5400)));
    EXPECT_FALSE(filter.wants("other.fr", readEnd, readEnd.addSecs(5400)));
    EXPECT_FALSE(filter.wants("other.fr", kKickoff, kKickoff.addSecs(3600))) << "shorter than a football match";
    // The match's own feed is read far beyond the window, here 11 hours after its end but not 13,
    // and one hour is long enough, though the same length was refused on other.fr.
    EXPECT_TRUE(filter.wants("feed.fr", readEnd.addSecs(11 * 3600), readEnd.addSecs(12 * 3600)));
    EXPECT_FALSE(filter.wants("feed.fr", readEnd.addSecs(13 * 3600), readEnd.addSecs(14 * 3600)));

    // On an own feed, a slot within the reading time is kept even if it is short and names
    // nothing; it can show that the channel airs something else. Outside that time the text has to
    // name the match.
    EXPECT_TRUE(filter.keeps(slot("feed.fr", kKickoff, 30, "Anything at all")));
    EXPECT_FALSE(filter.keeps(slot("feed.fr", readEnd.addSecs(3600), 120, "Magazine")));
    EXPECT_TRUE(filter.keeps(slot("feed.fr", readEnd.addSecs(3600), 120, "Lyon - Nice")));
    EXPECT_TRUE(filter.keeps(slot("other.fr", kKickoff, 120, "Lyon - Nice")));
    EXPECT_FALSE(filter.keeps(slot("other.fr", kKickoff, 120, "Rugby: Lyon - Nice")));
}

TEST(SportsGuideFilter, EndedFixturesAreNotRead)
{
    SportsFixture f = fixture("1", "Lyon", "Nice");
    f.endsAt = kKickoff.addSecs(6000);
    const SportsGuideFilter filter({f}, {"a.fr"}, kKickoff.addSecs(7000), footballGuideRule(), {"a.fr"});
    // The fixture's own end, 6,000 s, has passed at 7,000 s, so even a slot on its feed that is
    // still running is not wanted.
    EXPECT_TRUE(filter.reads().isEmpty());
    EXPECT_FALSE(filter.wants("a.fr", kKickoff, kKickoff.addSecs(7200)));
}

TEST(SportsGuideFilterSet, EachFilterGetsOnlyWhatItKeeps)
{
    const QDateTime now = kKickoff.addSecs(-3600);
    const QSet<QString> ids{"a.fr", "b.fr"};
    auto first = std::make_shared<const SportsGuideFilter>(QList{fixture("1", "Lyon", "Nice")}, ids, now, footballGuideRule(),
                                                          QSet<QString>{"a.fr"});
    auto second = std::make_shared<const SportsGuideFilter>(QList{fixture("2", "Lens", "Lille", kKickoff.addDays(2))}, ids, now,
                                                           footballGuideRule(), QSet<QString>{});
    auto third = std::make_shared<const SportsGuideFilter>(QList{fixture("3", "Brest", "Metz", kKickoff.addSecs(1800))}, ids, now,
                                                          footballGuideRule(), QSet<QString>{"a.fr"});
    const SportsGuideFilterSet set({first, second, third});
    // Text alone would not keep this magazine. a.fr is an own feed of the first and third filters,
    // whose kick-offs are 30 minutes apart, so both receive it; the second has no feeds and reads
    // two days later.
    const XmltvProgramme onFeed = slot("a.fr", kKickoff, 120, "Magazine");
    ASSERT_TRUE(set.wants(onFeed.channel, onFeed.start, onFeed.stop));
    ASSERT_TRUE(set.keep(onFeed.channel, onFeed.start, onFeed.stop, "Magazine"));
    const XmltvProgramme lens = slot("b.fr", kKickoff.addDays(2), 120, "Lens - Lille");
    const XmltvProgramme nothing = slot("b.fr", kKickoff.addDays(5), 120, "Lens - Lille");
    EXPECT_FALSE(set.wants(nothing.channel, nothing.start, nothing.stop));
    const auto slices = set.split({onFeed, lens});
    ASSERT_EQ(slices.size(), 3);
    EXPECT_EQ(slices[0], QList{onFeed});
    EXPECT_EQ(slices[1], QList{lens});
    EXPECT_EQ(slices[2], QList{onFeed});
}

TEST(SportsGuideFilterSet, AgreesWithItsFiltersOneByOne)
{
    const QDateTime now = kKickoff.addSecs(-3600);
    QSet<QString> ids;
    for (int c = 0; c < 6; ++c)
        ids.insert(QStringLiteral("c%1.fr").arg(c));
    QList<std::shared_ptr<const SportsGuideFilter>> filters;
    // Kick-offs lie 90 minutes apart, so the reading times overlap one another. Channel i is
    // filter i's own feed, c5.fr is listed but is nobody's feed, and c6.fr, reached by the loop
    // below, is unknown to all.
    for (int i = 0; i < 5; ++i)
        filters.append(std::make_shared<const SportsGuideFilter>(
            QList{fixture(QString::number(i), "Lyon", "Nice", kKickoff.addSecs(i * 5400))}, ids, now, footballGuideRule(),
            QSet<QString>{QStringLiteral("c%1.fr").arg(i)}));
    const SportsGuideFilterSet set(filters);
    for (int c = 0; c < 7; ++c)
        for (int startMin = -16 * 60; startMin < 30 * 60; startMin += 50)
            for (int length : {0, 30, 90, 150}) {
                const QString ch = QStringLiteral("c%1.fr").arg(c);
                const QDateTime s = kKickoff.addSecs(startMin * 60);
                const QDateTime e = s.addSecs(length * 60);
                bool any = false;
                for (const auto &f : filters)
                    any = any || f->wants(ch, s, e);
                ASSERT_EQ(set.wants(ch, s, e), any) << c << " " << startMin << " " << length;
            }
}

TEST(SportsGuideApply, ConfirmedChannelsComeFirstAndDuplicatesLast)
{
    const SportsFixture f = fixture("1", "Lyon", "Nice");
    const QList<StreamItem> streams = {channel(1, "FR: DAZN 1", "dazn1.fr"), channel(2, "FR: beIN 1", "bein1.fr"),
                                       channel(3, "FR: beIN 2", "bein2.fr"), channel(4, "FR: Canal+", "canal.fr"),
                                       channel(5, "FR: Canal+ FHD", "canal2.fr")};
    // beIN stands first before the guide is applied, and its slot names another sport. Football's
    // rule does not let the guide remove it, so it only drops behind DAZN.
    const SportsMatch match{f, {feed("beIN", {streams[1]}), feed("DAZN", {streams[0]})}, {}};
    const SportsGuide guide = SportsGuide::fromProgrammes({
        slot("dazn1.fr", kKickoff, 120, "Lyon - Nice"),
        slot("bein1.fr", kKickoff, 120, "Rugby"),
        slot("canal.fr", kKickoff, 120, "Ligue 1: Lyon - Nice"),
        slot("canal2.fr", kKickoff, 120, "Ligue 1: Lyon - Nice"),
    });
    const auto out = applySportsGuide(streams, {f}, guide, {match}, kKickoff.addSecs(-60), FootballGuideRule());
    ASSERT_EQ(out.size(), 1);
    const SportsMatch &m = out.front();
    EXPECT_EQ(m.guide, SportsMatchGuide::announced);
    // football promotes: confirmed own feeds first, the others kept
    ASSERT_EQ(m.feeds.size(), 2);
    EXPECT_EQ(m.feeds[0].brand, "DAZN");
    EXPECT_EQ(m.feeds[1].brand, "beIN");
    // fresh guide feeds become alternates; the second Canal+ airs the same broadcast
    ASSERT_EQ(m.alternates.size(), 2);
    EXPECT_EQ(m.alternates[0].primary().streamId, 4);
    EXPECT_EQ(m.alternates[1].primary().streamId, 5);
}

TEST(SportsGuideApply, SettleDropsChannelsPlacedElsewhereOnlyWithGuideFeeds)
{
    struct SettlingRule : FootballGuideRule {
        bool guideSettles() const override { return true; }
    } rule;
    const SportsFixture f = fixture("1", "Lyon", "Nice");
    const QList<StreamItem> streams = {channel(1, "A", "a.fr"), channel(2, "B", "b.fr"), channel(3, "C", "c.fr")};
    // The three feeds stand for three verdicts: A elsewhere, B announced, C unknown because the
    // guide has no listing for it.
    const SportsMatch match{f, {feed("A", {streams[0]}), feed("B", {streams[1]}), feed("C", {streams[2]})}, {}};
    const QDateTime now = kKickoff.addSecs(-60);
    const auto withGuideFeed = applySportsGuide(
        streams, {f},
        SportsGuide::fromProgrammes({slot("a.fr", kKickoff, 120, "Tennis"), slot("b.fr", kKickoff, 120, "Lyon - Nice")}), {match},
        now, rule);
    ASSERT_EQ(withGuideFeed.size(), 1);
    QList<qint64> ids;
    for (const auto &fd : withGuideFeed[0].feeds)
        ids.append(fd.primary().streamId);
    EXPECT_EQ(ids, (QList<qint64>{2, 3})) << "A airs something else and drops out";
    // With B's listing gone no channel is confirmed, so A is moved behind the two unknown ones
    // instead of removed. The status is read, not announced.
    const auto noGuideFeed =
        applySportsGuide(streams, {f}, SportsGuide::fromProgrammes({slot("a.fr", kKickoff, 120, "Tennis")}), {match}, now, rule);
    ids.clear();
    for (const auto &fd : noGuideFeed[0].feeds)
        ids.append(fd.primary().streamId);
    EXPECT_EQ(ids, (QList<qint64>{2, 3, 1})) << "without a guide feed A is kept last";
    EXPECT_EQ(noGuideFeed[0].guide, SportsMatchGuide::read);
}

TEST(SportsGuideApply, AtMostTwentyGuideFeedsAndEndedMatchesUnchanged)
{
    const SportsFixture f = fixture("1", "Lyon", "Nice");
    QList<StreamItem> streams;
    QList<XmltvProgramme> programmes;
    for (int i = 0; i < 25; ++i) {
        streams.append(channel(i + 1, QStringLiteral("Chan %1").arg(i), QStringLiteral("g%1.fr").arg(i)));
        programmes.append(slot(QStringLiteral("g%1.fr").arg(i), kKickoff.addSecs(i), 120, "Lyon - Nice"));
    }
    const SportsMatch match{f, {}, {}};
    const auto out = applySportsGuide(streams, {f}, SportsGuide::fromProgrammes(programmes), {match}, kKickoff.addSecs(-60),
                                      FootballGuideRule());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].alternates.size(), kMaxSportsGuideFeeds);
    EXPECT_EQ(out[0].guide, SportsMatchGuide::announced);
    // A day later the default length has long passed, so the match comes back as it went in,
    // marked unread although the guide holds listings.
    const auto ended = applySportsGuide(streams, {f}, SportsGuide::fromProgrammes(programmes), {match}, kKickoff.addDays(1),
                                        FootballGuideRule());
    EXPECT_TRUE(ended[0].alternates.isEmpty());
    EXPECT_EQ(ended[0].guide, SportsMatchGuide::unread);
}

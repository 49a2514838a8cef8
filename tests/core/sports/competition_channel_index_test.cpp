/*
 * Checks how competition and team names are recognised in channel and guide text, and how an index
 * over one channel list turns them into feeds. A competition name expands to lists of words that
 * must occur as whole words. The index remembers what it resolved, and resolvedCount shows when it
 * had to work again.
 */
#include "core/sports/competition_channel_index.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

StreamItem competitionChannel(qint64 id, const QString &name)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    return s;
}

QStringList competitionFeedLabels(const QList<BroadcasterFeed> &feeds)
{
    QStringList out;
    for (const BroadcasterFeed &f : feeds)
        out << f.label;
    return out;
}

TEST(CompetitionChannelIndex, SearchNames)
{
    const auto ucl = competitionSearchNames("Champions League");
    EXPECT_EQ(ucl.size(), 6);
    EXPECT_EQ(competitionSearchNames("UCL"), ucl);
    EXPECT_EQ(competitionSearchNames("Ligue des Champions"), ucl);
    EXPECT_EQ(competitionSearchNames("Copa Libertadores"), (QList<QStringList>{{"copa", "libertadores"}}));
    EXPECT_TRUE(competitionSearchNames("Eredivisie").isEmpty());
    EXPECT_TRUE(isFormula1Competition("Formula 1"));
    EXPECT_FALSE(isFormula1Competition("Premier League"));
    EXPECT_TRUE(guideNamesCompetition(paddedSportsText("Grand Prix de Chine : la course"), "Formule 1"));
    EXPECT_FALSE(guideNamesCompetition(paddedSportsText("Grand Prix de Chine"), "Ligue 1"));
}

TEST(CompetitionChannelIndex, CompetitionChannelsByWholeWords)
{
    // Ids 1 and 4 differ only in prefix and quality, so they merge into Premier League 1. Id 3 is
    // found through the short form EPL. Id 2 stays out because Leagues is not the word League.
    CompetitionChannelIndex index({competitionChannel(1, "UK: Premier League 1 HD"), competitionChannel(2, "Premier Leagues Darts"),
                                   competitionChannel(3, "EPL 2"), competitionChannel(4, "Premier League 1 FHD"),
                                   competitionChannel(5, "NBA TV")});
    EXPECT_EQ(competitionFeedLabels(index.feedsFor("Premier League")), (QStringList{"Premier League 1", "EPL 2"}));
    EXPECT_EQ(index.feedsFor("Premier League")[0].streams.size(), 2);
    index.feedsFor("Premier League");
    EXPECT_EQ(index.resolvedCount(), 1);
    EXPECT_EQ(competitionFeedLabels(index.feedsFor("NBA")), competitionFeedLabels(index.feedsFor("nba")));
    // NBA and nba give equal labels but are resolved separately, 1 + 2 = 3, so results are
    // remembered under the text as passed.
    EXPECT_EQ(index.resolvedCount(), 3);
    EXPECT_TRUE(index.feedsFor("Eredivisie").isEmpty());
    // Passing 1 and 4 leaves one group where the plain call gave two, so the remembered full
    // answer must not be returned here.
    EXPECT_EQ(index.feedsFor("Premier League", {1, 4}).size(), 1);
}

TEST(CompetitionChannelIndex, InternationalCricketShortPrefixAndEventChannels)
{
    CompetitionChannelIndex index({competitionChannel(1, "CRI: Willow HD"), competitionChannel(2, "cri | Star Sports 1"),
                                   competitionChannel(3, "CRICKET 14:30 IND v AUS"), competitionChannel(4, "Sky Sports Cricket")});
    EXPECT_EQ(competitionFeedLabels(index.feedsFor("International Cricket")).size(), 3);
    EXPECT_TRUE(index.feedsFor("Indian Premier League").isEmpty());
}

TEST(CompetitionChannelIndex, GroupCapStopsTheScan)
{
    QList<StreamItem> channels;
    // All 30 names must differ, or groups would merge and might never reach the cap. The letters
    // run from a to z for i = 0 to 25, then start again with a second x: Brandax at 0, Brandaxx at
    // 26.
    for (int i = 0; i < 30; ++i)
        channels << competitionChannel(i, QStringLiteral("Brand%1%2 Bundesliga").arg(QChar(u'a' + i % 26)).arg(QString(i / 26 + 1, u'x')));
    CompetitionChannelIndex index(channels);
    EXPECT_EQ(index.feedsFor("Bundesliga").size(), 20);
}

TEST(CompetitionChannelIndex, TeamNamesAndEventChannels)
{
    struct Case {
        const char *text;
        const char *team;
        bool names;
    };
    // A club prefix such as FC may be missing from the text, and Marseille alone is enough for the
    // full name. Racing Club is refused even though the text spells it out, and Inter does not
    // count as a short form of Internazionale.
    const Case cases[] = {
        {"porto vs benfica", "FC Porto", true},
        {"racing club vs boca", "Racing Club", false},
        {"1860 munchen - ingolstadt", "1860 Munchen", true},
        {"Olympique de Marseille v PSG", "Olympique de Marseille", true},
        {"Marseille v PSG", "Olympique de Marseille", true},
        {"Bayern München - Leverkusen", "FC Bayern München", true},
        {"Inter v Juventus", "Internazionale", false},
        {"AS Roma - Lazio", "AS Roma", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textNamesTeam(paddedSportsText(c.text), c.team), c.names) << c.text << " / " << c.team;

    CompetitionChannelIndex index({competitionChannel(1, "PPV 4: Arsenal vs Chelsea 20:45"), competitionChannel(2, "Arsenal vs Chelsea"),
                                   competitionChannel(3, "DAZN 2: Arsenal v Chelsea 21:00")});
    EXPECT_EQ(competitionFeedLabels(index.eventFeedsNaming("Arsenal", "Chelsea")).size(), 2);
    EXPECT_TRUE(index.eventFeedsNaming("Racing Club", "Chelsea").isEmpty());
}

} // namespace

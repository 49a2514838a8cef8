// The record both detail pages publish, built alone: which recommended cards are shown and what
// they stand for, the cast's state, the source cards, a show's action bar and download line.
#include "core/library/detail_record.h"

#include "l10n/app_localizations_lookup.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// The poster is built from the id, so comparing posters is enough to tell which input card a shown
// card came from.
DetailCard card(qint64 id, const char *title)
{
    return DetailCard{.id = id, .title = QString::fromUtf8(title), .poster = QStringLiteral("https://img.example/%1.jpg").arg(id)};
}

// A card without the key adds an empty string, so the result has one entry per card and positions
// still line up.
QStringList titlesOf(const QVariantList &cards, const char *key = "title")
{
    QStringList out;
    for (const QVariant &c : cards)
        out << c.toMap().value(QString::fromLatin1(key)).toString();
    return out;
}

QStringList idsOf(const QVariantList &actions)
{
    QStringList out;
    for (const QVariant &a : actions)
        out << a.toMap().value(QStringLiteral("id")).toString();
    return out;
}

// An action that is absent gives an empty map, whose "enabled" reads as false just like a disabled
// one. A check for false therefore needs idsOf beside it to show that the action is there at all.
QVariantMap actionOf(const DetailRecord &record, const char *id)
{
    for (const QVariant &a : record.actions)
        if (a.toMap().value(QStringLiteral("id")).toString() == QLatin1String(id))
            return a.toMap();
    return {};
}

// An episode, season 1 episode 3, that can be resumed and has been watched. No local path or
// download is set, so a test that needs either adds it to the returned facts.
SeriesPlaybackFacts resumeFacts()
{
    SeriesPlaybackFacts facts;
    facts.seriesId = 5;
    facts.streamId = 501;
    facts.hasResumeTarget = true;
    facts.hasWatchHistory = true;
    facts.season = 1;
    facts.episodeNumber = 3;
    facts.title = QStringLiteral("The Trip");
    return facts;
}

} // namespace

// Filtering and cutting shift the shown cards against the input list, so the record carries a
// second list, recommendationPicks, holding the input index of each shown card. The two lists must
// have the same length and order, or a click would open the wrong title.
TEST(DetailRecord, RecommendationsLeaveTheItemOutStopAtTheRowAndSayWhatEachCardStandsFor)
{
    MovieDetailInputs movie;
    // The same id as the second card below, which is what makes that card the film itself.
    movie.streamId = 7;
    movie.recommendations = {card(3, "Alien"), card(7, "The film itself"), card(9, "Heat")};
    // Three cards and these thirty make 33, or 32 once the film itself is out, enough to fill the
    // row and have it cut.
    for (int i = 0; i < 30; ++i)
        movie.recommendations << card(100 + i, "More");
    const DetailRecord record = buildMovieDetailRecord(movie);
    ASSERT_EQ(record.recommendations.size(), detailrecord::recommendationsShown);
    EXPECT_EQ(titlesOf(record.recommendations).mid(0, 3), (QStringList{"Alien", "Heat", "More"}));
    ASSERT_EQ(record.recommendationPicks.size(), record.recommendations.size());
    // a card opens the title at its pick: the one the film itself was dropped from shifts by one
    EXPECT_EQ(record.recommendationPicks.mid(0, 3), (QList<int>{0, 2, 3}));
    // Follows each pick back to its input card along the whole row. For example, shown card 1 has
    // pick 2, which is Heat with the poster of id 9.
    for (int i = 0; i < record.recommendations.size(); ++i)
        EXPECT_EQ(record.recommendations.at(i).toMap().value("poster").toString(),
                  movie.recommendations.at(record.recommendationPicks.at(i)).poster);

    SeriesDetailInputs show;
    show.seriesId = 9;
    show.recommendations = {card(9, "The show itself"), card(4, "Dark")};
    const auto texts = lookupAppLocalizations(QStringLiteral("en"));
    const DetailRecord shown = buildSeriesDetailRecord(show, *texts);
    EXPECT_EQ(titlesOf(shown.recommendations), QStringList{"Dark"});
    // The show itself held index 0 and is dropped, so the one card left keeps its input index 1
    // and is not renumbered to 0.
    EXPECT_EQ(shown.recommendationPicks, QList<int>{1});
    EXPECT_FALSE(shown.recommendations.first().toMap().contains("menuTarget")) << "a show's cards have no options menu";
}

// A list with entries wins over the flag for a running request, so cards already there stay
// visible during a refresh. Without a list the flag decides between "loading" and "none", and an
// empty list that is no longer being asked for is "none" too.
TEST(DetailRecord, CastIsReadyWithCardsLoadingWhileAskedForElseNone)
{
    const QJsonObject actor{{"id", 31}, {"name", "Tom Hanks"}, {"character", "Forrest"}};
    // The credits are an optional list followed by the flag for a request under way; std::nullopt
    // means no answer is held, which differs from an answer with no people in it.
    const struct {
        const char *name;
        DetailCredits credits;
        const char *state;
        int cards;
    } cases[] = {
        {"credits", {QList<QJsonObject>{actor}, false}, "ready", 1},
        {"credits while asked again", {QList<QJsonObject>{actor}, true}, "ready", 1},
        {"asked for", {std::nullopt, true}, "loading", 0},
        {"none found", {QList<QJsonObject>{}, false}, "none", 0},
        {"not asked", {std::nullopt, false}, "none", 0},
    };
    const auto texts = lookupAppLocalizations(QStringLiteral("en"));
    for (const auto &c : cases) {
        MovieDetailInputs movie;
        movie.credits = c.credits;
        const DetailRecord record = buildMovieDetailRecord(movie);
        EXPECT_EQ(record.castState, c.state) << c.name;
        EXPECT_EQ(record.cast.size(), c.cards) << c.name;
        SeriesDetailInputs show;
        show.credits = c.credits;
        // The show's record goes through the same table, so a change to the state rule has to hold
        // for both builders.
        EXPECT_EQ(buildSeriesDetailRecord(show, *texts).castState, c.state) << c.name;
    }
}

TEST(DetailRecord, SourceCardsKeepAFewTagsTheirFlagAndTheFilmsMenu)
{
    MovieDetailInputs movie;
    DetailCard source = card(12, "Dune (MULTI)");
    source.flag = QStringLiteral("🇫🇷");
    // Five tags, more than a source card shows; the first must stay first after the cut.
    source.tags = {"4K", "HDR", "FR", "MULTI", "DTS"};
    source.menuTarget = QVariantMap{{"kind", "movie"}, {"id", 12}};
    movie.sources = {source};
    const DetailRecord record = buildMovieDetailRecord(movie);
    ASSERT_EQ(record.sources.size(), 1);
    const QVariantMap shown = record.sources.first().toMap();
    EXPECT_EQ(shown.value("name").toString(), "Dune (MULTI)");
    EXPECT_EQ(shown.value("flag").toString(), QStringLiteral("🇫🇷"));
    EXPECT_EQ(shown.value("tags").toList().size(), detailrecord::sourceTagsShown);
    EXPECT_EQ(shown.value("tags").toList().first().toMap().value("text").toString(), "4K");
    EXPECT_EQ(shown.value("menuTarget").toMap().value("id").toInt(), 12);

    // A source with neither a flag nor a menu target: the flag reads as an empty string, while the
    // menu key must be missing from the map altogether, since contains would also find a key with
    // an empty value.
    SeriesDetailInputs show;
    DetailCard other = card(13, "Dark [DE]");
    other.tags = {"DE"};
    show.sources = {other};
    const auto texts = lookupAppLocalizations(QStringLiteral("en"));
    const QVariantMap otherShown = buildSeriesDetailRecord(show, *texts).sources.first().toMap();
    EXPECT_EQ(otherShown.value("flag").toString(), QString());
    EXPECT_FALSE(otherShown.contains("menuTarget"));
}

// One set of inputs is changed step by step and the record rebuilt after each step, so every block
// starts from what the previous one left. The order of the ids is checked as well as their
// presence, because the bar shows them in that order.
TEST(DetailRecord, AShowsActionBarFollowsItsFactsTheAccountAndTheTrailer)
{
    const auto texts = lookupAppLocalizations(QStringLiteral("en"));
    SeriesDetailInputs show;
    show.facts = resumeFacts();
    show.hasService = true;
    show.hasStreamUrl = true;
    show.episodePicker = true;
    // Loading alone is enough to put the trailer button in the bar, busy and disabled, before
    // validTrailer is set.
    show.trailerLoading = true;
    DetailRecord record = buildSeriesDetailRecord(show, *texts);
    EXPECT_EQ(idsOf(record.actions), (QStringList{"play", "trailer", "favorite", "download", "external-player", "copy-link", "restart"}));
    EXPECT_EQ(actionOf(record, "play").value("label").toString(), "Resume E3");
    EXPECT_TRUE(actionOf(record, "play").value("enabled").toBool());
    EXPECT_TRUE(actionOf(record, "trailer").value("busy").toBool());
    EXPECT_FALSE(actionOf(record, "trailer").value("enabled").toBool()) << "no trailer to play while it is looked up";
    EXPECT_EQ(record.resumeLabel, "S1 · E3 · The Trip");

    // signed out of the account and nothing downloaded: nothing to play, send or download
    show.hasService = false;
    // Without a stream URL the download, external player and copy link actions disappear, whereas
    // play stays in the bar disabled.
    show.hasStreamUrl = false;
    show.trailerLoading = false;
    show.validTrailer = true;
    record = buildSeriesDetailRecord(show, *texts);
    EXPECT_EQ(idsOf(record.actions), (QStringList{"play", "trailer", "favorite", "restart"}));
    EXPECT_FALSE(actionOf(record, "play").value("enabled").toBool());
    EXPECT_TRUE(actionOf(record, "trailer").value("enabled").toBool());

    // a downloaded episode plays without the account
    show.facts->localPath = QStringLiteral("/downloads/series_501.mkv");
    // Only the local path has changed since play was disabled; the service and the stream URL are
    // still off.
    EXPECT_TRUE(actionOf(buildSeriesDetailRecord(show, *texts), "play").value("enabled").toBool());

    // a show with no episode known yet: only the favourite
    show.facts.reset();
    // The trailer does not depend on the episode facts, so it has to be switched off here for the
    // favourite to be the only action left.
    show.validTrailer = false;
    record = buildSeriesDetailRecord(show, *texts);
    EXPECT_EQ(idsOf(record.actions), QStringList{"favorite"});
    EXPECT_TRUE(record.resumeLabel.isEmpty());
}

// The line depends on three things together: the stored status, whether playback holds the
// connection, and whether there is a stream URL. A queued record reads as paused when playback
// holds the connection, and without a stream URL even a running download gives no line.
TEST(DetailRecord, AShowsDownloadLineByTheEpisodesRecord)
{
    const auto texts = lookupAppLocalizations(QStringLiteral("en"));
    const struct {
        const char *name;
        QString status;
        bool held;
        bool hasStreamUrl;
        QString expected;
    } cases[] = {
        {"queued", downloadstatus::queued, false, true, texts->downloadQueued()},
        {"queued behind playback", downloadstatus::queued, true, true, texts->downloadPausedForPlayback()},
        {"downloading", downloadstatus::downloading, false, true, texts->downloadInProgress()},
        {"failed", downloadstatus::failed, false, true, texts->downloadFailedInterrupted()},
        {"without an account", downloadstatus::downloading, false, false, QString()},
    };
    for (const auto &c : cases) {
        SeriesDetailInputs show;
        show.facts = resumeFacts();
        OfflineDownloadRecord download;
        download.status = c.status;
        // Only the failed record carries an error, and its text selects the message: "interrupted"
        // gives the interrupted wording.
        if (c.status == downloadstatus::failed)
            download.error = QStringLiteral("interrupted");
        show.facts->download = download;
        show.playbackHoldsConnection = c.held;
        show.hasStreamUrl = c.hasStreamUrl;
        EXPECT_EQ(buildSeriesDetailRecord(show, *texts).downloadStatusText, c.expected) << c.name;
    }
    // A stream URL without a download record must leave the line empty, so the URL by itself never
    // produces a text.
    SeriesDetailInputs none;
    none.facts = resumeFacts();
    none.hasStreamUrl = true;
    EXPECT_TRUE(buildSeriesDetailRecord(none, *texts).downloadStatusText.isEmpty());
}

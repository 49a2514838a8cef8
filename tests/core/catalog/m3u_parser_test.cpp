/*
 * Checks the M3U playlist parser: how entry lines and addresses become live channels, films and
 * series with categories, ids and counters of what was rejected. An entry line announces a record,
 * an optional group line may complete it, and the next address line uses it up, so many tests turn
 * on the order of lines. The same input is also sent through the other ways in, namely UTF-8
 * bytes, a sink that receives entries one by one, and a reader fed in pieces, and whole catalogs
 * are compared. Ids are compared with a plain restatement of the rule kept in this test code.
 */
#include "core/catalog/m3u_parser.h"

#include "catalog_test_printers.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// A file that cannot be opened gives an empty array, not an error, so a test that depends on the
// content has to check for it. The directory macro must expand to a string literal, because it is
// joined to "/" at compile time.
QByteArray m3uFixture(const QString &name)
{
    QFile f(QStringLiteral(TAVORO_CATALOG_FIXTURES_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The lines are joined without a final break, so the last address in these playlists ends at the
// end of the text, and the parser has to accept it there.
QString playlist(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *l : lines)
        out.append(QString::fromUtf8(l));
    return out.join(u'\n');
}

}  // namespace

TEST(M3uStableId, MatchesCheckValueAndUsesLowByteOfEachUnit)
{
    // The number is fixed on purpose of being compared: ids derive from this hash, so a change to
    // it would change the ids of existing entries.
    EXPECT_EQ(m3u::stableId(u"abc"), 440920331);
    // U+0161 contributes only its low byte 0x61, like 'a'.
    EXPECT_EQ(m3u::stableId(u"\u0161bc"), 440920331);
    EXPECT_GE(m3u::stableId(u"anything at all"), 0);
}

TEST(M3uParser, EmptyOrHeaderOnlyGivesNothing)
{
    // The third text adds a byte-order mark and blank CR LF lines, neither of which may be taken
    // for an entry.
    for (const QString &text : {QString(), QStringLiteral("#EXTM3U"), QStringLiteral("\uFEFF#EXTM3U\r\n\r\n")}) {
        const M3uCatalog c = parseM3uPlaylist(text);
        EXPECT_EQ(c, M3uCatalog{}) << text.toStdString();
    }
}

TEST(M3uParser, LiveEntryWithAttributes)
{
    const auto c = parseM3uPlaylist(playlist(
        {"#EXTM3U", "#EXTINF:-1 tvg-id=\"a.b\" tvg-logo=\"logo.png\" group-title=\"News\",Channel One",
         "http://h.example/live/u/p/1.ts"}));
    ASSERT_EQ(c.live.size(), 1);
    const StreamItem &s = c.live.front();
    EXPECT_EQ(s.name, u"Channel One");
    EXPECT_EQ(s.epgChannelId, u"a.b"_qs);
    EXPECT_EQ(s.streamIcon, u"logo.png"_qs);
    // A category id is the kind, a colon and the slug of the group name, so "News" under live
    // gives "live:news".
    EXPECT_EQ(s.categoryId, u"live:news"_qs);
    // The stream id is the hash of the address, not of the title or tvg-id, so a renamed channel
    // keeps its id as long as no earlier entry has claimed it.
    EXPECT_EQ(s.streamId, m3u::stableId(u"http://h.example/live/u/p/1.ts"));
    EXPECT_EQ(s.directUrl, u"http://h.example/live/u/p/1.ts"_qs);
    ASSERT_EQ(c.liveCategories.size(), 1);
    EXPECT_EQ(c.liveCategories.front(), (Category{u"live:news"_qs, u"News"_qs, std::nullopt}));
}

// An empty logo or guide means that the field must be absent from the parsed channel, which is not
// the same as an empty string.
struct ExtInfCase {
    const char *line;
    const char *name;
    std::optional<QString> logo;
    std::optional<QString> guide;
};

TEST(M3uParser, ExtInfNamesAndAttributes)
{
    // The title starts after the first comma outside quotes. If it is blank, tvg-name takes its
    // place, and if that is missing too the entry stays with an empty name. Attribute names ignore
    // case, values need quotes, and with a repeated attribute the last value wins after trimming,
    // so the two tvg-id values give "second".
    const std::vector<ExtInfCase> cases = {
        {"#EXTINF:-1,Law, Order", "Law, Order", {}, {}},
        {"#EXTINF:-1 tvg-name=\"A, B\" tvg-logo=\"http://i/x,y.png\",Title", "Title", u"http://i/x,y.png"_qs, {}},
        {"#EXTINF:-1 tvg-name=\"Fallback\",   ", "Fallback", {}, {}},
        {"#EXTINF:-1 tvg-id=\"x\"", "", {}, u"x"_qs},
        {"#EXTINF:-1 TVG-LOGO=\"http://i/l.png\",N", "N", u"http://i/l.png"_qs, {}},
        {"#EXTINF:-1 tvg-id=abc,N", "N", {}, {}},
        {"#EXTINF:-1 tvg-id=\"first\" tvg-id=\" second \",N", "N", {}, u"second"_qs},
        {"#EXTINF:", "", {}, {}},
    };
    for (const ExtInfCase &tc : cases) {
        const auto c = parseM3uPlaylist(playlist({tc.line, "http://h.example/live/1.ts"}));
        ASSERT_EQ(c.live.size(), 1) << tc.line;
        EXPECT_EQ(c.live.front().name, QString::fromUtf8(tc.name)) << tc.line;
        EXPECT_EQ(c.live.front().streamIcon, tc.logo) << tc.line;
        EXPECT_EQ(c.live.front().epgChannelId, tc.guide) << tc.line;
    }
}

struct CommaTitleCase {
    const char *line;
    const char *url;
    const char *name;  // of the live channel or film, or the show of an episode
    const char *group;
};

// Provider titles hold commas of their own: only the comma that ends the attributes splits.
TEST(M3uParser, TitlesKeepTheirCommas)
{
    // In the last row the quote opened before "Broken" closes after "group-title=", which makes
    // that whole text the tvg-name. The quote after "News" then opens a new one that never closes,
    // so both later commas lie inside quotes, no title is found and the name comes from tvg-name.
    const std::vector<CommaTitleCase> cases = {
        {"#EXTINF:-1 group-title=\"VOD\",Three Billboards Outside Ebbing, Missouri (2017)",
         "http://h.example/movie/u/p/1.mkv", "Three Billboards Outside Ebbing, Missouri (2017)", "VOD"},
        {"#EXTINF:-1 tvg-name=\"O Brother\" group-title=\"Films, Comedy\",O Brother, Where Art Thou? (2000)",
         "http://h.example/movie/u/p/2.mkv", "O Brother, Where Art Thou? (2000)", "Films, Comedy"},
        {"#EXTINF:-1 group-title=\"Shows\",Love, Death & Robots S01 E01", "http://h.example/series/u/p/3.mkv",
         "Love, Death & Robots", "Shows"},
        {"#EXTINF:-1 tvg-id=\"a.b\" tvg-logo=\"http://i/x,y.png\",News, Weather & Sport", "http://h.example/live/4.ts",
         "News, Weather & Sport", ""},
        // attributes after a comma still belong to the attribute part
        {"#EXTINF:-1,tvg-id=\"a.b\" group-title=\"News\",Law, Order", "http://h.example/live/5.ts", "Law, Order", "News"},
        {"#EXTINF:-1 group-title=\"News\" , Law, Order ", "http://h.example/live/6.ts", "Law, Order", "News"},
        // an empty title still takes tvg-name, commas and all
        {"#EXTINF:-1 tvg-name=\"Law, Order\" group-title=\"News\",", "http://h.example/live/7.ts", "Law, Order", "News"},
        {"#EXTINF:-1 tvg-name=\"A, B\" group-title=\"G\",\"Quoted\", she said", "http://h.example/live/8.ts",
         "\"Quoted\", she said", "G"},
        // an unclosed quote in the attributes: no comma outside quotes, so no title, as before
        {"#EXTINF:-1 tvg-name=\"Broken group-title=\"News\",Law, Order", "http://h.example/live/9.ts",
         "Broken group-title=", ""},
    };
    for (const CommaTitleCase &tc : cases) {
        const QString text = playlist({tc.line, tc.url});
        const auto c = parseM3uPlaylist(text);
        EXPECT_EQ(parseM3uPlaylistUtf8(text.toUtf8()), c) << tc.line;
        QString name;
        QString categoryName;
        // Each playlist holds one entry, so just one of the three lists is filled, and the chain
        // finds it without the case having to name the kind. For an episode the name is that of
        // its show, with the "S01 E01" marker cut off.
        if (!c.live.isEmpty()) {
            name = c.live.front().name;
            categoryName = c.liveCategories.front().categoryName;
        } else if (!c.movies.isEmpty()) {
            name = c.movies.front().name;
            categoryName = c.movieCategories.front().categoryName;
        } else if (!c.series.isEmpty()) {
            name = c.series.front().series.name;
            categoryName = c.seriesCategories.front().categoryName;
        }
        EXPECT_EQ(name, QString::fromUtf8(tc.name)) << tc.line;
        // An empty group in the table stands for the default group, "Autres", which the parser
        // gives to entries that name none.
        EXPECT_EQ(categoryName, *tc.group ? QString::fromUtf8(tc.group) : u"Autres"_qs) << tc.line;
    }
}

TEST(M3uParser, ShortExtInfLineAnnouncesNothingAndParsingGoesOn)
{
    // The bare "#EXTINF" has no colon, yet it still cancels the pending "Dropped". The first
    // address therefore finds nothing announced and gives no channel, and "Kept" is read normally.
    const auto c = parseM3uPlaylist(playlist({"#EXTINF:-1,Dropped", "#EXTINF", "http://h.example/live/1.ts",
                                              "#EXTINF:-1,Kept", "http://h.example/live/2.ts"}));
    ASSERT_EQ(c.live.size(), 1);
    EXPECT_EQ(c.live.front().name, u"Kept");
}

TEST(M3uParser, GroupLineAndDefaultGroup)
{
    // A group line only applies to an entry already announced, and group-title wins over it:
    // "Ignored" comes too early, A takes "Sports", B keeps "News". It does not carry over to later
    // entries either, so C falls to the default group.
    const auto c = parseM3uPlaylist(playlist({
        "#EXTGRP:Ignored",
        "#EXTINF:-1,A", "#EXTGRP:Sports", "http://h.example/live/a.ts",
        "#EXTINF:-1 group-title=\"News\",B", "#EXTGRP:Sports", "http://h.example/live/b.ts",
        "#EXTINF:-1,C", "http://h.example/live/c.ts",
    }));
    ASSERT_EQ(c.live.size(), 3);
    EXPECT_EQ(c.live[0].categoryId, u"live:sports"_qs);
    EXPECT_EQ(c.live[1].categoryId, u"live:news"_qs);
    EXPECT_EQ(c.live[2].categoryId, u"live:autres"_qs);
    QStringList names;
    for (const Category &cat : c.liveCategories)
        names.append(cat.categoryName);
    // Categories are listed in the order of first use, not sorted by name.
    EXPECT_EQ(names, (QStringList{u"Sports"_qs, u"News"_qs, u"Autres"_qs}));
}

TEST(M3uParser, SecondExtInfInARowTakesTheUrl)
{
    // The second announcement replaces the first, and the address uses it up. The last address has
    // no announcement left and is skipped.
    const auto c = parseM3uPlaylist(playlist({"#EXTINF:-1,First", "#EXTINF:-1,Second", "http://h.example/x.ts",
                                              "http://h.example/orphan.ts"}));
    ASSERT_EQ(c.live.size(), 1);
    EXPECT_EQ(c.live.front().name, u"Second");
}

struct ClassifyCase {
    const char *line;
    const char *url;
    const char *kind;  // "live", "movie", "series"
};

TEST(M3uParser, ClassifiesByPathExtensionTypeAndName)
{
    // A known folder in the path decides first, so "/live/1.mkv" stays live and "/MOVIE/…/1.ts" is
    // a film. Next, an episode marker in the name can turn a video into a series, but "1920x1080"
    // is not read as one. A type of "video" makes a film of an address without a video extension,
    // while "movie" and "series" have no such effect. The query is no part of the path, so
    // "?file=/live/" changes nothing.
    const std::vector<ClassifyCase> cases = {
        {"#EXTINF:-1,Show", "http://h.example/series/u/p/1.mkv", "series"},
        {"#EXTINF:-1,Film", "http://h.example/MOVIE/u/p/1.ts", "movie"},
        {"#EXTINF:-1,Film", "http://h.example/vod/1", "movie"},
        {"#EXTINF:-1,Chan", "http://h.example/live/1.mkv", "live"},
        {"#EXTINF:-1,Chan", "http://h.example/x/1.ts", "live"},
        {"#EXTINF:-1,Chan", "http://h.example/x/index.m3u8", "live"},
        {"#EXTINF:-1,Chan", "http://h.example/x/stream", "live"},
        {"#EXTINF:-1 type=\"VIDEO\",Film", "http://h.example/x/stream", "movie"},
        {"#EXTINF:-1 type=\"video\",Dark S01E01", "http://h.example/x/stream.ts", "series"},
        {"#EXTINF:-1 type=\"movie\",Chan", "http://h.example/x/1.ts", "live"},
        {"#EXTINF:-1 type=\"series\",Film", "http://h.example/x/1.mp4", "movie"},
        {"#EXTINF:-1,Movie 1920x1080", "http://h.example/x/1.mkv", "movie"},
        {"#EXTINF:-1,Dark 1x02", "http://h.example/x/1.avi", "series"},
        {"#EXTINF:-1,Film", "http://h.example/x/1.mp4?file=/live/", "movie"},
    };
    for (const ClassifyCase &tc : cases) {
        const auto c = parseM3uPlaylist(playlist({tc.line, tc.url}));
        // "none" makes an entry that was dropped fail the comparison with a readable word.
        const char *kind = !c.live.isEmpty() ? "live" : !c.movies.isEmpty() ? "movie" : !c.series.isEmpty() ? "series" : "none";
        EXPECT_STREQ(kind, tc.kind) << tc.line << " " << tc.url;
    }
}

TEST(M3uParser, EpisodeNamesAndIds)
{
    const auto c = parseM3uPlaylist(playlist({
        "#EXTINF:-1,Dark S01E02 Secrets", "http://h.example/x/4711.mkv",
        "#EXTINF:-1,dark 1x03", "http://h.example/x/play.mkv?id=9",
        "#EXTINF:-1 type=\"video\",S01E02", "http://h.example/x/play?id=10",
    }));
    ASSERT_EQ(c.series.size(), 2);
    const SeriesInfo &dark = c.series[0];
    EXPECT_EQ(dark.series.name, u"Dark");
    // The series id is hashed from the lowercased name, which is why "Dark" and "dark" meet in one
    // show. The displayed name is the spelling seen first.
    EXPECT_EQ(dark.series.seriesId, m3u::stableId(u"series:dark"));
    ASSERT_EQ(dark.seasons.size(), 1);
    ASSERT_EQ(dark.seasons[0].episodes.size(), 2);
    const Episode &e2 = dark.seasons[0].episodes[0];
    // A file name that is a number becomes the episode id as it stands. "play" is not a number, so
    // the next episode takes the hash of its full address, query included.
    EXPECT_EQ(e2.id, u"4711");
    EXPECT_EQ(e2.episodeNum, 2);
    EXPECT_EQ(e2.title, u"Secrets");
    EXPECT_EQ(e2.season, 1);
    EXPECT_EQ(e2.containerExtension, u"mkv"_qs);
    const Episode &e3 = dark.seasons[0].episodes[1];
    // Without text after the episode marker, the title is built from the episode number.
    EXPECT_EQ(e3.title, u"Épisode 3");
    EXPECT_EQ(e3.id, QString::number(m3u::stableId(u"http://h.example/x/play.mkv?id=9")));
    // With nothing in front of the marker there is no show name to cut out, so the whole title
    // serves as the name.
    EXPECT_EQ(c.series[1].series.name, u"S01E02");
}

TEST(M3uParser, FallbackEpisodeCounterRunsOverThePlaylist)
{
    // Episodes without a marker draw their number from one counter shared by all shows: Alpha gets
    // 1, the unmarked Beta 2 and the second Alpha 3. "S02E07" has its own number and does not
    // advance the counter.
    const auto c = parseM3uPlaylist(playlist({
        "#EXTINF:-1,Alpha", "http://h.example/series/u/p/a1.mkv",
        "#EXTINF:-1,Beta S02E07", "http://h.example/series/u/p/b7.mkv",
        "#EXTINF:-1,Beta", "http://h.example/series/u/p/b.mkv",
        "#EXTINF:-1,Alpha", "http://h.example/series/u/p/a2.mkv",
    }));
    ASSERT_EQ(c.series.size(), 2);
    const auto &alpha = c.series[0].seasons;
    ASSERT_EQ(alpha.size(), 1);
    EXPECT_EQ(alpha[0].episodes[0].episodeNum, 1);
    EXPECT_EQ(alpha[0].episodes[1].episodeNum, 3);
    EXPECT_EQ(alpha[0].episodes[1].title, u"Épisode 3");
    const auto &beta = c.series[1].seasons;
    // Unmarked episodes go to season 1. It is listed before season 2 although season 2 was read
    // first, so seasons are ordered by number.
    ASSERT_EQ(beta.size(), 2);
    EXPECT_EQ(beta[0].number, 1);
    EXPECT_EQ(beta[0].episodes[0].episodeNum, 2);
    EXPECT_EQ(beta[1].number, 2);
    EXPECT_EQ(beta[1].episodes[0].episodeNum, 7);
}

TEST(M3uParser, CategorySlugsAndClashes)
{
    // "Action" and "ACTION" are different groups with the same slug. The first keeps "vod:action"
    // and the second gets the hash of its name in base 36 appended, while the fourth entry finds
    // the first category again. A name without usable characters, "!!!", gets the slug "x".
    const auto c = parseM3uPlaylist(playlist({
        "#EXTINF:-1 group-title=\"Action\",A", "http://h.example/movie/1.mp4",
        "#EXTINF:-1 group-title=\"ACTION\",B", "http://h.example/movie/2.mp4",
        "#EXTINF:-1 group-title=\"!!!\",C", "http://h.example/movie/3.mp4",
        "#EXTINF:-1 group-title=\"Action\",D", "http://h.example/movie/4.mp4",
    }));
    ASSERT_EQ(c.movieCategories.size(), 3);
    EXPECT_EQ(c.movieCategories[0].categoryId, u"vod:action");
    EXPECT_EQ(c.movieCategories[1].categoryId, u"vod:action-"_qs + QString::number(m3u::stableId(u"ACTION"), 36));
    EXPECT_EQ(c.movieCategories[2].categoryId, u"vod:x");
    EXPECT_EQ(c.movies[3].categoryId, u"vod:action"_qs);
    // The run of spaces and the bar between the words shrinks to one hyphen, outer spaces vanish,
    // and accented letters stay.
    EXPECT_EQ(m3u::slug(u"  FR | Généraliste "), u"fr-généraliste");
}

TEST(M3uParser, SameSeriesUnderTwoGroupsKeepsTheFirstCategory)
{
    // The show keeps the category of its first episode. The second group is still listed as a
    // category, even though no show points to it.
    const auto c = parseM3uPlaylist(playlist({
        "#EXTINF:-1 group-title=\"One\",Show S01E01", "http://h.example/series/1.mkv",
        "#EXTINF:-1 group-title=\"Two\",show S01E02", "http://h.example/series/2.mkv",
    }));
    ASSERT_EQ(c.series.size(), 1);
    EXPECT_EQ(c.series[0].series.categoryId, u"series:one"_qs);
    EXPECT_EQ(c.series[0].seasons[0].episodes.size(), 2);
    ASSERT_EQ(c.seriesCategories.size(), 2);
    EXPECT_EQ(c.seriesCategories[1].categoryId, u"series:two");
}

TEST(M3uParser, NonNetworkStreamAddressesAreDroppedAndCounted)
{
    // The list mixes other schemes, absolute and relative paths, and a drive letter, which looks
    // like a scheme of one letter. Each must be counted once and leave no entry behind.
    const char *rejected[] = {"file:///etc/passwd", "/home/user/video.mkv", "C:\\video.mkv", "edl://a;b",
                              "lavfi://sine", "av://lavfi:sine", "fd://3", "memory://data", "concat:a|b",
                              "data:video/mp4;base64,AAAA", "smb://nas/x.mkv", "relative/path.ts"};
    for (const char *url : rejected) {
        const auto c = parseM3uPlaylist(playlist({"#EXTINF:-1,X", url}));
        EXPECT_TRUE(c.live.isEmpty() && c.movies.isEmpty() && c.series.isEmpty()) << url;
        EXPECT_EQ(c.rejectedStreams, 1) << url;
    }
    // The scheme is compared without regard to case. None of these addresses has a film folder or
    // film extension, so each one ends up as a live channel.
    const char *accepted[] = {"http://h/x.ts", "HTTPS://h/x.ts", "rtmp://h/app/s", "rtmps://h/app/s", "rtsp://h/s",
                              "rtp://239.0.0.1:5004", "udp://@239.0.0.1:1234", "mms://h/s", "srt://h:9000"};
    for (const char *url : accepted) {
        const auto c = parseM3uPlaylist(playlist({"#EXTINF:-1,X", url}));
        EXPECT_EQ(c.live.size(), 1) << url;
        EXPECT_EQ(c.rejectedStreams, 0) << url;
    }
}

TEST(M3uParser, LocalArtworkIsLeftOutButTheEntryStays)
{
    // An unusable logo costs the entry its picture only. It is counted apart from rejected
    // streams, once for each logo left out.
    const auto c = parseM3uPlaylist(playlist({
        "#EXTINF:-1 tvg-logo=\"file:///home/u/a.png\",A", "http://h/a.ts",
        "#EXTINF:-1 tvg-logo=\"/etc/b.png\",B", "http://h/b.ts",
        "#EXTINF:-1 tvg-logo=\"https://img/c.png\",C", "http://h/c.ts",
    }));
    ASSERT_EQ(c.live.size(), 3);
    EXPECT_EQ(c.live[0].streamIcon, std::nullopt);
    EXPECT_EQ(c.live[1].streamIcon, std::nullopt);
    EXPECT_EQ(c.live[2].streamIcon, u"https://img/c.png"_qs);
    EXPECT_EQ(c.rejectedArtwork, 2);
}

TEST(M3uParser, CollidingIdsAreMovedDeterministically)
{
    // These two addresses share one 31-bit hash.
    const QString a = u"http://h.example/live/u/p/3959.ts"_qs;
    const QString b = u"http://h.example/live/u/p/151476.ts"_qs;
    ASSERT_EQ(m3u::stableId(a), m3u::stableId(b));
    const QString text = u"#EXTINF:-1,A\n"_qs + a + u"\n#EXTINF:-1,B\n"_qs + b + u"\n#EXTINF:-1,A again\n"_qs + a;
    const auto first = parseM3uPlaylist(text);
    ASSERT_EQ(first.live.size(), 3);
    EXPECT_EQ(first.live[0].streamId, m3u::stableId(a));
    EXPECT_NE(first.live[1].streamId, first.live[0].streamId);
    EXPECT_NE(first.live[2].streamId, first.live[0].streamId);
    EXPECT_NE(first.live[2].streamId, first.live[1].streamId);
    // Both later entries count: B because its hash equals that of A, and the repeated A because
    // its own id is already taken.
    EXPECT_EQ(first.resolvedIdCollisions, 2);
    EXPECT_EQ(parseM3uPlaylist(text), first);
}

namespace {

// The id rule written plainly: every claim tries the text, then "#1", "#2", ... from the start.
std::pair<QList<qint64>, int> m3uPlainIds(const QStringList &texts)
{
    // One set covers all texts, so an id given to a suffixed address also blocks a later address
    // that hashes to it. A collision is counted once for each text, however many suffixes are
    // tried.
    QSet<qint64> used;
    QList<qint64> ids;
    int collisions = 0;
    for (const QString &text : texts) {
        qint64 id = m3u::stableId(text);
        if (used.contains(id))
            ++collisions;
        // The search starts again at "#1" for each text, which is slow with many repeats but
        // leaves no doubt about the result. The parser has to reach the same ids by whatever means
        // it uses.
        for (int n = 1; used.contains(id); ++n)
            id = m3u::stableId(text + u'#' + QString::number(n));
        used.insert(id);
        ids.append(id);
    }
    return {ids, collisions};
}

}  // namespace

TEST(M3uParser, RepeatedAddressesGetTheIdsOfThePlainRule)
{
    const QString a = u"http://h.example/live/u/p/3959.ts"_qs;
    const QString b = u"http://h.example/live/u/p/151476.ts"_qs;  // same hash as a
    QStringList addresses;
    // The mix makes claims cross: a comes 300 times, b shares its hash, and the literal addresses
    // "#1" to "#6" compete with the suffixes tried for the repeats. Every third round adds an
    // address with its own file number.
    for (int i = 0; i < 300; ++i) {
        addresses.append(a);
        if (i % 7 == 0)
            addresses.append(b);
        if (i % 50 == 0)
            addresses.append(a + u"#"_qs + QString::number(i / 50 + 1));  // a literal suffixed address
        if (i % 3 == 0)
            addresses.append(u"http://h.example/live/u/p/"_qs + QString::number(i) + u".ts"_qs);
    }
    QStringList lines;
    for (const QString &address : addresses)
        lines << u"#EXTINF:-1,Channel"_qs << address;
    const M3uCatalog c = parseM3uPlaylist(lines.join(u'\n'));
    QList<qint64> ids;
    // The ids can be compared by position only because live channels are listed in playlist order
    // and none of these addresses is rejected.
    for (const StreamItem &item : c.live)
        ids.append(item.streamId);
    const auto [plainIds, plainCollisions] = m3uPlainIds(addresses);
    EXPECT_EQ(ids, plainIds);
    EXPECT_EQ(c.resolvedIdCollisions, plainCollisions);

    // episodes sharing one address move on the same way
    lines.clear();
    QStringList episodeAddresses;
    for (int i = 1; i <= 200; ++i) {
        // The file name "play" is no number, so all 200 episodes start from the same address hash
        // and have to be moved apart by suffix.
        episodeAddresses.append(u"http://h.example/series/u/p/play.mkv"_qs);
        lines << u"#EXTINF:-1,Show S01E"_qs + QString::number(i) << episodeAddresses.back();
    }
    const M3uCatalog shows = parseM3uPlaylist(lines.join(u'\n'));
    ASSERT_EQ(shows.series.size(), 1);
    QList<qint64> episodeIds;
    // Episode ids are stored as text, so they are turned back into numbers for the comparison. The
    // episode numbers rise with the playlist order, so both lists line up.
    for (const Episode &e : shows.series.front().seasons.front().episodes)
        episodeIds.append(e.id.toLongLong());
    EXPECT_EQ(episodeIds, m3uPlainIds(episodeAddresses).first);
}

TEST(M3uParser, RealWorldPlaylist)
{
    const QByteArray bytes = m3uFixture(u"realworld.m3u"_qs);
    // The fixture must keep its byte-order mark and CR LF breaks, so a tool that rewrites line
    // ends makes the test stop here. The check also guards the sliced(3) below, which needs at
    // least three bytes.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF") && bytes.contains("\r\n"));
    // Decoded by hand so the byte-order mark reaches the parser.
    const QString text = QChar(0xFEFF) + QString::fromUtf8(bytes.sliced(3));
    const auto c = parseM3uPlaylist(text);

    ASSERT_EQ(c.live.size(), 3);
    EXPECT_EQ(c.live[0].name, u"TF1 HD");
    EXPECT_EQ(c.live[0].epgChannelId, u"tf1.fr"_qs);
    EXPECT_EQ(c.live[0].categoryId, u"live:fr-généraliste"_qs);
    EXPECT_EQ(c.live[1].name, u"Sky Sports Main Event");
    EXPECT_EQ(c.live[1].streamIcon, std::nullopt);
    EXPECT_EQ(c.live[1].epgChannelId, std::nullopt);
    EXPECT_EQ(c.live[1].categoryId, u"live:uk-sports"_qs);
    EXPECT_EQ(c.live[2].name, u"Radio One");
    EXPECT_EQ(c.live[2].streamIcon, std::nullopt);
    EXPECT_EQ(c.live[2].categoryId, u"live:autres"_qs);

    ASSERT_EQ(c.movies.size(), 2);
    EXPECT_EQ(c.movies[0].name, u"Le Film, Le Retour (2019)");
    EXPECT_EQ(c.movies[0].categoryId, u"vod:vod-action"_qs);
    EXPECT_EQ(c.movies[0].containerExtension, u"mkv"_qs);
    EXPECT_EQ(c.movies[1].name, u"Movie 1920x1080");
    EXPECT_EQ(c.movies[1].containerExtension, std::nullopt);
    EXPECT_EQ(c.movies[1].categoryId, u"vod:cinéma"_qs);

    ASSERT_EQ(c.series.size(), 2);
    const SeriesInfo &dark = c.series[0];
    EXPECT_EQ(dark.series.name, u"Dark");
    EXPECT_EQ(dark.series.cover, u"http://img.example.net/dark.jpg"_qs);
    EXPECT_EQ(dark.series.categoryId, u"series:séries"_qs);
    ASSERT_EQ(dark.seasons.size(), 1);
    ASSERT_EQ(dark.seasons[0].episodes.size(), 2);
    EXPECT_EQ(dark.seasons[0].episodes[0].id, u"3001");
    EXPECT_EQ(dark.seasons[0].episodes[0].title, u"Secrets");
    EXPECT_EQ(dark.seasons[0].episodes[1].episodeNum, 3);
    EXPECT_EQ(dark.seasons[0].episodes[1].containerExtension, u"mp4"_qs);
    const SeriesInfo &bb = c.series[1];
    EXPECT_EQ(bb.series.name, u"Breaking Bad");
    EXPECT_EQ(bb.seasons[0].episodes[0].episodeNum, 1);
    EXPECT_EQ(bb.seasons[0].episodes[0].title, u"Épisode 1");
    EXPECT_EQ(bb.seasons[0].episodes[0].id, u"3101");

    EXPECT_EQ(c.rejectedStreams, 2);
    EXPECT_EQ(c.rejectedArtwork, 1);
    EXPECT_EQ(parseM3uPlaylist(text), c);
    // The raw bytes still carry the mark, so the byte reader has to skip it as the text reader
    // does.
    EXPECT_EQ(parseM3uPlaylistUtf8(bytes), c);
}

TEST(M3uParser, PathAndExtensionReading)
{
    // Scheme, user, host, port, query and fragment are all cut away. An address with an invalid
    // port cannot be taken apart and comes back whole.
    EXPECT_EQ(m3u::pathOf(u"http://u:p@h:80/a/b.ts?x=/live/#f"), u"/a/b.ts");
    EXPECT_EQ(m3u::pathOf(u"http://h:port/a.ts"), u"http://h:port/a.ts");
    // The extension is read from the last path segment and lowercased. A dot in a folder does not
    // count, and neither do endings that are empty, one letter long or as long as "toolong".
    EXPECT_EQ(m3u::extractExtension(u"http://h/a/B.MKV"), u"mkv"_qs);
    EXPECT_EQ(m3u::extractExtension(u"http://h/a.b/file"), std::nullopt);
    EXPECT_EQ(m3u::extractExtension(u"http://h/a/file.x"), std::nullopt);
    EXPECT_EQ(m3u::extractExtension(u"http://h/a/file.toolong"), std::nullopt);
    EXPECT_EQ(m3u::extractExtension(u"http://h/a/file."), std::nullopt);
}

TEST(M3uParser, StoredFallbackTextsAreRecognisedForLocalisedDisplay)
{
    // These texts are stored in the catalog and recognised again by exact match, case included, so
    // the wording the parser writes and the wording tested here must change together. Text after
    // the number, as in "12 bis", marks a real title.
    EXPECT_TRUE(m3u::isDefaultGroupName(u"Autres"));
    EXPECT_FALSE(m3u::isDefaultGroupName(u"autres"));
    EXPECT_EQ(m3u::fallbackEpisodeNumber(u"Épisode 12"), 12);
    EXPECT_EQ(m3u::fallbackEpisodeNumber(u"Épisode 12 bis"), std::nullopt);
    EXPECT_EQ(m3u::fallbackEpisodeNumber(u"Secrets"), std::nullopt);
}

struct M3uBytesCase {
    QByteArray bytes;
    const char *name;  // of the one record the playlist gives, as UTF-8; empty: not checked
};

// The array length is part of the type, so zero bytes inside the literal survive, where reading up
// to a terminator would cut the text short. N - 1 leaves out the closing zero.
template <std::size_t N>
QByteArray m3uTestBytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

// Bytes are read without decoding the whole playlist first; the result must be that of the
// decoded text, including white space beyond ASCII, broken bytes and odd line ends.
TEST(M3uParser, Utf8BytesReadLikeTheDecodedText)
{
    // Literals are split after some escapes because a hex escape takes in all hex digits that
    // follow: the "a" of "a.b" and the "e" of "eries" would otherwise become part of the byte. The
    // first case has wide spaces at the ends, which are trimmed, and one inside the name, which
    // stays. In the second, each broken byte becomes U+FFFD.
    const std::vector<M3uBytesCase> cases = {
        {m3uTestBytes("#EXTINF:-1 tvg-id=\"\xC2\xA0" "a.b\xE3\x80\x80\" group-title=\"\xE2\x80\x83News\xC2\xA0\","
                      "\xEF\xBB\xBF" "Chan\xC2\xA0One\xE2\x80\xA8\n\xE3\x80\x80http://h.example/live/1.ts\xC2\xA0"),
         "Chan\xC2\xA0One"},
        {m3uTestBytes("#EXTINF:-1,Caf\xE9 \xFF\xC3\nhttp://h.example/live/1.ts"), "Caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD"},
        {m3uTestBytes("#EXTINF:-1,A\0B\r\r\n\r#EXTGRP:G\rhttp://h.example/live/1.ts"), ""},
        {m3uTestBytes("#EXTINF\xF0\x9F\x98\x80-1 tvg-name=\"\xCE\xA9 Name\",\nhttp://h.example/live/1.ts"), "\xCE\xA9 Name"},
        // U+017F folds to 's', so this names the series folder.
        {m3uTestBytes("#EXTINF:-1,Dark Tales\nhttp://h.example/\xC5\xBF" "eries/u/p/7.mkv"), "Dark Tales"},
        {"#EXTINF:-1," + QByteArray(300000, 'x') + "\r\nhttp://h.example/live/1.ts", ""},
    };
    for (const M3uBytesCase &tc : cases) {
        // Percent encoding keeps broken bytes printable, and the cut to 80 bytes keeps the very
        // long line out of the failure message.
        const QByteArray shown = tc.bytes.left(80).toPercentEncoding();
        const M3uCatalog fromBytes = parseM3uPlaylistUtf8(tc.bytes);
        EXPECT_EQ(fromBytes, parseM3uPlaylist(QString::fromUtf8(tc.bytes))) << shown.constData();
        ASSERT_EQ(fromBytes.live.size() + fromBytes.series.size(), 1) << shown.constData();
        if (*tc.name) {
            const QString name = fromBytes.live.isEmpty() ? fromBytes.series.front().series.name : fromBytes.live.front().name;
            EXPECT_EQ(name, QString::fromUtf8(tc.name)) << shown.constData();
        }
    }
}

namespace {

// Keeps what a sink is handed, to set against the lists the parser fills without one.
class CollectingM3uSink : public M3uEntrySink {
public:
    // append copies the item, so the sink does not rely on the reference after the call returns.
    void live(const StreamItem &item) override { live_.append(item); }
    void movie(const Movie &movie) override { movies_.append(movie); }
    QList<StreamItem> live_;
    QList<Movie> movies_;
};

}  // namespace

TEST(M3uParser, EntriesHandedToASinkAreTheListedOnesInOrder)
{
    // The film address appears twice, so its second id has to be moved before the entry reaches
    // the sink. The last playlist has no entries, so nothing is handed over.
    const std::vector<QByteArray> playlists = {
        m3uFixture(u"realworld.m3u"_qs),
        playlist({"#EXTM3U", "#EXTINF:-1 group-title=\"A\",One", "http://h.example/live/1.ts",
                  "#EXTINF:-1 group-title=\"B\",Film (2001)", "http://h.example/movie/u/p/2.mp4",
                  "#EXTINF:-1,Show S01E02", "http://h.example/series/u/p/3.mkv",
                  "#EXTINF:-1 group-title=\"A\",Film (2001)", "http://h.example/movie/u/p/2.mp4",
                  "#EXTINF:-1 group-title=\"A\",Local", "file:///tmp/x.ts"})
            .toUtf8(),
        // broken bytes go through the text reader
        QByteArray("#EXTINF:-1 group-title=\"Caf\xE9\",Caf\xE9\nhttp://h.example/movie/u/p/4.mkv\n"
                   "#EXTINF:-1,\xFF\nhttp://h.example/live/5.ts\n"),
        QByteArray("#EXTM3U\n"),
    };
    for (const QByteArray &bytes : playlists) {
        const QByteArray shown = bytes.left(60).toPercentEncoding();
        const M3uCatalog listed = parseM3uPlaylistUtf8(bytes);
        CollectingM3uSink sink;
        M3uCatalog handed = parseM3uPlaylistUtf8(bytes, sink);
        // With a sink, channels and films must not be kept in the catalog as well. Putting the
        // collected lists back lets one comparison cover their content and order together with the
        // rest of the catalog.
        EXPECT_TRUE(handed.live.isEmpty() && handed.movies.isEmpty()) << shown.constData();
        handed.live = sink.live_;
        handed.movies = sink.movies_;
        EXPECT_EQ(handed, listed) << shown.constData();

        CollectingM3uSink textSink;
        // The text reader with a sink is measured against the list made from bytes, which ties the
        // two readers and both ways of delivery together.
        M3uCatalog fromText = parseM3uPlaylist(QString::fromUtf8(bytes), textSink);
        fromText.live = textSink.live_;
        fromText.movies = textSink.movies_;
        EXPECT_EQ(fromText, listed) << shown.constData();
    }
}

namespace {

// The reader fed in pieces of `piece` bytes.
M3uCatalog readInPieces(const QByteArray &bytes, qsizetype piece)
{
    // The piece size must be above zero, or the loop would never advance. The last piece is
    // shortened to what is left, and finish is called once after all feeding, since a final line
    // may have no break to end it.
    M3uPlaylistReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    return reader.finish();
}

}  // namespace

TEST(M3uPlaylistReader, ReadsAsTheWholeTextWhereverTheBytesAreCut)
{
    const QByteArray realworld = m3uFixture(QStringLiteral("realworld.m3u"));
    ASSERT_FALSE(realworld.isEmpty());
    const struct {
        const char *name;
        QByteArray bytes;
    } playlists[] = {
        {"real playlist", realworld},
        {"CR LF line ends", QByteArray(realworld).replace("\n", "\r\n")},
        {"lone CR line ends, no final break", QByteArray(realworld).replace("\n", "\r").chopped(1)},
        {"broken bytes", "#EXTM3U\n#EXTINF:-1 group-title=\"Caf\xE9\",Caf\xE9 (2002)\nhttp://h.example/movie/u/p/6.mkv\n"
                         "#EXTINF:-1 tvg-logo=\"l\xFF.png\",Radio \xC3\nhttp://h.example/live/u/p/7.ts"},
        {"group on its own line", "#EXTM3U\n#EXTINF:-1,One\n#EXTGRP:Sport\nhttp://h.example/live/u/p/1.ts\n"},
    };
    for (const auto &p : playlists) {
        const M3uCatalog whole = parseM3uPlaylistUtf8(p.bytes);
        // Without this check, two empty catalogs would compare equal and the test would prove
        // nothing.
        ASSERT_FALSE(whole.live.isEmpty() && whole.movies.isEmpty()) << p.name;
        // Pieces of one byte cut through each multi-byte character and each CR LF pair, so the
        // reader has to carry both over to the next feed. The full size feeds everything at once.
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096), p.bytes.size()}) {
            SCOPED_TRACE(std::string(p.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(readInPieces(p.bytes, piece), whole);
        }
    }
}

TEST(M3uPlaylistReader, AnOverlongLineIsDroppedWithItsEntryAndTheRestIsRead)
{
    // Ten bytes over the limit, and without any line break.
    const QByteArray endless(M3uPlaylistReader::maxLineBytes + 10, '\0');
    const QByteArray good = "#EXTINF:-1 group-title=\"News\",One\nhttp://h.example/live/u/p/1.ts\n";
    // The long address takes the pending "Lost" with it. When the entry line itself is too long,
    // the address after it must not become a channel. In both cases "One" is the only channel
    // left.
    const struct {
        const char *name;
        QByteArray bytes;
        qsizetype live;
    } cases[] = {
        {"a body of zeros", endless, 0},
        {"a long address", "#EXTM3U\n#EXTINF:-1,Lost\nhttp://h.example/" + endless + "\n" + good, 1},
        {"a long entry line", "#EXTM3U\n#EXTINF:-1," + endless + "\nhttp://h.example/live/u/p/9.ts\n" + good, 1},
    };
    for (const auto &c : cases) {
        // The limit has to hold both when a line builds up over many feeds and when it arrives in
        // a single one.
        for (const qsizetype piece : {qsizetype(65536), c.bytes.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const M3uCatalog read = readInPieces(c.bytes, piece);
            EXPECT_EQ(read.live.size(), c.live);
            // The count is for each line, not for each piece, so a line spread over many feeds
            // still adds one.
            EXPECT_EQ(read.droppedLongLines, 1);
            if (c.live > 0)
                EXPECT_EQ(read.live.front().name, u"One");
        }
    }
}

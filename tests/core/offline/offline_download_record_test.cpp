// Download records read any stored shape the way older versions wrote them, and build the
// offline player's location.
#include "core/offline/offline_download_record.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Checks how a stored map becomes a download record and back, how an episode's identity is derived
// from its record, and how playback arguments become a player address. mapOf builds the stored
// form by hand, so the reading cases can leave keys out or give them odd types; it appends pairs
// in the order given and does not merge duplicates. Records filled in code go the other way,
// through toBox and back.
BoxValue mapOf(std::initializer_list<std::pair<const char *, BoxValue>> items)
{
    BoxMap m;
    for (const auto &[k, v] : items)
        m.emplace_back(QString::fromUtf8(k), v);
    return BoxValue::map(std::move(m));
}

TEST(OfflineDownloadRecord, EmptyMapReadsAsQueuedMovieStampedNow)
{
    // The second argument is the time to use when the map holds none, which is why 777 comes back
    // as updatedAtMs.
    const auto r = OfflineDownloadRecord::fromBox(mapOf({}), 777);
    EXPECT_EQ(r.contentKind, "vod");
    EXPECT_EQ(r.streamId, 0);
    EXPECT_EQ(r.title, "");
    EXPECT_EQ(r.ext, "mp4");
    EXPECT_EQ(r.status, "queued");
    EXPECT_EQ(r.progress, 0.0);
    EXPECT_EQ(r.receivedBytes, 0);
    EXPECT_EQ(r.updatedAtMs, 777);
}

TEST(OfflineDownloadRecord, NumbersAreReadLeniently)
{
    // The whole number 1 is accepted for a fractional field, 12.9 loses its fraction, 42 turns
    // into text, and a stored null leaves an optional field empty.
    const auto r = OfflineDownloadRecord::fromBox(
        mapOf({{"progress", BoxValue(1)}, {"streamId", BoxValue(12.9)}, {"title", BoxValue(42)}, {"seasonNumber", BoxValue(nullptr)}}), 0);
    EXPECT_EQ(r.progress, 1.0);
    EXPECT_EQ(r.streamId, 12);
    EXPECT_EQ(r.title, "42");
    EXPECT_FALSE(r.seasonNumber);
}

// Leniency stops at text: even "12", which could be parsed, throws under a numeric key, and so
// does a value that is no map at all.
TEST(OfflineDownloadRecord, TextUnderNumericKeyIsATypeError)
{
    EXPECT_THROW(OfflineDownloadRecord::fromBox(mapOf({{"streamId", BoxValue("12")}}), 0), OfflineRecordTypeError);
    EXPECT_THROW(OfflineDownloadRecord::fromBox(mapOf({{"progress", BoxValue("half")}}), 0), OfflineRecordTypeError);
    EXPECT_THROW(OfflineDownloadRecord::fromBox(BoxValue("not a map"), 0), OfflineRecordTypeError);
}

TEST(OfflineDownloadRecord, RoundTripKeepsEveryField)
{
    OfflineDownloadRecord r;
    r.contentKind = downloadkind::seriesEpisode;
    r.streamId = 9001;
    r.seriesId = 77;
    r.title = "Dark - S01E02 Lies";
    r.seriesName = "Dark";
    r.episodeTitle = "Lies";
    r.seasonNumber = 1;
    r.episodeNumber = 2;
    r.poster = "http://img/p.jpg";
    r.posterLocalPath = "/d/ep_9001.poster";
    r.ext = "mkv";
    r.localPath = "/d/ep_9001.mkv";
    r.status = downloadstatus::downloading;
    r.progress = 0.25;
    r.receivedBytes = 250;
    r.totalBytes = 1000;
    r.error = "connection";
    r.updatedAtMs = 123456;
    // The fallback time 0 differs from the stored 123456, so a timestamp lost on the way would
    // make the records unequal.
    EXPECT_EQ(OfflineDownloadRecord::fromBox(r.toBox(), 0), r);
    // The 18 entries are the 18 fields set above; a field added to the stored form has to be set
    // there and counted here.
    EXPECT_EQ(r.toBox().size(), 18);
    EXPECT_EQ(r.innerKey(), "ep_9001");
}

TEST(OfflineDownloadRecord, ClearFlagWinsOverValue)
{
    OfflineDownloadRecord r;
    r.localPath = "/a";
    r.error = "x";
    // An absent value in the argument means keep, so emptying a field needs its own flag. With
    // both given, "/b" is dropped, and error, not mentioned, stays "x".
    const auto c = r.copyWith({.localPath = QStringLiteral("/b"), .clearLocalPath = true});
    EXPECT_FALSE(c.localPath);
    EXPECT_EQ(c.error, "x");
    EXPECT_FALSE(r.copyWith({.clearError = true}).error);
}

TEST(OfflineDownloadRecord, StatusPredicates)
{
    OfflineDownloadRecord r;
    r.status = downloadstatus::completed;
    EXPECT_FALSE(r.isCompleted()) << "completed needs a file";
    // The path alone turns isCompleted true; no such file has to exist on disk.
    r.localPath = "/x.mp4";
    EXPECT_TRUE(r.isCompleted());
    EXPECT_TRUE(r.isTerminal());
    r.status = downloadstatus::queued;
    EXPECT_TRUE(r.isInFlight());
    EXPECT_FALSE(r.isTerminal());
    r.status = QStringLiteral("Completed");
    EXPECT_FALSE(r.isTerminal()) << "statuses compare exactly";
}

struct IdentityCase {
    const char *name;
    std::optional<QString> seriesName;
    QString title;
    std::optional<QString> episodeTitle;
    std::optional<qint64> storedEpisode;
    OfflineEpisodeIdentity expected;
};

class OfflineEpisodeIdentityOf : public ::testing::TestWithParam<IdentityCase> {};

// Fills in just the fields the derivation may draw on; the rest of the record keeps its defaults.
TEST_P(OfflineEpisodeIdentityOf, Derives)
{
    const auto &c = GetParam();
    OfflineDownloadRecord r;
    r.contentKind = downloadkind::seriesEpisode;
    r.seriesName = c.seriesName;
    r.title = c.title;
    r.episodeTitle = c.episodeTitle;
    r.episodeNumber = c.storedEpisode;
    EXPECT_EQ(OfflineEpisodeIdentity::of(r), c.expected);
}

// The expected values are series, episode title, season and episode number. A stored series name
// is trimmed, and a stored episode number of 0 is kept, not treated as missing. Without a series
// name the title is split at " - ": "Show - S01E02 - Pilot" gives Show, Pilot, 1 and 2. A title
// that starts with the separator has no series part, so the whole trimmed title stands in for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfflineEpisodeIdentityOf,
    ::testing::Values(
        IdentityCase{"withSeriesName", QStringLiteral("  Dark "), "Dark - Lies", QStringLiteral(" Lies "), 0, {"Dark", "Lies", {}, 0}},
        IdentityCase{"storedTitleWhenNoEpisodeTitle", QStringLiteral("Dark"), " Dark - X ", {}, {}, {"Dark", " Dark - X ", {}, {}}},
        IdentityCase{"noSeparatorWholeTitle", {}, "  Lonely Show ", {}, {}, {"Lonely Show", "Lonely Show", {}, {}}},
        IdentityCase{"leadingSeparatorWholeTitle", {}, " - Pilot", {}, {}, {"- Pilot", "Pilot", {}, {}}},
        IdentityCase{"codeParsed", {}, "Show - S01E02 - Pilot", {}, {}, {"Show", "Pilot", 1, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OfflinePlayerLocation, EncodesTitleAndDefaultsExtension)
{
    OfflinePlaybackArgs a;
    a.localPath = "/d/vod_5";
    a.mediaType = "movie";
    a.streamId = 5;
    a.title = "Tom & Jerry go";
    a.resumeMs = 1500;
    // The path has no suffix, so ext falls back to mp4. The ampersand must become %26, or it would
    // end the title parameter early; a missing poster still leaves an empty parameter.
    EXPECT_EQ(offlinePlayerLocation(a), "/player/movie/5?ext=mp4&title=Tom%20%26%20Jerry%20go&poster=&resume=1500");
    a.localPath = "/d/vod_5.mkv";
    a.poster = "http://i/p.jpg";
    EXPECT_EQ(offlinePlayerLocation(a), "/player/movie/5?ext=mkv&title=Tom%20%26%20Jerry%20go&poster=http%3A%2F%2Fi%2Fp.jpg&resume=1500");
    EXPECT_TRUE(a.toExtra().value("offlinePlayback").toBool());
    EXPECT_EQ(a.toExtra().value("filePath").toString(), "/d/vod_5.mkv");
}

} // namespace
} // namespace tavoro

/*
 * Checks both ends of handing playback to another device: buildRemotePlayLocation turns an item
 * into a path with a query, and isAcceptedRemotePlayLocation judges such a string on arrival. The
 * first test compares exact text. The second builds a location, parses it back with fw::Location
 * and then asks the receiver about it. The last gives the receiver handwritten locations, without
 * the builder.
 */
#include "shared/router/app_redirect.h"
#include "shared/router/remote_play_location.h"

#include "framework/router_location.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(RemotePlayLocationBuilder, EachKindWritesItsQueryInOrder)
{
    struct Case {
        const char *name;
        // The live row also sets resumeMs to 9000 and puts spaces around its poster: the location
        // must carry no resume key and the trimmed address.
        RemotePlayItem item;
        // Film and live titles write a space as %20, but a series title writes it as + and its
        // empty poster is a bare key without an equals sign.
        const char *location;
    } cases[] = {
        {"live pins its source, poster last and only when there is one",
         {.kind = "live", .streamId = 42, .title = "News HD", .extension = "ts", .poster = " https://i.example/n.png ", .resumeMs = 9000,
          .pinLiveSource = true},
         "/player/live/42?title=News%20HD&ext=ts&pinSource=1&poster=https%3A%2F%2Fi.example%2Fn.png"},
        {"live without poster", {.kind = "live", .streamId = 1, .title = "A", .extension = "m3u8"}, "/player/live/1?title=A&ext=m3u8"},
        {"film", {.kind = "movie", .streamId = 7, .title = "Heat (1995)", .extension = "mkv", .resumeMs = 60000},
         "/player/movie/7?ext=mkv&title=Heat%20(1995)&poster=&resume=60000"},
        {"anything else is a film", {.kind = "vod", .streamId = 8, .title = "X", .extension = "mp4"},
         "/player/movie/8?ext=mp4&title=X&poster=&resume=0"},
        {"series without a poster ends with the name alone",
         {.kind = "series", .streamId = 501, .title = "The Bureau S01E02", .extension = "mp4", .resumeMs = 0, .seriesId = 77},
         "/player/series/501?ext=mp4&resume=0&seriesId=77&title=The+Bureau+S01E02&poster"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(buildRemotePlayLocation(c.item), QString::fromUtf8(c.location)) << c.name;
}

// Whatever a provider puts in a container extension travels to the other device as one value:
// it cannot add query keys, change the path or end the location; the receiver refuses any
// extension that is not a few plain letters or digits.
TEST(RemotePlayLocationBuilder, HostileExtensionsStayOneEncodedValue)
{
    struct Case {
        const char *extension;
        // The receiver's verdict only; the builder still returns a location for a refused
        // extension. The last row is plain letters and fails by its length of 18.
        bool accepted;
    } cases[] = {
        {"mkv", true},
        {"M3U8", true},
        {"", true},
        {"mkv&resume=999999", false},
        {"mp4?title=pwned", false},
        {"ts#frag", false},
        {"../../etc/passwd", false},
        {"m k v", false},
        {"mkv+1", false},
        {"%41", false},
        {"mkv\nX-Header: 1", false},
        {"mkv\xc3\xa9", false},
        {"averylongextension", false},
    };
    for (const char *kind : {"live", "movie", "series"}) {
        for (const Case &c : cases) {
            const QString ext = QString::fromUtf8(c.extension);
            const RemotePlayItem item{.kind = QString::fromLatin1(kind), .streamId = 5, .title = "T & Co", .extension = ext,
                                      .poster = "https://i.example/p.jpg", .resumeMs = 1000, .seriesId = 3};
            const QString location = buildRemotePlayLocation(item);
            const fw::Location parsed = fw::Location::parse(location);
            EXPECT_EQ(parsed.segments().size(), 3) << kind << " " << c.extension;
            // Nothing is stripped on the way: "%41" must come back as those three characters, not
            // as "A", so the percent sign itself has to be encoded.
            EXPECT_EQ(parsed.queryValue("ext"), ext) << kind << " " << location.toStdString();
            EXPECT_EQ(parsed.queryValue("title"), "T & Co") << kind << " " << location.toStdString();
            EXPECT_FALSE(location.contains(QLatin1Char('#')) || location.contains(QLatin1Char('\n'))) << location.toStdString();
            // Names are gathered with their repeats, since looking up one value would not reveal a
            // second key of the same name.
            QStringList names;
            for (const auto &[name, value] : parsed.queryItems())
                names.append(name);
            EXPECT_EQ(names.count("ext"), 1) << location.toStdString();
            // An unencoded "mkv&resume=999999" would give a film two resume keys, and live one
            // where it has none.
            EXPECT_EQ(names.count("resume"), QString::fromLatin1(kind) == u"live" ? 0 : 1) << location.toStdString();
            EXPECT_EQ(isAcceptedRemotePlayLocation(location), c.accepted) << location.toStdString();
        }
    }
}

TEST(RemotePlayLocationBuilder, TheReceiverRefusesNumbersThatAreNot)
{
    // The accepted form comes first, so the refusal of -5 below can only be due to the number.
    EXPECT_TRUE(isAcceptedRemotePlayLocation("/player/movie/7?ext=mkv&resume=60000"));
    EXPECT_FALSE(isAcceptedRemotePlayLocation("/player/movie/7?ext=mkv&resume=-5"));
    EXPECT_FALSE(isAcceptedRemotePlayLocation("/player/series/7?seriesId=1e9"));
    EXPECT_FALSE(isAcceptedRemotePlayLocation("/player/live/7?source=%2E%2E"));
    // digits of other scripts are not ids: the id ends up in the stream address
    EXPECT_FALSE(isAcceptedRemotePlayLocation(QString::fromUtf8("/player/live/\u0664\u0662")));
    EXPECT_FALSE(isAcceptedRemotePlayLocation(QString::fromUtf8("/player/movie/\uFF17")));
    EXPECT_FALSE(isAcceptedRemotePlayLocation(QString::fromUtf8("/player/movie/7?resume=\u0664\u0662")));
    // Decodes to "mkv" followed by a NUL character, which a check that stops at the NUL would take
    // for a plain extension.
    EXPECT_FALSE(isAcceptedRemotePlayLocation("/player/movie/7?ext=%6Dkv%00"));
}

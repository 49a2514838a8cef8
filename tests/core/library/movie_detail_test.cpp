// The film detail page's rules: stepping through the list a film came from, the playback facts
// and where Play starts, the player location, the download action by record state, the
// television actions, the texts and artwork gathered from three records, and the card sizes.
#include "core/library/detail_page_parts.h"
#include "core/library/detail_sequence.h"
#include "core/library/movie_detail_copy.h"
#include "core/library/movie_detail_facts.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace tavoro {
namespace {

Movie detailFilm(qint64 id, const QString &name = QStringLiteral("Heat (1995)"))
{
    Movie m;
    m.streamId = id;
    m.name = name;
    return m;
}

// A named function, because its address is a template argument of DetailSequence. Titles are
// compared by this id and not as whole records, so a freshly built film with the same id is still
// found.
qint64 idOfFilm(const Movie &m) { return m.streamId; }
using Sequence = DetailSequence<Movie, &idOfFilm>;

// Position and progress are QVariant so that a test can store a real or a text in them. An invalid
// progress leaves the key out altogether, which is a different case from a value that cannot be
// read. With the default duration, 5700000 corresponds to a progress of 0.95.
QVariantMap detailHistoryEntry(qint64 id, QVariant position, QVariant progress, QVariant duration = 6000000)
{
    QVariantMap e{{"type", "movie"}, {"id", id}, {"lastPositionMs", position}, {"durationMs", duration}};
    if (progress.isValid())
        e.insert("progress", progress);
    return e;
}

QStringList detailActionIds(const QList<QVariantMap> &actions)
{
    QStringList ids;
    for (const QVariantMap &a : actions)
        ids << a.value("id").toString();
    return ids;
}

TEST(DetailSequence, StepsWithoutWrapAndFindsAMovedTitleById)
{
    const Sequence seq({detailFilm(1), detailFilm(2), detailFilm(3)}, 1);
    EXPECT_EQ(seq.indexOf(detailFilm(2)), 1);
    EXPECT_EQ(seq.nextOf(detailFilm(2))->streamId, 3);
    EXPECT_EQ(seq.previousOf(detailFilm(2))->streamId, 1);
    EXPECT_FALSE(seq.previousOf(detailFilm(1)));
    EXPECT_FALSE(seq.nextOf(detailFilm(3)));
    EXPECT_EQ(seq.indexOf(detailFilm(9)), -1);
    // An unknown film has index -1. Adding one to that would give 0 and wrongly offer the first
    // film as the next, so the missing index has to be caught before stepping.
    EXPECT_FALSE(seq.nextOf(detailFilm(9)));
    EXPECT_FALSE(seq.previousOf(detailFilm(9)));
    // the list was reordered after the index was taken
    const Sequence stale({detailFilm(3), detailFilm(1), detailFilm(2)}, 0);
    // The stored index 0 now points at film 3. Film 2 is found by id at position 2 instead, and
    // its predecessor is film 1 at position 1.
    EXPECT_EQ(stale.indexOf(detailFilm(2)), 2);
    EXPECT_EQ(stale.previousOf(detailFilm(2))->streamId, 1);
    const Sequence single({detailFilm(4)}, 0);
    EXPECT_FALSE(single.nextOf(detailFilm(4)));
    EXPECT_FALSE(single.previousOf(detailFilm(4)));
    // a page opened without a list has no neighbours
    EXPECT_EQ(detailNeighbour(std::optional(seq), detailFilm(2), 1)->streamId, 3);
    // The last argument is the step: 1 goes forward and -1 back.
    EXPECT_EQ(detailNeighbour(std::optional(seq), detailFilm(2), -1)->streamId, 1);
    EXPECT_FALSE(detailNeighbour(std::optional<Sequence>(), detailFilm(2), 1));
}

TEST(DetailPageParts, CastCardsAndLeadingNames)
{
    // The profile path is joined to the w185 size folder, which gives an address ending in
    // /t/p/w185/a.jpg.
    const QVariantMap member = detailCastItem({{"id", 31}, {"name", "Ana Ruiz"}, {"character", "Mara"}, {"profile_path", "/a.jpg"}});
    EXPECT_TRUE(member.value("photo").toString().endsWith("/t/p/w185/a.jpg"));
    EXPECT_TRUE(member.value("selectable").toBool());
    // without an id the card shows but opens no person page
    EXPECT_FALSE(detailCastItem({{"name", "Someone"}}).value("selectable").toBool());
    // Without a profile path the photo is an empty string, not an image base address with nothing
    // behind it.
    EXPECT_EQ(detailCastItem({{"id", 5}}).value("photo").toString(), QString());

    const QVariantList cast{QVariantMap{{"name", " Ana "}}, QVariantMap{{"name", ""}}, QVariantMap{{"name", "Ben"}},
                            QVariantMap{{"name", "Cleo"}}, QVariantMap{{"name", "Dev"}}};
    // Names are trimmed, and a blank one is skipped without using up a place. With the default of
    // three, Ben and Cleo still follow Ana, and Dev is cut off.
    EXPECT_EQ(detailStarringNames(cast), QStringList({"Ana", "Ben", "Cleo"}));
    EXPECT_EQ(detailStarringNames(cast, 1), QStringList({"Ana"}));
    EXPECT_TRUE(detailStarringNames({}).isEmpty());

    // the heart follows the favourite state; the external player carries its own picture
    EXPECT_EQ(detailFavoriteAction(true).value("labelKey").toString(), "removeFromFavorites");
    EXPECT_TRUE(detailFavoriteAction(true).value("iconAsset").toString().endsWith("heart_filled.svg"));
    EXPECT_EQ(detailFavoriteAction(false).value("labelKey").toString(), "addToFavorites");
    EXPECT_TRUE(detailExternalPlayerAction().value("iconAsset").toString().endsWith("player_externallink.svg"));
    EXPECT_TRUE(detailBarAction("x", "y", "z").value("enabled").toBool());
}

TEST(MoviePlaybackFacts, ResumeRuleAndStartPosition)
{
    struct Case {
        const char *name;
        QVariant position;
        QVariant progress;
        bool resumable;
        qint64 playStart;
    };
    // The limit lies at a progress of 0.95: 0.94 still resumes and 0.95 does not. One millisecond
    // is enough of a position, and a real one loses its fraction, 1500.7 becoming 1500. A missing
    // progress counts as 0, but one that is not a number prevents resuming.
    const Case cases[] = {
        {"just started", 1, 0.94, true, 1},
        {"watched: starts over instead of in the credits", 5700000, 0.95, false, 0},
        {"past the end", 5900000, 0.99, false, 0},
        {"no position", 0, 0.5, false, 0},
        {"progress missing counts as 0", 120000, QVariant(), true, 120000},
        {"progress not a number", 120000, "lots", false, 0},
        {"position stored as a real", 1500.7, 0.1, true, 1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MoviePlaybackFacts facts = resolveMoviePlaybackFacts(detailFilm(7), {}, {}, {}, {detailHistoryEntry(7, c.position, c.progress)});
        EXPECT_EQ(facts.resumable, c.resumable);
        EXPECT_EQ(movieStartPositionMs(facts, false), c.playStart);
        // Asking to play from the start gives 0 even when the film could be resumed.
        EXPECT_EQ(movieStartPositionMs(facts, true), 0);
    }
}

TEST(MoviePlaybackFacts, ReadsTheFirstEntryFavouriteAndCompletedDownload)
{
    Movie m = detailFilm(7);
    m.containerExtension = QStringLiteral("mkv");
    OfflineDownloadRecord done;
    done.streamId = 7;
    done.status = downloadstatus::completed;
    done.localPath = QStringLiteral("/media/7.mkv");
    // The record of film 8 goes first in the list below, so the download has to be found by stream
    // id and not by taking the first completed one.
    OfflineDownloadRecord other = done;
    other.streamId = 8;
    const MoviePlaybackFacts facts =
        resolveMoviePlaybackFacts(m, QStringLiteral("http://panel/movie/u/p/7.mkv"), {QStringLiteral("vod_7")}, {other, done},
                                  {detailHistoryEntry(8, 9, 0.1), detailHistoryEntry(7, 300, 0.2), detailHistoryEntry(7, 900, 0.3)});
    EXPECT_EQ(facts.extension, "mkv");
    EXPECT_TRUE(facts.favourite);
    EXPECT_EQ(facts.localPath, QStringLiteral("/media/7.mkv"));
    // The entry for film 8 is skipped, then the first one for film 7 is used. The later one at 900
    // is ignored although it is further into the film.
    EXPECT_EQ(facts.lastPositionMs, 300);
    EXPECT_TRUE(facts.playable(false));

    // Completed but without a path: there is no file to play, and as no stream address is passed
    // either, playable must be false.
    OfflineDownloadRecord empty = done;
    empty.localPath = QString();
    const MoviePlaybackFacts none = resolveMoviePlaybackFacts(detailFilm(7), {}, {}, {empty}, {});
    // This film names no container extension, so mp4 is assumed.
    EXPECT_EQ(none.extension, "mp4");
    EXPECT_FALSE(none.localPath);
    EXPECT_FALSE(none.playable(false));
}

// A film opened on another of its copies than the one watched: the place left under any copy
// is the one to resume, the newest when several were watched.
TEST(MoviePlaybackFacts, ResumesWhereTheFilmWasLeftUnderAnyOfItsCopies)
{
    // Has the id of the other copy but the type series. Film and episode ids can coincide, so an
    // id match alone must not be enough.
    QVariantMap episode = detailHistoryEntry(8, 50, 0.1);
    episode.insert("type", "series");
    struct Case {
        const char *name;
        QList<QVariantMap> history;
        QSet<qint64> otherSources;
        qint64 position;
    };
    // The history is read newest first, so the order of entries decides and not the larger
    // position: with film 7 in front the result is 60000, although copy 8 was left at 420000.
    const Case cases[] = {
        {"watched only under the other copy", {detailHistoryEntry(8, 420000, 0.1)}, {8}, 420000},
        {"the other copy watched last", {detailHistoryEntry(8, 420000, 0.1), detailHistoryEntry(7, 60000, 0.02)}, {8}, 420000},
        {"this copy watched last", {detailHistoryEntry(7, 60000, 0.02), detailHistoryEntry(8, 420000, 0.1)}, {8}, 60000},
        {"another film is no copy", {detailHistoryEntry(9, 420000, 0.1)}, {8}, 0},
        {"an episode with the copy's id is no film", {episode}, {8}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MoviePlaybackFacts facts = resolveMoviePlaybackFacts(detailFilm(7), {}, {}, {}, c.history, c.otherSources);
        EXPECT_EQ(facts.lastPositionMs, c.position);
        EXPECT_EQ(facts.resumable, c.position > 0);
        EXPECT_EQ(movieStartPositionMs(facts, false), c.position);
    }
}

TEST(MoviePlayerLocation, EncodesEveryValue)
{
    // The extension contains "&resume=999". Written without encoding it would end the ext value
    // and add a second resume parameter.
    const QString location = moviePlayerLocation(42, QStringLiteral("mp4&resume=999"), QStringLiteral("Léon: The Professional & co"),
                                                  QStringLiteral("http://img/x.jpg?a=1&b=2"), 1500);
    ASSERT_TRUE(location.startsWith("/player/movie/42?ext="));
    const QUrlQuery query(location.mid(location.indexOf('?') + 1));
    EXPECT_EQ(query.queryItemValue("ext", QUrl::FullyDecoded), "mp4&resume=999");
    EXPECT_EQ(query.queryItemValue("title", QUrl::FullyDecoded), "Léon: The Professional & co");
    EXPECT_EQ(query.queryItemValue("poster", QUrl::FullyDecoded), "http://img/x.jpg?a=1&b=2");
    // Reads all values of the name, so an extra resume would show up as a longer list.
    EXPECT_EQ(query.allQueryItemValues("resume"), QStringList{"1500"});
    // A negative position is raised to 0, and an empty poster keeps its parameter.
    EXPECT_TRUE(moviePlayerLocation(1, "mp4", "x", "", -5).endsWith("&poster=&resume=0"));
}

TEST(MovieDownloadAction, LookAndTapByRecordState)
{
    struct Case {
        const char *status;
        const char *path;
        const char *label;
        const char *svg;
        MovieDownloadTap tap;
    };
    // A null status stands for no record at all. A completed record with an empty path offers the
    // download again, since there is no file behind it, while one with a path does nothing on a
    // tap. A failed download can be started again under its own label.
    const Case cases[] = {
        {nullptr, nullptr, "actionDownloadMovie", "assets/icons/category/download.svg", MovieDownloadTap::start},
        {"queued", nullptr, "actionCancelDownload", "", MovieDownloadTap::cancel},
        {"downloading", nullptr, "actionCancelDownload", "", MovieDownloadTap::cancel},
        {"completed", "/f.mp4", "downloadCompleted", "", MovieDownloadTap::nothing},
        {"completed", "", "actionDownloadMovie", "", MovieDownloadTap::start},
        {"failed", nullptr, "actionRetryDownload", "", MovieDownloadTap::start},
        {"cancelled", nullptr, "actionDownloadMovie", "assets/icons/category/download.svg", MovieDownloadTap::start},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status ? c.status : "none");
        std::optional<OfflineDownloadRecord> record;
        // Without a status the optional stays empty. A null path leaves localPath untouched,
        // whereas "" assigns an empty text.
        if (c.status) {
            record.emplace();
            record->status = QString::fromLatin1(c.status);
            if (c.path)
                record->localPath = QString::fromLatin1(c.path);
        }
        const MovieDownloadLook look = movieDownloadLook(record);
        EXPECT_EQ(look.labelKey, c.label);
        EXPECT_EQ(look.svgAsset, c.svg);
        EXPECT_EQ(movieDownloadTap(record), c.tap);
    }
}

TEST(MovieTvActions, FollowTheFactsAndNeverOfferTheBareLink)
{
    MoviePlaybackFacts facts;
    EXPECT_EQ(detailActionIds(movieTvActions(facts, {})), (QStringList{"play", "favorite"}));
    // Play keeps its place when there is nothing to play, but is disabled.
    EXPECT_FALSE(movieTvActions(facts, {}).first().value("enabled").toBool());

    facts.streamUrl = QStringLiteral("http://panel/movie/u/p/1.mp4");
    facts.resumable = true;
    facts.download.emplace();
    facts.download->status = downloadstatus::completed;
    facts.download->localPath = QStringLiteral("/f.mp4");
    facts.localPath = facts.download->localPath;
    // A trailer still being looked up is shown although none is valid yet. It is marked busy and
    // cannot be used, so the row of buttons does not shift when the answer arrives.
    const QList<QVariantMap> all = movieTvActions(facts, {.hasService = true, .validTrailer = false, .trailerLoading = true});
    EXPECT_EQ(detailActionIds(all), (QStringList{"play", "trailer", "play-from-start", "favorite", "download", "delete-download", "external-player", "copy-link", "send-to-tv"}));
    // Resuming changes the label alone; the action id stays "play".
    EXPECT_EQ(all[0].value("labelKey"), "resume");
    EXPECT_TRUE(all[1].value("busy").toBool());
    EXPECT_FALSE(all[1].value("enabled").toBool());
    // Goes through every value of every action, so the address, which contains "/u/p/", is noticed
    // under whatever key it might be stored. The copy-link action is in the list too and must not
    // carry it.
    for (const QVariantMap &a : all)
        for (const QVariant &v : a)
            EXPECT_FALSE(v.toString().contains("/u/p/")) << "no action carries the stream address";
}

TEST(MovieDetailCopy, TakesEachFieldFromItsOwnOrderOfSources)
{
    Movie m = detailFilm(1, QStringLiteral("EN: Heat (1995)"));
    m.year = QStringLiteral("2019");
    m.genre = QStringLiteral("Crime");
    m.plot = QStringLiteral("catalogue plot");
    m.rating = 6.0;
    // Blank but not empty: it must be treated as missing, so that the duration of the info record
    // is used.
    m.duration = QStringLiteral("  ");
    MovieInfo info;
    info.year = QStringLiteral("2020");
    info.genre = QStringLiteral(" Action, Crime ");
    info.cast = QStringLiteral("Al Pacino, Robert De Niro");
    info.duration = QStringLiteral("02:50:00");
    info.rating = 7.0;
    EnrichedContent official;
    official.title = QStringLiteral("  ");
    official.synopsis = QStringLiteral("official plot");

    const MovieDetailCopy copy = movieDetailCopy(m, &info, &official);
    // The official title consists of spaces and counts as none. movieDetailTitle below then falls
    // back to the cleaned catalogue name, "Heat".
    EXPECT_FALSE(copy.title);
    // The film's own year field beats the info record's 2020, and it also beats the 1995 in the
    // name, which is not consulted here. Genre and rating go the other way: the info record wins
    // over the catalogue.
    EXPECT_EQ(copy.year, QStringLiteral("2019"));
    EXPECT_EQ(copy.genre, QStringLiteral("Action, Crime"));
    EXPECT_EQ(copy.plot, QStringLiteral("official plot"));
    EXPECT_EQ(copy.duration, QStringLiteral("02:50:00"));
    EXPECT_EQ(copy.cast, QStringLiteral("Al Pacino, Robert De Niro"));
    EXPECT_EQ(copy.rating, 7.0);
    EXPECT_EQ(movieDetailTitle(m, copy), "Heat");

    // Both extra records may be null, as before their lookups have finished; the copy then rests
    // on the catalogue film.
    const MovieDetailCopy bare = movieDetailCopy(m, nullptr, nullptr);
    EXPECT_EQ(bare.plot, QStringLiteral("catalogue plot"));
    EXPECT_EQ(bare.rating, 6.0);
}

TEST(MovieDetailArtwork, FallsBackFromOfficialToBorrowedToProvider)
{
    Movie m = detailFilm(1);
    m.streamIcon = QStringLiteral(" http://panel/p.jpg ");
    const DetailArtwork own = movieDetailArtwork(m, nullptr, nullptr, nullptr);
    // The icon's address is trimmed. With no backdrop it also serves as the banner, which
    // bannerFromPoster reports, and no second picture remains as a fallback.
    EXPECT_EQ(own.posterUrl, QStringLiteral("http://panel/p.jpg"));
    EXPECT_EQ(own.bannerUrl, QStringLiteral("http://panel/p.jpg"));
    EXPECT_TRUE(own.bannerFromPoster);
    EXPECT_FALSE(own.fallbackBannerUrl);

    EnrichedContent official;
    official.posterUrl = QStringLiteral("https://image.tmdb.org/t/p/w500/a.jpg");
    official.backdropUrl = QStringLiteral("https://image.tmdb.org/t/p/w780/b.jpg");
    const DetailArtwork tmdb = movieDetailArtwork(m, nullptr, &official, nullptr);
    // TMDB addresses hold their size in the path, so the banner is requested larger by replacing
    // w780 with w1280. The poster goes from w500 to w1280 in the same way and becomes the fallback
    // banner.
    EXPECT_EQ(tmdb.bannerUrl, QStringLiteral("https://image.tmdb.org/t/p/w1280/b.jpg"));
    EXPECT_EQ(tmdb.fallbackBannerUrl, QStringLiteral("https://image.tmdb.org/t/p/w1280/a.jpg"));
    EXPECT_FALSE(tmdb.bannerFromPoster);

    Movie local = detailFilm(2);
    local.streamIcon = QStringLiteral("/tmp/p.jpg");
    local.backdrop = QStringLiteral("file:///b.jpg");
    // Neither a bare file path nor a file: address may become a banner, so a film with local
    // pictures alone has none.
    const DetailArtwork none = movieDetailArtwork(local, nullptr, nullptr, nullptr);
    EXPECT_FALSE(none.bannerUrl);
    EXPECT_FALSE(none.fallbackBannerUrl);

    const BorrowedArtwork borrowed{QStringLiteral("http://other/p.jpg"), QStringLiteral("http://other/b.jpg")};
    // The unusable local pictures do not block the borrowed ones: both fields are filled from the
    // other copy.
    const DetailArtwork lent = movieDetailArtwork(local, nullptr, nullptr, &borrowed);
    EXPECT_EQ(lent.posterUrl, QStringLiteral("http://other/p.jpg"));
    EXPECT_EQ(lent.bannerUrl, QStringLiteral("http://other/b.jpg"));
}

TEST(MovieDetailTexts, DurationRatingCastAndTags)
{
    for (const char *blank : {"", "00:00:00", "0 min", "--"})
        EXPECT_TRUE(isBlankDuration(QString::fromLatin1(blank))) << blank;
    // "0:05" differs from the blank forms above by one digit that is not zero, which makes it a
    // real duration.
    for (const char *real : {"01:45:00", "90 min", "0:05"})
        EXPECT_FALSE(isBlankDuration(QString::fromLatin1(real))) << real;

    EXPECT_EQ(detailRatingText(8), "8.0 / 10");
    EXPECT_EQ(detailRatingText(std::nullopt), "");
    // Empty parts between commas are dropped before counting, so C is the third name and D falls
    // off.
    EXPECT_EQ(leadingCastOfLine(QStringLiteral(" A ,, B,  C , D")), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(leadingCastOfLine(std::nullopt).isEmpty());

    MovieDetailCopy copy;
    copy.year = QStringLiteral("1995");
    // A duration of zero is left out of the line, so the year stands alone without an empty entry
    // beside it.
    copy.duration = QStringLiteral("00:00");
    EXPECT_EQ(movieDetailMetadata(DisplayContext{QLocale(QLocale::English)}, copy), QStringList{"1995"});

    // Different spellings lead to one class, regardless of letter case; a tag without a class of
    // its own, such as HDR, becomes "other".
    EXPECT_EQ(sourceTagClass("uhd"), "4k");
    EXPECT_EQ(sourceTagClass("FullHD"), "fhd");
    EXPECT_EQ(sourceTagClass("vf"), "fr");
    EXPECT_EQ(sourceTagClass("HDR"), "other");
}

TEST(DetailCardMetrics, SheetAndDialogSizes)
{
    const double sheetHeight = detailSheetHeight(844, 0);
    // 776.48 is 0.92 of the screen height 844, with 0 as the second argument.
    EXPECT_NEAR(sheetHeight, 776.48, 0.01);
    const DetailCardMetrics sheet = detailCardMetrics(true, {390, 844}, 390, sheetHeight);
    EXPECT_EQ(sheet.horizontalPadding, 20);
    EXPECT_NEAR(sheet.posterWidth, 106.88, 0.01);
    EXPECT_NEAR(sheet.posterHeight, 156.04, 0.01);
    EXPECT_NEAR(sheet.posterTop, 194.74, 0.01);
    EXPECT_FALSE(sheet.contentMaxWidth);

    // Scaling 106.88 from a width of 390 down to 320 would give about 87.7; the poster is held at
    // 92 instead.
    EXPECT_EQ(detailCardMetrics(true, {320, 700}, 320, 600).posterWidth, 92);

    // Without a given width and height the dialog is sized from the window: 1224 is 0.85 of 1440
    // and 792 is 0.88 of 900. The content limit, 930.24, is 0.76 of the dialog's width.
    const DetailCardMetrics dialog = detailCardMetrics(false, {1440, 900}, std::nullopt, std::nullopt);
    EXPECT_NEAR(dialog.height, 792, 0.01);
    EXPECT_NEAR(dialog.headerHeight, 502.1, 0.01);
    EXPECT_NEAR(dialog.width, 1224, 0.01);
    EXPECT_NEAR(*dialog.contentMaxWidth, 930.24, 0.01);

    // narrower than the smallest card and shorter than the smallest banner: sizes stay ordered
    const DetailCardMetrics tiny = detailCardMetrics(false, {200, 250}, 200.0, std::nullopt);
    EXPECT_GE(tiny.width, 200);
    EXPECT_LE(tiny.width, 320);
    // The header covers the banner, or the full card where the card is lower than the banner.
    EXPECT_GE(tiny.headerHeight, std::min(tiny.bannerHeight, tiny.height));
    // The bounds are passed the wrong way round, which std::clamp does not allow. orderedClamp
    // treats them as 1 to 10, so 5 stays and 50 becomes 10.
    EXPECT_EQ(orderedClamp(5, 10, 1), 5);
    EXPECT_EQ(orderedClamp(50, 10, 1), 10);
}

// A show's page: a narrower poster, a lower banner reaching further into the hero, an episode row.
TEST(DetailCardMetrics, ShowSheetAndDialog)
{
    const double sheetHeight = detailSheetHeight(844, 0);
    const DetailCardMetrics sheet = detailCardMetrics(true, {390, 844}, 390, sheetHeight, DetailCardKind::series);
    EXPECT_EQ(sheet.horizontalPadding, 20);
    EXPECT_NEAR(sheet.posterWidth, 93.52, 0.01);
    EXPECT_NEAR(sheet.posterHeight, 136.54, 0.01);
    // The banner takes a quarter of the sheet height, 776.48, and the poster begins halfway down
    // it, at 97.06.
    EXPECT_NEAR(sheet.bannerHeight, 194.12, 0.01);
    EXPECT_NEAR(sheet.posterTop, 97.06, 0.01);
    EXPECT_EQ(sheet.episodeRailHeight, 188);
    // The narrow screen has its own smallest poster for shows, 88 against 92 for films.
    EXPECT_EQ(detailCardMetrics(true, {320, 700}, 320, 600, DetailCardKind::series).posterWidth, 88);

    const DetailCardMetrics dialog = detailCardMetrics(false, {1440, 900}, std::nullopt, std::nullopt, DetailCardKind::series);
    // 332.64 is 0.42 of the dialog height of 792, which is the same as for a film.
    EXPECT_NEAR(dialog.bannerHeight, 332.64, 0.01);
    EXPECT_NEAR(dialog.headerHeight, 473.58, 0.01);
    // a film's page has no episode row
    EXPECT_EQ(detailCardMetrics(true, {390, 844}, 390, sheetHeight).episodeRailHeight, 0);
}

} // namespace
} // namespace tavoro

/*
 * Runs the poster prefetch for the home rails against a recorder instead of a network and screen.
 * The recorder supplies the callbacks that decide whether to go on, wait for a frame and download,
 * while a fake lookup offers official artwork for some films. The tests then read the order,
 * overlap and number of downloads from it.
 */
#include "core/home/home_artwork_lookup.h"
#include "core/home/home_artwork_prefetch.h"
#include "test_support.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

Movie railFilm(qint64 id)
{
    Movie m;
    m.streamId = id;
    m.streamIcon = QStringLiteral("http://img/m%1.jpg").arg(id);
    return m;
}

Series railShow(qint64 id, bool withCover = true)
{
    Series s;
    s.seriesId = id;
    if (withCover)
        s.cover = QStringLiteral("http://img/s%1.jpg").arg(id);
    return s;
}

class OfficialPosters : public HomeArtworkLookup {
public:
    QCoro::Task<std::optional<OfficialArtwork>> movieArtwork(Movie m) override
    {
        ++lookups;
        // Even ids get an official poster and odd ones fall back to their own icon. The spaces
        // around the address must be trimmed before the download.
        if (m.streamId % 2 == 0)
            co_return OfficialArtwork{m.streamId, {}, QStringLiteral(" http://tmdb/m%1.jpg ").arg(m.streamId)};
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<OfficialArtwork>> movieArtworkByTitle(QString, std::optional<QString>) override { co_return std::nullopt; }
    QCoro::Task<std::optional<OfficialArtwork>> seriesArtwork(Series) override
    {
        ++lookups;
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<SeriesInfo>> seriesInfo(qint64) override { co_return std::nullopt; }
    int lookups{0};
};

// The callbacks capture this, so the recorder must outlive the prefetch run. A negative stopAfter
// means no limit.
struct Recorder {
    QStringList downloads;
    int inFlight{0};
    int maxInFlight{0};
    int frames{0};
    int stopAfter{-1};
    HomeRailPrefetchContext context(std::shared_ptr<HomeArtworkLookup> artwork)
    {
        return {[this] { return stopAfter < 0 || int(downloads.size()) < stopAfter; },
                [this]() -> QCoro::Task<> {
                    ++frames;
                    co_return;
                },
                [this](QString url) -> QCoro::Task<> {
                    ++inFlight;
                    maxInFlight = std::max(maxInFlight, inFlight);
                    downloads.append(url);
                    // Suspends while the download still counts as in flight, so a second one
                    // started in parallel would raise maxInFlight to 2.
                    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
                    --inFlight;
                },
                std::move(artwork)};
    }
};

// The limit of six counts across rows: 1, 2, 3 from the first and 4, 5, 6 from the third, leaving
// out 9 and 10. Show 8 has no cover, so it costs a lookup but no download: 8 lookups, 7 downloads.
TEST(HomeRailPrefetch, FirstSixFilmsAndSeriesAcrossRowsOneDownloadAtATime)
{
    const QList<HomeGenreRecommendationRow> rows{
        {HomeGenreRecommendationKind::movie, {"action", "", 3}, {railFilm(1), railFilm(2), railFilm(3)}, {}},
        {HomeGenreRecommendationKind::series, {"drama", "", 2}, {}, {railShow(7), railShow(8, false)}},
        {HomeGenreRecommendationKind::movie, {"comedy", "", 1}, {railFilm(4), railFilm(5), railFilm(6), railFilm(9), railFilm(10)}, {}}};
    auto artwork = std::make_shared<OfficialPosters>();
    Recorder rec;
    runTask(precacheHomeRailPosterImages(rows, rec.context(artwork)));
    EXPECT_EQ(rec.downloads, (QStringList{"http://img/m1.jpg", "http://tmdb/m2.jpg", "http://img/m3.jpg",
                                          "http://tmdb/m4.jpg", "http://img/m5.jpg", "http://tmdb/m6.jpg",
                                          "http://img/s7.jpg"}));
    EXPECT_EQ(rec.maxInFlight, 1);
    EXPECT_EQ(artwork->lookups, 8);
    EXPECT_GE(rec.frames, int(rec.downloads.size()));
}

TEST(HomeRailPrefetch, LeavingTheHomeScreenStopsBeforeTheNextDownload)
{
    const QList<HomeGenreRecommendationRow> rows{
        {HomeGenreRecommendationKind::movie, {"action", "", 3}, {railFilm(1), railFilm(3), railFilm(5)}, {}}};
    Recorder rec;
    rec.stopAfter = 2;
    // Without an artwork lookup the films' own icons are used. The third is not fetched, since the
    // check turns false once two downloads are recorded.
    runTask(precacheHomeRailPosterImages(rows, rec.context(nullptr)));
    EXPECT_EQ(rec.downloads.size(), 2);
}

} // namespace

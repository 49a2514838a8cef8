#include "shared/library/playlist_refresh_callout_model.h"

#include "core/playlist_refresh/playlist_background_refresh.h"
#include "refresh_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

// A refresh that reports its steps on the fake clock and, when asked, writes the films' file.
class PlaylistRefreshCalloutTest : public testing::RefreshFixture {
protected:
    void SetUp() override
    {
        RefreshFixture::SetUp();
        PlaylistRefreshRunner runner = [this](fw::ProviderContainer &, PlaylistRefreshRunArgs args) -> QCoro::Task<PlaylistRefreshOutcome> {
            co_await fw::Clock::instance().delay(1s);
            args.onProgress(0, QString());
            co_await fw::Clock::instance().delay(1s);
            args.onProgress(0.4, QStringLiteral("Loading movies..."));
            co_await fw::Clock::instance().delay(1s);
            if (writesMovies)
                writeMoviesFile();
            co_return PlaylistRefreshOutcome{};
        };
        cells = refreshCells(runner);
    }
    void TearDown() override
    {
        clock->releaseWaiters();
        step(1s);
        callout.reset();
        cells.reset();
        RefreshFixture::TearDown();
    }
    void writeMoviesFile()
    {
        const QString path = store()._path(profile, QStringLiteral("movies"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"stream_id\":1,\"name\":\"Heat\"}\n");
    }
    void step(fw::Millis total)
    {
        for (fw::Millis done{0}; done < total; done += 100ms) {
            testing::waitUntil([] { return false; }, 2ms);
            clock->advance(100ms);
        }
    }
    PlaylistRefreshCalloutModel &make(const QString &kind)
    {
        callout = std::make_unique<PlaylistRefreshCalloutModel>(*cells);
        callout->setKind(kind);
        return *callout;
    }

    bool writesMovies{false};
    std::unique_ptr<fw::ProviderContainer> cells;
    std::unique_ptr<PlaylistRefreshCalloutModel> callout;
};

TEST_F(PlaylistRefreshCalloutTest, RefreshNowShowsProgressWithoutAButtonThenNotLoadedWhenNoFileCame)
{
    PlaylistRefreshCalloutModel &model = make(QStringLiteral("movies"));
    EXPECT_EQ(model.state(), QStringLiteral("notLoaded"));
    EXPECT_LT(model.progress(), 0);

    model.refresh();
    step(100ms);
    ASSERT_EQ(model.state(), QStringLiteral("refreshing")) << "at once, before the run reports anything";
    EXPECT_TRUE(model.message().isEmpty()) << "the starting label would only repeat the title";
    step(1500ms);
    EXPECT_EQ(model.state(), QStringLiteral("refreshing"));
    EXPECT_TRUE(model.message().isEmpty()) << "an empty progress message shows the title alone";
    EXPECT_LE(model.progress(), 0) << "a moving bar";
    step(1s);
    EXPECT_FALSE(model.message().isEmpty());
    EXPECT_DOUBLE_EQ(model.progress(), 0.4);

    step(3s);
    EXPECT_NE(model.state(), QStringLiteral("refreshing"));
    EXPECT_EQ(model.state(), QStringLiteral("notLoaded"));
}

TEST_F(PlaylistRefreshCalloutTest, TheOnDiskCheckIsMadeAgainAfterARefreshThatWroteTheFile)
{
    PlaylistRefreshCalloutModel &model = make(QStringLiteral("movies"));
    ASSERT_EQ(model.state(), QStringLiteral("notLoaded"));
    writesMovies = true;
    // a refresh started elsewhere turns the same card into its progress
    cells->read(playlistBackgroundRefreshProvider.notifier()).start(true, 0ms);
    step(100ms);
    EXPECT_EQ(model.state(), QStringLiteral("refreshing"));
    step(5s);
    EXPECT_EQ(model.state(), QStringLiteral("prompt")) << "the file is there: the page's own title and the button";
}

} // namespace
} // namespace tavoro

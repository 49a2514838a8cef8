// What the player page binds to: a failed start explained by kind, the engine's state, the pinch
// zoom that returns to its default for every new item, and the brightness access reset on close.
#include "core/api/playlist_health.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "shared/toast_service.h"
#include "features/player/playback_error_kind.h"
#include "features/player/player_feedback.h"
#include "features/player/player_view_model.h"
#include "features/player/provider_error_page.h"
#include "features/player/video_framing_cells.h"
#include "core/prefs/refresh_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "player_fixture.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::PlayerFixture;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// Adds nothing of its own: container, storage, dir, player(), state(), engines and the onEngine
// hook used below all come from PlayerFixture.
class PlayerScreenTest : public PlayerFixture {};

// Fills the four text fields and leaves the rest of the arguments at their defaults. A test that
// needs more, such as offline playback, sets it on the returned value. The id stays text, so
// malformed ids can be passed in as well.
PlayerRouteArguments route(const char *type, const char *id, const char *extension, const char *title)
{
    PlayerRouteArguments a;
    a.type = QString::fromLatin1(type);
    a.id = QString::fromLatin1(id);
    a.extension = QString::fromLatin1(extension);
    a.title = QString::fromLatin1(title);
    return a;
}

} // namespace

// The table pins precedence as well as wording. "timeout after 404" is notFound, so a status code
// outranks the timeout text beside it, and "HTTP 403: Forbidden for 404123" is forbidden because
// 404123 is one longer number and not the token 404. Letter case does not matter, and a line break
// with spaces inside "timed out" still matches.
TEST(PlaybackErrorKind, EngineTextsAreSortedIntoExplainedKinds)
{
    const struct {
        const char *message;
        PlaybackErrorKind kind;
    } cases[] = {
        {"HTTP error 404 Not Found", PlaybackErrorKind::notFound},
        {"stream NOT FOUND", PlaybackErrorKind::notFound},
        {"timeout after 404", PlaybackErrorKind::notFound},
        {"Server returned 403", PlaybackErrorKind::forbidden},
        {"401 Unauthorized", PlaybackErrorKind::forbidden},
        {"connection timed\n   out", PlaybackErrorKind::timeout},
        {"Timed out", PlaybackErrorKind::timeout},
        {"Failed to open http://x", PlaybackErrorKind::cannotOpen},
        {"Invalid data found when processing input", PlaybackErrorKind::cannotOpen},
        {" \t\n", PlaybackErrorKind::noDetails},
        {"Stream not found in playlist", PlaybackErrorKind::notFound},
        {"Unknown stream type: radio", PlaybackErrorKind::verbatim},
        // codes are tokens: stream ids that contain them are not statuses
        {"Cannot decode /live/u/p/140431.ts", PlaybackErrorKind::verbatim},
        {"Demuxer error on 24036", PlaybackErrorKind::verbatim},
        {"HTTP 403: Forbidden for 404123", PlaybackErrorKind::forbidden},
        {"status=404", PlaybackErrorKind::notFound},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyPlaybackError(QString::fromUtf8(c.message)).kind, c.kind) << c.message;
    // Text of no known kind is shown as it came, but cut: 300 characters become the first 180 plus
    // "...", 183 in all. Its message key is empty, which tells the page to use the detail instead
    // of a translated text.
    const auto longText = classifyPlaybackError(QString(300, QLatin1Char('x')));
    EXPECT_EQ(longText.detail, QString(180, QLatin1Char('x')) + "...");
    EXPECT_TRUE(longText.messageKey().isEmpty());
    EXPECT_EQ(classifyPlaybackError("x 403").messageKey(), "playbackErrorForbidden");
    // Verbatim text reaches the screen, and a stream address carries the account's name and
    // password in its path. The kind must stay verbatim while those two parts are gone from the
    // detail.
    const auto withAddress = classifyPlaybackError("Unsupported codec in http://panel.example:8080/movie/anna/secretpw/901.mkv");
    EXPECT_EQ(withAddress.kind, PlaybackErrorKind::verbatim);
    EXPECT_FALSE(withAddress.detail.contains("secretpw")) << withAddress.detail.toStdString();
    EXPECT_FALSE(withAddress.detail.contains("anna")) << withAddress.detail.toStdString();
}

TEST_F(PlayerScreenTest, FailedStartIsExplainedAndTheSessionClosed)
{
    PlayerViewModel vm(*container);
    vm.open(route("movie", "7", "mp4", "Film"));
    // opening() drops to false on success and on failure alike, so waiting for it says nothing
    // about the outcome. The checks after it do.
    ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 2s));
    EXPECT_TRUE(vm.errorKey().isEmpty());
    EXPECT_TRUE(vm.hasPlayback());
    EXPECT_EQ(vm.engine(), player().engine());
    EXPECT_TRUE(vm.playing());

    // Set after the first open, so the film's engine starts normally and the failure goes to an
    // engine created from here on. The hook stays in place for the rest of the test.
    onEngine = [](FakePlaybackEngine &e, int) { e.failNextOpen(QStringLiteral("HTTP error 404 Not Found")); };
    vm.open(route("series", "8", "mkv", "Episode"));
    ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 10s));
    EXPECT_EQ(vm.errorKey(), "playbackErrorNotFound");
    // The session may end a little after opening() has dropped, so its end is waited for and not
    // checked at once.
    ASSERT_TRUE(waitUntil([&] { return !state(); }, 2s)) << "the failed session is closed";

    // Emptied first so that the toast read below can only come from the catch-up route. route()
    // sets no start or end for the replay, and that is the failure expected here.
    ToastService::instance()->clear();
    vm.open(route("catchup", "11", "", "News"));
    ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 2s));
    EXPECT_EQ(vm.errorDetail(), "Missing catch-up window");
    EXPECT_TRUE(ToastService::instance()->text().startsWith("Error: ")) << ToastService::instance()->text().toStdString();
    EXPECT_TRUE(ToastService::instance()->text().contains("Missing catch-up window"));
    ToastService::instance()->clear();
}

// One view model opens the same arguments three times, with the file present, with the file
// missing, and with the whole folder gone. Every open must finish before the arguments are changed
// for the next.
TEST_F(PlayerScreenTest, AnOfflineRouteOpensTheDownloadedFile)
{
    const QString root = QDir(dir.path()).filePath("downloads");
    QDir().mkpath(root);
    setOfflineDownloadDirectory(*storage, root);
    // The folder was written to storage behind the provider's back. Invalidating makes the next
    // read take the new folder instead of a value it may already hold.
    container->invalidate(offlineDownloadDirectoryProvider);
    QFile file(root + "/vod_7.mkv");
    // Opening for writing creates the file and closing leaves it empty. That is enough here,
    // because the fake engine does not decode it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    PlayerViewModel vm(*container);
    PlayerRouteArguments a = route("movie", "7", "mkv", "Film");
    a.offline = true;
    a.offlineArgs = {{"offlinePlayback", true}, {"filePath", file.fileName()}, {"title", "Film"}, {"resumeMs", 0}};
    vm.open(a);
    ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 2s));
    EXPECT_TRUE(vm.errorKey().isEmpty()) << vm.errorDetail().toStdString();
    ASSERT_TRUE(state());
    EXPECT_TRUE(state()->url.startsWith("file://")) << state()->url.toStdString();

    // a missing file: the provider's stream plays instead, and says so
    ToastService::instance()->clear();
    // Only the path and the id change. The route still asks for offline playback, so the fall back
    // to the provider's http address comes from the missing file alone.
    a.offlineArgs["filePath"] = root + "/vod_9.mkv";
    a.id = "9";
    vm.open(a);
    ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 2s));
    ASSERT_TRUE(state()) << vm.errorDetail().toStdString();
    EXPECT_TRUE(state()->url.startsWith("http://")) << state()->url.toStdString();
    EXPECT_EQ(ToastService::instance()->messageKey(), "offlineFileMissingPlayingOnline");
    ToastService::instance()->clear();

    // a deleted download folder is not brought back by looking for the file
    QDir(root).removeRecursively();
    a.offlineArgs["filePath"] = root + "/vod_8.mkv";
    a.id = "8";
    vm.open(a);
    // Whether this open succeeds is left open. The check is that the folder is still absent once
    // the attempt is over.
    ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 2s));
    EXPECT_FALSE(QFileInfo::exists(root));
}

// A downloaded file that does not start is the file's failure: nothing blames the provider, and
// the playlist's health does not count it.
TEST_F(PlayerScreenTest, AnOfflineFileThatFailsToStartIsExplainedAsTheFilesFault)
{
    const QString root = QDir(dir.path()).filePath("downloads");
    QDir().mkpath(root);
    setOfflineDownloadDirectory(*storage, root);
    container->invalidate(offlineDownloadDirectoryProvider);
    QFile file(root + "/vod_7.mp4");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    PlayerViewModel vm(*container);
    PlayerRouteArguments a = route("movie", "7", "mp4", "Film");
    a.offline = true;
    a.offlineArgs = {{"offlinePlayback", true}, {"filePath", file.fileName()}, {"title", "Film"}, {"resumeMs", 0}};
    // For a provider's stream, a text beginning "Failed to open" is sorted as cannotOpen. The
    // offline route must replace that with its own key, offlinePlaybackFailed.
    onEngine = [](FakePlaybackEngine &e, int) { e.failNextOpen(QStringLiteral("Failed to open file")); };
    int probes = 0;
    // Counts probes instead of contacting a provider. A failed start of a stream asks the monitor
    // for one, as the health monitor test below shows, so a count of 0 is what sets the file's
    // failure apart.
    container->read(playlistHealthMonitorProvider.notifier()).setProbeForTesting([&](Credential) -> QCoro::Task<PlaylistHealth> {
        ++probes;
        co_return PlaylistHealth{};
    });
    ToastService::instance()->clear();
    vm.open(a);
    ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 10s));
    EXPECT_EQ(vm.errorKey(), "offlinePlaybackFailed");
    EXPECT_EQ(ToastService::instance()->text(), failureNoticeText("offlinePlaybackFailed", {}));
    EXPECT_FALSE(ToastService::instance()->text().contains("provider")) << ToastService::instance()->text().toStdString();
    EXPECT_EQ(probes, 0) << "the provider was checked for a file's failure";
    ToastService::instance()->clear();
}

// No sound output is told once, not on every channel zapped to, and again only after sound
// was heard in between.
TEST_F(PlayerScreenTest, NoSoundOutputIsToldOnceUntilSoundIsHeardAgain)
{
    // Cleared before the watch is connected, so a toast left from earlier cannot end up in the
    // list.
    ToastService::instance()->clear();
    PlayerViewModel vm(*container);
    QStringList told;
    // currentChanged can also report that a toast went away. The showing() check keeps those
    // changes out, so the list holds one key for each notice put up.
    auto watch = QObject::connect(ToastService::instance(), &ToastService::currentChanged, [&] {
        if (ToastService::instance()->showing())
            told << ToastService::instance()->messageKey();
    });
    // Opened through the player and not through vm.open(), so the view model has to pick up the
    // engine by itself. The wait below makes sure it has done so before the sound goes missing, or
    // the change could pass unseen.
    runTask(player().openStream("live", "7", "News", "ts", std::nullopt, 0));
    ASSERT_TRUE(waitUntil([&] { return vm.engine() == player().engine(); }, 2s));
    current()->setSoundOutputMissing(true);
    EXPECT_EQ(told, QStringList{"playerNoSoundOutput"});

    // With the first toast gone, a second notice would have to appear anew and be recorded. The
    // count staying at 1 therefore means that nothing was told for the film.
    ToastService::instance()->clear();
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    ASSERT_TRUE(waitUntil([&] { return vm.engine() == player().engine(); }, 2s));
    current()->setSoundOutputMissing(true);
    EXPECT_EQ(told.size(), 1) << "the next item without sound tells nothing more";

    // Turning the flag off counts as sound being heard and arms the notice again. Turning it on
    // once more then gives the second entry.
    current()->setSoundOutputMissing(false);
    current()->setSoundOutputMissing(true);
    EXPECT_EQ(told.size(), 2) << "sound was heard, then lost again";
    // The toast service outlives this test, while the lambda refers to the local list and has no
    // context object to end the connection. It must be cut before the list goes out of scope.
    QObject::disconnect(watch);
    ToastService::instance()->clear();
}

TEST_F(PlayerScreenTest, ZoomReturnsToItsDefaultForEveryNewItemAndBrightnessIsResetOnClose)
{
    auto &zoom = container->read(videoZoomProvider.notifier());
    (void)container->read(videoZoomProvider);
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    EXPECT_EQ(container->read(videoZoomProvider), VideoZoom{});
    EXPECT_EQ(zoom.reset(), VideoZoom{});

    PlayerViewModel vm(*container);
    // Compared as a difference, since resets may have been counted before this point. What matters
    // is that close() adds exactly one.
    const int before = container->read(playerBrightnessProvider)->resets();
    // The film was started on the player before this view model existed, yet close() still ends
    // that session.
    vm.close();
    EXPECT_EQ(container->read(playerBrightnessProvider)->resets(), before + 1);
    ASSERT_TRUE(waitUntil([&] { return !state(); }, 2s));
}

// The first half writes failures straight into the provider while a film plays, which stands for
// playback given up after a good start. The second half goes through a start that fails, so both
// ways to the error page are covered.
TEST_F(PlayerScreenTest, GivenUpPlaybackIsExplainedAndAProviderPageBlamesTheProvider)
{
    PlayerViewModel vm(*container);
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    ASSERT_TRUE(state());
    auto &failure = container->read(playerFailureProvider.notifier());
    // Film 7 is playing and the failure names 99, so the ids differ and the page must stay free of
    // errors.
    failure.set(PlayerFailure{"movie", 99, "Playback failed"});
    EXPECT_TRUE(vm.errorKey().isEmpty()) << "a failure of another item is not this one's";

    // The generic text "Playback failed" on the right item is enough for an explanation, here the
    // cannotOpen one.
    failure.set(PlayerFailure{"movie", 7, "Playback failed"});
    EXPECT_EQ(vm.errorKey(), "playbackErrorCannotOpen");

    // Marks the address now playing as one that served a page. The 404 text set next would
    // otherwise be explained as notFound, so this shows that the page takes precedence over the
    // engine's text.
    container->read(providerErrorPageProvider.notifier()).set(state()->url);
    failure.set(PlayerFailure{"movie", 7, "HTTP error 404 Not Found"});
    EXPECT_EQ(vm.errorKey(), "playbackErrorProviderPage");

    // a failed start whose address served a page: the page is named before the session closes
    onEngine = [this](FakePlaybackEngine &e, int) {
        e.failNextOpen(QStringLiteral("HTTP error 404 Not Found"));
        container->read(providerErrorPageProvider.notifier()).set(urlOf("series", 8, "mkv"));
    };
    vm.open(route("series", "8", "mkv", "Episode"));
    ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 20s));
    EXPECT_EQ(vm.errorKey(), "playbackErrorProviderPage");
    ASSERT_TRUE(waitUntil([&] { return !state(); }, 2s));
}

// The notice is put into its provider directly, without a real switch, to check what the view
// model passes on. The strings are what the page binds to, so changing one here means changing the
// page too.
TEST_F(PlayerScreenTest, SourceSwitchNoticeNamesItsReasonAndPosition)
{
    PlayerViewModel vm(*container);
    EXPECT_TRUE(vm.notices()->switchReason().isEmpty());
    auto &notice = container->read(sourceSwitchNoticeProvider.notifier());
    const struct {
        SourceSwitchReason reason;
        const char *name;
    } cases[] = {{SourceSwitchReason::recovery, "recovery"},
                 {SourceSwitchReason::deviceFit, "deviceFit"},
                 {SourceSwitchReason::catchupFeed, "catchupFeed"},
                 {SourceSwitchReason::stallingSource, "stallingSource"}};
    for (const auto &c : cases) {
        // The text fields are left empty and switchNotice() must stay empty as well, while the
        // reason, position 2 and total 3 still come through.
        notice.show({c.reason, {}, {}, {}, 2, 3});
        EXPECT_EQ(vm.notices()->switchReason(), c.name);
        EXPECT_TRUE(vm.notices()->switchNotice().isEmpty());
        EXPECT_EQ(vm.notices()->switchPosition(), 2);
        EXPECT_EQ(vm.notices()->switchTotal(), 3);
    }
}

TEST_F(PlayerScreenTest, ScreenGoneWhileOpeningLeavesNoEnginePlaying)
{
    // Keeps the open pending, so the view model can be destroyed at a moment when the engine
    // exists but has not started.
    onEngine = [](FakePlaybackEngine &e, int) { e.holdOpens(true); };
    auto vm = std::make_unique<PlayerViewModel>(*container);
    vm->open(route("live", "42", "ts", "News"));
    ASSERT_TRUE(waitUntil([&] { return engines.size() == 1 && engines[0]; }, 2s));
    // A QPointer turns null when its object is deleted. The wait below can then accept either a
    // disposed engine or one already gone, without touching a dangling pointer.
    QPointer<FakePlaybackEngine> late = engines[0];
    // the screen goes without its back; the engine's dispose fails the open still in flight
    vm.reset();
    ASSERT_TRUE(waitUntil([&] { return !late || late->isDisposed(); }, 2s)) << "the late engine is disposed";
    EXPECT_FALSE(state());

    // a screen that goes while another one plays leaves the newer screen's playback alone
    onEngine = nullptr;
    auto first = std::make_unique<PlayerViewModel>(*container);
    first->open(route("movie", "7", "mp4", "Film"));
    ASSERT_TRUE(waitUntil([&] { return !first->opening(); }, 2s));
    PlayerViewModel second(*container);
    second.open(route("movie", "8", "mp4", "Other"));
    // Stream 8 must be the current one before the first screen goes. Otherwise its departure could
    // hit its own film 7 and the test would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return !second.opening() && state() && state()->streamId == 8; }, 2s));
    first.reset();
    // The condition is never true, so this simply lets 50 ms pass. A late close by the first
    // screen would show up in that time, and the result is ignored on purpose.
    waitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(state() && state()->streamId == 8);
}

// Values are refused whole and not repaired: "12abc" must not be read as 12, and an extension
// holding a slash or a question mark would alter the path or query of an address built from it.
// The details are compared word for word.
TEST_F(PlayerScreenTest, MalformedRouteValuesGiveTheErrorPageWithoutOpening)
{
    PlayerViewModel vm(*container);
    const struct {
        const char *type, *id, *extension, *detail;
    } cases[] = {
        {"live", "12abc", "ts", "Invalid stream id"},
        {"movie", "-3", "mp4", "Invalid stream id"},
        {"movie", "%41", "mp4", "Invalid stream id"},
        {"live", "12", "ts/../x", "Invalid stream extension"},
        {"series", "12", "m3u8?token=1", "Invalid stream extension"},
        {"movie", "12", "", "Invalid stream extension"},
        {"radio", "12", "ts", "Unknown stream type: radio"},
    };
    for (const auto &c : cases) {
        vm.open(route(c.type, c.id, c.extension, "X"));
        ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 2s)) << c.id;
        EXPECT_EQ(vm.errorDetail(), QString::fromLatin1(c.detail)) << c.type << " " << c.id << " " << c.extension;
    }
    // Checked after the loop, so it covers the whole table: a single engine created for any row
    // would fail it.
    EXPECT_TRUE(engines.empty()) << "nothing was opened";
}

// Two screens can overlap for a moment, so the hold has to be counted. With a plain flag, the
// inner screen's end would release the poller while the outer one still lives. The nested scopes
// fix the order of destruction.
TEST_F(PlayerScreenTest, TheAccountSyncWaitsWhileAPlayerScreenLives)
{
    const auto poller = container->read(tavoroProfileSyncPollerProvider);
    EXPECT_FALSE(poller->heldForPlayback());
    {
        PlayerViewModel first(*container);
        EXPECT_TRUE(poller->heldForPlayback());
        {
            PlayerViewModel second(*container);
        }
        EXPECT_TRUE(poller->heldForPlayback()) << "each screen holds once";
    }
    EXPECT_FALSE(poller->heldForPlayback());
}

TEST_F(PlayerScreenTest, HealthMonitorRestsWhileTheScreenPlaysAndHearsOfFailures)
{
    auto &monitor = container->read(playlistHealthMonitorProvider.notifier());
    int probes = 0;
    monitor.setProbeForTesting([&](Credential) -> QCoro::Task<PlaylistHealth> {
        ++probes;
        co_return PlaylistHealth{PlaylistHealthStatus::online, 10, std::nullopt};
    });
    // Gives the monitor a pending probe to begin with. Without it, finding none after the view
    // model is created would prove nothing.
    monitor.onAppResumed();
    ASSERT_TRUE(monitor.hasPendingProbe());
    {
        PlayerViewModel vm(*container);
        EXPECT_FALSE(monitor.hasPendingProbe()) << "no probing while the player is open";
        onEngine = [](FakePlaybackEngine &e, int) { e.failNextOpen(QStringLiteral("HTTP error 404 Not Found")); };
        vm.open(route("movie", "7", "mp4", "Film"));
        ASSERT_TRUE(waitUntil([&] { return !vm.opening(); }, 20s));
        ASSERT_FALSE(vm.errorKey().isEmpty());
        // The probe runs while the screen is still open, so a failure gets through although
        // routine probing is paused. It is waited for because it may run after opening() has
        // dropped.
        EXPECT_TRUE(waitUntil([&] { return probes == 1; }, 2s)) << "a failed start asks the monitor for a probe";
    }
    // The view model is destroyed at the end of the scope above, and that alone must schedule
    // probing again, without a call to close().
    EXPECT_TRUE(monitor.hasPendingProbe()) << "probing resumes when the player closes";
}

// What the card menu's entries do: favourites of the right kind, the series' playable episode,
// stream addresses only with an account, and nothing once the card is gone.
#include "shared/dialog_service.h"
#include "shared/media_card_menu_actions.h"
#include "shared/live_channel_tiles.h"
#include "shared/live_favorite_flows.h"

#include "core/api/xtream_providers.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/history/favorites_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "local_storage_fixture.h"

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::runTask;

namespace {

// Both pushes finish at once, so a task that changes favourites can run to its end in a test
// without a remote.
class NoSync : public TavoroRemoteSyncService {
public:
    QCoro::Task<> pushPreferencesForActiveProfile() override { co_return; }
    QCoro::Task<> pushFavoritesForActiveProfile() override { co_return; }
};

// Stands in for the screen: every action it receives becomes one readable line in calls, so a test
// can compare order and arguments in a single list. Tests feed it through info and resume, and
// read the outcome from calls and infoLoads.
class RecordingHandler : public MediaCardMenuHandler {
public:
    // Only records the request and leaves the favourites set untouched. The tests below depend on
    // this: a live channel never enters the set through this handler.
    QCoro::Task<> toggleLiveFavorite(QString name, qint64 id) override
    {
        calls << QStringLiteral("live-favorite %1 %2").arg(name).arg(id);
        co_return;
    }
    void moveLiveFavoriteToFolder(QString name, qint64 id) override { calls << QStringLiteral("folder %1 %2").arg(name).arg(id); }
    void sendToTv(MediaCardMenuTarget t) override
    {
        // An absent series id is written as -1, so the line keeps its five values whatever the
        // card holds.
        calls << QStringLiteral("send %1 %2 %3 %4 %5")
                     .arg(t.kind).arg(t.id).arg(t.containerExtension).arg(t.lastPositionMs).arg(t.seriesId.value_or(-1));
    }
    void showCastPicker(QString poster, QString url, QString name) override { calls << "cast " + poster + " " + url + " " + name; }
    void openExternalPlayer(QString url) override { calls << "external " + url; }
    void showSnack(QString key) override { calls << "snack " + key; }
    // The load is counted before info is checked, so a failing load counts too. The exception is
    // thrown inside the coroutine and reaches whoever awaits the task.
    QCoro::Task<SeriesInfo> seriesInfo(qint64 seriesId) override
    {
        ++infoLoads;
        if (!info)
            throw std::runtime_error("unreachable");
        SeriesInfo copy = *info;
        // The copy takes the requested id, so one prepared SeriesInfo can answer for any series
        // while info itself stays unchanged.
        copy.series.seriesId = seriesId;
        co_return copy;
    }
    // Ignores the series it is asked about. An empty resume means there is nothing to continue.
    std::optional<SeriesResumeTarget> seriesResumeTarget(qint64, const SeriesInfo &) override { return resume; }

    QStringList calls;
    std::optional<SeriesInfo> info;
    std::optional<SeriesResumeTarget> resume;
    int infoLoads{0};
};

// Without ext the episode has no container extension at all, which is different from an empty one.
Episode episode(const QString &id, qint64 number, std::optional<QString> ext = std::nullopt)
{
    Episode e;
    e.id = id;
    e.episodeNum = number;
    e.containerExtension = ext;
    return e;
}

SeriesInfo twoSeasons()
{
    SeriesInfo info;
    // Season 1 lists episode 2 before episode 1 on purpose: taking the first list entry would give
    // 102, while the tests expect 101, the lowest episode number.
    info.seasons = {Season{1, {episode("102", 2), episode("101", 1, "avi")}}, Season{2, {episode("201", 1, "mkv")}}};
    return info;
}

MediaCardMenuTarget seriesCard(qint64 seriesId)
{
    // The card's own id is 0 and the series is identified by seriesId alone. Its mp4 extension
    // differs from those of the episodes, so a test can tell which of the two was sent.
    return {QStringLiteral("series"), 0, seriesId, QStringLiteral("mp4"), QStringLiteral("Dark"), QStringLiteral("http://img/p.jpg"), 0};
}

// Runs the menu actions against a real provider container in which storage, sync and the screen
// handler are replaced. The container is built together with the fixture, so an override cannot be
// added later; tests that need other overrides build a container of their own.
class CardMenuActions : public tavoro::testing::LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // Comes last, after the base fixture has been set up, because activating the profile
        // already uses storage.
        cells.read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), storage);
    }
    // A separate step rather than part of SetUp, so a test can look at the same card before and
    // after an account exists. The stream addresses expected below are made of these three values.
    void withAccount()
    {
        Credential credential;
        credential.serverUrl = QStringLiteral("http://panel.test:8080");
        credential.username = QStringLiteral("u");
        credential.password = QStringLiteral("p");
        cells.read(credentialProvider.notifier()).set(credential);
    }
    // Runs the action's task to completion, so results can be checked on the next line. A false
    // mounted plays the part of a card that has already left the screen.
    void perform(MediaCardMenuAction action, const MediaCardMenuTarget &target, bool mounted = true)
    {
        runTask(performMediaCardMenuAction(cells, action, target, [mounted] { return mounted; }));
    }

    // Must stay declared before cells: the container holds a plain pointer to it, and members are
    // destroyed in reverse order, so the container goes first.
    LocalStorage storage;
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    // The shared pointer gets a deleter that does nothing, because storage is a member of the
    // fixture and would otherwise be destroyed twice. The handler is shared for real, so tests can
    // read what the container's code reported to it.
    fw::ProviderContainer cells{{localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
                                 tavoroRemoteSyncServiceProvider.overrideWithValue(std::make_shared<NoSync>()),
                                 mediaCardMenuHandlerProvider.overrideWithValue(handler)}};
};

} // namespace

TEST_F(CardMenuActions, FavouriteTogglesTheKindAndIdOfTheCard)
{
    perform(MediaCardMenuAction::favorite, seriesCard(12));
    perform(MediaCardMenuAction::favorite, {QStringLiteral("movie"), 42, std::nullopt, QStringLiteral("mp4"), {}, {}, 0});
    perform(MediaCardMenuAction::favorite, {QStringLiteral("live"), 7, std::nullopt, {}, QStringLiteral("Arte"), {}, 0});
    // Entries are kind and id joined by an underscore, and a movie card is filed under vod.
    // Channel 7 is missing because its toggle went to the handler, which only records.
    EXPECT_EQ(cells.read(favoritesProvider), (QSet<QString>{"series_12", "vod_42"}));
    // channels go through the live screen's toggle (it also forgets the channel's folder)
    EXPECT_EQ(handler->calls, QStringList{"live-favorite Arte 7"});
    EXPECT_TRUE(mediaCardMenuContextFor(cells, seriesCard(12)).isFavorite);
    // The same action a second time takes the favourite away again.
    perform(MediaCardMenuAction::favorite, seriesCard(12));
    EXPECT_FALSE(mediaCardMenuContextFor(cells, seriesCard(12)).isFavorite);
}

TEST_F(CardMenuActions, ALiveFavouriteRemovedAnywhereLeavesItsFolder)
{
    auto &folders = cells.read(liveFavoriteFoldersProvider.notifier());
    const auto news = folders.createFolder(QStringLiteral("News"));
    // The channel has to be a favourite before it is filed, since the folder is expected to last
    // only as long as the favourite does.
    runTask(cells.read(favoritesProvider.notifier()).setFavorite(QStringLiteral("live"), 7, true));
    folders.assign(7, news);
    // the screen's toggle (here the recording handler does not touch the set) keeps the filing
    runTask(toggleLiveFavoriteChannel(cells, QStringLiteral("Arte"), 7));
    EXPECT_EQ(cells.read(liveFavoriteFoldersProvider).folderIdOfStream(7), news);
    // removed: added again later, it starts outside every folder
    runTask(cells.read(favoritesProvider.notifier()).setFavorite(QStringLiteral("live"), 7, false));
    // The handler again changes nothing, so 7 is still outside the set when its folder is looked
    // up.
    runTask(toggleLiveFavoriteChannel(cells, QStringLiteral("Arte"), 7));
    EXPECT_EQ(cells.read(liveFavoriteFoldersProvider).folderIdOfStream(7), std::nullopt);
}

TEST_F(CardMenuActions, TheLiveFamilysFlowsTakeEveryLiveFavouriteAndFolderEntryWhenServed)
{
    // Records under words of its own, "toggle" and "move", so its lines cannot be mistaken for the
    // handler's "live-favorite" and "folder".
    struct Flows : LiveFavoriteFlows {
        QCoro::Task<> toggle(fw::ProviderContainer &, QString name, qint64 id) override
        {
            calls << QStringLiteral("toggle %1 %2").arg(name).arg(id);
            co_return;
        }
        QCoro::Task<> moveToFolder(fw::ProviderContainer &, QString name, qint64 id) override
        {
            calls << QStringLiteral("move %1 %2").arg(name).arg(id);
            co_return;
        }
        QStringList calls;
    };
    auto flows = std::make_shared<Flows>();
    // The recording handler is served here as well, so its empty list at the end proves that the
    // flows take precedence over it and do not merely fill a gap.
    fw::ProviderContainer served{{localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
                                  tavoroRemoteSyncServiceProvider.overrideWithValue(std::make_shared<NoSync>()),
                                  mediaCardMenuHandlerProvider.overrideWithValue(handler),
                                  liveFavoriteFlowsProvider.overrideWithValue(std::shared_ptr<LiveFavoriteFlows>(flows))}};
    const MediaCardMenuTarget arte{QStringLiteral("live"), 7, std::nullopt, {}, QStringLiteral("Arte"), {}, 0};
    runTask(performMediaCardMenuAction(served, MediaCardMenuAction::favorite, arte, [] { return true; }));
    runTask(performMediaCardMenuAction(served, MediaCardMenuAction::moveToFolder, arte, [] { return true; }));
    // Called directly, without the menu, this must reach the same flow, hence the third entry in
    // the expected list.
    runTask(toggleLiveFavoriteChannel(served, QStringLiteral("Arte"), 7));
    EXPECT_EQ(flows->calls, (QStringList{"toggle Arte 7", "move Arte 7", "toggle Arte 7"}));
    EXPECT_TRUE(handler->calls.isEmpty());
}

TEST_F(CardMenuActions, SeriesCardPlaysItsResumeEpisodeOrElseTheFirst)
{
    handler->info = twoSeasons();
    // No resume target is set yet, so the first episode is sent from position 0 with its own
    // extension: 101, avi.
    perform(MediaCardMenuAction::sendToTv, seriesCard(12));
    // The padded id must arrive as plain 201, and the position of 65000 must come from the resume
    // target, as the card itself says 0.
    handler->resume = SeriesResumeTarget{episode("201", 1), QStringLiteral(" 201 "), QStringLiteral("mkv"), 65000, std::nullopt};
    perform(MediaCardMenuAction::sendToTv, seriesCard(12));
    EXPECT_EQ(handler->calls, (QStringList{"send series 101 avi 0 12", "send series 201 mkv 65000 12"}));
}

TEST_F(CardMenuActions, CastStartsAtTheBeginningAndNeedsAnAccount)
{
    const MediaCardMenuTarget movie{QStringLiteral("movie"), 42, std::nullopt, QStringLiteral("mkv"), QStringLiteral("Heat"),
                                    QStringLiteral("http://img/h.jpg"), 90000};
    perform(MediaCardMenuAction::cast, movie);
    perform(MediaCardMenuAction::openExternalPlayer, movie);
    EXPECT_TRUE(handler->calls.isEmpty()); // no account: no address to hand over
    EXPECT_FALSE(mediaCardMenuContextFor(cells, movie).providerActive);

    withAccount();
    EXPECT_TRUE(mediaCardMenuContextFor(cells, movie).providerActive);
    perform(MediaCardMenuAction::cast, movie);
    // A channel has no extension on its card, yet its address ends in .ts and uses the live path
    // instead of movie.
    perform(MediaCardMenuAction::openExternalPlayer, {QStringLiteral("live"), 7, std::nullopt, {}, {}, {}, 0});
    EXPECT_EQ(handler->calls, (QStringList{"cast http://img/h.jpg http://panel.test:8080/movie/u/p/42.mkv Heat",
                                           "external http://panel.test:8080/live/u/p/7.ts"}));
}

TEST_F(CardMenuActions, WithoutAScreenHandlerCastOpensThePickerOverTheWindow)
{
    QObject host;
    DialogService *dialogs = DialogService::instance();
    dialogs->attachHost(&host);
    QList<std::pair<QUrl, QVariantMap>> opened;
    // Answers each request at once with an empty result, so a task waiting for the dialog can go
    // on. The lambda refers to local variables, which is why it is disconnected before the test
    // ends.
    const auto seen = QObject::connect(dialogs, &DialogService::openRequested, [&](int id, const QUrl &url, const QVariantMap &args) {
        opened.append({url, args});
        dialogs->finish(id, {});
    });
    // Has no mediaCardMenuHandlerProvider override, so the default behaviour is what runs. Being a
    // new container, it also needs its own profile and account.
    fw::ProviderContainer bare{{localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
                                tavoroRemoteSyncServiceProvider.overrideWithValue(std::make_shared<NoSync>())}};
    bare.read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), storage);
    const MediaCardMenuTarget movie{QStringLiteral("movie"), 42, std::nullopt, QStringLiteral("mkv"), QStringLiteral("Heat"),
                                    QStringLiteral("http://img/h.jpg"), 90000};
    runTask(performMediaCardMenuAction(bare, MediaCardMenuAction::cast, movie, [] { return true; }));
    EXPECT_TRUE(opened.isEmpty()) << "no account: nothing to cast";

    Credential credential;
    credential.serverUrl = QStringLiteral("http://panel.test:8080");
    credential.username = QStringLiteral("u");
    credential.password = QStringLiteral("p");
    bare.read(credentialProvider.notifier()).set(credential);
    runTask(performMediaCardMenuAction(bare, MediaCardMenuAction::cast, movie, [] { return true; }));
    // Has an account and an address, but without a screen handler it must not open any dialog.
    runTask(performMediaCardMenuAction(bare, MediaCardMenuAction::openExternalPlayer, movie, [] { return true; }));
    // The dialog service is shared by the whole process, so the connection and the local host are
    // taken off it before the first ASSERT, which could leave the test early.
    QObject::disconnect(seen);
    dialogs->attachHost(nullptr);
    ASSERT_EQ(opened.size(), 1) << "only the cast entry opens the picker";
    EXPECT_EQ(opened[0].first, DialogService::componentUrl(QStringLiteral("Cast/CastDevicePicker.qml")));
    EXPECT_EQ(opened[0].second.value(QStringLiteral("streamUrl")), QStringLiteral("http://panel.test:8080/movie/u/p/42.mkv"));
    EXPECT_EQ(opened[0].second.value(QStringLiteral("mediaTitle")), QStringLiteral("Heat"));
    EXPECT_EQ(opened[0].second.value(QStringLiteral("posterUrl")), QStringLiteral("http://img/h.jpg"));
    // The card carries a position of 90000, so 0 shows that it was not passed on.
    EXPECT_EQ(opened[0].second.value(QStringLiteral("startPositionMs")).toLongLong(), 0) << "casting starts at the beginning";
}

// A series id of 0 ends the action before any load. With a valid id, a failed load and an empty
// series end alike: one load, then the same message.
TEST_F(CardMenuActions, UnplayableSeriesSaysSoExceptWithoutAnId)
{
    struct Case {
        const char *name;
        std::optional<SeriesInfo> info;
        qint64 seriesId;
        QStringList calls;
        int loads;
    };
    const std::vector<Case> cases{
        {"no series id: silent", twoSeasons(), 0, {}, 0},
        {"load fails", std::nullopt, 12, {"snack noEpisodesAvailable"}, 1},
        {"no episodes", SeriesInfo{}, 12, {"snack noEpisodesAvailable"}, 1},
    };
    for (const Case &c : cases) {
        // The handler is shared by all cases, so its record and counter start afresh each time.
        handler->calls.clear();
        handler->infoLoads = 0;
        handler->info = c.info;
        perform(MediaCardMenuAction::sendToTv, seriesCard(c.seriesId));
        EXPECT_EQ(handler->calls, c.calls) << c.name;
        EXPECT_EQ(handler->infoLoads, c.loads) << c.name;
    }
}

TEST_F(CardMenuActions, NothingRunsOnceTheCardIsGone)
{
    // A playable series is provided, so the missing load can only be due to the card being gone.
    handler->info = twoSeasons();
    perform(MediaCardMenuAction::sendToTv, seriesCard(12), false);
    perform(MediaCardMenuAction::favorite, seriesCard(12), false);
    EXPECT_TRUE(handler->calls.isEmpty());
    EXPECT_EQ(handler->infoLoads, 0);
    EXPECT_TRUE(cells.read(favoritesProvider).isEmpty());
}

TEST(TvCardMenu, RowsFollowDetailAndFavourite)
{
    const MediaCardMenuTarget movie{QStringLiteral("movie"), 42, std::nullopt, QStringLiteral("mp4"), {}, {}, 0};
    const MediaCardMenuTarget noId{QStringLiteral("movie"), 0, std::nullopt, QStringLiteral("mp4"), {}, {}, 0};
    EXPECT_TRUE(tvMediaCardMenuRows(noId, false, false).empty()); // no long-press menu
    // With id 0 there is nothing to mark as a favourite, so only the detail row is left, and
    // without that the menu is empty.
    ASSERT_EQ(tvMediaCardMenuRows(noId, true, false).size(), 1u);
    const auto rows = tvMediaCardMenuRows(movie, true, true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].action, MediaCardMenuAction::showDetail);
    EXPECT_EQ(rows[1].icon, "heart_broken");
    EXPECT_EQ(rows[1].labelKey, "removeFromFavorites");
    // Without the detail row the favourite row moves up to index 0, so rows must not be addressed
    // by a fixed position.
    EXPECT_EQ(tvMediaCardMenuRows(movie, false, false)[0].icon, "favorite_border");
}

TEST_F(CardMenuActions, FavouriteCornerFollowsOnlyItsOwnChannel)
{
    LiveFavoriteState corner(cells);
    corner.setName(QStringLiteral("Arte"));
    corner.setStreamId(7);
    int changes = 0;
    QObject::connect(&corner, &LiveFavoriteState::isFavoriteChanged, [&] { ++changes; });
    auto &favourites = cells.read(favoritesProvider.notifier());
    // Each of these two shares one half of the key with live channel 7, first the kind and then
    // the id. Neither may raise the signal.
    runTask(favourites.toggle(QStringLiteral("live"), 8));
    runTask(favourites.toggle(QStringLiteral("vod"), 7));
    EXPECT_EQ(changes, 0);
    runTask(favourites.toggle(QStringLiteral("live"), 7));
    EXPECT_TRUE(corner.isFavorite());
    EXPECT_EQ(changes, 1);
    corner.toggle(); // the live screen's toggle
    // The corner hands over its name and stream id, so both must be set before it is toggled.
    EXPECT_EQ(handler->calls, QStringList{"live-favorite Arte 7"});
}

// Live favourites and their folders as the live screen drives them: the toggle that asks for a
// folder only when there are some, moving and dropping into folders with their announcements,
// creating and renaming with the name rules, deleting with its confirmation, the folder bar's
// pills and selection, and the channel menu with pinning and hiding per category.
#include "live_test_support.h"

#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/selected_live_category.h"
#include "core/history/favorites_notifier.h"
#include "features/live/live_category_scope.h"
#include "features/live/live_channel_cells.h"
#include "features/live/live_favorite_actions.h"
#include "features/live/live_favorites_view_model.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>

namespace tavoro::testing {
namespace {

// Answers the dialogs from a script and writes down what was asked.
class ScriptedDialogs : public LiveFavoriteDialogs {
public:
    // Each question is logged before its answer is taken, so a dismissed picker leaves a line too.
    // Folder names appear in the order the caller passed them, as in "pick CNN [News,Sport]
    // current=none". With no co_await inside, the answer is ready as soon as the call returns.
    QCoro::Task<std::optional<LiveFolderPick>> pickFolder(QString channelName, std::optional<QString> current,
                                                          QList<LiveFavoriteFolder> folders) override
    {
        QStringList names;
        for (const auto &f : folders)
            names.append(f.name);
        asked << QStringLiteral("pick %1 [%2] current=%3").arg(channelName, names.join(','), nameOf(folders, current));
        // With nothing left in the script this gives std::nullopt, the same answer as a dismissed
        // picker.
        co_return next(picks);
    }
    // The unnamed second text is ignored, so these tests say nothing about it. The title key tells
    // creating from renaming, and the error key shows why a name is asked for again.
    QCoro::Task<std::optional<QString>> askFolderName(QString titleKey, QString, QString initial, QString errorKey) override
    {
        // The trim only drops the space left by an empty error key: a first question reads "name
        // favoriteFolderNew ''". Spaces within the initial text survive because the quotes enclose
        // them.
        asked << QStringLiteral("name %1 '%2' %3").arg(titleKey, initial, errorKey).trimmed();
        co_return next(names);
    }
    QCoro::Task<bool> confirmDeletion(QString folderName) override
    {
        asked << QStringLiteral("confirm ") + folderName;
        // A confirmation without a scripted answer counts as a refusal, so a deletion happens only
        // where a test has queued true.
        co_return next(confirms).value_or(false);
    }
    // Announcements go into the same list as the questions, so one comparison covers what was said
    // and when. The key is followed by its values joined with a bar, as in "favoriteFolderMoved
    // Arte|News".
    void announce(QString key, QVariantList values) override
    {
        QStringList texts;
        for (const QVariant &v : values)
            texts.append(v.toString());
        asked << key + QLatin1Char(' ') + texts.join('|');
    }

    // Each queue is used from the front, one entry per question of its kind. An entry of
    // std::nullopt is a dismissal and may stand between real answers.
    std::deque<std::optional<LiveFolderPick>> picks;
    std::deque<std::optional<QString>> names;
    std::deque<std::optional<bool>> confirms;
    // The log keeps growing until a test clears it, so an expected list must include the lines of
    // earlier steps or skip them.
    QStringList asked;

private:
    // Taking the front of an empty deque is undefined, so an exhausted queue returns T{} instead.
    // For all three queues that is an empty optional.
    template<typename T>
    static T next(std::deque<T> &queue)
    {
        if (queue.empty())
            return T{};
        T value = queue.front();
        queue.pop_front();
        return value;
    }
    // An empty optional equals no folder id, so it falls through the loop to "none". An id that is
    // not in the list ends there too, and the log does not tell the two apart.
    static QString nameOf(const QList<LiveFavoriteFolder> &folders, const std::optional<QString> &id)
    {
        for (const auto &f : folders)
            if (id == f.id)
                return f.name;
        return QStringLiteral("none");
    }
};

// This is a real answer, "in no folder", and differs from a std::nullopt entry in picks, which
// means that nothing was chosen. The second field is true only when a new folder is asked for.
LiveFolderPick noFolder() { return {std::nullopt, false}; }
LiveFolderPick folder(const QString &id) { return {id, false}; }
LiveFolderPick newFolder() { return {std::nullopt, true}; }

// BBC One (2) and BBC One HD (5) share a category and are shown as one channel under id 5, which
// the menu test relies on. Eurosport is the only channel outside "news".
QList<StreamItem> catalogue()
{
    return {liveChannel(1, "Arte", "news"), liveChannel(2, "BBC One", "news"), liveChannel(3, "CNN", "news"),
            liveChannel(4, "Eurosport", "sport"), liveChannel(5, "BBC One HD", "news")};
}

class LiveFavorites : public LiveCellsFixture {
protected:
    void SetUp() override
    {
        LiveCellsFixture::SetUp();
        // The override puts the scripted dialogs behind the provider the actions ask. The fixture
        // holds the same object, so a test can still queue answers after the container is built.
        makeContainer(catalogue(), {liveFavoriteDialogsProvider.overrideWithValue(std::shared_ptr<LiveFavoriteDialogs>(dialogs))});
    }

    // This returns a copy of the current record. Call it again after each action, since a copy
    // taken earlier does not follow later changes.
    LiveFavoriteFolders record() { return container->read(liveFavoriteFoldersProvider); }
    // Folders made here go straight to the notifier, so no name question lands in the log. The
    // result is the folder's id, which picks, scopes and lookups take instead of its name.
    QString makeFolder(const QString &name) { return container->read(liveFavoriteFoldersProvider.notifier()).createFolder(name).value(); }
    bool favourite(qint64 id) { return livefavorites::isLiveFavorite(*container, id); }
    void run(QCoro::Task<> task) { runTask(std::move(task)); }
    // This is the saved text itself. Comparing it before and after an action shows whether the
    // action changed what is stored, which the record alone would not show.
    QString stored() { return storage->readProfileText(QStringLiteral("live_favorite_folders")); }
    void select(const std::optional<QString> &scope) { container->read(selectedLiveCategoryProvider.notifier()).select(scope); }
    std::optional<QString> selected() { return container->read(selectedLiveCategoryProvider); }

    // Created with the fixture object, so it already exists when SetUp hands it to the container.
    std::shared_ptr<ScriptedDialogs> dialogs{std::make_shared<ScriptedDialogs>()};
    // Stands for a view that is still on screen. Tests pass a lambda returning false in its place
    // to act as a view that has gone.
    LiveViewShown shown{[] { return true; }};
};

TEST_F(LiveFavorites, AddingAsksForAFolderOnlyWhenThereAreSomeAndRemovingLeavesTheFolder)
{
    run(livefavorites::toggleLiveFavoriteChannel(*container, "Arte", 1, shown));
    EXPECT_TRUE(favourite(1));
    EXPECT_TRUE(dialogs->asked.isEmpty()) << "no folder: nothing is asked";

    const QString news = makeFolder("News");
    makeFolder("Sport");
    dialogs->picks = {folder(news)};
    run(livefavorites::toggleLiveFavoriteChannel(*container, "CNN", 3, shown));
    // The whole log is compared, so an announcement after the picker would fail here. Choosing a
    // folder while adding a favourite is silent, unlike moving one, which is announced.
    EXPECT_EQ(dialogs->asked, QStringList{"pick CNN [News,Sport] current=none"}) << "filed quietly";
    EXPECT_EQ(record().folderIdOfStream(3), news);

    // removed, it leaves its folder; added again it starts outside every folder
    run(livefavorites::toggleLiveFavoriteChannel(*container, "CNN", 3, shown));
    EXPECT_FALSE(favourite(3));
    EXPECT_EQ(record().folderIdOfStream(3), std::nullopt);
    dialogs->asked.clear();
    // The one scripted pick was used up above, so the picker gets std::nullopt here and counts as
    // dismissed.
    run(livefavorites::toggleLiveFavoriteChannel(*container, "CNN", 3, shown));
    EXPECT_EQ(dialogs->asked, QStringList{"pick CNN [News,Sport] current=none"});
    EXPECT_TRUE(favourite(3)) << "dismissing the picker keeps the new favourite";

    // ids of 0 or less and a view that is gone
    run(livefavorites::toggleLiveFavoriteChannel(*container, "Nothing", 0, shown));
    EXPECT_FALSE(favourite(0));
    dialogs->asked.clear();
    run(livefavorites::toggleLiveFavoriteChannel(*container, "Eurosport", 4, [] { return false; }));
    // News and Sport exist, so a picker would normally open. The view that has gone suppresses
    // only the question, while the favourite is still stored.
    EXPECT_TRUE(favourite(4));
    EXPECT_TRUE(dialogs->asked.isEmpty()) << "no dialog over a view that is gone";
}

TEST_F(LiveFavorites, MovingAnnouncesTheFilingAndTheSameFolderWritesNothing)
{
    const QString news = makeFolder("News");
    // A folder already exists, so adding with a visible view would open the picker and log a line.
    // The view that is gone keeps the log empty for the cases below.
    run(livefavorites::toggleLiveFavoriteChannel(*container, "Arte", 1, [] { return false; }));

    struct Case {
        const char *name;
        LiveFolderPick pick;
        std::optional<QString> filed;
        QString announced;
    };
    // The cases run in order on the same record: the first files the channel, the second repeats
    // that on the state it left, and the third takes the channel out again.
    const std::vector<Case> cases{
        {"into a folder", folder(news), news, "favoriteFolderMoved Arte|News"},
        {"the folder it is in", folder(news), news, "favoriteFolderMoved Arte|News"},
        {"out of its folder", noFolder(), std::nullopt, "favoriteFolderMovedToRoot Arte"},
    };
    for (const Case &c : cases) {
        dialogs->asked.clear();
        dialogs->picks = {c.pick};
        const QString before = stored();
        run(livefavorites::moveLiveFavoriteToFolder(*container, "Arte", 1, shown));
        EXPECT_EQ(record().folderIdOfStream(1), c.filed) << c.name;
        // The first line of each log is the picker's question, so the announcement is looked for
        // at the end.
        EXPECT_EQ(dialogs->asked.last(), c.announced) << c.name;
        if (std::string(c.name) == "the folder it is in")
            EXPECT_EQ(stored(), before) << "nothing is written";
    }
    // dismissed: nothing changes and nothing is said
    dialogs->asked.clear();
    dialogs->picks = {std::nullopt};
    run(livefavorites::moveLiveFavoriteToFolder(*container, "Arte", 1, shown));
    // The single entry is the picker's question. An announcement would make it two.
    EXPECT_EQ(dialogs->asked.size(), 1);
}

TEST_F(LiveFavorites, NewFolderFromThePickerFilesTheChannelThereAndCancellingReturnsToThePicker)
{
    makeFolder("News");
    run(livefavorites::toggleLiveFavoriteChannel(*container, "Arte", 1, [] { return false; }));
    // The two queues interleave: new folder, name dismissed, picker again, new folder, "Kids". A
    // cancelled name must lead back to the picker, or the second pick and the name "Kids" would
    // never be used.
    dialogs->picks = {newFolder(), newFolder()};
    dialogs->names = {std::nullopt, QString("Kids")};
    run(livefavorites::moveLiveFavoriteToFolder(*container, "Arte", 1, shown));
    EXPECT_EQ(dialogs->asked, (QStringList{"pick Arte [News] current=none", "name favoriteFolderNew ''",
                                           "pick Arte [News] current=none", "name favoriteFolderNew ''",
                                           "favoriteFolderMoved Arte|Kids"}));
    // The name is looked up through the channel's own folder id, so this checks that the folder
    // just created is the one the channel was filed in.
    EXPECT_EQ(record().folderById(record().folderIdOfStream(1))->name, QStringLiteral("Kids"));
}

TEST_F(LiveFavorites, NamesFollowTheRulesAndAClashAsksAgainWithTheEnteredText)
{
    const QString news = makeFolder("News");
    const QString sport = makeFolder("Sport");

    // "news" differs from the existing News only in case and still counts as taken. The second
    // question therefore opens with "news" as its text, and "Late news" is accepted.
    dialogs->names = {QString("news"), QString("Late news")};
    const auto created = runTask(livefavorites::createLiveFavoriteFolder(*container, shown));
    EXPECT_EQ(dialogs->asked, (QStringList{"name favoriteFolderNew ''", "name favoriteFolderNew 'news' favoriteFolderNameTaken"}));
    ASSERT_TRUE(created);
    EXPECT_EQ(record().folders.last().id, *created) << "appended at the end";

    // renaming to its own name in capitals is fine; another folder's name is not
    dialogs->asked.clear();
    dialogs->names = {QString("NEWS")};
    run(livefavorites::renameLiveFavoriteFolder(*container, news, shown));
    EXPECT_EQ(record().folderById(news)->name, QStringLiteral("NEWS"));
    // The dismissal after "sport" ends the repeated asking and leaves the folder with its last
    // accepted name.
    dialogs->names = {QString("sport"), std::nullopt};
    run(livefavorites::renameLiveFavoriteFolder(*container, news, shown));
    // The log was not cleared between the two renames, so the first line belongs to the accepted
    // one. The initial text goes from 'News' to 'NEWS', and then to the refused 'sport'.
    EXPECT_EQ(dialogs->asked, (QStringList{"name favoriteFolderRenameTitle 'News'", "name favoriteFolderRenameTitle 'NEWS'",
                                           "name favoriteFolderRenameTitle 'sport' favoriteFolderNameTaken"}));
    EXPECT_EQ(record().folderById(news)->name, QStringLiteral("NEWS"));
    EXPECT_EQ(record().folders.at(0).id, news) << "a rename keeps the place";
    EXPECT_EQ(record().folderById(sport)->name, QStringLiteral("Sport"));
}

TEST_F(LiveFavorites, ADropFilesTheDraggedChannelAndADeletedFolderChangesNothing)
{
    const QString news = makeFolder("News");
    // Here the folder id comes before the channel id, while moveLiveFavoriteToFolder takes only
    // the name and the channel id. The folder is already known from the drop, so no picker line
    // appears.
    run(livefavorites::assignLiveFavoriteToFolder(*container, "Eurosport", news, 4, shown));
    EXPECT_TRUE(favourite(4)) << "a dropped channel becomes a favourite";
    EXPECT_EQ(record().folderIdOfStream(4), news);
    EXPECT_EQ(dialogs->asked, QStringList{"favoriteFolderMoved Eurosport|News"});

    // the same folder again: nothing written, still announced
    const QString before = stored();
    run(livefavorites::assignLiveFavoriteToFolder(*container, "Eurosport", news, 4, shown));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(dialogs->asked.size(), 2);

    // a folder deleted while the channel was dragged
    run(livefavorites::assignLiveFavoriteToFolder(*container, "Arte", "gone", 1, shown));
    // No folder has the id "gone", so the drop stops before it makes the channel a favourite, and
    // the log stays at the two earlier announcements.
    EXPECT_FALSE(favourite(1));
    EXPECT_EQ(dialogs->asked.size(), 2);
}

TEST_F(LiveFavorites, DeletingAskesFirstKeepsTheChannelsAndLeavesTheDeletedScope)
{
    const QString news = makeFolder("News");
    run(livefavorites::assignLiveFavoriteToFolder(*container, "Arte", news, 1, shown));
    // The folder about to be deleted is the one being shown, so the deletion also has to move the
    // selection elsewhere.
    select(LiveFavoriteScope::categoryIdFor(news));

    dialogs->confirms = {false};
    run(livefavorites::deleteLiveFavoriteFolder(*container, news, shown));
    EXPECT_TRUE(record().hasFolder(news));

    dialogs->confirms = {true};
    run(livefavorites::deleteLiveFavoriteFolder(*container, news, shown));
    // The first log line is the announcement from filing Arte, which mid(1) skips. Both deletions
    // asked, the refused one as well.
    EXPECT_EQ(dialogs->asked.mid(1), (QStringList{"confirm News", "confirm News"}));
    EXPECT_TRUE(record().isEmpty());
    EXPECT_TRUE(favourite(1));
    EXPECT_EQ(record().folderIdOfStream(1), std::nullopt);
    EXPECT_EQ(selected(), livecategory::favorites);
}

TEST_F(LiveFavorites, TheBarListsItsPillsInOrderAndLeavesAFolderASyncRemoved)
{
    LiveFavoritesViewModel vm(*container);
    // Writes each pill as its kind, a star when it is selected, and its name after a colon if it
    // has one. A selected folder reads "folder*:News", while "all", "root" and "new" carry no
    // name.
    const auto kinds = [&] {
        QStringList out;
        for (const QVariant &p : vm.pills()) {
            const QVariantMap m = p.toMap();
            out.append(m.value("kind").toString() + (m.value("selected").toBool() ? "*" : "") +
                       (m.value("name").toString().isEmpty() ? QString() : ":" + m.value("name").toString()));
        }
        return out;
    };
    EXPECT_FALSE(vm.shown());
    select(livecategory::favorites);
    EXPECT_TRUE(vm.shown());
    EXPECT_EQ(kinds(), QStringList{"new"}) << "no folders: only New folder";
    EXPECT_FALSE(vm.dragEnabled());

    // New folder creates and shows the new, empty folder
    dialogs->names = {QString("News")};
    // Without folders the bar holds one pill, so index 0 is New folder here. Once a folder exists,
    // index 0 is all favourites.
    vm.choosePill(0);
    QCoreApplication::processEvents();
    // value(0) yields a default folder when the list is empty, so a failed creation shows up as a
    // failed expectation below instead of an out-of-range access.
    const QString news = record().folders.value(0).id;
    EXPECT_EQ(selected(), LiveFavoriteScope::categoryIdFor(news));
    makeFolder("Sport");
    // The positions matter for choosePill below: 0 is all, 1 News, 2 Sport, 3 the favourites
    // outside every folder and 4 New folder.
    EXPECT_EQ(kinds(), (QStringList{"all", "folder*:News", "folder:Sport", "root", "new"}));
    EXPECT_TRUE(vm.dragEnabled());
    vm.choosePill(3);
    EXPECT_EQ(selected(), LiveFavoriteScope::categoryIdFor(livecategory::rootFolder));
    vm.choosePill(0);
    EXPECT_EQ(selected(), livecategory::favorites);

    // a sync pull that removes the shown folder: back to all favourites after the frame
    vm.choosePill(1);
    LiveFavoriteFolders pulled = record();
    pulled.folders.removeFirst();
    // The changed record is written to storage behind the notifier's back, as a pull would do it.
    // The provider still holds the old one, so it has to be invalidated before it is read again.
    setLiveFavoriteFoldersRaw(*storage, pulled.encode());
    container->invalidate(liveFavoriteFoldersProvider);
    // Reading at once brings the record up to date before the event loop turns. The next check can
    // then see the moment when the folder is gone but the selection has not moved yet.
    container->read(liveFavoriteFoldersProvider);
    EXPECT_EQ(selected(), LiveFavoriteScope::categoryIdFor(news)) << "not while the cells rebuild";
    QCoreApplication::processEvents();
    EXPECT_EQ(selected(), livecategory::favorites);

    // Sport still exists at this point, so it is the provider category, and not a lack of folders,
    // that turns dragging off.
    select(QStringLiteral("news"));
    EXPECT_FALSE(vm.shown());
    EXPECT_FALSE(vm.dragEnabled()) << "no dragging in a provider category";
}

// The keys come in menu order, so tests can check positions as well as presence. The menu is built
// anew on each call and shows the state of that moment.
QStringList menuKeys(LiveFavoritesViewModel &vm, qint64 id, const QString &name)
{
    QStringList out;
    for (const QVariant &e : vm.channelMenu(id, name, {}))
        out.append(e.toMap().value("labelKey").toString());
    return out;
}

TEST_F(LiveFavorites, TheChannelMenuPinsAndHidesOnlyInsideAProviderCategory)
{
    LiveFavoritesViewModel vm(*container);
    select(QStringLiteral("news"));
    settle(liveCategoryChannelsProvider(QStringLiteral("news")));
    const QStringList shared{"playerSendToTv", "actionOpenExternalPlayer"};
    EXPECT_EQ(menuKeys(vm, 2, "BBC One"), QStringList({"addToFavorites", "livePinChannel", "liveHideChannel"}) + shared);

    // The entry is looked up in a freshly built menu, so asking for "livePinChannel" on a pinned
    // channel fails. FAIL returns without a value, which is why the lambda returns void, and it
    // leaves only the lambda, not the test.
    const auto choose = [&](qint64 id, const QString &name, const QString &key) {
        const QVariantList entries = vm.channelMenu(id, name, {});
        for (const QVariant &e : entries)
            if (e.toMap().value("labelKey") == key)
                return vm.chooseChannelEntry(e.toMap(), id, name, {});
        FAIL() << "no entry " << key.toStdString();
    };
    const auto shownIds = [&] { return ids(settle(liveStreamsProvider(QStringLiteral("news")))); };
    ASSERT_FALSE(shownIds().contains(2)) << "BBC One and BBC One HD show as one channel";
    choose(1, "Arte", "livePinChannel");
    EXPECT_EQ(shownIds().first(), 1);
    EXPECT_EQ(menuKeys(vm, 1, "Arte").at(1), QStringLiteral("liveUnpinChannel"));
    // another device pinned the plain source: the merged channel shows pinned, on top
    container->read(liveChannelArrangementProvider.notifier()).pin("news", 2);
    // The newest pin comes first, so the stored pins are 2, 1. Id 2 is a source of the channel
    // shown as 5, and the list therefore begins 5, 1.
    EXPECT_EQ(shownIds().mid(0, 2), (QList<qint64>{5, 1}));
    EXPECT_EQ(menuKeys(vm, 5, "BBC One HD").at(1), QStringLiteral("liveUnpinChannel"));
    choose(3, "CNN", "livePinChannel");
    EXPECT_EQ(shownIds().mid(0, 3), (QList<qint64>{3, 5, 1})) << "the newest pin goes on top";

    // hiding a pinned channel unpins it too, in that category only
    choose(3, "CNN", "liveHideChannel");
    EXPECT_FALSE(shownIds().contains(3));
    const LiveChannelArrangement arrangement = container->read(liveChannelArrangementProvider);
    // Hiding took 3 out of the pins 3, 2, 1. What remains is the pinned source 2, not the shown id
    // 5.
    EXPECT_EQ(arrangement.pinnedIn("news"), (QList<qint64>{2, 1}));
    ASSERT_EQ(arrangement.hidden.size(), 1);
    EXPECT_EQ(arrangement.hidden.first().name, QStringLiteral("CNN"));
    choose(1, "Arte", "liveUnpinChannel");
    // unpinning a merged channel unpins every one of its sources
    choose(5, "BBC One HD", "liveUnpinChannel");
    // Only source 2 was still pinned, while the entry was chosen on 5. The pin goes away only if
    // unpinning looks at all sources of the channel.
    EXPECT_TRUE(container->read(liveChannelArrangementProvider).pinnedIn("news").isEmpty());
    // hiding it stores the shown source, yet the whole merged channel leaves the category
    choose(5, "BBC One HD", "liveHideChannel");
    // Of 1, 2, 3 and 5 in this category, CNN was hidden earlier and BBC One HD just now. BBC One
    // must not reappear in place of its HD source, so Arte is left alone.
    EXPECT_EQ(shownIds(), QList<qint64>{1});

    // the favourite entry, and the folder entry only for a favourite with folders
    choose(1, "Arte", "addToFavorites");
    EXPECT_TRUE(favourite(1));
    EXPECT_FALSE(menuKeys(vm, 1, "Arte").contains("favoriteFolderMove"));
    makeFolder("News");
    EXPECT_EQ(menuKeys(vm, 1, "Arte").mid(0, 2), (QStringList{"removeFromFavorites", "favoriteFolderMove"}));
    // Folders exist now, but Eurosport is no favourite. Arte before makeFolder was the opposite
    // case, and both conditions are needed for the entry.
    EXPECT_FALSE(menuKeys(vm, 4, "Eurosport").contains("favoriteFolderMove"));

    // no arrangement in the favourites scopes
    select(livecategory::favorites);
    EXPECT_EQ(menuKeys(vm, 1, "Arte"), QStringList({"removeFromFavorites", "favoriteFolderMove"}) + shared);
}

} // namespace
} // namespace tavoro::testing

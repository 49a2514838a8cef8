// One more app instance for the sync tests: its own data folder, the account cells, the sync
// service and poller on a fake clock, driven by JSON lines on standard input. Each command is
// answered by one JSON line: {"ok": true, ...} or {"ok": false, "error": text}.
#include "core/profile_switch/active_profile_session.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/history/favorites_notifier.h"
#include "core/history/favorites_store.h"
#include "core/history/history_sync.h"
#include "core/history/watch_history_store.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/recent_items.h"
#include "core/profiles/active_profile.h"
#include "framework/clock.h"
#include "framework/secret_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

using namespace tavoro;

namespace {

// The whole app instance, driven through handle(). Storage, cells and poller are empty until the
// init command fills them, so init has to be the first command; the other commands use them
// without checking.
struct Agent {
    // Borrowed from main, which owns the clock and declares it before the agent, so it outlives
    // it.
    fw::FakeClock *clock{nullptr};
    std::shared_ptr<LocalStorage> storage;
    std::unique_ptr<fw::ProviderContainer> cells;
    std::shared_ptr<TavoroProfileSyncPoller> poller;
    // Filled by the poller's hook and never emptied, so state() reports each deletion seen since
    // the start of the process.
    QStringList deletedNotices;

    // Reads the provider on each call and needs the cells. The cast gives null unless the provider
    // holds a BackendSyncService, which is why init installs the override.
    std::shared_ptr<BackendSyncService> service() const
    {
        return std::dynamic_pointer_cast<BackendSyncService>(cells->read(tavoroRemoteSyncServiceProvider));
    }

    // Lets replies arrive and started work finish before the next command.
    void settle() const
    {
        // Measures real time. The fake clock stands still in here, so a limit taken from it would
        // never run out.
        QElapsedTimer t;
        t.start();
        int quiet = 0;
        // Four idle passes in a row are needed, because one finished request can lead to another a
        // moment later: idle, idle, busy, idle counts 1, 2, 0, 1. After 8 seconds of real time it
        // gives up without an error, so a request that never gets its answer does not block the
        // agent for good.
        while (quiet < 4 && t.elapsed() < 8000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
            // Either part may still be missing before init; a missing one counts as idle.
            const bool busy = (poller && poller->isTicking()) || (cells && service()->isBusy());
            quiet = busy ? 0 : quiet + 1;
        }
    }

    // Apart from the deletion notices, this is read from storage and not from the cells, so a test
    // sees what was really written. Nothing is changed or sent.
    QJsonObject state() const
    {
        QJsonArray profiles;
        for (const ViewerProfile &p : storage->getViewerProfiles())
            profiles.append(p.name);
        QJsonArray favorites;
        for (const QString &key : FavoritesStore(*storage).allFavorites())
            favorites.append(key);
        QJsonObject history;
        // Keyed by type and id with the position as value, such as movie_5 with 600000, so a test
        // can look up one title whatever its place in the history.
        for (const QVariantMap &e : WatchHistoryStore(*storage).getWatchHistory())
            history.insert(e.value(historyfield::type).toString() + QLatin1Char('_') + e.value(historyfield::id).toString(),
                           e.value(historyfield::lastPositionMs).toDouble());
        QJsonArray dirty;
        for (const QString &id : HistorySync(*storage).getDirtyRemoteProfileIds())
            dirty.append(id);
        // the favourite folders by name, and each filed channel with its folder's name
        const LiveFavoriteFolders record = LiveFavoriteFolders::decode(getLiveFavoriteFoldersRaw(*storage));
        QJsonArray folders;
        for (const LiveFavoriteFolder &f : record.folders)
            folders.append(f.name);
        QJsonObject filed;
        for (const auto &[stream, folder] : record.assignments)
            filed.insert(QString::number(stream), record.folderById(folder)->name);
        // pinned lists as "category:id,id", hidden channels as "category/id" newest first
        const LiveChannelArrangement arrangement = LiveChannelArrangement::decode(getLiveChannelArrangementRaw(*storage));
        QJsonArray pinned;
        // Pinned ids keep their order, since it is part of what is synced: 5 and then 3 in sport
        // gives "sport:5,3".
        for (const auto &[category, ids] : arrangement.pinned) {
            QStringList texts;
            for (qint64 id : ids)
                texts.append(QString::number(id));
            pinned.append(category + QLatin1Char(':') + texts.join(QLatin1Char(',')));
        }
        QJsonArray hiddenChannels;
        for (const HiddenLiveChannel &h : arrangement.hidden)
            hiddenChannels.append(h.category + QLatin1Char('/') + QString::number(h.id));
        // A QSet has no fixed order, so the ids are sorted to let two devices be compared. They
        // sort as text: "18" comes before "9".
        const auto sorted = [](const QSet<QString> &ids) {
            QStringList list(ids.cbegin(), ids.cend());
            list.sort();
            return QJsonArray::fromStringList(list);
        };
        const auto active = storage->getActiveViewerProfile();
        // With no active profile the name is an empty string, so the key is present in each
        // answer.
        return {{"profiles", profiles},
                {"active", active ? active->name : QString()},
                {"deletedNotices", QJsonArray::fromStringList(deletedNotices)},
                {"pinned", pinned},
                {"hiddenChannels", hiddenChannels},
                {"hiddenLive", sorted(getHiddenLiveCategoryIds(*storage))},
                {"hiddenVod", sorted(getHiddenVodCategoryIds(*storage))},
                {"hiddenSeries", sorted(getHiddenSeriesCategoryIds(*storage))},
                {"folders", folders},
                {"filed", filed},
                {"favorites", favorites},
                {"history", history},
                {"recent_vod", getRecentCategoryIds(*storage, QStringLiteral("vod")).join(QLatin1Char(','))},
                {"dirty", dirty}};
    }

    // Runs one command. The command is taken by value because the coroutine may be suspended, and
    // its frame then keeps its own copy. An empty object means success without data, since main
    // adds the ok flag; a failure is thrown and main turns it into the error answer.
    QCoro::Task<QJsonObject> handle(QJsonObject cmd)
    {
        const QString name = cmd.value("cmd").toString();
        if (name == QLatin1String("init")) {
            // Storage is opened on the given folder before the LocalStorage object and the cells
            // built on it exist. An agent started again on the same folder finds what the earlier
            // one wrote.
            co_await LocalStorage::init(cmd.value("dir").toString());
            storage = std::make_shared<LocalStorage>();
            cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
                localStorageProvider.overrideWithValue(storage),
                tavoroBackendBaseUrlProvider.overrideWithValue(cmd.value("backend").toString()), backendSyncServiceOverride()});
            poller = cells->read(tavoroProfileSyncPollerProvider);
            // The hook holds a pointer to this agent, so the agent must stay in place for as long
            // as the poller can call it.
            poller->setHooks({.activeProfileDeleted = [this](const QString &name) { deletedNotices.append(name); }});
            co_return {};
        }
        if (name == QLatin1String("login")) {
            co_await cells->read(backendSessionProvider.notifier()).login(cmd.value("email").toString(), cmd.value("password").toString());
            // Needs the session from the login just above, and brings the account's profiles into
            // local storage.
            co_await service()->hydrateRemoteProfiles();
            // The profiles were written to storage behind the cell's back, so a list it had read
            // earlier is dropped.
            cells->invalidate(viewerProfilesProvider);
            co_return {};
        }
        if (name == QLatin1String("activate")) {
            // Tests know profiles by name, as the ids differ from run to run. The first match
            // wins, and a name not yet pulled from the account is an error.
            for (const ViewerProfile &p : storage->getViewerProfiles()) {
                if (p.name == cmd.value("name").toString()) {
                    ActiveProfileSession(*cells).activate(p.id);
                    co_return {};
                }
            }
            throw std::runtime_error("no such profile");
        }
        if (name == QLatin1String("startPoller")) {
            poller->start();
            // Work that the start sets off is finished before the answer goes out, so the next
            // command meets a quiet agent.
            settle();
            co_return {};
        }
        if (name == QLatin1String("favorite")) {
            // Without "on" the favourite is added; only an explicit false removes it. No push is
            // called here, unlike in the branches below, so settle() waits for what the notifier
            // set going.
            co_await cells->read(favoritesProvider.notifier())
                .setFavorite(cmd.value("type").toString(), cmd.value("id").toInteger(), cmd.value("on").toBool(true));
            settle();
            co_return {};
        }
        if (name == QLatin1String("watch")) {
            WatchHistoryStore history(*storage);
            const QString type = cmd.value("type").toString();
            const qint64 id = cmd.value("id").toInteger();
            // The entry is made first, because the progress below belongs to the entry with the
            // same type and id.
            co_await history.addToHistory(type, id, cmd.value("name").toString());
            const double position = cmd.value("positionMs").toDouble();
            const double duration = cmd.value("durationMs").toDouble();
            // Progress is a fraction: 600000 of 6000000 ms gives 0.1. An absent or zero duration
            // gives 0 instead of a division by zero.
            co_await history.updateProgress(type, id, duration > 0 ? position / duration : 0, qint64(position), qint64(duration));
            co_await service()->pushHistoryForActiveProfile();
            co_return {};
        }
        if (name == QLatin1String("pref")) {
            // The order is kept: "12,7" is stored as 12 and 7, and state() joins it to "12,7"
            // again.
            setRecentCategoryIds(*storage, QStringLiteral("vod"), cmd.value("value").toString().split(QLatin1Char(',')));
            co_await service()->pushPreferencesForActiveProfile();
            co_return {};
        }
        if (name == QLatin1String("folder")) {
            // the folder is named by its name; the change is pushed as the live screen pushes it
            auto &folders = cells->read(liveFavoriteFoldersProvider.notifier());
            // Throws on an unknown name, so a test that names a folder this device has not
            // received yet fails at once and nothing is pushed.
            const auto byName = [&](const QString &folderName) {
                for (const LiveFavoriteFolder &f : folders.state().folders)
                    if (f.name == folderName)
                        return f.id;
                throw std::runtime_error("no such folder");
            };
            const QString op = cmd.value("op").toString();
            if (op == QLatin1String("create"))
                folders.createFolder(cmd.value("name").toString());
            else if (op == QLatin1String("rename"))
                folders.renameFolder(byName(cmd.value("name").toString()), cmd.value("to").toString());
            else if (op == QLatin1String("delete"))
                folders.deleteFolder(byName(cmd.value("name").toString()));
            else if (op == QLatin1String("assign"))
                folders.assign(cmd.value("stream").toInteger(), byName(cmd.value("name").toString()));
            else
                throw std::runtime_error("unknown folder change");
            co_await service()->pushPreferencesForActiveProfile();
            co_return {};
        }
        if (name == QLatin1String("folderMove")) {
            auto &folders = cells->read(liveFavoriteFoldersProvider.notifier());
            // An unknown name is no error here: nothing moves and the push still runs. Positions
            // count from 0, so moving Kids to 0 puts it first.
            for (const LiveFavoriteFolder &f : folders.state().folders)
                if (f.name == cmd.value("name").toString())
                    folders.moveFolder(f.id, cmd.value("to").toInt());
            co_await service()->pushPreferencesForActiveProfile();
            co_return {};
        }
        if (name == QLatin1String("arrange")) {
            // pin, unpin, hide or show a channel in a category, as the channel menu and settings do
            auto &arrangement = cells->read(liveChannelArrangementProvider.notifier());
            const QString op = cmd.value("op").toString();
            const QString category = cmd.value("category").toString();
            const qint64 stream = cmd.value("stream").toInteger();
            if (op == QLatin1String("pin"))
                arrangement.pin(category, stream);
            else if (op == QLatin1String("unpin"))
                arrangement.unpin(category, {stream});
            else if (op == QLatin1String("hide"))
                arrangement.hide({category, category, stream, QStringLiteral("Channel %1").arg(stream)}, {stream});
            else if (op == QLatin1String("show"))
                arrangement.unhide(category, stream);
            else
                throw std::runtime_error("unknown arrangement change");
            co_await service()->pushPreferencesForActiveProfile();
            co_return {};
        }
        if (name == QLatin1String("hideCategory")) {
            const QString kind = cmd.value("kind").toString();
            // Each kind other than vod and series, a missing one included, means live.
            const auto &provider = kind == QLatin1String("vod") ? hiddenVodCategoryIdsProvider
                                   : kind == QLatin1String("series") ? hiddenSeriesCategoryIdsProvider
                                                                      : hiddenLiveCategoryIdsProvider;
            // A toggle, not a set: the same command sent a second time shows the category again.
            cells->read(provider.notifier()).toggle(cmd.value("id").toString());
            co_await service()->pushPreferencesForActiveProfile();
            co_return {};
        }
        if (name == QLatin1String("createProfile")) {
            ViewerProfile p;
            p.id = ViewerProfile::newId();
            p.name = cmd.value("name").toString();
            p.emoji = QStringLiteral("a03");
            // Stored locally under its own new id before the account hears of it. The profile is
            // not made active.
            storage->upsertViewerProfile(p);
            co_await service()->saveProfileToAccount(p);
            co_return {};
        }
        if (name == QLatin1String("advance")) {
            // in one-second steps, so every timer due on the way fires at its time
            const qint64 total = cmd.value("ms").toInteger();
            for (qint64 done = 0; done < total; done += 1000) {
                // 2500 ms becomes steps of 1000, 1000 and 500. The settle after each step lets
                // requests started by a timer finish before the clock moves on.
                clock->advance(std::chrono::milliseconds(std::min<qint64>(1000, total - done)));
                settle();
            }
            co_return {};
        }
        if (name == QLatin1String("state"))
            co_return state();
        // Also reached by a line without "cmd" or one that is not valid JSON, because both give an
        // empty name.
        throw std::runtime_error("unknown command");
    }
};

void reply(QJsonObject answer)
{
    // Compact JSON has no line breaks, so one answer is exactly one line. std::endl also flushes;
    // without that the answer could sit in the buffer while the reader waits for it.
    std::cout << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString() << std::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    fw::ScopedFakeClock clock;
    fw::MemorySecretStore secrets;
    // The store is a local object known by its address, so it is taken out again before main
    // returns.
    fw::SecretStore::setInstance(&secrets);
    Agent agent;
    agent.clock = &*clock;
    std::string line;
    // Blocks between commands, and no events are handled meanwhile, so the agent moves only while
    // a command runs. Closing its standard input ends the loop and leads to the orderly shutdown
    // below.
    while (std::getline(std::cin, line)) {
        const QJsonObject cmd = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        bool done = false;
        // The lambda captures nothing on purpose: the closure is gone after this statement while
        // the coroutine may still run, whereas parameters live in its frame. The two references
        // stay valid because the loop below waits for the end.
        [](Agent &agent, QJsonObject cmd, bool &done) -> QCoro::Task<> {
            QJsonObject answer;
            try {
                answer = co_await agent.handle(cmd);
                answer.insert("ok", true);
            } catch (const std::exception &e) {
                answer = {{"ok", false}, {"error", QString::fromUtf8(e.what())}};
            }
            reply(answer);
            // Set after the reply, so the next line is not read before this one has its answer.
            done = true;
        }(agent, cmd, done);
        // The command may be waiting for network replies, which arrive only while events are
        // handled.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    // Users go before what they use: the poller, the cells, the storage beneath them, and last the
    // secret store.
    agent.poller.reset();
    agent.cells.reset();
    LocalStorage::shutdown();
    fw::SecretStore::setInstance(nullptr);
    return 0;
}

/*
 * Checks how local preferences are compared with the account's copy: what counts as pending, what
 * is uploaded, and whether a downloaded value replaces, merges with or loses to the local one.
 * Everything turns on the stored sync state, a JSON text with hashes per key.
 * refreshPendingPreferenceChanges() takes the first value it sees as the baseline and stamps later
 * differences with the fixture's clock; applyBackendPreferences() weighs the account's time
 * against that stamp and returns the keys that the account still lacks. A test must therefore
 * record the baseline before it makes its local change, or the change itself becomes the baseline.
 */
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/preference_sync/preference_sync.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/refresh_preferences.h"
#include "core/sports/sports_interests.h"
#include "core/storage/preference_keys.h"
#include "history_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;
using tavoro::testing::HistoryFixture;
using tavoro::testing::runTask;

namespace {

class PreferenceSyncTest : public HistoryFixture {
protected:
    // Keeps the order of the list, which the equality checks on pushed keys depend on.
    QStringList keysOf(const QList<BackendPreference> &list) const
    {
        QStringList out;
        for (const auto &p : list)
            out << p.key;
        return out;
    }
    // Reads by the full key, profile prefix included, so it can look into a profile other than the
    // active one. A missing or non-text value gives an empty string.
    QString stateText(const QString &profile = QStringLiteral("p1")) const
    {
        const auto v = storage.readPreference("profile:" + profile + ":preference_sync_state");
        return v ? v->toText().value_or(QString()) : QString();
    }
    QDateTime at(qint64 ms) const { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }
    void setLayout(const QString &text) { storage.writeProfileText(prefkeys::homeSectionLayout, text); }

    // The fixture's storage belongs to the base class, so it is constructed before this member and
    // destroyed after it.
    PreferenceSync sync{storage};
};

TEST_F(PreferenceSyncTest, ValueHashesAreStoredAsSignedDecimals)
{
    // This and the next line are the same 64 bits, read first as signed and then as unsigned. The
    // signed form is the one written to the state.
    EXPECT_EQ(PreferenceSync::_preferenceValueHash("abc"), -281561271495081101LL);
    EXPECT_EQ(quint64(PreferenceSync::_preferenceValueHash("abc")), 0xfc17b183ee074373ULL);
    EXPECT_EQ(PreferenceSync::_preferenceValueHash(""), -5808579962898102051LL);
    // The bytes are a single emoji. If it were flattened to a question mark before hashing, two
    // different values would look equal.
    EXPECT_NE(PreferenceSync::_preferenceValueHash(QString::fromUtf8("\xF0\x9F\x8E\xAC")), PreferenceSync::_preferenceValueHash("?"));

    sync.markPreferencesSynced({{prefkeys::homeSectionLayout, "abc", {}}, {prefkeys::liveFavoriteFolders, "", {}}});
    // Right after a sync both numbers of a record are the hash of the synced value, and no time is
    // stored.
    EXPECT_TRUE(stateText().contains(R"("home_section_layout":{"s":-281561271495081101,"o":-281561271495081101})"));
    EXPECT_TRUE(stateText().contains(R"("live_favorite_folders":{"s":-5808579962898102051,"o":-5808579962898102051})"));
    const PreferenceSyncState state = sync._readPreferenceSyncState();
    // The number has 18 digits, more than a double can hold exactly (about 9 * 10^15), so reading
    // it as an ordinary JSON double would change the last digits.
    EXPECT_EQ(state.records.value(prefkeys::homeSectionLayout).synced, -281561271495081101LL) << "every digit survives a read";
    // The records are looked up by key, so the order in which keys were marked is kept in a list
    // of its own.
    EXPECT_EQ(state.order, (QStringList{prefkeys::homeSectionLayout, prefkeys::liveFavoriteFolders}));
}

TEST_F(PreferenceSyncTest, WithoutSyncStateNothingIsPendingAndOnlyGroupsGoUp)
{
    const auto snapshot = sync.getBackendPreferencesSnapshot();
    // The size is asserted, not just expected, because first() and last() need a list that is not
    // empty. A new synced preference changes this number.
    ASSERT_EQ(snapshot.size(), 29);
    EXPECT_EQ(snapshot.first().key, "tmdb_lang");
    EXPECT_EQ(snapshot.last().key, "history_metadata");
    // With no state to compare against, ordinary preferences are not uploaded, so a fresh device
    // does not push its values over the account's. These three go up regardless.
    EXPECT_EQ(keysOf(sync.preferencesToPush(snapshot)), (QStringList{"sports_watches", "genre_affinity", "history_metadata"}));

    setLayout("changed");
    // The same calls that left the layout out above now include it, because its value differs from
    // the one seen then.
    EXPECT_TRUE(keysOf(sync.preferencesToPush(sync.getBackendPreferencesSnapshot())).contains(prefkeys::homeSectionLayout));
}

TEST_F(PreferenceSyncTest, ChangingBackRemovesThePendingMark)
{
    setLayout("a");
    // The first refresh only records "a" as the baseline; the second one, after the write of "b",
    // finds the difference.
    sync.refreshPendingPreferenceChanges();
    setLayout("b");
    auto pending = sync.refreshPendingPreferenceChanges();
    ASSERT_TRUE(pending.contains(prefkeys::homeSectionLayout));
    // The stamp is the time of the refresh that noticed the change. The clock has not moved since
    // the write, so the two are equal here.
    EXPECT_EQ(pending.value(prefkeys::homeSectionLayout), now());
    EXPECT_TRUE(stateText().contains("\"t\":"));
    advance(1000);
    // If each refresh renewed the stamp, an old local change would keep looking newer than the
    // account's copy.
    EXPECT_EQ(sync.refreshPendingPreferenceChanges().value(prefkeys::homeSectionLayout), now() - 1000) << "first seen time stays";
    setLayout("a");
    // Pending is decided by comparing values, not by counting writes, so going back to "a" clears
    // the mark and its stored time.
    EXPECT_TRUE(sync.refreshPendingPreferenceChanges().isEmpty());
    EXPECT_FALSE(stateText().contains("\"t\":"));
}

TEST_F(PreferenceSyncTest, NewerLocalChangesWinOverDownloads)
{
    setLayout("a");
    sync.refreshPendingPreferenceChanges();
    setLayout("local");
    // The clock stands still until the refresh below, so this is exactly the time that gets
    // recorded for the change.
    const qint64 changed = now();
    sync.refreshPendingPreferenceChanges();

    // One millisecond older than the local change is enough for the download to lose.
    auto skipped = runTask(sync.applyBackendPreferences({{prefkeys::homeSectionLayout, "remote", at(changed - 1)}}));
    EXPECT_EQ(skipped, QSet<QString>{prefkeys::homeSectionLayout});
    skipped = runTask(sync.applyBackendPreferences({{prefkeys::homeSectionLayout, "remote", std::nullopt}}));
    EXPECT_EQ(skipped, QSet<QString>{prefkeys::homeSectionLayout}) << "no account time never overwrites";
    EXPECT_EQ(storage.readProfileText(prefkeys::homeSectionLayout), "local");

    // On equal times the account wins, so the boundary lies between changed - 1 and changed.
    skipped = runTask(sync.applyBackendPreferences({{prefkeys::homeSectionLayout, "remote", at(changed)}}));
    EXPECT_TRUE(skipped.isEmpty());
    EXPECT_EQ(storage.readProfileText(prefkeys::homeSectionLayout), "remote");
    EXPECT_TRUE(sync.refreshPendingPreferenceChanges().isEmpty()) << "the applied value is the new baseline";
}

TEST_F(PreferenceSyncTest, FavouriteFoldersAreMergedAndAMergeTheAccountLacksStaysPending)
{
    // Builds the encoded folder list with one folder, f1, and optionally a deletion that carries
    // the same time as the folder.
    const auto folders = [](const QString &name, qint64 at, const QString &deleted = {}) {
        LiveFavoriteFolders r;
        r.folders.append({QStringLiteral("f1"), name, at});
        if (!deleted.isEmpty())
            r.deletedAt.insert(deleted, at);
        return r.encode();
    };
    setLiveFavoriteFoldersRaw(storage, folders("News", 100));
    sync.refreshPendingPreferenceChanges();
    // renamed here later than the account's other change, with no account time at all
    setLiveFavoriteFoldersRaw(storage, folders("Headlines", 300));
    // A layout without an account time is refused outright, but folders are merged one by one by
    // their own times: f1 renamed at 300 beats the account's copy from 100.
    auto skipped = runTask(sync.applyBackendPreferences({{prefkeys::liveFavoriteFolders, folders("News", 100, "f2"), std::nullopt}}));
    const LiveFavoriteFolders merged = LiveFavoriteFolders::decode(getLiveFavoriteFoldersRaw(storage));
    // value(0) gives a default folder when the list is empty, so a lost folder shows up as a
    // failed comparison and not as a crash.
    EXPECT_EQ(merged.folders.value(0).name, QStringLiteral("Headlines"));
    EXPECT_TRUE(merged.deletedAt.contains(QStringLiteral("f2"))) << "the account's deletion is kept";
    EXPECT_EQ(skipped, QSet<QString>{prefkeys::liveFavoriteFolders}) << "goes up at once";
    EXPECT_TRUE(sync.refreshPendingPreferenceChanges().contains(prefkeys::liveFavoriteFolders));

    // the account then holds the merge: in step, nothing pending
    skipped = runTask(sync.applyBackendPreferences({{prefkeys::liveFavoriteFolders, merged.encode(), at(now())}}));
    // The downloaded text is the local merge itself, so the account lacks nothing and the key is
    // not returned.
    EXPECT_TRUE(skipped.isEmpty());
    EXPECT_TRUE(sync.refreshPendingPreferenceChanges().isEmpty());
}

TEST_F(PreferenceSyncTest, DownloadedValuesAreReadTheWayEachPreferenceNeeds)
{
    // Local values are stored first, so that the blank affinity and the second watch list below
    // have something to be weighed against.
    storage.writeProfilePreference(prefkeys::genreAffinity, BoxValue("{\"drama\":3}"));
    storage.writeProfilePreference(prefkeys::sportsWatches, BoxValue(R"({"w":[{"s":"nba","c":"NBA","t":[],"f":"nba:1","a":1000}],"r":[]})"));
    // None of these entries carries an account time. They are applied all the same, because no
    // local change has been recorded as pending.
    runTask(sync.applyBackendPreferences({
        {prefkeys::appAppearanceMode, "  ClAiR ", {}},
        {prefkeys::genreAffinity, "   ", {}},
        {prefkeys::sportsWatches,
         R"({"w":[{"s":"nfl","f":"nfl:2","a":2000},{"s":"nba","f":"nba:1","a":500}],"r":[{"l":"c","k":"nba","a":1500}]})", {}},
        {QStringLiteral("hidden_live_category_ids"), "3, 1,,2", {}},
        {prefkeys::liveStreamExt, "mp4", {}},
        {QStringLiteral("unknown_key"), "x", {}},
    }));
    // The mode is read with spaces and letter case ignored, and "clair" is accepted as a name for
    // light.
    EXPECT_EQ(getAppAppearanceMode(storage), AppAppearanceMode::light);
    // A blank download does not wipe the stored affinity.
    EXPECT_EQ(getGenreAffinity(storage), QStringLiteral("{\"drama\":3}"));
    const SportsInterests merged = SportsInterests::decode(getSportsWatchesRaw(storage));
    // Watches are joined by fixture and come out newest first: nfl:2 at 2000, then nba:1 at 1000.
    // The size is asserted because the lines below index into the list.
    ASSERT_EQ(merged.watches().size(), 2);
    EXPECT_EQ(merged.watches()[0].fixtureKey, "nfl:2");
    EXPECT_EQ(merged.watches()[0].atMs, 2000);
    EXPECT_EQ(merged.watches()[1].fixtureKey, "nba:1");
    EXPECT_EQ(merged.watches()[1].atMs, 1000) << "the newer of the two copies of a watch";
    ASSERT_EQ(merged.resets().size(), 1);
    // The reset from 1500 is carried over from the account beside the older nba:1 watch, which
    // stays in the list.
    EXPECT_EQ(merged.resets()[0].atMs, 1500);
    // Items are trimmed and the empty one between the two commas is dropped.
    EXPECT_EQ(getHiddenLiveCategoryIds(storage), (QSet<QString>{"1", "2", "3"}));
    EXPECT_EQ(storage.readPreference(prefkeys::liveStreamExt)->toText(), "ts");
}

TEST_F(PreferenceSyncTest, AnotherProfilesSyncLeavesDeviceValuesAlone)
{
    setAppAppearanceMode(storage, AppAppearanceMode::dark);
    sync.refreshPendingPreferenceChanges();
    // The first two keys hold for the whole device, the last one belongs to a profile. Only the
    // last may be written while p2 is synced behind p1.
    const QList<BackendPreference> downloaded{{prefkeys::appAppearanceMode, "light", {}},
                                              {prefkeys::vodCategoryOrderIds, R"(["9","8"])", {}},
                                              {prefkeys::homeSectionLayout, "p2 layout", {}}};
    // The lambda is a coroutine that captures by reference. That holds because runTask finishes it
    // before the enclosing statement ends and the closure is destroyed.
    const auto skipped = runTask(storage.withProfileScope(QStringLiteral("p2"), [&](LocalStorage &scoped) -> QCoro::Task<QSet<QString>> {
        co_return co_await PreferenceSync(scoped).applyBackendPreferences(downloaded);
    }));
    // Device values that were left alone are not reported as refused either, so the caller does
    // not try to upload them for p2.
    EXPECT_TRUE(skipped.isEmpty());
    EXPECT_EQ(getAppAppearanceMode(storage), AppAppearanceMode::dark) << "p1 is the profile in use";
    EXPECT_TRUE(getVodCategoryOrderIds(storage).isEmpty());
    EXPECT_EQ(storage.readPreference("profile:p2:home_section_layout")->toText(), "p2 layout");
    EXPECT_FALSE(stateText("p2").contains("app_appearance_mode")) << "never counted as p2's own value";
    EXPECT_TRUE(sync.refreshPendingPreferenceChanges().isEmpty()) << "nothing for p1 to upload";

    // The appearance mode is written inside p2's scope but still lands in the device-wide value,
    // so it must show up as pending for p1 and not for p2.
    runTask(storage.withProfileScope(QStringLiteral("p2"), [&](LocalStorage &scoped) -> QCoro::Task<> {
        setAppAppearanceMode(scoped, AppAppearanceMode::light); // p1's own change while p2 syncs
        PreferenceSync p2(scoped);
        EXPECT_TRUE(p2.refreshPendingPreferenceChanges().isEmpty());
        EXPECT_FALSE(keysOf(p2.preferencesToPush(p2.getBackendPreferencesSnapshot())).contains(prefkeys::appAppearanceMode));
        co_return;
    }));
    EXPECT_TRUE(sync.refreshPendingPreferenceChanges().contains(prefkeys::appAppearanceMode)) << "it is p1's change";
}

TEST_F(PreferenceSyncTest, UnreadableSyncStateIsEmpty)
{
    // In turn: empty text, an array instead of an object, a record that is not an object, a
    // fractional hash and a hash given as text. Each must read as no records instead of half a
    // record.
    for (const char *bad : {"", "[]", "{\"a\":1}", "{\"a\":{\"s\":1.5,\"o\":1}}", "{\"a\":{\"s\":\"1\",\"o\":1}}"}) {
        storage.writeProfileText(prefkeys::preferenceSyncState, QString::fromUtf8(bad));
        EXPECT_TRUE(sync._readPreferenceSyncState().records.isEmpty()) << bad;
    }
    storage.writeProfileText(prefkeys::preferenceSyncState, R"({"a":{"s":1,"o":2,"t":"x"}})");
    const auto state = sync._readPreferenceSyncState();
    // A bad time is dropped on its own and the hashes are kept. The record lists time, then "o",
    // then "s", so 2 comes before 1 here.
    EXPECT_EQ(state.records.value("a"), (PreferenceSyncRecord{std::nullopt, 2, 1}));
}

TEST_F(PreferenceSyncTest, HiddenSetsMergeMemberByMemberAgainstTheLastSyncedValue)
{
    // synced is the common starting point that both sides are compared with. Without it, an id
    // missing on one side could mean either shown again there or newly hidden here.
    struct Case {
        const char *what;
        QStringList synced, local, remote, merged;
    };
    // Second case traced: starting from action, the account removed action and this device added
    // drama. Both edits apply, which leaves drama.
    const QList<Case> cases{
        {"hidden on both", {}, {"action"}, {"comedy"}, {"action", "comedy"}},
        {"shown again there, hidden here", {"action"}, {"action", "drama"}, {}, {"drama"}},
        {"shown again here, hidden there", {"action"}, {}, {"action", "drama"}, {"drama"}},
        {"changed there only", {"action"}, {"action"}, {"comedy"}, {"comedy"}},
        {"changed here only", {"action"}, {"comedy"}, {"action"}, {"comedy"}},
    };
    // Sorting first gives the same set the same text, and so the same hash, whatever order the ids
    // arrive in.
    const auto text = [](QStringList ids) {
        ids.sort();
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
    };
    const QString key = QStringLiteral("hidden_vod_category_ids");
    for (const Case &c : cases) {
        // Storage carries over between cases, so each one first resets the local set and the
        // synced baseline to its own starting point.
        setHiddenVodCategoryIds(storage, QSet<QString>(c.synced.cbegin(), c.synced.cend()));
        sync.markPreferencesSynced({{key, text(c.synced), {}}});
        // The clock moves before the local change and again before the download, so the account's
        // time is later than the local stamp.
        advance(1000);
        setHiddenVodCategoryIds(storage, QSet<QString>(c.local.cbegin(), c.local.cend()));
        sync.refreshPendingPreferenceChanges();
        advance(1000);
        // the account's copy is newer than the change here, which used to decide alone
        const QSet<QString> refused = runTask(sync.applyBackendPreferences({{key, text(c.remote), at(now())}}));
        // A QSet has no fixed order, so the values are sorted before the comparison. The lists in
        // the table are written in sorted order for the same reason.
        QStringList after(getHiddenVodCategoryIds(storage).values());
        after.sort();
        EXPECT_EQ(after, c.merged) << c.what;
        // a result the account does not have yet is sent up
        EXPECT_EQ(refused.contains(key), c.merged != c.remote) << c.what;
        // Only "changed there only" ends with exactly the account's set and leaves nothing
        // pending; the other four results still have to go up.
        EXPECT_EQ(sync.refreshPendingPreferenceChanges().contains(key), c.merged != c.remote) << c.what;
    }
}

} // namespace

/*
 * Checks the base classes for preference cells by means of small notifiers defined here. A setter
 * goes through storeThenSet, which writes to storage and then publishes the new state, and may
 * then ask for a push to the remote service. The tests follow that chain when it succeeds, when
 * the store fails and when the push fails. They also cover the rebuild of a profile-bound cell on
 * a profile change, and how set and list states decide whether anything changed.
 */
#include "core/prefs/preference_cell.h"
#include "core/storage/box_errors.h"
#include "core/storage/box_store.h"
#include "core/storage/preference_keys.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "local_storage_fixture.h"

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;
using tavoro::testing::runTask;

namespace {

// A device-wide flag in the usual shape: only a stored boolean counts.
class ClockFlagNotifier : public PreferenceNotifier<bool> {
public:
    // Both a missing key and a value of another type end as an empty optional and give false. The
    // text "true" therefore counts as off.
    bool build() override { return storage().readPreference(prefkeys::twelveHourClock).value_or(BoxValue()).toBool().value_or(false); }
    void setEnabled(bool on)
    {
        // A throwing write leaves this method at once, so neither the state nor the push below is
        // reached.
        storeThenSet([on](LocalStorage &s) { s.writePreference(prefkeys::twelveHourClock, BoxValue(on)); }, on);
        pushActivePreferences();
    }
};
const auto clockFlagProvider = fw::NotifierProvider<ClockFlagNotifier>({.name = "clockFlagProvider"});

// A profile-bound text in the usual shape.
class SortModeNotifier : public PreferenceNotifier<QString> {
public:
    QString build() override
    {
        // Ties the cell to the active profile, so a switch runs build again. Without it the cell
        // would go on showing the previous profile's mode.
        watchActiveProfile();
        return storage().readProfilePreference(QStringLiteral("live") + prefkeys::categorySortSuffix)
            .value_or(BoxValue())
            .toText()
            .value_or(QStringLiteral("provider"));
    }
    void select(const QString &mode)
    {
        // The key is spelled out here but put together from a suffix in build. The two must stay
        // equal, or a stored mode would never be read back.
        storeThenSet([mode](LocalStorage &s) { s.writeProfilePreference(QStringLiteral("live_category_sort"), BoxValue(mode)); },
                     mode);
    }
};
const auto sortModeProvider = fw::NotifierProvider<SortModeNotifier>({.name = "sortModeProvider"});

// Keeps its state in memory only. It is here for the base class's comparison, which looks at
// members.
class HiddenIdsNotifier : public SetStatePreferenceNotifier {
public:
    QSet<QString> build() override { return {}; }
    void set(QSet<QString> ids) { setState(std::move(ids)); }
};
const auto hiddenIdsProvider = fw::NotifierProvider<HiddenIdsNotifier>({.name = "hiddenIdsProvider"});

// The list counterpart: build starts with a, b, and the base class treats another order as a
// change.
class OrderNotifier : public ListStatePreferenceNotifier {
public:
    QStringList build() override { return {"a", "b"}; }
    void set(QStringList ids) { setState(std::move(ids)); }
};
const auto orderProvider = fw::NotifierProvider<OrderNotifier>({.name = "orderProvider"});

class CountingSync : public TavoroRemoteSyncService {
public:
    QCoro::Task<> pushPreferencesForActiveProfile() override
    {
        // Counted before the possible throw, so failed attempts are included. QCoro tasks start
        // running when called, so the count is up to date as soon as the setter returns.
        ++pushes;
        // In a coroutine the exception is kept in the returned task and does not leave the call
        // itself. The caller must still deal with it there.
        if (fail)
            throw std::runtime_error("offline");
        co_return;
    }
    int pushes{0};
    bool fail{false};
};

class PreferenceCells : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // The container borrows storage through a deleter that does nothing; the fixture remains
        // the owner. The sync service is truly shared, so tests can read its counter and switch on
        // failure.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            tavoroRemoteSyncServiceProvider.overrideWithValue(sync)});
    }
    void TearDown() override
    {
        // Dropped while storage and its boxes are still there, as the cells refer to them.
        cells.reset();
        LocalStorageFixture::TearDown();
    }
    LocalStorage storage;
    std::shared_ptr<CountingSync> sync = std::make_shared<CountingSync>();
    std::unique_ptr<fw::ProviderContainer> cells;
};

} // namespace

TEST_F(PreferenceCells, SetterStoresFirstThenPublishesAndAsksForAPush)
{
    storage.writePreference(prefkeys::twelveHourClock, BoxValue(QStringLiteral("true")));
    EXPECT_FALSE(cells->read(clockFlagProvider)) << "text is not a stored boolean";
    cells->read(clockFlagProvider.notifier()).setEnabled(true);
    EXPECT_TRUE(cells->read(clockFlagProvider));
    EXPECT_EQ(storage.readPreference(prefkeys::twelveHourClock), std::optional<BoxValue>(BoxValue(true)));
    EXPECT_EQ(sync->pushes, 1);

    sync->fail = true;
    cells->read(clockFlagProvider.notifier()).setEnabled(false);
    EXPECT_EQ(sync->pushes, 2) << "a failed push never reaches the setter";
}

TEST_F(PreferenceCells, FailedStoreLeavesTheStateAndReachesTheCaller)
{
    // Builds the cell before the box is closed. The later read then checks the kept state and
    // needs no storage.
    EXPECT_FALSE(cells->read(clockFlagProvider));
    // With the box closed the write throws BoxError, which must pass through storeThenSet to the
    // caller.
    BoxStore::instance().closeBox(storagebox::appPreferences);
    EXPECT_THROW(cells->read(clockFlagProvider.notifier()).setEnabled(true), BoxError);
    EXPECT_FALSE(cells->read(clockFlagProvider));
    EXPECT_EQ(sync->pushes, 0);
}

TEST_F(PreferenceCells, ProfileBoundCellFollowsTheActiveProfile)
{
    auto &active = cells->read(activeProfileIdProvider.notifier());
    EXPECT_EQ(cells->read(sortModeProvider), QStringLiteral("provider"));
    // Counting the entries of the whole box would also reveal a write under an unexpected key.
    const auto keys = BoxStore::instance().box(storagebox::appPreferences).length();
    cells->read(sortModeProvider.notifier()).select(QStringLiteral("az"));
    EXPECT_EQ(BoxStore::instance().box(storagebox::appPreferences).length(), keys) << "no profile, nothing stored";

    active.activate(QStringLiteral("p1"), storage);
    // The mode chosen without a profile must not carry over to the first profile that is
    // activated.
    EXPECT_EQ(cells->read(sortModeProvider), QStringLiteral("provider"));
    cells->read(sortModeProvider.notifier()).select(QStringLiteral("az"));
    EXPECT_EQ(storage.readPreference("profile:p1:live_category_sort")->toText(), QStringLiteral("az"));

    active.activate(QStringLiteral("p2"), storage);
    EXPECT_EQ(cells->read(sortModeProvider), QStringLiteral("provider"));
    active.activate(QStringLiteral("p1"), storage);
    EXPECT_EQ(cells->read(sortModeProvider), QStringLiteral("az"));
    // p1's "az" is still stored, but without an active profile the cell returns to its default.
    active.deactivate(storage);
    EXPECT_EQ(cells->read(sortModeProvider), QStringLiteral("provider"));
}

TEST_F(PreferenceCells, SetStatesCompareMembersListStatesCompareOrder)
{
    int setChanges = 0;
    int listChanges = 0;
    // Set before listening starts, so this first change is not counted.
    cells->read(hiddenIdsProvider.notifier()).set({"a", "b"});
    auto s1 = cells->listen(hiddenIdsProvider, [&](const QSet<QString> &) { ++setChanges; });
    auto s2 = cells->listen(orderProvider, [&](const QStringList &) { ++listChanges; });
    // The same two members, so listeners hear nothing. Dropping "a" below is a real change and
    // counts once.
    cells->read(hiddenIdsProvider.notifier()).set({"b", "a"});
    EXPECT_EQ(setChanges, 0);
    cells->read(hiddenIdsProvider.notifier()).set({"b"});
    EXPECT_EQ(setChanges, 1);
    // Equal to the list from build. Swapping the two entries afterwards counts, because order is
    // part of a list state.
    cells->read(orderProvider.notifier()).set({"a", "b"});
    EXPECT_EQ(listChanges, 0);
    cells->read(orderProvider.notifier()).set({"b", "a"});
    EXPECT_EQ(listChanges, 1);
}

TEST(PreferenceHelpers, HiddenCategoriesStampSortsAsText)
{
    // A QSet has no fixed iteration order, so the ids are sorted before joining; otherwise equal
    // sets could give different stamps. The order is that of text, with "10" ahead of "a".
    EXPECT_EQ(hiddenCategoriesStamp({"b", "10", "a"}), QStringLiteral("10,a,b"));
    EXPECT_EQ(hiddenCategoriesStamp({}), QString());
}

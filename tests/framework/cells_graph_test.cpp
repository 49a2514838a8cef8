/*
 * Pins down how cells in a container compute, cache and pass on their values. A provider lives
 * outside the container; reading it through a container builds a cell there, and each ref.watch or
 * ref.select during that build records a dependency that can cause a later rebuild. Writes go
 * through a notifier's setState, and listened cells have rebuilt and reported by the time that
 * call returns. Many tests count builds or collect delivered values, so they check how much work
 * was done and in what order as well as the final result.
 */
#include "framework/cells.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace tavoro;

namespace {

class CounterNotifier : public fw::Notifier<int> {
public:
    int build() override { return 0; }
    void increment() { setState(state() + 1); }
    void set(int v) { setState(v); }
};

struct Settings {
    int volume{0};
    QString language;
    // Memberwise equality lets the container tell whether a newly set Settings really differs from
    // the old one.
    bool operator==(const Settings &) const = default;
};

class SettingsNotifier : public fw::Notifier<Settings> {
public:
    Settings build() override { return {50, QStringLiteral("en")}; }
    void setVolume(int v)
    {
        // setState replaces the whole state, so start from a copy of the current one; otherwise
        // changing the volume would reset the language.
        Settings s = state();
        s.volume = v;
        setState(s);
    }
    void setLanguage(QString l)
    {
        Settings s = state();
        s.language = std::move(l);
        setState(s);
    }
};

} // namespace

TEST(Cells, RebuildsWhenWatchedCellChangesAndNotForUnrelatedOne)
{
    const fw::NotifierProvider<CounterNotifier> counter;
    const fw::NotifierProvider<CounterNotifier> unrelated;
    int builds = 0;
    const fw::Provider<int> doubled([&](fw::Ref &ref) {
        ++builds;
        return ref.watch(counter) * 2;
    });
    fw::ProviderContainer c;

    EXPECT_EQ(c.read(doubled), 0);
    // The second read must come from the stored cell, which is why the build count below stays at
    // 1.
    EXPECT_EQ(c.read(doubled), 0);
    EXPECT_EQ(builds, 1);

    c.read(counter.notifier()).increment();
    EXPECT_EQ(c.read(doubled), 2);
    EXPECT_EQ(builds, 2);

    c.read(unrelated.notifier()).increment();
    EXPECT_EQ(c.read(doubled), 2);
    EXPECT_EQ(builds, 2);

    // Setting an equal state is not a change.
    c.read(counter.notifier()).set(1);
    EXPECT_EQ(c.read(doubled), 2);
    EXPECT_EQ(builds, 2);
}

TEST(Cells, DiamondRebuildsOnceAndListenerSeesConsistentValues)
{
    const fw::NotifierProvider<CounterNotifier> source;
    const fw::Provider<int> left([&](fw::Ref &ref) { return ref.watch(source) + 1; });
    const fw::Provider<int> right([&](fw::Ref &ref) { return ref.watch(source) * 10; });
    int builds = 0;
    // Both inputs depend on source, so a change reaches this cell by two paths. Setting source to
    // 2 makes left 3 and right 20; rebuilding once per path would count an extra build and could
    // show a mixed value such as 3/0.
    const fw::Provider<std::string> joined([&](fw::Ref &ref) {
        ++builds;
        return std::to_string(ref.watch(left)) + "/" + std::to_string(ref.watch(right));
    });
    fw::ProviderContainer c;
    std::vector<std::string> seen;
    auto sub = c.listen(joined, [&](const std::string &v) { seen.push_back(v); });
    // Listening builds the cell at once but does not deliver the first value, so 1/0 never appears
    // in seen.
    EXPECT_EQ(builds, 1);

    c.read(source.notifier()).set(2);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"3/20"}));
}

TEST(Cells, DependencyOnlyFromCurrentBuildTriggersRebuild)
{
    const fw::NotifierProvider<CounterNotifier> flag;
    const fw::NotifierProvider<CounterNotifier> a;
    const fw::NotifierProvider<CounterNotifier> b;
    int builds = 0;
    const fw::Provider<int> pick([&](fw::Ref &ref) {
        ++builds;
        // Only the branch that is taken calls watch. With flag 0 the dependencies are flag and a;
        // once flag is 1 they are flag and b, and the link to a from the earlier build must be
        // dropped.
        return ref.watch(flag) == 0 ? ref.watch(a) : ref.watch(b);
    });
    fw::ProviderContainer c;
    auto sub = c.listen(pick, [](const int &) {});
    c.read(flag.notifier()).set(1); // now reads b only
    EXPECT_EQ(builds, 2);
    c.read(a.notifier()).set(7);
    EXPECT_EQ(builds, 2);
    c.read(b.notifier()).set(9);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(c.read(pick), 9);
}

TEST(Cells, SelectDoesNotRebuildForUnchangedDerivedValue)
{
    const fw::NotifierProvider<SettingsNotifier> settings;
    int builds = 0;
    const fw::Provider<QString> label([&](fw::Ref &ref) {
        ++builds;
        // The dependency is on the selected language and not on the whole Settings, so a new
        // volume runs the selector again but leaves this build alone.
        return ref.select(settings, [](const Settings &s) { return s.language; }).toUpper();
    });
    fw::ProviderContainer c;
    std::vector<QString> seen;
    auto sub = c.listen(label, [&](const QString &v) { seen.push_back(v); });
    EXPECT_EQ(c.read(label), QStringLiteral("EN"));

    c.read(settings.notifier()).setVolume(80);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(seen.empty());

    c.read(settings.notifier()).setLanguage(QStringLiteral("de"));
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("DE")}));

    c.read(settings.notifier()).setVolume(10);
    EXPECT_EQ(builds, 2);
}

TEST(Cells, ThrowingSelectorRebuildsAndKeepsTheError)
{
    const fw::NotifierProvider<CounterNotifier> counter;
    const fw::Provider<int> inverse([&](fw::Ref &ref) {
        // The selector also runs when the counter changes, to compare the new selection with the
        // old one. For 3 it throws, so there is nothing to compare; that has to count as a change,
        // and the rebuild then stores the error for readers.
        return ref.select(counter, [](const int &v) {
            if (v == 3)
                throw std::runtime_error("bad input");
            return v % 2;
        });
    });
    fw::ProviderContainer c;
    auto sub = c.listen(inverse, [](const int &) {});
    c.read(counter.notifier()).set(3);
    EXPECT_THROW(c.read(inverse), std::runtime_error);
    // 4 % 2 is 0, the same selection as before the failure. The cell must still rebuild here, or
    // readers would go on getting the old error.
    c.read(counter.notifier()).set(4);
    EXPECT_EQ(c.read(inverse), 0);
}

TEST(Cells, UnchangedIntermediateValueStopsPropagation)
{
    const fw::NotifierProvider<CounterNotifier> counter;
    const fw::Provider<bool> isEven([&](fw::Ref &ref) { return ref.watch(counter) % 2 == 0; });
    int builds = 0;
    const fw::Provider<QString> text([&](fw::Ref &ref) {
        ++builds;
        return ref.watch(isEven) ? QStringLiteral("even") : QStringLiteral("odd");
    });
    fw::ProviderContainer c;
    auto sub = c.listen(text, [](const QString &) {});
    // 0, 2 and 4 are all even, so isEven is recomputed but stays true and text is not rebuilt.
    // Only 5 turns it to false and lets the change through.
    c.read(counter.notifier()).set(2);
    c.read(counter.notifier()).set(4);
    EXPECT_EQ(builds, 1);
    c.read(counter.notifier()).set(5);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(c.read(text), QStringLiteral("odd"));
}

TEST(Cells, FamilyGivesOneCellPerKey)
{
    int builds = 0;
    const fw::ProviderFamily<QString, int> channelName([&](fw::Ref &, const int &id) {
        ++builds;
        return QStringLiteral("channel %1").arg(id);
    });
    fw::ProviderContainer c;
    EXPECT_EQ(c.read(channelName(1)), QStringLiteral("channel 1"));
    EXPECT_EQ(c.read(channelName(2)), QStringLiteral("channel 2"));
    EXPECT_EQ(c.read(channelName(1)), QStringLiteral("channel 1"));
    EXPECT_EQ(builds, 2);
    // Three reads with two distinct keys leave two cells, because calling the family again with
    // the same key names the same cell.
    EXPECT_EQ(c.cellCount(), 2u);
    // Comparing addresses shows that read returns a reference to the value stored in the cell, not
    // to a fresh copy.
    EXPECT_EQ(&c.read(channelName(1)), &c.read(channelName(1)));
    EXPECT_NE(&c.read(channelName(1)), &c.read(channelName(2)));
}

TEST(Cells, FamilyKeyedByCompositeValueUsesValueEquality)
{
    using KeyPair = std::pair<QString, int>; // qHash-able, no std::hash
    int builds = 0;
    const fw::ProviderFamily<int, KeyPair> fam([&](fw::Ref &, const KeyPair &k) {
        ++builds;
        return k.second;
    });
    fw::ProviderContainer c;
    c.read(fam({QStringLiteral("live"), 1}));
    // This key is a new object with a new string, yet it must find the first cell because it
    // compares equal. The next key differs only in its text and gets its own cell, which makes two
    // builds.
    c.read(fam({QStringLiteral("live"), 1}));
    c.read(fam({QStringLiteral("vod"), 1}));
    EXPECT_EQ(builds, 2);
}

TEST(Cells, FamilyNotifierKeepsStatePerKey)
{
    class ProgressNotifier : public fw::FamilyNotifier<int, QString> {
    public:
        // The key decides the starting state: ab starts at 2 and reaches 12 after add(10), while
        // abc starts at 3 and is untouched by that add.
        int build(const QString &id) override { return id.size(); }
        void add(int v) { setState(state() + v); }
    };
    const fw::NotifierProviderFamily<ProgressNotifier> progress;
    fw::ProviderContainer c;
    c.read(progress(QStringLiteral("ab")).notifier()).add(10);
    EXPECT_EQ(c.read(progress(QStringLiteral("ab"))), 12);
    EXPECT_EQ(c.read(progress(QStringLiteral("abc"))), 3);
    EXPECT_EQ(c.read(progress(QStringLiteral("ab")).notifier()).arg(), QStringLiteral("ab"));
}

TEST(Cells, OverridesReplaceCellsInOneContainerOnly)
{
    // A provider that only throws marks a value each container has to supply. Reading summary
    // without an override passes this error on through the watch.
    const fw::Provider<QString> storage([](fw::Ref &) -> QString { throw fw::CellError("storage must be overridden"); });
    const fw::Provider<int> limit([](fw::Ref &) { return 10; });
    const fw::Provider<QString> summary([&](fw::Ref &ref) { return ref.watch(storage) + QString::number(ref.watch(limit)); });
    class FixedCounter : public CounterNotifier {
    public:
        // Only the starting state is replaced; increment is inherited, so one step from 41 gives
        // the 42 expected below.
        int build() override { return 41; }
    };
    const fw::NotifierProvider<CounterNotifier> counter;

    fw::ProviderContainer plain;
    EXPECT_THROW(plain.read(summary), fw::CellError);
    EXPECT_EQ(plain.read(counter), 0);

    // The overrides are handed over at construction and belong to this container, so plain still
    // sees limit as 10 although both use the same providers.
    fw::ProviderContainer overridden({
        storage.overrideWithValue(QStringLiteral("disk:")),
        limit.overrideWith([](fw::Ref &) { return 3; }),
        counter.overrideWith([] { return std::make_shared<FixedCounter>(); }),
    });
    EXPECT_EQ(overridden.read(summary), QStringLiteral("disk:3"));
    overridden.read(counter.notifier()).increment();
    EXPECT_EQ(overridden.read(counter), 42);
    EXPECT_EQ(plain.read(limit), 10);
}

TEST(Cells, FamilyOverrideReplacesEveryMember)
{
    const fw::ProviderFamily<QString, int> logo([](fw::Ref &, const int &id) { return QStringLiteral("http://panel/logo/%1").arg(id); });
    const fw::Provider<int> firstId([](fw::Ref &) { return 7; });
    const fw::Provider<int> pickedLength([&](fw::Ref &ref) {
        const int id = ref.watch(firstId);
        // The family member is chosen during the build from another cell's value, so the override
        // has to apply to keys found this way too. Here the key is 7, and fake-7 has 6 characters.
        return static_cast<int>(ref.select(logo(id), [](const QString &s) { return s.size(); }));
    });
    fw::ProviderContainer c({logo.overrideWith([](fw::Ref &, const int &id) { return QStringLiteral("fake-%1").arg(id); })});
    EXPECT_EQ(c.read(logo(3)), QStringLiteral("fake-3"));
    EXPECT_EQ(c.read(pickedLength), 6);
}

TEST(Cells, OverrideWithExistingNotifierUsesThatObject)
{
    const fw::NotifierProvider<CounterNotifier> gate;
    // The test shares ownership of the notifier, so the object outlives the container and can
    // still be asked for its state afterwards.
    auto existing = std::make_shared<CounterNotifier>();
    {
        fw::ProviderContainer c({gate.overrideWithNotifier(existing)});
        EXPECT_EQ(&c.read(gate.notifier()), existing.get());
        // Calling the object directly, without going through the container, must still update the
        // cell it is attached to.
        existing->increment();
        EXPECT_EQ(c.read(gate), 1);
    }
    // Destroying the container detaches the notifier even though the object itself is still alive.
    EXPECT_FALSE(existing->mounted());
}

TEST(Cells, ListenReportsPreviousAndNextUntilClosed)
{
    const fw::NotifierProvider<CounterNotifier> counter;
    fw::ProviderContainer c;
    std::vector<std::pair<int, int>> seen;
    // The final true asks for an immediate first call. No earlier value exists then, so prev is
    // null and is recorded as -1, giving the pair -1, 0 before any change.
    fw::Subscription sub = c.listen(counter, [&](const int *prev, const int &next) { seen.emplace_back(prev ? *prev : -1, next); }, true);
    c.read(counter.notifier()).increment();
    c.read(counter.notifier()).increment();
    EXPECT_TRUE(sub.isActive());
    sub.close();
    c.read(counter.notifier()).increment();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, 2}}));
    EXPECT_FALSE(sub.isActive());
}

TEST(Cells, ListenerMayUnsubscribeAndChangeOtherCellsWhileNotified)
{
    const fw::NotifierProvider<CounterNotifier> a;
    const fw::NotifierProvider<CounterNotifier> mirror;
    fw::ProviderContainer c;
    // Declared before the listen call so that the callback can capture it by reference and close
    // it from inside.
    fw::Subscription once;
    int calls = 0;
    once = c.listen(a, [&](const int &v) {
        ++calls;
        // The callback closes its own subscription and then goes on using its captures, so the
        // container must keep the callable alive until the call returns. The second increment
        // finds no listener, which leaves calls at 1 and mirror at 100.
        once.close();
        c.read(mirror.notifier()).set(v * 100);
    });
    c.read(a.notifier()).increment();
    c.read(a.notifier()).increment();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c.read(mirror), 100);
}

// One change reaches every listener registered before it, in order: a listener that throws is
// reported and skipped, one added meanwhile hears only the next change, and one closed by an
// earlier listener is not called (nor are the others shifted past).
TEST(Cells, DeliveryReachesEachListenerPresentAtTheChange)
{
    const fw::NotifierProvider<CounterNotifier> counter;
    fw::ProviderContainer c;
    std::vector<std::string> heard;
    // Empty until the first delivery. The check in the first listener then registers the late one
    // once, in the middle of a delivery, and not again on later changes.
    std::optional<fw::Subscription> late;
    fw::Subscription closedByFirst;
    fw::Subscription first = c.listen(counter, [&](const int *previous, const int &v) {
        heard.push_back("first " + std::to_string(previous ? *previous : -1) + "->" + std::to_string(v));
        // This runs again on the second change, so closing an already closed subscription has to
        // be harmless.
        closedByFirst.close();
        if (!late)
            late = c.listen(counter, [&](const int &next) { heard.push_back("late " + std::to_string(next)); });
    });
    closedByFirst = c.listen(counter, [&](const int &v) { heard.push_back("closed " + std::to_string(v)); });
    fw::Subscription thrower = c.listen(counter, [&](const int &v) {
        heard.push_back("thrower " + std::to_string(v));
        throw std::runtime_error("listener failed");
    });
    fw::Subscription last = c.listen(counter, [&](const int &v) { heard.push_back("last " + std::to_string(v)); });

    // The exception from thrower must not come out of this call, nor keep last from being called
    // after it.
    c.read(counter.notifier()).increment();
    EXPECT_EQ(heard, (std::vector<std::string>{"first 0->1", "thrower 1", "last 1"}));

    heard.clear();
    c.read(counter.notifier()).increment();
    // Delivery follows the order of registration, so late comes after last although the first
    // listener created it.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1->2", "thrower 2", "last 2", "late 2"}));

    heard.clear();
    thrower.close();
    first.close();
    c.read(counter.notifier()).increment();
    EXPECT_EQ(heard, (std::vector<std::string>{"last 3", "late 3"}));
}

TEST(Cells, SubscriptionOutlivingContainerIsHarmless)
{
    const fw::NotifierProvider<CounterNotifier> counter;
    // Declared outside the block so that it is still there when the container is destroyed.
    fw::Subscription sub;
    {
        fw::ProviderContainer c;
        sub = c.listen(counter, [](const int &) {});
    }
    EXPECT_FALSE(sub.isActive());
    // With the container gone there is nothing to unregister from, so this must do nothing rather
    // than reach into freed memory.
    sub.close();
}

TEST(Cells, OnDisposeRunsBeforeRebuildAndOnInvalidate)
{
    const fw::NotifierProvider<CounterNotifier> counter;
    std::vector<std::string> events;
    const fw::Provider<int> watcher([&](fw::Ref &ref) {
        const int v = ref.watch(counter);
        events.push_back("build " + std::to_string(v));
        // v is captured by value, so each callback reports the build that registered it. After the
        // change to 1 the entry is still dispose 0, and it comes before build 1.
        ref.onDispose([&events, v] { events.push_back("dispose " + std::to_string(v)); });
        return v;
    });
    fw::ProviderContainer c;
    c.read(watcher);
    c.read(counter.notifier()).increment();
    c.read(watcher);
    // The counter has not changed, so the next build gives 1 again; the repeated entry shows that
    // invalidation alone forces a new build.
    c.invalidate(watcher);
    c.read(watcher);
    EXPECT_EQ(events, (std::vector<std::string>{"build 0", "dispose 0", "build 1", "dispose 1", "build 1"}));
}

TEST(Cells, InvalidateAndRefreshRebuildListenedCellAtOnce)
{
    int builds = 0;
    const fw::Provider<int> stamp([&](fw::Ref &) { return ++builds; });
    // builds is an ordinary variable, not a cell, so the container cannot notice when it changes.
    // Members of this family keep their old value until they are invalidated.
    const fw::ProviderFamily<int, int> fam([&](fw::Ref &, const int &k) { return k + builds * 100; });
    fw::ProviderContainer c;
    std::vector<int> seen;
    auto sub = c.listen(stamp, [&](const int &v) { seen.push_back(v); });
    c.invalidate(stamp);
    // A cell with a listener is rebuilt during invalidate itself, without waiting for a read. The
    // first build gave 1, so the listener hears 2.
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(c.refresh(stamp), 3);

    // builds is 3 by now, so key 1 gives 1 + 3 * 100 = 301. Raising builds to 4 by hand gives 401
    // only because the whole family is invalidated first.
    EXPECT_EQ(c.read(fam(1)), 301);
    EXPECT_EQ(c.read(fam(2)), 302);
    ++builds;
    c.invalidate(fam); // the whole family
    EXPECT_EQ(c.read(fam(1)), 401);
    EXPECT_EQ(c.read(fam(2)), 402);
}

TEST(Cells, NotifierReachesOtherCellsThroughItsRef)
{
    const fw::NotifierProvider<CounterNotifier> step;
    class TotalNotifier : public fw::Notifier<int> {
    public:
        explicit TotalNotifier(const fw::NotifierProvider<CounterNotifier> &step) : m_step(step) {}
        int build() override { return 0; }
        // The step is read at the moment of the call, so two calls with a step of 5 take the total
        // from 0 to 10.
        void advance() { setState(state() + ref().read(m_step)); }

    private:
        const fw::NotifierProvider<CounterNotifier> &m_step;
    };
    // TotalNotifier needs a constructor argument, so the provider is given a factory that creates
    // it.
    const fw::NotifierProvider<TotalNotifier> total([&] { return std::make_shared<TotalNotifier>(step); });
    fw::ProviderContainer c;
    c.read(step.notifier()).set(5);
    c.read(total.notifier()).advance();
    c.read(total.notifier()).advance();
    EXPECT_EQ(c.read(total), 10);
}

TEST(Cells, CycleIsReportedAsErrorNotStackOverflow)
{
    // a and b refer to each other, so one of them has to go through a pointer that is filled in
    // later. That works because a build function runs only when its cell is read, after bPtr is
    // set.
    const fw::Provider<int> *bPtr = nullptr;
    const fw::Provider<int> a([&](fw::Ref &ref) { return ref.watch(*bPtr) + 1; }, {.name = "aProvider"});
    const fw::Provider<int> b([&](fw::Ref &ref) { return ref.watch(a) + 1; }, {.name = "bProvider"});
    bPtr = &b;
    fw::ProviderContainer c;
    try {
        c.read(a);
        FAIL() << "expected a cycle error";
    } catch (const fw::CellCycleError &e) {
        // The message must name the whole path and end with the cell it started from, so that the
        // loop can be found from the text alone.
        EXPECT_NE(std::string(e.what()).find("aProvider -> bProvider -> aProvider"), std::string::npos) << e.what();
    }
    // Entering the loop from the other side must fail in the same way, so the first failure may
    // not leave a cell stuck as being built.
    EXPECT_THROW(c.read(b), fw::CellCycleError);
}

TEST(Cells, CellWatchingItselfFailsWithCycleError)
{
    const fw::Provider<int> *selfPtr = nullptr;
    const fw::Provider<int> self([&](fw::Ref &ref) { return ref.watch(*selfPtr); }, {.name = "selfProvider"});
    selfPtr = &self;
    fw::ProviderContainer c;
    EXPECT_THROW(c.read(self), fw::CellCycleError);
}

TEST(Cells, RunawayFamilyRecursionFailsCleanly)
{
    const fw::ProviderFamily<int, int> *famPtr = nullptr;
    // Each member watches the next key, so no cell is ever met twice and a check for cycles finds
    // nothing. The recursion has to be stopped by other means and end as a CellError.
    const fw::ProviderFamily<int, int> fam([&](fw::Ref &ref, const int &n) { return ref.watch((*famPtr)(n + 1)); });
    famPtr = &fam;
    fw::ProviderContainer c;
    EXPECT_THROW(c.read(fam(0)), fw::CellError);
}

TEST(Cells, SettingStateDuringBuildIsAnError)
{
    const fw::NotifierProvider<CounterNotifier> other;
    class EagerNotifier : public fw::Notifier<int> {
    public:
        int build() override
        {
            setState(5); // not allowed: build returns the state
            return 1;
        }
    };
    const fw::NotifierProvider<EagerNotifier> eager;
    const fw::Provider<int> sideEffect([&](fw::Ref &ref) {
        // Writing to another cell from inside a build is refused as well, not just setting the
        // notifier's own state.
        ref.read(other.notifier()).increment();
        return 0;
    });
    fw::ProviderContainer c;
    try {
        c.read(eager);
        FAIL() << "expected an error";
    } catch (const fw::CellError &e) {
        EXPECT_NE(std::string(e.what()).find("builds"), std::string::npos) << e.what();
    }
    EXPECT_THROW(c.read(sideEffect), fw::CellError);
    // The refused increment must leave no trace in the other cell.
    EXPECT_EQ(c.read(other), 0);
}

TEST(Cells, BuildErrorIsRethrownUntilDependencyRecovers)
{
    const fw::NotifierProvider<CounterNotifier> counter;
    const fw::Provider<int> checked([&](fw::Ref &ref) {
        // The watch comes before the throw, so the failed build still has its dependency recorded.
        // That is what lets set(4) bring the cell back, with 100 / 4 = 25.
        const int v = ref.watch(counter);
        if (v == 0)
            throw std::runtime_error("zero");
        return 100 / v;
    });
    fw::ProviderContainer c;
    EXPECT_THROW(c.read(checked), std::runtime_error);
    c.read(counter.notifier()).set(4);
    EXPECT_EQ(c.read(checked), 25);
}

namespace {
struct CellsNoEquality {
    int x;
};
static_assert(fw::detail::kCellComparable<std::vector<QString>>);
static_assert(fw::detail::kCellComparable<std::pair<QString, std::optional<int>>>);
// The standard containers can declare operator== even when their elements have none, so asking
// only whether the operator exists would say yes here. The trait has to look inside the element
// types.
static_assert(!fw::detail::kCellComparable<std::vector<CellsNoEquality>>);
static_assert(!fw::detail::kCellComparable<std::map<int, CellsNoEquality>>);
} // namespace

TEST(Cells, ValuesWithoutEqualityNotifyOnEverySet)
{
    class RowsNotifier : public fw::Notifier<std::vector<CellsNoEquality>> {
    public:
        std::vector<CellsNoEquality> build() override { return {}; }
        void set(std::vector<CellsNoEquality> v) { setState(std::move(v)); }
    };
    const fw::NotifierProvider<RowsNotifier> rows;
    fw::ProviderContainer c;
    int calls = 0;
    auto sub = c.listen(rows, [&](const std::vector<CellsNoEquality> &) { ++calls; });
    c.read(rows.notifier()).set({{1}});
    // The rows hold the same content as before, but without equality the container cannot know
    // that, so it has to notify again.
    c.read(rows.notifier()).set({{1}});
    EXPECT_EQ(calls, 2);
}

TEST(Cells, SettingStateOffTheOwningThreadIsRefused)
{
    const fw::NotifierProvider<CounterNotifier> counter;
    fw::ProviderContainer c;
    // The reference is fetched on the owning thread, so the worker does nothing but call set.
    CounterNotifier &n = c.read(counter.notifier());
    bool refused = false;
    std::thread worker([&] {
        // An exception that leaves a thread function ends the whole process, so it has to be
        // caught here and passed on as a flag. The join below makes reading the flag free of a
        // data race.
        try {
            n.set(5);
        } catch (const fw::CellError &) {
            refused = true;
        }
    });
    worker.join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(c.read(counter), 0);
}

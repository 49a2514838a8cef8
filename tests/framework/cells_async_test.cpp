#include "framework/cells.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

QCoro::Task<> cellsSleep(fw::Millis d)
{
    co_await fw::Clock::instance().delay(d);
}

class NumberNotifier : public fw::Notifier<int> {
public:
    int build() override { return 1; }
    void set(int v) { setState(v); }
};

// Stores a task's outcome so tests can drive it with the fake clock.
template<typename T>
struct CellsOutcome {
    std::optional<T> value;
    std::string error;
    bool done{false};
};

template<typename T>
QCoro::Task<> cellsCapture(QCoro::Task<T> task, CellsOutcome<T> &out)
{
    try {
        out.value = co_await std::move(task);
    } catch (const std::exception &e) {
        out.error = e.what();
    }
    out.done = true;
}

std::string cellsStateName(const fw::AsyncValue<int> &v)
{
    return v.when([](const int &x) { return "data " + std::to_string(x); }, [] { return std::string("loading"); },
                  [](const std::exception_ptr &) { return std::string("error"); });
}

} // namespace

TEST(AsyncCells, LoadingThenData)
{
    fw::ScopedFakeClock clock;
    const fw::FutureProvider<int> answer([](fw::Ref &) -> QCoro::Task<int> {
        co_await cellsSleep(1s);
        co_return 42;
    });
    fw::ProviderContainer c;
    std::vector<std::string> seen;
    auto sub = c.listen(answer, [&](const fw::AsyncValue<int> &v) { seen.push_back(cellsStateName(v)); }, true);
    EXPECT_TRUE(c.read(answer).isLoading());
    EXPECT_FALSE(c.read(answer).hasValue());
    clock->advance(1s);
    ASSERT_TRUE(c.read(answer).hasValue());
    EXPECT_EQ(c.read(answer).value(), 42);
    EXPECT_FALSE(c.read(answer).isLoading());
    EXPECT_EQ(seen, (std::vector<std::string>{"loading", "data 42"}));
}

TEST(AsyncCells, LoadingThenError)
{
    fw::ScopedFakeClock clock;
    const fw::FutureProvider<int> broken([](fw::Ref &) -> QCoro::Task<int> {
        co_await cellsSleep(1s);
        throw std::runtime_error("Server response timeout");
    });
    fw::ProviderContainer c;
    auto sub = c.listen(broken, [](const fw::AsyncValue<int> &) {});
    EXPECT_TRUE(c.read(broken).isLoading());
    clock->advance(1s);
    const auto &v = c.read(broken);
    EXPECT_TRUE(v.hasError());
    EXPECT_FALSE(v.isLoading());
    EXPECT_EQ(v.errorMessage(), QStringLiteral("Server response timeout"));
    EXPECT_THROW(v.value(), std::runtime_error);
}

TEST(AsyncCells, ReloadKeepsPreviousDataAndDropsStaleResults)
{
    fw::ScopedFakeClock clock;
    const fw::NotifierProvider<NumberNotifier> input;
    const fw::FutureProvider<int> slow([&](fw::Ref &ref) -> QCoro::Task<int> {
        const int n = ref.watch(input);
        co_await cellsSleep(n == 2 ? 5s : 1s); // the second input answers last
        co_return n * 10;
    });
    fw::ProviderContainer c;
    auto sub = c.listen(slow, [](const fw::AsyncValue<int> &) {});
    clock->advance(1s);
    EXPECT_EQ(c.read(slow).value(), 10);

    c.read(input.notifier()).set(2);
    EXPECT_TRUE(c.read(slow).isLoading());
    EXPECT_EQ(c.read(slow).value(), 10); // last data stays readable
    c.read(input.notifier()).set(3);
    clock->advance(1s);
    EXPECT_EQ(c.read(slow).value(), 30);
    clock->advance(5s); // the build for 2 finishes now and is ignored
    EXPECT_EQ(c.read(slow).value(), 30);
}

TEST(AsyncCells, FailedReloadKeepsLastData)
{
    fw::ScopedFakeClock clock;
    const fw::NotifierProvider<NumberNotifier> input;
    const fw::FutureProvider<int> fetch([&](fw::Ref &ref) -> QCoro::Task<int> {
        const int n = ref.watch(input);
        co_await cellsSleep(1s);
        if (n < 0)
            throw std::runtime_error("Network error");
        co_return n;
    });
    fw::ProviderContainer c;
    auto sub = c.listen(fetch, [](const fw::AsyncValue<int> &) {});
    clock->advance(1s);
    c.read(input.notifier()).set(-1);
    clock->advance(1s);
    const auto &v = c.read(fetch);
    EXPECT_TRUE(v.hasError());
    ASSERT_NE(v.valueOrNull(), nullptr);
    EXPECT_EQ(*v.valueOrNull(), 1);
}

TEST(AsyncCells, OverrideWithValueIsDataAtOnce)
{
    const fw::FutureProvider<int> remote([](fw::Ref &) -> QCoro::Task<int> { throw std::runtime_error("no network in tests"); });
    fw::ProviderContainer c({remote.overrideWithValue(7)});
    EXPECT_EQ(c.read(remote).value(), 7);
    EXPECT_FALSE(c.read(remote).isLoading());
}

TEST(AsyncCells, ReadAsyncAndWatchAsyncWaitForData)
{
    fw::ScopedFakeClock clock;
    const fw::FutureProviderFamily<int, int> user([](fw::Ref &, const int &id) -> QCoro::Task<int> {
        co_await cellsSleep(2s);
        co_return id * 2;
    });
    const fw::FutureProvider<int> total([&](fw::Ref &ref) -> QCoro::Task<int> {
        const int a = co_await ref.watchAsync(user(1));
        const int b = co_await ref.watchAsync(user(2));
        co_return a + b;
    });
    fw::ProviderContainer c;
    CellsOutcome<int> out;
    cellsCapture(c.readAsync(total), out);
    EXPECT_FALSE(out.done);
    clock->advance(2s);
    clock->advance(2s);
    ASSERT_TRUE(out.done) << out.error;
    EXPECT_EQ(out.value, 6);
    EXPECT_EQ(c.read(total).value(), 6);
}

TEST(AsyncCells, ReadAsyncEndsWithBuildSupersededWhenItsContainerGoesFirst)
{
    fw::ScopedFakeClock clock;
    const fw::FutureProvider<int> slow([](fw::Ref &) -> QCoro::Task<int> {
        co_await cellsSleep(1h);
        co_return 1;
    });
    auto c = std::make_unique<fw::ProviderContainer>();
    bool superseded = false;
    bool done = false;
    auto waiting = [](QCoro::Task<int> task, bool &superseded, bool &done) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const fw::BuildSuperseded &) {
            superseded = true;
        }
        done = true;
    }(c->readAsync(slow), superseded, done);
    c.reset();
    EXPECT_FALSE(done) << "resumed inside the container's destructor";
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return done; }, 2s));
    EXPECT_TRUE(superseded);
    clock->releaseWaiters();
}

TEST(AsyncCells, ReadAsyncThrowsTheCellsError)
{
    fw::ScopedFakeClock clock;
    const fw::FutureProvider<int> broken([](fw::Ref &) -> QCoro::Task<int> {
        co_await cellsSleep(1s);
        throw std::runtime_error("Connection timeout");
    });
    fw::ProviderContainer c;
    CellsOutcome<int> out;
    cellsCapture(c.readAsync(broken), out);
    clock->advance(1s);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.error, "Connection timeout");
}

TEST(AsyncCells, AsyncNotifierBuildsThenTakesNewData)
{
    fw::ScopedFakeClock clock;
    class HistoryNotifier : public fw::AsyncNotifier<std::vector<int>> {
    public:
        QCoro::Task<std::vector<int>> build() override
        {
            co_await cellsSleep(1s);
            co_return std::vector<int>{1, 2};
        }
        void add(int v)
        {
            std::vector<int> next = state().valueOr({});
            next.push_back(v);
            setData(std::move(next));
        }
    };
    const fw::AsyncNotifierProvider<HistoryNotifier> history;
    fw::ProviderContainer c;
    auto sub = c.listen(history, [](const fw::AsyncValue<std::vector<int>> &) {});
    clock->advance(1s);
    c.read(history.notifier()).add(3);
    EXPECT_EQ(c.read(history).value(), (std::vector<int>{1, 2, 3}));

    // A state set while a build is pending shows at once; the build's result then replaces it.
    c.invalidate(history);
    c.read(history.notifier()).add(9);
    EXPECT_EQ(c.read(history).value(), (std::vector<int>{1, 2, 3, 9}));
    clock->advance(1s);
    EXPECT_EQ(c.read(history).value(), (std::vector<int>{1, 2}));
}

TEST(AsyncCells, BuildMayPublishPartialDataBeforeItReturns)
{
    fw::ScopedFakeClock clock;
    class PagesNotifier : public fw::AsyncNotifier<std::vector<int>> {
    public:
        QCoro::Task<std::vector<int>> build() override
        {
            co_await cellsSleep(1s);
            setData({1});
            co_await cellsSleep(1s);
            co_return std::vector<int>{1, 2};
        }
    };
    const fw::AsyncNotifierProvider<PagesNotifier> pages;
    fw::ProviderContainer c;
    std::vector<std::size_t> sizes;
    auto sub = c.listen(pages, [&](const fw::AsyncValue<std::vector<int>> &v) { sizes.push_back(v.hasValue() ? v.value().size() : 0); });
    clock->advance(1s);
    clock->advance(1s);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2}));
}

TEST(AsyncCells, DisposedWhileLoadingFinishesQuietly)
{
    fw::ScopedFakeClock clock;
    const fw::Provider<int> other([](fw::Ref &) { return 1; });
    bool sawDisposedError = false;
    const fw::FutureProviderFamily<int, QString> lookup(
        [&](fw::Ref &ref, const QString &key) -> QCoro::Task<int> {
            co_await cellsSleep(10s);
            EXPECT_EQ(key, QStringLiteral("abc")); // the key outlives the family entry
            try {
                ref.read(other);
            } catch (const fw::CellError &) {
                sawDisposedError = true;
            }
            co_return 1;
        },
        {.autoDispose = true});
    fw::ProviderContainer c;
    {
        auto sub = c.listen(lookup(QStringLiteral("abc")), [](const fw::AsyncValue<int> &) {});
    }
    clock->advance(0ms);
    EXPECT_FALSE(c.exists(lookup(QStringLiteral("abc"))));
    clock->advance(10s);
    EXPECT_TRUE(sawDisposedError);
}

TEST(AsyncCells, NotifierMethodOutlivingItsCellSeesItUnmounted)
{
    fw::ScopedFakeClock clock;
    class SaverNotifier : public fw::Notifier<int> {
    public:
        int build() override { return 0; }
        QCoro::Task<> save(int v)
        {
            auto self = retainSelf();
            co_await cellsSleep(1s); // e.g. the storage write
            if (!mounted())
                co_return;
            setState(v);
        }
    };
    const fw::NotifierProvider<SaverNotifier> saver({.autoDispose = true});
    fw::ProviderContainer c;
    int seen = -1;
    {
        auto sub = c.listen(saver, [&](const int &v) { seen = v; });
        c.read(saver.notifier()).save(1);
        clock->advance(1s);
        EXPECT_EQ(seen, 1);
        c.read(saver.notifier()).save(2);
    }
    clock->advance(0ms);
    EXPECT_FALSE(c.exists(saver));
    clock->advance(1s); // resumes after the cell is gone: no crash, no state
    EXPECT_EQ(seen, 1);
}

TEST(AsyncCells, StreamCellPublishesEachEventAndStopsWithTheCell)
{
    fw::ScopedFakeClock clock;
    int stopped = 0;
    const fw::StreamProviderFamily<int, int> ticks(
        [&](fw::Ref &ref, const int &step, fw::StreamSink<int> sink) {
            auto timer = std::make_shared<fw::Timer>();
            auto n = std::make_shared<int>(0);
            timer->startPeriodic(60s, [sink, n, step] { sink.add(*n += step); });
            ref.onDispose([timer, &stopped] {
                timer->stop();
                ++stopped;
            });
        },
        {.autoDispose = true});
    fw::ProviderContainer c;
    std::vector<int> seen;
    {
        auto sub = c.listen(ticks(5), [&](const fw::AsyncValue<int> &v) {
            if (v.hasValue())
                seen.push_back(v.value());
        });
        EXPECT_TRUE(c.read(ticks(5)).isLoading());
        clock->advance(60s);
        clock->advance(60s);
        EXPECT_EQ(seen, (std::vector<int>{5, 10}));
    }
    clock->advance(0ms);
    EXPECT_EQ(stopped, 1);
    clock->advance(120s);
    EXPECT_EQ(seen, (std::vector<int>{5, 10}));
}

TEST(AsyncCells, StreamEventsFromAReplacedBuildAreDropped)
{
    fw::ScopedFakeClock clock;
    const fw::NotifierProvider<NumberNotifier> source;
    std::vector<fw::StreamSink<int>> sinks;
    const fw::StreamProvider<int> relay([&](fw::Ref &ref, fw::StreamSink<int> sink) {
        ref.watch(source);
        sinks.push_back(sink);
    });
    fw::ProviderContainer c;
    auto sub = c.listen(relay, [](const fw::AsyncValue<int> &) {});
    c.read(source.notifier()).set(2); // rebuild: a second sink
    ASSERT_EQ(sinks.size(), 2u);
    EXPECT_FALSE(sinks[0].active());
    sinks[0].add(1);
    EXPECT_FALSE(c.read(relay).hasValue());
    sinks[1].add(2);
    EXPECT_EQ(c.read(relay).value(), 2);
    sinks[1].addError(std::make_exception_ptr(std::runtime_error("gone")));
    EXPECT_TRUE(c.read(relay).hasError());
    EXPECT_EQ(*c.read(relay).valueOrNull(), 2);
}

namespace {

// Counts the build frames that still exist: a waiting build left parked for ever keeps its count.
struct CellsFrameAlive {
    explicit CellsFrameAlive(int &alive) : m_alive(alive) { ++m_alive; }
    ~CellsFrameAlive() { --m_alive; }
    CellsFrameAlive(const CellsFrameAlive &) = delete;
    CellsFrameAlive &operator=(const CellsFrameAlive &) = delete;
    int &m_alive;
};

} // namespace

TEST(AsyncCells, AWaitingBuildUnwindsWhenItsCellIsRebuiltDisposedOrTornDown)
{
    enum class End { rebuilt, disposed, containerGone };
    struct Case {
        const char *name;
        End end;
        bool waitsOnAnotherCell; // watchAsync of a cell that never settles, else untilRebuilt()
    };
    const Case cases[] = {
        {"own wait, rebuilt", End::rebuilt, false},       {"own wait, disposed", End::disposed, false},
        {"own wait, container gone", End::containerGone, false}, {"other cell, rebuilt", End::rebuilt, true},
        {"other cell, disposed", End::disposed, true},    {"other cell, container gone", End::containerGone, true},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        fw::ScopedFakeClock clock;
        int alive = 0;
        const fw::NotifierProvider<NumberNotifier> input;
        const fw::FutureProvider<int> never([&](fw::Ref &ref) -> QCoro::Task<int> {
            CellsFrameAlive frame(alive);
            co_await ref.untilRebuilt();
            co_return 0;
        });
        const fw::FutureProvider<int> waiting(
            [&](fw::Ref &ref) -> QCoro::Task<int> {
                const int n = ref.watch(input);
                CellsFrameAlive frame(alive);
                if (tc.waitsOnAnotherCell)
                    co_await ref.watchAsync(never);
                else
                    co_await ref.untilRebuilt();
                co_return n;
            },
            {.autoDispose = true});
        const int others = tc.waitsOnAnotherCell ? 1 : 0;
        auto c = std::make_unique<fw::ProviderContainer>();
        std::optional<fw::Subscription> sub = c->listen(waiting, [](const fw::AsyncValue<int> &) {});
        EXPECT_EQ(alive, 1 + others);
        switch (tc.end) {
        case End::rebuilt:
            c->read(input.notifier()).set(2);
            EXPECT_TRUE(c->read(waiting).isLoading());
            EXPECT_EQ(alive, 1 + others) << "the replaced build is gone, the new one waits";
            break;
        case End::disposed:
            sub.reset();
            clock->advance(fw::Millis(0));
            EXPECT_FALSE(c->exists(waiting));
            EXPECT_EQ(alive, others);
            break;
        case End::containerGone:
            break;
        }
        sub.reset();
        c.reset();
        EXPECT_EQ(alive, 0);
    }
}

TEST(AsyncCells, AReplacedBuildThatCatchesItsEndCommitsNothing)
{
    fw::ScopedFakeClock clock;
    const fw::NotifierProvider<NumberNotifier> input;
    const fw::FutureProvider<int> stubborn([&](fw::Ref &ref) -> QCoro::Task<int> {
        const int n = ref.watch(input);
        try {
            co_await ref.untilRebuilt();
        } catch (...) {
            co_return -1;
        }
        co_return n;
    });
    fw::ProviderContainer c;
    std::vector<std::string> seen;
    auto sub = c.listen(stubborn, [&](const fw::AsyncValue<int> &v) { seen.push_back(cellsStateName(v)); });
    c.read(input.notifier()).set(2);
    c.read(input.notifier()).set(3);
    EXPECT_TRUE(c.read(stubborn).isLoading());
    EXPECT_FALSE(c.read(stubborn).hasValue());
    for (const std::string &s : seen)
        EXPECT_EQ(s, "loading");
}

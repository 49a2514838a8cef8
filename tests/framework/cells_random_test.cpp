#include "framework/cells.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

class RandomSourceNotifier : public fw::Notifier<int> {
public:
    int build() override { return 0; }
    void set(int v) { setState(v); }
};

// A cell reads either set A or set B of earlier cells, chosen by a source's parity; some reads go
// through select(v % 3). The model recomputes the same from scratch.
struct RandomCellSpec {
    int switchSource;
    std::vector<int> a;
    std::vector<int> b;
    std::vector<bool> selectA;
    std::vector<bool> selectB;
};

class RandomGraph {
public:
    static constexpr int kSources = 6;
    static constexpr int kDerived = 24;

    explicit RandomGraph(std::mt19937 &rng)
    {
        for (int i = 0; i < kSources; ++i)
            sources.push_back(std::make_unique<fw::NotifierProvider<RandomSourceNotifier>>());
        for (int j = 0; j < kDerived; ++j) {
            RandomCellSpec spec;
            spec.switchSource = static_cast<int>(rng() % kSources);
            const int available = kSources + j; // sources, then earlier derived cells
            for (auto *list : {&spec.a, &spec.b}) {
                const int n = 1 + static_cast<int>(rng() % 3);
                for (int k = 0; k < n; ++k)
                    list->push_back(static_cast<int>(rng() % available));
            }
            for (std::size_t k = 0; k < spec.a.size(); ++k)
                spec.selectA.push_back(rng() % 4 == 0);
            for (std::size_t k = 0; k < spec.b.size(); ++k)
                spec.selectB.push_back(rng() % 4 == 0);
            specs.push_back(spec);
            derived.push_back(std::make_unique<fw::Provider<int>>(
                [this, j](fw::Ref &ref) {
                    const RandomCellSpec &s = specs[static_cast<std::size_t>(j)];
                    const bool useA = ref.watch(*sources[static_cast<std::size_t>(s.switchSource)]) % 2 == 0;
                    const auto &list = useA ? s.a : s.b;
                    const auto &sel = useA ? s.selectA : s.selectB;
                    int sum = j;
                    for (std::size_t k = 0; k < list.size(); ++k)
                        sum += sel[k] ? ref.select(node(list[k]), [](const int &v) { return v % 3; }) : ref.watch(node(list[k]));
                    return sum;
                },
                fw::CellOptions{.autoDispose = j % 3 == 0}));
        }
    }

    const fw::detail::SingleProvider<fw::detail::FnNode<int, void>> &derivedAt(int j) const { return *derived[static_cast<std::size_t>(j)]; }

    int expected(int index, const std::vector<int> &values) const
    {
        if (index < kSources)
            return values[static_cast<std::size_t>(index)];
        const int j = index - kSources;
        const RandomCellSpec &s = specs[static_cast<std::size_t>(j)];
        const bool useA = values[static_cast<std::size_t>(s.switchSource)] % 2 == 0;
        const auto &list = useA ? s.a : s.b;
        const auto &sel = useA ? s.selectA : s.selectB;
        int sum = j;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int v = expected(list[k], values);
            sum += sel[k] ? v % 3 : v;
        }
        return sum;
    }

    std::vector<std::unique_ptr<fw::NotifierProvider<RandomSourceNotifier>>> sources;
    std::vector<std::unique_ptr<fw::Provider<int>>> derived;
    std::vector<RandomCellSpec> specs;

private:
    // Sources and derived cells have different node types; both hold an int.
    struct AnyIntCell {
        const RandomGraph *graph;
        int index;
        using Value = int;
        using NodeType = fw::detail::ValueNode<int>;
        NodeType *nodeIn(fw::ProviderContainer &c) const
        {
            if (index < kSources)
                return graph->sources[static_cast<std::size_t>(index)]->nodeIn(c);
            return graph->derived[static_cast<std::size_t>(index - kSources)]->nodeIn(c);
        }
    };
    AnyIntCell node(int index) const { return AnyIntCell{this, index}; }
};

} // namespace

TEST(CellsRandom, EveryReadAndListenerMatchesRecomputationFromScratch)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        fw::ScopedFakeClock clock;
        std::mt19937 rng(seed);
        RandomGraph graph(rng);
        fw::ProviderContainer c;
        std::vector<int> values(RandomGraph::kSources, 0);
        std::vector<std::optional<fw::Subscription>> subs(RandomGraph::kDerived);
        std::vector<int> lastSeen(RandomGraph::kDerived, 0);
        std::vector<int> badNotifications(RandomGraph::kDerived, 0);

        for (int step = 0; step < 400; ++step) {
            const unsigned op = rng() % 10;
            if (op < 4) {
                const int i = static_cast<int>(rng() % RandomGraph::kSources);
                values[static_cast<std::size_t>(i)] = static_cast<int>(rng() % 7);
                c.read(graph.sources[static_cast<std::size_t>(i)]->notifier()).set(values[static_cast<std::size_t>(i)]);
            } else if (op < 6) {
                const int j = static_cast<int>(rng() % RandomGraph::kDerived);
                auto &sub = subs[static_cast<std::size_t>(j)];
                if (sub) {
                    sub.reset();
                } else {
                    sub = c.listen(*graph.derived[static_cast<std::size_t>(j)], [&, j](const int *prev, const int &next) {
                        if (prev && *prev == next)
                            ++badNotifications[static_cast<std::size_t>(j)];
                        lastSeen[static_cast<std::size_t>(j)] = next;
                    }, true);
                }
            } else if (op < 9) {
                const int j = static_cast<int>(rng() % RandomGraph::kDerived);
                ASSERT_EQ(c.read(*graph.derived[static_cast<std::size_t>(j)]), graph.expected(RandomGraph::kSources + j, values)) << "step " << step;
            } else {
                clock->advance(0ms); // lets auto-dispose cells go
            }
            for (int j = 0; j < RandomGraph::kDerived; ++j) {
                if (subs[static_cast<std::size_t>(j)]) {
                    ASSERT_EQ(lastSeen[static_cast<std::size_t>(j)], graph.expected(RandomGraph::kSources + j, values)) << "listener " << j << " step " << step;
                }
            }
        }
        for (int j = 0; j < RandomGraph::kDerived; ++j)
            EXPECT_EQ(badNotifications[static_cast<std::size_t>(j)], 0);
        subs.clear();
    }
}

/*
 * Checks a list that is read through a separate order of row numbers while the source list stays
 * as it is. Equality has to follow the elements seen through the order, not the way the list was
 * built. Reading, iterating and searching work on ordered positions, and a plain list comes out
 * only on request.
 */
#include "core/models/ordered_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavoro {
namespace {

using Order = OrderedList<int>::Order;

// Each entry of the order is a row in items, so it must lie within the list; the order may be
// shorter, which leaves rows out.
OrderedList<int> ordered(const QList<int> &items, Order order)
{
    return OrderedList<int>(items, std::make_shared<const Order>(std::move(order)));
}

// A rail keeps its tiles when the list it is given again holds the same titles in the same
// order, however that list was made: equality is element for element.
TEST(OrderedList, EqualMeansTheSameElementsInTheSameOrder)
{
    const QList<int> items{30, 10, 20};
    const struct {
        const char *name;
        OrderedList<int> a;
        OrderedList<int> b;
        bool equal;
    } cases[] = {
        {"a list and itself in its own order", items, items, true},
        {"an order and the list it gives", ordered(items, {1, 2, 0}), QList<int>{10, 20, 30}, true},
        {"two orders over copies of the list", ordered(items, {1, 2, 0}), ordered(QList<int>(items.cbegin(), items.cend()), {1, 2, 0}), true},
        {"another order", ordered(items, {1, 2, 0}), ordered(items, {2, 1, 0}), false},
        {"an order over part of the list", ordered(items, {1, 2}), items, false},
        {"empty order and empty list", ordered(items, {}), QList<int>{}, true},
    };
    // Both directions are compared, because the two sides may be built differently, one with an
    // order and one without.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(OrderedList, ReadsThroughTheOrderAndCopiesOnlyWhenAskedTo)
{
    const QList<int> items{30, 10, 20};
    // Position 0 reads row 1 (10), position 1 reads row 2 (20) and position 2 reads row 0 (30), so
    // sourceRow(2) is 0.
    const OrderedList<int> list = ordered(items, {1, 2, 0});
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.first(), 10);
    EXPECT_EQ(list.last(), 30);
    EXPECT_EQ(list.sourceRow(2), 0);
    // Sharing shows that the order was laid over the caller's data without copying its elements.
    EXPECT_TRUE(list.source().isSharedWith(items));
    EXPECT_EQ(QList<int>(list.begin(), list.end()), (QList<int>{10, 20, 30}));
    EXPECT_EQ(list.toList(), (QList<int>{10, 20, 30}));
    EXPECT_EQ(std::find(list.begin(), list.end(), 30) - list.begin(), 2);
    EXPECT_TRUE(OrderedList<int>(items).toList().isSharedWith(items)) << "its own order: the list itself";
}

} // namespace
} // namespace tavoro

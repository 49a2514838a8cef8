/*
 * Checks how orderCategoriesByIds moves the categories named in an id list to the front and leaves
 * the rest in input order. The inputs are built from bare ids and the results are compared by
 * name, so a wrong position shows up even where ids repeat. A separate test covers orders that
 * change nothing, where the result must share the input's storage.
 */
#include "core/catalog/category_order.h"

#include "catalog_test_printers.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

QList<Category> categoriesWithIds(const QStringList &ids)
{
    QList<Category> out;
    // The name records the input position: ids {"4", "3", "2", "1"} with order {"2"} give c2
    // first, because id 2 sits at index 2.
    for (qsizetype i = 0; i < ids.size(); ++i)
        out.append(Category{ids[i], QStringLiteral("c%1").arg(i), std::nullopt});
    return out;
}

QStringList namesOf(const QList<Category> &categories)
{
    QStringList names;
    for (const Category &c : categories)
        names.append(c.categoryName);
    return names;
}

}  // namespace

struct CategoryOrderCase {
    // Becomes the test's suffix through the generator lambda, so it must be unique and hold only
    // letters, digits or underscores.
    const char *name;
    QStringList ids;
    QStringList order;
    QStringList expectedNames;
};

class CategoryOrderCases : public ::testing::TestWithParam<CategoryOrderCase> {};

TEST_P(CategoryOrderCases, OrderedFirstThenTheRestInInputOrder)
{
    EXPECT_EQ(namesOf(orderCategoriesByIds(categoriesWithIds(GetParam().ids), GetParam().order)), GetParam().expectedNames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryOrderCases,
    ::testing::Values(
        CategoryOrderCase{"trimmedDuplicateAndEmpty", {"1", "3", "5", "7"}, {"5", " 3 ", "5", ""}, {"c2", "c1", "c0", "c3"}},
        CategoryOrderCase{"unknownIds", {"1", "2", "3"}, {"9", "8"}, {"c0", "c1", "c2"}},
        CategoryOrderCase{"single", {"1"}, {"1"}, {"c0"}},
        CategoryOrderCase{"empty", {}, {"1"}, {}},
        CategoryOrderCase{"restKeepsOrder", {"4", "3", "2", "1"}, {"2"}, {"c2", "c0", "c1", "c3"}},
        // the second category with a placed id is dropped; an empty id follows the placed ones
        CategoryOrderCase{"sharedId", {"1", "2", " 2", "", "3"}, {"2"}, {"c1", "c0", "c3", "c4"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CategoryOrder, NothingToApplyGivesBackTheSameList)
{
    const QList<Category> categories = categoriesWithIds({"1", "2"});
    // isSharedWith compares storage, not contents, so an equal list that had been rebuilt would
    // fail here.
    EXPECT_TRUE(orderCategoriesByIds(categories, {}).isSharedWith(categories));
    EXPECT_TRUE(orderCategoriesByIds(categories, {"x"}).isSharedWith(categories));
}

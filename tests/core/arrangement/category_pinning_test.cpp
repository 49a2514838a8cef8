// Which category names look adult, and how a drag among visible categories keeps the places of
// the categories pinned on top.
#include "core/arrangement/category_pinning.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(AdultCategoryName, WholeWordsInSeveralLanguages)
{
    struct Case {
        const char *name;
        bool adult;
    };
    const Case cases[] = {
        {"XXX", true},
        {"FR| Adultes", true},
        {"ES: ADULTOS", true},
        {"Sexy Hits", true},
        {"Érotique", true},
        {"PT - Erótico", true},
        {"BR Pornô", true},
        {"18+ Movies", true},
        {"Films +18", true},
        {"Adult-18", true},
        {"ADULT / 18", true},
        {"IT ▎ADULTI", true},
        {"DE | EROTIK 24/7", true},
        {"Hentai (JP)", true},
        {"Adult+18", false},
        {"UK: Essex Local", false},
        {"Adultswim", false},
        {"Sextet Jazz", false},
        {"Pornography Documentaries", false},
        {"Erøtik", false},
        {"", false},
        {"   \t", false},
        {"Для взрослых", false},
        {"للكبار فقط", false},
        {"AR| أفلام عربية", false},
        {"Sports 24/7", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isAdultCategoryName(QString::fromUtf8(c.name)), c.adult) << c.name;
}

namespace {
Category cat(const QString &id, const QString &name)
{
    Category c;
    c.categoryId = id;
    c.categoryName = name;
    return c;
}
} // namespace

TEST(AdultCategoryName, AddsOnlyNewAdultIds)
{
    QSet<QString> hidden{"1"};
    const QList<Category> list{cat("1", "XXX"), cat("2", "News"), cat("3", "Adultes"), cat("4", "Sexo")};
    EXPECT_EQ(addAdultCategoryIds(list, hidden), 2);
    EXPECT_EQ(hidden, (QSet<QString>{"1", "3", "4"}));
    EXPECT_EQ(addAdultCategoryIds(list, hidden), 0);
}

namespace {
QList<Category> cats(const QStringList &ids)
{
    QList<Category> out;
    for (const QString &id : ids)
        out.append(cat(id, "Name " + id));
    return out;
}
QStringList ids(const QList<Category> &list)
{
    QStringList out;
    for (const Category &c : list)
        out.append(c.categoryId);
    return out;
}
} // namespace

TEST(CategoryPinning, PinnedFirstOnlyWhenBothPartsExist)
{
    const auto base = cats({"A", "B", "C", "D"});
    EXPECT_EQ(ids(pinHiddenCategoriesFirst(base, {})), ids(base));
    EXPECT_EQ(ids(pinHiddenCategoriesFirst(base, {"A", "B", "C", "D"})), ids(base));
    EXPECT_EQ(ids(pinHiddenCategoriesFirst(base, {"D", "B"})), (QStringList{"B", "D", "A", "C"}));
}

TEST(CategoryPinning, DragKeepsThePinnedPlaces)
{
    const auto base = cats({"A", "B", "C", "D"});
    const QSet<QString> pinned{"B"};
    const auto shown = pinHiddenCategoriesFirst(base, pinned); // B, A, C, D
    // D dragged above A.
    EXPECT_EQ(reorderDisplayedCategories(shown, base, pinned, 3, 1), (QStringList{"D", "B", "A", "C"}));
    // D dropped above the pinned row: first of the visible ones, B still second.
    EXPECT_EQ(reorderDisplayedCategories(shown, base, pinned, 3, 0), (QStringList{"D", "B", "A", "C"}));
    // A dragged to the end.
    EXPECT_EQ(reorderDisplayedCategories(shown, base, pinned, 1, 3), (QStringList{"C", "B", "D", "A"}));
    EXPECT_TRUE(reorderDisplayedCategories(shown, base, pinned, 4, 0).isEmpty());
    // A short visible order leaves the remaining places to their own ids.
    EXPECT_EQ(mergeVisibleCategoryReorder(base, pinned, {"C"}), (QStringList{"C", "B", "C", "D"}));
}

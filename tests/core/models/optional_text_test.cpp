/*
 * Holds two optional text types to the behaviour of std::optional<QString>, using the standard
 * type as the reference. The typed tests run the same bodies for both types, first over pairs from
 * one table of values, then through assignments and through moves inside a list. What they watch
 * most is the line between absent and present but null or empty. The last test covers what is
 * asked of the inline type alone: its size, its reading when absent and its conversions.
 */
#include "core/models/inline_optional_text.h"
#include "core/models/optional_text.h"

#include "model_test_printers.h"

#include <QList>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// A null QString is a present value, as in std::optional<QString>: only nullopt is absent.
const std::optional<QString> kValues[] = {std::nullopt, QString(), QStringLiteral(""), QStringLiteral("a"),
                                          QStringLiteral("Ünïcode"), QStringLiteral("a ")};

// Carries no state; it exists so that gtest can instantiate each typed test once per type in the
// list.
template<typename T>
class OptionalTexts : public ::testing::Test {};
using OptionalTextKinds = ::testing::Types<OptionalText, InlineOptionalText>;
TYPED_TEST_SUITE(OptionalTexts, OptionalTextKinds);

TYPED_TEST(OptionalTexts, BehaveAsOptionalQStringForEveryPairOfValues)
{
    // Six values give 36 ordered pairs, including each value with itself, so equality is checked
    // in both directions.
    for (const auto &a : kValues) {
        const TypeParam text(a);
        EXPECT_EQ(text.has_value(), a.has_value());
        EXPECT_EQ(bool(text), a.has_value());
        EXPECT_EQ(text.toOptional(), a);
        EXPECT_EQ(std::optional<QString>(text), a);
        EXPECT_EQ(text.value_or(QStringLiteral("fallback")), a.value_or(QStringLiteral("fallback")));
        EXPECT_EQ(text == std::nullopt, !a);
        // Dereferencing an empty std::optional is undefined, so the contents are compared only
        // when the reference holds a value.
        if (a) {
            EXPECT_EQ(*text, *a);
            EXPECT_EQ(text->size(), a->size());
            EXPECT_TRUE(text == *a);
            // QString treats null and empty as equal, so the comparisons above cannot show whether
            // null survived; this one can.
            EXPECT_EQ(text->isNull(), a->isNull());
        } else {
            EXPECT_THROW(text.value(), std::bad_optional_access);
        }
        for (const auto &b : kValues) {
            EXPECT_EQ(text == TypeParam(b), a == b) << (a ? a->toStdString() : "none") << " / "
                                                     << (b ? b->toStdString() : "none");
            EXPECT_EQ(text == b, a == b);
        }
    }
}

TYPED_TEST(OptionalTexts, CopiesKeepTheirValueWhenTheOriginalChanges)
{
    TypeParam original(QStringLiteral("plot"));
    const TypeParam copy = original;
    // Assignment and then emplace each replace the original's value, and the copy is read after
    // both, since either could write into storage that the two share.
    original = QStringLiteral("other");
    EXPECT_EQ(copy, QStringLiteral("plot"));
    original.emplace(QStringLiteral("third"));
    EXPECT_EQ(copy, QStringLiteral("plot"));
    EXPECT_EQ(original, QStringLiteral("third"));
    original.reset();
    EXPECT_EQ(original, std::nullopt);
    EXPECT_EQ(copy, QStringLiteral("plot"));
    // An optional holding a null QString counts as present, as does a bare null QString assigned
    // below; an empty optional or nullopt clears the value.
    original = std::optional<QString>(QString());
    EXPECT_TRUE(original.has_value());
    original = std::optional<QString>();
    EXPECT_FALSE(original.has_value());
    original = QString();
    EXPECT_TRUE(original.has_value());
    original = std::nullopt;
    EXPECT_FALSE(original.has_value());
}

// Lists move their records by their bytes as they grow or are reordered.
TYPED_TEST(OptionalTexts, KeepTheirValuesMovedAboutInALargeList)
{
    QList<TypeParam> texts;
    for (int i = 0; i < 3000; ++i)
        texts.append(i % 3 == 0 ? TypeParam() : TypeParam(QString::number(i)));
    // The list grows to 3001 with a null text in front, then removeAt(1) drops the old first
    // entry, which was absent. The rest return to their old indexes, so entry 5 still holds "5".
    texts.insert(0, TypeParam(QString()));
    texts.removeAt(1);
    std::reverse(texts.begin(), texts.end());
    for (int i = 0; i < 3000; ++i) {
        // After the reversal, entry i sits at 2999 - i: the null text is last and "2999" is first.
        const TypeParam &text = texts.at(2999 - i);
        if (i == 0) {
            EXPECT_TRUE(text.has_value());
            EXPECT_TRUE(text->isNull());
        } else if (i % 3 == 0) {
            EXPECT_FALSE(text.has_value()) << i;
        } else {
            EXPECT_EQ(text, QString::number(i)) << i;
        }
    }
}

TEST(InlineOptionalText, TakesAQStringsRoomAndReadsAbsentAsAnEmptyText)
{
    // Equal size leaves no room for a separate presence flag beside the string, so absence has to
    // be told from the string's own bytes.
    static_assert(sizeof(InlineOptionalText) == sizeof(QString));
    // a choice between one and a std::optional<QString> is a std::optional<QString>, as between two
    static_assert(std::is_same_v<decltype(true ? InlineOptionalText() : std::optional<QString>()), std::optional<QString>>);
    const InlineOptionalText absent;
    // Unlike std::optional, this type allows the arrow on an absent value and reads it as an empty
    // text.
    EXPECT_TRUE(absent->isEmpty());
    EXPECT_EQ(absent->size(), 0);
    InlineOptionalText moved(QStringLiteral("moved"));
    const InlineOptionalText taken = std::move(moved);
    EXPECT_EQ(taken, QStringLiteral("moved"));
}

} // namespace

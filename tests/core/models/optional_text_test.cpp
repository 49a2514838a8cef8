#include "core/models/optional_text.h"

#include "model_test_printers.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// A null QString is a present value, as in std::optional<QString>: only nullopt is absent.
const std::optional<QString> kValues[] = {std::nullopt, QString(), QStringLiteral(""), QStringLiteral("a"),
                                          QStringLiteral("Ünïcode"), QStringLiteral("a ")};

TEST(OptionalText, BehavesAsOptionalQStringForEveryPairOfValues)
{
    for (const auto &a : kValues) {
        const OptionalText text(a);
        EXPECT_EQ(text.has_value(), a.has_value());
        EXPECT_EQ(bool(text), a.has_value());
        EXPECT_EQ(text.toOptional(), a);
        EXPECT_EQ(std::optional<QString>(text), a);
        EXPECT_EQ(text.value_or(QStringLiteral("fallback")), a.value_or(QStringLiteral("fallback")));
        EXPECT_EQ(text == std::nullopt, !a);
        if (a) {
            EXPECT_EQ(*text, *a);
            EXPECT_EQ(text->size(), a->size());
            EXPECT_TRUE(text == *a);
            EXPECT_EQ(text->isNull(), a->isNull());
        } else {
            EXPECT_THROW(text.value(), std::bad_optional_access);
        }
        for (const auto &b : kValues) {
            EXPECT_EQ(text == OptionalText(b), a == b) << (a ? a->toStdString() : "none") << " / "
                                                        << (b ? b->toStdString() : "none");
            EXPECT_EQ(text == b, a == b);
        }
    }
}

TEST(OptionalText, CopiesKeepTheirValueWhenTheOriginalChanges)
{
    OptionalText original(QStringLiteral("plot"));
    const OptionalText copy = original;
    original = QStringLiteral("other");
    EXPECT_EQ(copy, QStringLiteral("plot"));
    original.emplace(QStringLiteral("third"));
    EXPECT_EQ(copy, QStringLiteral("plot"));
    EXPECT_EQ(original, QStringLiteral("third"));
    original.reset();
    EXPECT_EQ(original, std::nullopt);
    EXPECT_EQ(copy, QStringLiteral("plot"));
    original = std::optional<QString>(QString());
    EXPECT_TRUE(original.has_value());
    original = std::optional<QString>();
    EXPECT_FALSE(original.has_value());
}

} // namespace

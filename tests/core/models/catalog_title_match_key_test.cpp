#include "core/models/catalog_title_match_key.h"
#include "core/models/title_normalization.h"

#include "model_test_printers.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavoro {
namespace {

// A build keeps only the title and year of a representative's normalised title; the key it makes
// from them is the one the whole normalised title (and the provider's name) gives.
TEST(CatalogTitleMatchKey, TitleTextGivesTheKeyOfTheWholeNormalisedTitle)
{
    const QString names[] = {
        u"The Matrix (1999)"_qs,    u"FR: Amélie 2001 [MULTI] 1080p"_qs, u"  Heat  "_qs, u""_qs,
        u"2012"_qs,                 u"Blade Runner 2049 (2017) 4K"_qs,   u"|EN| Up"_qs, u"Ça (2017)"_qs,
        u"Film (Director's Cut)"_qs,
    };
    const std::optional<QString> fallbacks[] = {std::nullopt, u"1987"_qs, u""_qs, QString()};
    for (const QString &name : names) {
        const NormalizedTitle normalized = normalizeVodTitle(name);
        const NormalizedTitleText text{normalized.title, InlineOptionalText(normalized.year)};
        for (const std::optional<QString> &fallback : fallbacks) {
            const CatalogTitleMatchKey expected = CatalogTitleMatchKey::build(name, fallback);
            EXPECT_EQ(CatalogTitleMatchKey::fromNormalizedTitle(normalized, fallback), expected) << name.toStdString();
            EXPECT_EQ(CatalogTitleMatchKey::fromNormalizedTitle(text, fallback), expected) << name.toStdString();
            EXPECT_EQ(CatalogTitleMatchKey::fromNormalizedTitle(text, fallback).toJson(), expected.toJson())
                << name.toStdString();
        }
    }
    // a present but empty year of the title stays the key's year, as in the whole title
    const NormalizedTitle emptyYear{u"Heat"_qs, u""_qs, {}};
    const NormalizedTitleText emptyYearText{u"Heat"_qs, InlineOptionalText(emptyYear.year)};
    EXPECT_EQ(CatalogTitleMatchKey::fromNormalizedTitle(emptyYearText, u"1995"_qs),
              CatalogTitleMatchKey::fromNormalizedTitle(emptyYear, u"1995"_qs));
    EXPECT_TRUE(CatalogTitleMatchKey::fromNormalizedTitle(emptyYearText, u"1995"_qs).year.has_value());
    EXPECT_EQ(*CatalogTitleMatchKey::fromNormalizedTitle(emptyYearText, u"1995"_qs).year, u""_qs);
}

}  // namespace
}  // namespace tavoro

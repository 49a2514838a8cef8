/*
 * Checks two steps of plural handling: pluralCategory maps a language and a whole number to a
 * category, and selectPluralForm picks one of the forms a message really has. The first is tested
 * against a hand-written table and then against ICU over a large set of counts, so an error in the
 * table and in the code would still show up. The second is given masks of present forms to
 * exercise its exact-count rule and its fallbacks.
 */
#include "l10n/plural_rules.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using tavoro::PluralCategory;
using tavoro::pluralCategory;
using tavoro::selectPluralForm;

namespace {

const char *const kPluralLanguages[] = {"ar", "de", "en", "es", "fr", "it", "pt", "ru", "tr"};

// The enum value is used as an index, so PluralCategory must keep the order zero, one, two, few,
// many, other. The spellings are ICU's own keywords, because the ICU test compares these strings
// directly.
const char *categoryName(PluralCategory c)
{
    static const char *const names[] = {"zero", "one", "two", "few", "many", "other"};
    return names[int(c)];
}

struct CategoryCase {
    const char *language;
    qint64 n;
    PluralCategory expected;
};

constexpr PluralCategory Z = PluralCategory::Zero, O = PluralCategory::One, T = PluralCategory::Two,
                         F = PluralCategory::Few, M = PluralCategory::Many, X = PluralCategory::Other;

} // namespace

TEST(PluralCategory, WholeNumbersFallIntoTheLanguagesCategories)
{
    // The larger counts sit on the edges of the modulo rules. In Arabic 103 leaves 3 modulo 100
    // and is few, 111 leaves 11 and is many, while 100, 101 and 102 are other. In Russian 21 ends
    // in 1 and is one, but 111 ends in 11 and is many. In French, Portuguese, Spanish and Italian,
    // whole millions are many, so 1000001 is back to other.
    const std::vector<CategoryCase> cases = {
        {"ar", 0, Z}, {"ar", 1, O}, {"ar", 2, T}, {"ar", 3, F}, {"ar", 10, F}, {"ar", 11, M}, {"ar", 99, M},
        {"ar", 100, X}, {"ar", 101, X}, {"ar", 102, X}, {"ar", 103, F}, {"ar", 111, M},
        {"ru", 1, O}, {"ru", 21, O}, {"ru", 101, O}, {"ru", 2, F}, {"ru", 3, F}, {"ru", 4, F}, {"ru", 22, F},
        {"ru", 104, F}, {"ru", 0, M}, {"ru", 5, M}, {"ru", 11, M}, {"ru", 12, M}, {"ru", 14, M}, {"ru", 20, M},
        {"ru", 25, M}, {"ru", 111, M},
        {"fr", 0, O}, {"fr", 1, O}, {"fr", 2, X}, {"fr", 1000000, M}, {"fr", 2000000, M}, {"fr", 1000001, X},
        {"pt", 0, O}, {"pt", 1, O}, {"pt", 2, X}, {"pt", 1000000, M},
        {"es", 0, X}, {"es", 1, O}, {"es", 2, X}, {"es", 1000000, M}, {"it", 0, X}, {"it", 1000000, M},
        {"en", 0, X}, {"en", 1, O}, {"en", 2, X}, {"en", 21, X}, {"de", 1, O}, {"de", 21, X}, {"tr", 1, O},
        {"tr", 0, X}, {"en", 1000000, X},
    };
    for (const CategoryCase &c : cases)
        EXPECT_EQ(pluralCategory(QString::fromLatin1(c.language), c.n), c.expected)
            << c.language << " " << c.n;
}

TEST(PluralCategory, NegativeCountsUseTheirMagnitude)
{
    // The sign is dropped before the rule applies: 21 gives one here, and 3 gives few in the next
    // line.
    EXPECT_EQ(pluralCategory(u"ru", -21), PluralCategory::One);
    EXPECT_EQ(pluralCategory(u"ar", -3), PluralCategory::Few);
}

TEST(PluralCategory, AgreesWithIcuForCountsAndMillions)
{
    std::vector<qint64> counts;
    for (qint64 n = 0; n <= 10000; ++n)
        counts.push_back(n);
    for (qint64 k = 1; k <= 1000; ++k)
        counts.push_back(k * 1000000);
    // The cast makes this a 64-bit product; 10^12 does not fit in a 32-bit int. It is still far
    // below 2^53, so the conversion to double for ICU is exact.
    counts.push_back(qint64(1000000) * 1000000);

    for (const char *language : kPluralLanguages) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(language), status));
        ASSERT_TRUE(U_SUCCESS(status)) << language;
        int mismatches = 0;
        for (qint64 n : counts) {
            std::string icuName;
            // toUTF8String appends to its argument, which is why icuName is a fresh string for
            // each count.
            rules->select(double(n)).toUTF8String(icuName);
            const char *ours = categoryName(pluralCategory(QString::fromLatin1(language), n));
            // The short circuit counts a mismatch only when the names differ. The first five are
            // printed per language, and the check after the loop reports the full number, so a
            // broken rule does not flood the log with thousands of lines.
            if (icuName != ours && ++mismatches <= 5)
                ADD_FAILURE() << language << " " << n << ": ICU " << icuName << ", ours " << ours;
        }
        EXPECT_EQ(mismatches, 0) << language;
    }
}

namespace {
struct FormCase {
    const char *language;
    qint64 n;
    // Tells which forms the message supplies, indexed like the enum. The expected result is an
    // index into the same array, named by the f constants below.
    std::array<bool, 6> present; // zero one two few many other
    int expected;
};
constexpr std::array<bool, 6> oneOther{false, true, false, false, false, true};
constexpr std::array<bool, 6> zeroOneOther{true, true, false, false, false, true};
constexpr std::array<bool, 6> oneManyOther{false, true, false, false, true, true};
constexpr std::array<bool, 6> arabicFull{true, true, true, true, true, true};
constexpr std::array<bool, 6> arabicNoZero{false, true, true, true, true, true};
constexpr std::array<bool, 6> arabicNoTwo{false, true, false, true, true, true};
constexpr std::array<bool, 6> russian{false, true, false, true, true, true};
constexpr int fZero = 0, fOne = 1, fTwo = 2, fFew = 3, fMany = 4, fOther = 5;
} // namespace

TEST(PluralForm, ExactCountsComeFirstThenTheCategoryWithFallbacks)
{
    // An exact zero form wins over the category: English 0 is in other, yet takes zero when that
    // form exists. Otherwise the category's form is used, and a missing one falls back. Arabic 2
    // without a two form goes to few, and to other when few is missing as well; Russian 5 with
    // just one and other ends at other.
    const std::vector<FormCase> cases = {
        // French and Portuguese: 0 takes the zero form when present, else one
        {"fr", 0, zeroOneOther, fZero}, {"fr", 0, oneOther, fOne}, {"fr", 1, zeroOneOther, fOne},
        {"fr", 2, zeroOneOther, fOther}, {"fr", 1000000, oneManyOther, fMany}, {"fr", 1000000, oneOther, fOther},
        {"pt", 0, zeroOneOther, fZero}, {"pt", 0, oneOther, fOne}, {"pt", 1, oneOther, fOne},
        {"pt", 2, oneOther, fOther}, {"pt", 1000000, oneManyOther, fMany},
        {"es", 0, oneOther, fOther}, {"es", 1000000, oneManyOther, fMany}, {"it", 1000000, oneOther, fOther},
        // English, German, Turkish
        {"en", 0, zeroOneOther, fZero}, {"en", 0, oneOther, fOther}, {"en", 1, oneOther, fOne},
        {"en", 2, oneOther, fOther}, {"en", 21, oneOther, fOther}, {"de", 0, zeroOneOther, fZero},
        {"de", 21, oneOther, fOther}, {"tr", 1, oneOther, fOne}, {"tr", 2, oneOther, fOther},
        // Arabic
        {"ar", 0, arabicNoZero, fOther}, {"ar", 0, arabicFull, fZero}, {"ar", 2, arabicNoTwo, fFew},
        {"ar", 2, oneOther, fOther}, {"ar", 2, arabicFull, fTwo}, {"ar", 3, arabicFull, fFew},
        {"ar", 10, arabicFull, fFew}, {"ar", 11, arabicFull, fMany}, {"ar", 99, arabicFull, fMany},
        {"ar", 100, arabicFull, fOther}, {"ar", 101, arabicFull, fOther}, {"ar", 102, arabicFull, fOther},
        {"ar", 103, arabicFull, fFew}, {"ar", 111, arabicFull, fMany}, {"ar", 3, oneOther, fOther},
        // Russian: 11 never takes one
        {"ru", 1, russian, fOne}, {"ru", 21, russian, fOne}, {"ru", 101, russian, fOne}, {"ru", 11, russian, fMany},
        {"ru", 2, russian, fFew}, {"ru", 22, russian, fFew}, {"ru", 104, russian, fFew}, {"ru", 0, russian, fMany},
        {"ru", 5, russian, fMany}, {"ru", 12, russian, fMany}, {"ru", 14, russian, fMany},
        {"ru", 20, russian, fMany}, {"ru", 25, russian, fMany}, {"ru", 111, russian, fMany},
        {"ru", 5, oneOther, fOther},
    };
    for (const FormCase &c : cases)
        EXPECT_EQ(selectPluralForm(QString::fromLatin1(c.language), c.n, c.present), c.expected)
            << c.language << " " << c.n;
}

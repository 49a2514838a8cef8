/*
 * Pins down the signature that decides whether a stored merge still fits its raw list. The hasher
 * is checked first, against values worked out step by step, then the whole signature: changing one
 * input at a time has to change it, while reordering the category ids must not. Its form is the
 * entry count, a colon and eight hexadecimal digits.
 */
#include "core/catalog_state/catalog_signature.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Ids and titles depend only on the position, so two lists of one length are equal.
QList<Movie> films(int count)
{
    QList<Movie> out;
    for (int i = 0; i < count; ++i) {
        Movie m;
        m.streamId = i + 1;
        m.name = QStringLiteral("Film %1").arg(i + 1);
        out.append(m);
    }
    return out;
}

TEST(CatalogSignatureHasher, MixesTextAsFnv1aWithAClosingZero)
{
    CatalogSignatureHasher letters;
    // The three letters alone: the standard 32-bit FNV-1a of "abc".
    std::uint32_t state = CatalogSignatureHasher::kOffsetBasis;
    for (const char c : {'a', 'b', 'c'})
        state = (state ^ std::uint32_t(c)) * CatalogSignatureHasher::kPrime;
    EXPECT_EQ(state, 0x1a47e90bu);
    letters.mixString(u"abc");
    // The closing zero leaves the state unchanged in the XOR but still multiplies it by the prime,
    // which turns 1a47e90b into 6a33dc51.
    EXPECT_EQ(letters.hex(), QStringLiteral("6a33dc51"));
    EXPECT_EQ(letters.finalize(3), QStringLiteral("3:6a33dc51"));
}

TEST(CatalogSignatureHasher, BlankTextMixesOnlyTheClosingZero)
{
    CatalogSignatureHasher blank;
    // Surrounding spaces are trimmed, so three spaces leave no letters and only the closing step
    // remains, the same step as mixing the integer 0.
    blank.mixString(u"   ");
    CatalogSignatureHasher zero;
    zero.mixInt(0);
    EXPECT_EQ(blank.state(), zero.state());
    CatalogSignatureHasher padded;
    padded.mixString(u"  abc ");
    CatalogSignatureHasher plain;
    plain.mixString(u"abc");
    EXPECT_EQ(padded.state(), plain.state());
}

TEST(CatalogSignature, FollowsEveryInputThatDecidesTheMerge)
{
    const CatalogProfilePreferences prefs;
    const QList<Movie> raw = films(5);
    const QString base = vodCanonicalSignature(raw, prefs, {"a", "b"}, 17);
    EXPECT_TRUE(base.startsWith(QStringLiteral("5:")));
    EXPECT_EQ(vodCanonicalSignature(raw, prefs, {"b", "a"}, 17), base);

    CatalogProfilePreferences other = prefs;
    other.showRawIptvSources = true;
    QList<Movie> edited = raw;
    edited[2].name = QStringLiteral("Film 3 (2019)");
    const QList<QString> differing = {
        vodCanonicalSignature(raw, prefs, {"a"}, 17),
        vodCanonicalSignature(raw, prefs, {"a", "b", "c"}, 17),
        vodCanonicalSignature(raw, other, {"a", "b"}, 17),
        vodCanonicalSignature(raw, prefs, {"a", "b"}, 18),
        // Same count and cache time, one title edited: the stored merge no longer fits.
        vodCanonicalSignature(edited, prefs, {"a", "b"}, 17),
    };
    for (const QString &s : differing)
        EXPECT_NE(s, base);
    const QString longer = vodCanonicalSignature(films(6), prefs, {"a", "b"}, 17);
    EXPECT_TRUE(longer.startsWith(QStringLiteral("6:")));
    // The count prefix is cut off here, so the hash part itself has to differ.
    EXPECT_NE(longer.section(u':', 1), base.section(u':', 1));
}

TEST(CatalogSignature, NoCacheVersionCountsAsZero)
{
    const QList<Movie> raw = films(2);
    // A list without a cached version must still get a stable signature.
    EXPECT_EQ(vodCanonicalSignature(raw, {}, {}, std::nullopt), vodCanonicalSignature(raw, {}, {}, 0));
}

} // namespace

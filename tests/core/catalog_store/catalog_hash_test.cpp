/*
 * Pins the catalogue hash to exact results. The UTF-16 fold is checked against a plain FNV-1a
 * loop, the UTF-8 fold against the UTF-16 one, and the hex form against known signed values.
 */
#include "core/catalog_store/catalog_hash.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {
// Reference: FNV-1a over the given 16-bit units, one by one.
std::uint64_t referenceFnv(std::initializer_list<std::uint16_t> units)
{
    std::uint64_t h = kFnvOffsetBasis;
    for (auto u : units)
        h = (h ^ u) * kFnvPrime;
    return h;
}
} // namespace

TEST(CatalogHash, FoldsUtf16UnitsThenALineFeed)
{
    // The first result seeds the second call, so the line feed keeps string borders in the hash:
    // "a" then "b" folds a, 0A, b, 0A, while "ab" would fold a, b, 0A.
    const std::uint64_t ab = fnv1aCombineString(fnv1aCombineString(kFnvOffsetBasis, u"a"), u"b");
    EXPECT_EQ(ab, referenceFnv({'a', 0x0A, 'b', 0x0A}));
    // "é" is one unit 0xE9, not two UTF-8 bytes; "😀" is its two surrogates.
    EXPECT_EQ(fnv1aCombineString(kFnvOffsetBasis, u"é"), referenceFnv({0xE9, 0x0A}));
    EXPECT_EQ(fnv1aCombineString(kFnvOffsetBasis, QString::fromUtf8("😀")), referenceFnv({0xD83D, 0xDE00, 0x0A}));
}

TEST(CatalogHash, Utf8FoldEqualsTheUtf16Fold)
{
    for (const char *text : {"", "plain ascii", "Séries — Ünïcode", "😀 emoji 🇫🇷", "Москва", "日本語"}) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(fnv1aCombineUtf8(kFnvOffsetBasis, QByteArrayView(s.toUtf8())), fnv1aCombineString(kFnvOffsetBasis, s))
            << text;
    }
}

TEST(CatalogHash, SignedHexWritesNegativeValuesAsMagnitude)
{
    EXPECT_EQ(signedHex64(0), QStringLiteral("0"));
    EXPECT_EQ(signedHex64(0xff), QStringLiteral("ff"));
    EXPECT_EQ(signedHex64(0xFFFFFFFFFFFFFFFFULL), QStringLiteral("-1"));
    // The lowest signed 64-bit value: its magnitude, 2^63, has no positive signed counterpart.
    EXPECT_EQ(signedHex64(0x8000000000000000ULL), QStringLiteral("-8000000000000000"));
}

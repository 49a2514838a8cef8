/*
 * Checks the text signatures that tell whether a stored playlist catalogue still matches its
 * content and the settings it was built with. The helpers feed one fixed set of inputs, so two
 * results differ only through the kind, hidden categories or preferences a test passes. A
 * signature is a version prefix with a content half, a dot, then a settings stamp. It is stored
 * either as one whole "v24:" text or as a JSON object holding a "v28:" text per kind, and the
 * tests take both forms through decoding, comparing and restamping.
 */
#include "core/playlist_refresh/playlist_content_signature.h"

#include "core/catalog_store/catalog_hash.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

CatalogProfilePreferences prefs()
{
    return {};
}

// The second entry has a quote, an accented letter and a parent, the first a null parent, so the
// JSON text must handle escaping and both parent forms.
QList<Category> cats()
{
    return {Category{QStringLiteral("1"), QStringLiteral("Action"), std::nullopt},
            Category{QStringLiteral("2"), QStringLiteral("Comédie \"FR\""), 1}};
}

QString kindSig(const QString &kind, const QSet<QString> &hidden = {},
                const CatalogProfilePreferences &p = prefs())
{
    return playlistKindContentSignature(cats(), 0x1234, 10, QStringLiteral("http://p|u|pw"), hidden, kind, p);
}

// A kind missing from the hidden map gets an empty set, so hiding a movies category leaves the
// live and series texts as they were.
QString storedKinds(const HiddenCategoriesByKind &hidden = {}, const CatalogProfilePreferences &p = prefs())
{
    PlaylistKindSignatures s;
    for (const QString &kind : playlistRefreshKinds)
        s.emplace_back(kind, kindSig(kind, hidden.value(kind), p));
    return encodePlaylistContentSignatures(s);
}

QString wholeSig(const HiddenCategoriesByKind &hidden = {}, const CatalogProfilePreferences &p = prefs())
{
    return playlistContentSignature(QStringLiteral("m3u|http://list"), hidden, cats(), cats(), {}, {1, 2}, {3, 4},
                                    {0, 0}, p);
}

TEST(PlaylistPartHash, EachPartEndsWithALineFeed)
{
    // One empty part still costs one round, for its line feed (0x0A); an empty list costs none and
    // returns the bare offset basis.
    const std::uint64_t empty = (kFnvOffsetBasis ^ 0x0A) * kFnvPrime;
    EXPECT_EQ(playlistPartHash({}), kFnvOffsetBasis);
    EXPECT_EQ(playlistPartHash({QString()}), empty);
    // The line feed keeps part borders visible: a, LF, b, LF against a, b, LF. Without it both
    // lists would hash the same characters.
    EXPECT_NE(playlistPartHash({QStringLiteral("a"), QStringLiteral("b")}), playlistPartHash({QStringLiteral("ab")}));
    // a whole 16-bit unit, not its bytes
    const std::uint64_t e = (((kFnvOffsetBasis ^ 0xE9) * kFnvPrime) ^ 0x0A) * kFnvPrime;
    EXPECT_EQ(playlistPartHash({QStringLiteral("é")}), e);
}

TEST(PlaylistContentSignature, TextFormsOfItsParts)
{
    EXPECT_EQ(playlistCategoryListText(cats()),
              QStringLiteral("[{\"category_id\":\"1\",\"category_name\":\"Action\",\"parent_id\":null},"
                             "{\"category_id\":\"2\",\"category_name\":\"Comédie \\\"FR\\\"\",\"parent_id\":1}]"));
    // Ids are ordered as text, so "10" comes before "9". A QSet has no fixed order, and unsorted
    // ids could give the same set two different keys.
    EXPECT_EQ(playlistHiddenKey({QStringLiteral("9"), QStringLiteral("10")}), QStringLiteral("10,9"));
    // Kinds with nothing hidden keep their separator, so the place of the 3 tells which kind it
    // belongs to.
    EXPECT_EQ(playlistGlobalHiddenKey({{catalogkind::movies, {QStringLiteral("3")}}}), QStringLiteral("|3|"));
    EXPECT_EQ(signedHex64(0xffffffffffffffffULL), QStringLiteral("-1"));

    const QString sig = kindSig(catalogkind::live);
    EXPECT_TRUE(sig.startsWith(QStringLiteral("v28:")));
    // The single dot is what lets section(u'.', 0, 0) cut out the prefix and content half.
    EXPECT_EQ(sig.count(u'.'), 1);
    EXPECT_TRUE(wholeSig().startsWith(QStringLiteral("v24:")));
    // the content half does not depend on the settings, the stamp does
    const QString hiddenSig = kindSig(catalogkind::live, {QStringLiteral("1")});
    EXPECT_EQ(hiddenSig.section(u'.', 0, 0), sig.section(u'.', 0, 0));
    EXPECT_NE(hiddenSig, sig);
    // The same categories and hash still give another content half, because the kind itself is
    // part of it.
    EXPECT_NE(kindSig(catalogkind::movies).section(u'.', 0, 0), sig.section(u'.', 0, 0));
}

TEST(PlaylistContentSignature, NegativeHashesKeepTheirSign)
{
    const QString a = playlistKindContentSignature({}, 0x8000000000000000ULL, 1, {}, {}, catalogkind::live, prefs());
    const QString b = playlistKindContentSignature({}, 0x7fffffffffffffffULL, 1, {}, {}, catalogkind::live, prefs());
    EXPECT_NE(a, b);
    // The lowest 64-bit value has no positive signed counterpart, so its digits have to come from
    // the unsigned magnitude, 8000000000000000, with the minus put in front.
    const QString minus = signedHex64(0x8000000000000000ULL);
    EXPECT_EQ(minus, QStringLiteral("-8000000000000000"));
}

TEST(DecodePlaylistContentSignatures, KeepsOnlyPerKindTexts)
{
    EXPECT_TRUE(decodePlaylistContentSignatures(std::nullopt).empty());
    EXPECT_TRUE(decodePlaylistContentSignatures(QString()).empty());
    EXPECT_TRUE(decodePlaylistContentSignatures(wholeSig()).empty());
    EXPECT_TRUE(decodePlaylistContentSignatures(QStringLiteral("[\"v28:1.2\"]")).empty());
    // Entries are kept by their value, not their key: the number and the "v24:" text drop out,
    // while the unknown key "other" stays because its text starts with "v28:".
    const auto decoded = decodePlaylistContentSignatures(
        QStringLiteral("{\"live\":\"v28:1.2\",\"movies\":7,\"series\":\"v24:1.2\",\"other\":\"v28:a.b\"}"));
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(playlistKindSignature(decoded, catalogkind::live), QStringLiteral("v28:1.2"));
    EXPECT_EQ(playlistKindSignature(decoded, QStringLiteral("other")), QStringLiteral("v28:a.b"));
    EXPECT_FALSE(playlistKindSignature(decoded, catalogkind::movies));
}

TEST(PlaylistContentSignaturesMatch, EveryKindMustBeThereAndEqual)
{
    EXPECT_TRUE(playlistContentSignaturesMatch(storedKinds(), storedKinds()));
    // Even identical whole signatures do not match, since they decode to no per-kind texts.
    EXPECT_FALSE(playlistContentSignaturesMatch(wholeSig(), wholeSig()));
    EXPECT_FALSE(playlistContentSignaturesMatch(storedKinds(), storedKinds({{catalogkind::series, {"1"}}})));
    // Live and movies are equal here, but the absent series entry alone makes the match fail.
    const QString twoKinds = encodePlaylistContentSignatures(
        {{catalogkind::live, kindSig(catalogkind::live)}, {catalogkind::movies, kindSig(catalogkind::movies)}});
    EXPECT_FALSE(playlistContentSignaturesMatch(twoKinds, storedKinds()));
}

TEST(PlaylistKindsBuiltWithOtherSettings, OnlyTheKindWhoseSettingsChanged)
{
    const HiddenCategoriesByKind moviesHidden{{catalogkind::movies, {QStringLiteral("4")}}};
    EXPECT_TRUE(playlistKindsBuiltWithOtherSettings(std::nullopt, prefs(), {}).isEmpty());
    EXPECT_TRUE(playlistKindsBuiltWithOtherSettings(storedKinds(), prefs(), {}).isEmpty());
    EXPECT_EQ(playlistKindsBuiltWithOtherSettings(storedKinds(), prefs(), moviesHidden),
              QSet<QString>{catalogkind::movies});
    EXPECT_TRUE(playlistKindsBuiltWithOtherSettings(wholeSig(), prefs(), {}).isEmpty());
    // A whole signature has one stamp for all kinds, so a change to movies alone marks all three.
    EXPECT_EQ(playlistKindsBuiltWithOtherSettings(wholeSig(), prefs(), moviesHidden).size(), 3);
    // With no dot there is no stamp to compare, and every kind counts as built with other
    // settings.
    EXPECT_EQ(playlistKindsBuiltWithOtherSettings(QStringLiteral("v24:abc"), prefs(), {}).size(), 3);

    // Preferred languages go into the stamp of each kind, unlike hidden ids, which touch only
    // their own.
    CatalogProfilePreferences french;
    french.preferredLanguages = {QStringLiteral("fr-FR")};
    EXPECT_EQ(playlistKindsBuiltWithOtherSettings(storedKinds(), french, {}).size(), 3);
}

TEST(RestampPlaylistContentSignature, NewStampSameContent)
{
    const HiddenCategoriesByKind moviesHidden{{catalogkind::movies, {QStringLiteral("4")}}};
    EXPECT_FALSE(restampPlaylistContentSignature(std::nullopt, {}, prefs(), {}));
    EXPECT_EQ(restampPlaylistContentSignature(QString(), {}, prefs(), {}), QString());

    // a whole signature is restamped only when every kind was rebuilt
    const QString whole = wholeSig();
    // Only live was rebuilt, so the text stays: a new stamp would also claim the new settings for
    // movies and series.
    EXPECT_EQ(restampPlaylistContentSignature(whole, {catalogkind::live}, prefs(), moviesHidden), whole);
    const auto all = restampPlaylistContentSignature(
        whole, {catalogkind::live, catalogkind::movies, catalogkind::series}, prefs(), moviesHidden);
    EXPECT_EQ(all, wholeSig(moviesHidden));
    EXPECT_EQ(all->section(u'.', 0, 0), whole.section(u'.', 0, 0));
    EXPECT_TRUE(playlistKindsBuiltWithOtherSettings(all, prefs(), moviesHidden).isEmpty());

    const auto kinds = restampPlaylistContentSignature(storedKinds(), {catalogkind::movies}, prefs(), moviesHidden);
    // Restamping movies gives the same text as signing everything afresh with the new settings, so
    // the next settings check finds nothing to rebuild.
    EXPECT_EQ(kinds, storedKinds(moviesHidden));
    EXPECT_TRUE(playlistKindsBuiltWithOtherSettings(kinds, prefs(), moviesHidden).isEmpty());

    // Unreadable text decodes to no kinds and is written back as an empty object, whereas null and
    // empty input come back unchanged.
    EXPECT_EQ(restampPlaylistContentSignature(QStringLiteral("nonsense"), {catalogkind::live}, prefs(), {}),
              QStringLiteral("{}"));
    // An entry without a dot has no stamp half to replace, so it is returned as it was.
    EXPECT_EQ(restampPlaylistContentSignature(QStringLiteral("{\"live\":\"v28:nodot\"}"), {catalogkind::live},
                                              prefs(), {}),
              QStringLiteral("{\"live\":\"v28:nodot\"}"));
}

} // namespace
} // namespace tavoro

/*
 * Checks the plain C++ behind the catalogue pages, without a window: category labels and picker
 * order, sort modes, the entries of a media card's menu and the cache that keeps a poster's URL
 * steady. The menu tests build a target and a context, turn the resulting entries into names and
 * compare the whole list, so order counts as much as presence. The pin cache tests depend on the
 * sequence of their calls, because each pin decides what later pins, unpins and lookups may
 * change. Caches obtained per account are shared between calls, unlike the local ones.
 */
#include "shared/catalog_controls.h"
#include "shared/media_card_menu.h"
#include "shared/poster_pin_cache.h"

#include <gtest/gtest.h>

using tavoro::CatalogCategoryRef;

TEST(CatalogControls, MenuPillReadsTheLastCategoryWithTheSelectedId)
{
    // Two categories share the id 2 on purpose: the later one, Sport HD, has to win.
    const std::vector<CatalogCategoryRef> categories{{"1", "News"}, {"2", "Sport"}, {"2", "Sport HD"}};
    EXPECT_EQ(tavoro::categoriesMenuPillLabel(categories, QStringLiteral("2")), QStringLiteral("Sport HD"));
    // The favourites id is not among the categories, so there is no name to show and the label is
    // empty, as it is for no selection.
    EXPECT_EQ(tavoro::categoriesMenuPillLabel(categories, QStringLiteral("__favorites__")), QString());
    EXPECT_EQ(tavoro::categoriesMenuPillLabel(categories, QString()), QString());
}

TEST(CatalogControls, PickerListsStillExistingRecentCategoriesFirst)
{
    const std::vector<CatalogCategoryRef> categories{{"A", "Alpha"}, {"B", "Beta"}, {"C", "Gamma"}};
    // X no longer exists and is dropped, which leaves C as the one recent entry. C moves to the
    // front rather than being repeated, so three categories still give three entries: C, A, B.
    const auto built = tavoro::categoryPickerEntries(categories, {QStringLiteral("X"), QStringLiteral("C")});
    EXPECT_EQ(built.recentCount, 1);
    ASSERT_EQ(built.entries.size(), 3u);
    EXPECT_EQ(built.entries[0].id, QStringLiteral("C"));
    EXPECT_EQ(built.entries[1].id, QStringLiteral("A"));
    EXPECT_EQ(built.entries[2].id, QStringLiteral("B"));
}

TEST(CatalogControls, SortModesPerCatalogueAndHeaderDistances)
{
    EXPECT_EQ(tavoro::offeredSortModes(QStringLiteral("live")),
              (QStringList{"provider", "title", "newest"}));
    EXPECT_EQ(tavoro::offeredSortModes(QStringLiteral("vod")).size(), 5);
    EXPECT_EQ(tavoro::catalogSortModeMessageKey(QStringLiteral("rating")), QStringLiteral("catalogSortRating"));
    EXPECT_EQ(tavoro::catalogSortModeMessageKey(QStringLiteral("title")), QStringLiteral("catalogSortTitleAz"));
    // The gap is part of the inset: 140 - 76 leaves 64 px of header below it.
    EXPECT_EQ(tavoro::CatalogControls::stickyHeaderTopGap(), 76);
    EXPECT_EQ(tavoro::CatalogControls::stickyScrollTopInset(), 140);
}

namespace {
// Turns the entries into action names so that a failed comparison prints a readable list.
QStringList menuActions(const tavoro::MediaCardMenuTarget &target, const tavoro::MediaCardMenuContext &context)
{
    // Indexed by the numeric value of the action, so the names must stay in the order of that enum
    // and cover each of its values.
    static const char *const names[] = {"showDetail", "favorite", "moveToFolder", "extra",
                                        "sendToTv", "cast", "openExternalPlayer", "remove"};
    QStringList out;
    for (const auto &e : tavoro::mediaCardMenuEntries(target, context))
        out << QString::fromLatin1(names[int(e.action)]);
    return out;
}
} // namespace

TEST(MediaCardMenu, EntriesInOrderUnderTheirConditions)
{
    tavoro::MediaCardMenuTarget movie{QStringLiteral("movie"), 42};
    tavoro::MediaCardMenuContext plain;
    EXPECT_EQ(menuActions(movie, plain), (QStringList{"favorite", "sendToTv", "openExternalPlayer"}));
    // The values are positional. The second is the favourite flag; it is false here, and
    // moveToFolder is missing from the list below.
    tavoro::MediaCardMenuContext full{true, false, true, true, true, {}, {QStringLiteral("Hide")}, {QStringLiteral("visibility_off")}};
    EXPECT_EQ(menuActions(movie, full),
              (QStringList{"showDetail", "favorite", "extra", "sendToTv", "cast", "openExternalPlayer", "remove"}));
    const auto entries = tavoro::mediaCardMenuEntries(movie, full);
    EXPECT_EQ(entries.back().labelKey, QStringLiteral("removeFromContinueWatching"));
    EXPECT_TRUE(entries.back().destructive);
    // The key of a movie starts with vod, not with its kind, which is the form posterPinKey gives
    // for a vod id.
    EXPECT_EQ(movie.artworkKey(), QStringLiteral("vod:42"));

    tavoro::MediaCardMenuTarget channel{QStringLiteral("live"), 7};
    tavoro::MediaCardMenuContext favourite{false, true, true};
    EXPECT_EQ(menuActions(channel, favourite), (QStringList{"favorite", "moveToFolder", "sendToTv", "openExternalPlayer"}));
    EXPECT_EQ(tavoro::mediaCardMenuEntries(channel, favourite)[0].labelKey, QStringLiteral("removeFromFavorites"));
    // Differs from the context above only in the favourite flag, and that alone takes moveToFolder
    // away.
    tavoro::MediaCardMenuContext notFavourite{false, false, true};
    EXPECT_FALSE(menuActions(channel, notFavourite).contains(QStringLiteral("moveToFolder")));

    // a series card without an episode favourites the series; id 0 gives nothing to favourite
    tavoro::MediaCardMenuTarget series{QStringLiteral("series"), 0, 12};
    // The second value is 0, so the third, the series id 12, supplies both the favourite and the
    // artwork key.
    EXPECT_EQ(series.favoriteKind(), QStringLiteral("series"));
    EXPECT_EQ(series.artworkKey(), QStringLiteral("series:12"));
    tavoro::MediaCardMenuTarget nothing{QStringLiteral("series"), 0, 0};
    EXPECT_FALSE(nothing.artworkKey().has_value());
    EXPECT_FALSE(menuActions(nothing, plain).contains(QStringLiteral("favorite")));
}

TEST(PosterPinCache, FirstRenderedUrlStaysUnlessTmdbArtworkArrives)
{
    tavoro::PosterPinCache cache;
    const QString key = tavoro::posterPinKey(QStringLiteral("vod"), 1);
    EXPECT_EQ(key, QStringLiteral("vod:1"));
    const QString a = QStringLiteral("http://panel/a.jpg"), b = QStringLiteral("http://panel/b.jpg");
    const QString t = QStringLiteral("https://image.tmdb.org/t/p/w500/t.jpg");
    cache.pin(key, a);
    // A second ordinary URL does not displace the first one, so a card keeps the picture it
    // already showed.
    cache.pin(key, b);
    EXPECT_EQ(cache.pinned(key), a);
    EXPECT_EQ(cache.lookup(key, b), a);
    // A lookup offered TMDB artwork returns it but does not store it: the next lookup, with an
    // empty URL, still finds a.
    EXPECT_EQ(cache.lookup(key, t), t);
    EXPECT_EQ(cache.lookup(key, QString()), a);
    cache.pin(key, t);
    EXPECT_EQ(cache.pinned(key), t);
    // Once TMDB artwork is pinned, an ordinary URL cannot take its place again.
    cache.pin(key, a);
    EXPECT_EQ(cache.pinned(key), t);
    // unpin names the URL it means to remove. The pin holds t by now, so a late unpin for a has no
    // effect.
    cache.unpin(key, a); // replaced meanwhile: stays
    EXPECT_EQ(cache.pinned(key), t);
    // Without a key, or with a key that has no pin, the offered URL comes back unchanged.
    EXPECT_EQ(cache.lookup(QString(), b), b);
    EXPECT_EQ(cache.lookup(QStringLiteral("vod:2"), b), b);
}

TEST(PosterPinCache, TheKeyPinnedFirstLeavesAtFourThousandAndOne)
{
    tavoro::PosterPinCache cache;
    // Fills the cache exactly to its limit, with vod:0 as the oldest key.
    for (int i = 0; i < 4000; ++i)
        cache.pin(tavoro::posterPinKey(QStringLiteral("vod"), i), QStringLiteral("http://p/%1").arg(i));
    // Replaces the value of vod:0 without making the key any younger, so it is still the first to
    // go when vod:4000 arrives.
    cache.pin(QStringLiteral("vod:0"), QStringLiteral("https://image.tmdb.org/t/p/w500/x.jpg")); // keeps its place
    cache.pin(QStringLiteral("vod:4000"), QStringLiteral("http://p/4000"));
    EXPECT_EQ(cache.size(), 4000);
    EXPECT_FALSE(cache.pinned(QStringLiteral("vod:0")).has_value());
    EXPECT_TRUE(cache.pinned(QStringLiteral("vod:1")).has_value());

    // The account is server and user together: the same pair reaches the same cache again, while
    // the same user on another server gets a separate one.
    tavoro::PosterPinCache &first = tavoro::PosterPinCache::forAccount(QStringLiteral("http://a"), QStringLiteral("anna"));
    first.pin(QStringLiteral("vod:9"), QStringLiteral("http://p/9"));
    EXPECT_TRUE(tavoro::PosterPinCache::forAccount(QStringLiteral("http://a"), QStringLiteral("anna")).pinned(QStringLiteral("vod:9")));
    EXPECT_FALSE(tavoro::PosterPinCache::forAccount(QStringLiteral("http://b"), QStringLiteral("anna")).pinned(QStringLiteral("vod:9")));
}

/*
 * Supplies the name tables that turn a section enum into its stored text and back. The enum value
 * is the index into the list, so a list must keep the order and length of its enum. Each list is
 * built on first use and then shared by reference.
 */
#include "section_layout.h"

namespace tavoro {

template<> const QStringList &sectionNames<HomeSection>()
{
    static const QStringList names{"trendingSeries", "continueWatching", "favorites", "favoriteChannels",
                                   "newArrivals", "becauseYouWatched", "genreRows"};
    return names;
}

template<> const QStringList &sectionNames<LiveDiscoverySection>()
{
    // For example, LiveDiscoverySection::recent has value 2 and so finds "recent" here.
    static const QStringList names{"sports", "forYou", "recent", "favorites", "onNow", "popular", "themes"};
    return names;
}

template<> const QStringList &sectionNames<CatalogDiscoverySection>()
{
    static const QStringList names{"genres", "continueWatching", "trending", "mustWatch",
                                   "favorites", "newArrivals", "popularGenres", "becauseYouWatched"};
    return names;
}

template<> const QStringList &sectionNames<SportsEntry>()
{
    static const QStringList names{"football", "formula1", "nba", "cricket", "nhl", "nfl", "ufc", "tennis"};
    return names;
}

} // namespace tavoro

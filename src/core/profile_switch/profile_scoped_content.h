// After a profile switch, every profile-dependent cell is invalidated in one fixed order so
// each recomputes for the now active profile when next read.
#pragma once

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/history/favorites_notifier.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/watch_history_store.h"
#include "core/home/home_hero_session.h"
#include "core/offline/offline_downloads.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "core/sports/sports_interests.h"

namespace tavoro {

// Calls visit(provider) for each cell of the refresh, in refresh order.
template<typename Visit>
void forEachProfileScopedCell(Visit &&visit)
{
    visit(appAppearanceModeProvider);
    visit(tmdbContentLanguageProvider);
    visit(catalogProfilePreferencesProvider);
    visit(hiddenVodCategoryIdsProvider);
    visit(hiddenSeriesCategoryIdsProvider);
    visit(hiddenLiveCategoryIdsProvider);
    visit(vodCategoryOrderIdsProvider);
    visit(seriesCategoryOrderIdsProvider);
    visit(liveCategoryOrderIdsProvider);
    visit(watchHistoryProvider);
    visit(favoritesProvider);
    visit(liveFavoriteFoldersProvider);
    visit(liveChannelArrangementProvider);
    visit(recentLiveChannelsProvider);
    visit(sportsInterestsProvider);
    visit(homeSectionLayoutProvider);
    visit(movieDiscoverySectionLayoutProvider);
    visit(seriesDiscoverySectionLayoutProvider);
    visit(liveDiscoverySectionLayoutProvider);
    visit(sportsEntryLayoutProvider);
    visit(offlineDownloadsProvider);
    visit(homeHeroSessionBackdropPrecachedProvider);
}

// From a view (after a profile is opened, edited, cleared or deleted).
void invalidateProfileScopedContent(fw::ProviderContainer &viewContainer);
// From a cell (the account's profile-change poller).
void invalidateProfileScopedContentWith(fw::Ref &ref);
// On the container itself (after a profile was opened and its account state synchronised).
void invalidateProfileScopedContentIn(fw::ProviderContainer &container);

} // namespace tavoro

/*
 * Turns the discovery cells into one ordered list of rails for the page. Once a container is
 * attached, start() binds the cells the rails depend on, and a change in them queues a single full
 * rebuild. The rebuild walks the visible sections in layout order, makes the cards and refills the
 * map from stream id to channel. Opening a card looks its channel up in that map, so it works for
 * what the latest rebuild put on a rail. Edits such as removing a recent channel go to the cells'
 * notifiers and come back as a rebuild.
 */
#include "live_discovery_view_model.h"

#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catchup/live_catchup_index.h"
#include "core/models/display_labels.h"
#include "core/prefs/appearance_preferences.h"
#include "features/player/live_catchup_cells.h"
#include "framework/clock.h"
#include "live_category_scope.h"
#include "live_app_hooks.h"
#include "live_discovery_cells.h"
#include "live_guide_state.h"
#include "short_epg_cells.h"
#include "shared/feature_services.h"
#include "shared/router/player_locations.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace tavoro {

namespace {

QString themeTitleKey(LiveChannelTheme theme)
{
    switch (theme) {
    case LiveChannelTheme::news: return QStringLiteral("liveDiscoveryThemeNews");
    case LiveChannelTheme::sport: return QStringLiteral("liveDiscoveryThemeSport");
    case LiveChannelTheme::movies: return QStringLiteral("liveDiscoveryThemeMovies");
    case LiveChannelTheme::kids: return QStringLiteral("liveDiscoveryThemeKids");
    case LiveChannelTheme::documentaries: return QStringLiteral("liveDiscoveryThemeDocumentaries");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new theme lacks a title.
    return {};
}

template<typename T>
const T *lastValue(const fw::AsyncValue<T> &value)
{
    return value.valueOrNull();
}

} // namespace

// Ranks themes by how many of their channels are among the recent ones and returns indexes into
// the input, not ids. With counts of 1, 3 and 1 the result is 1, 0, 2.
QList<int> liveThemeOrder(const QList<QList<qint64>> &themeChannelIds, const QList<qint64> &recentIds)
{
    const QSet<qint64> recent(recentIds.begin(), recentIds.end());
    QList<std::pair<int, int>> counted; // (count, index)
    for (int i = 0; i < themeChannelIds.size(); ++i) {
        int n = 0;
        for (const qint64 id : themeChannelIds[i])
            n += recent.contains(id) ? 1 : 0;
        counted.append({n, i});
    }
    // The sort must be stable: themes with equal counts keep their given order, and with no recent
    // channels that order is returned unchanged.
    std::stable_sort(counted.begin(), counted.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<int> out;
    for (const auto &[n, i] : counted)
        out.append(i);
    return out;
}

LiveDiscoveryViewModel::LiveDiscoveryViewModel(QObject *parent) : QObject(parent) {}

LiveDiscoveryViewModel::LiveDiscoveryViewModel(fw::ProviderContainer &container, QObject *parent) : LiveDiscoveryViewModel(parent)
{
    takeContainer(container);
}

void LiveDiscoveryViewModel::takeContainer(fw::ProviderContainer &container)
{
    // Attaching comes first, because start() binds and reads through m_cells.
    m_cells.attach(container);
    start();
}

LiveDiscoveryViewModel::~LiveDiscoveryViewModel() = default;

void LiveDiscoveryViewModel::start()
{
    // Rails are identified by their key, so each one in the list needs its own; the theme rails
    // get theirs from a prefix and the theme's name.
    m_rails.keyRows<QList<LiveDiscoveryRail>>(
        [](const LiveDiscoveryRail &r) { return r.key; },
        {{"railKey", [](const LiveDiscoveryRail &r) { return QVariant(r.key); }},
         {"kind", [](const LiveDiscoveryRail &r) { return QVariant(r.kind); }},
         {"titleKey", [](const LiveDiscoveryRail &r) { return QVariant(r.title); }},
         {"cards", [](const LiveDiscoveryRail &r) { return QVariant(r.cards); }},
         {"manageCard", [](const LiveDiscoveryRail &r) { return QVariant(r.manageCard); }},
         {"moreToShow", [](const LiveDiscoveryRail &r) { return QVariant(r.moreToShow); }},
         {"removable", [](const LiveDiscoveryRail &r) { return QVariant(r.removable); }}});
    // Generic in its argument so that one callback serves cells of different value types. The
    // value is ignored, since rebuild() reads every cell again.
    auto queue = [this](const auto &) {
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        QPointer<LiveDiscoveryViewModel> self(this);
        // many cells settle in one turn of the loop: one rebuild for all of them
        QTimer::singleShot(0, this, [self] {
            if (self) {
                // Cleared before the rebuild, so a change that arrives while it runs can queue
                // another one.
                self->m_rebuildQueued = false;
                self->rebuild();
            }
        });
    };
    m_cells.bind(liveDiscoverySectionLayoutProvider, queue);
    m_cells.bind(recentLiveChannelsProvider, queue);
    m_cells.bind(liveRecentChannelsProvider, queue);
    m_cells.bind(liveDiscoveryFavoritesProvider, queue);
    m_cells.bind(liveOnNowProvider, queue);
    m_cells.bind(livePopularChannelsProvider, queue);
    m_cells.bind(liveBrandRailsProvider, queue);
    m_cells.bind(liveCatchupIndexProvider, queue);
    m_cells.bind(twelveHourClockEnabledProvider, queue);
    // The first rebuild is run directly, so the rails have a state before any cell reports a
    // change.
    rebuild();
}

QVariantMap LiveDiscoveryViewModel::card(const StreamItem &channel, const LiveCatchupIndex *index) const
{
    // Either source is enough: the channel's own flag, or the catch-up index. The index is null
    // until it has a value, and until then the flag alone decides.
    const bool replay = channel.hasCatchup() || (index && index->hasReplay(channel));
    return {{QStringLiteral("streamId"), channel.streamId},
            {QStringLiteral("name"), channel.name},
            {QStringLiteral("logo"), channel.streamIcon.value_or(QString()).trimmed()},
            {QStringLiteral("currentProgram"), channel.currentProgram.value_or(QString())},
            {QStringLiteral("hasCatchup"), replay}};
}

void LiveDiscoveryViewModel::rebuild()
{
    // Read once per rebuild, so the progress of all on-now cards is measured at the same moment.
    m_now = fw::Clock::instance().now();
    const auto layout = m_cells.readOr(liveDiscoverySectionLayoutProvider,
                                       SectionLayout<LiveDiscoverySection>::defaultsOf(allSections<LiveDiscoverySection>(),
                                                                                       {LiveDiscoverySection::recent}));
    const auto &indexValue = m_cells.readOr(liveCatchupIndexProvider, fw::AsyncValue<LiveCatchupIndex>());
    // Points into indexValue, so it may be used only while that value is in scope.
    const LiveCatchupIndex *index = lastValue(indexValue);
    // the clock the user chose in the settings
    const bool twentyFour = !m_cells.readOr(twelveHourClockEnabledProvider, false);

    QList<LiveDiscoveryRail> rails;
    // Refilled by the rails below. A channel that has left them all can no longer be opened by its
    // id, and one shown on several rails is held once.
    m_channels.clear();
    auto channelRail = [&](const QString &key, const QString &titleKey, const QList<StreamItem> &channels,
                           std::optional<qsizetype> limit) {
        LiveDiscoveryRail rail{key, QStringLiteral("channels"), titleKey, {}, false, false, false};
        // With a limit of 15, 20 channels give 15 cards and moreToShow set, while exactly 15 leave
        // it unset. Without a limit all are kept.
        const qsizetype kept = limit ? std::min(*limit, channels.size()) : channels.size();
        rail.moreToShow = kept < channels.size();
        for (qsizetype i = 0; i < kept; ++i) {
            rail.cards.append(card(channels[i], index));
            m_channels.insert(channels[i].streamId, channels[i]);
        }
        return rail;
    };

    // the hint: which shown lists are still loading or hold channels
    bool anyGathered = false, anyLoading = false, anyChannels = false;
    auto gather = [&](const auto &value) {
        anyGathered = true;
        // A list being refreshed while it still has its earlier value doesn't count as loading, so
        // a refresh alone doesn't change the hint.
        if (value.isLoading() && !value.hasValue())
            anyLoading = true;
        if (const auto *list = value.valueOrNull(); list && !list->isEmpty())
            anyChannels = true;
    };

    for (const LiveDiscoverySection section : layout.visible()) {
        switch (section) {
        case LiveDiscoverySection::recent: {
            const auto &value = m_cells.readOr(liveRecentChannelsProvider, fw::AsyncValue<QList<StreamItem>>());
            gather(value);
            LiveDiscoveryRail rail = channelRail(QStringLiteral("recent"), QStringLiteral("liveDiscoveryRecent"),
                                                 value.valueOr({}), std::nullopt);
            // Marks the one rail whose entries the viewer can take off, through removeRecent().
            rail.removable = true;
            if (!rail.cards.isEmpty())
                rails.append(rail);
            break;
        }
        case LiveDiscoverySection::favorites: {
            const auto &value = m_cells.readOr(liveDiscoveryFavoritesProvider, fw::AsyncValue<QList<StreamItem>>());
            gather(value);
            LiveDiscoveryRail rail = channelRail(QStringLiteral("favorites"), QStringLiteral("liveDiscoveryFavorites"),
                                                 value.valueOr({}), livediscovery::kFavoritesRailLimit);
            // the manage card stays even without a favourite channel
            rail.manageCard = true;
            rails.append(rail);
            break;
        }
        case LiveDiscoverySection::onNow: {
            const auto &value = m_cells.readOr(liveOnNowProvider, fw::AsyncValue<QList<LiveOnNowEntry>>());
            gather(value);
            LiveDiscoveryRail rail{QStringLiteral("onNow"), QStringLiteral("onNow"), QStringLiteral("liveDiscoveryOnNow"),
                                   {}, false, false, false};
            for (const LiveOnNowEntry &entry : value.valueOr({})) {
                QVariantMap c = card(entry.stream, index);
                c.insert(QStringLiteral("programme"), entry.listing.title.trimmed());
                c.insert(QStringLiteral("time"), liveGuideTimeText(shortEpgStart(entry.listing), shortEpgEnd(entry.listing), twentyFour));
                // -1 tells the page that no progress could be worked out, as distinct from 0 for a
                // programme that has just begun.
                c.insert(QStringLiteral("progress"), shortEpgProgress(entry.listing, m_now).value_or(-1));
                rail.cards.append(c);
                // This rail doesn't go through channelRail, so it has to enter its channels in the
                // map itself for its cards to open.
                m_channels.insert(entry.stream.streamId, entry.stream);
            }
            if (!rail.cards.isEmpty())
                rails.append(rail);
            break;
        }
        case LiveDiscoverySection::popular: {
            const auto &value = m_cells.readOr(livePopularChannelsProvider, fw::AsyncValue<QList<StreamItem>>());
            gather(value);
            if (value.isLoading() && !value.hasValue()) {
                // The placeholder has the same key as the finished rail and takes its place in the
                // order; only the kind tells them apart.
                rails.append({QStringLiteral("popular"), QStringLiteral("loading"), QStringLiteral("liveDiscoveryPopular"),
                              {}, false, false, false});
                break;
            }
            // only a settled value: a recomputing or failed cell shows no rail
            const bool settled = !value.isLoading() && !value.hasError();
            LiveDiscoveryRail rail = channelRail(QStringLiteral("popular"), QStringLiteral("liveDiscoveryPopular"),
                                                 settled ? value.valueOr({}) : QList<StreamItem>(), std::nullopt);
            if (!rail.cards.isEmpty())
                rails.append(rail);
            break;
        }
        case LiveDiscoverySection::themes: {
            const auto &value = m_cells.readOr(liveBrandRailsProvider, fw::AsyncValue<LiveBrandRails>());
            // The themes aren't passed to gather, so they neither hold back nor trigger the empty
            // hint, and they show no placeholder while loading.
            const LiveBrandRails *brand = value.valueOrNull();
            if (!brand || brand->themes.isEmpty())
                break;
            // Built in the order of brand->themes, so the indexes that liveThemeOrder returns can
            // be used on that list directly.
            QList<QList<qint64>> ids;
            for (const auto &[theme, channels] : brand->themes) {
                QList<qint64> one;
                for (const StreamItem &s : channels)
                    one.append(s.streamId);
                ids.append(one);
            }
            // This cell is bound in start() as well, so a change in the recent channels also
            // reorders the themes.
            const QList<qint64> recent = m_cells.readOr(recentLiveChannelsProvider, QList<qint64>());
            for (const int i : liveThemeOrder(ids, recent)) {
                const auto &[theme, channels] = brand->themes[i];
                LiveDiscoveryRail rail = channelRail(QStringLiteral("theme:") + liveChannelThemeName(theme), themeTitleKey(theme),
                                                     channels, std::nullopt);
                if (!rail.cards.isEmpty())
                    rails.append(rail);
            }
            break;
        }
        // the sports hub fills these two in their place; the page skips them while empty
        case LiveDiscoverySection::sports:
            rails.append({QStringLiteral("sports"), QStringLiteral("sports"), QString(), {}, false, false, false});
            break;
        case LiveDiscoverySection::forYou:
            rails.append({QStringLiteral("forYou"), QStringLiteral("forYou"), QString(), {}, false, false, false});
            break;
        }
    }
    m_shown = rails;
    m_rails.setRows(m_shown);
    // Needs at least one gathered list, with none still loading and none holding a channel. Empty
    // recents and favourites give the hint once both have settled; a layout showing only themes
    // never does.
    m_emptyHint = anyGathered && !anyLoading && !anyChannels;
    Q_EMIT stateChanged();
}

// Gives an empty string for an id that isn't on a current rail, so the caller has to check before
// navigating.
QString LiveDiscoveryViewModel::openLocation(qint64 streamId) const
{
    const auto it = m_channels.constFind(streamId);
    return it == m_channels.cend() ? QString() : liveChannelPlayerLocation(*it);
}

// The rail isn't touched here: the change to the recent list reaches it through the bound cells
// and the queued rebuild.
void LiveDiscoveryViewModel::removeRecent(qint64 streamId)
{
    container().read(recentLiveChannelsProvider.notifier()).remove(streamId);
}

// Only switches the selected live category to the favourites; opening a page is left to the
// caller.
void LiveDiscoveryViewModel::openFavorites()
{
    container().read(selectedLiveCategoryProvider.notifier()).select(livecategory::favorites);
}

} // namespace tavoro

namespace tavoro {

QUrl LiveDiscoveryViewModel::sportsSectionsPage() const
{
    // The page address comes from the app's hooks, so this feature needs no knowledge of the
    // sports pages. A container must be attached before this is called.
    return servedPageUrl(container().read(liveAppHooksProvider)->sportsSectionsPage);
}

} // namespace tavoro

/*
 * Shows and edits the section order of five pages through one set of methods, although their
 * layout cells use different section types. tabLayout() wraps each cell in a TabLayout of plain
 * functions, and tabLayouts() keeps these in tab order, so the view model only picks the entry at
 * m_tab. Edits go to the cell's notifier and come back through the listener: the cell changes,
 * changed() is emitted and showRows() refills the row model. The container has to be handed over
 * before the layout is read or edited.
 */
#include "page_sections_view_model.h"

#include "core/arrangement/section_layout.h"
#include "l10n/language_controller.h"

#include <array>
#include <functional>

namespace tavoro {

namespace {

QString label(const QString &key)
{
    return LanguageController::instance()->message(key, {});
}

// No default label, so a compiler can warn about a section without a label. The empty return after
// the switch is reached only by a value outside the enum. The two label functions below work the
// same way.
QString homeLabel(HomeSection s)
{
    switch (s) {
    case HomeSection::trendingSeries: return label(QStringLiteral("trendingSeries"));
    case HomeSection::continueWatching: return label(QStringLiteral("continueWatching"));
    case HomeSection::favorites: return label(QStringLiteral("favorites"));
    case HomeSection::favoriteChannels: return label(QStringLiteral("liveDiscoveryFavorites"));
    case HomeSection::newArrivals: return label(QStringLiteral("newArrivals"));
    case HomeSection::becauseYouWatched: return label(QStringLiteral("pageSectionBecauseYouWatched"));
    case HomeSection::genreRows: return label(QStringLiteral("pageSectionGenreRows"));
    }
    return {};
}

// Movies and series share this section type and differ only in the heading of the trending row, so
// the caller passes that key.
QString catalogLabel(CatalogDiscoverySection s, const QString &trendingKey)
{
    switch (s) {
    case CatalogDiscoverySection::genres: return label(QStringLiteral("browseByGenre"));
    case CatalogDiscoverySection::continueWatching: return label(QStringLiteral("continueWatching"));
    case CatalogDiscoverySection::trending: return label(trendingKey);
    case CatalogDiscoverySection::mustWatch: return label(QStringLiteral("mustWatch"));
    case CatalogDiscoverySection::favorites: return label(QStringLiteral("favorites"));
    case CatalogDiscoverySection::newArrivals: return label(QStringLiteral("newArrivals"));
    case CatalogDiscoverySection::popularGenres: return label(QStringLiteral("pageSectionPopularGenres"));
    case CatalogDiscoverySection::becauseYouWatched: return label(QStringLiteral("pageSectionBecauseYouWatched"));
    }
    return {};
}

QString liveLabel(LiveDiscoverySection s)
{
    switch (s) {
    case LiveDiscoverySection::sports: return label(QStringLiteral("pageSectionSportsEntries"));
    case LiveDiscoverySection::forYou: return label(QStringLiteral("liveDiscoveryForYou"));
    case LiveDiscoverySection::recent: return label(QStringLiteral("liveDiscoveryRecent"));
    case LiveDiscoverySection::favorites: return label(QStringLiteral("liveDiscoveryFavorites"));
    case LiveDiscoverySection::onNow: return label(QStringLiteral("liveDiscoveryOnNow"));
    case LiveDiscoverySection::popular: return label(QStringLiteral("liveDiscoveryPopular"));
    case LiveDiscoverySection::themes: return label(QStringLiteral("pageSectionLiveThemes"));
    }
    return {};
}

QString sportsLabel(SportsEntry s)
{
    // the sports' message keys are their stored names
    return label(sectionName(s));
}

// One tab's layout cell seen without its section type.
struct TabLayout {
    // Row ids are the stored section names, and setShown expects the same names back.
    std::function<QList<SettingsSwitchRow>(fw::ProviderContainer &)> rows;
    std::function<bool(fw::ProviderContainer &)> isDefault;
    std::function<void(fw::ProviderContainer &, const QString &, bool)> setShown;
    std::function<void(fw::ProviderContainer &, int, int)> move;
    std::function<void(fw::ProviderContainer &)> reset;
    // The callback gets no value, because the value's type differs from tab to tab; the listener
    // reads the rows again instead. The caller has to keep the returned subscription.
    std::function<fw::Subscription(fw::ProviderContainer &, std::function<void()>)> listen;
};

// T is the section enum and P the type of its layout cell. The functions hold the provider by
// reference, so it has to live as long as the table they are stored in, which is until the program
// ends. The label function is copied into them.
template<typename T, typename P>
TabLayout tabLayout(const P &provider, std::function<QString(T)> name)
{
    TabLayout t;
    t.rows = [&provider, name](fw::ProviderContainer &cells) {
        const SectionLayout<T> layout = cells.read(provider);
        QList<SettingsSwitchRow> out;
        // A section in the order gets a row whether or not it is shown; only the check mark
        // differs.
        for (T s : layout.order)
            out.append({.id = sectionName(s), .name = name(s), .checked = layout.shows(s)});
        return out;
    };
    t.isDefault = [&provider](fw::ProviderContainer &cells) { return cells.read(provider).isDefault(); };
    t.setShown = [&provider](fw::ProviderContainer &cells, const QString &id, bool shown) {
        // The position in the name list is cast straight to the enum: a name at position 2 becomes
        // T(2). The names must therefore stay in the order of the enumerators, counted from 0. An
        // unknown name gives -1 and changes nothing.
        const int index = sectionNames<T>().indexOf(id);
        if (index >= 0)
            cells.read(provider.notifier()).setVisible(T(index), shown);
    };
    t.move = [&provider](fw::ProviderContainer &cells, int from, int to) {
        // Equal positions mean the row was dropped where it came from: taking row 1 out of A, B, C
        // leaves A, C, and position 1 there is again between the two. Returning early avoids a
        // write that changes nothing.
        if (from < 0 || from >= sectionNames<T>().size() || from == to)
            return;
        cells.read(provider.notifier()).move(from, to);
    };
    t.reset = [&provider](fw::ProviderContainer &cells) { cells.read(provider.notifier()).reset(); };
    t.listen = [&provider](fw::ProviderContainer &cells, std::function<void()> fn) {
        // The callback is copied into the listener because it is called long after this function
        // has returned.
        return cells.listen(provider, [fn](const auto &) { fn(); });
    };
    return t;
}

const std::array<TabLayout, PageSectionsViewModel::kTabs> &tabLayouts()
{
    // Built once, on the first call. The position of an entry is the tab number, so the order must
    // match the tabs in QML, and the sports entry must stay at kSportsTab.
    static const std::array<TabLayout, PageSectionsViewModel::kTabs> tabs{
        tabLayout<HomeSection>(homeSectionLayoutProvider, std::function<QString(HomeSection)>(&homeLabel)),
        tabLayout<CatalogDiscoverySection>(movieDiscoverySectionLayoutProvider,
                                           std::function<QString(CatalogDiscoverySection)>([](CatalogDiscoverySection s) {
                                               return catalogLabel(s, QStringLiteral("trendingMovies"));
                                           })),
        tabLayout<CatalogDiscoverySection>(seriesDiscoverySectionLayoutProvider,
                                           std::function<QString(CatalogDiscoverySection)>([](CatalogDiscoverySection s) {
                                               return catalogLabel(s, QStringLiteral("trendingSeries"));
                                           })),
        tabLayout<LiveDiscoverySection>(liveDiscoverySectionLayoutProvider, std::function<QString(LiveDiscoverySection)>(&liveLabel)),
        tabLayout<SportsEntry>(sportsEntryLayoutProvider, std::function<QString(SportsEntry)>(&sportsLabel)),
    };
    return tabs;
}

} // namespace

PageSectionsViewModel::PageSectionsViewModel(QObject *parent) : QObject(parent)
{
    // Connected before QML can attach its own handlers. Qt calls slots in the order of their
    // connection, so the row model is already up to date when a later handler of changed() runs.
    // The other constructor delegates here to get the same connection.
    connect(this, &PageSectionsViewModel::changed, this, &PageSectionsViewModel::showRows);
}

PageSectionsViewModel::PageSectionsViewModel(fw::ProviderContainer &cells, QObject *parent) : PageSectionsViewModel(parent)
{
    takeContainer(cells);
}

void PageSectionsViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    // Listens to the cells of all tabs, not just the one on show, so switching tabs needs no new
    // subscription. A change in another tab merely refills the current rows.
    for (const TabLayout &t : tabLayouts())
        m_subscriptions.push_back(t.listen(*m_cells, [this] { Q_EMIT changed(); }));
    // The row names are translated when the rows are built, so a new language needs a refill too.
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &PageSectionsViewModel::changed);
    showRows();
}

PageSectionsViewModel::~PageSectionsViewModel() = default;

int PageSectionsViewModel::initialTab(const QString &query)
{
    return query == QLatin1String("sports") ? kSportsTab : 0;
}

void PageSectionsViewModel::setTab(int tab)
{
    // m_tab is used unchecked as an array index elsewhere, so this test is what keeps it between 0
    // and 4.
    if (tab < 0 || tab >= kTabs || tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
    // tabChanged alone would leave the old rows in place; changed() is the signal that refills
    // them and has isDefault read again.
    Q_EMIT changed();
}

void PageSectionsViewModel::showRows()
{
    // A tab may be set before the container arrives. The rows then wait for takeContainer, which
    // fills them for the tab chosen by that time.
    if (m_cells)
        m_rows.setRows(tabLayouts()[m_tab].rows(*m_cells));
}

bool PageSectionsViewModel::isDefault() const
{
    return tabLayouts()[m_tab].isDefault(*m_cells);
}

void PageSectionsViewModel::setShown(const QString &section, bool shown)
{
    // The row model is not touched here; the new state arrives through the cell's listener. The
    // same holds for move and reset.
    tabLayouts()[m_tab].setShown(*m_cells, section, shown);
}

void PageSectionsViewModel::move(int from, int to)
{
    tabLayouts()[m_tab].move(*m_cells, from, to);
}

void PageSectionsViewModel::reset()
{
    tabLayouts()[m_tab].reset(*m_cells);
}

} // namespace tavoro

/*
 * Delivers see-more requests from three shared cells to the screen of one kind. A change in a cell
 * only schedules a take; the take runs later from the event loop, reads the three cells, and
 * clears a request before passing it on. Requests of the other kind stay in their cell.
 */
#include "browse_requests.h"

#include <QMetaObject>

namespace tavoro {

BrowseRequestConsumer::BrowseRequestConsumer(fw::ProviderContainer &container, DiscoveryContentKind kind,
                                             Handlers handlers, QObject *parent)
    : QObject(parent), m_container(container), m_kind(kind), m_handlers(std::move(handlers))
{
    m_subscriptions.push_back(
        m_container.listen(genreBrowseRequestProvider, [this](const std::optional<GenreBrowseRequest> &) { schedule(); }));
    m_subscriptions.push_back(m_container.listen(trendingBrowseRequestProvider,
                                                 [this](const std::optional<DiscoveryContentKind> &) { schedule(); }));
    m_subscriptions.push_back(m_container.listen(
        recommendationsBrowseRequestProvider, [this](const std::optional<RecommendationsBrowseRequest> &) { schedule(); }));
    // a request written before the screen existed is taken too
    schedule();
}

void BrowseRequestConsumer::schedule()
{
    if (m_pending)
        return;
    // Several changes before the queued call runs are served by one take, as it looks at all three
    // cells.
    m_pending = true;
    // never change a cell while its listeners are being told
    QMetaObject::invokeMethod(this, [this] { take(); }, Qt::QueuedConnection);
}

void BrowseRequestConsumer::take()
{
    // Reset first, so a change made below, by a handler for instance, schedules a new take.
    m_pending = false;
    if (const auto genre = m_container.read(genreBrowseRequestProvider); genre && genre->kind == m_kind) {
        // Cleared before the handler runs, so a request the handler writes is not wiped. The local
        // genre is a copy and stays valid.
        m_container.read(genreBrowseRequestProvider.notifier()).clear();
        if (m_handlers.openGenre)
            m_handlers.openGenre(genre->genreId);
    }
    if (const auto trending = m_container.read(trendingBrowseRequestProvider); trending && *trending == m_kind) {
        m_container.read(trendingBrowseRequestProvider.notifier()).clear();
        if (m_handlers.openTrending)
            m_handlers.openTrending();
    }
    if (const auto recs = m_container.read(recommendationsBrowseRequestProvider); recs && recs->kind == m_kind) {
        m_container.read(recommendationsBrowseRequestProvider.notifier()).clear();
        if (m_handlers.openRecommendations)
            m_handlers.openRecommendations(recs->seed);
    }
}

} // namespace tavoro

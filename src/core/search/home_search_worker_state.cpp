/*
 * Answers home search requests from catalogues kept in memory for one configuration. Each
 * operation first adopts the request's configuration, and a changed signature drops what was
 * loaded for the previous one. Catalogues load when first needed, or one per warm-up turn, and the
 * brand index over the live channels is built at the first thematic request that needs it. A
 * standard exception becomes the reply's error text, so the service can fail that request alone.
 */
#include "home_search_worker_state.h"

#include "catalog_label_language.h"

#include <QSet>

namespace tavoro {

namespace {

QSet<QString> setOf(const QStringList &ids)
{
    return QSet<QString>(ids.begin(), ids.end());
}

} // namespace

void HomeSearchWorkerState::adopt(const SearchIndexConfig &config)
{
    if (m_signature != config.signature) {
        m_resident.clear();
        // The brand index holds positions in the live catalogue, so the two must be dropped
        // together.
        m_liveBrands.reset();
        m_signature = config.signature;
    }
}

const ResidentSearchCatalog &HomeSearchWorkerState::catalog(const SearchIndexConfig &config, const QString &kind)
{
    adopt(config);
    if (auto it = m_resident.find(kind); it != m_resident.end())
        return it->second;
    // Counted before loading, so a load that throws counts too; nothing is stored then, and the
    // next request tries again.
    ++m_loads;
    ResidentSearchCatalog loaded =
        ResidentSearchCatalog::load(config.indexPath(kind), setOf(config.hiddenCategoryIds(kind)), kind != searchkind::live);
    return m_resident.emplace(kind, std::move(loaded)).first->second;
}

HomeSearchReply HomeSearchWorkerState::handle(const HomeSearchRequest &request)
{
    HomeSearchReply reply;
    reply.requestId = request.requestId;
    try {
        switch (request.operation) {
        case HomeSearchOperation::warm: {
            // Needed before the check below: catalogues left from another configuration would
            // otherwise pass as resident and the warm-up would end without loading.
            adopt(request.config);
            for (const QString &kind : {searchkind::movies, searchkind::series, searchkind::live}) {
                if (!m_resident.contains(kind)) {
                    catalog(request.config, kind);
                    break;
                }
            }
            // From nothing loaded, the turns leave 1, 2 and 3 catalogues and the third reports the
            // end; if a query has already loaded one, two turns are enough.
            reply.warmContinues = m_resident.size() < 3;
            break;
        }
        case HomeSearchOperation::query: {
            const ResidentSearchCatalog &c = catalog(request.config, request.kind);
            if (request.maxResults <= 0)
                break;
            for (const FuzzyScanHit &hit : c.search(request.query, request.maxResults))
                reply.hits.append({c.entry(hit.index), hit.score});
            break;
        }
        case HomeSearchOperation::language: {
            const ResidentSearchCatalog &c = catalog(request.config, searchkind::movies);
            reply.language = dominantLabelLanguage(c.size(), [&c](qsizetype i) { return c.entry(i); }, request.preferred);
            break;
        }
        case HomeSearchOperation::scope: {
            const ResidentSearchCatalog &c = catalog(request.config, searchkind::live);
            reply.tags = liveMarketRanking(c.size(), [&c](qsizetype i) { return c.entry(i); });
            break;
        }
        case HomeSearchOperation::thematic: {
            const ResidentSearchCatalog &c = catalog(request.config, searchkind::live);
            // Phrases with nothing usable in them stop here, sparing the brand index build.
            if (brandmatch::prepareWantedPhrases(request.phrases).isEmpty() || request.maxResults <= 0)
                break;
            if (!m_liveBrands) {
                QList<qsizetype> positions;
                positions.reserve(c.size());
                for (qsizetype i = 0; i < c.size(); ++i)
                    positions.append(i);
                // one decode per record, for both its id and its name
                QJsonObject record;
                // No position is -1, so the first call decodes. The shared record is overwritten
                // when another position is asked for, which is why idOf and nameOf take their
                // value out at once.
                qsizetype decoded = -1;
                const auto at = [&](qsizetype i) -> const QJsonObject & {
                    if (decoded != i) {
                        record = c.entry(i);
                        decoded = i;
                    }
                    return record;
                };
                const auto idOf = [&at](qsizetype i) { return qint64(at(i).value(QLatin1String("stream_id")).toDouble()); };
                const auto nameOf = [&at](qsizetype i) { return at(i).value(QLatin1String("name")).toString(); };
                m_liveBrands = ChannelBrandKeyIndex::build(positions, idOf, nameOf);
                ++m_brandBuilds;
            }
            for (const qsizetype i : m_liveBrands->matchThematic(request.phrases, request.maxResults))
                reply.records.append(c.entry(i));
            break;
        }
        }
    } catch (const std::exception &e) {
        // The request id was set before the try, so onReply can still match this reply to its
        // caller.
        reply.error = QString::fromUtf8(e.what());
    }
    return reply;
}

} // namespace tavoro

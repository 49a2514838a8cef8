// The home search worker's side: the three resident catalogues of one configuration signature
// and the handling of one request against them. Lives on the worker thread only.
#pragma once

#include "resident_search_catalog.h"

#include "core/catalog/channel_brand_match.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace tavoro {

enum class HomeSearchOperation { warm, query, language, scope, thematic };

struct HomeSearchRequest {
    quint64 requestId{0};
    SearchIndexConfig config;
    HomeSearchOperation operation{HomeSearchOperation::query};
    QString kind{searchkind::movies};
    QString query;
    int maxResults{0};
    QStringList preferred;
    QStringList phrases;
};

struct HomeSearchHit {
    QJsonObject record;
    double score{0};
};

struct HomeSearchReply {
    quint64 requestId{0};
    // A warm-up that loaded one catalogue and has more to load: it goes back to the queue.
    bool warmContinues{false};
    QList<HomeSearchHit> hits;
    QList<QJsonObject> records;
    std::optional<QString> language;
    QStringList tags;
    std::optional<QString> error;
};

class HomeSearchWorkerState {
public:
    HomeSearchReply handle(const HomeSearchRequest &request);

    bool isResident(const QString &kind) const { return m_resident.contains(kind); }
    // Catalogue loads started (for tests: a resident catalogue is not read again).
    int loads() const { return m_loads; }
    // Brand key indexes made (for tests: made once per live catalogue).
    int brandIndexBuilds() const { return m_brandBuilds; }

private:
    void adopt(const SearchIndexConfig &config);
    const ResidentSearchCatalog &catalog(const SearchIndexConfig &config, const QString &kind);

    std::map<QString, ResidentSearchCatalog> m_resident;
    // the live catalogue's brand keys, made on its first thematic search (a few MB that only
    // the AI search uses) and dropped with the catalogue
    std::optional<ChannelBrandKeyIndex> m_liveBrands;
    std::optional<QString> m_signature;
    int m_loads{0};
    int m_brandBuilds{0};
};

} // namespace tavoro

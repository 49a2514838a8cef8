// The profile's three search indexes kept resident in one long-lived worker, asked without
// blocking the interface: top-N queries, the label language of the films, the market ranking and
// theme matches of the channels. Requests wait in a queue on this side and go to the worker one
// at a time, queries before warm-ups; a warm-up loads one catalogue per turn. A query sent under
// a supersede key replaces the older ones under that key: a queued one is dropped unsent and
// one in hand has its answer discarded, so a caller never gets a stale answer after a newer one.
// A request waits at most 120 s in all; then the worker is stopped and the next request starts a
// fresh service. UI thread only.
#pragma once

#include "home_search_worker_state.h"

#include "framework/clock.h"
#include "framework/long_lived_worker.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro {

namespace homesearch {
constexpr std::chrono::milliseconds kRequestLimit{120000};
} // namespace homesearch

class HomeSearchError : public std::runtime_error {
public:
    enum class Kind {
        closed,     // the service was stopped before the request
        stopped,    // the service stopped while the request waited
        timedOut,   // no answer within the limit
        failed,     // the worker could not answer (an index file could not be read)
        superseded, // a newer query under the same key replaced it
    };
    HomeSearchError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
    {
    }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class HomeSearchService {
public:
    // The shared service; a new one (with a fresh worker) once the last has been stopped.
    static std::shared_ptr<HomeSearchService> instance();
    // Stops and forgets the shared service (tests, a reset).
    static void resetShared();

    explicit HomeSearchService(std::chrono::milliseconds requestLimit = homesearch::kRequestLimit);
    ~HomeSearchService();
    HomeSearchService(const HomeSearchService &) = delete;
    HomeSearchService &operator=(const HomeSearchService &) = delete;

    // Completes when the three catalogues of the configuration are resident.
    QCoro::Task<> warm(SearchIndexConfig config);
    QCoro::Task<QList<HomeSearchHit>> query(SearchIndexConfig config, QString kind, QString query, int maxResults,
                                            QString supersedeKey = {});
    QCoro::Task<std::optional<QString>> dominantLabelLanguage(SearchIndexConfig config, QStringList preferred);
    QCoro::Task<QStringList> marketRanking(SearchIndexConfig config);
    // Channels a theme phrase names, at most 12, in catalogue order.
    QCoro::Task<QList<QJsonObject>> thematicChannels(SearchIndexConfig config, QStringList phrases);

    // Stops the worker and fails every waiting request; idempotent.
    void dispose();
    bool isDisposed() const { return m_disposed; }
    quint64 lastRequestId() const { return m_lastRequestId; }
    // Requests waiting, including the one the worker has in hand.
    int pendingCount() const;

    // A request waiting for its answer.
    struct Completion;

private:
    struct Pending {
        HomeSearchRequest request;
        QString supersedeKey;
        std::shared_ptr<Completion> completion;
        bool superseded{false};
    };

    QCoro::Task<HomeSearchReply> send(HomeSearchRequest request, QString supersedeKey = {});
    void pump();
    void onReply(HomeSearchReply reply);
    void onTimeout(quint64 requestId);

    std::unique_ptr<fw::LongLivedWorker<HomeSearchRequest, HomeSearchReply>> m_worker;
    std::chrono::milliseconds m_requestLimit;
    std::deque<Pending> m_queue;
    std::optional<Pending> m_inHand;
    quint64 m_lastRequestId{0};
    bool m_disposed{false};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro

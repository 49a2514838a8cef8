// Reading the sports guide for a request: from memory, from the slice an earlier run stored on
// disk, or from one XMLTV pass shared by every request made in the same turn of the event loop
// (up to 30 per pass). Complete slices are fresh for 3 h; a partial or failed read is tried again
// after 10 min, a guide too large to read after 3 h.
#pragma once

#include "core/sports/sports_guide_filter.h"
#include "core/sports/sports_guide_rule.h"
#include "core/sports/sports_guide_store.h"
#include "framework/cancel_token.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

class XtreamService;
class XtreamByteStream;

// A value completed once; every waiter gets it (or its error), resumed from the event loop.
template<typename T>
class SportsOneShot {
    struct State {
        bool done{false};
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    SportsOneShot() : m_state(std::make_shared<State>()) {}
    bool isDone() const { return m_state->done; }
    void complete(T value) { finish(std::move(value), nullptr); }
    void fail(std::exception_ptr error) { finish(std::nullopt, std::move(error)); }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
        T await_resume() const
        {
            if (state->error)
                std::rethrow_exception(state->error);
            return *state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    void finish(std::optional<T> value, std::exception_ptr error);
    std::shared_ptr<State> m_state;
};

// Opens the provider's XMLTV as a byte stream (XtreamService::getXmltvStream, or a test's own).
using SportsXmltvOpener = std::function<QCoro::Task<std::shared_ptr<XtreamByteStream>>()>;

// One XMLTV download and scan shared by the filters that joined before it ran; each gets its own
// slice. Cancelled only when none of its requesters still needs it.
class SportsGuideDownload : public std::enable_shared_from_this<SportsGuideDownload> {
public:
    SportsGuideDownload(const void *source, SportsXmltvOpener open) : m_source(source), m_open(std::move(open)) {}

    SportsOneShot<XmltvGuideRead> add(std::shared_ptr<const SportsGuideFilter> filter, std::function<bool()> needed);
    QCoro::Task<> run();
    void cancel();
    int size() const { return int(m_filters.size()); }
    const void *source() const { return m_source; }

private:
    const void *m_source;
    SportsXmltvOpener m_open;
    QList<std::shared_ptr<const SportsGuideFilter>> m_filters;
    QList<SportsOneShot<XmltvGuideRead>> m_results;
    QList<std::function<bool()>> m_needed;
    fw::CancelToken m_cancel;
};

class SportsGuideReads {
public:
    static constexpr qint64 kFreshSecs = 3 * 3600;
    static constexpr qint64 kRetrySecs = 600;
    static constexpr int kFiltersPerDownload = 30;

    explicit SportsGuideReads(SportsGuideStore store) : m_store(std::move(store)) {}

    // source: the service the XMLTV comes from (downloads are shared per source).
    QCoro::Task<std::optional<SportsGuide>> read(SportsGuideRequest request, std::optional<QString> buildKey, const void *source,
                                                 SportsXmltvOpener open, QString accountKey);
    QCoro::Task<> warm(QList<SportsGuideRequest> requests, std::optional<QString> buildKey, fw::CancelToken disposed,
                       const void *source, SportsXmltvOpener open, QString accountKey);
    // The next read of an entry whose last read was partial or failed, or is still under way,
    // tries again at once.
    void forgetUnfinished();

    int entryCount() const { return int(m_entries.size()); }
    int downloadsStarted() const { return m_downloadsStarted; }

private:
    struct Entry {
        SportsOneShot<std::optional<SportsGuide>> result;
        std::optional<QDateTime> freshUntil;
        bool wanted{false};
        bool unfinished{false};
        std::shared_ptr<SportsGuideDownload> download;
    };

    std::shared_ptr<Entry> held(const QString &key);
    void prune();
    QCoro::Task<> storedOrDownloaded(std::shared_ptr<Entry> entry, QString key, SportsGuideRequest request, const void *source,
                                     SportsXmltvOpener open, std::optional<QString> buildKey, bool tryStored);
    std::shared_ptr<SportsGuideDownload> openDownload(const void *source, SportsXmltvOpener open);
    std::optional<StoredSportsGuide> freshStored(const SportsGuideRequest &request, const QString &storedKey) const;

    SportsGuideStore m_store;
    QHash<QString, std::shared_ptr<Entry>> m_entries;
    std::shared_ptr<SportsGuideDownload> m_open;
    int m_downloadsStarted{0};
    // the turn's download starts after this object may have gone
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tavoro

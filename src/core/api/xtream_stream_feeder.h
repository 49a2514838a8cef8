// Hands a downloaded body to a worker thread chunk by chunk as it arrives (whole lists, the XMLTV
// guide). At most a few chunks are in flight; while the worker is behind, the download is held
// back. The worker's state is built on its thread and never touched from outside. Any failure
// (a worker error, the cap, the stream's own failure, a cancel) releases the download and stops
// the worker before it is passed on.
#pragma once

#include "framework/cancel_token.h"
#include "framework/caught.h"
#include "framework/long_lived_worker.h"
#include "xtream_byte_stream.h"
#include "xtream_errors.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tavoro {

struct XtreamStreamFeed {
    // Cancelling it ends the feed with `cancelled()` (when set) at once.
    std::optional<fw::CancelToken> cancel;
    std::function<std::exception_ptr()> cancelled;
    // Batches given to the worker and not yet taken before the download waits; a batch joins the
    // chunks that arrived meanwhile, up to batchBytes.
    int inFlight{4};
    qsizetype batchBytes{1024 * 1024};
};

namespace detail {
struct FeedChunk {
    QList<QByteArray> chunks;
    bool end{false};
};
} // namespace detail

// Work: built by makeWork() on the worker thread (it stays where it was made); add(const
// QByteArray &) per chunk, finish() at the end of the body giving the Result.
template<typename Work, typename Result>
QCoro::Task<Result> feedXtreamStreamToWorker(std::shared_ptr<XtreamByteStream> stream, QString workerName,
                                             std::function<std::unique_ptr<Work>()> makeWork, qint64 capBytes, XtreamStreamFeed feed)
{
    using Reply = std::optional<Result>;
    using Worker = fw::LongLivedWorker<detail::FeedChunk, Reply>;
    auto worker = std::make_unique<Worker>(std::move(workerName), [makeWork](const fw::CancelToken &) {
        std::shared_ptr<Work> work = makeWork();
        return [work](detail::FeedChunk &message) -> Reply {
            if (message.end)
                return work->finish();
            for (const QByteArray &chunk : message.chunks)
                work->add(chunk);
            return std::nullopt;
        };
    });
    if (feed.cancel) {
        feed.cancel->onCancel([weak = std::weak_ptr<XtreamByteStream>(stream), make = feed.cancelled] {
            if (auto s = weak.lock())
                s->cancel(make ? make() : nullptr);
        });
    }
    std::deque<QCoro::Task<Reply>> pending;
    std::exception_ptr failure;
    std::optional<Result> result;
    try {
        qint64 total = 0;
        while (true) {
            auto reading = stream->next();
            std::optional<QByteArray> chunk = co_await reading;
            if (!chunk)
                break;
            QList<QByteArray> batch{std::move(*chunk)};
            batch += stream->takeQueued(feed.batchBytes - batch.constFirst().size());
            for (const QByteArray &piece : batch)
                total += piece.size();
            if (total > capBytes)
                throw XtreamResponseTooLargeException(capBytes);
            pending.push_back(worker->request(detail::FeedChunk{std::move(batch), false}));
            while (int(pending.size()) >= feed.inFlight) {
                co_await pending.front();
                pending.pop_front();
            }
        }
        while (!pending.empty()) {
            co_await pending.front();
            pending.pop_front();
        }
        auto ending = worker->request(detail::FeedChunk{{}, true});
        Reply last = co_await ending;
        if (last)
            result.emplace(std::move(*last));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        stream->cancel(nullptr);
        worker->stop();
        // the requests still out settle (as stopped) before the worker goes
        while (!pending.empty()) {
            try {
                co_await pending.front();
            } catch (const fw::WorkerStopped &) {
                // stopped above on purpose; the first failure is the one rethrown
            } catch (...) {
                fw::logCaught("tavoro.xtream", "settling a list chunk after a failed download");
            }
            pending.pop_front();
        }
        std::rethrow_exception(failure);
    }
    if (!result)
        throw fw::WorkerStopped();
    co_return std::move(*result);
}

} // namespace tavoro

/*
 * Works out the rotation week, reads stored scores, fetches popularity lists under one shared
 * deadline and condenses the inputs of the genre rows into a hash. A fetch answers from the cache
 * where it can, then starts one detached coroutine per remaining family. These coroutines, the
 * deadline timer and the waiting caller share one PopularityGather, which has no lock, so all of
 * them must run on the same thread. Whichever comes first, the last fetch or the timer, closes the
 * gather, and the caller copies what has arrived by then.
 */
#include "home_genre_signature.h"

#include "core/catalog_state/catalog_signature.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/prefs/refresh_preferences.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <coroutine>

namespace tavoro {

namespace {

// QHash iterates in no fixed order, so equal maps could otherwise give different texts and change
// the signature although nothing changed.
QString sortedStringMap(const QHash<QString, QString> &map)
{
    // QJsonObject keeps its keys in ascending order.
    QJsonObject o;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        o.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void mixFileStat(CatalogSignatureHasher &hasher, const std::optional<QString> &path)
{
    if (!path) {
        hasher.mixInt(0);
        return;
    }
    const auto st = catalogFileStat(*path);
    if (!st) {
        hasher.mixInt(0);
        return;
    }
    hasher.mixInt(st->size);
    hasher.mixInt(st->modifiedMs());
}

// Ends when every fetch finished or the deadline passed, whichever comes first.
struct PopularityGather {
    // Fetches still running; set to the full number before the first one starts.
    int pending{0};
    bool over{false};
    // Null until the caller suspends. If the gather closes earlier, await_ready sees `over` and
    // the caller never suspends.
    std::coroutine_handle<> waiter;
    GenrePopularity finished;

    void end()
    {
        // Both the timer and the last fetch call this, so the second call must do nothing.
        if (over)
            return;
        over = true;
        // Resuming goes through the event loop, so the caller doesn't continue inside the fetch or
        // timer callback that closed the gather. Clearing the handle keeps it from being resumed
        // twice.
        if (auto h = std::exchange(waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
};

struct GatherAwaiter {
    std::shared_ptr<PopularityGather> state;
    bool await_ready() const noexcept { return state->over; }
    void await_suspend(std::coroutine_handle<> h) { state->waiter = h; }
    void await_resume() const noexcept {}
};

// Takes its arguments by value because the coroutine outlives the loop that starts it.
QCoro::Task<> fetchInto(GenrePopularitySource source, QString family, std::shared_ptr<PopularityGather> state)
{
    QList<QVariantMap> items = co_await _fetchOneGenrePopularity(source, family);
    if (!items.isEmpty()) {
        // Stored before the move below empties `items`, and regardless of the deadline. An empty
        // list is not stored, so a family without results is asked for again next time.
        source.storeCached(family, items);
        if (!state->over)
            state->finished.insert(family, std::move(items));
    }
    if (--state->pending == 0)
        state->end();
}

} // namespace

int currentGenreRotationPeriod(qint64 nowMsUtc)
{
    // Division truncates toward zero, so a negative remainder takes one off to round down:
    // 1'209'600'000 gives 2, while -1 gives 0 - 1 = -1.
    return int(nowMsUtc / kGenreRotationPeriodMs - (nowMsUtc % kGenreRotationPeriodMs < 0 ? 1 : 0));
}

int currentGenreRotationPeriod()
{
    return currentGenreRotationPeriod(QDateTime::currentMSecsSinceEpoch());
}

HomeGenrePreferenceScores _seededGenrePreferenceScores(const LocalStorage &storage, const QString &language)
{
    const std::optional<QString> stored = getGenreAffinity(storage);
    if (!stored || stored->trimmed().isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    const QJsonObject o = doc.object();
    return {_scoresFromRaw(o.value(QStringLiteral("movieScores")), language),
            _scoresFromRaw(o.value(QStringLiteral("seriesScores")), language),
            {},
            {}};
}

QString _popularitySignature(const GenrePopularity &moviePopularity, const GenrePopularity &seriesPopularity)
{
    QStringList parts;
    for (const GenrePopularity *map : {&moviePopularity, &seriesPopularity}) {
        for (auto it = map->cbegin(); it != map->cend(); ++it) {
            // first() must not be called on an empty list; such a family ends in ":0:" with no
            // title.
            const QString first =
                it.value().isEmpty() ? QString() : it.value().first().value(QStringLiteral("title")).toString();
            parts.append(it.key() + QLatin1Char(':') + QString::number(it.value().size()) + QLatin1Char(':') + first);
        }
    }
    // Sorting removes the hash order of both maps. Only the count and the first title take part,
    // so a change further down a list of equal length leaves the text as it was.
    std::sort(parts.begin(), parts.end());
    return parts.join(QLatin1Char('|'));
}

QString _homeGenreDiskSignature(const QString &hiddenStamp, const QString &historyKey, const QString &language,
                                const QHash<QString, QString> &movieCategoryNames,
                                const std::optional<QString> &moviePath, int period,
                                const QString &popularitySignature,
                                const QHash<QString, QString> &seriesCategoryNames,
                                const std::optional<QString> &seriesPath)
{
    CatalogSignatureHasher hasher;
    // The mixing order is part of the result: moving, adding or dropping an input, or changing
    // this text, alters the hash and so stops matching stored signatures.
    hasher.mixString(u"v6");
    hasher.mixString(language);
    hasher.mixString(hiddenStamp);
    mixFileStat(hasher, moviePath);
    mixFileStat(hasher, seriesPath);
    hasher.mixString(sortedStringMap(movieCategoryNames));
    hasher.mixString(sortedStringMap(seriesCategoryNames));
    hasher.mixString(historyKey);
    hasher.mixString(popularitySignature);
    hasher.mixInt(period);
    return hasher.hex();
}

QCoro::Task<QList<QVariantMap>> _fetchOneGenrePopularity(GenrePopularitySource source, QString family)
{
    QList<QVariantMap> items;
    const QList<int> ids = source.genreIds(family);
    if (ids.isEmpty())
        co_return items;
    for (int page = 1; page <= kGenrePopularityMaxPages; ++page) {
        QList<QVariantMap> got;
        try {
            got = co_await source.fetchPage(ids, page);
        } catch (const std::exception &e) {
            qDebug().noquote() << "[HOME] popularity of" << family << "page" << page << "failed:" << e.what();
            // Earlier pages are kept: if page 3 throws, the items of pages 1 and 2 are returned.
            break;
        }
        if (got.isEmpty())
            break;
        items += got;
    }
    co_return items;
}

QCoro::Task<GenrePopularity> _fetchGenrePopularity(GenrePopularitySource source, QStringList families,
                                                   std::chrono::milliseconds wait)
{
    GenrePopularity result;
    QStringList toFetch;
    for (const QString &family : std::as_const(families)) {
        if (source.genreIds(family).isEmpty())
            continue;
        // A cached list counts as a hit even when it is empty; only an absent one is fetched.
        if (auto cached = source.readCached(family))
            result.insert(family, std::move(*cached));
        else
            toFetch.append(family);
    }
    if (toFetch.isEmpty())
        co_return result;
    auto state = std::make_shared<PopularityGather>();
    // A fetch may finish without suspending, so counting up inside the loop could reach zero after
    // the first family and close the gather too early.
    state->pending = int(toFetch.size());
    QTimer::singleShot(wait, QCoreApplication::instance(), [state] { state->end(); });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, which lets the families load side by side.
    for (const QString &family : std::as_const(toFetch))
        fetchInto(source, family, state);
    co_await GatherAwaiter{state};
    for (auto it = state->finished.cbegin(); it != state->finished.cend(); ++it)
        result.insert(it.key(), it.value());
    co_return result;
}

} // namespace tavoro

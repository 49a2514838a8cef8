/*
 * Remembers one artwork URL per key for the current account and works out from it what a poster
 * view loads. In PinnedPoster a new URL or key runs updatePinned(), then updateShown(), which
 * passes an image source on at once or after a settle delay. The watched image's status comes back
 * through imageStatusChange(), which pins the URL on success and releases it on failure. The views
 * share one static cache without a lock, so calls must stay on one thread.
 */
#include "poster_pin_cache.h"

#include "core/models/display_labels.h"

#include <QMetaProperty>
#include <QTimerEvent>

namespace tavoro {

QString posterPinKey(const QString &kind, qint64 id)
{
    return kind + QLatin1Char(':') + QString::number(id);
}

// One TMDB URL does not upgrade another, so a standing pin can move once, from provider to TMDB
// artwork, and never back.
bool posterUrlUpgrades(const QString &oldUrl, const QString &newUrl)
{
    return isTmdbArtworkUrl(newUrl) && !isTmdbArtworkUrl(oldUrl);
}

void PosterPinCache::pin(const QString &key, const QString &url)
{
    if (key.isEmpty() || url.isEmpty())
        return;
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd()) {
        if (!posterUrlUpgrades((*found)->url, url))
            return;
        (*found)->url = url; // keeps its place in the order
        return;
    }
    // The entry goes into the list first because the index stores its iterator. List iterators
    // stay valid while other entries come and go.
    m_order.push_back({key, url});
    m_index.insert(key, std::prev(m_order.end()));
    // One call adds at most one entry, so dropping one is enough: the 4,001st key pushes out the
    // oldest. Its index entry goes first, while front() still holds the key.
    if (int(m_order.size()) > kMaxEntries) {
        m_index.remove(m_order.front().key);
        m_order.pop_front();
    }
}

void PosterPinCache::unpin(const QString &key, const QString &url)
{
    // The URL is compared so that a late failure of an old URL cannot remove a pin that has since
    // been upgraded.
    const auto found = m_index.find(key);
    if (found == m_index.end() || (*found)->url != url)
        return;
    m_order.erase(*found);
    m_index.erase(found);
}

std::optional<QString> PosterPinCache::pinned(const QString &key) const
{
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return std::nullopt;
    return (*found)->url;
}

QString PosterPinCache::lookup(const QString &key, const QString &url) const
{
    if (key.isEmpty())
        return url;
    const std::optional<QString> pin = pinned(key);
    if (!pin)
        return url;
    // With a provider URL pinned, a TMDB url wins; with a TMDB URL pinned, a provider url loses to
    // the pin. The pin itself is not changed here, that waits until the new picture has rendered.
    if (!url.isEmpty() && posterUrlUpgrades(*pin, url))
        return url;
    return *pin;
}

void PosterPinCache::clear()
{
    m_order.clear();
    m_index.clear();
}

namespace {
struct PosterPinScope {
    QString baseUrl;
    QString userName;
    PosterPinCache cache;
};
PosterPinScope &posterPinScope()
{
    static PosterPinScope scope;
    return scope;
}
} // namespace

PosterPinCache &PosterPinCache::forAccount(const QString &baseUrl, const QString &userName)
{
    PosterPinScope &scope = posterPinScope();
    // The cache is emptied in place, not replaced, so references handed out earlier still refer to
    // the current account's cache.
    if (scope.baseUrl != baseUrl || scope.userName != userName) {
        scope.baseUrl = baseUrl;
        scope.userName = userName;
        scope.cache.clear();
    }
    return scope.cache;
}

PosterPinCache &PosterPinCache::current()
{
    return posterPinScope().cache;
}

QString PosterPins::urlFor(const QString &key, const QString &url)
{
    return PosterPinCache::current().lookup(key, url);
}

void PosterPins::pin(const QString &key, const QString &url)
{
    PosterPinCache::current().pin(key, url);
}

void PosterPins::unpin(const QString &key, const QString &url)
{
    PosterPinCache::current().unpin(key, url);
}

QUrl posterImageSource(const QString &url)
{
    if (url.isEmpty())
        return {};
    // what encodeURIComponent keeps besides letters, digits and "-._~"
    static const QByteArray kept = QByteArrayLiteral("!*'()");
    // Slashes and question marks are encoded too, so the whole URL stays one path part: "a/b?c"
    // becomes "a%2Fb%3Fc".
    return QUrl(QStringLiteral("image://poster/") + QString::fromLatin1(QUrl::toPercentEncoding(url, kept)));
}

void PinnedPoster::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    if (url.isEmpty())
        setImageRendered(false);
    Q_EMIT urlChanged();
    updatePinned();
    // A held URL outranks the new pinned one, so a view that has rendered keeps its picture until
    // its key changes or that picture fails.
    updateShown(m_pinnedUrl);
}

void PinnedPoster::setPinKey(const QString &key)
{
    if (m_pinKey == key)
        return;
    m_pinKey = key;
    // the URL shown for another item is not this one's
    m_heldUrl.clear();
    Q_EMIT pinKeyChanged();
    updatePinned();
    updateShown(m_pinnedUrl);
}

void PinnedPoster::updatePinned()
{
    const QString pinned = PosterPins::urlFor(m_pinKey, m_url);
    if (pinned == m_pinnedUrl)
        return;
    m_pinnedUrl = pinned;
    Q_EMIT pinnedUrlChanged();
}

void PinnedPoster::updateShown(const QString &pinned)
{
    const QString shown = m_heldUrl.isEmpty() ? pinned : m_heldUrl;
    if (shown == m_shownUrl)
        return;
    m_shownUrl = shown;
    Q_EMIT shownChanged();
    // An empty URL has nothing to load and skips the wait; the timer is stopped so that an earlier
    // wait cannot fire afterwards.
    if (m_settleMs <= 0 || shown.isEmpty()) {
        m_settle.stop();
        setSource(posterImageSource(shown));
        return;
    }
    // the last row's picture goes now: it must not be pinned to this one's key
    setSource(QUrl());
    // Starting again restarts a running wait: with 100 ms, URLs arriving at 0 and 60 ms give one
    // load, of the second, at 160 ms.
    m_settle.start(m_settleMs, this);
}

void PinnedPoster::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
}

void PinnedPoster::setSettleMs(int ms)
{
    if (m_settleMs == ms)
        return;
    m_settleMs = ms;
    Q_EMIT settleMsChanged();
    // Turning the delay off releases a waiting URL now. Another positive value leaves the running
    // wait as it is and counts from the next URL.
    if (ms <= 0 && m_settle.isActive()) {
        m_settle.stop();
        setSource(posterImageSource(m_shownUrl));
    }
}

void PinnedPoster::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_settle.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // A QBasicTimer repeats until stopped, and one wait must end in one load.
    m_settle.stop();
    setSource(posterImageSource(m_shownUrl));
}

void PinnedPoster::rendered()
{
    if (m_pinKey.isEmpty())
        return;
    if (m_heldUrl.isEmpty())
        m_heldUrl = m_shownUrl;
    // The cache applies its own rule here, so if another view has already pinned a different URL,
    // this view may hold one that differs from the pin.
    PosterPins::pin(m_pinKey, m_shownUrl);
}

void PinnedPoster::failed()
{
    if (m_pinKey.isEmpty())
        return;
    // Copied because updateShown() below can replace m_shownUrl, and the unpin must name the URL
    // that failed.
    const QString failedUrl = m_shownUrl;
    // looked up while the pin still stands: the view keeps its failed picture until its item
    // or URL changes, and the next view of the key tries the caller's URL
    if (m_heldUrl == failedUrl) {
        m_heldUrl.clear();
        updateShown(PosterPins::urlFor(m_pinKey, m_url));
    }
    PosterPins::unpin(m_pinKey, failedUrl);
}

void PinnedPoster::setImage(QObject *image)
{
    if (m_image == image)
        return;
    disconnect(m_imageStatusConnection);
    m_image = image;
    if (image) {
        const QMetaObject *type = image->metaObject();
        // The property is found by name, as any QObject may be handed in; without a "status" the
        // property is invalid, has no notify signal, and nothing is connected.
        const QMetaProperty status = type->property(type->indexOfProperty("status"));
        if (status.hasNotifySignal())
            m_imageStatusConnection = connect(image, status.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("imageStatusChange()")));
    }
    Q_EMIT imageChanged();
    // The image may have finished loading before it was handed over, in which case no signal would
    // follow.
    imageStatusChange();
}

void PinnedPoster::imageStatusChange()
{
    const int status = m_image ? m_image->property("status").toInt() : 0;
    if (status == m_imageStatus)
        return;
    // Stored before the handlers run: failed() can change the source, and the image's next status
    // may then re-enter this slot.
    m_imageStatus = status;
    Q_EMIT imageStatusChanged();
    if (status == kImageReady) {
        rendered();
        // Queued with this object as context, so the call is dropped if the view is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this] { setImageRendered(true); }, Qt::QueuedConnection);
    } else if (status == kImageError) {
        failed();
        const QString why = m_image->property("errorString").toString();
        QMetaObject::invokeMethod(this, [this, why] { Q_EMIT imageError(why); }, Qt::QueuedConnection);
    }
}

void PinnedPoster::setImageRendered(bool rendered)
{
    if (m_imageRendered == rendered)
        return;
    m_imageRendered = rendered;
    Q_EMIT imageRenderedChanged();
}

} // namespace tavoro

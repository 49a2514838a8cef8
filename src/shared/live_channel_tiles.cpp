/*
 * Supplies live channel tiles with a logo's tint, its image source and decode size, and the
 * channel's favourite state. A logo address set on LiveLogoTint leads to a colour already known or
 * to a cell that computes it, while LiveLogoSource pushes the same or its own address into an
 * Image, sized from a box and its screen. LiveFavoriteState compares the favourites set with one
 * channel's key. The tint and favourite objects find their container lazily, and changes are
 * compared with the stored value before a signal goes out.
 */
#include "live_channel_tiles.h"

#include "core/colors/color_extractor.h"
#include "core/history/favorites_notifier.h"
#include "framework/qml_container.h"
#include "media_card_menu_actions.h"

#include <QGuiApplication>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>
#include <memory>

namespace tavoro {

namespace {
// An infinite, NaN, zero or negative side gives 0. Otherwise it rounds up and clamps: 40.5 at
// ratio 1.5 is 60.75 and gives 61, 0.3 at ratio 1 gives 1, and 3000 at ratio 2 gives 4096.
int logoSide(qreal max, qreal ratio)
{
    if (!std::isfinite(max) || max <= 0)
        return 0;
    return int(std::clamp<qreal>(std::ceil(max * ratio), 1, livetiles::kMaxDecodeSide));
}
} // namespace

QSize fittedLogoDecodeSize(qreal maxWidth, qreal maxHeight, qreal devicePixelRatio)
{
    // A ratio of zero, below zero or NaN counts as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    return {logoSide(maxWidth, ratio), logoSide(maxHeight, ratio)};
}

QCoro::Task<std::optional<QColor>> buildLiveLogoColor(fw::Ref &ref, const QString &url)
{
    const QString logo = url; // the key outlives the build, but keep the coroutine self-contained
    // a tile scrolled away drops its colour's cell: the fetch it started is given up with it, so
    // a fast scroll leaves no queue of logos nobody shows, filling the colour cache
    const fw::CancelToken dropped;
    // Registered before the fetch starts; the lambda holds its own copy of the token, as the cell
    // may be dropped while the coroutine is suspended.
    ref.onDispose([dropped] { dropped.cancel(); });
    ColorExtractor::Result task = ColorExtractor::fromLiveLogoUrlLowCost(logo, dropped);
    co_return co_await std::move(task);
}

std::optional<QColor> watchLiveLogoTint(fw::Ref &ref, const QString &url)
{
    if (url.isEmpty())
        return std::nullopt;
    // A colour already known is returned without watching, and so without making, a cell.
    if (std::optional<QColor> known = ColorExtractor::peekLiveLogo(url))
        return known;
    const auto &value = ref.watch(liveLogoColorProvider(url));
    if (value.isLoading() || value.hasError() || !value.hasValue())
        return std::nullopt;
    // The finished value is itself optional, so a logo that yielded no colour also returns none
    // here.
    return *value.valueOrNull();
}

LiveLogoTint::LiveLogoTint(QObject *parent) : QObject(parent) {}

LiveLogoTint::LiveLogoTint(fw::ProviderContainer &container, QObject *parent) : QObject(parent)
{
    m_cells.emplace(container);
}

// Looks the container up again on each call until one is found, then keeps the bridge. Callers
// must handle null, since the object may not yet be where a container can be found.
fw::QmlCellBridge *LiveLogoTint::cells()
{
    if (!m_cells) {
        if (fw::ProviderContainer *container = fw::containerOf(this))
            m_cells.emplace(*container);
    }
    return m_cells ? &*m_cells : nullptr;
}

void LiveLogoTint::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    const bool had = hasUrl();
    m_url = url;
    Q_EMIT urlChanged();
    // Going from one address to another leaves hasUrl alone; it is signalled only when the address
    // becomes empty or stops being so.
    if (had != hasUrl())
        Q_EMIT hasUrlChanged();
    refresh();
}

void LiveLogoTint::refresh()
{
    fw::QmlCellBridge *bridge = cells();
    if (bridge)
        bridge->clear(); // the member of the previous URL may go
    if (m_url.isEmpty() || !bridge) {
        setTint(std::nullopt);
        return;
    }
    if (std::optional<QColor> known = ColorExtractor::peekLiveLogo(m_url)) {
        setTint(known);
        return;
    }
    using Value = fw::AsyncValue<std::optional<QColor>>;
    // A value still loading gives no tint, so a colour left from an earlier load is not shown as
    // the present one.
    bridge->bind(liveLogoColorProvider(m_url), [this](const Value &value) {
        setTint(value.hasValue() && !value.isLoading() ? *value.valueOrNull() : std::nullopt);
    });
    // The binding handles later changes, and this read takes the present value. It comes after the
    // bind because the provider is autoDispose and the member should have a listener first.
    // setTint drops a repeat, so doing both emits no second signal.
    const Value &now = bridge->read(liveLogoColorProvider(m_url));
    setTint(now.hasValue() && !now.isLoading() ? *now.valueOrNull() : std::nullopt);
}

QColor LiveLogoTint::rim() const
{
    // With no tint this is an invalid colour and is returned as it is; otherwise 0.4 replaces the
    // tint's own alpha.
    QColor rim = tint();
    if (rim.isValid())
        rim.setAlphaF(0.4f);
    return rim;
}

void LiveLogoTint::setTint(std::optional<QColor> tint)
{
    if (tint == m_tint)
        return;
    // One signal serves tint, hasTint and rim, which are all computed from this value.
    m_tint = tint;
    Q_EMIT tintChanged();
}

QUrl liveLogoImageSource(const QString &logoUrl)
{
    if (logoUrl.isEmpty())
        return {};
    // as a script's encodeURIComponent leaves them: letters, digits and - _ . ! ~ * ' ( )
    static const QByteArray kept = QByteArrayLiteral("!*'()");
    // toPercentEncoding leaves letters, digits and - . _ ~ alone by itself, so only the other five
    // are listed. A slash is encoded too: "a/b c" becomes "a%2Fb%20c", which keeps the logo's
    // address from splitting into path parts of the image address.
    return QUrl(QStringLiteral("image://poster/") + QString::fromLatin1(QUrl::toPercentEncoding(logoUrl, kept)));
}

LiveLogoSource::LiveLogoSource(QObject *parent) : QObject(parent) {}

// Runs a change and compares the address in effect before and after it, whichever source it comes
// from. A new own address set while a tint is followed is therefore stored silently.
void LiveLogoSource::changeUrl(const std::function<void()> &change)
{
    const QString before = url();
    change();
    if (url() == before)
        return;
    Q_EMIT urlChanged();
    if (before.isEmpty() != url().isEmpty())
        Q_EMIT hasUrlChanged();
    apply();
}

void LiveLogoSource::setUrl(const QString &url)
{
    if (url == m_ownUrl)
        return;
    // The own address is kept while a tint is followed and takes effect again once follows is
    // null.
    changeUrl([&] { m_ownUrl = url; });
}

void LiveLogoSource::setFollows(LiveLogoTint *tint)
{
    if (tint == m_follows)
        return;
    changeUrl([&] {
        // Drops the address connection to the former tint, whose later changes would otherwise
        // still be applied here.
        if (m_follows)
            QObject::disconnect(m_follows, nullptr, this, nullptr);
        m_follows = tint;
        if (tint) {
            // the tint's address as it was, for the changes it reports
            auto last = std::make_shared<QString>(tint->url());
            // By the time the tint signals, it already holds the new address, so the earlier one
            // must be remembered to tell whether hasUrl flipped. It sits behind a shared pointer
            // because the lambda's own captures are const. The switch to this tint is reported by
            // changeUrl, not here.
            connect(tint, &LiveLogoTint::urlChanged, this, [this, last] {
                const QString now = m_follows ? m_follows->url() : QString();
                const bool hadUrl = !last->isEmpty();
                *last = now;
                Q_EMIT urlChanged();
                if (hadUrl != !now.isEmpty())
                    Q_EMIT hasUrlChanged();
                apply();
            });
        }
    });
    Q_EMIT followsChanged();
}

void LiveLogoSource::setBox(QQuickItem *box)
{
    if (box == m_box)
        return;
    // Removes the size and window connections made below for the former box.
    if (m_box)
        QObject::disconnect(m_box, nullptr, this, nullptr);
    m_box = box;
    if (box) {
        connect(box, &QQuickItem::widthChanged, this, &LiveLogoSource::apply);
        connect(box, &QQuickItem::heightChanged, this, &LiveLogoSource::apply);
        // A box moved to another window may be on a screen with another pixel ratio, so the screen
        // connection is renewed before the size is computed again.
        connect(box, &QQuickItem::windowChanged, this, [this] {
            followWindow();
            apply();
        });
    }
    followWindow();
    Q_EMIT boxChanged();
    apply();
}

void LiveLogoSource::setImage(QObject *image)
{
    if (image == m_image)
        return;
    QObject::disconnect(m_statusWatch);
    m_image = image;
    // Forgets what the former image was given; otherwise apply would skip values the new image has
    // not received.
    m_applied = QUrl();
    m_appliedSize = QSize();
    if (image) {
        const QMetaObject *type = image->metaObject();
        // The image is known only as a QObject, so its status is found by name. Without such a
        // property the index is -1, the meta property is invalid and no connection is made.
        // readImageStatus must stay a slot, as it too is looked up by name.
        const QMetaProperty status = type->property(type->indexOfProperty("status"));
        if (status.hasNotifySignal())
            m_statusWatch = connect(image, status.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("readImageStatus()")));
    }
    Q_EMIT imageChanged();
    apply();
    // Read after apply, since a new source can change the status; with no image it falls back to
    // 0.
    readImageStatus();
}

void LiveLogoSource::readImageStatus()
{
    const int status = m_image ? m_image->property("status").toInt() : 0;
    if (status == m_imageStatus)
        return;
    m_imageStatus = status;
    Q_EMIT imageStatusChanged();
}

void LiveLogoSource::followWindow()
{
    // Dropped first, so a box without a window keeps no connection to the screen changes of its
    // former one.
    QObject::disconnect(m_screen);
    if (QQuickWindow *window = m_box ? m_box->window() : nullptr)
        m_screen = connect(window, &QWindow::screenChanged, this, &LiveLogoSource::apply);
}

void LiveLogoSource::apply()
{
    // Nothing is lost by returning here, as setImage applies again when an image arrives.
    if (!m_image)
        return;
    const qreal width = m_box ? m_box->width() : 0;
    const qreal height = m_box ? m_box->height() : 0;
    const QWindow *window = m_box ? m_box->window() : nullptr;
    // A box not yet in a window is measured for the primary screen, and windowChanged corrects it
    // later.
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    // A box of 100 by 56.5 at ratio 1.5 decodes at 150 by 85.
    const QSize fitted = fittedLogoDecodeSize(width, height, screen ? screen->devicePixelRatio() : 1.0);
    // a side without a limit decodes at the logo's own size
    const QSize decode(fitted.width() > 0 ? fitted.width() : -1, fitted.height() > 0 ? fitted.height() : -1);
    const QUrl source = width > 0 && height > 0 ? liveLogoImageSource(url()) : QUrl();
    // the size first: a new size with the old address loads the logo again
    if (decode != m_appliedSize) {
        m_appliedSize = decode;
        m_image->setProperty("sourceSize", decode);
    }
    if (source != m_applied) {
        m_applied = source;
        m_image->setProperty("source", source);
    }
}

LiveFavoriteState::LiveFavoriteState(QObject *parent) : QObject(parent) {}

LiveFavoriteState::LiveFavoriteState(fw::ProviderContainer &container, QObject *parent) : QObject(parent)
{
    m_cells.emplace(container);
}

fw::QmlCellBridge *LiveFavoriteState::cells()
{
    if (!m_cells) {
        if (fw::ProviderContainer *container = fw::containerOf(this))
            m_cells.emplace(*container);
    }
    return m_cells ? &*m_cells : nullptr;
}

void LiveFavoriteState::setStreamId(qint64 id)
{
    if (id == m_streamId)
        return;
    m_streamId = id;
    Q_EMIT streamIdChanged();
    // One binding serves every later id, because update reads the current one. If no container is
    // found yet, the next change of id tries again.
    if (!m_bound && cells()) {
        m_bound = true;
        cells()->bind(favoritesProvider, [this](const QSet<QString> &) { update(); });
    }
    update();
}

void LiveFavoriteState::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

bool LiveFavoriteState::readMembership()
{
    // Ids start at 1; 0, the default, is no channel and is never a favourite.
    if (m_streamId <= 0 || !cells())
        return false;
    const QSet<QString> set = cells()->readOr(favoritesProvider, QSet<QString>());
    return set.contains(FavoritesNotifier::favoriteKey(QStringLiteral("live"), m_streamId));
}

void LiveFavoriteState::update()
{
    const bool favourite = readMembership();
    if (favourite == m_favorite)
        return; // another channel's change
    m_favorite = favourite;
    Q_EMIT isFavoriteChanged();
}

void LiveFavoriteState::toggle()
{
    if (m_streamId <= 0 || !cells())
        return;
    // isFavorite is not set here: it follows when the favourites cell changes and update runs, so
    // a toggle that changes nothing leaves it as it was.
    toggleLiveFavoriteChannel(cells()->container(), m_name, m_streamId);
}

} // namespace tavoro

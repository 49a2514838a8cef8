#include "live_channel_tiles.h"

#include "core/colors/color_extractor.h"
#include "core/history/favorites_notifier.h"
#include "framework/qml_container.h"
#include "media_card_menu_actions.h"

#include <cmath>

namespace tavoro {

namespace {
int logoSide(qreal max, qreal ratio)
{
    if (!std::isfinite(max) || max <= 0)
        return 0;
    return int(std::clamp<qreal>(std::ceil(max * ratio), 1, livetiles::kMaxDecodeSide));
}
} // namespace

QSize fittedLogoDecodeSize(qreal maxWidth, qreal maxHeight, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    return {logoSide(maxWidth, ratio), logoSide(maxHeight, ratio)};
}

QCoro::Task<std::optional<QColor>> buildLiveLogoColor(fw::Ref &ref, const QString &url)
{
    const QString logo = url; // the key outlives the build, but keep the coroutine self-contained
    // a tile scrolled away drops its colour's cell: the fetch it started is given up with it, so
    // a fast scroll leaves no queue of logos nobody shows, filling the colour cache
    const fw::CancelToken dropped;
    ref.onDispose([dropped] { dropped.cancel(); });
    ColorExtractor::Result task = ColorExtractor::fromLiveLogoUrlLowCost(logo, dropped);
    co_return co_await std::move(task);
}

std::optional<QColor> watchLiveLogoTint(fw::Ref &ref, const QString &url)
{
    if (url.isEmpty())
        return std::nullopt;
    if (std::optional<QColor> known = ColorExtractor::peekLiveLogo(url))
        return known;
    const auto &value = ref.watch(liveLogoColorProvider(url));
    if (value.isLoading() || value.hasError() || !value.hasValue())
        return std::nullopt;
    return *value.valueOrNull();
}

LiveLogoTint::LiveLogoTint(QObject *parent) : QObject(parent) {}

LiveLogoTint::LiveLogoTint(fw::ProviderContainer &container, QObject *parent) : QObject(parent)
{
    m_cells.emplace(container);
}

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
    m_url = url;
    Q_EMIT urlChanged();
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
    bridge->bind(liveLogoColorProvider(m_url), [this](const Value &value) {
        setTint(value.hasValue() && !value.isLoading() ? *value.valueOrNull() : std::nullopt);
    });
    const Value &now = bridge->read(liveLogoColorProvider(m_url));
    setTint(now.hasValue() && !now.isLoading() ? *now.valueOrNull() : std::nullopt);
}

void LiveLogoTint::setTint(std::optional<QColor> tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    Q_EMIT tintChanged();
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
    Q_EMIT streamIdChanged();
}

bool LiveFavoriteState::readMembership()
{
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
    toggleLiveFavoriteChannel(cells()->container(), m_name, m_streamId);
}

} // namespace tavoro

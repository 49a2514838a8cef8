/*
 * Picks the page colour in a provider keyed by two picture URLs, and exposes it to QML through a
 * bridge that is rebuilt whenever a URL changes. Until a container is found, the colour reads as
 * the base detail colour.
 */
#include "tv_detail_background.h"

#include "core/colors/ambient_color_derivations.h"
#include "core/colors/app_shell_ambient.h"
#include "core/colors/color_extractor.h"
#include "core/prefs/appearance_preferences.h"
#include "framework/qml_container.h"

namespace tavoro {

QColor watchTvDetailBackground(fw::Ref &ref, const TvDetailColorSources &sources)
{
    // Returning here leaves both pictures unwatched while the setting is off.
    if (!ref.watch(ambientBackgroundHoverEnabledProvider))
        return QColor(Qt::black);
    const auto &[ambientUrl, tintUrl] = sources;
    std::optional<QColor> tint;
    if (!tintUrl.isEmpty()) {
        // An already known colour is used at once. Otherwise the extraction is watched, and until
        // it yields a value the ambient artwork's colour below stands in.
        tint = ColorExtractor::peek(tintUrl);
        if (!tint) {
            const auto &extracted = ref.watch(tvDetailBackdropColorProvider(tintUrl));
            if (const std::optional<QColor> *value = extracted.valueOrNull())
                tint = *value;
        }
    }
    if (!tint)
        tint = watchAmbientDominant(ref, ambientUrl, true, true);
    return ambient::ambientModalScaffoldColor(tint);
}

void TvDetailBackground::setAmbientUrl(const QString &url)
{
    if (url == m_sources.first)
        return;
    m_sources.first = url;
    rebind();
    Q_EMIT sourcesChanged();
}

void TvDetailBackground::setTintUrl(const QString &url)
{
    if (url == m_sources.second)
        return;
    m_sources.second = url;
    rebind();
    Q_EMIT sourcesChanged();
}

void TvDetailBackground::rebind()
{
    fw::ProviderContainer *cells = fw::containerOf(this);
    if (!cells)
        return;
    // Replacing the bridge drops the binding to the former pair of URLs. The signal is then sent
    // by hand, since the new key may already have a different colour.
    m_cells = std::make_unique<fw::QmlCellBridge>(*cells);
    m_cells->bind(tvDetailPageColorProvider(m_sources), this, &TvDetailBackground::colorChanged);
    Q_EMIT colorChanged();
}

QColor TvDetailBackground::color() const
{
    if (!m_cells)
        return QColor(ambient::kDetailBase);
    return m_cells->readOr(tvDetailPageColorProvider(m_sources), QColor(ambient::kDetailBase));
}

} // namespace tavoro

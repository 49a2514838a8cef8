/*
 * Follows the current ambient source and reports its colour through a callback when that colour
 * changes. update() stores the inputs and calls prepareColor(), which settles at once on no
 * colour, a name colour or a cached one, or else starts the deferral that leads to loadColor().
 * The load runs as a coroutine and comes back through setColor(). Because a result may arrive
 * after the source has changed or the layer is gone, the load carries a token, a copy of its
 * source and a weak reference to the layer's lifetime.
 */
#include "shell_ambient_color_layer.h"

#include "framework/caught.h"

#include "ambient_color_derivations.h"
#include "color_extractor.h"
#include "palette_color.h"

namespace tavoro {

namespace {

// Parameters are taken by value so that they live in the coroutine across the suspension.
QCoro::Task<> shellLayerLoad(std::weak_ptr<bool> alive, ShellAmbientColorLayer *layer,
                             std::function<void(std::optional<QColor>)> deliver, ColorExtractor::Result task)
{
    // Stays empty when the extraction throws, so deliver still runs and can apply the fallback and
    // clear the pending load.
    std::optional<QColor> color;
    try {
        color = co_await std::move(task);
    } catch (...) {
        fw::logCaught("tavoro.colors", "extracting the ambient colour");
    }
    // deliver captures the layer's this pointer, so it must not run once the layer's destruction
    // has released the shared flag.
    if (alive.lock())
        deliver(color);
}

} // namespace

ShellAmbientGradient shellAmbientGradientFor(const std::optional<QColor> &color, bool light)
{
    const QColor base = QColor::fromRgba(light ? shellambient::kLightBase : shellambient::kDarkBase);
    if (!color)
        return {{{0.0, base}, {1.0, base}}};
    const QColor wash = ambient::shellAmbientWash(*color);
    // The wash is blended into the base here, so the stops are opaque. On the dark base, a wash
    // channel of 100 over 10 gives 100 * 0.46 + 10 * 0.54, about 51.
    return {{{0.0, compositeOver(withAlpha(wash, light ? 0.20 : 0.46), base)},
             {0.48, compositeOver(withAlpha(wash, light ? 0.10 : 0.24), base)},
             {1.0, base}}};
}

QColor shellAmbientTvBackgroundFor(const std::optional<QColor> &color, bool light)
{
    const QColor base = QColor::fromRgba(light ? shellambient::kLightBase : shellambient::kDarkBase);
    if (!color)
        return base;
    return compositeOver(withAlpha(ambient::shellAmbientWash(*color), light ? 0.08 : 0.20), base);
}

ShellAmbientColorLayer::ShellAmbientColorLayer(ColorChanged onChange)
    : m_onChange(std::move(onChange))
{
}

ShellAmbientColorLayer::~ShellAmbientColorLayer()
{
    *m_alive = false;
}

void ShellAmbientColorLayer::update(std::optional<AppShellAmbientSource> source, bool tv, bool light)
{
    // m_initialised lets the first call through even when its arguments equal the members'
    // defaults.
    if (m_initialised && source == m_source && tv == m_tv && light == m_light)
        return;
    m_initialised = true;
    m_source = std::move(source);
    m_tv = tv;
    m_light = light;
    // Does not stop a running load; it makes that load's token stale, so its result is dropped.
    m_pendingLoad.reset();
    prepareColor();
}

std::optional<QColor> ShellAmbientColorLayer::fallbackColorFor(const AppShellAmbientSource &source) const
{
    if (source.isLiveLogo && source.channelName && !source.channelName->trimmed().isEmpty())
        return ColorExtractor::liveLogoFallbackColor(*source.channelName);
    return std::nullopt;
}

void ShellAmbientColorLayer::prepareColor()
{
    // Comes first so that a deferral begun for the previous source cannot fire after this one is
    // settled.
    m_deferral.stop();
    if (!m_source || !m_source->hasUsableInput()) {
        m_pendingLoad.reset();
        setColor(std::nullopt);
        return;
    }
    if (m_source->imageUrl.isEmpty()) {
        m_pendingLoad.reset();
        setColor(fallbackColorFor(*m_source));
        return;
    }
    const auto peek = [](const AppShellAmbientSource &s) {
        return s.isLiveLogo ? ColorExtractor::peekLiveLogo(s.imageUrl) : ColorExtractor::peek(s.imageUrl);
    };
    if (auto cached = peek(*m_source)) {
        m_pendingLoad.reset();
        setColor(cached);
        return;
    }
    if (m_source->isLiveLogo)
        ColorExtractor::prioritizeLiveLogo(m_source->imageUrl);
    else
        ColorExtractor::prioritize(m_source->imageUrl);
    const AppShellAmbientSource wanted = *m_source;
    m_deferral.start(m_tv ? shellambient::kTvDeferral : shellambient::kDeferral, [this, wanted, peek] {
        // The source may have been replaced during the wait.
        if (m_source != wanted)
            return;
        // Looks again, since the colour may have reached the cache in the meantime.
        if (auto cached = peek(wanted))
            setColor(cached);
        else
            loadColor();
    });
}

void ShellAmbientColorLayer::loadColor()
{
    if (!m_source)
        return;
    if (m_source->imageUrl.isEmpty()) {
        setColor(fallbackColorFor(*m_source));
        return;
    }
    if (m_pendingLoad)
        return;
    // The pointer's identity matters, not the value. The callback holds a copy, so the address
    // cannot be reused while the load runs.
    auto token = std::make_shared<int>(0);
    // Set before the coroutine starts, because that may finish without suspending and expects to
    // find its token here.
    m_pendingLoad = token;
    const AppShellAmbientSource loaded = *m_source;
    ColorExtractor::Result task = loaded.isLiveLogo
        ? (m_tv ? ColorExtractor::fromLiveLogoUrlLowCost(loaded.imageUrl) : ColorExtractor::fromLiveLogoUrl(loaded.imageUrl))
        : (m_tv ? ColorExtractor::fromUrlLowCost(loaded.imageUrl) : ColorExtractor::fromUrl(loaded.imageUrl));
    shellLayerLoad(m_alive, this,
                   [this, token, loaded](std::optional<QColor> color) {
                       if (m_source == loaded && m_pendingLoad == token)
                           setColor(color ? color : fallbackColorFor(loaded));
                       // Tested again because setColor() calls out to the owner, which may have
                       // called update() and begun another load.
                       if (m_pendingLoad == token)
                           m_pendingLoad.reset();
                   },
                   std::move(task));
}

void ShellAmbientColorLayer::setColor(const std::optional<QColor> &color)
{
    if (color == m_color)
        return;
    // Stored before the callback, so color() already returns the new value inside it.
    m_color = color;
    if (m_onChange)
        m_onChange(m_color);
}

} // namespace tavoro

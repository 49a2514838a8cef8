/*
 * Decides which artwork colours the shell background and computes the colours of detail pages. The
 * notifier keeps a base source, an overlay that takes precedence and a pending source waiting for
 * its timer; the visible state is derived from base and overlay. Activating and clearing the
 * overlay each have a timer and cancel each other's, so the latest call wins. The detail-page part
 * is separate: it validates a URL, has the extractor compute the colour and reads the result
 * through per-URL cells.
 */
#include "app_shell_ambient.h"

#include "color_extractor.h"
#include "core/prefs/appearance_preferences.h"

namespace tavoro {

namespace {

bool shellAmbientEffectsOn(fw::Ref &ref)
{
    return ref.read(visualEffectsEnabledProvider);
}

bool shellAmbientIsHttp(const QString &url)
{
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

} // namespace

std::optional<QString> posterPaletteUrlForShell(const std::optional<QString> &url)
{
    const QString trimmed = url.value_or(QString()).trimmed();
    if (!shellAmbientIsHttp(trimmed))
        return std::nullopt;
    return ColorExtractor::normalizeUrl(trimmed);
}

std::optional<AppShellAmbientSource> posterAmbientSource(const std::optional<QString> &url)
{
    const auto palette = posterPaletteUrlForShell(url);
    if (!palette)
        return std::nullopt;
    return AppShellAmbientSource{*palette, false, std::nullopt};
}

// A channel name alone is enough, in which case the image URL stays empty. Without a usable logo
// and a name there is no source. A blank name is stored as none, so sources differing only in
// blanks compare equal.
std::optional<AppShellAmbientSource> liveLogoAmbientSource(const std::optional<QString> &logoUrl, const QString &channelName)
{
    const QString image = posterPaletteUrlForShell(logoUrl).value_or(QString());
    const QString name = channelName.trimmed();
    if (image.isEmpty() && name.isEmpty())
        return std::nullopt;
    return AppShellAmbientSource{image, true, name.isEmpty() ? std::nullopt : std::optional<QString>(name)};
}

std::optional<AppShellAmbientSource> AppShellAmbientNotifier::build()
{
    // The callback holds its own shared pointer to the timers instead of this, so it can stop them
    // without touching the notifier.
    auto timers = m_timers;
    ref().onDispose([timers] {
        timers->activation.stop();
        timers->clear.stop();
    });
    return std::nullopt;
}

// Timers can fire late, so an unmounted notifier is left alone. An equal source is not set again,
// which spares the listeners a needless update.
void AppShellAmbientNotifier::publish(std::optional<AppShellAmbientSource> next)
{
    if (!mounted())
        return;
    if (state() != next)
        setState(std::move(next));
}

void AppShellAmbientNotifier::syncState()
{
    publish(m_overlay ? m_overlay : m_base);
}

void AppShellAmbientNotifier::activateBaseFromPoster(const std::optional<QString> &url)
{
    // The base is remembered even while effects are off; only its display is withheld. A URL that
    // is not http or https clears it.
    m_base = posterAmbientSource(url);
    if (shellAmbientEffectsOn(ref()))
        syncState();
    else
        publish(std::nullopt);
}

void AppShellAmbientNotifier::clearBase()
{
    m_base.reset();
    syncState();
}

void AppShellAmbientNotifier::activateFromPoster(const std::optional<QString> &url, std::chrono::milliseconds delay)
{
    activateSource(posterAmbientSource(url), delay);
}

void AppShellAmbientNotifier::activateFromPosterForTv(const std::optional<QString> &url)
{
    activateFromPoster(url, shellambient::kTvActivationDelay);
}

void AppShellAmbientNotifier::activateFromLiveLogo(const std::optional<QString> &logoUrl, const QString &channelName,
                                                   std::chrono::milliseconds delay)
{
    activateSource(liveLogoAmbientSource(logoUrl, channelName), delay);
}

void AppShellAmbientNotifier::activateFromLiveLogoForTv(const std::optional<QString> &logoUrl, const QString &channelName)
{
    activateFromLiveLogo(logoUrl, channelName, shellambient::kTvActivationDelay);
}

// Starts or replaces the delayed overlay. When the pointer moves from card A to card B within the
// delay, A's timer is stopped and A never shows. A source without usable input removes the overlay
// at once, which brings the base back.
void AppShellAmbientNotifier::activateSource(std::optional<AppShellAmbientSource> source, std::chrono::milliseconds delay)
{
    if (!shellAmbientEffectsOn(ref()))
        return;
    // Stopping the clear timer keeps the present overlay up while the pointer moves from one card
    // to the next, so the base does not flash in between.
    m_timers->clear.stop();
    m_pending = source;
    m_timers->activation.stop();
    // The wanted source is already showing. This check must follow the two stops, or an earlier
    // timer could still replace or clear it.
    if (source == m_overlay)
        return;
    if (source && source->hasUsableInput()) {
        m_timers->activation.start(delay, [this, wanted = *source] {
            // Everything is checked again when the timer fires, as the notifier, the setting or
            // the wanted source may have changed during the delay.
            if (!mounted() || !shellAmbientEffectsOn(ref()) || m_pending != wanted || m_overlay == wanted)
                return;
            m_overlay = wanted;
            syncState();
        });
        return;
    }
    m_overlay.reset();
    syncState();
}

// Drops a waiting activation right away but lets the visible overlay linger for the delay, so that
// a new activation can take over. Afterwards the base shows again. A repeated call restarts the
// delay. With effects off there is nothing to fade out, so the state is emptied immediately.
void AppShellAmbientNotifier::scheduleClear(std::chrono::milliseconds delay)
{
    m_timers->activation.stop();
    m_pending.reset();
    if (!shellAmbientEffectsOn(ref())) {
        m_overlay.reset();
        publish(std::nullopt);
        return;
    }
    m_timers->clear.stop();
    m_timers->clear.start(delay, [this] {
        if (!mounted())
            return;
        m_overlay.reset();
        syncState();
    });
}

// Unlike scheduleClear, this also forgets the base, so nothing comes back until a new source is
// activated.
void AppShellAmbientNotifier::clearNow()
{
    m_timers->activation.stop();
    m_timers->clear.stop();
    m_base.reset();
    m_overlay.reset();
    m_pending.reset();
    publish(std::nullopt);
}

namespace {

bool shellAmbientUsableDetailUrl(const QString &url)
{
    const QString trimmed = url.trimmed();
    return !trimmed.isEmpty() && shellAmbientIsHttp(trimmed);
}

} // namespace

QCoro::Task<std::optional<QColor>> buildAmbientColor(fw::Ref &ref, const QString &url)
{
    const QString trimmed = url.trimmed();
    if (!shellAmbientUsableDetailUrl(trimmed))
        co_return std::nullopt;
    // The trimmed copy lives in the coroutine frame and so stays valid while the extraction is
    // awaited.
    ColorExtractor::Result task = ColorExtractor::fromUrl(trimmed);
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<QColor>> buildTvDetailAmbientColor(fw::Ref &ref, const QString &url)
{
    const QString trimmed = url.trimmed();
    if (!shellAmbientUsableDetailUrl(trimmed))
        co_return std::nullopt;
    ColorExtractor::Result task = ColorExtractor::fromUrlLowCost(trimmed);
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<QColor>> buildTvDetailBackdropColor(fw::Ref &ref, const QString &url)
{
    // The URL goes to the extractor as given, without the trimming and http check of the other two
    // builders.
    ColorExtractor::Result task = ColorExtractor::fromDisplayedUrlLowCost(url);
    co_return co_await std::move(task);
}

void prefetchAmbientColor(fw::ProviderContainer &container, const QString &url, bool tvDetail)
{
    // The trimmed text is the key of the cell, so a page shares the prefetched colour only if it
    // watches the same trimmed URL.
    const QString trimmed = url.trimmed();
    if (!shellAmbientUsableDetailUrl(trimmed))
        return;
    // Reading the cell starts its computation; nothing waits for it.
    if (tvDetail)
        container.read(tvDetailAmbientColorProvider(trimmed));
    else
        container.read(ambientColorProvider(trimmed));
}

std::optional<QColor> watchAmbientDominant(fw::Ref &ref, const QString &url, bool tvLayout, bool allowOnTv)
{
    // Returning before the watch matters: no dependency is registered and no extraction starts for
    // a colour that would not be shown.
    if (tvLayout && !allowOnTv)
        return std::nullopt;
    const auto &value = tvLayout ? ref.watch(tvDetailAmbientColorProvider(url)) : ref.watch(ambientColorProvider(url));
    if (value.isLoading() || value.hasError() || !value.hasValue())
        return std::nullopt;
    // The cell's value is itself optional, so a finished computation can still yield no colour.
    return *value.valueOrNull();
}

} // namespace tavoro

// What the shell background follows: a base source (the home hero's artwork) and a hovered
// overlay source that shows after a short rest and clears after a short delay. Plus the
// per-URL ambient colour cells of the detail pages.
#pragma once

#include "framework/cells.h"
#include "framework/clock.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tavoro {

namespace shellambient {
constexpr std::chrono::milliseconds kActivationDelay{70};
constexpr std::chrono::milliseconds kTvActivationDelay{120};
constexpr std::chrono::milliseconds kClearDelay{170};
constexpr std::chrono::milliseconds kTvClearDelay{220};
} // namespace shellambient

struct AppShellAmbientSource {
    QString imageUrl; // normalised, or empty for a channel without a usable logo
    bool isLiveLogo{false};
    std::optional<QString> channelName;

    bool hasUsableInput() const
    {
        return !imageUrl.isEmpty() || (channelName && !channelName->trimmed().isEmpty());
    }
    bool operator==(const AppShellAmbientSource &) const = default;
};

std::optional<QString> posterPaletteUrlForShell(const std::optional<QString> &url);
std::optional<AppShellAmbientSource> posterAmbientSource(const std::optional<QString> &url);
std::optional<AppShellAmbientSource> liveLogoAmbientSource(const std::optional<QString> &logoUrl, const QString &channelName);

class AppShellAmbientNotifier : public fw::Notifier<std::optional<AppShellAmbientSource>> {
public:
    std::optional<AppShellAmbientSource> build() override;

    void activateBaseFromPoster(const std::optional<QString> &url);
    void clearBase();
    void activateFromPoster(const std::optional<QString> &url,
                            std::chrono::milliseconds activationDelay = shellambient::kActivationDelay);
    void activateFromPosterForTv(const std::optional<QString> &url);
    void activateFromLiveLogo(const std::optional<QString> &logoUrl, const QString &channelName,
                              std::chrono::milliseconds activationDelay = shellambient::kActivationDelay);
    void activateFromLiveLogoForTv(const std::optional<QString> &logoUrl, const QString &channelName);
    void scheduleClear(std::chrono::milliseconds delay);
    void clearNow();

private:
    struct Timers {
        fw::Timer activation;
        fw::Timer clear;
    };
    void activateSource(std::optional<AppShellAmbientSource> source, std::chrono::milliseconds delay);
    void syncState();
    void publish(std::optional<AppShellAmbientSource> next);

    std::optional<AppShellAmbientSource> m_base;
    std::optional<AppShellAmbientSource> m_overlay;
    std::optional<AppShellAmbientSource> m_pending;
    std::shared_ptr<Timers> m_timers{std::make_shared<Timers>()};
};

inline const auto appShellAmbientPaletteUrlProvider =
    fw::NotifierProvider<AppShellAmbientNotifier>({.name = "appShellAmbientPaletteUrlProvider"});

// Detail-page colours, one entry per URL for the whole run.
QCoro::Task<std::optional<QColor>> buildAmbientColor(fw::Ref &ref, const QString &url);
QCoro::Task<std::optional<QColor>> buildTvDetailAmbientColor(fw::Ref &ref, const QString &url);
QCoro::Task<std::optional<QColor>> buildTvDetailBackdropColor(fw::Ref &ref, const QString &url);
inline const auto ambientColorProvider =
    fw::FutureProviderFamily<std::optional<QColor>, QString>(&buildAmbientColor, {.name = "ambientColorProvider"});
inline const auto tvDetailAmbientColorProvider = fw::FutureProviderFamily<std::optional<QColor>, QString>(
    &buildTvDetailAmbientColor, {.name = "tvDetailAmbientColorProvider"});
inline const auto tvDetailBackdropColorProvider = fw::FutureProviderFamily<std::optional<QColor>, QString>(
    &buildTvDetailBackdropColor, {.name = "tvDetailBackdropColorProvider"});

// Starts a detail page's colour early (TV variant under the TV layout or for the TV-style page).
void prefetchAmbientColor(fw::ProviderContainer &container, const QString &url, bool tvDetail);
// The colour once computed; none while loading, after an error, or under the TV layout unless
// allowOnTv. The calling cell rebuilds when it arrives.
std::optional<QColor> watchAmbientDominant(fw::Ref &ref, const QString &url, bool tvLayout, bool allowOnTv = false);

} // namespace tavoro

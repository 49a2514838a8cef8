// The colour behind the shell pages for the current ambient source: a cached colour at once,
// otherwise a short deferral (with a priority request) and then a load; the last colour stays
// while the next is found. Also the gradient the background paints.
#pragma once

#include "app_shell_ambient.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavoro {

namespace shellambient {
constexpr std::chrono::milliseconds kDeferral{160};
constexpr std::chrono::milliseconds kTvDeferral{80};
constexpr QRgb kDarkBase = 0xFF0A0A0A;
constexpr QRgb kLightBase = 0xFFF5F6F8;
} // namespace shellambient

struct ShellAmbientGradient {
    // Top-left to bottom-right: (position, colour)
    std::vector<std::pair<double, QColor>> stops;
};

ShellAmbientGradient shellAmbientGradientFor(const std::optional<QColor> &color, bool light);
QColor shellAmbientTvBackgroundFor(const std::optional<QColor> &color, bool light);

class ShellAmbientColorLayer {
public:
    using ColorChanged = std::function<void(const std::optional<QColor> &)>;

    explicit ShellAmbientColorLayer(ColorChanged onChange);
    ~ShellAmbientColorLayer();

    // The source (none when effects are off or the source has nothing usable), layout and appearance.
    void update(std::optional<AppShellAmbientSource> source, bool tv, bool light);
    const std::optional<QColor> &color() const { return m_color; }

private:
    void prepareColor();
    void loadColor();
    void setColor(const std::optional<QColor> &color);
    std::optional<QColor> fallbackColorFor(const AppShellAmbientSource &source) const;

    std::optional<AppShellAmbientSource> m_source;
    bool m_tv{false};
    bool m_light{false};
    bool m_initialised{false};
    std::optional<QColor> m_color;
    std::shared_ptr<int> m_pendingLoad; // identity of the load under way
    fw::Timer m_deferral;
    ColorChanged m_onChange;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro

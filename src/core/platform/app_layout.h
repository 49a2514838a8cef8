// The layout class a view is laid out for, and the small layout formulas screens share.
#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tavoro {

enum class AppLayout { desktop, tv, mobile };

// "AppLayout.desktop" ...
QString appLayoutText(AppLayout layout);

// Never Apple TV on this build.
bool isAppleTv();
// "tv" on Apple TV, else "macos".
QString sessionPlatformTag();

struct LayoutInsets {
    double top{0};
    double bottom{0};
};

QMarginsF catalogOuterPaddingFor(AppLayout layout, double top, double mobileBottomReserve = 0);
int mobileCatalogGridColumns(double availableWidth);
double mobileBottomNavBottomOffset(const LayoutInsets &safeArea, QSizeF screen);
double mobileBottomNavReservedHeight(const LayoutInsets &safeArea, QSizeF screen);
double mobileTopActionsReservedHeight(const LayoutInsets &safeArea);
bool isPhoneLandscape(AppLayout layout, QSizeF screen);

// Ratio of the device pixel ratio seen at a place to the main window's; 1 outside the TV canvas.
double tvLayoutScale(std::optional<double> contextDevicePixelRatio, std::optional<double> windowDevicePixelRatio);
// A box in window coordinates mapped to TV-canvas coordinates (its size is already canvas units).
QRectF tvLogicalRect(double scale, QRectF boxInWindow);

} // namespace tavoro

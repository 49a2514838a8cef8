// ColorExtractor: one ambient colour per artwork URL, computed once (small decode, pixel
// analysis on a background job, dark-tint adjustment) and kept in memory (96) and in the box
// "palette_color_cache" (512). At most one or two decodes run; requests for one image share a job.
// Every failure gives no colour. UI thread only.
#pragma once

#include "core/prefs/appearance_preferences.h"
#include "palette_image_source.h"
#include "representative_color.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavoro {

namespace colorextract {
constexpr int kMemoryEntries = 96;
constexpr int kBoxEntries = 512;
constexpr int kMaxQueuedPrefetches = 24;
inline const QString kKeyPrefix = QStringLiteral("v8");
inline const QString kLiveLogoVariant = QStringLiteral("live-logo");
} // namespace colorextract

struct PaletteProfile {
    int decodeWidth{320};
    int maxSwatches{24};
    int referenceSize{280}; // square reference region for posters
    bool prioritized{true};
    std::chrono::milliseconds timeLimit{6500};
};

namespace paletteprofile {
constexpr PaletteProfile poster{320, 24, 280, true, std::chrono::milliseconds(6500)};
constexpr PaletteProfile posterLowCost{192, 16, 160, true, std::chrono::milliseconds(4500)};
constexpr PaletteProfile posterPrefetch{192, 16, 160, false, std::chrono::milliseconds(2500)};
constexpr PaletteProfile logo{256, 24, 220, true, std::chrono::milliseconds(6500)};
constexpr PaletteProfile logoLowCost{160, 18, 140, true, std::chrono::milliseconds(4500)};
constexpr PaletteProfile logoPrefetch{160, 18, 140, false, std::chrono::milliseconds(2500)};
} // namespace paletteprofile

class ColorExtractor {
public:
    using Result = QCoro::Task<std::optional<QColor>>;

    static Result fromUrl(QString url);
    static Result fromUrlLowCost(QString url);
    static Result fromDisplayedUrlLowCost(QString url);
    static Result fromLiveLogoUrl(QString url);
    // Given up when `cancel` is: a job no caller wants any more leaves the queue, or stops, and
    // stores nothing.
    static Result fromLiveLogoUrlLowCost(QString url, fw::CancelToken cancel = fw::CancelToken());

    static std::optional<QColor> peek(const QString &url);
    static std::optional<QColor> peekLiveLogo(const QString &url);
    static void prioritize(const QString &url);
    static void prioritizeLiveLogo(const QString &url);
    static void prefetch(const std::optional<QString> &url);
    static void prefetchLiveLogo(const std::optional<QString> &url);
    static void prefetchAll(const QStringList &urls);
    // New decode jobs wait until the operation ends (either way).
    static void holdDecodesUntil(QCoro::Task<> operation);

    static QString normalizeUrl(const QString &url);
    static QString cacheKey(const QString &normalizedUrl, const QString &variant = QString());
    static QColor liveLogoFallbackColor(const QString &channelName)
    {
        return representative::liveLogoFallbackColor(channelName);
    }

    // Analysis steps run off the UI thread (exposed for tests).
    static std::optional<QColor> posterColorFromPixels(const QImage &rgba, int maxSwatches, int referenceSize);
    static std::optional<QColor> liveLogoColorFromPixels(const QImage &rgba, int maxSwatches);

    // Wiring and observation.
    static void setImageSource(std::shared_ptr<PaletteImageSource> source);
    static int maxDecodeJobs();
    static void setMaxDecodeJobs(int jobs);
    static int runningJobs();
    static int waitingJobs();
    // Forgets every cache and queue (tests).
    static void resetForTests();

    // Core of every entry point; `variant` is empty for posters.
    static Result extract(QString url, QString variant, PaletteProfile profile, fw::CancelToken cancel = fw::CancelToken());
};

// Warms the image cache for an image about to be shown; ignores every error.
QCoro::Task<> prefetchImageFile(QString url);

} // namespace tavoro

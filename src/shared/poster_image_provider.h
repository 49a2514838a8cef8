// The image source of catalogue artwork ("image://poster/<encoded URL>"): http and https only,
// read from the poster disk cache or downloaded into it, decoded on a worker at the width the
// card draws, kept in a byte-bounded memory cache; a URL that failed is not asked for again
// for a while.
#pragma once

#include "framework/clock.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickAsyncImageProvider>

#include <functional>

class QQmlEngine;

namespace tavoro {

class PosterDiskCache;

namespace posterimages {
inline constexpr fw::Millis kFailureMemory{5 * 60 * 1000};
inline constexpr int kMaxDecodeWidth = 4096;
} // namespace posterimages

// Only web artwork is loaded; provider data may carry file:, qrc: or data: addresses.
bool isLoadablePosterUrl(const QString &url);

class PosterImageProvider : public QQuickAsyncImageProvider {
public:
    // cache: the disk cache to read and fill (the application's by default).
    explicit PosterImageProvider(PosterDiskCache *cache = nullptr, fw::Clock *clock = nullptr);
    ~PosterImageProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The decoded-image memory bound in bytes (follows the performance mode).
    void setByteLimit(qint64 bytes);
    qint64 byteLimit() const;
    // Counts for tests and benchmarks.
    int decodeCount() const;
    int fetchCount() const;
    // Responses not yet deleted, of every provider (for tests).
    static int liveResponses();
    // Answers that come after engine has gone are dropped with their responses; call once, on
    // the engine the provider is added to.
    void watchEngine(QQmlEngine &engine);

    static QString idFor(const QString &url) { return QString::fromLatin1(QUrl::toPercentEncoding(url)); }

    // Shared with the loads still running when the provider goes away.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

// Adds the poster source ("image://poster/...") to the engine, bounded by the decoded-image
// limit of the performance mode.
void installPosterImages(QQmlEngine &engine);

} // namespace tavoro

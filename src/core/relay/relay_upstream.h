// The relay's only way to the provider: one source URL, a media player's request headers,
// redirects followed here and the final address remembered for 20 s, byte ranges and size.
// Bodies stream through a bounded queue, so a slow reader slows the download down.
#pragma once

#include "core/relay/relay_source.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace tavoro::relay {

class CastRelayUpstream : public RelaySource {
public:
    static constexpr std::chrono::seconds kConnectTimeout{8};
    static constexpr std::chrono::seconds kHeadTimeout{15};
    static constexpr std::chrono::seconds kResolvedFor{20};
    static constexpr int kMaxRedirects = 5;
    static constexpr qsizetype kQueuedBytes = 256 * 1024;

    explicit CastRelayUpstream(QUrl source);
    ~CastRelayUpstream() override;

    UpstreamResponse open(const std::optional<QByteArray> &range, const std::optional<QUrl> &url = std::nullopt) override;
    // None for an error status, a failure, or a 200 answer to a range that does not start at 0.
    std::optional<QByteArray> readRange(std::int64_t start, std::int64_t length) override;
    std::optional<std::int64_t> totalBytes() override;
    // Later opens fail at once; bodies being read end.
    void close();

    QUrl sourceUrl() const { return m_source; }

private:
    UpstreamResponse hop(const QUrl &url, const std::optional<QByteArray> &range);

    QUrl m_source;
    std::mutex m_mutex;
    std::optional<QUrl> m_resolved;
    std::chrono::steady_clock::time_point m_resolvedAt{};
    bool m_closed{false};
};

} // namespace tavoro::relay

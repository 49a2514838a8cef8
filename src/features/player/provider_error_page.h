// Some providers answer a film's address with a web page instead of the video: a probe of the
// first bytes tells a page from media, and a cache-busted address may get past a cached page.
#pragma once

#include "framework/cells.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

namespace tavoro {

struct StreamMedia {
    bool operator==(const StreamMedia &) const = default;
};
struct StreamAnswerUnknown {
    bool operator==(const StreamAnswerUnknown &) const = default;
};
struct ProviderErrorPage {
    QString excerpt;
    std::optional<QString> cacheStatus;
    bool operator==(const ProviderErrorPage &) const = default;
};
using StreamAddressAnswer = std::variant<StreamMedia, StreamAnswerUnknown, ProviderErrorPage>;

// Never fails: time-outs and network failures answer StreamAnswerUnknown.
QCoro::Task<StreamAddressAnswer> probeStreamAddress(QUrl uri);
// The address with "_sbt" set to the current epoch milliseconds (other parameters kept).
QUrl cacheBustedUri(const QUrl &uri);
// The page's visible text, white space folded, at most 240 characters then "...".
QString pageExcerpt(const QString &html);

// The address whose provider served a page for which no working cache-busted address was found.
class ProviderErrorPageNotifier : public fw::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }
    void set(const QString &url) { setState(url); }
    void clear()
    {
        if (state())
            setState(std::nullopt);
    }
};
inline const auto providerErrorPageProvider =
    fw::NotifierProvider<ProviderErrorPageNotifier>({.name = "providerErrorPageProvider"});

} // namespace tavoro

// The cast failures a person reads, in the interface language. Diagnostics lines stay English:
// they are a log for whoever reads a support report.
#pragma once

#include <QString>

namespace tavoro {
class AppLocalizations;
}

namespace tavoro::cast {

enum class CastError {
    connectFailed,       // host, port
    connectionLost,
    sessionEnded,
    stopped,
    needsFfmpeg,
    noDevice,
    receiverNotStarted,
    noResponse,
    rejected,            // reason
    playbackError,
    cancelled,
    finished,
    stoppedWithReason,   // reason
    playbackFailed,
    failed,
    unavailable,
    airPlayUnavailable,
};

// `a` and `b` fill the message's placeholders in order (host and port, or the reason).
QString castErrorText(const AppLocalizations &l10n, CastError error, const QString &a = {}, const QString &b = {});
// In the language the interface shows now.
QString castErrorMessage(CastError error, const QString &a = {}, const QString &b = {});

}  // namespace tavoro::cast

/*
 * Turns a cast failure code into a sentence for the user, taken from the translation catalogue:
 * one function works on a catalogue it is given, the other fetches the current one and hands over
 * to it.
 */
#include "cast_errors.h"

#include "l10n/language_controller.h"

namespace tavoro::cast {

QString castErrorText(const AppLocalizations &l10n, CastError error, const QString &a, const QString &b)
{
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added code that has no text here.
    switch (error) {
    case CastError::connectFailed: return l10n.castErrorConnectFailed(a, b);
    case CastError::connectionLost: return l10n.castErrorConnectionLost();
    case CastError::sessionEnded: return l10n.castErrorSessionEnded();
    case CastError::stopped: return l10n.castErrorStopped();
    case CastError::needsFfmpeg: return l10n.castErrorNeedsFfmpeg();
    case CastError::noDevice: return l10n.castErrorNoDevice();
    case CastError::receiverNotStarted: return l10n.castErrorReceiverNotStarted();
    case CastError::noResponse: return l10n.castErrorNoResponse();
    case CastError::rejected: return l10n.castErrorRejected(a);
    case CastError::playbackError: return l10n.castErrorPlayback();
    case CastError::cancelled: return l10n.castErrorCancelled();
    case CastError::finished: return l10n.castErrorFinished();
    case CastError::stoppedWithReason: return l10n.castErrorStoppedReason(a);
    case CastError::playbackFailed: return l10n.castErrorGeneric();
    case CastError::failed: return l10n.castErrorFailed();
    case CastError::unavailable: return l10n.castErrorUnavailable();
    case CastError::airPlayUnavailable: return l10n.castErrorAirPlayUnavailable();
    }
    // Reached when the value matches no case, for instance an integer cast to the enum; it then
    // reads as the general failure.
    return l10n.castErrorFailed();
}

QString castErrorMessage(CastError error, const QString &a, const QString &b)
{
    return castErrorText(LanguageController::instance()->catalogue(), error, a, b);
}

}  // namespace tavoro::cast

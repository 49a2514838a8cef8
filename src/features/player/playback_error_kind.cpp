#include "playback_error_kind.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace tavoro {

QString PlaybackErrorInfo::messageKey() const
{
    switch (kind) {
    case PlaybackErrorKind::noDetails:
        return QStringLiteral("playbackErrorNoDetails");
    case PlaybackErrorKind::notFound:
        return QStringLiteral("playbackErrorNotFound");
    case PlaybackErrorKind::forbidden:
        return QStringLiteral("playbackErrorForbidden");
    case PlaybackErrorKind::timeout:
        return QStringLiteral("playbackErrorTimeout");
    case PlaybackErrorKind::cannotOpen:
        return QStringLiteral("playbackErrorCannotOpen");
    case PlaybackErrorKind::undecodable:
        return QStringLiteral("playbackErrorUndecodable");
    case PlaybackErrorKind::verbatim:
        break;
    }
    return {};
}

PlaybackErrorInfo classifyPlaybackError(const QString &message)
{
    static const QRegularExpression space(QStringLiteral(R"(\s+)"));
    const QString cleaned = QString(message).replace(space, QStringLiteral(" ")).trimmed();
    if (cleaned.isEmpty())
        return {};
    static const std::array<std::pair<const char *, PlaybackErrorKind>, 11> words{{
        {"404", PlaybackErrorKind::notFound},
        {"not found", PlaybackErrorKind::notFound},
        {"403", PlaybackErrorKind::forbidden},
        {"forbidden", PlaybackErrorKind::forbidden},
        {"unauthorized", PlaybackErrorKind::forbidden},
        {"timeout", PlaybackErrorKind::timeout},
        {"timed out", PlaybackErrorKind::timeout},
        {"failed to open", PlaybackErrorKind::cannotOpen},
        {"could not open", PlaybackErrorKind::cannotOpen},
        {"no such file", PlaybackErrorKind::cannotOpen},
        {"invalid data", PlaybackErrorKind::cannotOpen},
    }};
    const QString lower = cleaned.toLower();
    for (const auto &[word, kind] : words)
        if (lower.contains(QLatin1String(word)))
            return {kind, {}};
    return {PlaybackErrorKind::verbatim, cleaned.size() > 180 ? cleaned.left(180) + QStringLiteral("...") : cleaned};
}

} // namespace tavoro

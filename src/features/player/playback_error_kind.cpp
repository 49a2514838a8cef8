/*
 * Reduces the free text of a playback failure to one kind, or keeps the cleaned text when no rule
 * matches. Matching runs on a lowercased copy in a fixed order, and the first hit decides. The
 * caller then translates the key that messageKey gives for the kind.
 */
#include "playback_error_kind.h"

#include "framework/scrubber.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace tavoro {

QString PlaybackErrorInfo::messageKey() const
{
    // verbatim leaves the switch for the empty key, on which playbackIssueMessage falls back to
    // detail.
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
    // engine texts carry stream addresses with the account's credentials in them
    const QString cleaned = fw::scrubUrlsInText(QString(message).replace(space, QStringLiteral(" ")).trimmed());
    // Text of nothing but whitespace ends here too, as the default kind noDetails.
    if (cleaned.isEmpty())
        return {};
    // a status code stands alone, never inside a longer number such as a stream id
    static const QRegularExpression notFoundCode(QStringLiteral(R"((?<![0-9])404(?![0-9]))"));
    static const QRegularExpression forbiddenCode(QStringLiteral(R"((?<![0-9])403(?![0-9]))"));
    const QString lower = cleaned.toLower();
    if (lower.contains(notFoundCode))
        return {PlaybackErrorKind::notFound, {}};
    static const std::array<std::pair<const char *, PlaybackErrorKind>, 9> words{{
        {"not found", PlaybackErrorKind::notFound},
        {"forbidden", PlaybackErrorKind::forbidden},
        {"unauthorized", PlaybackErrorKind::forbidden},
        {"timeout", PlaybackErrorKind::timeout},
        {"timed out", PlaybackErrorKind::timeout},
        {"failed to open", PlaybackErrorKind::cannotOpen},
        {"could not open", PlaybackErrorKind::cannotOpen},
        {"no such file", PlaybackErrorKind::cannotOpen},
        {"invalid data", PlaybackErrorKind::cannotOpen},
    }};
    // Order decides when several rules fit: "403 timeout" is forbidden, because the code is tested
    // right after the first entry, while "403 page not found" is notFound.
    for (const auto &[word, kind] : words) {
        if (lower.contains(QLatin1String(word)))
            return {kind, {}};
        // the code ranks where the word does: after "not found", before "forbidden"
        if (kind == PlaybackErrorKind::notFound && lower.contains(forbiddenCode))
            return {PlaybackErrorKind::forbidden, {}};
    }
    // The shown text keeps its capitals, since it comes from cleaned and not from lower. 181
    // characters become the first 180 plus three dots.
    return {PlaybackErrorKind::verbatim, cleaned.size() > 180 ? cleaned.left(180) + QStringLiteral("...") : cleaned};
}

} // namespace tavoro

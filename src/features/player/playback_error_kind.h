// Why a stream does not play, from the free text the engine or the player state reported: one
// of a few kinds, each with its localised explanation, or the cleaned text itself.
#pragma once

#include <QString>

namespace tavoro {

enum class PlaybackErrorKind { noDetails, notFound, forbidden, timeout, cannotOpen, undecodable, verbatim };

struct PlaybackErrorInfo {
    PlaybackErrorKind kind{PlaybackErrorKind::noDetails};
    // The cleaned text, for verbatim only.
    QString detail;

    // The message explaining the kind; empty for verbatim.
    QString messageKey() const;
    bool operator==(const PlaybackErrorInfo &) const = default;
};

PlaybackErrorInfo classifyPlaybackError(const QString &message);

} // namespace tavoro

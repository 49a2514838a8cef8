// Pure translations of libmpv property values into engine records: track lists with their
// forced flags, video parameters and HDR detection.
#pragma once

#include "playback_types.h"

#include <QHash>
#include <QVariant>

struct mpv_node;

namespace tavoro {

QVariant mpvNodeToVariant(const mpv_node *node);

// One entry of the mirrored track lists, as libmpv lists it.
struct MpvTrackEntry {
    QString id;
    std::optional<QString> title;
    std::optional<QString> language;
};

struct MpvTrackLists {
    std::vector<MpvTrackEntry> audio;     // pseudo-tracks first: "auto", "no"
    std::vector<MpvTrackEntry> subtitles; // likewise
    bool operator==(const MpvTrackLists &other) const;
};

MpvTrackLists mpvPseudoTrackLists();
MpvTrackLists mpvTrackListsFrom(const QVariant &trackList);
// "sub:<id>" -> the "forced" flag libmpv reports; empty when the list is not a list.
QHash<QString, bool> mpvForcedFlagsFrom(const QVariant &trackList);
PlaybackTracks mapMpvTracks(const MpvTrackLists &lists, const QHash<QString, bool> &forcedFlags);
PlaybackTrack mapMpvSubtitle(const MpvTrackEntry &entry, const QHash<QString, bool> &forcedFlags);

// width/height: displayed size (dw/dh, swapped for a 90/270 rotation), else w/h;
// aspect: "aspect", else dw/dh.
PlaybackVideoParams mpvVideoParamsFrom(const QVariantMap &videoParams);
PlaybackHdrInfo mpvHdrInfoFrom(const QVariantMap &videoParams);

} // namespace tavoro

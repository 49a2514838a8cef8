// The active profile's sports interests as a cell, and the match the viewer is about to watch:
// opening a match's channels makes it the pending watch, and a minute of live playback of one
// of its channels records the watch.
#pragma once

#include "core/prefs/preference_cell.h"
#include "sports_interests.h"
#include "sports_match.h"

#include <QSet>

#include <optional>

namespace tavoro {

struct PendingSportsWatch {
    SportKind sport{SportKind::football};
    SportsFixture fixture;
    QSet<qint64> streamIds;
};

// Kept for the life of the application, in memory only.
class PendingSportsWatchNotifier : public fw::Notifier<std::optional<PendingSportsWatch>> {
public:
    std::optional<PendingSportsWatch> build() override { return std::nullopt; }
    void set(std::optional<PendingSportsWatch> watch) { setState(std::move(watch)); }
};
inline const auto pendingSportsWatchProvider = fw::NotifierProvider<PendingSportsWatchNotifier>({.name = "pendingSportsWatchProvider"});

class SportsInterestsNotifier : public PreferenceNotifier<SportsInterests> {
public:
    SportsInterests build() override;
    // The match becomes the pending watch, with the stream ids of its feeds and alternates.
    void expect(SportKind sport, const SportsMatch &match);
    // Called by the player once per live playback after 60 s of playing (not in incognito mode).
    void onLiveWatched(qint64 streamId);
    // Stops an interest now.
    void reset(SportsInterestLevel level, const QString &key);
    // Replaces the state at once, stores it and pushes the preferences.
    void write(SportsInterests next);
};
// Invalidated after a profile switch or when the sync applied changed preferences.
inline const auto sportsInterestsProvider = fw::NotifierProvider<SportsInterestsNotifier>({.name = "sportsInterestsProvider"});

} // namespace tavoro

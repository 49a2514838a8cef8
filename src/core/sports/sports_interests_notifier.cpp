/*
 * Turns a match the viewer opened into a lasting interest. expect() parks the match and its stream
 * ids in pendingSportsWatchProvider, onLiveWatched() checks a played stream against them and
 * records a watch, and both that and reset() end in write(), which sets the state before it
 * touches storage.
 */
#include "sports_interests_notifier.h"

#include "core/prefs/refresh_preferences.h"
#include "framework/caught.h"
#include "framework/clock.h"

namespace tavoro {

SportsInterests SportsInterestsNotifier::build()
{
    watchActiveProfile();
    return SportsInterests::decode(getSportsWatchesRaw(storage()));
}

void SportsInterestsNotifier::expect(SportKind sport, const SportsMatch &match)
{
    PendingSportsWatch pending{sport, match.fixture, {}};
    for (const auto *list : {&match.feeds, &match.alternates})
        for (const BroadcasterFeed &f : *list)
            for (const StreamItem &s : f.streams)
                pending.streamIds.insert(s.streamId);
    // Replaces an earlier pending match, so only the match opened last can be recorded.
    ref().read(pendingSportsWatchProvider.notifier()).set(std::move(pending));
}

void SportsInterestsNotifier::onLiveWatched(qint64 streamId)
{
    const std::optional<PendingSportsWatch> pending = ref().read(pendingSportsWatchProvider);
    if (!pending)
        return;
    const QDateTime now = fw::Clock::instance().now();
    // An end equal to now already counts as over.
    if (!(pending->fixture.end() > now)) {
        ref().read(pendingSportsWatchProvider.notifier()).set(std::nullopt);
        return;
    }
    // A stream from elsewhere leaves the pending watch alone, so a return to the match still
    // counts.
    if (!pending->streamIds.contains(streamId))
        return;
    const SportsFixture &f = pending->fixture;
    SportsWatch watch{pending->sport, f.competition, {}, sportWireName(pending->sport) + u':' + f.id, now.toMSecsSinceEpoch()};
    for (const QString &team : {f.home, f.away})
        if (!team.isEmpty())
            watch.teams.append(team);
    // the pending watch stays: a later playback of the same match renews the watch
    write(state().record(watch));
}

void SportsInterestsNotifier::reset(SportsInterestLevel level, const QString &key)
{
    write(state().reset(level, key, fw::Clock::instance().now().toMSecsSinceEpoch()));
}

void SportsInterestsNotifier::write(SportsInterests next)
{
    // next is encoded below, so it must not be moved from here. If storing throws, the new state
    // stays in memory and nothing is pushed.
    setState(next);
    try {
        setSportsWatchesRaw(storage(), next.encode());
    } catch (...) {
        fw::logCaught("tavoro.sports", "storing the sports interests");
        return;
    }
    pushActivePreferences();
}

} // namespace tavoro

// A fixture joined with the channels that carry it: its feeds (the broadcasters' channels and,
// on request, event channels naming both teams) and its alternates (channels named after its
// competition). Also the clean-ups of those lists: event channels dated before yesterday, and a
// brand's event channels for other matches.
#pragma once

#include "broadcaster_feed.h"
#include "sports_payloads.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

// unread: no guide applied, or it promoted the match without confirming a channel; read: the guide
// settled the match and confirmed none; announced: it confirmed at least one channel.
enum class SportsMatchGuide { unread, read, announced };

class SportsGuidedMatches;

struct SportsMatch {
    SportsFixture fixture;
    QList<BroadcasterFeed> feeds;      // no two with the same first stream
    QList<BroadcasterFeed> alternates; // none of their channels is in feeds
    SportsMatchGuide guide{SportsMatchGuide::unread};
    // Set while the guide is still being read: the list of guided matches that will replace the
    // one this match came in, shared by every match of that list.
    std::shared_ptr<SportsGuidedMatches> guided{};

    const QList<BroadcasterFeed> &offered() const { return feeds.isEmpty() ? alternates : feeds; }
    QList<BroadcasterFeed> alsoOffered() const { return feeds.isEmpty() ? QList<BroadcasterFeed>{} : alternates; }
    // Whether a guided list is still awaited.
    bool guidePending() const;
};

// The matches a guide still being read will give. Settled once: with the matches after the guide,
// or with the matches as they were when the guide fails or comes too late. Waiters are called
// from the event loop, never inside settle().
class SportsGuidedMatches : public std::enable_shared_from_this<SportsGuidedMatches> {
public:
    bool isSettled() const { return m_settled; }
    // Empty before it settles.
    const QList<SportsMatch> &matches() const { return m_matches; }
    // The first call wins.
    void settle(QList<SportsMatch> matches);
    // fn runs once settled (soon after when it already is), unless context is gone by then.
    void whenSettled(QObject *context, std::function<void(const QList<SportsMatch> &)> fn);

    struct Awaiter {
        std::shared_ptr<SportsGuidedMatches> guided{};
        bool await_ready() const noexcept { return guided->m_settled; }
        void await_suspend(std::coroutine_handle<> h);
        QList<SportsMatch> await_resume() const { return guided->m_matches; }
    };
    Awaiter operator co_await() { return Awaiter{shared_from_this()}; }

private:
    bool m_settled{false};
    QList<SportsMatch> m_matches;
    std::vector<std::function<void()>> m_waiters;
};

// The guided version of a match: the match of the same fixture in its guided list once that is
// known, else the match itself.
QCoro::Task<SportsMatch> sportsGuidedSelf(SportsMatch match);
// The same without waiting: the match itself while the list is still awaited.
SportsMatch sportsGuidedSelfNow(const SportsMatch &match);

// "brand|scope", the scope empty when absent.
QString sportsBrandFeedKey(const QString &brand, const std::optional<QString> &scope);

// The feeds found for one day's fixtures, by brand feed key, competition name and fixture id.
struct SportsFeeds {
    QHash<QString, QList<BroadcasterFeed>> byBrand;
    QHash<QString, QList<BroadcasterFeed>> byCompetition;
    QHash<QString, QList<BroadcasterFeed>> byFixture;
};

// The matches of fixtures with their feeds, by kick-off. keepUnserved keeps fixtures that name a
// broadcaster but have no channel, as long as some fixture has one.
QList<SportsMatch> sportsMatchesFromFeeds(const QList<SportsFixture> &fixtures, const SportsFeeds &feeds, const QDateTime &now,
                                          bool keepUnserved, bool matchEventFeeds);

QList<BroadcasterFeed> narrowEventFeeds(const SportsFixture &fixture, const QList<BroadcasterFeed> &feeds);
QList<BroadcasterFeed> dropStaleEventFeeds(const QList<BroadcasterFeed> &feeds, const QDateTime &now);

// The date a channel title carries ("2025-03-14", "14 Mar", "März 14", "14 janvier"), in the
// given year, midnight UTC. A month must be a real month spelling in one of the app's
// languages, and a number next to a colon is a clock time, never a day.
std::optional<QDateTime> sportsTitleDate(const QString &title, int year);

} // namespace tavoro

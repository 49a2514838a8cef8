// Which catch-up recordings hold a past match: the archive programme of each channel that carried
// it is judged at kick-off + 10 min (for Formula 1 and event cards also a later programme, when
// the event ran late), and only channels the archive confirms, or does not contradict, are kept.
#pragma once

#include "core/catchup/catchup_programme.h"
#include "sports_guide_rule.h"
#include "sports_match.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <memory>

namespace tavoro {

enum class SportsReplayVerdict { confirmed, possible, excluded };

class SportsReplayRule {
public:
    virtual ~SportsReplayRule() = default;
    virtual SportsReplayVerdict judge(const SportsFixture &fixture, const CatchupProgramme &programme) const = 0;
    // Event cards (UFC): the channel carries the event, and a later programme may be the one to play.
    virtual bool searchesLater() const { return false; }
};

// A team league (NBA, NFL, NHL): its guide rule and its league words (padded).
class TeamLeagueReplayRule final : public SportsReplayRule {
public:
    TeamLeagueReplayRule(std::shared_ptr<const SportsGuideRule> guide, QStringList leagueWords)
        : m_guide(std::move(guide)), m_words(std::move(leagueWords))
    {
    }
    SportsReplayVerdict judge(const SportsFixture &fixture, const CatchupProgramme &programme) const override;

private:
    std::shared_ptr<const SportsGuideRule> m_guide;
    QStringList m_words;
};

struct SportsReplayWindow {
    QDateTime start;
    QDateTime stop;
    bool operator==(const SportsReplayWindow &) const = default;
};

struct SportsReplay {
    QList<BroadcasterFeed> alternates;
    QList<BroadcasterFeed> feeds;
    // The programme to play per stream id, when it is not the one at kick-off.
    QHash<qint64, SportsReplayWindow> windows;
};

// By fixture id; matches whose channels all drop out get no entry.
QHash<QString, SportsReplay> resolveSportsReplays(const QHash<qint64, QList<CatchupProgramme>> &programmesByStream,
                                                  const QList<SportsMatch> &matches, const SportsReplayRule *rule,
                                                  const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace tavoro

// Channels named after a competition ("Premier League 3", "NBA 2") and one-match event channels
// ("PPV 4: Arsenal vs Chelsea 20:45") found among the live channels, and the whole-word tests
// of a text for a team or a competition that the guide, the feed order and the replays share.
#pragma once

#include "broadcaster_feed.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavoro {

// Built once over a channel list inside one computation; channel titles are normalised and
// split once, each competition is resolved at most once. One thread only.
class CompetitionChannelIndex {
public:
    explicit CompetitionChannelIndex(QList<StreamItem> channels);
    // comparisonTitles: normalizeForComparison of each cleaned title, computed before.
    CompetitionChannelIndex(QList<StreamItem> channels, QStringList comparisonTitles);

    QList<BroadcasterFeed> feedsFor(const QString &competition, const QSet<qint64> &excluded = {});
    QList<BroadcasterFeed> eventFeedsNaming(const QString &home, const QString &away);
    // How many competitions were resolved (each text once).
    int resolvedCount() const { return m_resolved; }

private:
    QList<BroadcasterFeed> resolve(const QString &competition);
    void buildWordIndex();
    const QList<qsizetype> &channelsWithWord(QStringView word);
    bool containsWordsAt(qsizetype at, const QStringList &name) const;
    bool hasKickoffAt(qsizetype at);

    QList<StreamItem> m_channels;
    // Never changed after construction: the word index below points into these texts.
    const QStringList m_titles;
    // Built at the first search: each word of the titles to the positions of the channels that
    // carry it, in order. Search names and team words are whole words, so only the channels
    // listed under a name's first word (or in every team word's list) need a closer look.
    QHash<QStringView, QList<qsizetype>> m_byWord;
    bool m_wordIndexBuilt{false};
    std::vector<signed char> m_kickoff; // -1 unknown, 0, 1
    QHash<QString, QList<BroadcasterFeed>> m_feeds;
    int m_resolved{0};
};

// Each search name is a list of words; none for an empty or unknown one-word name.
QList<QStringList> competitionSearchNames(const QString &competition);
bool isFormula1Competition(const QString &competition);
// padded: " " + normalizeForComparison(text) + " ".
bool guideNamesCompetition(const QString &padded, const QString &competition);
QString playlistFeedLabel(const StreamItem &channel);
bool textNamesTeam(const QString &padded, const QString &team);
// The name's significant words, each padded with blanks: 4 letters or more, not a number, not a
// generic club word ("club", "football", "stade" ...).
QStringList significantTeamWords(const QString &team);
// " " + normalizeForComparison(text) + " "
QString paddedSportsText(const QString &text);
// A clock time such as 20:45 anywhere in the text: a one-match event channel.
bool hasKickoffTime(const QString &title);

} // namespace tavoro

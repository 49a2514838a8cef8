// The guide rules of the leagues with endpoints of their own: what a programme's text says about
// an NBA, NFL or NHL game, a UFC card, a tennis match, a Formula 1 session or a cricket match,
// how long a slot must be to carry it, and (cricket) which part of a multi-day match to read.
// Constants without state, shared by every request.
#pragma once

#include "sports_guide_rule.h"
#include "sports_interests.h"

#include <memory>

namespace tavoro {

// NBA, NFL, NHL and UFC: both sides named (a short name counts on the match's own channel or with
// a league word).
class TeamLeagueGuideRule : public SportsGuideRule {
public:
    TeamLeagueGuideRule(QString id, qint64 minSlotSecs, QStringList excludedWords, QStringList leagueWords);
    QString id() const override { return m_id; }
    qint64 minSlotSecs() const override { return m_minSlot; }
    QStringList excludedWordsFor(const SportsFixture &fixture) const override;
    GuideVerdict slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                             const QStringList &otherTeams, bool feedChannel) const override;
    // Padded.
    const QStringList &leagueWords() const { return m_leagueWords; }

private:
    QString m_id;
    qint64 m_minSlot;
    QStringList m_excluded;
    QStringList m_leagueWords;
};

class TennisGuideRule : public SportsGuideRule {
public:
    QString id() const override { return QStringLiteral("atp"); }
    qint64 minSlotSecs() const override { return 3600; }
    QStringList excludedWordsFor(const SportsFixture &fixture) const override;
    GuideVerdict slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                             const QStringList &otherTeams, bool feedChannel) const override;
};

// A session is judged without its fixture: the series' name, or a session word on its own channel.
class Formula1GuideRule : public SportsGuideRule {
public:
    QString id() const override { return QStringLiteral("formula1"); }
    qint64 minSlotSecs() const override { return 3300; }
    QStringList excludedWordsFor(const SportsFixture &fixture) const override;
    GuideVerdict slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                             const QStringList &otherTeams, bool feedChannel) const override;
};

// Cricket reads the current day of a multi-day match, accepts country codes paired ("IND v AUS"),
// and a long programme about the match's format that names no side airs it.
class CricketGuideRule : public SportsGuideRule {
public:
    QString id() const override { return QStringLiteral("cricket"); }
    qint64 minSlotSecs() const override { return 5400; }
    std::optional<GuideReadWindow> readWindow(const SportsFixture &fixture, const QDateTime &now) const override;
    QStringList excludedWordsFor(const SportsFixture &fixture) const override;
    GuideVerdict slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                             const QStringList &otherTeams, bool feedChannel) const override;
    bool airsEventUnnamed(const QString &paddedText, qint64 slotSecs, const SportsFixture &fixture) const override;
    bool guideSettles() const override { return true; }
};

// The rule of a sport; football's for football.
std::shared_ptr<const SportsGuideRule> leagueGuideRule(SportKind sport);
// The short name test: an empty short name is never named.
bool guideNamesNickname(const QString &paddedText, const QString &shortName);
// Whether the padded text pairs the two sides' country codes ("ind v aus", "aus vs ind").
bool cricketPairsCodes(const QString &paddedText, const QString &home, const QString &away);

} // namespace tavoro

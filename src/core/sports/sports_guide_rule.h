// Judging the provider's guide for a match: the verdict of one slot, of one channel over a
// fixture's read window, and of a guide that lists the match at another time. The frame (read
// window, slot length, excluded words, other teams, the ranking of verdicts) is shared; each
// sport supplies its own rule, football's is here.
#pragma once

#include "core/epg/xmltv_guide_read.h"
#include "sports_payloads.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavoro {

// Strongest first: a verdict ranks before another when it is declared earlier.
enum class GuideVerdict { announced, named, sport, elsewhere, unknown };
inline bool guideVerdictRanksBefore(GuideVerdict a, GuideVerdict b) { return int(a) < int(b); }
inline bool guideVerdictConfirms(GuideVerdict v) { return v == GuideVerdict::announced || v == GuideVerdict::named; }

// The part of a fixture's time that the guide is read for, UTC.
struct GuideReadWindow {
    QDateTime start;
    QDateTime end;
};

class SportsGuideRule {
public:
    virtual ~SportsGuideRule() = default;
    virtual QString id() const = 0;
    // The shortest slot that can carry a whole match.
    virtual qint64 minSlotSecs() const = 0;
    // Default: none once the fixture has ended; else one hour from kick-off + 10 min, or from now
    // when that is later.
    virtual std::optional<GuideReadWindow> readWindow(const SportsFixture &fixture, const QDateTime &now) const;
    // Space-padded words that mark a slot as not this match.
    virtual QStringList excludedWordsFor(const SportsFixture &fixture) const = 0;
    virtual GuideVerdict slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                                     const QStringList &otherTeams, bool feedChannel) const = 0;
    virtual bool airsEventUnnamed(const QString &, qint64 /*slotSecs*/, const SportsFixture &) const { return false; }
    // True: the guide settles a match's feeds; false: it promotes confirmed feeds only.
    virtual bool guideSettles() const { return false; }
};

class FootballGuideRule : public SportsGuideRule {
public:
    QString id() const override { return QStringLiteral("football"); }
    qint64 minSlotSecs() const override { return 5400; }
    QStringList excludedWordsFor(const SportsFixture &fixture) const override;
    GuideVerdict slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                             const QStringList &otherTeams, bool feedChannel) const override;
};
// The one football rule, shared by every request.
std::shared_ptr<const SportsGuideRule> footballGuideRule();

// A programme's title and description as every word test reads them: normalised, one space on
// each side.
QString paddedGuideText(const QString &text);
// Whether padded guide text holds any of the words (each padded too, so only whole words count).
bool guideTextHasAnyWord(const QString &paddedText, const QStringList &paddedWords);
XmltvProgramme sportsGuideProgramme(const QString &channel, const QDateTime &start, const QDateTime &stop, const QString &text);

// The words, padded, that the fixture's own competition and team names do not contain.
QStringList excludedWordsAround(const QStringList &words, const SportsFixture &fixture);
// The home and away names of the other fixtures, first seen first, without the fixture's own.
QStringList otherTeamsOf(const SportsFixture &fixture, const QList<SportsFixture> &fixtures);

GuideVerdict slotVerdictOf(const SportsGuideRule &rule, const XmltvProgramme &programme, const SportsFixture &fixture,
                           const QStringList &excluded, const QStringList &otherTeams, bool feedChannel);
// The verdict of one channel over the window: the strongest of its slots there, unknown without.
GuideVerdict guideVerdict(const SportsGuideRule &rule, const QList<XmltvProgramme> &programmes, const SportsFixture &fixture,
                          const GuideReadWindow &window, bool feedChannel, const QStringList &otherTeams,
                          const QStringList &excluded);
// The channel's guide names the match outside the window but within 12 h of it (shifted times).
bool announcesAtAnotherTime(const SportsGuideRule &rule, const QList<XmltvProgramme> &programmes, const SportsFixture &fixture,
                            const GuideReadWindow &window, bool feedChannel, const QStringList &excluded);

// The kept programmes by guide id, channels in the order of their first programme.
class SportsGuide {
public:
    static SportsGuide fromProgrammes(const QList<XmltvProgramme> &programmes);
    bool isEmpty() const { return m_channels.isEmpty(); }
    const QStringList &channels() const { return m_channels; }
    QList<XmltvProgramme> programmesOf(const QString &guideId) const { return m_programmes.value(guideId); }
    bool has(const QString &guideId) const { return m_programmes.contains(guideId); }
    int programmeCount() const;

private:
    QStringList m_channels;
    QHash<QString, QList<XmltvProgramme>> m_programmes;
};

} // namespace tavoro

// The one value a sports screen hands its hub: the sport, its league tabs, the featured cards,
// the programme by day, the table and the callbacks through which the hub changes the screen's
// selection. Rebuilt from scratch on every rebuild of the screen; the hub's views only read it.
#pragma once

#include "competition_keys.h"
#include "sports_hub.h"
#include "sports_interests.h"
#include "sports_match.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace tavoro {

class AppLocalizations;

// One league tab; the all-competitions tab has no key and is never live.
struct SportsHubLeague {
    std::optional<QString> key;
    QString label;
    QString emblem;
    bool live{false};
};

// One card of the featured carousel. Only Formula 1 sets title, kicker and session.
struct SportsHubFeature {
    SportsMatch match;
    QString emblem;
    std::optional<QString> homeNote;
    std::optional<QString> awayNote;
    std::optional<QString> title;
    std::optional<QString> kicker;
    std::optional<QString> session;
    // The feed picker's title for this card.
    std::optional<QString> label;
};

// A titled group of a day's lines.
struct SportsHubSection {
    QString title;
    QList<SportsHubLine> lines;
};

// One entry of the hub's sport menu.
struct SportsHubSport {
    SportKind sport;
    QString label;
    QString route;
    bool operator==(const SportsHubSport &) const = default;
};

struct SportsHubModel {
    SportKind sport{SportKind::football};
    // Empty for one-competition screens; else the all-competitions tab first.
    QList<SportsHubLeague> leagues;
    // Their order orders the sections and, within a follow tier, the featured matches.
    QList<SportsCompetitionEntry> competitions;
    // None: all competitions.
    std::optional<QString> selectedLeague;
    std::function<void(const std::optional<QString> &)> onLeague;
    QList<SportsHubFeature> features;
    // Already clamped (sportsHubCarouselIndex).
    int carouselIndex{0};
    std::function<void(int)> onCarousel;
    // Every live test, day label and progress of the hub reads this, never the wall clock.
    QDateTime now;
    std::chrono::seconds rollover{0};
    // The day tabs in display order; empty for Formula 1.
    QList<SportsHubDay> days;
    std::optional<QString> programmeTitle;
    std::optional<QString> programmeNote;
    // When set, a day's lines are cut into sections by this key.
    std::function<QString(const SportsHubLine &)> sectionOf;
    SportsHubProgramme programme;
    SportsHubDay selectedDay{SportsHubDay::today};
    std::function<void(SportsHubDay)> onDay;
    // The standings competition handed to the player with a match; empty for none.
    std::function<QString(const SportsMatch &)> competitionCodeOf;
    std::optional<SportsHubTable> table;
    // The screen's matches have neither a value nor an error yet.
    bool pending{false};

    // The first tab whose key is the selection (no key matches no selection); 0 when none does.
    int selectedLeagueIndex() const;
    bool hasReplays() const;
    bool hasTable() const;
    // The card at carouselIndex; none without cards.
    const SportsHubFeature *feature() const;
    // The programme card lists a day in sections: by sectionOf, or by competition when all
    // competitions of a multi-competition screen are shown.
    bool sections() const;
    // The lines of a day as the programme card lists them (one untitled section without sections).
    QList<SportsHubSection> sectionsOf(SportsHubDay day) const;
    QString competitionCode(const SportsMatch &match) const;
};

// 0 with fewer than two cards, else the stored index clamped to the cards.
int sportsHubCarouselIndex(qsizetype cards, int stored);
// The all-competitions tab ("All"), then one tab per entry in entry order.
QList<SportsHubLeague> sportsHubLeagues(const AppLocalizations &messages, const QList<SportsCompetitionEntry> &entries);
// The key of a day tab picked by the screen, kept when the day is still a tab; else the first
// day with lines (today while pending).
SportsHubDay sportsHubShownDay(const QList<SportsHubDay> &days, const SportsHubProgramme &programme, bool pending,
                               const std::optional<SportsHubDay> &picked);

// Lines grouped by trimmed competition, groups in the entries' order; unknown ones last.
QList<SportsHubSection> sportsHubSections(const QList<SportsHubLine> &lines, const QList<SportsCompetitionEntry> &entries);
// Lines grouped by the key, in first-appearance order.
QList<SportsHubSection> sportsHubSectionsBy(const QList<SportsHubLine> &lines, const std::function<QString(const SportsHubLine &)> &keyOf);
// Some line still waits for the guide to be read.
bool sportsHubRefining(const SportsHubProgramme &programme);

// How far a match in play has gone at now, 0 to 1: whole seconds since kickoff over whole
// seconds from kickoff to its end (kickoff + 2 h 15 min without one); 0 for an empty span.
double sportsHubProgress(const SportsMatch &match, const QDateTime &now);

// The sport menu: the label and route of each shown entry, in the user's order.
QList<SportsHubSport> sportsHubSports(const AppLocalizations &messages, const QList<SportKind> &shown);
QString sportsHubLabel(const AppLocalizations &messages, SportKind sport);
QString sportsHubRoute(SportKind sport);
// The league of a sport that has one ("NBA"); none for football, tennis and cricket.
std::optional<QString> sportsHubOwnLeague(SportKind sport);

} // namespace tavoro

/*
 * Answers what a hub view asks of its model and holds the free functions that compute tabs, shown
 * day, carousel index, menu entries and match progress. Sections take one path: sectionsOf picks
 * the model's own key or the competition, both end in sportsHubSectionsBy, and the competition
 * path then sorts the groups by entry order. The model's methods are const and compute their
 * answer from its present fields on each call, so a changed field shows at once.
 */
#include "sports_hub_model.h"

#include "app_localizations.h"

#include <algorithm>

namespace tavoro {

int SportsHubModel::selectedLeagueIndex() const
{
    for (qsizetype i = 0; i < leagues.size(); ++i)
        if (leagues[i].key == selectedLeague)
            return int(i);
    return 0;
}

bool SportsHubModel::hasReplays() const
{
    return !programme.value(SportsHubDay::replays).isEmpty();
}

bool SportsHubModel::hasTable() const
{
    return table && !table->isEmpty();
}

const SportsHubFeature *SportsHubModel::feature() const
{
    if (features.isEmpty())
        return nullptr;
    // The empty test has to come first, because std::clamp is undefined when its upper bound (-1
    // here) is below the lower. With 3 cards an index of 5 gives card 2. The pointer leads into
    // features and is good only until that list changes.
    return &features[std::clamp(carouselIndex, 0, int(features.size()) - 1)];
}

bool SportsHubModel::sections() const
{
    // The all-competitions tab counts as a league, so more than 2 means at least two real
    // competitions; with a single one the sections would be one group.
    return bool(sectionOf) || (!selectedLeague && leagues.size() > 2);
}

QList<SportsHubSection> SportsHubModel::sectionsOf(SportsHubDay day) const
{
    const QList<SportsHubLine> lines = programme.value(day);
    // A day without lines gives no section at all, not one empty section.
    if (!sections())
        return lines.isEmpty() ? QList<SportsHubSection>{} : QList<SportsHubSection>{{QString(), lines}};
    // sectionOf takes precedence and applies even while a league is selected.
    return sectionOf ? sportsHubSectionsBy(lines, sectionOf) : sportsHubSections(lines, competitions);
}

QString SportsHubModel::competitionCode(const SportsMatch &match) const
{
    return competitionCodeOf ? competitionCodeOf(match) : QString();
}

int sportsHubCarouselIndex(qsizetype cards, int stored)
{
    // This return also keeps the clamp's upper bound from falling below 0 when there are no cards.
    if (cards < 2)
        return 0;
    return std::clamp(stored, 0, int(cards) - 1);
}

QList<SportsHubLeague> sportsHubLeagues(const AppLocalizations &messages, const QList<SportsCompetitionEntry> &entries)
{
    QList<SportsHubLeague> out{{std::nullopt, messages.sportsHubAll(), QString(), false}};
    // The entry's name is both key and label, so a league selection is a competition name and is
    // compared letter for letter.
    for (const SportsCompetitionEntry &e : entries)
        out.append({e.name, e.name, e.emblem, e.live});
    return out;
}

SportsHubDay sportsHubShownDay(const QList<SportsHubDay> &days, const SportsHubProgramme &programme, bool pending,
                               const std::optional<SportsHubDay> &picked)
{
    // A picked day stays even when it has no lines; what ends it is its absence from days.
    if (picked && days.contains(*picked))
        return *picked;
    return sportsHubInitialDay(programme, pending);
}

QList<SportsHubSection> sportsHubSections(const QList<SportsHubLine> &lines, const QList<SportsCompetitionEntry> &entries)
{
    QList<SportsHubSection> groups = sportsHubSectionsBy(lines, [](const SportsHubLine &l) { return l.match.fixture.competition.trimmed(); });
    // The rank is the index of the first entry with exactly this name; a title without an entry
    // gets entries.size(), one past the last rank, and so sorts to the end.
    const auto rank = [&entries](const SportsHubSection &s) {
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].name == s.title)
                return i;
        return entries.size();
    };
    // stable: groups of unknown competitions keep their first-appearance order
    std::stable_sort(groups.begin(), groups.end(), [&rank](const SportsHubSection &a, const SportsHubSection &b) { return rank(a) < rank(b); });
    return groups;
}

QList<SportsHubSection> sportsHubSectionsBy(const QList<SportsHubLine> &lines, const std::function<QString(const SportsHubLine &)> &keyOf)
{
    QList<SportsHubSection> out;
    // Maps a key to its index in out. Indexes survive the reallocation an append may cause, where
    // pointers would not. Keys A, B, A give sections A with two lines and B with one.
    QHash<QString, qsizetype> at;
    for (const SportsHubLine &l : lines) {
        const QString key = keyOf(l);
        auto it = at.constFind(key);
        if (it == at.constEnd()) {
            // The size is read before the append, so it is the index the new section is about to
            // take.
            it = at.insert(key, out.size());
            out.append({key, {}});
        }
        out[*it].lines.append(l);
    }
    return out;
}

bool sportsHubRefining(const SportsHubProgramme &programme)
{
    for (const QList<SportsHubLine> &lines : programme)
        for (const SportsHubLine &l : lines)
            if (l.match.guidePending())
                return true;
    return false;
}

double sportsHubProgress(const SportsMatch &match, const QDateTime &now)
{
    const SportsFixture &f = match.fixture;
    const qint64 span = f.kickoff.secsTo(f.end());
    // An end at or before kickoff would divide by zero or turn the sign round.
    if (span < 1)
        return 0;
    // Before kickoff the quotient is negative and becomes 0. With a span of 8100 s, one hour in
    // gives 3600 / 8100, about 0.44.
    return std::clamp(double(f.kickoff.secsTo(now)) / double(span), 0.0, 1.0);
}

QString sportsHubLabel(const AppLocalizations &messages, SportKind sport)
{
    switch (sport) {
    case SportKind::football: return messages.football();
    case SportKind::formula1: return messages.formula1();
    case SportKind::nba: return messages.nba();
    case SportKind::nhl: return messages.nhl();
    case SportKind::nfl: return messages.nfl();
    case SportKind::ufc: return QStringLiteral("UFC");
    case SportKind::tennis: return messages.tennis();
    case SportKind::cricket: return messages.cricket();
    }
    return {};
}

// The path is built from the wire name that stored watches also use, so a change in sportWireName
// moves the route too: nba gives "/nba".
QString sportsHubRoute(SportKind sport)
{
    // football's screen is the hub's own route
    return sport == SportKind::football ? QStringLiteral("/sports") : u'/' + sportWireName(sport);
}

std::optional<QString> sportsHubOwnLeague(SportKind sport)
{
    switch (sport) {
    case SportKind::formula1: return QStringLiteral("Formula 1");
    case SportKind::nba: return QStringLiteral("NBA");
    case SportKind::nhl: return QStringLiteral("NHL");
    case SportKind::nfl: return QStringLiteral("NFL");
    case SportKind::ufc: return QStringLiteral("UFC");
    default: return std::nullopt;
    }
}

QList<SportsHubSport> sportsHubSports(const AppLocalizations &messages, const QList<SportKind> &shown)
{
    QList<SportsHubSport> out;
    for (const SportKind s : shown)
        out.append({s, sportsHubLabel(messages, s), sportsHubRoute(s)});
    return out;
}

} // namespace tavoro

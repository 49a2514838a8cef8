/*
 * Maps the many spellings of a competition name to one table row, and reads its key, emblem, glow
 * colour and sort rank from there. Lookups go through competitionRowOf, which normalises the name
 * and asks a spelling map built once from the table. sportsCompetitionEntries sits on top: it
 * gathers names from the competition list and from live or upcoming matches, then orders them with
 * sortedCompetitions.
 */
#include "competition_keys.h"

#include "core/models/title_normalization.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tavoro {

namespace {

struct CompetitionKeyRow {
    const char *key;
    QStringList spellings;
    const char *emblem; // file name, or null
    quint32 glow;       // 0: none
};

// The order of rows matters: a row's position is its rank in sortedCompetitions, and a spelling
// found in two rows belongs to the earlier one. Keys starting with "domestic-" must end in the
// lower-case market code, because sortedCompetitions builds that key from the market.
const QList<CompetitionKeyRow> &competitionKeyRows()
{
    static const QList<CompetitionKeyRow> rows = {
        {"ucl", {"ligue des champions", "champions league", "uefa champions league", "liga de campeones", "champions", "championsleague",
                 "liga dos campeoes", "champions league uefa"}, "champions_league.svg", 0},
        {"domestic-fr", {"ligue 1", "ligue 1 mcdonald s", "ligue1"}, "ligue_1.svg", 0xFF085EFF},
        {"domestic-gb", {"premier league", "english premier league", "epl"}, "premier_league.svg", 0xFF7C4FA8},
        {"domestic-es", {"liga", "laliga", "la liga", "primera division"}, "laliga.svg", 0xFFFF4B44},
        {"domestic-de", {"bundesliga", "fussball bundesliga"}, "bundesliga.svg", 0xFFD10214},
        {"domestic-it", {"serie a", "seriea"}, "serie_a.svg", 0xFF0373FF},
        {"uel", {"ligue europa", "europa league", "uefa europa league", "liga europa"}, "europa_league.svg", 0xFFFC6F00},
        {"uecl", {"ligue conference", "ligue conférence", "ligue europa conference", "ligue europa conférence", "conference league",
                  "uefa conference league", "uefa europa conference league", "liga conferencia"}, "conference_league.svg", 0xFF01B223},
        {"cricket-international", {"international cricket"}, nullptr, 0},
        {"ipl", {"ipl", "indian premier league"}, "ipl.svg", 0xFF3F6BFF},
        {"bbl", {"bbl", "big bash league", "big bash"}, "big_bash_league.svg", 0xFFF2368F},
        {"psl", {"psl", "pakistan super league"}, "pakistan_super_league.svg", 0xFF2FA866},
        {"sa20", {"sa20"}, "sa20.svg", 0xFF8B5CF6},
        {"hundred", {"the hundred", "hundred"}, "the_hundred.svg", 0xFFFF6A3D},
        {"nba", {"nba"}, "nba.svg", 0xFF1D6FD1},
        {"formula1", {"formule 1", "formula 1", "formula one", "formel 1", "fórmula 1", "formula uno", "f1"}, "formula_1.svg", 0},
        {"nhl", {"nhl"}, "nhl.svg", 0},
        {"nfl", {"nfl"}, "nfl.svg", 0},
        {"ufc", {"ufc"}, "ufc.svg", 0},
        {"atp", {"atp", "atp tour"}, "atp.svg", 0},
    };
    return rows;
}

// Spelling to row; the spellings go through the same normalisation as the names they meet.
const QHash<QString, qsizetype> &competitionRowBySpelling()
{
    static const QHash<QString, qsizetype> map = [] {
        QHash<QString, qsizetype> m;
        const auto &rows = competitionKeyRows();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (const QString &spelling : rows[r].spellings) {
                // Lookups use normalised names, so the normalised form is the one they hit; a
                // spelling with an accent could be missed if only the written form were stored.
                for (const QString &form : {spelling, normalizeForComparison(spelling)})
                    if (!m.contains(form))
                        m.insert(form, r);
            }
        }
        return m;
    }();
    return map;
}

// Gives the row's position rather than the row, as sorting needs it too. Empty for a name that
// normalises to nothing or is not in the table.
std::optional<qsizetype> competitionRowOf(const QString &name)
{
    const QString key = normalizeForComparison(name);
    if (key.isEmpty())
        return std::nullopt;
    const auto it = competitionRowBySpelling().constFind(key);
    return it == competitionRowBySpelling().constEnd() ? std::nullopt : std::optional<qsizetype>(*it);
}

} // namespace

// Runs the one-time building of the table and the spelling map now, so that the first lookup does
// not pay for it.
void warmUpCompetitionKeys()
{
    (void)competitionRowBySpelling();
}

std::optional<QString> competitionKeyOf(const QString &name)
{
    const auto row = competitionRowOf(name);
    return row ? std::optional<QString>(QString::fromLatin1(competitionKeyRows()[*row].key)) : std::nullopt;
}

QStringList sortedCompetitions(const QStringList &names, const std::optional<QString> &marketCountry)
{
    QString domestic;
    if (marketCountry && !marketCountry->trimmed().isEmpty())
        domestic = QStringLiteral("domestic-") + marketCountry->trimmed().toLower();
    // Known rows rank from 2 to size + 1, so unknown names come last: with 20 rows the last row
    // has rank 21 and unknown names 22.
    const qsizetype unknownRank = competitionKeyRows().size() + 2;
    const auto rankOf = [&](const QString &name) -> qsizetype {
        const auto row = competitionRowOf(name);
        if (!row)
            return unknownRank;
        const QString key = QString::fromLatin1(competitionKeyRows()[*row].key);
        if (key == QLatin1String("ucl"))
            return 0;
        // The market's own league moves up to second place. For "GB" the "domestic-gb" row gets 1,
        // while "domestic-fr" at position 1 gets 3. Without a market no league is raised.
        if (!domestic.isEmpty() && key == domestic)
            return 1;
        return *row + 2;
    };
    QList<std::pair<qsizetype, QString>> ranked;
    for (const QString &n : names)
        ranked.append({rankOf(n), n});
    // Stability matters: unknown names, and spellings of the same competition, share a rank and
    // keep the order they came in.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    for (const auto &[rank, name] : ranked)
        out.append(name);
    return out;
}

// Empty both for an unknown name and for a row without an emblem, such as international cricket.
std::optional<QString> bundledCompetitionEmblem(const QString &name)
{
    const auto row = competitionRowOf(name);
    if (!row || !competitionKeyRows()[*row].emblem)
        return std::nullopt;
    return QStringLiteral("assets/icons/competitions/") + QLatin1String(competitionKeyRows()[*row].emblem);
}

std::optional<quint32> bundledCompetitionGlowColor(const QString &name)
{
    const auto row = competitionRowOf(name);
    if (!row || competitionKeyRows()[*row].glow == 0)
        return std::nullopt;
    return competitionKeyRows()[*row].glow;
}

// The set holds row keys, not names, so every spelling of a competition gets the same answer;
// unknown names give false.
bool bundledEmblemSpellsName(const QString &name)
{
    static const QSet<QString> spelled{"nba", "formula1", "ipl", "psl", "sa20", "bbl", "ufc", "atp"};
    const auto key = competitionKeyOf(name);
    return key && spelled.contains(*key);
}

bool isChampionsLeague(const QString &name)
{
    // An empty optional never equals a string, so an unknown name gives false.
    return competitionKeyOf(name) == QStringLiteral("ucl");
}

// Names are told apart by their exact trimmed text, so two spellings of one competition remain two
// entries.
QList<SportsCompetitionEntry> sportsCompetitionEntries(const std::optional<QString> &marketCountry, const QList<SportsMatch> &matches,
                                                       const QDateTime &now, const QList<SportsCompetition> &competitions)
{
    QStringList taken;
    QHash<QString, QString> emblems;
    QHash<QString, QString> codes;
    QSet<QString> live;
    for (const SportsCompetition &c : competitions) {
        const QString name = c.name.trimmed();
        // The first entry with a name supplies its code and emblem; later ones are skipped even if
        // the first had neither.
        if (name.isEmpty() || taken.contains(name))
            continue;
        taken.append(name);
        if (!c.emblem.isEmpty())
            emblems.insert(name, c.emblem);
        if (!c.code.isEmpty())
            codes.insert(name, c.code);
    }
    const QDateTime at = now.toUTC();
    for (const SportsMatch &m : matches) {
        const QString name = m.fixture.competition.trimmed();
        if (name.isEmpty())
            continue;
        const bool isLive = m.fixture.isLiveAt(at);
        // Matches neither live nor upcoming add no name. A competition from the list stays even
        // without any match.
        if (!isLive && !m.fixture.isUpcomingAt(at))
            continue;
        if (!taken.contains(name))
            taken.append(name);
        if (isLive)
            live.insert(name);
    }
    QList<SportsCompetitionEntry> out;
    // Names known only from matches have no code or emblem stored, so value() gives them empty
    // strings.
    for (const QString &name : sortedCompetitions(taken, marketCountry))
        out.append({name, codes.value(name), emblems.value(name), live.contains(name)});
    return out;
}

} // namespace tavoro

/*
 * Resolves a team name to an identity in two steps: the whole folded name is tried as a key first,
 * and only when that fails are runs of its words searched for a known team. Both steps read the
 * same two constant tables, identities by key and aliases to those keys. The badge look adds a
 * letter to whatever the lookup gives.
 */
#include "formula1_team_identity.h"

#include "core/models/title_normalization.h"

#include <QHash>

namespace tavoro {

namespace {

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid. Keys have to be lower-case letters and digits, the form alnumOnly produces, or no lookup
// reaches them.
const QHash<QString, Formula1TeamIdentity> &identities()
{
    static const QHash<QString, Formula1TeamIdentity> table = [] {
        const Formula1TeamIdentity rows[] = {
            {"mercedes", "assets/icons/formula1_teams/mercedes.webp", 0xFF27F4D2, 0xFF067E6A},
            {"ferrari", "assets/icons/formula1_teams/ferrari.webp", 0xFFE8002D, 0xFF5C0012},
            {"mclaren", "assets/icons/formula1_teams/mclaren.webp", 0xFFFF8000, 0xFF804000},
            {"redbull", "assets/icons/formula1_teams/redbullracing.webp", 0xFF3671C6, 0xFF142948},
            {"rb", "assets/icons/formula1_teams/racingbulls.webp", 0xFF6692FF, 0xFF0038C2},
            {"alpine", "assets/icons/formula1_teams/alpine.webp", 0xFF00A1E8, 0xFF004E70},
            {"haas", "assets/icons/formula1_teams/haasf1team.webp", 0xFFDEE1E2, 0xFF667175},
            {"audi", "assets/icons/formula1_teams/audi.webp", 0xFFFF2D00, 0xFF751500},
            {"williams", "assets/icons/formula1_teams/williams.webp", 0xFF1868DB, 0xFF082145},
            {"astonmartin", "assets/icons/formula1_teams/astonmartin.webp", 0xFF229971, 0xFF0F4331},
            {"cadillac", "assets/icons/formula1_teams/cadillac.webp", 0xFFAAAAAD, 0xFF58585B},
        };
        QHash<QString, Formula1TeamIdentity> t;
        for (const Formula1TeamIdentity &r : rows)
            t.insert(r.key, r);
        return t;
    }();
    return table;
}

// An alias is followed once, not repeatedly, so each value here must itself be a key of
// identities().
const QHash<QString, QString> &aliases()
{
    static const QHash<QString, QString> table = {
        {"redbullracing", "redbull"}, {"racingbulls", "rb"},       {"visacashapprb", "rb"},
        {"haasf1", "haas"},           {"moneygramhaas", "haas"},  {"alphatauri", "rb"},
    };
    return table;
}

// Expects text that is already folded: capitals and accented letters are dropped, not converted.
// Spaces go too, so "red bull" becomes "redbull".
QString alnumOnly(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            out.append(c);
    return out;
}

// A title sponsor around a known name ("Oracle Red Bull Racing", "Scuderia Ferrari HP",
// "Mercedes-AMG Petronas"): the longest run of whole words that is a key or an alias.
std::optional<QString> keyWithinWords(const QString &folded)
{
    const QStringList words = folded.split(u' ', Qt::SkipEmptyParts);
    std::optional<QString> best;
    // With the words oracle, red, bull, racing, the run "redbull" matches first, then the longer
    // "redbullracing" replaces it and its alias gives "redbull". Whole words keep a short key such
    // as "rb" from matching letters inside another word.
    for (qsizetype from = 0; from < words.size(); ++from) {
        QString run;
        for (qsizetype to = from; to < words.size(); ++to) {
            run += alnumOnly(words[to]);
            const QString key = aliases().value(run, run);
            // Lengths are compared before the alias is applied, and a tie keeps the earlier run.
            if (identities().contains(key) && (!best || run.size() > best->size()))
                best = run;
        }
    }
    if (!best)
        return std::nullopt;
    return aliases().value(*best, *best);
}

} // namespace

QString formula1TeamKey(const QString &team)
{
    QString key = alnumOnly(normalizeForComparison(team));
    // The ending is cut before the alias lookup: "haasf1team" becomes "haas" directly, while
    // "haasf1" needs its alias.
    if (key.endsWith(QLatin1String("f1team")))
        key.chop(6);
    return aliases().value(key, key);
}

std::optional<Formula1TeamIdentity> formula1TeamIdentity(const QString &team)
{
    QString key = formula1TeamKey(team);
    if (!identities().contains(key))
        key = keyWithinWords(normalizeForComparison(team)).value_or(QString());
    // An unmatched name leaves an empty key, which is not in the table, so the result is none.
    const auto it = identities().constFind(key);
    return it == identities().constEnd() ? std::nullopt : std::optional<Formula1TeamIdentity>(*it);
}

Formula1TeamBadgeLook formula1TeamBadgeLook(const QString &team)
{
    // The letter is filled in even when an identity is found, so the badge has it ready if the
    // logo can't be drawn.
    Formula1TeamBadgeLook look{formula1TeamIdentity(team), {}};
    const QString name = team.trimmed();
    if (!name.isEmpty()) {
        // a whole character, also outside the basic plane
        const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
        look.letter = name.left(length).toUpper();
    }
    return look;
}

} // namespace tavoro

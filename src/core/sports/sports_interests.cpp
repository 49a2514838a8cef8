/*
 * Keeps a bounded history of watched fixtures and resets, and derives from it what the user
 * follows. record, reset and mergedWith leave the object as it is and return a new value, so the
 * caller has to keep the result; encode and decode turn that value into text and back. follows
 * does the interpreting: it leaves out watches that are too old or not later than a matching
 * reset, then treats something as followed once two different fixtures, or two different opponents
 * for a team, remain.
 */
#include "sports_interests.h"

#include "core/models/json_write.h"
#include "core/models/whole_number.h"
#include "framework/utf8_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

// sportFromWire searches this list, so a sport missing here could be written but not read back.
constexpr SportKind kSports[] = {SportKind::football, SportKind::formula1, SportKind::nba,    SportKind::nhl,
                                 SportKind::nfl,      SportKind::ufc,      SportKind::tennis, SportKind::cricket};

// Reads numbers and booleans as text too, with whole numbers written exactly. Null, arrays and
// objects give an empty text, which fromJson rejects for a fixture key or a reset key.
QString textOf(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        if (const auto n = jsonExactWholeNumber(v))
            return QString::number(*n);
        return QString::number(v.toDouble());
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// The time latest seen per sub-key of a key.
template<typename K>
using CountTable = QHash<K, QHash<QString, qint64>>;

// Repeats of a sub-key leave one entry with the latest time, so watching the same fixture twice
// does not count double.
template<typename K>
void count(CountTable<K> &table, const K &key, const QString &sub, qint64 at)
{
    auto &subs = table[key];
    const auto it = subs.constFind(sub);
    // An older or equal time changes nothing: 100 followed by 50 stays 100.
    if (it != subs.constEnd() && *it >= at)
        return;
    subs.insert(sub, at);
}

// One sub-key is not enough. A sport or competition needs two fixtures; a team needs two
// opponents.
template<typename K>
QSet<K> followedOf(const CountTable<K> &table)
{
    QSet<K> out;
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.value().size() > 1)
            out.insert(it.key());
    return out;
}

// Sums the freshness of a key's entries: one from now and one from 45 days ago give 1 + 0.5 = 1.5.
// Keys with a single entry get a weight as well, though they are not followed.
template<typename K>
QHash<K, double> weightsOf(const CountTable<K> &table, qint64 nowMs)
{
    QHash<K, double> out;
    for (auto it = table.begin(); it != table.end(); ++it) {
        double sum = 0;
        for (const qint64 at : it.value())
            sum += sportsInterestFreshness(at, nowMs);
        out.insert(it.key(), sum);
    }
    return out;
}

// Resets expire with the watches they could hide: record and mergedWith drop watches up to the
// same cutoff. A mute that follows derived from such a reset ends with it.
QList<SportsInterestReset> recentResets(const QList<SportsInterestReset> &resets, qint64 cutoff)
{
    QList<SportsInterestReset> out;
    for (const SportsInterestReset &r : resets)
        if (r.atMs > cutoff)
            out.append(r);
    return out;
}

} // namespace

// encode stores these names and decode matches them exactly, so changing one makes stored watches
// of that sport unreadable.
QString sportWireName(SportKind sport)
{
    switch (sport) {
    case SportKind::football: return QStringLiteral("football");
    case SportKind::formula1: return QStringLiteral("formula1");
    case SportKind::nba: return QStringLiteral("nba");
    case SportKind::nhl: return QStringLiteral("nhl");
    case SportKind::nfl: return QStringLiteral("nfl");
    case SportKind::ufc: return QStringLiteral("ufc");
    case SportKind::tennis: return QStringLiteral("tennis");
    case SportKind::cricket: return QStringLiteral("cricket");
    }
    return {};
}

std::optional<SportKind> sportFromWire(const QString &text)
{
    for (const SportKind s : kSports)
        if (sportWireName(s) == text)
            return s;
    return std::nullopt;
}

QString interestLevelWireName(SportsInterestLevel level)
{
    switch (level) {
    case SportsInterestLevel::sport: return QStringLiteral("s");
    case SportsInterestLevel::competition: return QStringLiteral("c");
    case SportsInterestLevel::team: return QStringLiteral("t");
    }
    return {};
}

std::optional<SportsInterestLevel> interestLevelFromWire(const QString &text)
{
    for (const auto l : {SportsInterestLevel::sport, SportsInterestLevel::competition, SportsInterestLevel::team})
        if (interestLevelWireName(l) == text)
            return l;
    return std::nullopt;
}

// Trims the ends, reduces inner white space to single spaces and lowers the case: "  Team   A "
// becomes "team a".
QString sportsInterestKey(const QString &text)
{
    return text.simplified().toLower();
}

double sportsInterestFreshness(qint64 atMs, qint64 nowMs)
{
    // Whole minutes only; the part minute is cut off. A time in the future gives a negative age,
    // which is raised to 0 and so counts as fully fresh.
    const qint64 minutes = (nowMs - atMs) / 60000;
    const double days = std::max<double>(0, double(minutes) / 1440.0);
    // The value halves every 45 days: 0.5 after 45 and 0.25 after 90.
    return std::pow(0.5, days / 45.0);
}

QJsonValue SportsWatch::toJson() const
{
    return QJsonObject{{"s", sportWireName(sport)},
                       {"c", competition},
                       {"t", QJsonArray::fromStringList(teams)},
                       {"f", fixtureKey},
                       {"a", atMs}};
}

std::optional<SportsWatch> SportsWatch::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const auto sport = sportFromWire(textOf(o.value("s")));
    const auto at = wholenumber::jsonInteger(o.value("a"));
    const QString fixtureKey = textOf(o.value("f"));
    // Sport, time and fixture key are required. A missing competition becomes an empty text and
    // missing teams an empty list.
    if (!sport || !at || fixtureKey.isEmpty())
        return std::nullopt;
    SportsWatch w{*sport, textOf(o.value("c")), {}, fixtureKey, *at};
    // Blank team names are skipped, as follows would otherwise count them as a team or an
    // opponent. Other names keep their spaces.
    if (o.value("t").isArray())
        for (const QJsonValue &t : o.value("t").toArray())
            if (const QString text = textOf(t); !text.trimmed().isEmpty())
                w.teams.append(text);
    return w;
}

QJsonValue SportsInterestReset::toJson() const
{
    return QJsonObject{{"l", interestLevelWireName(level)}, {"k", key}, {"a", atMs}};
}

std::optional<SportsInterestReset> SportsInterestReset::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const auto level = interestLevelFromWire(textOf(o.value("l")));
    const QString key = textOf(o.value("k"));
    const auto at = wholenumber::jsonInteger(o.value("a"));
    if (!level || key.isEmpty() || !at)
        return std::nullopt;
    return SportsInterestReset{*level, key, *at};
}

// Bad input does not fail: blank text, unparsable text or anything but an object gives an empty
// history, and a bad entry is skipped without losing its neighbours. The order of the text is
// kept, and neither the age window nor the size limit is applied here.
SportsInterests SportsInterests::decode(const QString &text)
{
    SportsInterests value;
    if (text.trimmed().isEmpty())
        return value;
    const QJsonDocument doc = fw::parseJsonData(text.toUtf8());
    if (!doc.isObject())
        return value;
    const QJsonObject o = doc.object();
    if (o.value("w").isArray())
        for (const QJsonValue &v : o.value("w").toArray())
            if (auto w = SportsWatch::fromJson(v))
                value.m_watches.append(std::move(*w));
    if (o.value("r").isArray())
        for (const QJsonValue &v : o.value("r").toArray())
            if (auto r = SportsInterestReset::fromJson(v))
                value.m_resets.append(std::move(*r));
    return value;
}

// Built by hand because QJsonObject sorts its members by key. The quotes round the texts come from
// appendJsonString, while times are written as bare numbers.
QString SportsInterests::encode() const
{
    // members in a fixed order: "s", "c", "t", "f", "a" and "l", "k", "a"
    QByteArray out("{\"w\":[");
    for (qsizetype i = 0; i < m_watches.size(); ++i) {
        const SportsWatch &w = m_watches[i];
        if (i > 0)
            out.append(',');
        out.append("{\"s\":");
        appendJsonString(out, sportWireName(w.sport));
        out.append(",\"c\":");
        appendJsonString(out, w.competition);
        out.append(",\"t\":[");
        for (qsizetype t = 0; t < w.teams.size(); ++t) {
            if (t > 0)
                out.append(',');
            appendJsonString(out, w.teams[t]);
        }
        out.append("],\"f\":");
        appendJsonString(out, w.fixtureKey);
        out.append(",\"a\":").append(QByteArray::number(w.atMs)).append('}');
    }
    out.append("],\"r\":[");
    for (qsizetype i = 0; i < m_resets.size(); ++i) {
        const SportsInterestReset &r = m_resets[i];
        if (i > 0)
            out.append(',');
        out.append("{\"l\":");
        appendJsonString(out, interestLevelWireName(r.level));
        out.append(",\"k\":");
        appendJsonString(out, r.key);
        out.append(",\"a\":").append(QByteArray::number(r.atMs)).append('}');
    }
    out.append("]}");
    return QString::fromUtf8(out);
}

SportsInterests SportsInterests::record(const SportsWatch &watch) const
{
    // The window is measured from the new watch, not from the clock, so the result depends on the
    // arguments and the history alone.
    const qint64 cutoff = watch.atMs - kWatchWindowMs;
    SportsInterests out;
    out.m_watches.append(watch);
    // An earlier watch of the same fixture is left out, so watching it again moves it to the front
    // with its new time.
    for (const SportsWatch &w : m_watches)
        if (w.fixtureKey != watch.fixtureKey && w.atMs > cutoff)
            out.m_watches.append(w);
    // Cuts from the end, which holds the oldest watches as long as they are recorded in time
    // order.
    if (out.m_watches.size() > kMaxWatches)
        out.m_watches.resize(kMaxWatches);
    out.m_resets = recentResets(m_resets, cutoff);
    return out;
}

// Leaves the watches in place, since follows ignores the affected ones by comparing times. The key
// is stored as given, while follows looks up competitions and teams in the form of
// sportsInterestKey, so it has to arrive in that form.
SportsInterests SportsInterests::reset(SportsInterestLevel level, const QString &key, qint64 atMs) const
{
    SportsInterests out;
    out.m_watches = m_watches;
    const SportsInterestReset added{level, key, atMs};
    out.m_resets.append(added);
    // One reset per id remains, and the new one wins even if its time is earlier.
    for (const SportsInterestReset &r : m_resets)
        if (r.id() != added.id())
            out.m_resets.append(r);
    return out;
}

// Joins both histories by fixture key and by reset id. The later time wins, and on a tie the entry
// of this object stays because it is visited first.
SportsInterests SportsInterests::mergedWith(const SportsInterests &other) const
{
    QList<SportsWatch> watches;
    QHash<QString, qsizetype> watchAt;
    QList<SportsInterestReset> resets;
    QHash<QString, qsizetype> resetAt;
    for (const SportsInterests *side : {this, &other}) {
        for (const SportsWatch &w : side->m_watches) {
            const auto it = watchAt.constFind(w.fixtureKey);
            if (it == watchAt.constEnd()) {
                watchAt.insert(w.fixtureKey, watches.size());
                watches.append(w);
            } else if (w.atMs > watches[*it].atMs) {
                watches[*it] = w;
            }
        }
        for (const SportsInterestReset &r : side->m_resets) {
            const auto it = resetAt.constFind(r.id());
            if (it == resetAt.constEnd()) {
                resetAt.insert(r.id(), resets.size());
                resets.append(r);
            } else if (r.atMs > resets[*it].atMs) {
                resets[*it] = r;
            }
        }
    }
    SportsInterests out;
    // Without watches there is no newest time to measure the window from, so the resets are all
    // kept.
    if (watches.isEmpty()) {
        out.m_resets = resets;
        return out;
    }
    // Newest first is needed twice below: the front gives the cutoff, and the size limit then
    // drops the oldest watches.
    std::stable_sort(watches.begin(), watches.end(), [](const SportsWatch &a, const SportsWatch &b) { return a.atMs > b.atMs; });
    const qint64 cutoff = watches.front().atMs - kWatchWindowMs;
    for (const SportsWatch &w : watches)
        if (w.atMs > cutoff && out.m_watches.size() < kMaxWatches)
            out.m_watches.append(w);
    out.m_resets = recentResets(resets, cutoff);
    return out;
}

SportsFollows SportsInterests::follows(qint64 nowMs) const
{
    const qint64 cutoff = nowMs - kWatchWindowMs;
    QHash<QString, qint64> resetAt;
    for (const SportsInterestReset &r : m_resets)
        resetAt.insert(r.id(), r.atMs);
    // Gives the reset time for an id made of the level letter, a colon and the key, such as
    // "s:nba"; none when there was no such reset.
    const auto resetOf = [&resetAt](const QString &id) -> std::optional<qint64> {
        const auto it = resetAt.constFind(id);
        return it == resetAt.constEnd() ? std::nullopt : std::optional<qint64>(*it);
    };
    CountTable<SportKind> sports;
    CountTable<QString> competitions;
    CountTable<QString> teams;
    for (const SportsWatch &w : m_watches) {
        // A watch exactly at the cutoff still counts here.
        if (w.atMs < cutoff)
            continue;
        // A sport reset hides the watch at all three levels. A watch at the very moment of the
        // reset is hidden too; it has to be later to count.
        if (const auto r = resetOf(QStringLiteral("s:") + sportWireName(w.sport)); r && !(w.atMs > *r))
            continue;
        const QString c = sportsInterestKey(w.competition);
        const auto cr = c.isEmpty() ? std::nullopt : resetOf(QStringLiteral("c:") + c);
        // A competition reset hides the watch from its sport and competition, but the teams below
        // are still counted. A watch without a competition counts for the sport alone.
        if (c.isEmpty() || !cr || w.atMs > *cr) {
            count(sports, w.sport, w.fixtureKey, w.atMs);
            if (!c.isEmpty())
                count(competitions, c, w.fixtureKey, w.atMs);
        }
        for (const QString &team : w.teams) {
            const QString t = sportsInterestKey(team);
            if (const auto tr = resetOf(QStringLiteral("t:") + t); tr && !(w.atMs > *tr))
                continue;
            // The first other team serves as the sub-key, with the fixture key as fallback. Team a
            // against b twice gives one sub-key and no follow; a against b and then c gives two,
            // so a is followed. With no other team named, separate fixtures count instead.
            QString sub = w.fixtureKey;
            for (const QString &otherTeam : w.teams)
                if (const QString o = sportsInterestKey(otherTeam); o != t) {
                    sub = o;
                    break;
                }
            count(teams, t, sub, w.atMs);
        }
    }
    SportsFollows f;
    f.sports = followedOf(sports);
    f.competitions = followedOf(competitions);
    f.teams = followedOf(teams);
    // Also takes in sports known through a followed competition or team. A competition reset can
    // leave the sport short of two fixtures while a team in it still has two opponents.
    f.sportsWithFollows = f.sports;
    for (const SportsWatch &w : m_watches) {
        bool named = f.competitions.contains(sportsInterestKey(w.competition));
        for (const QString &team : w.teams)
            named = named || f.teams.contains(sportsInterestKey(team));
        if (named)
            f.sportsWithFollows.insert(w.sport);
    }
    for (const SportsInterestReset &r : m_resets) {
        // A reset competition stays muted until it is followed again, which takes two later
        // fixtures.
        if (r.level == SportsInterestLevel::competition && !f.competitions.contains(r.key))
            f.mutedCompetitions.insert(r.key);
        if (r.level != SportsInterestLevel::sport)
            continue;
        const auto sport = sportFromWire(r.key);
        if (!sport)
            continue;
        // For a sport a single later watch inside the window is enough to lift the mute.
        const bool watchedSince = std::any_of(m_watches.begin(), m_watches.end(), [&](const SportsWatch &w) {
            return w.sport == *sport && w.atMs > r.atMs && !(w.atMs < cutoff);
        });
        if (!watchedSince)
            f.mutedSports.insert(*sport);
    }
    // The weights come from the same tables as the follows, so watches hidden by a reset or by age
    // add nothing.
    f.sportWeights = weightsOf(sports, nowMs);
    f.competitionWeights = weightsOf(competitions, nowMs);
    f.teamWeights = weightsOf(teams, nowMs);
    return f;
}

} // namespace tavoro

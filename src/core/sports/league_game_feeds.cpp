/*
 * Sorts live channels into the feeds that may carry each fixture. A caller can first thin the list
 * with leagueSearchChannels; resolveLeagueGameFeeds then builds a LeagueMatcher, whose constructor
 * turns channel names into word-indexed labels, and queries it fixture by fixture. Events come
 * first, then per-match networks, team channels and alternates, and a set of placed stream ids
 * passes through them in that order, so an earlier list takes a channel from a later one. The
 * matcher's caches last for one call.
 */
#include "league_game_feeds.h"

#include "competition_channel_index.h"
#include "core/catalog/channel_brand_match.h"
#include "core/catalog/live_channel_title.h"
#include "core/models/title_normalization.h"
#include "sports_folded_text.h"
#include "sports_match.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>

namespace tavoro {

namespace {

// A channel that can name a game, by its place in the matcher's channel list.
struct GameLabel {
    qsizetype at;
    // The key has a space added at both ends, so a search for " word " also finds the first and
    // last words and never a part of a longer one.
    QString paddedName;
    std::optional<QDate> day;
};

QString leagueTextKey(const LeagueMatcherSpec &spec, const QString &text)
{
    // Side words and channel names must both pass through here with the same spec, or an accented
    // name folded on one side would fail to equal the other.
    return spec.folded ? sportsFoldedKey(text) : normalizeForComparison(text);
}

// The word a side goes by: the last word of its short name's key, else of its name's.
QString sideWord(const LeagueMatcherSpec &spec, const QString &name, const QString &shortName)
{
    // "Springfield Comets" without a short name gives "comets". A key without a space is returned
    // whole, and an empty key stays empty, which makes resolveLeagueGameFeeds skip the fixture.
    const QString key = leagueTextKey(spec, shortName.trimmed().isEmpty() ? name : shortName);
    const qsizetype space = key.lastIndexOf(u' ');
    return space < 0 ? key : key.mid(space + 1);
}

// "comet" also names a channel that says "Comets": " word " or " words " in the padded text,
// found without building either.
bool namesWord(QStringView padded, QStringView word)
{
    if (word.isEmpty())
        return false;
    // In " comets v hawks " the word "comet" is found at 1 and ends at 6; position 6 holds "s" and
    // 7 a space, so it counts. A hit inside a longer word moves the search on by one character.
    for (qsizetype at = padded.indexOf(word); at >= 0; at = padded.indexOf(word, at + 1)) {
        if (at == 0 || padded[at - 1] != u' ')
            continue;
        const qsizetype end = at + word.size();
        if (end < padded.size() && padded[end] == u' ')
            return true;
        if (end + 1 < padded.size() && padded[end] == u's' && padded[end + 1] == u' ')
            return true;
    }
    return false;
}

std::optional<QDate> dateInName(const QString &name)
{
    // Month and day become offsets from the first of January: month 02 with day 30 is one month
    // and 29 days on, so the 2nd of March in a common year.
    static const QRegularExpression kDate(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch m = kDate.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    // an out-of-range month or day moves the date on, as calendar arithmetic does
    return QDate(m.captured(1).toInt(), 1, 1).addMonths(m.captured(2).toInt() - 1).addDays(m.captured(3).toInt() - 1);
}

QString withoutMarker(const QString &name)
{
    static const QRegularExpression kOpening(QStringLiteral("^\\s*\\|?\\s*[A-Za-z]{2,4}\\s*\\|\\s*"));
    QString out = name;
    out.remove(kOpening);
    return out.trimmed();
}

// Channels written "USA | Arena 1" are looked up as "|US| Arena 1" (the brand matcher's marker).
QList<StreamItem> withUsMarker(const QList<StreamItem> &channels)
{
    static const QRegularExpression kUsa(QStringLiteral("^\\s*\\|?\\s*USA\\s*\\|\\s*"), QRegularExpression::CaseInsensitiveOption);
    QList<StreamItem> out;
    for (const StreamItem &c : channels) {
        const QRegularExpressionMatch m = kUsa.match(c.name);
        if (!m.hasMatch()) {
            out.append(c);
            continue;
        }
        // Three fields are filled in the copy, enough to match it by brand; feedsOf swaps it for
        // the full record by stream id.
        StreamItem marked;
        marked.streamId = c.streamId;
        marked.categoryId = c.categoryId;
        marked.name = QStringLiteral("|US| ") + c.name.mid(m.capturedEnd());
        out.append(marked);
    }
    return out;
}

// keyOf gives a channel's brand group key (the matcher keeps them per channel).
QList<BroadcasterFeed> groupFeeds(const QList<StreamItem> &channels, const std::function<QString(const QString &)> &labelOf,
                                  const std::function<QString(const StreamItem &)> &keyOf)
{
    QStringList order;
    QHash<QString, QList<StreamItem>> groups;
    for (const StreamItem &c : channels) {
        const QString key = keyOf(c);
        if (!groups.contains(key))
            order.append(key);
        groups[key].append(c);
    }
    QList<BroadcasterFeed> out;
    for (const QString &key : order) {
        const QList<StreamItem> &group = groups[key];
        const QString label = labelOf(group.front().name);
        out.append({label, label, std::nullopt, group});
    }
    return out;
}

bool speaks(const BroadcasterFeed &feed, const QString &language)
{
    const QString name = feed.primary().name;
    QStringList tags = liveChannelScopeTags(name) + liveChannelCountryTags(name);
    for (const QString &w : normalizeForComparison(name).split(u' ', Qt::SkipEmptyParts))
        if (w.size() == 2)
            tags.append(w);
    for (const QString &tag : tags)
        if (tag == language || marketSpeaks(tag, language))
            return true;
    return false;
}

QList<BroadcasterFeed> orderByLanguage(const QList<BroadcasterFeed> &feeds, const std::optional<QString> &language)
{
    if (!language || feeds.size() < 2)
        return feeds;
    QList<BroadcasterFeed> first;
    QList<BroadcasterFeed> rest;
    for (const BroadcasterFeed &f : feeds)
        (speaks(f, *language) ? first : rest).append(f);
    return first + rest;
}

// A channel is placed once per game: later lists keep what earlier ones left.
QList<BroadcasterFeed> fresh(const QList<BroadcasterFeed> &feeds, QSet<qint64> &placed)
{
    // With nothing placed yet, feeds holding streams 1, 2 and 2, 3 come out as 1, 2 and 3. Ids are
    // recorded after the feed has been filtered, so a later feed sees them and the feed itself
    // does not.
    QList<BroadcasterFeed> out;
    for (const BroadcasterFeed &f : feeds) {
        QList<StreamItem> kept;
        for (const StreamItem &s : f.streams)
            if (!placed.contains(s.streamId))
                kept.append(s);
        if (kept.isEmpty())
            continue;
        for (const StreamItem &s : kept)
            placed.insert(s.streamId);
        out.append(kept.size() == f.streams.size() ? f : f.withStreams(std::move(kept)));
    }
    return out;
}

// Answers the per-fixture questions of one job. It keeps references to the spec, category names
// and channels, which must outlive it and stay unchanged, since labels refer to channels by
// position. Some const methods fill caches, so one matcher must not be used from two threads at
// once.
class LeagueMatcher {
public:
    LeagueMatcher(const LeagueMatcherSpec &spec, const SportsCategoryNames &categoryNames, const QList<StreamItem> &channels,
                  const QList<SportsFixture> &fixtures)
        : m_spec(spec), m_categoryNames(categoryNames), m_channels(channels)
    {
        m_lower.reserve(channels.size());
        QList<GameLabel> leagueLabels;
        for (qsizetype i = 0; i < channels.size(); ++i) {
            const StreamItem &c = channels[i];
            m_lower.append(c.name.toLower());
            const auto label = [&] { return GameLabel{i, u' ' + leagueTextKey(spec, c.name) + u' ', dateInName(c.name)}; };
            if (hasKickoffTime(c.name)) {
                m_labels.append(label());
                continue;
            }
            const QString &lower = m_lower[i];
            // The plain contains is a cheap first pass; the padded test below then wants a whole
            // word. For "nba", "WNBA TV" passes the first and fails the second.
            const QString word = lower.contains(spec.word) ? spec.word
                                 : (!spec.labelWord.isEmpty() && lower.contains(spec.labelWord)) ? spec.labelWord
                                                                                                 : QString();
            if (word.isEmpty())
                continue;
            GameLabel l = label();
            if (l.paddedName.contains(u' ' + word + u' '))
                leagueLabels.append(std::move(l));
        }
        // event labels first, then the league's: a game takes them in that order
        m_eventCount = m_labels.size();
        // Ids below m_eventCount are event labels and the rest league labels. The count has to be
        // taken before this append, as teamChannelsFor tells the two apart by it.
        m_labels += leagueLabels;
        for (qsizetype id = 0; id < m_labels.size(); ++id)
            for (const QStringView w : QStringView(m_labels[id].paddedName).split(u' ', Qt::SkipEmptyParts)) {
                // "comets" is filed under itself and under "comet", so a side word in the singular
                // finds a plural name. Ids are visited in rising order, which keeps the lists
                // sorted for eventsFor.
                indexWord(w.toString(), id);
                if (w.size() > 1 && w.endsWith(u's'))
                    indexWord(w.chopped(1).toString(), id);
            }
        // Side words of all fixtures go in one set: a channel about any game of the request is
        // then too specific to be a league-wide alternate.
        for (const SportsFixture &f : fixtures)
            for (const QString &w : {sideWord(spec, f.home, f.homeShort), sideWord(spec, f.away, f.awayShort)})
                if (!w.isEmpty())
                    m_fixtureWords.insert(w);
    }

    QList<StreamItem> carrying(const QString &word) const
    {
        QList<StreamItem> out;
        for (qsizetype i = 0; i < m_channels.size(); ++i)
            if (m_lower[i].contains(word))
                out.append(m_channels[i]);
        return out;
    }

    QList<BroadcasterFeed> feedsOf(const SportsBroadcaster &b)
    {
        const QString key = sportsBrandFeedKey(b.brand, b.scope);
        if (const auto it = m_brandFeeds.constFind(key); it != m_brandFeeds.constEnd())
            return *it;
        const QList<StreamItem> carried = carrying(leagueBrandWord(b.brand));
        // Positions by stream id, to get from a resolved stream back to the record in carried.
        // With a repeated id the last position wins.
        QHash<qint64, qsizetype> byId;
        for (qsizetype i = 0; i < carried.size(); ++i)
            byId.insert(carried[i].streamId, i);
        QList<BroadcasterFeed> out;
        for (const BroadcasterFeed &f : resolveBroadcasterFeeds(b.brand, m_categoryNames, withUsMarker(carried), b.scope, false)) {
            // the playlist's own channel records, not the marked copies
            QList<StreamItem> streams;
            for (const StreamItem &s : f.streams) {
                const auto at = byId.constFind(s.streamId);
                streams.append(at == byId.constEnd() ? s : carried[*at]);
            }
            out.append(f.withStreams(std::move(streams)));
        }
        m_brandFeeds.insert(key, out);
        return out;
    }

    bool isGameSpecific(const StreamItem &c) const
    {
        if (hasKickoffTime(c.name))
            return true;
        const QString &padded = paddedOf(c);
        for (const QStringView w : QStringView(padded).split(u' ', Qt::SkipEmptyParts))
            if (m_fixtureWords.contains(w.toString()) || (w.size() > 1 && w.endsWith(u's') && m_fixtureWords.contains(w.chopped(1).toString())))
                return true;
        return false;
    }

    // One game-specific stream removes the whole feed, even if its other streams are general. The
    // result does not depend on a single fixture, so resolveLeagueGameFeeds asks for it once.
    QList<BroadcasterFeed> leagueFeeds()
    {
        CompetitionChannelIndex index(carrying(m_spec.word));
        QList<BroadcasterFeed> out;
        for (const BroadcasterFeed &f : index.feedsFor(m_spec.code)) {
            bool specific = false;
            for (const StreamItem &s : f.streams)
                specific = specific || isGameSpecific(s);
            if (!specific)
                out.append(f);
        }
        return out;
    }

    QList<BroadcasterFeed> eventsFor(const QString &home, const QString &away, const QDateTime &kickoff) const
    {
        // The day is the UTC one while a channel may give a local date, and the test below leaves
        // a margin of one day: for the 10th, labels of the 9th to the 11th pass and one of the 8th
        // does not.
        const QDate day = kickoff.toUTC().date();
        // the labels naming both sides, in label order
        const QList<qsizetype> homeLabels = m_labelsByWord.value(home);
        const QList<qsizetype> awayLabels = m_labelsByWord.value(away);
        QList<qsizetype> both;
        // set_intersection needs both inputs sorted, which holds because ids were indexed in
        // rising order: 1, 4, 7 and 4, 7, 9 give 4, 7. The result stays sorted, so event labels
        // still precede league labels.
        std::set_intersection(homeLabels.begin(), homeLabels.end(), awayLabels.begin(), awayLabels.end(), std::back_inserter(both));
        QList<StreamItem> taken;
        for (const qsizetype id : both) {
            const GameLabel &l = m_labels[id];
            bool rejected = false;
            for (const QString &w : m_spec.rejecting)
                rejected = rejected || l.paddedName.contains(w);
            if (rejected || (l.day && std::abs(day.daysTo(*l.day)) > 1))
                continue;
            taken.append(m_channels[l.at]);
        }
        return groupFeeds(taken, &leagueEventLabel, [this](const StreamItem &c) { return brandKeyOf(c); });
    }

    QList<BroadcasterFeed> teamChannelsFor(const QString &word) const
    {
        QList<StreamItem> taken;
        for (const qsizetype id : m_labelsByWord.value(word))
            if (id >= m_eventCount)
                taken.append(m_channels[m_labels[id].at]);
        return groupFeeds(taken, &withoutMarker, [this](const StreamItem &c) { return brandKeyOf(c); });
    }

    QList<BroadcasterFeed> networkFeeds(const QList<BroadcasterFeed> &feeds, const QString &home, const QString &away) const
    {
        QList<BroadcasterFeed> rest;
        for (const BroadcasterFeed &f : feeds) {
            // A feed is dropped when every stream has a clock time and none names a side. One
            // stream without a clock time is enough to keep it.
            bool allClock = !f.streams.isEmpty();
            bool namesSide = false;
            for (const StreamItem &s : f.streams) {
                allClock = allClock && hasKickoffTime(s.name);
                const QString &padded = paddedOf(s);
                namesSide = namesSide || namesWord(padded, home) || namesWord(padded, away);
            }
            // a feed of event channels about other games
            if (f.streams.isEmpty() || (allClock && !namesSide))
                continue;
            rest.append(f);
        }
        // A feed labelled like its brand beats the brand's variants: with "Arena" and "Arena 2" of
        // brand "Arena" left, "Arena" alone is returned. Without such a feed all of them are.
        QList<BroadcasterFeed> main;
        for (const BroadcasterFeed &f : rest)
            if (f.label.trimmed().toLower() == f.brand.trimmed().toLower())
                main.append(f);
        return main.isEmpty() ? rest : main;
    }

private:
    void indexWord(const QString &word, qsizetype id)
    {
        QList<qsizetype> &ids = m_labelsByWord[word];
        // labels come in order: a label's second mention of a word is the list's last entry
        if (ids.isEmpty() || ids.back() != id)
            ids.append(id);
    }
    // A channel's brand group key, made once per channel and job.
    QString brandKeyOf(const StreamItem &c) const
    {
        auto it = m_brandKeys.constFind(c.streamId);
        if (it == m_brandKeys.constEnd())
            it = m_brandKeys.insert(c.streamId, brandmatch::singularSport(channelBrandKey(c.name)));
        return *it;
    }
    // A channel's padded comparison text, made once per channel and job.
    const QString &paddedOf(const StreamItem &c) const
    {
        // The reference points into the hash and a later insertion may move its entries, so use it
        // up before asking for another channel.
        auto it = m_padded.constFind(c.streamId);
        if (it == m_padded.constEnd())
            it = m_padded.insert(c.streamId, u' ' + leagueTextKey(m_spec, c.name) + u' ');
        return *it;
    }

    const LeagueMatcherSpec &m_spec;
    const SportsCategoryNames &m_categoryNames;
    const QList<StreamItem> &m_channels;
    QStringList m_lower;
    QList<GameLabel> m_labels;
    qsizetype m_eventCount{0};
    // each word of the labels (and its singular when it ends in "s") to the labels holding it
    QHash<QString, QList<qsizetype>> m_labelsByWord;
    QSet<QString> m_fixtureWords;
    QHash<QString, QList<BroadcasterFeed>> m_brandFeeds;
    mutable QHash<qint64, QString> m_padded;
    mutable QHash<qint64, QString> m_brandKeys;
};

// The added spaces make a plain contains act as a whole-word test: " nba " is not found in " wnba
// tv ".
QStringList padEach(std::initializer_list<const char *> words)
{
    QStringList out;
    for (const char *w : words)
        out.append(u' ' + QString::fromLatin1(w) + u' ');
    return out;
}

} // namespace

// The two closing flags are folded and teamChannels. Both are bool, so a swap would compile and
// quietly exchange accent folding with team channels.
std::optional<LeagueMatcherSpec> leagueMatcherSpec(SportKind sport)
{
    switch (sport) {
    case SportKind::nba: return LeagueMatcherSpec{"NBA", "nba", {}, {}, false, true};
    case SportKind::nfl:
        return LeagueMatcherSpec{"NFL", "nfl", {}, padEach({"nba", "nhl", "cfl", "ufl", "mlb", "mls", "ncaa", "wnba"}), false, true};
    case SportKind::nhl: return LeagueMatcherSpec{"NHL", "nhl", {}, padEach({"nba", "nfl", "mlb", "mls", "ncaa", "wnba"}), false, true};
    case SportKind::tennis:
        return LeagueMatcherSpec{"ATP", "atp", "tennis", padEach({"wta", "itf", "padel", "ufc", "nba", "nfl", "nhl", "mlb"}), true, false};
    case SportKind::ufc:
        return LeagueMatcherSpec{"UFC", "ufc", {},
                                 padEach({"pfl", "bellator", "one championship", "ksw", "cage warriors", "boxing", "boxe", "nba", "nfl",
                                          "nhl", "mlb"}),
                                 true, false};
    default: return std::nullopt;
    }
}

QString leagueBrandWord(const QString &brand)
{
    // Any run of other characters breaks the name, accented letters included: "Élan TV" gives
    // "lan", which is still found inside the lower-cased channel name. A brand without a letter
    // from a to z or a digit falls back to the whole trimmed name.
    static const QRegularExpression kBreak(QStringLiteral("[^a-z0-9]+"));
    const QString lower = brand.toLower();
    for (const QString &piece : lower.split(kBreak, Qt::SkipEmptyParts))
        return piece;
    return lower.trimmed();
}

QString leagueEventLabel(const QString &name)
{
    // "US | Arena 3 | 19:30" skips "US" as too short and returns "Arena 3". A name opening with a
    // bar leaves the loop at its first usable piece, and the whole name is used below, so its
    // marker stays on.
    for (const QString &raw : name.split(u'|')) {
        const QString piece = raw.trimmed();
        if (piece.size() >= 4 && !hasKickoffTime(piece)) {
            if (!name.trimmed().startsWith(u'|'))
                return piece;
            break;
        }
    }
    static const QRegularExpression kBracketTail(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
    QString out = name;
    const QRegularExpressionMatch m = kBracketTail.match(out);
    if (m.hasMatch())
        out.remove(m.capturedStart(), m.capturedLength());
    return out.trimmed();
}

// Covers both per-match and other broadcasters, because feedsOf is asked for both. A new search in
// the matcher needs its word added here, or this narrowing drops its channels before the matcher
// sees them.
QStringList leagueSearchWords(const LeagueMatcherSpec &spec, const QList<SportsFixture> &fixtures)
{
    QStringList out{spec.word};
    if (!spec.labelWord.isEmpty())
        out.append(spec.labelWord);
    for (const SportsFixture &f : fixtures)
        for (const SportsBroadcaster &b : f.broadcasters)
            if (const QString w = leagueBrandWord(b.brand); !out.contains(w))
                out.append(w);
    // Every name contains the empty string, so a blank brand left in the list would keep all
    // channels.
    out.removeAll(QString());
    return out;
}

QList<StreamItem> leagueSearchChannels(const LeagueMatcherSpec &spec, const QList<StreamItem> &channels, const QList<SportsFixture> &fixtures)
{
    const QStringList words = leagueSearchWords(spec, fixtures);
    QList<StreamItem> out;
    // one buffer for every name's lower-cased form: 100,000 names, no allocation each
    QString lower;
    for (const StreamItem &c : channels) {
        bool keep = hasKickoffTime(c.name);
        if (!keep) {
            // One character is written for each one read, so sizing the buffer to the name first
            // keeps the write pointer inside it. ASCII capitals lie 32 below their small letters:
            // "A" is 65 and "a" 97.
            lower.resize(c.name.size());
            QChar *to = lower.data();
            for (const QChar ch : c.name)
                *to++ = ch.unicode() < 128 ? QChar(ch.unicode() >= 'A' && ch.unicode() <= 'Z' ? ch.unicode() + 32 : ch.unicode()) : ch.toLower();
        }
        // When the clock time already decided, the buffer may still hold an earlier name, and the
        // test of keep stops the loop before reading it.
        for (qsizetype i = 0; !keep && i < words.size(); ++i)
            keep = QStringView(lower).contains(words[i]);
        if (keep)
            out.append(c);
    }
    return out;
}

QHash<QString, LeagueGameFeeds> resolveLeagueGameFeeds(const LeagueMatcherSpec &spec, const SportsCategoryNames &categoryNames,
                                                       const QList<StreamItem> &channels, const QList<SportsFixture> &fixtures,
                                                       const std::optional<QString> &language)
{
    QHash<QString, LeagueGameFeeds> out;
    if (fixtures.isEmpty())
        return out;
    LeagueMatcher matcher(spec, categoryNames, channels, fixtures);
    const QList<BroadcasterFeed> league = matcher.leagueFeeds();
    for (const SportsFixture &f : fixtures) {
        const QString home = sideWord(spec, f.home, f.homeShort);
        const QString away = sideWord(spec, f.away, f.awayShort);
        if (home.isEmpty() || away.isEmpty())
            continue;
        // A new set per fixture: a channel may serve several games but is placed once in each.
        QSet<qint64> placed;
        const QList<BroadcasterFeed> events = fresh(orderByLanguage(matcher.eventsFor(home, away, f.kickoff), language), placed);
        QList<BroadcasterFeed> network;
        for (const SportsBroadcaster &b : f.broadcasters)
            if (b.perMatch)
                network += matcher.networkFeeds(matcher.feedsOf(b), home, away);
        network = fresh(network, placed);
        QList<BroadcasterFeed> teams;
        if (spec.teamChannels)
            teams = fresh(matcher.teamChannelsFor(home) + matcher.teamChannelsFor(away), placed);
        QList<BroadcasterFeed> alternates;
        for (const SportsBroadcaster &b : f.broadcasters)
            if (!b.perMatch)
                alternates += matcher.feedsOf(b);
        alternates = fresh(alternates + league, placed);
        // LeagueGameFeeds declares alternates before feeds, and both have one type, so a swapped
        // order here would compile and offer the alternates as the main feeds.
        LeagueGameFeeds entry{alternates, events + network + teams};
        if (!entry.feeds.isEmpty() || !entry.alternates.isEmpty())
            out.insert(f.id, std::move(entry));
    }
    return out;
}

} // namespace tavoro

/*
 * Finds live channels by the whole words of their cleaned titles and returns them as feeds grouped
 * by brand key. A competition name becomes a list of search names through the alias rows; a word
 * index narrows the channels, a check for consecutive words confirms them, and the groups are cut
 * at a cap. The event search instead intersects the channel lists of both teams' words and keeps
 * titles with a clock time. The word index, kickoff flags and resolved competitions are filled on
 * demand and kept in the object. The free functions at the end apply the same search names and
 * team words to guide text padded with blanks.
 */
#include "competition_channel_index.h"

#include "core/catalog/channel_brand_match.h"
#include "core/catalog/live_channel_title.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>

namespace tavoro {

namespace {

// The caps count brand groups, not channels. The larger one applies when the name normalises to
// "international cricket", where every channel is a candidate.
constexpr int kCompetitionGroupCap = 20;
constexpr int kCricketGroupCap = 60;
constexpr int kTeamWordCacheLimit = 4096;

// Rows are looked up and matched as written, so a new spelling must already be in the form
// normalizeForComparison produces. A one-word competition can be searched only if it stands here.
const QList<QStringList> &competitionAliasRows()
{
    static const QList<QStringList> rows = {
        {"ligue des champions", "champions league", "uefa champions league", "liga de campeones", "liga dos campeoes", "ucl"},
        {"ligue europa", "europa league", "uefa europa league", "liga europa"},
        {"ligue conference", "ligue europa conference", "conference league", "uefa conference league"},
        {"premier league", "epl"},
        {"bundesliga"},
        {"serie a", "calcio"},
        {"liga", "laliga", "la liga", "primera division"},
        {"ligue 1"},
        {"formule 1", "formula 1", "formula one", "f1"},
        {"nba"},
        {"nhl"},
        {"nfl"},
        {"ufc"},
        {"atp"},
        {"indian premier league", "ipl"},
        {"big bash league", "big bash", "bbl"},
        {"pakistan super league", "psl"},
        {"sa20"},
        {"the hundred"},
        {"international cricket", "cricket", "cric"},
    };
    return rows;
}

// Every spelling (and the row's own key) to its whole row.
const QHash<QString, QStringList> &competitionNamesBySpelling()
{
    static const QHash<QString, QStringList> map = [] {
        QHash<QString, QStringList> m;
        // A spelling listed in two rows stays with the earlier one.
        for (const QStringList &row : competitionAliasRows())
            for (const QString &spelling : row)
                if (!m.contains(spelling))
                    m.insert(spelling, row);
        return m;
    }();
    return map;
}

// Compared with normalised words. A team made up only of these, of short words and of numbers has
// no team words and therefore matches nothing.
const QSet<QString> &teamFillerWords()
{
    static const QSet<QString> words{"club", "clube", "calcio", "football", "futbol", "balompie", "olympique", "racing", "stade", "association"};
    return words;
}

QStringList splitWords(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

// Needs a colon or bar after the prefix: "CRI | Test" matches, "Cricket 1" does not.
const QRegularExpression &cricketShortPrefix()
{
    static const QRegularExpression r(QStringLiteral(R"(^\s*cri\s*[:|])"), QRegularExpression::CaseInsensitiveOption);
    return r;
}

// Per thread: the main thread and each worker have their own. A copy: a later insert may move
// the cached lists.
QStringList teamWords(const QString &team)
{
    thread_local QHash<QString, QStringList> cache;
    auto it = cache.constFind(team);
    if (it != cache.constEnd())
        return *it;
    // At the limit the whole cache of this thread is dropped and refilled by later calls; nothing
    // is evicted singly.
    if (cache.size() >= kTeamWordCacheLimit)
        cache.clear();
    QStringList words;
    for (const QString &part : splitWords(normalizeForComparison(team))) {
        qint64 n = 0;
        // "Real Madrid CF" keeps "real" and "madrid", while "cf" falls under the four-character
        // minimum.
        if (part.size() < 4 || teamFillerWords().contains(part) || textutil::parseDecimalInt(part, &n))
            continue;
        // The blanks turn a plain contains() on padded text into a whole-word test: " inter " is
        // not found in " international ".
        words.append(u' ' + part + u' ');
    }
    cache.insert(team, words);
    return words;
}

// Takes the first cap groups. Each must hold a channel, because front() supplies the label;
// BrandGroups guarantees this by creating a group only together with its first channel.
QList<BroadcasterFeed> feedsOfGroups(const QList<QList<StreamItem>> &groups, int cap)
{
    QList<BroadcasterFeed> out;
    for (qsizetype i = 0; i < groups.size() && i < cap; ++i) {
        const QString label = playlistFeedLabel(groups[i].front());
        out.append({label, label, std::nullopt, groups[i]});
    }
    return out;
}

// Groups of channels by brand key (the word "sports" kept), in order of their first channel.
class BrandGroups {
public:
    void add(const StreamItem &s)
    {
        const QString key = channelBrandKey(s.name);
        auto it = m_at.constFind(key);
        if (it == m_at.constEnd()) {
            // The map holds the group's position, not a pointer, since appending to m_groups may
            // move the lists.
            it = m_at.insert(key, m_groups.size());
            m_groups.append(QList<StreamItem>());
        }
        m_groups[*it].append(s);
    }
    qsizetype size() const { return m_groups.size(); }
    const QList<QList<StreamItem>> &groups() const { return m_groups; }

private:
    QHash<QString, qsizetype> m_at;
    QList<QList<StreamItem>> m_groups;
};

} // namespace

namespace {

// One entry for each channel, even if its title is blank, so that positions agree with the channel
// list.
QStringList comparisonTitlesOf(const QList<StreamItem> &channels)
{
    QStringList out;
    out.reserve(channels.size());
    for (const StreamItem &s : channels)
        out.append(normalizeForComparison(normalizeLiveChannelTitle(s.name)));
    return out;
}

// Calls fn(word) for each word of the text between single spaces, empty ones skipped.
template<typename Fn>
void forEachSportsWord(QStringView text, Fn fn)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u' ', start);
        if (end < 0)
            end = text.size();
        // Two blanks in a row give end == start, an empty word that is skipped. The views passed
        // on point into the text and live no longer than it does.
        if (end > start)
            fn(text.mid(start, end - start));
        start = end + 1;
    }
}

// Lets channelsWithWord return a reference for a word no title carries.
const QList<qsizetype> &noSportsChannels()
{
    static const QList<qsizetype> none;
    return none;
}

} // namespace

// m_titles is computed from m_channels, not from the moved-from parameter, so m_channels must stay
// declared before it.
CompetitionChannelIndex::CompetitionChannelIndex(QList<StreamItem> channels)
    : m_channels(std::move(channels))
    , m_titles(comparisonTitlesOf(m_channels))
    , m_kickoff(size_t(m_channels.size()), -1)
{
}

// Titles are read by channel position, so a list of another length is discarded and computed anew.
// Only the length is checked; the order is up to the caller.
CompetitionChannelIndex::CompetitionChannelIndex(QList<StreamItem> channels, QStringList comparisonTitles)
    : m_channels(std::move(channels))
    , m_titles(comparisonTitles.size() == m_channels.size() ? std::move(comparisonTitles) : comparisonTitlesOf(m_channels))
    , m_kickoff(size_t(m_channels.size()), -1)
{
}

void CompetitionChannelIndex::buildWordIndex()
{
    m_wordIndexBuilt = true;
    // Going through the channels in ascending order keeps each word's list sorted, which the set
    // operations in resolve and eventFeedsNaming require. It also makes looking at the last entry
    // enough to catch duplicates.
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        forEachSportsWord(m_titles[i], [&](QStringView word) {
            QList<qsizetype> &at = m_byWord[word];
            // a word twice in one title lists the channel once
            if (at.isEmpty() || at.back() != i)
                at.append(i);
        });
    }
}

// The reference stays valid across further searches, because m_byWord is not changed once built.
const QList<qsizetype> &CompetitionChannelIndex::channelsWithWord(QStringView word)
{
    if (!m_wordIndexBuilt)
        buildWordIndex();
    const auto found = m_byWord.constFind(word);
    return found == m_byWord.constEnd() ? noSportsChannels() : *found;
}

// The name's words must stand next to each other and in order: "premier league" is found in "uk
// premier league 3" at start 1, but not in "premier sports league".
bool CompetitionChannelIndex::containsWordsAt(qsizetype at, const QStringList &name) const
{
    QVarLengthArray<QStringView, 16> words;
    forEachSportsWord(m_titles[at], [&words](QStringView w) { words.append(w); });
    if (name.isEmpty() || name.size() > words.size())
        return false;
    for (qsizetype start = 0; start + name.size() <= words.size(); ++start) {
        bool all = true;
        for (qsizetype i = 0; i < name.size() && all; ++i)
            all = words[start + i] == name[i];
        if (all)
            return true;
    }
    return false;
}

// Tests the channel's raw name, not its comparison title, and remembers the answer.
bool CompetitionChannelIndex::hasKickoffAt(qsizetype at)
{
    signed char &known = m_kickoff[size_t(at)];
    if (known < 0)
        known = hasKickoffTime(m_channels[at].name) ? 1 : 0;
    return known == 1;
}

// The cache holds the unfiltered result under the text as given, so one resolve serves any set of
// exclusions, while two spellings of a competition are resolved separately.
QList<BroadcasterFeed> CompetitionChannelIndex::feedsFor(const QString &competition, const QSet<qint64> &excluded)
{
    auto it = m_feeds.constFind(competition);
    if (it == m_feeds.constEnd()) {
        ++m_resolved;
        it = m_feeds.insert(competition, resolve(competition));
    }
    if (excluded.isEmpty())
        return *it;
    QList<BroadcasterFeed> out;
    for (const BroadcasterFeed &f : *it) {
        QList<StreamItem> kept;
        for (const StreamItem &s : f.streams)
            if (!excluded.contains(s.streamId))
                kept.append(s);
        // A partly excluded group keeps its brand and label, even if the channel that gave the
        // label is gone. A fully excluded group is dropped, which keeps streams non-empty.
        if (kept.size() == f.streams.size())
            out.append(f);
        else if (!kept.isEmpty())
            out.append(f.withStreams(std::move(kept)));
    }
    return out;
}

QList<BroadcasterFeed> CompetitionChannelIndex::resolve(const QString &competition)
{
    const QList<QStringList> names = competitionSearchNames(competition);
    if (names.isEmpty())
        return {};
    const bool cricket = normalizeForComparison(competition) == QLatin1String("international cricket");
    const int cap = cricket ? kCricketGroupCap : kCompetitionGroupCap;
    // the channels that carry a name's first word, in catalogue order; every channel for
    // cricket, whose short prefix is read from the raw title
    QList<qsizetype> candidates;
    if (cricket) {
        candidates.resize(m_channels.size());
        std::iota(candidates.begin(), candidates.end(), qsizetype(0));
    } else {
        // A match needs all words of a name, so looking under the first one misses nothing. Names
        // may share it, as "liga de campeones" and "liga dos campeoes" do; the union lists such a
        // channel once: {2,5} and {3,5} give {2,3,5}.
        for (const QStringList &name : names) {
            const QList<qsizetype> &with = channelsWithWord(name.front());
            QList<qsizetype> merged;
            std::set_union(candidates.begin(), candidates.end(), with.begin(), with.end(), std::back_inserter(merged));
            candidates = std::move(merged);
        }
    }
    BrandGroups groups;
    for (const qsizetype i : candidates) {
        bool qualifies = false;
        for (const QStringList &name : names)
            if ((qualifies = containsWordsAt(i, name)))
                break;
        const QString &title = m_channels[i].name;
        if (cricket && !qualifies)
            qualifies = cricketShortPrefix().match(title).hasMatch();
        // For cricket, titles with a clock time are left out; other competitions keep them.
        if (!qualifies || (cricket && hasKickoffAt(i)))
            continue;
        groups.add(m_channels[i]);
        // Stops at the first group beyond the cap, not on reaching it, so channels can still join
        // the last allowed group. With a cap of 20 the 21st group ends the loop and feedsOfGroups
        // cuts it off.
        if (groups.size() > cap)
            break;
    }
    return feedsOfGroups(groups.groups(), cap);
}

// Every significant word of both teams must be in the title, in any order. If either team has
// none, nothing is returned, since the other alone would decide.
QList<BroadcasterFeed> CompetitionChannelIndex::eventFeedsNaming(const QString &home, const QString &away)
{
    const QStringList homeWords = teamWords(home);
    const QStringList awayWords = teamWords(away);
    if (homeWords.isEmpty() || awayWords.isEmpty())
        return {};
    // Unset means no word has been read yet, which differs from an intersection that came out
    // empty.
    std::optional<QList<qsizetype>> naming;
    for (const QString &padded : homeWords + awayWords) {
        // Index keys are bare words, so the padding is cut off: " arsenal " becomes "arsenal".
        const QList<qsizetype> &with = channelsWithWord(QStringView(padded).mid(1, padded.size() - 2));
        if (!naming) {
            naming = with;
        } else {
            QList<qsizetype> both;
            std::set_intersection(naming->begin(), naming->end(), with.begin(), with.end(), std::back_inserter(both));
            naming = std::move(both);
        }
        if (naming->isEmpty())
            return {};
    }
    BrandGroups groups;
    for (const qsizetype i : *naming)
        if (hasKickoffAt(i))
            groups.add(m_channels[i]);
    return feedsOfGroups(groups.groups(), kCompetitionGroupCap);
}

// A known spelling yields its whole row, so "EPL" also searches for "premier league". An unknown
// name of two or more words stands for itself.
QList<QStringList> competitionSearchNames(const QString &competition)
{
    const QString key = normalizeForComparison(competition);
    if (key.isEmpty())
        return {};
    const auto row = competitionNamesBySpelling().constFind(key);
    if (row == competitionNamesBySpelling().constEnd()) {
        const QStringList words = splitWords(key);
        return words.size() >= 2 ? QList<QStringList>{words} : QList<QStringList>{};
    }
    QList<QStringList> out;
    for (const QString &spelling : *row) {
        QStringList words = splitWords(spelling);
        if (!words.isEmpty())
            out.append(std::move(words));
    }
    return out;
}

// True for any spelling of the row that holds "f1", such as "Formula One".
bool isFormula1Competition(const QString &competition)
{
    for (const QStringList &name : competitionSearchNames(competition))
        if (name == QStringList{QStringLiteral("f1")})
            return true;
    return false;
}

bool guideNamesCompetition(const QString &padded, const QString &competition)
{
    for (const QStringList &name : competitionSearchNames(competition))
        if (padded.contains(u' ' + name.join(u' ') + u' '))
            return true;
    // These phrases are too general to identify a competition, so they count only once it is known
    // to be Formula 1.
    if (!isFormula1Competition(competition))
        return false;
    return padded.contains(QLatin1String(" grand prix ")) || padded.contains(QLatin1String(" la course ")) ||
           padded.contains(QLatin1String(" the race "));
}

// Falls back to the raw name when cleaning leaves nothing.
QString playlistFeedLabel(const StreamItem &channel)
{
    const QString label = normalizeLiveChannelTitle(channel.name).trimmed();
    return label.isEmpty() ? channel.name.trimmed() : label;
}

bool textNamesTeam(const QString &padded, const QString &team)
{
    const QStringList words = teamWords(team);
    // Without this check all_of over an empty list would be true, and such a team would be named
    // by every text.
    if (words.isEmpty())
        return false;
    return std::all_of(words.begin(), words.end(), [&padded](const QString &w) { return padded.contains(w); });
}

QStringList significantTeamWords(const QString &team)
{
    return teamWords(team);
}

QString paddedSportsText(const QString &text)
{
    return u' ' + normalizeForComparison(text) + u' ';
}

bool hasKickoffTime(const QString &title)
{
    // \d{1,2}:\d{2} anywhere: a digit, a colon, two digits (ASCII digits, as the pattern reads)
    const auto digit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
    // A colon that fails does not end the search: in "PPV: Final 9:30" the second one matches. One
    // digit before the colon is enough, two must follow.
    for (qsizetype at = title.indexOf(u':'); at >= 0; at = title.indexOf(u':', at + 1)) {
        if (at > 0 && at + 2 < title.size() && digit(title[at - 1]) && digit(title[at + 1]) && digit(title[at + 2]))
            return true;
    }
    return false;
}

} // namespace tavoro

/*
 * Finds the channels that carry a broadcaster's brand and groups them into named feeds.
 * SportsChannelKeys computes a match key per channel and indexes the keys up front, but reads
 * market tags from titles and category names only when a market test asks.
 * resolveBroadcasterFeeds() takes candidates from those indexes, confirms the brand, tests the
 * market, then groups, names and sorts. The const lookups fill caches without a lock, so one
 * SportsChannelKeys must not be queried from two threads at once.
 */
#include "broadcaster_feed.h"

#include "core/catalog/channel_brand_match.h"
#include "core/catalog/live_channel_title.h"
#include "core/models/letter_folding.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace tavoro {

namespace {

const QHash<QString, QStringList> &marketLanguages()
{
    // Market code to the language codes spoken there. Only membership is tested, so the order
    // within a list has no effect, and a market that is not listed speaks nothing.
    static const QHash<QString, QStringList> table = {
        {"fr", {"fr"}},         {"be", {"fr", "nl", "de"}}, {"ch", {"de", "fr", "it"}}, {"lu", {"fr", "de", "lb"}},
        {"mc", {"fr"}},         {"ca", {"en", "fr"}},       {"us", {"en", "es"}},       {"gb", {"en"}},
        {"ie", {"en"}},         {"au", {"en"}},             {"de", {"de"}},             {"at", {"de"}},
        {"nl", {"nl"}},         {"es", {"es", "ca"}},       {"mx", {"es"}},             {"ar", {"es"}},
        {"pt", {"pt"}},         {"br", {"pt"}},             {"it", {"it"}},             {"gr", {"el"}},
        {"tr", {"tr"}},         {"pl", {"pl"}},             {"ro", {"ro"}},             {"bg", {"bg"}},
        {"rs", {"sr"}},         {"hr", {"hr"}},             {"al", {"sq"}},             {"se", {"sv"}},
        {"no", {"no", "nb", "nn"}}, {"dk", {"da"}},         {"fi", {"fi", "sv"}},       {"ru", {"ru"}},
        {"ua", {"uk", "ru"}},   {"ma", {"ar", "fr"}},       {"tn", {"ar", "fr"}},       {"dz", {"ar", "fr"}},
        {"sa", {"ar"}},         {"ae", {"ar"}},             {"qa", {"ar"}},             {"eg", {"ar"}},
        {"il", {"he"}},         {"in", {"hi", "en"}},       {"pk", {"ur", "en"}},       {"cn", {"zh"}},
        {"hk", {"zh", "en"}},   {"tw", {"zh"}},             {"jp", {"ja"}},             {"kr", {"ko"}},
    };
    return table;
}

QStringList placingCountries(const QStringList &tags)
{
    QStringList out;
    for (const QString &t : tags)
        if (isKnownLiveCountryCode(t))
            out.append(t);
    return out;
}

// One fitting country is enough. A country code is also tried as a language code, which makes the
// test one-sided: a channel tagged "fr" fits the scope "be", whose list holds "fr", but one tagged
// "be" does not fit the scope "fr".
bool fitsScope(const QStringList &countries, const QString &scope)
{
    for (const QString &c : countries)
        if (c == scope || marketSpeaks(scope, c))
            return true;
    return false;
}

QString firstBrandWord(const QString &key)
{
    const qsizetype space = key.indexOf(u' ');
    return space < 0 ? key : key.left(space);
}

// Takes the feed's name from the first title that has words beyond the brand. With a two-word
// brand, a normalised title "Acme Sport Extra" gives "Extra", provided "Acme Sport" yields the
// brand key.
std::optional<QString> feedSuffix(const QList<StreamItem> &group, const QString &brandKey, qsizetype brandWordCount)
{
    for (const StreamItem &s : group) {
        const QStringList words = normalizeLiveChannelTitle(s.name).split(u' ', Qt::SkipEmptyParts);
        if (words.size() <= brandWordCount)
            continue;
        if (channelBrandMatchKey(words.mid(0, brandWordCount).join(u' ')) != brandKey)
            continue;
        const QString suffix = words.mid(brandWordCount).join(u' ');
        // A suffix that normalises to nothing cannot name a feed, so the next channel is tried.
        if (!normalizeForComparison(suffix).isEmpty())
            return suffix;
    }
    return std::nullopt;
}

// Puts channels with an archive before the rest. Two passes keep the given order within both
// parts, and a missing tvArchive counts as 0.
QList<StreamItem> catchupFirst(const QList<StreamItem> &group)
{
    QList<StreamItem> out;
    out.reserve(group.size());
    for (const StreamItem &s : group)
        if (s.tvArchive.value_or(0) >= 1)
            out.append(s);
    for (const StreamItem &s : group)
        if (s.tvArchive.value_or(0) < 1)
            out.append(s);
    return out;
}

} // namespace

struct SportsChannelKeys::Tags {
    QStringList scope;
    QStringList countries;
};

// The three lists run parallel to the titles: a title without a key still gets empty entries, so
// that position i stays the same channel everywhere.
SportsChannelTexts computeSportsChannelTexts(const QStringList &titles)
{
    SportsChannelTexts texts;
    texts.matchKeys.reserve(titles.size());
    texts.foldedKeys.reserve(titles.size());
    texts.comparisonTitles.reserve(titles.size());
    for (const QString &title : titles) {
        // the brand key is this comparison form unless a "+" brand needs its own spelling
        QString comparison = normalizeForComparison(normalizeLiveChannelTitle(title));
        QString key = brandmatch::singularSport(title.contains(u'+') ? channelBrandKey(title) : comparison);
        texts.foldedKeys.append(key.isEmpty() ? QString() : foldedTitleKey(key));
        // Moved only after the folded form has been taken from it.
        texts.matchKeys.append(std::move(key));
        texts.comparisonTitles.append(std::move(comparison));
    }
    return texts;
}

// The list is copied into the other constructor, not moved: the lambda reads the same parameter,
// and the order in which arguments are evaluated is not fixed.
SportsChannelKeys::SportsChannelKeys(QList<StreamItem> channels, SportsCategoryNames categoryNames)
    : SportsChannelKeys(channels, std::move(categoryNames), [&channels] {
        QStringList titles;
        titles.reserve(channels.size());
        for (const StreamItem &s : channels)
            titles.append(s.name);
        return computeSportsChannelTexts(titles);
    }())
{
}

SportsChannelKeys::SportsChannelKeys(QList<StreamItem> channels, SportsCategoryNames categoryNames, const SportsChannelTexts &texts)
    : m_channels(std::move(channels))
    , m_categoryNames(std::move(categoryNames))
    , m_matchKeys(texts.matchKeys)
{
    m_tags.resize(size_t(m_channels.size()));
    // The texts may cover fewer channels than the list. The others get an empty key here, which
    // keeps matchKey() in range.
    m_matchKeys.resize(m_channels.size());
    for (qsizetype i = 0; i < m_channels.size(); ++i) {
        const QString &key = m_matchKeys[i];
        // A channel with an empty key enters neither index, so it is never a candidate.
        if (!key.isEmpty()) {
            m_byFolded[i < texts.foldedKeys.size() ? texts.foldedKeys[i] : foldedTitleKey(key)].append(i);
            m_byFirstWord[firstBrandWord(key)].append(i);
        }
    }
}

// Defined here because the cached tags can only be destroyed where Tags is a complete type.
SportsChannelKeys::~SportsChannelKeys() = default;

// Gives a wider selection than the real matches: the whole folded key or just the first word may
// agree, and the caller still has to confirm the brand.
QList<qsizetype> SportsChannelKeys::brandCandidates(const QString &brandMatchKey) const
{
    const QList<qsizetype> folded = m_byFolded.value(foldedTitleKey(brandMatchKey));
    const QList<qsizetype> first = m_byFirstWord.value(firstBrandWord(brandMatchKey));
    QList<qsizetype> out;
    out.reserve(folded.size() + first.size());
    // set_union needs sorted input, which holds because the constructor appends positions in
    // ascending order. [2, 7] and [2, 5] give [2, 5, 7]: no duplicates, and catalogue order is
    // kept.
    std::set_union(folded.begin(), folded.end(), first.begin(), first.end(), std::back_inserter(out));
    return out;
}

const QString &SportsChannelKeys::matchKey(qsizetype at) const
{
    return m_matchKeys[at];
}

const SportsChannelKeys::Tags &SportsChannelKeys::tagsAt(qsizetype at) const
{
    auto &slot = m_tags[size_t(at)];
    // A title's tags are read once. Each set has its own allocation, so a returned reference stays
    // valid while other slots are filled.
    if (!slot) {
        ++m_tagReads;
        const QString &title = m_channels[at].name;
        slot = std::make_unique<Tags>(Tags{liveChannelScopeTags(title), liveChannelCountryTags(title)});
    }
    return *slot;
}

// The result refers into the cache, and a later insertion may move it, so take what is needed
// before asking for another name.
const QStringList &SportsChannelKeys::categoryCountries(const QString &categoryName) const
{
    auto it = m_categoryCountries.constFind(categoryName);
    if (it == m_categoryCountries.constEnd())
        it = m_categoryCountries.insert(categoryName, liveChannelCountryTags(categoryName));
    return *it;
}

// The lenient test: a channel passes unless something places it in another market. The title's
// scope tags decide first, then its countries, then those of its category.
bool SportsChannelKeys::isNotElsewhere(qsizetype at, const QString &scope) const
{
    const Tags &tags = tagsAt(at);
    if (tags.scope.size() == 1)
        return tags.scope.front() == scope;
    // Several scope tags tie the channel to no single market, so it fails even if the wanted scope
    // is among them.
    if (tags.scope.size() > 1)
        return false;
    QStringList placing = placingCountries(tags.countries);
    if (placing.isEmpty()) {
        const auto &category = m_channels[at].categoryId;
        const auto name = category ? m_categoryNames.constFind(*category) : m_categoryNames.constEnd();
        // Covers both a channel without a category and a category id without a name. With no
        // evidence the channel stays.
        if (name == m_categoryNames.constEnd())
            return true;
        placing = placingCountries(categoryCountries(*name));
        if (placing.isEmpty())
            return true;
    }
    return fitsScope(placing, scope);
}

// The strict test wants proof: no foreign scope tag, and exactly one country, equal to the scope.
// For "fr", the countries "fr", "fr" pass once duplicates are removed, "fr", "be" fail, and so
// does a channel with none in its title or category.
bool SportsChannelKeys::isStrictlyInMarket(qsizetype at, const QString &scope) const
{
    const Tags &tags = tagsAt(at);
    for (const QString &t : tags.scope)
        if (t != scope)
            return false;
    QStringList countries = tags.countries;
    // The category is consulted only when the title names no country at all.
    if (countries.isEmpty()) {
        const auto &category = m_channels[at].categoryId;
        const auto name = category ? m_categoryNames.constFind(*category) : m_categoryNames.constEnd();
        if (name == m_categoryNames.constEnd())
            return false;
        countries = categoryCountries(*name);
    }
    countries.removeDuplicates();
    return countries.size() == 1 && countries.front() == scope;
}

QList<BroadcasterFeed> resolveBroadcasterFeeds(const QString &brand, const SportsChannelKeys &keys,
                                               const std::optional<QString> &scope, bool strict)
{
    const QString brandKey = channelBrandMatchKey(brand);
    // Strict matching without a market has nothing to test against, so it yields no feeds rather
    // than all of them.
    if (brandKey.isEmpty() || (strict && !scope))
        return {};
    const auto wanted = brandmatch::prepareWantedBrands({brandKey});
    if (wanted.isEmpty())
        return {};
    // matching first and the market test second keeps catalogue order and the cap of 20, and
    // reads market tags only for channels of the brand
    QList<StreamItem> matched;
    QSet<qint64> seen;
    const QList<StreamItem> &channels = keys.channels();
    for (const qsizetype at : keys.brandCandidates(wanted.front().key)) {
        if (!brandmatch::matchesWantedBrand(wanted, keys.matchKey(at)))
            continue;
        if (scope && !(strict ? keys.isStrictlyInMarket(at, *scope) : keys.isNotElsewhere(at, *scope)))
            continue;
        const StreamItem &channel = channels[at];
        // A stream listed more than once is kept at its first place and does not use up the limit
        // again.
        if (seen.contains(channel.streamId))
            continue;
        seen.insert(channel.streamId);
        matched.append(channel);
        if (matched.size() == brandmatch::kBrandMatchLimit)
            break;
    }

    const qsizetype brandWordCount = brandKey.split(u' ').size();
    // The hash has no order of its own, so this list remembers in which order the groups first
    // appeared.
    QList<QString> groupKeys;
    QHash<QString, QList<StreamItem>> groups;
    for (const StreamItem &s : matched) {
        const QString key = channelBrandMatchKey(s.name);
        if (!groups.contains(key))
            groupKeys.append(key);
        groups[key].append(s);
    }
    QList<BroadcasterFeed> feeds;
    for (const QString &key : groupKeys) {
        const QList<StreamItem> &group = groups[key];
        std::optional<int> number;
        const QStringList keyWords = key.split(u' ', Qt::SkipEmptyParts);
        // Only a word beyond the brand can be the feed number: for the brand key "acme sport",
        // "acme sport 2" gives 2, while a brand key "acme 1" does not turn its own 1 into a
        // number. A value too large for int leaves the feed unnumbered.
        if (keyWords.size() > brandWordCount) {
            qint64 n = 0;
            if (textutil::parseDecimalInt(keyWords.back(), &n) && n >= 0 && n <= std::numeric_limits<int>::max())
                number = int(n);
        }
        // The title's own spelling is preferred, and the number from the key is the fallback. With
        // neither, the feed bears the plain brand name.
        std::optional<QString> suffix = feedSuffix(group, brandKey, brandWordCount);
        if (!suffix && number)
            suffix = QString::number(*number);
        feeds.append({brand, suffix ? brand + u' ' + *suffix : brand, number, catchupFirst(group)});
    }
    // Unnumbered feeds lead, then numbers ascend: 3, none, 1 becomes none, 1, 3. The stable sort
    // keeps ties in order of first appearance.
    std::stable_sort(feeds.begin(), feeds.end(), [](const BroadcasterFeed &a, const BroadcasterFeed &b) {
        if (a.number.has_value() != b.number.has_value())
            return !a.number.has_value();
        return a.number && *a.number < *b.number;
    });
    return feeds;
}

QList<BroadcasterFeed> resolveBroadcasterFeeds(const QString &brand, const SportsCategoryNames &categoryNames,
                                               const QList<StreamItem> &channels, const std::optional<QString> &scope, bool strict)
{
    // The keys of all channels are computed for this single call; to resolve several brands over
    // the same channels, build SportsChannelKeys once and use the other overload.
    const SportsChannelKeys keys(channels, categoryNames);
    return resolveBroadcasterFeeds(brand, keys, scope, strict);
}

bool marketSpeaks(const QString &market, const QString &language)
{
    return marketLanguages().value(market).contains(language);
}

QStringList leadWithViewerLanguage(const QStringList &markets, const std::optional<QString> &language)
{
    // The order stays as given when the first market already speaks the language.
    if (!language || markets.size() < 2 || marketSpeaks(markets.front(), *language))
        return markets;
    for (qsizetype i = 1; i < markets.size(); ++i) {
        if (marketSpeaks(markets[i], *language)) {
            QStringList out = markets;
            // Only the first market that speaks the language moves: for "fr", the markets de, us,
            // ch become ch, de, us.
            out.move(i, 0);
            return out;
        }
    }
    return markets;
}

} // namespace tavoro

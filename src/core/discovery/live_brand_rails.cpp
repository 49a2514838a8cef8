/*
 * Chooses one market for a channel list and builds its popular and themed brand rails. Channels
 * are first grouped by brand key, then each market's brand tables are walked against those groups
 * until a market yields a long enough popular rail, and the themes are filled from that same
 * market. The result is stored as channel ids only and rebuilt from the current channel list on
 * reading. Its cache key covers the channels' ids, names and order as well as the requested
 * markets.
 */
#include "live_brand_rails.h"

#include "core/catalog/channel_brand_match.h"
#include "core/catalog/live_channel_title.h"
#include "core/catalog_store/keyed_derived_value.h"
#include "core/models/letter_folding.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace tavoro {

namespace {

// Every brand key of every table, computed once per process.
const QSet<QString> &wantedBrandKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> out;
        for (const QString &market : liveBrandMarkets()) {
            for (const QString &name : livePopularBrands(market))
                out.insert(liveBrandKey(name));
            for (const LiveChannelTheme theme : kLiveChannelThemes)
                for (const QString &name : liveThemeBrands(market, theme))
                    out.insert(liveBrandKey(name));
        }
        // Names that fold to nothing would otherwise all meet under the empty key.
        out.remove(QString());
        return out;
    }();
    return keys;
}

// Groups hold positions in the caller's list, which is kept by reference, so that list must
// outlive the resolver and stay unchanged while it is in use.
class Resolver {
public:
    explicit Resolver(const QList<StreamItem> &channels)
        : m_channels(channels)
    {
        const QSet<QString> &wanted = wantedBrandKeys();
        for (qsizetype i = 0; i < channels.size(); ++i) {
            QString key = liveBrandKey(channels[i].name);
            // Only brands named in some table are indexed. Positions are appended in list order,
            // so within a brand the earlier channel is tried first.
            if (!key.isEmpty() && wanted.contains(key))
                m_groups[key].append(i);
        }
    }

    bool hasGroups() const { return !m_groups.isEmpty(); }

    // Gives at most one channel per brand, in the order of the brands. A channel fits when its
    // name carries no scope tag, or exactly one that the market allows; with two tags it is passed
    // over even if both are allowed.
    QList<StreamItem> rail(const QStringList &brands, const QString &market)
    {
        const QStringList allowed = liveMarketScopeTags(market);
        QList<StreamItem> out;
        // Kept per call, so a channel may stand in the popular rail and in a theme, but not twice
        // in one rail.
        QSet<qint64> taken;
        for (const QString &brand : brands) {
            const auto group = m_groups.constFind(liveBrandKey(brand));
            if (group == m_groups.cend())
                continue;
            for (const qsizetype i : *group) {
                const StreamItem &channel = m_channels[i];
                const QStringList &tags = tagsOf(channel);
                if (tags.isEmpty() || (tags.size() == 1 && allowed.contains(tags.first()))) {
                    if (!taken.contains(channel.streamId)) {
                        taken.insert(channel.streamId);
                        out.append(channel);
                    }
                    // The search ends at the first fitting channel even when it was already taken
                    // by another brand; that brand then adds nothing.
                    break;
                }
            }
        }
        return out;
    }

private:
    // The reference points into the cache, and a later insertion can move its entries, so it must
    // be used before the next call.
    const QStringList &tagsOf(const StreamItem &channel)
    {
        auto it = m_tags.find(channel.streamId);
        if (it == m_tags.end()) {
            QStringList tags = liveChannelScopeTags(channel.name);
            // The rail test counts tags, so a tag repeated in a name must not make a single-market
            // channel look like one of two markets.
            tags.removeDuplicates();
            it = m_tags.insert(channel.streamId, tags);
        }
        return *it;
    }

    const QList<StreamItem> &m_channels;
    QHash<QString, QList<qsizetype>> m_groups;
    QHash<qint64, QStringList> m_tags;
};

// All or nothing: one entry that is not a whole number rejects the list. For 12.5 the integer is
// 12, which no longer equals the value read.
std::optional<QList<qint64>> idsOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<qint64> out;
    for (const QJsonValue &v : value.toArray()) {
        if (!v.isDouble())
            return std::nullopt;
        const double d = v.toDouble();
        const qint64 id = qint64(d);
        if (double(id) != d)
            return std::nullopt;
        out.append(id);
    }
    return out;
}

QJsonArray idArray(const QList<StreamItem> &channels)
{
    QJsonArray out;
    for (const StreamItem &c : channels)
        out.append(c.streamId);
    return out;
}

} // namespace

// A theme that was left out for being too short gives an empty list.
QList<StreamItem> LiveBrandRails::theme(LiveChannelTheme wanted) const
{
    for (const auto &[theme, channels] : themes)
        if (theme == wanted)
            return channels;
    return {};
}

// Table names and channel names must both pass through here, as groups are found by exact equality
// of the keys.
QString liveBrandKey(QStringView name)
{
    return foldedTitleKey(channelBrandKey(name));
}

// The requested markets are tried in order, and the first to reach the minimum wins even if a
// later one would fill a longer rail. Without a winner among them, the remaining markets compete
// by length. An empty result means no market reached the minimum, or no channel matched a brand.
LiveBrandRails resolveLiveBrandRails(const QList<StreamItem> &channels, const QStringList &markets)
{
    if (channels.isEmpty())
        return {};
    Resolver resolver(channels);
    if (!resolver.hasGroups())
        return {};

    QStringList candidates;
    for (const QString &m : markets) {
        const QString market = m.trimmed().toLower();
        // Markets without a popular table are dropped, and "FR" and " fr" count as one.
        if (!livePopularBrands(market).isEmpty() && !candidates.contains(market))
            candidates.append(market);
    }
    QString chosen;
    QList<StreamItem> popular;
    for (const QString &market : std::as_const(candidates)) {
        QList<StreamItem> rail = resolver.rail(livePopularBrands(market), market);
        if (rail.size() >= brandrails::kMinimumRail) {
            chosen = market;
            popular = std::move(rail);
            break;
        }
    }
    if (chosen.isEmpty()) {
        for (const QString &market : liveBrandMarkets()) {
            // These already fell short of the minimum above.
            if (candidates.contains(market))
                continue;
            QList<StreamItem> rail = resolver.rail(livePopularBrands(market), market);
            // Only a strictly longer rail replaces the best so far, so rails of 5, 7 and 7 leave
            // the second market chosen.
            if (rail.size() > popular.size()) {
                chosen = market;
                popular = std::move(rail);
            }
        }
        if (popular.size() < brandrails::kMinimumRail)
            return {};
    }
    LiveBrandRails out;
    out.popular = std::move(popular);
    for (const LiveChannelTheme theme : kLiveChannelThemes) {
        // Themes use the chosen market alone, and those below the minimum are omitted instead of
        // being stored empty.
        QList<StreamItem> rail = resolver.rail(liveThemeBrands(chosen, theme), chosen);
        if (rail.size() >= brandrails::kMinimumRail)
            out.themes.append({theme, std::move(rail)});
    }
    return out;
}

// The hash depends on order, so moving or renaming a channel changes the key. Markets are joined
// as given because their order affects which one wins; a different letter case makes a different
// key too.
QString liveBrandRailsCacheKey(const QList<StreamItem> &channels, const QString &buildKey, const QStringList &markets)
{
    constexpr quint64 prime = 1099511628211ULL;
    quint64 hash = 14695981039346656037ULL;
    for (const StreamItem &c : channels) {
        hash = (hash ^ quint64(c.streamId)) * prime;
        for (const QChar unit : c.name)
            hash = (hash ^ unit.unicode()) * prime;
        // Closes each channel's contribution, marking where its name ends. The unsigned products
        // wrap, which is well defined.
        hash = (hash ^ 31U) * prime;
    }
    const qint64 signedHash = qint64(hash);
    // The upper half of the range is written as a minus sign and a magnitude: a hash with all bits
    // set gives "-1". Negating the unsigned value avoids overflow at the smallest signed number.
    const QString hex = signedHash < 0 ? QLatin1Char('-') + QString::number(-quint64(signedHash), 16)
                                       : QString::number(signedHash, 16);
    return buildKey + QLatin1Char('|') + QString::number(channels.size()) + QLatin1Char(':') + hex + QLatin1Char('|')
        + markets.join(QLatin1Char(','));
}

QJsonValue liveBrandRailsToJson(const LiveBrandRails &rails)
{
    QJsonObject themes;
    for (const auto &[theme, channels] : rails.themes)
        themes.insert(liveChannelThemeName(theme), idArray(channels));
    return QJsonObject{{"popular", idArray(rails.popular)}, {"themes", themes}};
}

// An id no longer in the channel list discards the whole value, not just that entry, so a rail is
// never returned with gaps. A theme that is absent or malformed is merely skipped.
std::optional<LiveBrandRails> liveBrandRailsFromJson(const QJsonValue &value, const QList<StreamItem> &channels)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto popular = idsOf(object.value(QStringLiteral("popular")));
    const QJsonValue themes = object.value(QStringLiteral("themes"));
    if (!popular || !themes.isObject())
        return std::nullopt;
    QHash<qint64, qsizetype> byId;
    byId.reserve(channels.size());
    for (qsizetype i = 0; i < channels.size(); ++i)
        byId.insert(channels[i].streamId, i);
    auto rebuild = [&](const QList<qint64> &ids) -> std::optional<QList<StreamItem>> {
        QList<StreamItem> out;
        out.reserve(ids.size());
        for (const qint64 id : ids) {
            const auto it = byId.constFind(id);
            if (it == byId.cend())
                return std::nullopt;
            out.append(channels[*it]);
        }
        return out;
    };
    LiveBrandRails rails;
    auto popularChannels = rebuild(*popular);
    if (!popularChannels)
        return std::nullopt;
    rails.popular = std::move(*popularChannels);
    const QJsonObject themeObject = themes.toObject();
    // A JSON object keeps its keys sorted by name, so walking the fixed theme list is what
    // restores the order in which the rails were built.
    for (const LiveChannelTheme theme : kLiveChannelThemes) {
        const auto ids = idsOf(themeObject.value(liveChannelThemeName(theme)));
        if (!ids)
            continue;
        auto themeChannels = rebuild(*ids);
        if (!themeChannels)
            return std::nullopt;
        rails.themes.append({theme, std::move(*themeChannels)});
    }
    return rails;
}

// None covers both a failed read and a value that no longer fits the channels. The ids are looked
// up in the list given here, so it should be the one the key was made from.
std::optional<LiveBrandRails> readLiveBrandRails(const QString &path, const QString &key, const QList<StreamItem> &channels)
{
    const auto value = readKeyedDerivedValue(path, key);
    if (!value)
        return std::nullopt;
    return liveBrandRailsFromJson(*value, channels);
}

void writeLiveBrandRails(const QString &path, const QString &key, const LiveBrandRails &rails)
{
    writeKeyedDerivedValue(path, key, liveBrandRailsToJson(rails));
}

} // namespace tavoro

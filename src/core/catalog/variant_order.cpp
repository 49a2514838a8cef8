/*
 * Lists the variants that can stand in for a selected live stream or movie, best candidate first.
 * Live members are those sharing the selected stream's guide id and canonical channel key, while
 * movie members are those whose title identity is compatible with the selected one. Both go
 * through sortedVariants, and live playback then sorts again by a risk score, with the earlier
 * order deciding ties. LiveVariantLookup gives the playback order too, but keeps its position and
 * key tables between calls for as long as it is handed the same list data.
 */
#include "variant_order.h"

#include "catalog_variant_score.h"
#include "core/models/es_regex.h"
#include "title_identity_table.h"

#include <algorithm>
#include <vector>

namespace tavoro {

namespace {

// Compiled once, on the first call of get(), and shared by every later score. The word boundaries
// keep a short tag such as dv or dts from matching inside a longer word.
struct PlaybackRiskPatterns {
    using R = EsRegex;
    R hevc{uR"(\b(hevc|h\.?265|x265)\b)", R::CaseInsensitive};
    R audioRisk{uR"(\b(eac3|e-ac-3|ec-3|ac3|dts|truehd|atmos|dolby)\b)", R::CaseInsensitive};
    // A name with "HDR10+ " still matches: no boundary lies between the plus and the space, but
    // the hdr10 alternative ends at one before the plus. "Dolby Vision" matches here and in
    // audioRisk, so it collects both penalties, 90 + 130.
    R hdr{uR"(\b(hdr|hdr10|hdr10\+|dolby\s*vision|dv)\b)", R::CaseInsensitive};
    R safeVideo{uR"(\b(h\.?264|x264|avc)\b)", R::CaseInsensitive};

    static const PlaybackRiskPatterns &get()
    {
        static const PlaybackRiskPatterns p;
        return p;
    }
};

// Streams without a guide id all share the bucket of the empty string.
QString guideBucketOf(const StreamItem &stream)
{
    const auto guide = liveChannelGuideId(stream);
    return guide ? *guide : QString();
}

QList<StreamItem> liveVariantOrder(const QList<StreamItem> &members, const CatalogProfilePreferences &prefs,
                                   const DevicePlaybackCaps &device)
{
    return sortedVariants(
        members, [](const StreamItem &s) { return s.streamId; }, prefs,
        [](const StreamItem &s) { return detectCatalogVariantSignals(s.name, CatalogSignalOptions::liveChannel()); }, device, true);
}

QList<StreamItem> byPlaybackRisk(QList<StreamItem> variants, const CatalogProfilePreferences &prefs,
                                 const DevicePlaybackCaps &device)
{
    if (variants.size() < 2)
        return variants;
    const bool avoidHighQuality = prefs.qualityPreference != CatalogQualityPreference::best;
    std::vector<std::pair<qint64, qsizetype>> risks;
    risks.reserve(size_t(variants.size()));
    // The position is the second sort key, which keeps equal risks in their incoming order
    // although std::sort is not stable: risks 130, 0, 130 come out as positions 1, 0, 2.
    for (qsizetype i = 0; i < variants.size(); ++i)
        risks.emplace_back(variantorder::livePlaybackRiskScore(variants[i], device, avoidHighQuality), i);
    std::sort(risks.begin(), risks.end());
    QList<StreamItem> out;
    out.reserve(variants.size());
    for (const auto &[risk, i] : risks)
        out.append(variants[i]);
    return out;
}

QList<StreamItem> liveVariantMembers(const QList<StreamItem> &streams, qint64 selectedStreamId)
{
    const auto selected = std::find_if(streams.begin(), streams.end(),
                                       [selectedStreamId](const StreamItem &s) { return s.streamId == selectedStreamId; });
    if (selected == streams.end())
        return {};
    // a stream's key depends only on the streams of its own guide id
    const auto guide = liveChannelGuideId(*selected);
    // Compares the optionals themselves, so a selected stream without a guide id is grouped with
    // the others that have none.
    QList<StreamItem> sameGuide;
    for (const StreamItem &s : streams)
        if (liveChannelGuideId(s) == guide)
            sameGuide.append(s);
    const QHash<qint64, QString> keys = canonicalLiveChannelKeys(sameGuide);
    const QString selectedKey = keys.value(selectedStreamId);
    QList<StreamItem> members;
    for (const StreamItem &s : std::as_const(sameGuide))
        if (keys.value(s.streamId) == selectedKey)
            members.append(s);
    return members;
}

}  // namespace

// When groups are given they alone supply the members and the stream list is not read.
QList<StreamItem> sortedLiveVariantsForStream(const QList<StreamItem> &streams, qint64 selectedStreamId,
                                              const CatalogProfilePreferences &prefs,
                                              const DevicePlaybackCaps &device, const LiveChannelGroups *groups)
{
    const QList<StreamItem> members =
        groups ? groups->variantsOf(selectedStreamId) : liveVariantMembers(streams, selectedStreamId);
    return liveVariantOrder(members, prefs, device);
}

QList<StreamItem> sortedLiveVariantsForPlayback(const QList<StreamItem> &streams, qint64 selectedStreamId,
                                                const CatalogProfilePreferences &prefs,
                                                const DevicePlaybackCaps &device, const LiveChannelGroups *groups)
{
    return byPlaybackRisk(sortedLiveVariantsForStream(streams, selectedStreamId, prefs, device, groups), prefs, device);
}

// True when the tables must be rebuilt. Holding m_streams keeps its data alive, so another list
// cannot turn up at the same address and pass for it.
bool LiveVariantLookup::keys(const QList<StreamItem> &streams) const
{
    // shared data is never written while shared, so the same data is the same list
    return !m_built || streams.constData() != m_streams.constData() || streams.size() != m_streams.size();
}

void LiveVariantLookup::rebuild(const QList<StreamItem> &streams)
{
    m_streams = streams;
    m_built = true;
    m_firstPosition.clear();
    m_guides.clear();
    for (qsizetype i = 0; i < streams.size(); ++i) {
        // The first position wins for a repeated id, as a front-to-back search would find it: id 7
        // at positions 2 and 5 stays at 2.
        m_firstPosition.insert(streams[i].streamId, m_firstPosition.value(streams[i].streamId, i));
        m_guides[guideBucketOf(streams[i])].positions.append(i);
    }
}

QList<StreamItem> LiveVariantLookup::sortedForPlayback(const QList<StreamItem> &streams, qint64 selectedStreamId,
                                                       const CatalogProfilePreferences &prefs,
                                                       const DevicePlaybackCaps &device)
{
    if (keys(streams))
        rebuild(streams);
    // read only: writing through m_streams would detach it from the keyed data
    const auto first = m_firstPosition.constFind(selectedStreamId);
    if (first == m_firstPosition.constEnd())
        return {};
    // Taken by reference so that the keys worked out below remain in the table for the next call.
    GuideStreams &guide = m_guides[guideBucketOf(m_streams.at(*first))];
    if (!guide.keyed) {
        // a guide's streams are keyed among themselves, as a single lookup keys them; the other
        // guides wait for a channel of theirs
        QList<StreamItem> sameGuide;
        sameGuide.reserve(guide.positions.size());
        for (const qsizetype i : std::as_const(guide.positions))
            sameGuide.append(m_streams.at(i));
        guide.keyById = canonicalLiveChannelKeys(sameGuide);
        // Positions are appended in ascending order, so the members reach the sort in list order,
        // which can matter for ties.
        for (const qsizetype i : std::as_const(guide.positions))
            guide.positionsByKey[guide.keyById.value(m_streams.at(i).streamId)].append(i);
        guide.keyed = true;
    }
    QList<StreamItem> members;
    for (const qsizetype i : guide.positionsByKey.value(guide.keyById.value(selectedStreamId)))
        members.append(m_streams.at(i));
    return byPlaybackRisk(liveVariantOrder(members, prefs, device), prefs, device);
}

QList<Movie> sortedMovieVariantsForStream(const QList<Movie> &movies, qint64 selectedStreamId,
                                          const CatalogProfilePreferences &prefs, const DevicePlaybackCaps &device)
{
    const auto selected = std::find_if(movies.begin(), movies.end(),
                                       [selectedStreamId](const Movie &m) { return m.streamId == selectedStreamId; });
    if (selected == movies.end())
        return {};
    // one pooled identity per movie: repeated keys are worked out once
    TitleIdentityTable table(TitleIdentityTable::Kind::movie);
    // One more than the list, because the selected movie is added by itself and again when the
    // loop reaches it.
    table.reserve(movies.size() + 1);
    const qsizetype chosen = table.addMovie(*selected);
    QList<Movie> members;
    // Each movie is tested against the selected one only, not against the members already found.
    for (const Movie &m : movies)
        if (table.compatible(chosen, table.addMovie(m)))
            members.append(m);
    return sortedVariants(
        members, [](const Movie &m) { return m.streamId; }, prefs,
        [](const Movie &m) {
            return detectCatalogVariantSignals(m.name, CatalogSignalOptions::withExtension(m.containerExtension));
        },
        device, false);
}

namespace variantorder {

// Lower scores play earlier. With quality avoided, a decode limit of 300 and no display limit, a
// rank 400 HEVC stream without other markers scores 1000 + 220 + 80 = 1300.
qint64 livePlaybackRiskScore(const StreamItem &stream, const DevicePlaybackCaps &device, bool avoidHighQuality)
{
    const auto &p = PlaybackRiskPatterns::get();
    const CatalogVariantSignals sig = detectCatalogVariantSignals(stream.name, CatalogSignalOptions::liveChannel());
    const qint64 r = sig.qualityRank;
    // The detected tags are searched along with the name. A marker present in both still counts
    // once, as each pattern is only asked whether it matches.
    const QString text = stream.name + u' ' + sig.tags.join(u' ');

    // 1000 outweighs everything else together: the other penalties reach at most 675 and the
    // discounts at most 55, so a stream above the decode limit sorts after all those within it. A
    // rank of 0 or less never counts as above a limit.
    qint64 risk = (device.maxDecodeRank && r > 0 && r > *device.maxDecodeRank) ? 1000 : 0;
    if (avoidHighQuality && device.maxDisplayRank && r > 0 && r > *device.maxDisplayRank)
        risk += 60;
    if (p.hevc.matches(text))
        risk += 220;
    if (p.audioRisk.matches(text))
        risk += 130;
    if (p.hdr.matches(text))
        risk += 90;
    if (sig.backupSource)
        risk += 35;
    // With the best quality preferred, neither the quality bands nor the H.264 discount apply.
    if (!avoidHighQuality)
        return risk;
    // The discounts need exactly 300 or 200; other ranks below 400 leave the score alone.
    if (r >= 500)
        risk += 140;
    else if (r >= 400)
        risk += 80;
    else if (r == 300)
        risk -= 20;
    else if (r == 200)
        risk -= 10;
    // The score may go below zero: a plain rank 300 H.264 stream gets -20 - 35 = -55 and sorts
    // ahead of one at 0.
    if (p.safeVideo.matches(text))
        risk -= 35;
    return risk;
}

}  // namespace variantorder

}  // namespace tavoro

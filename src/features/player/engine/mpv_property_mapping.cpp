#include "mpv_property_mapping.h"

#include "core/models/whole_number.h"

#include <mpv/client.h>

#include <QRegularExpression>
#include <QStringList>

namespace tavoro {

namespace {

std::optional<QString> mpvOptionalText(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

std::optional<double> mpvOptionalNumber(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

QString mpvNormalizeForHdr(const std::optional<QString> &text)
{
    static const QRegularExpression nonAlnum(QStringLiteral("[^a-z0-9]+"));
    if (!text)
        return {};
    return text->toLower().remove(nonAlnum);
}

bool mpvContainsAny(const QString &text, std::initializer_list<const char *> needles)
{
    for (const char *needle : needles)
        if (text.contains(QLatin1String(needle)))
            return true;
    return false;
}

QString mpvTrackIdText(const QVariant &id)
{
    bool ok = false;
    const qlonglong number = id.toLongLong(&ok);
    return ok ? QString::number(number) : id.toString();
}

} // namespace

QVariant mpvNodeToVariant(const mpv_node *node)
{
    if (!node)
        return {};
    switch (node->format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node->u.string);
    case MPV_FORMAT_FLAG:
        return bool(node->u.flag);
    case MPV_FORMAT_INT64:
        return qlonglong(node->u.int64);
    case MPV_FORMAT_DOUBLE:
        return node->u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node->u.list->num; ++i)
            list << mpvNodeToVariant(&node->u.list->values[i]);
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node->u.list->num; ++i)
            map.insert(QString::fromUtf8(node->u.list->keys[i]), mpvNodeToVariant(&node->u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}

bool MpvTrackLists::operator==(const MpvTrackLists &other) const
{
    auto same = [](const std::vector<MpvTrackEntry> &a, const std::vector<MpvTrackEntry> &b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].id != b[i].id || a[i].title != b[i].title || a[i].language != b[i].language)
                return false;
        return true;
    };
    return same(audio, other.audio) && same(subtitles, other.subtitles);
}

MpvTrackLists mpvPseudoTrackLists()
{
    const MpvTrackEntry autoEntry{QStringLiteral("auto"), {}, {}};
    const MpvTrackEntry noEntry{QStringLiteral("no"), {}, {}};
    return {{autoEntry, noEntry}, {autoEntry, noEntry}};
}

MpvTrackLists mpvTrackListsFrom(const QVariant &trackList)
{
    MpvTrackLists lists = mpvPseudoTrackLists();
    const QVariantList entries = trackList.toList();
    for (const QVariant &item : entries) {
        const QVariantMap entry = item.toMap();
        const QString type = entry.value(QStringLiteral("type")).toString();
        const QVariant id = entry.value(QStringLiteral("id"));
        if (!id.isValid() || id.isNull())
            continue;
        MpvTrackEntry track{mpvTrackIdText(id), mpvOptionalText(entry, "title"), mpvOptionalText(entry, "lang")};
        if (type == QLatin1String("audio"))
            lists.audio.push_back(track);
        else if (type == QLatin1String("sub"))
            lists.subtitles.push_back(track);
    }
    return lists;
}

QHash<QString, bool> mpvForcedFlagsFrom(const QVariant &trackList)
{
    QHash<QString, bool> flags;
    if (trackList.typeId() != QMetaType::QVariantList)
        return flags;
    for (const QVariant &item : trackList.toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = item.toMap();
        const QVariant id = entry.value(QStringLiteral("id"));
        if (entry.value(QStringLiteral("type")).toString() != QLatin1String("sub") || !id.isValid() || id.isNull())
            continue;
        const QVariant forced = entry.value(QStringLiteral("forced"));
        flags.insert(QStringLiteral("sub:") + mpvTrackIdText(id),
                     forced.typeId() == QMetaType::Bool && forced.toBool());
    }
    return flags;
}

PlaybackTrack mapMpvSubtitle(const MpvTrackEntry &entry, const QHash<QString, bool> &forcedFlags)
{
    PlaybackTrack track{entry.id, entry.title, entry.language, false};
    if (track.isAuto() || track.isNone())
        return track;
    const auto flag = forcedFlags.constFind(QStringLiteral("sub:") + entry.id);
    track.forced = flag != forcedFlags.constEnd() ? *flag : PlaybackTrack::titleLooksForced(entry.title);
    return track;
}

PlaybackTracks mapMpvTracks(const MpvTrackLists &lists, const QHash<QString, bool> &forcedFlags)
{
    PlaybackTracks tracks;
    for (const auto &entry : lists.audio)
        tracks.audio.push_back({entry.id, entry.title, entry.language, false});
    for (const auto &entry : lists.subtitles)
        tracks.subtitles.push_back(mapMpvSubtitle(entry, forcedFlags));
    return tracks;
}

PlaybackVideoParams mpvVideoParamsFrom(const QVariantMap &videoParams)
{
    PlaybackVideoParams params;
    if (videoParams.isEmpty())
        return params;
    const auto w = mpvOptionalNumber(videoParams, "w");
    const auto h = mpvOptionalNumber(videoParams, "h");
    const auto dw = mpvOptionalNumber(videoParams, "dw");
    const auto dh = mpvOptionalNumber(videoParams, "dh");
    const int rotate = truncatedWholeNumber<int>(mpvOptionalNumber(videoParams, "rotate").value_or(0)).value_or(0);
    std::optional<double> displayedW = dw, displayedH = dh;
    if (rotate != 0 && rotate != 180)
        std::swap(displayedW, displayedH);
    // sizes come from the stream: one that fits no int reads as unknown
    if (const auto width = displayedW ? displayedW : w)
        params.width = truncatedWholeNumber<int>(*width);
    if (const auto height = displayedH ? displayedH : h)
        params.height = truncatedWholeNumber<int>(*height);
    if (const auto aspect = mpvOptionalNumber(videoParams, "aspect"))
        params.aspect = *aspect;
    else if (dw && dh && *dh != 0)
        params.aspect = *dw / *dh;
    return params;
}

PlaybackHdrInfo mpvHdrInfoFrom(const QVariantMap &videoParams)
{
    const QString transfer = mpvNormalizeForHdr(mpvOptionalText(videoParams, "gamma"));
    const QString primaries = mpvNormalizeForHdr(mpvOptionalText(videoParams, "primaries")) + QLatin1Char(' ')
        + mpvNormalizeForHdr(mpvOptionalText(videoParams, "colormatrix"));
    const QString depth = mpvNormalizeForHdr(mpvOptionalText(videoParams, "pixelformat").value_or(QString())
                                             + QLatin1Char(' ')
                                             + mpvOptionalText(videoParams, "hw-pixelformat").value_or(QString()));
    const QString light = mpvNormalizeForHdr(mpvOptionalText(videoParams, "light"));
    const double peak = mpvOptionalNumber(videoParams, "sig-peak").value_or(0);

    PlaybackHdrInfo info;
    info.sourceHdr = mpvContainsAny(transfer, {"pq", "st2084", "smpte2084", "hlg", "aribstdb67"}) || peak > 1.0
        || light.contains(QLatin1String("hdr"))
        || (primaries.contains(QLatin1String("bt2020"))
            && mpvContainsAny(depth, {"p010", "p016", "yuv420p10", "yuv422p10", "yuv444p10", "yuv420p12",
                                      "yuv422p12", "yuv444p12", "x2rgb10", "x2bgr10"}));
    return info;
}

} // namespace tavoro

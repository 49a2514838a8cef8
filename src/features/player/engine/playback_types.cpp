/*
 * Turns what the backend reports about tracks and picture size into values the player can use. A
 * raw track id passes through mpvReportedTrackId first, and its result is the reportedId that
 * resolvePlayingTrack expects.
 */
#include "playback_types.h"

#include <QRegularExpression>

namespace tavoro {

namespace {

const QRegularExpression &forcedTitlePattern()
{
    // Compiled once, on the first call. The lookarounds reject a letter on either side, so "Forced
    // (EN)" matches and "enforced" does not.
    static const QRegularExpression pattern(
        QStringLiteral("(?<![a-zà-ÿ])forc(?:ed|ée?s?)(?![a-zà-ÿ])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

bool PlaybackTrack::titleLooksForced(const std::optional<QString> &title)
{
    if (!title || title->isEmpty())
        return false;
    return forcedTitlePattern().match(*title).hasMatch();
}

double PlaybackVideoParams::displayAspect() const
{
    // A zero, negative or NaN aspect falls through to the pixel size: 720 x 576 then gives 1.25.
    if (aspect && *aspect > 0)
        return *aspect;
    if (width && height && *width >= 1 && *height >= 1)
        return double(*width) / double(*height);
    return kDefaultDisplayAspect;
}

std::optional<PlaybackTrack> resolvePlayingTrack(const std::vector<PlaybackTrack> &tracks,
                                                 const PlaybackTrack &requested,
                                                 const std::optional<QString> &reportedId)
{
    if (requested.isNone())
        return std::nullopt;
    if (!requested.isAuto()) {
        for (const auto &track : tracks)
            if (!track.isAuto() && !track.isNone() && track.id == requested.id)
                return track;
        // An explicit track missing from the list is returned as requested; only an automatic
        // choice depends on reportedId.
        return requested;
    }
    if (!reportedId)
        return std::nullopt;
    for (const auto &track : tracks)
        if (!track.isAuto() && !track.isNone() && track.id == *reportedId)
            return track;
    return std::nullopt;
}

std::optional<QString> mpvReportedTrackId(const QString &raw)
{
    const QString id = raw.trimmed();
    if (id.isEmpty() || id == QLatin1String("no") || id == QLatin1String("auto"))
        return std::nullopt;
    return id;
}

} // namespace tavoro

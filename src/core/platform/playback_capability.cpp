/*
 * Ranks picture sizes in steps of 100 and hands out one process-wide record of device limits,
 * which stays empty on this build. The notifier's build() makes sure the probe has run and then
 * copies its result, so probe, run counter and notifier all rest on the two globals below.
 */
#include "playback_capability.h"

#include "core/models/whole_number.h"

#include <QVariantMap>

namespace tavoro {

namespace {

std::shared_ptr<const DevicePlaybackCaps> g_probeResult;
int g_probeRuns = 0;

std::optional<qint64> playbackSide(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QLatin1String(key));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!v.isValid() || !ok)
        return std::nullopt;
    return truncatedWholeNumber(d);
}

} // namespace

std::optional<int> playbackQualityRank(std::optional<qint64> longSide, std::optional<qint64> shortSide)
{
    if (!longSide || !shortSide || *longSide <= 0 || *shortSide <= 0)
        return std::nullopt;
    // Sorting the sides makes orientation irrelevant: 1080x1920 ranks 300 just like 1920x1080.
    const qint64 l = std::max(*longSide, *shortSide), s = std::min(*longSide, *shortSide);
    // One side reaching its limit is enough, from the highest step down: 1920x800 ranks 300 by its
    // long side, though 800 alone would only give 200.
    if (l >= 7000 || s >= 4000)
        return 500;
    if (l >= 3000 || s >= 1800)
        return 400;
    if (l >= 1700 || s >= 1000)
        return 300;
    if (l >= 1200 || s >= 700)
        return 200;
    return 100;
}

std::optional<int> playbackQualityRankOf(const QVariant &size)
{
    if (size.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = size.toMap();
    return playbackQualityRank(playbackSide(map, "width"), playbackSide(map, "height"));
}

QCoro::Task<std::shared_ptr<const DevicePlaybackCaps>> DevicePlaybackProbe::probe()
{
    // No native probe on the desktop: the empty record, once.
    if (!g_probeResult) {
        ++g_probeRuns;
        g_probeResult = std::make_shared<const DevicePlaybackCaps>();
    }
    // A copy: co_return may move from what it is given.
    std::shared_ptr<const DevicePlaybackCaps> result = g_probeResult;
    co_return result;
}

std::shared_ptr<const DevicePlaybackCaps> DevicePlaybackProbe::lastResult()
{
    return g_probeResult;
}

int DevicePlaybackProbe::runs()
{
    return g_probeRuns;
}

DevicePlaybackCaps DevicePlaybackCapsNotifier::build()
{
    // The returned task can be dropped: QCoro tasks start at once and probe() never suspends, so
    // lastResult() is set when the call returns.
    if (!DevicePlaybackProbe::lastResult())
        DevicePlaybackProbe::probe();
    return DevicePlaybackProbe::lastResult() ? *DevicePlaybackProbe::lastResult() : DevicePlaybackCaps{};
}

QCoro::Task<> DevicePlaybackCapsNotifier::recordDecodeFailure(int)
{
    co_return;
}

void PlaybackPresenceNotifier::set(bool holdsConnection)
{
    if (state() != holdsConnection)
        setState(holdsConnection);
}

} // namespace tavoro

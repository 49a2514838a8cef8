/*
 * Reads and writes the player's settings: buffer size, volume, framing, preferred tracks, sound
 * preset, subtitles, skip length and live options. Some keys belong to the device and others to a
 * profile, which decides the storage call used. Getters replace absent or unknown values with a
 * default where the setting has a fixed set or range, and several setters apply the same rule
 * before writing. The notifier methods at the end write first and publish afterwards; the buffer,
 * skip and stream cells read the value back, so they show what was accepted.
 */
#include "playback_preferences.h"

#include "appearance_preferences.h"
#include "core/storage/preference_keys.h"
#include "preference_read.h"
#include "framework/utf8_data.h"

#include "core/models/whole_number.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>
#include <cmath>
#include <utility>

namespace tavoro {

namespace {

// One table serves both directions, name to preset and preset to name. The texts are what storage
// holds, so changing one makes values already saved under it unknown.
constexpr std::array<std::pair<AudioPreset, const char *>, 5> kPlaybackPrefsPresetNames{{
    {AudioPreset::original, "original"},
    {AudioPreset::clearVoice, "clearVoice"},
    {AudioPreset::lessBass, "lessBass"},
    {AudioPreset::moreBass, "moreBass"},
    {AudioPreset::softTreble, "softTreble"},
}};

// Also the stored spelling; a name not found here reads as medium.
constexpr std::array<std::pair<SubtitleSize, const char *>, 3> kPlaybackPrefsSubtitleNames{{
    {SubtitleSize::small, "small"},
    {SubtitleSize::medium, "medium"},
    {SubtitleSize::large, "large"},
}};

// Keep this ascending: the buffer getter takes the last option not above the stored value and
// treats the first as the smallest.
constexpr std::array<int, 10> kPlaybackPrefsBufferChoices{16, 32, 48, 64, 96, 128, 192, 256, 384, 512};
// Caps what is offered, not what is recognised. At 512 the ten choices pass; at 100 the options
// would end at 96, and a stored 192 would read as 96.
constexpr int kPlaybackPrefsBufferMax = 512;

// Takes 64 bits so that a huge stored number is compared whole, before any narrowing to int.
bool playbackPrefsIsBufferChoice(qint64 mb)
{
    return std::find(kPlaybackPrefsBufferChoices.begin(), kPlaybackPrefsBufferChoices.end(), mb)
        != kPlaybackPrefsBufferChoices.end();
}

// An integer as it is, another number truncated, anything else none.
std::optional<qint64> playbackPrefsWholeNumber(const std::optional<BoxValue> &v)
{
    if (!v)
        return std::nullopt;
    // Integers are tried first so that large ones do not lose digits by passing through a double.
    if (auto i = v->toInt())
        return *i;
    if (auto d = v->toNumber())
        return truncatedWholeNumber(*d);
    return std::nullopt;
}

// A text as a JSON string literal, or null.
QString playbackPrefsJsonScalar(const std::optional<QString> &v)
{
    if (!v)
        return QStringLiteral("null");
    // The value is wrapped in a one-element array to borrow Qt's escaping, then the brackets are
    // cut off: ["Foo"] is 7 bytes, and the middle 5 are "Foo" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{*v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Gives each framing context its own key, such as the base followed by "_live" or "_onDemand".
QString playbackPrefsContextKey(const QString &base, const QString &context)
{
    return base + QLatin1Char('_') + context;
}

} // namespace

QString audioPresetName(AudioPreset preset)
{
    for (const auto &[value, name] : kPlaybackPrefsPresetNames)
        if (value == preset)
            return QString::fromLatin1(name);
    return QStringLiteral("original");
}

std::optional<AudioPreset> audioPresetFromName(const QString &name)
{
    for (const auto &[value, text] : kPlaybackPrefsPresetNames)
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

SubtitleSize subtitleSizeFromName(const QString &name)
{
    for (const auto &[value, text] : kPlaybackPrefsSubtitleNames)
        if (name == QLatin1String(text))
            return value;
    return SubtitleSize::medium;
}

QString subtitleSizeName(SubtitleSize size)
{
    for (const auto &[value, text] : kPlaybackPrefsSubtitleNames)
        if (value == size)
            return QString::fromLatin1(text);
    return QStringLiteral("medium");
}

QString playerFramingContextName(PlayerFramingContext context)
{
    return context == PlayerFramingContext::live ? QStringLiteral("live") : QStringLiteral("onDemand");
}

// ---------------------------------------------------------------- buffer

QList<int> playbackBufferMegabyteOptions()
{
    QList<int> out;
    for (int mb : kPlaybackPrefsBufferChoices)
        if (mb <= kPlaybackPrefsBufferMax)
            out.append(mb);
    return out;
}

int getPlaybackBufferMegabytes(const LocalStorage &storage)
{
    qint64 mb = playbackPrefsWholeNumber(prefread::device(storage, prefkeys::playbackBufferMb))
                    .value_or(playbackprefs::kDefaultBufferMb);
    // A number that is not a choice becomes the default and is not rounded: 100 does not turn into
    // 96 or 128.
    if (!playbackPrefsIsBufferChoice(mb))
        mb = playbackprefs::kDefaultBufferMb;
    const QList<int> options = playbackBufferMegabyteOptions();
    // The cast loses nothing, since mb is by now a listed choice or the default.
    if (options.contains(int(mb)))
        return int(mb);
    // Reached when the value is above the cap or is a default that is not on offer. The largest
    // option not exceeding it wins, or the smallest option if none fits.
    int best = -1;
    for (int o : options)
        if (o <= mb)
            best = o;
    return best > 0 ? best : options.first();
}

qint64 getPlaybackBufferBytes(const LocalStorage &storage)
{
    qint64 mb = getPlaybackBufferMegabytes(storage);
    // In this mode the result is 16 megabytes, because no option is smaller. The stored choice is
    // untouched and applies again once the mode is left.
    if (performanceMode(storage) == PerformanceMode::animationsAndMemory)
        mb = std::min<qint64>(mb, 16);
    return mb * playbackprefs::kBytesPerMegabyte;
}

void setPlaybackBufferMegabytes(LocalStorage &storage, int megabytes)
{
    storage.writePreference(prefkeys::playbackBufferMb,
                            BoxValue(playbackPrefsIsBufferChoice(megabytes) ? megabytes : playbackprefs::kDefaultBufferMb));
}

// ---------------------------------------------------------------- volume

double normalizePlaybackVolume(std::optional<double> volume)
{
    // NaN must be caught here, as clamp would let it through. Infinities also give 100, even the
    // negative one, while finite values are clamped: 150 gives 100 and -5 gives 0.
    if (!volume || !std::isfinite(*volume))
        return 100.0;
    return std::clamp(*volume, 0.0, 100.0);
}

double getPlaybackVolume(const LocalStorage &storage)
{
    const auto stored = prefread::device(storage, prefkeys::playbackVolume);
    std::optional<double> number;
    if (stored) {
        if (auto n = stored->toNumber()) {
            // Volume may be stored as a number or as text. " 55.5 " reads as 55.5, and text that
            // does not parse gives 100.
            number = *n;
        } else if (auto text = stored->toText()) {
            bool ok = false;
            const double parsed = text->trimmed().toDouble(&ok);
            if (!ok)
                return 100.0;
            number = parsed;
        }
    }
    return normalizePlaybackVolume(number);
}

void setPlaybackVolume(LocalStorage &storage, double volume)
{
    storage.writePreference(prefkeys::playbackVolume, BoxValue(normalizePlaybackVolume(volume)));
}

// ---------------------------------------------------------------- framing (profile in scope)

std::optional<QString> getPlayerVideoAspect(const LocalStorage &storage, const QString &context)
{
    // The text is returned as stored, with no check against known modes, so the caller must cope
    // with an unknown or absent one.
    return prefread::textOf(storage.readProfilePreference(playbackPrefsContextKey(prefkeys::playerVideoAspect, context)));
}

void setPlayerVideoAspect(LocalStorage &storage, const QString &context, const QString &mode)
{
    storage.writeProfilePreference(playbackPrefsContextKey(prefkeys::playerVideoAspect, context), BoxValue(mode));
}

bool getPlayerVideoFill(const LocalStorage &storage, const QString &context)
{
    // A value stored for the context wins even when it is false. Otherwise the key without a
    // suffix serves as a default for both contexts; the setter leaves that key alone.
    if (auto b = prefread::boolOf(storage.readProfilePreference(playbackPrefsContextKey(prefkeys::playerVideoFill, context))))
        return *b;
    return prefread::boolOf(storage.readProfilePreference(prefkeys::playerVideoFill)) == std::optional<bool>(true);
}

void setPlayerVideoFill(LocalStorage &storage, const QString &context, bool fill)
{
    storage.writeProfilePreference(playbackPrefsContextKey(prefkeys::playerVideoFill, context), BoxValue(fill));
}

std::optional<int> getPlayerVideoZoom(const LocalStorage &storage, const QString &context)
{
    const auto v = storage.readProfilePreference(playbackPrefsContextKey(prefkeys::playerVideoZoom, context));
    // Without the range test an oversized value would wrap: 4294967396 would be cast to 100 and
    // look like a valid zoom.
    if (auto i = v ? v->toInt() : std::nullopt; i && std::in_range<int>(*i))
        return int(*i);
    return std::nullopt;
}

void setPlayerVideoZoom(LocalStorage &storage, const QString &context, int percent)
{
    storage.writeProfilePreference(playbackPrefsContextKey(prefkeys::playerVideoZoom, context), BoxValue(percent));
}

// ---------------------------------------------------------------- preferred tracks

std::optional<QVariantMap> getPreferredPlaybackTracks(const LocalStorage &storage)
{
    const auto text = prefread::textOf(storage.readProfilePreference(prefkeys::preferredPlaybackTracks));
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text->toUtf8(), &error);
    // Broken JSON and valid JSON that is not an object, such as [], both count as no preference.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object().toVariantMap();
}

// The texts are escaped first, and the single arg() call fills the four places in one pass, so a
// title containing "%2" stays as it is; chained calls would replace it. A result looks like
// {"audio":"eng","audioTitle":null,"sub":null,"subOff":true}.
void setPreferredPlaybackTracks(LocalStorage &storage, const std::optional<QString> &audio,
                                const std::optional<QString> &audioTitle, const std::optional<QString> &sub, bool subOff)
{
    // QJsonObject sorts its keys, and the stored member order is part of the format.
    const QString json = QStringLiteral("{\"audio\":%1,\"audioTitle\":%2,\"sub\":%3,\"subOff\":%4}")
                             .arg(playbackPrefsJsonScalar(audio), playbackPrefsJsonScalar(audioTitle),
                                  playbackPrefsJsonScalar(sub), subOff ? QStringLiteral("true") : QStringLiteral("false"));
    storage.writeProfilePreference(prefkeys::preferredPlaybackTracks, BoxValue(json));
}

// ---------------------------------------------------------------- preset, subtitles, flags

std::optional<QString> getDefaultAudioPresetValue(const LocalStorage &storage, const std::optional<QString> &profileId)
{
    // Reads for the profile named by the caller. The name comes back unchecked, and
    // DefaultAudioPresetNotifier::build() turns it into a preset.
    return prefread::textOf(prefread::namedProfile(storage, profileId, prefkeys::defaultAudioPreset));
}

void setDefaultAudioPresetValue(LocalStorage &storage, const std::optional<QString> &profileId, const QString &name)
{
    storage.writeProfilePreferenceFor(profileId, prefkeys::defaultAudioPreset, BoxValue(name));
}

QString getSubtitleSizeValue(const LocalStorage &storage)
{
    // Just the absent case is handled here; an unknown name is returned as it stands, and
    // subtitleSizeFromName settles it.
    return prefread::textOf(prefread::device(storage, prefkeys::subtitleSize)).value_or(QStringLiteral("medium"));
}

void setSubtitleSizeValue(LocalStorage &storage, const QString &name)
{
    storage.writePreference(prefkeys::subtitleSize, BoxValue(name));
}

bool getSubtitlesAlwaysOff(const LocalStorage &storage)
{
    return prefread::boolOf(prefread::device(storage, prefkeys::subtitlesAlwaysOff)) == std::optional<bool>(true);
}

void setSubtitlesAlwaysOff(LocalStorage &storage, bool on)
{
    storage.writePreference(prefkeys::subtitlesAlwaysOff, BoxValue(on));
}

int getSkipDurationSeconds(const LocalStorage &storage)
{
    const qint64 s = playbackPrefsWholeNumber(prefread::device(storage, prefkeys::skipDurationSeconds))
                         .value_or(playbackprefs::kDefaultSkipSeconds);
    // Compared in 64 bits before the cast, so a large number cannot wrap into 10, 30 or 60.
    return (s == 10 || s == 30 || s == 60) ? int(s) : playbackprefs::kDefaultSkipSeconds;
}

void setSkipDurationSeconds(LocalStorage &storage, int seconds)
{
    // Same set as in the getter; the two must change together, or a length accepted here would
    // read back as the default.
    const bool known = seconds == 10 || seconds == 30 || seconds == 60;
    storage.writePreference(prefkeys::skipDurationSeconds, BoxValue(known ? seconds : playbackprefs::kDefaultSkipSeconds));
}

bool isLiveArrowZapEnabled(const LocalStorage &storage)
{
    return prefread::boolOf(prefread::device(storage, prefkeys::liveArrowZap)).value_or(false);
}

void setLiveArrowZapEnabled(LocalStorage &storage, bool on)
{
    storage.writePreference(prefkeys::liveArrowZap, BoxValue(on));
}

QString getDefaultLiveStreamExt(const LocalStorage &storage)
{
    const auto text = prefread::textOf(prefread::device(storage, prefkeys::liveStreamExt));
    // An absent value never equals the text, so it falls to "ts" too. The match is exact: "M3U8"
    // reads as "ts".
    if (text == QStringLiteral("m3u8"))
        return *text;
    return QStringLiteral("ts");
}

void setDefaultLiveStreamExt(LocalStorage &storage, const QString &extension)
{
    storage.writePreference(prefkeys::liveStreamExt,
                            BoxValue(extension == QStringLiteral("m3u8") ? QStringLiteral("m3u8") : QStringLiteral("ts")));
}

bool isSwipeAdjustEnabled(const LocalStorage &storage)
{
    // On unless stored as false, the reverse of the live arrow flag, which is off until set.
    return prefread::boolOf(prefread::device(storage, prefkeys::swipeAdjust)).value_or(true);
}

// ---------------------------------------------------------------- cells

void PlaybackBufferMbNotifier::setMegabytes(int megabytes)
{
    setPlaybackBufferMegabytes(storage(), megabytes);
    // Read back because the setter may have replaced the argument: asking for 100 publishes the
    // default and not 100.
    setState(getPlaybackBufferMegabytes(storage()));
    pushActivePreferences();
}

void SkipDurationSecondsNotifier::setSeconds(int seconds)
{
    setSkipDurationSeconds(storage(), seconds);
    setState(getSkipDurationSeconds(storage()));
}

void DefaultLiveStreamExtNotifier::setExtension(const QString &extension)
{
    setDefaultLiveStreamExt(storage(), extension);
    setState(getDefaultLiveStreamExt(storage()));
    pushActivePreferences();
}

void LiveArrowZapNotifier::setEnabled(bool on)
{
    // The flag needs no normalising, so the argument itself is published without a second read.
    storeThenSet([on](LocalStorage &s) { setLiveArrowZapEnabled(s, on); }, on);
}

void SubtitleSizeNotifier::setSize(SubtitleSize size)
{
    storeThenSet([size](LocalStorage &s) { setSubtitleSizeValue(s, subtitleSizeName(size)); }, size);
}

void SubtitlesAlwaysOffNotifier::setEnabled(bool on)
{
    storeThenSet([on](LocalStorage &s) { setSubtitlesAlwaysOff(s, on); }, on);
}

AudioPreset DefaultAudioPresetNotifier::build()
{
    const auto profile = watchActiveProfile();
    // Presets are kept per profile, so with none active there is nothing to look up. An unknown
    // stored name ends in the same original preset.
    if (!profile)
        return AudioPreset::original;
    const auto stored = getDefaultAudioPresetValue(storage(), profile);
    return stored ? audioPresetFromName(*stored).value_or(AudioPreset::original) : AudioPreset::original;
}

void DefaultAudioPresetNotifier::set(AudioPreset preset)
{
    // Read and not watched, since this is a single action and must not tie the cell to later
    // profile changes.
    const auto profile = ref().read(activeProfileIdProvider);
    // Without a profile nothing is written or published, and the cell keeps its current preset.
    if (!profile || profile->isEmpty())
        return;
    // The profile is captured by value, so the write goes to the one that was active when the
    // preset was chosen.
    storeThenSet([profile, preset](LocalStorage &s) { setDefaultAudioPresetValue(s, profile, audioPresetName(preset)); },
                 preset);
}

} // namespace tavoro

/*
 * Turns catalogue entries, or a bare request, into the sources a player can offer, and picks where
 * a live channel starts. The builders follow one path: settle the file extension, detect signals
 * from the name, fill in id and address, then let applyLabels derive the labels and the device
 * flag. Films are also ranked by score, while series keep their order and carry no address.
 * Nothing is stored between calls, so each result depends on the arguments alone.
 */
#include "playback_source_options.h"

#include "core/api/xtream_service.h"
#include "core/catalog/m3u_address.h"
#include "core/models/whole_number.h"

#include <QJsonValue>

#include <QRegularExpression>

namespace tavoro {

namespace {

// An unknown device limit or an unknown quality (rank below 1) never marks a source as too much.
// With a limit of 3, rank 4 is beyond the device and rank 3 is not.
bool beyondDeviceFor(const DevicePlaybackCaps &caps, const CatalogVariantSignals &signals)
{
    return caps.maxDecodeRank && signals.qualityRank >= 1 && *caps.maxDecodeRank < signals.qualityRank;
}

void applyLabels(PlaybackSourceOption &option, const CatalogVariantSignals &signals, const DevicePlaybackCaps &caps)
{
    option.qualityLabel = sourceQualityLabel(signals, option.name);
    option.languageLabel = sourceLanguageLabel(signals);
    option.isBackup = signals.backupSource;
    option.beyondDevice = beyondDeviceFor(caps, signals);
}

} // namespace

QString sourceQualityLabel(const CatalogVariantSignals &signals, const QString &name)
{
    // Matches CAM, HDCAM, CAMRip and HDCAMRip as whole words in any case; the word boundaries keep
    // "Camera" out. Being static, the pattern is built once.
    static const QRegularExpression camRip(QStringLiteral(R"(\b(?:HD)?CAM(?:RIP)?\b)"), QRegularExpression::CaseInsensitiveOption);
    // Tested before the rank, so a cinema recording named "4K HDCAM" is labelled CAM and not by
    // its claimed quality.
    if (camRip.match(name).hasMatch())
        return QStringLiteral("CAM");
    if (signals.qualityRank < 1)
        return {};
    return signals.qualityLabel;
}

// Joins the parts in a fixed order: multi-audio, original version, audio codes, regional tags,
// subtitles. Multi-audio with audio fr and en and subtitles de gives "Multi EN FR Sub DE"; no
// signals give an empty label.
QString sourceLanguageLabel(const CatalogVariantSignals &signals)
{
    static const QStringList regional{QStringLiteral("tamil"),   QStringLiteral("telugu"),  QStringLiteral("kannada"),
                                      QStringLiteral("malayalam"), QStringLiteral("bengali"), QStringLiteral("bangla"),
                                      QStringLiteral("marathi"), QStringLiteral("punjabi"), QStringLiteral("gujarati"),
                                      QStringLiteral("urdu")};
    QStringList parts;
    if (signals.multiAudio)
        parts << QStringLiteral("Multi");
    if (signals.originalVersion)
        parts << QStringLiteral("VO");
    // Sorted on a copy, as the signals are const; the label then does not depend on the order in
    // which languages were detected.
    QStringList audio = signals.audioLanguages;
    audio.sort();
    for (const QString &code : audio)
        parts << code.toUpper();
    QStringList tags = signals.tags;
    tags.sort();
    for (const QString &tag : tags) {
        const QString lower = tag.toLower();
        // Other tags are dropped. A kept one is written with one capital, so "TAMIL" becomes
        // "Tamil".
        if (regional.contains(lower))
            parts << lower.left(1).toUpper() + lower.mid(1);
    }
    if (!signals.subtitleLanguages.isEmpty()) {
        QStringList subs = signals.subtitleLanguages;
        subs.sort();
        for (QString &s : subs)
            s = s.toUpper();
        parts << QStringLiteral("Sub ") + subs.join(QLatin1Char('/'));
    }
    return parts.join(QLatin1Char(' '));
}

std::optional<QString> cleanExt(const std::optional<QString> &ext)
{
    if (!ext)
        return std::nullopt;
    const QString t = ext->trimmed();
    // Some entries carry the word "null" as text; taken literally it would end up as the file
    // extension in the address.
    if (t.isEmpty() || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return t;
}

PlaybackSourceOption livePlaybackOption(const DevicePlaybackCaps &caps, const QString &ext, const XtreamService &service,
                                        const StreamItem &channel)
{
    const auto signals = detectCatalogVariantSignals(channel.name, CatalogSignalOptions::liveChannel());
    PlaybackSourceOption option;
    option.streamId = channel.streamId;
    option.name = channel.name;
    option.containerExtension = ext;
    option.url = service.streamUrl(StreamKind::live, channel.streamId, ext);
    applyLabels(option, signals, caps);
    // Without an archive the option keeps its default days. An archive with a duration of 7 gives
    // 7, and one without a duration gives 0.
    if (channel.tvArchive.value_or(0) > 0)
        option.catchupDays = int(channel.tvArchiveDuration.value_or(0));
    return option;
}

// No signals are detected here, so the language label and the backup and device flags keep their
// defaults. An empty title is replaced by one made from the stream id.
PlaybackSourceOption requestPlaybackOption(qint64 streamId, const QString &title, const QString &ext, const QString &url)
{
    PlaybackSourceOption option;
    option.streamId = streamId;
    option.name = title.isEmpty() ? streamFallbackTitle(streamId) : title;
    option.containerExtension = ext;
    option.url = url;
    option.qualityLabel = QStringLiteral("Auto");
    return option;
}

PlaybackSourceOption moviePlaybackOption(const DevicePlaybackCaps &caps, const QString &fallbackExt, const Movie &movie,
                                         const XtreamService &service)
{
    // The cleaned extension feeds both the signal detection and the address, so the two cannot
    // disagree. " mkv " becomes "mkv"; a blank one becomes fallbackExt.
    const QString ext = cleanExt(movie.containerExtension).value_or(fallbackExt);
    const auto signals = detectCatalogVariantSignals(movie.name, CatalogSignalOptions::withExtension(ext));
    PlaybackSourceOption option;
    option.streamId = movie.streamId;
    option.name = movie.name;
    option.containerExtension = ext;
    option.url = service.streamUrl(StreamKind::movie, movie.streamId, ext);
    applyLabels(option, signals, caps);
    return option;
}

namespace {

// A member with a malformed id, name or extension makes the whole list unreadable.
class MalformedVariantEntry : public std::runtime_error {
public:
    MalformedVariantEntry() : std::runtime_error("malformed variant entry") {}
};

// The member's id; none for a member without one, which is passed over.
std::optional<qint64> usableVariantId(const CatalogVariant &entry)
{
    // Both callers catch this around their loop, so one bad member ends the whole list but the
    // exception goes no further.
    if (entry.malformed)
        throw MalformedVariantEntry();
    return entry.id;
}

} // namespace

QList<PlaybackSourceOption> movieOptionsFromVariantEntries(const QList<CatalogVariant> &entries, const QString &fallbackExt,
                                                           const CatalogProfilePreferences &prefs, const DevicePlaybackCaps &caps,
                                                           const Credential &credential)
{
    if (entries.size() < 2)
        return {};
    QList<std::pair<qint64, PlaybackSourceOption>> scored;
    try {
        for (const CatalogVariant &entry : entries) {
            const auto id = usableVariantId(entry);
            if (!id)
                continue;
            const QString ext = cleanExt(entry.ext).value_or(fallbackExt);
            const auto signals = detectCatalogVariantSignals(entry.name, CatalogSignalOptions::withExtension(ext));
            PlaybackSourceOption option;
            option.streamId = *id;
            option.name = entry.name;
            option.containerExtension = ext;
            option.url = credential.streamUrl(QStringLiteral("movie"), *id, ext);
            applyLabels(option, signals, caps);
            scored.append({catalogVariantScoreForMedia(signals, prefs, caps, false), option});
        }
    } catch (const MalformedVariantEntry &) {
        // Drops the members already scored as well, so a partly read list is never offered.
        return {};
    }
    // Counted again because members without an id were skipped: three entries of which two lack an
    // id leave one option, which is no choice.
    if (scored.size() < 2)
        return {};
    // Highest score first. The sort is stable, so equal scores keep the index's order: A 10, B 30,
    // C 10 becomes B, A, C.
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<PlaybackSourceOption> out;
    for (const auto &[score, option] : std::as_const(scored))
        out << option;
    return out;
}

// Unlike the film list there is no minimum: a single variant is returned, and an empty list means
// that no member had an id. None is kept for a malformed entry, so callers can tell the two apart.
std::optional<QList<PlaybackSourceOption>> seriesOptionsFromVariantEntries(const QList<CatalogVariant> &entries)
{
    QList<PlaybackSourceOption> out;
    try {
        for (const CatalogVariant &entry : entries) {
            const auto id = usableVariantId(entry);
            if (!id)
                continue;
            const auto signals = detectCatalogVariantSignals(entry.name);
            PlaybackSourceOption option;
            option.streamId = *id;
            option.name = entry.name;
            // No device limits are known here, so default ones are passed and the flag is then
            // cleared whatever they gave.
            applyLabels(option, signals, DevicePlaybackCaps{});
            option.beyondDevice = false;
            out << option;
        }
    } catch (const MalformedVariantEntry &) {
        return std::nullopt;
    }
    return out;
}

// Returns one source at most. The list is empty when a variant already has catch-up, when streamId
// is not among the variants, or when the index knows no source for it.
QList<StreamItem> liveReplayOnlySources(const QList<StreamItem> &variants, qint64 streamId, const LiveCatchupIndex &index)
{
    if (std::any_of(variants.begin(), variants.end(), [](const StreamItem &c) { return c.hasCatchup(); }))
        return {};
    const auto own = std::find_if(variants.begin(), variants.end(), [&](const StreamItem &c) { return c.streamId == streamId; });
    if (own == variants.end())
        return {};
    const QList<StreamItem> sources = index.sourcesFor(*own);
    return sources.isEmpty() ? QList<StreamItem>{} : QList<StreamItem>{sources.front()};
}

bool isOpenableStreamAddress(const QString &url)
{
    const QString trimmed = url.trimmed();
    // The view borrows the buffer of trimmed without copying, so trimmed has to stay a named
    // variable that outlives the call.
    return m3uIsNetworkScheme(std::u16string_view(reinterpret_cast<const char16_t *>(trimmed.utf16()), std::size_t(trimmed.size())));
}

// With sources 11, 12 and 13, liveSourceId 12 starts at index 1 and no pin starts at 11. With
// pinLiveSource set, no liveSourceId and a direct source 20 that is not listed, the result is 20
// alone at index 0.
LiveStart chooseLiveStart(const QList<PlaybackSourceOption> &list, const PlaybackSourceOption &direct,
                          std::optional<qint64> liveSourceId, bool pinLiveSource)
{
    // An explicit liveSourceId wins over the direct source's id, and it counts even when
    // pinLiveSource is off.
    const std::optional<qint64> pinned = liveSourceId ? liveSourceId
                                                      : (pinLiveSource ? std::optional<qint64>(direct.streamId) : std::nullopt);
    if (pinned)
        for (int i = 0; i < list.size(); ++i)
            if (list[i].streamId == *pinned)
                return {list[i], i, list};
    // Reached when nothing is pinned or the pinned source is not listed. A missing liveSourceId
    // alone falls back to the first source; with pinLiveSource the direct address is used instead.
    if (pinLiveSource || list.isEmpty())
        return {direct, 0, {direct}};
    return {list.front(), 0, list};
}

} // namespace tavoro

#include "playback_source_options.h"

#include "core/api/xtream_service.h"
#include "core/catalog/m3u_address.h"

#include <QRegularExpression>

namespace tavoro {

namespace {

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
    static const QRegularExpression camRip(QStringLiteral(R"(\b(?:HD)?CAM(?:RIP)?\b)"), QRegularExpression::CaseInsensitiveOption);
    if (camRip.match(name).hasMatch())
        return QStringLiteral("CAM");
    if (signals.qualityRank < 1)
        return {};
    return signals.qualityLabel;
}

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
    QStringList audio = signals.audioLanguages;
    audio.sort();
    for (const QString &code : audio)
        parts << code.toUpper();
    QStringList tags = signals.tags;
    tags.sort();
    for (const QString &tag : tags) {
        const QString lower = tag.toLower();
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
    option.url = service.liveStreamUrl(channel.streamId, ext);
    applyLabels(option, signals, caps);
    if (channel.tvArchive.value_or(0) > 0)
        option.catchupDays = int(channel.tvArchiveDuration.value_or(0));
    return option;
}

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
    const QString ext = cleanExt(movie.containerExtension).value_or(fallbackExt);
    const auto signals = detectCatalogVariantSignals(movie.name, CatalogSignalOptions::withExtension(ext));
    PlaybackSourceOption option;
    option.streamId = movie.streamId;
    option.name = movie.name;
    option.containerExtension = ext;
    option.url = service.movieStreamUrl(movie.streamId, ext);
    applyLabels(option, signals, caps);
    return option;
}

bool isOpenableStreamAddress(const QString &url)
{
    const QString trimmed = url.trimmed();
    return m3uIsNetworkScheme(std::u16string_view(reinterpret_cast<const char16_t *>(trimmed.utf16()), std::size_t(trimmed.size())));
}

} // namespace tavoro

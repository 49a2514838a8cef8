/*
 * Backs the playback settings, where each row is addressed by a name and each choice by a storage
 * word. For a choice row, options() lists the words with their labels, value() gives the current
 * word and apply() takes one back, so the three have to agree on both names and words. Switch rows
 * go through isOn() and setOn() instead. Most values live in cells listed in watchCells(); the two
 * picture framing rows are read from local storage per profile and need an explicit bump() after a
 * change.
 */
#include "playback_panel_view_model.h"

#include "features/player/engine/video_framing.h"
#include "features/player/video_framing_cells.h"

#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/playback_preferences.h"
#include "core/sports_data/sports_reminders.h"

namespace tavoro {

namespace {
// Shared by options(), value() and apply(), so the two framing rows cannot drift apart in
// spelling.
const QString kFramingLiveRow = QStringLiteral("framingLive");
const QString kFramingOnDemandRow = QStringLiteral("framingOnDemand");

QString framingContext(const QString &row)
{
    // Any name other than the live row counts as on demand, so callers first make sure that the
    // row is one of the two.
    return playerFramingContextName(row == kFramingLiveRow ? PlayerFramingContext::live : PlayerFramingContext::onDemand);
}
} // namespace

PlaybackPanelViewModel::PlaybackPanelViewModel(QObject *parent) : SettingsPanelViewModel(parent) {}

PlaybackPanelViewModel::PlaybackPanelViewModel(fw::ProviderContainer &cells, QObject *parent) : SettingsPanelViewModel(parent)
{
    takeContainer(cells);
}

void PlaybackPanelViewModel::watchCells()
{
    // These are the cells that value() and isOn() read. The active profile is among them because
    // the framing rows depend on it, although no row shows it. A new row that reads another cell
    // needs an entry here.
    watch(catalogProfilePreferencesProvider);
    watch(defaultAudioPresetProvider);
    watch(subtitleSizeProvider);
    watch(subtitlesAlwaysOffProvider);
    watch(defaultLiveStreamExtProvider);
    watch(playbackBufferMbProvider);
    watch(skipDurationSecondsProvider);
    watch(activeProfileIdProvider);
    watch(sportsRemindersAllowedProvider);
}

const QStringList &PlaybackPanelViewModel::framingModeNames()
{
    // The order matters twice: options() pairs these names with its labels by position, and the
    // first one is what value() falls back to.
    static const QStringList names{QStringLiteral("original"),  QStringLiteral("trimBars"), QStringLiteral("zoom"),
                                   QStringLiteral("ratio16x9"), QStringLiteral("ratio4x3"), QStringLiteral("ratio185"),
                                   QStringLiteral("ratio235"),  QStringLiteral("stretch")};
    return names;
}

QVariantList PlaybackPanelViewModel::options(const QString &row) const
{
    // The ids in these lists are the words that value() returns and apply() parses. Changing one
    // only here would leave the current choice without a match.
    if (row == QLatin1String("audio"))
        return {option(QStringLiteral("automatic"), text(QStringLiteral("catalogAudioAutomatic"))),
                option(QStringLiteral("original_language"), text(QStringLiteral("catalogAudioOriginalLanguage"))),
                option(QStringLiteral("profile_language"), text(QStringLiteral("catalogAudioProfileLanguage"))),
                option(QStringLiteral("dubbed_if_available"), text(QStringLiteral("catalogAudioDubbedIfAvailable")))};
    if (row == QLatin1String("subtitles"))
        return {option(QStringLiteral("none"), text(QStringLiteral("catalogSubtitleNone"))),
                option(QStringLiteral("profile_language"), text(QStringLiteral("catalogAudioProfileLanguage"))),
                option(QStringLiteral("english"), text(QStringLiteral("catalogSubtitleEnglish"))),
                option(QStringLiteral("automatic"), text(QStringLiteral("catalogAudioAutomatic")))};
    if (row == QLatin1String("quality"))
        return {option(QStringLiteral("automatic"), text(QStringLiteral("catalogQualityAuto"))),
                option(QStringLiteral("best"), text(QStringLiteral("catalogQualityBest"))),
                option(QStringLiteral("hd_max"), text(QStringLiteral("catalogQualityHdMax"))),
                option(QStringLiteral("data_saver"), text(QStringLiteral("catalogQualityDataSaver")))};
    // The first label is the same translated text that the framing rows use for their original
    // mode, so rewording it changes both places.
    if (row == QLatin1String("equalizer"))
        return {option(QStringLiteral("original"), text(QStringLiteral("playerVideoAspectOriginal"))),
                option(QStringLiteral("clearVoice"), text(QStringLiteral("audioPresetClearVoice"))),
                option(QStringLiteral("lessBass"), text(QStringLiteral("audioPresetLessBass"))),
                option(QStringLiteral("moreBass"), text(QStringLiteral("audioPresetMoreBass"))),
                option(QStringLiteral("softTreble"), text(QStringLiteral("audioPresetSoftTreble")))};
    if (row == QLatin1String("subtitleSize"))
        return {option(QStringLiteral("small"), text(QStringLiteral("subtitleSizeSmall"))),
                option(QStringLiteral("medium"), text(QStringLiteral("subtitleSizeMedium"))),
                option(QStringLiteral("large"), text(QStringLiteral("subtitleSizeLarge")))};
    // The ids are stream extensions, while the labels are format names that stay the same in each
    // language.
    if (row == QLatin1String("liveFormat"))
        return {option(QStringLiteral("ts"), QStringLiteral("MPEG-TS")), option(QStringLiteral("m3u8"), QStringLiteral("HLS"))};
    if (row == QLatin1String("buffer")) {
        QVariantList out;
        // The sizes come from the preference code, so the list is not repeated here. The id is the
        // bare number and only the label carries the unit: 64 would give the id "64", which
        // apply() turns back into a number.
        for (const int mb : playbackBufferMegabyteOptions())
            out.append(option(QString::number(mb), text(QStringLiteral("playbackBufferMegabytesLabel"), {mb})));
        return out;
    }
    if (row == kFramingLiveRow || row == kFramingOnDemandRow) {
        // Must have the same length and order as framingModeNames(): position 3 pairs "ratio16x9"
        // with "16:9". The labels are built on each call because they follow the language, while
        // the names are fixed and kept once.
        const QStringList labels{text(QStringLiteral("playerVideoAspectOriginal")),
                                 text(QStringLiteral("playerVideoAspectTrimBars")),
                                 text(QStringLiteral("playerVideoAspectZoom")),
                                 QStringLiteral("16:9"),
                                 QStringLiteral("4:3"),
                                 QStringLiteral("1.85:1"),
                                 QStringLiteral("2.35:1"),
                                 text(QStringLiteral("playerVideoAspectStretch"))};
        QVariantList out;
        for (int i = 0; i < labels.size(); ++i)
            out.append(option(framingModeNames().at(i), labels.at(i)));
        return out;
    }
    if (row == QLatin1String("skip")) {
        QVariantList out;
        // A new step has to be added here by hand, unlike the buffer sizes above.
        for (const int s : {10, 30, 60})
            out.append(option(QString::number(s), text(QStringLiteral("playbackSkipSecondsLabel"), {s})));
        return out;
    }
    // An unknown row has no choices; value() likewise answers it with an empty text.
    return {};
}

QString PlaybackPanelViewModel::value(const QString &row) const
{
    const CatalogProfilePreferences prefs = m_cells->read(catalogProfilePreferencesProvider);
    if (row == QLatin1String("audio"))
        return storageWord(prefs.audioPreference);
    if (row == QLatin1String("subtitles"))
        return storageWord(prefs.subtitlePreference);
    if (row == QLatin1String("quality"))
        return storageWord(prefs.qualityPreference);
    if (row == QLatin1String("equalizer"))
        return audioPresetName(m_cells->read(defaultAudioPresetProvider));
    if (row == QLatin1String("subtitleSize"))
        return subtitleSizeName(m_cells->read(subtitleSizeProvider));
    // Anything but "m3u8" is shown as "ts", so the result is one of the two ids that options()
    // offers.
    if (row == QLatin1String("liveFormat"))
        return m_cells->read(defaultLiveStreamExtProvider) == QLatin1String("m3u8") ? QStringLiteral("m3u8") : QStringLiteral("ts");
    if (row == QLatin1String("buffer"))
        return QString::number(m_cells->read(playbackBufferMbProvider));
    if (row == kFramingLiveRow || row == kFramingOnDemandRow) {
        // read afresh: the player writes these too
        if (!m_cells->read(activeProfileIdProvider))
            return framingModeNames().first();
        // The choice is stored per context, so live TV and on demand can differ. A missing entry
        // or a name not in the list counts as "original".
        const std::optional<QString> stored = getPlayerVideoAspect(*m_cells->read(localStorageProvider), framingContext(row));
        return stored && framingModeNames().contains(*stored) ? *stored : framingModeNames().first();
    }
    if (row == QLatin1String("skip"))
        return QString::number(m_cells->read(skipDurationSecondsProvider));
    return {};
}

bool PlaybackPanelViewModel::isOn(const QString &row) const
{
    if (row == QLatin1String("matchReminders"))
        return m_cells->read(sportsRemindersAllowedProvider);
    // A row that is neither of the two switches reads as off.
    return row == QLatin1String("subtitlesOff") && m_cells->read(subtitlesAlwaysOffProvider);
}

void PlaybackPanelViewModel::setOn(const QString &row, bool on)
{
    // The comparison with the present state means that a switch set to what it already shows
    // writes nothing.
    if (row == QLatin1String("subtitlesOff") && on != isOn(row))
        m_cells->read(subtitlesAlwaysOffProvider.notifier()).setEnabled(on);
    // off: the reminders that are set are cancelled
    if (row == QLatin1String("matchReminders") && on != isOn(row))
        m_cells->read(sportsRemindersAllowedProvider.notifier()).set(on);
}

void PlaybackPanelViewModel::apply(const QString &row, const QString &value)
{
    // Fetched once, as three of the rows below write to the same catalog preferences.
    auto &catalog = m_cells->read(catalogProfilePreferencesProvider.notifier());
    if (row == QLatin1String("audio")) {
        catalog.setAudioPreference(catalogAudioPreferenceFromStorage(value));
    } else if (row == QLatin1String("subtitles")) {
        catalog.setSubtitlePreference(catalogSubtitlePreferenceFromStorage(value));
    } else if (row == QLatin1String("quality")) {
        catalog.setQualityPreference(catalogQualityPreferenceFromStorage(value));
    } else if (row == QLatin1String("equalizer")) {
        // A name that is no known preset is ignored and the present one stays.
        if (const std::optional<AudioPreset> preset = audioPresetFromName(value))
            m_cells->read(defaultAudioPresetProvider.notifier()).set(*preset);
    } else if (row == QLatin1String("subtitleSize")) {
        m_cells->read(subtitleSizeProvider.notifier()).setSize(subtitleSizeFromName(value));
    } else if (row == QLatin1String("liveFormat")) {
        m_cells->read(defaultLiveStreamExtProvider.notifier()).setExtension(value);
    } else if (row == QLatin1String("buffer")) {
        // The text has to be an id from options(): "64" becomes 64, but toInt() gives 0 for text
        // that is not a number. The skip row below works the same way.
        m_cells->read(playbackBufferMbProvider.notifier()).setMegabytes(value.toInt());
    } else if (row == kFramingLiveRow || row == kFramingOnDemandRow) {
        // without a profile there is nowhere to keep the choice
        if (!m_cells->read(activeProfileIdProvider) || !framingModeNames().contains(value))
            return;
        // The name has to be both on offer in the list and known to the player's own parser; if
        // either test fails, nothing is changed.
        const std::optional<VideoAspectMode> mode = videoAspectModeFromName(value);
        if (!mode)
            return;
        // through the player's cell: an open player of that context changes its picture at once
        m_cells->read(videoAspectModeProvider.notifier())
            .setFor(row == kFramingLiveRow ? PlayerFramingContext::live : PlayerFramingContext::onDemand, *mode);
        // No watched cell covers the framing choice, so the page has to be told by hand. This
        // comes after the write, so that value() is asked again only once the new choice has been
        // passed on.
        bump();
    } else if (row == QLatin1String("skip")) {
        m_cells->read(skipDurationSecondsProvider.notifier()).setSeconds(value.toInt());
    }
}

} // namespace tavoro

/*
 * Turns free-form language text from tracks and saved preferences into base codes, and builds
 * track choice, menu labels and remembered choices on top of them. Comparisons try
 * canonicalPlaybackLanguageCode first and fall back on the lowercased raw text.
 * applyPreferredTracks takes the engine's track list, settles audio first and then picks a
 * subtitle from the remembered language or from the audio's language. The notifier loads the
 * profile's stored map in build(); its remember methods copy the current state, change their own
 * fields and hand the copy to persist, which publishes before it saves.
 */
#include "track_preferences.h"

#include "framework/caught.h"

#include "core/prefs/playback_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "engine/playback_engine.h"

#include <QHash>
#include <QRegularExpression>

namespace tavoro {

namespace {

// Built once on the first call and then shared. Aliases must be written in lowercase, because the
// lookup key is lowercased before the search. An alias placed under two codes would end up with
// the later row, since insert overwrites.
const QHash<QString, QString> &aliasTable()
{
    static const QHash<QString, QString> table = [] {
        // code, then its aliases separated by commas
        const std::pair<const char *, const char *> rows[] = {
            {"en", "en,eng,english,anglais"},
            {"fr", "fr,fre,fra,french,francais,français,vf,vff"},
            {"es", "es,spa,spanish,espagnol,espanol,español,castellano"},
            {"de", "de,ger,deu,german,allemand,deutsch"},
            {"it", "it,ita,italian,italien,italiano"},
            {"pt", "pt,por,portuguese,portugais,portugues,português"},
            {"nl", "nl,dut,nld,dutch,neerlandais,néerlandais,nederlands"},
            {"pl", "pl,pol,polish,polonais,polski"},
            {"ja", "ja,jpn,japanese,japonais"},
            {"ko", "ko,kor,korean,coreen,coréen"},
            {"zh", "zh,chi,zho,chinese,chinois,mandarin,cmn,yue,cantonese"},
            {"ru", "ru,rus,russian,russe"},
            {"tr", "tr,tur,turkish,turc"},
            {"ar", "ar,ara,arabic,arabe"},
            {"hi", "hi,hin,hindi"},
            {"te", "te,tel,telugu"},
            {"ta", "ta,tam,tamil"},
            {"ml", "ml,mal,malayalam"},
            {"kn", "kn,kan,kannada"},
            {"bn", "bn,ben,bengali,bangla"},
            {"ur", "ur,urd,urdu"},
            {"fa", "fa,per,fas,persian,farsi"},
            {"sv", "sv,swe"},
            {"no", "no,nor,nb,nob,nn,nno,norwegian"},
            {"da", "da,dan"},
            {"fi", "fi,fin"},
            {"el", "el,gre,ell"},
            {"he", "he,heb"},
            {"th", "th,tha"},
            {"vi", "vi,vie"},
            {"id", "id,ind"},
            {"hu", "hu,hun"},
            {"cs", "cs,cze,ces"},
            {"ro", "ro,rum,ron"},
            {"uk", "uk,ukr"},
        };
        QHash<QString, QString> out;
        // Aliases contain accented letters and need fromUtf8; the codes are plain ASCII, so
        // fromLatin1 is enough for them.
        for (const auto &[code, aliases] : rows)
            for (const QString &alias : QString::fromUtf8(aliases).split(QLatin1Char(',')))
                out.insert(alias, QString::fromLatin1(code));
        return out;
    }();
    return table;
}

// Needs an entry for each code aliasTable can return: playbackLanguageDisplayName does not check
// for a miss and would hand out an empty name as if it were a real one. Add new languages to both
// tables.
const QHash<QString, QString> &nativeNames()
{
    static const QHash<QString, QString> names = [] {
        const std::pair<const char *, const char *> rows[] = {
            {"en", "English"}, {"fr", "Français"}, {"es", "Español"}, {"de", "Deutsch"}, {"it", "Italiano"},
            {"pt", "Português"}, {"nl", "Nederlands"}, {"pl", "Polski"}, {"ja", "日本語"}, {"ko", "한국어"},
            {"zh", "中文"}, {"ru", "Русский"}, {"tr", "Türkçe"}, {"ar", "العربية"}, {"hi", "हिन्दी"},
            {"te", "తెలుగు"}, {"ta", "தமிழ்"}, {"ml", "മലയാളം"}, {"kn", "ಕನ್ನಡ"}, {"sv", "Svenska"},
            {"no", "Norsk"}, {"da", "Dansk"}, {"fi", "Suomi"}, {"el", "Ελληνικά"}, {"he", "עברית"},
            {"th", "ไทย"}, {"vi", "Tiếng Việt"}, {"id", "Bahasa Indonesia"}, {"hu", "Magyar"}, {"cs", "Čeština"},
            {"ro", "Română"}, {"uk", "Українська"}, {"bn", "বাংলা"}, {"ur", "اردو"}, {"fa", "فارسی"},
        };
        QHash<QString, QString> out;
        for (const auto &[code, name] : rows)
            out.insert(QString::fromLatin1(code), QString::fromUtf8(name));
        return out;
    }();
    return names;
}

const QRegularExpression &webAddressPattern()
{
    // The match stops at a space or a bracket, so the bracket pair around an address stays whole
    // and withoutWebAddress can remove it as an empty pair.
    static const QRegularExpression re(QStringLiteral(R"((?:https?://|\bwww\.)[^\s\[\]()]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Missing and blank text both become an empty string, so callers need just one test.
QString lowerTrimmed(const std::optional<QString> &text) { return text ? text->trimmed().toLower() : QString(); }

// The language field wins; the label is tried only when that field gives no code. A track with no
// language but the label "French" therefore still counts as fr.
std::optional<QString> trackCode(const PlaybackTrack &track)
{
    if (auto code = canonicalPlaybackLanguageCode(track.language))
        return code;
    return canonicalPlaybackLanguageCode(track.label);
}

// Keeps the order of the input, which callers rely on when they take the front element. If both
// sides have a code, the codes decide: "fre" matches a track tagged "fr-CA", as both become fr. If
// either side has none, the raw language texts must be equal, so a language unknown to the table
// can still match itself.
std::vector<PlaybackTrack> tracksInLanguage(const std::vector<PlaybackTrack> &tracks, const std::optional<QString> &language)
{
    const auto code = canonicalPlaybackLanguageCode(language);
    const QString lowered = lowerTrimmed(language);
    std::vector<PlaybackTrack> out;
    // A missing or blank language selects nothing; it does not mean "any language".
    if (!code && lowered.isEmpty())
        return out;
    for (const auto &track : tracks) {
        const auto own = trackCode(track);
        const bool match = (code && own) ? *code == *own : (!lowered.isEmpty() && lowered == lowerTrimmed(track.language));
        if (match)
            out.push_back(track);
    }
    return out;
}

// The order of the steps matters, as each cleans up after the one before. For "French [address]",
// removing the address leaves "French [ ]", removing the empty pair leaves trailing spaces, and
// the edge step cuts them to "French". The result is empty when the title held nothing else.
QString withoutWebAddress(QString title)
{
    static const QRegularExpression emptyBrackets(QStringLiteral(R"(\[\s*\]|\(\s*\))"));
    static const QRegularExpression edgeSeparators(QStringLiteral(R"(^[\s\-–|:·•,/]+|[\s\-–|:·•,/]+$)"));
    static const QRegularExpression spaces(QStringLiteral(R"(\s{2,})"));
    static const QRegularExpression bracketed(QStringLiteral(R"(^\[([^\[\]]*)\]$|^\(([^()]*)\)$)"));
    title.replace(webAddressPattern(), QStringLiteral(" "));
    title.replace(emptyBrackets, QStringLiteral(" "));
    title.replace(edgeSeparators, QString());
    title.replace(spaces, QStringLiteral(" "));
    // A title wholly inside one pair is unwrapped, "[French]" to "French", while "[a] [b]" stays
    // as it is because inner brackets of the same kind are excluded. Only one group takes part in
    // a match, and captured(1) is null when the round brackets matched.
    const auto m = bracketed.match(title);
    if (m.hasMatch())
        return (m.captured(1).isNull() ? m.captured(2) : m.captured(1)).trimmed();
    return title;
}

// Checks word by word, since the alias lookup does not find a language inside a longer text:
// "French 5.1" has no code as a whole, but its word "French" gives fr. A language without a code
// returns false, which makes playbackTrackLabel put it in front of the title.
bool namesLanguage(const QString &text, const QString &language)
{
    const auto code = canonicalPlaybackLanguageCode(language);
    if (!code)
        return false;
    static const QRegularExpression nonLetters(QStringLiteral(R"([^\p{L}]+)"));
    const QStringList words = text.split(nonLetters, Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(), [&](const QString &w) { return canonicalPlaybackLanguageCode(w) == code; });
}

// Turns blank text into nullopt, so a kept value is either absent or has visible content. Spelling
// and outer spaces are left alone. Track titles go through it too.
std::optional<QString> cleanLanguage(const std::optional<QString> &value)
{
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

// The whole key is looked up before its first part. "pt_BR" becomes "pt-br", which is not in the
// table, and then "pt" is found. Other text, such as "French 5.1", gives nullopt, and callers
// decide on their own fallback.
std::optional<QString> canonicalPlaybackLanguageCode(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString key = text->trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (key.isEmpty())
        return std::nullopt;
    const auto &table = aliasTable();
    if (auto it = table.constFind(key); it != table.constEnd())
        return *it;
    // The trim is for labels such as "French - Stereo", where the part before the hyphen ends in a
    // space.
    const QString first = key.section(QLatin1Char('-'), 0, 0).trimmed();
    if (auto it = table.constFind(first); it != table.constEnd())
        return *it;
    return std::nullopt;
}

std::optional<QString> playbackLanguageDisplayName(const std::optional<QString> &text)
{
    const auto code = canonicalPlaybackLanguageCode(text);
    if (!code)
        return std::nullopt;
    return nativeNames().value(*code);
}

// Falls back on the lowercased raw language so that the key can still be matched by
// tracksInLanguage when the table does not know it. The label contributes a code but never a raw
// key.
std::optional<QString> playbackTrackLanguageKey(const PlaybackTrack &track)
{
    if (auto code = trackCode(track))
        return code;
    if (track.language && !track.language->trimmed().isEmpty())
        return track.language->trimmed().toLower();
    return std::nullopt;
}

std::optional<PlaybackTrack> matchTrackByLanguage(const std::vector<PlaybackTrack> &tracks, const std::optional<QString> &language)
{
    const auto found = tracksInLanguage(tracks, language);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

// The order of the languages outranks the order of the tracks: with languages fr, en and tracks
// en, fr the result is the fr track. nullopt means that no listed language is available.
std::optional<PlaybackTrack> pickPreferredAudioTrack(const std::vector<PlaybackTrack> &audioTracks, const QStringList &languages)
{
    std::vector<PlaybackTrack> candidates;
    std::copy_if(audioTracks.begin(), audioTracks.end(), std::back_inserter(candidates), [](const auto &t) { return !t.isNone(); });
    for (const QString &language : languages)
        if (auto track = matchTrackByLanguage(candidates, language))
            return track;
    return std::nullopt;
}

// The title only chooses among tracks of the remembered language. With two fr tracks labelled "VF"
// and "VFQ", the title "vfq" picks the second; a title that is no longer there falls back to the
// first. A track in another language is not taken even if its title matches.
std::optional<PlaybackTrack> matchRememberedAudioTrack(const std::vector<PlaybackTrack> &audioTracks,
                                                       const std::optional<QString> &language,
                                                       const std::optional<QString> &title)
{
    const auto found = tracksInLanguage(audioTracks, language);
    if (found.empty())
        return std::nullopt;
    // An empty title must skip the loop, because it would equal the empty text of a track without
    // a label and could pick that one over the first.
    const QString wanted = lowerTrimmed(title);
    if (!wanted.isEmpty())
        for (const auto &track : found)
            if (lowerTrimmed(track.label) == wanted)
                return track;
    return found.front();
}

// The audio language is tried before the preference list. With audio en, languages fr and forced
// tracks in both, the en track wins; if the audio language has no forced track, the list is still
// tried.
std::optional<PlaybackTrack> pickForcedSubtitleTrack(const std::vector<PlaybackTrack> &subtitleTracks,
                                                     const std::optional<QString> &audioLanguage, const QStringList &languages)
{
    std::vector<PlaybackTrack> forced;
    std::copy_if(subtitleTracks.begin(), subtitleTracks.end(), std::back_inserter(forced),
                 [](const auto &t) { return t.forced && !t.isNone(); });
    if (forced.empty())
        return std::nullopt;
    if (audioLanguage)
        if (auto track = matchTrackByLanguage(forced, audioLanguage))
            return track;
    for (const QString &language : languages)
        if (auto track = matchTrackByLanguage(forced, language))
            return track;
    return std::nullopt;
}

// A label without a web address is returned untouched. Otherwise the address is cut out and the
// language name goes in front, unless the rest already names that language: with language "fre", a
// remainder of "Stereo" gives "Français - Stereo", while "VF" stays "VF".
QString playbackTrackLabel(const PlaybackTrack &track)
{
    const QString fallback = QStringLiteral("Track ") + track.id;
    if (!track.label) {
        if (auto name = playbackLanguageDisplayName(track.language))
            return *name;
        return track.language ? *track.language : fallback;
    }
    const QString &title = *track.label;
    if (!webAddressPattern().match(title).hasMatch())
        return title;
    const QString language = track.language ? track.language->trimmed() : QString();
    std::optional<QString> name = playbackLanguageDisplayName(language);
    // A language the table does not know serves as its own name.
    if (!name && !language.isEmpty())
        name = language;
    const QString cleaned = withoutWebAddress(title);
    if (!cleaned.isEmpty()) {
        if (name && !namesLanguage(cleaned, language))
            return *name + QStringLiteral(" - ") + cleaned;
        return cleaned;
    }
    // Reached when cleaning left nothing of the title.
    return name ? *name : fallback;
}

QString audioMenuLabel(const PlaybackTrack &track, const QString &autoLabel)
{
    return track.isAuto() ? autoLabel : playbackTrackLabel(track);
}

// Names the track behind the automatic choice. It needs an auto row, an auto selection and a known
// playing track; if one is missing there is nothing to show.
std::optional<QString> audioMenuAutoPlaying(const PlaybackTrack &track, const PlaybackTrackSelection &selection)
{
    if (!track.isAuto() || !selection.audio || !selection.audio->isAuto() || !selection.playingAudio)
        return std::nullopt;
    return playbackTrackLabel(*selection.playingAudio);
}

// A playing subtitle that is not among the listed ones counts as none, so the "no" row is checked
// instead of leaving the menu without a mark.
QString subtitleMenuCheckedId(const PlaybackTrackSelection &selection, const std::vector<PlaybackTrack> &subtitles)
{
    if (selection.playingSubtitle)
        for (const auto &track : subtitles)
            if (track.id == selection.playingSubtitle->id)
                return track.id;
    return QStringLiteral("no");
}

// Returns one row per option in the same order, so a row's index is also the option's index. Two
// options titled "1080p · French" with equal extension and flags become "1080p · French (1)" and
// "1080p · French (2)"; one that differs in extension keeps its plain title.
QList<PlaybackSourceRow> playbackSourceRows(const QList<PlaybackSourceOption> &options, const QString &fallbackTitle)
{
    auto titleOf = [](const PlaybackSourceOption &o) {
        QStringList parts;
        for (const QString &p : {o.qualityLabel, o.languageLabel})
            if (!p.trimmed().isEmpty())
                parts << p;
        return parts.join(QStringLiteral(" · "));
    };
    auto groupKey = [&](const PlaybackSourceOption &o) {
        // The zero characters keep neighbouring fields from running together, so that different
        // options cannot form the same key by accident.
        return titleOf(o) + QChar(0) + o.containerExtension.trimmed().toLower() + QChar(0) + QChar(o.isBackup ? '1' : '0')
            + QChar(o.beyondDevice ? '1' : '0');
    };
    // Sizes are counted in a pass of their own, because the first member of a group must already
    // know that others follow to get its "(1)".
    QHash<QString, int> groupSize;
    for (const auto &o : options)
        ++groupSize[groupKey(o)];
    QHash<QString, int> seen;
    QList<PlaybackSourceRow> rows;
    for (int n = 0; n < options.size(); ++n) {
        const auto &o = options[n];
        QString label = titleOf(o);
        const QString key = groupKey(o);
        const int k = ++seen[key];
        // Untitled rows are numbered by their place in the whole list, not in their group: the
        // third option gets the fallback title and 3.
        if (label.isEmpty())
            label = fallbackTitle + QLatin1Char(' ') + QString::number(n + 1);
        else if (groupSize.value(key) > 1)
            label += QStringLiteral(" (") + QString::number(k) + QLatin1Char(')');
        rows.push_back({label, o.containerExtension.trimmed().toUpper(), o.isBackup, o.beyondDevice});
    }
    return rows;
}

// Audio comes before subtitles because the forced subtitle depends on the audio language. It
// returns false before it changes anything on the engine, so the call can be repeated later; true
// means the choice was made, even if no track matched.
bool applyPreferredTracks(PlaybackEngine &engine, const TrackChoiceInputs &inputs)
{
    const PlaybackTracks tracks = engine.tracks();
    std::vector<PlaybackTrack> candidates;
    std::copy_if(tracks.audio.begin(), tracks.audio.end(), std::back_inserter(candidates), [](const auto &t) { return !t.isNone(); });
    if (std::none_of(candidates.begin(), candidates.end(), [](const auto &t) { return !t.isAuto(); }))
        return false;

    const auto &pref = inputs.preferred;
    // A remembered language replaces the preference list and is not merely tried first. If no
    // track has it, audio stays empty and the engine keeps its own choice.
    const std::optional<PlaybackTrack> audio = pref.audio ? matchRememberedAudioTrack(candidates, pref.audio, pref.audioTitle)
                                                          : pickPreferredAudioTrack(candidates, inputs.languages);
    if (audio)
        engine.setAudioTrack(*audio);

    // This comes before the remembered subtitle and before the episode test, so it also applies to
    // movies.
    if (inputs.subtitlesAlwaysOff) {
        engine.setSubtitleTrack(std::nullopt);
        return true;
    }
    if (!inputs.episode)
        return true;
    std::vector<PlaybackTrack> usable;
    std::copy_if(tracks.subtitles.begin(), tracks.subtitles.end(), std::back_inserter(usable),
                 [](const auto &t) { return !t.isNone() && !t.isAuto(); });
    // A full track in the remembered language is preferred to a forced one, even if the forced one
    // is listed first. If the language is not there at all, the engine's subtitle stays as it is
    // and the forced search below is not tried.
    if (pref.sub) {
        const auto inLanguage = tracksInLanguage(usable, pref.sub);
        auto notForced = std::find_if(inLanguage.begin(), inLanguage.end(), [](const auto &t) { return !t.forced; });
        if (notForced != inLanguage.end())
            engine.setSubtitleTrack(*notForced);
        else if (!inLanguage.empty())
            engine.setSubtitleTrack(inLanguage.front());
        return true;
    }
    // With no audio picked above, the language comes from the track requested on the engine. If
    // that gives no key, only the preference list guides the forced search.
    std::optional<QString> key;
    if (audio)
        key = playbackTrackLanguageKey(*audio);
    else if (auto requested = engine.selection().audio)
        key = playbackTrackLanguageKey(*requested);
    // When no forced track fits, the engine receives nullopt, the same value that the always-off
    // branch uses.
    engine.setSubtitleTrack(pickForcedSubtitleTrack(usable, key, inputs.languages));
    return true;
}

PreferredPlaybackTracks PreferredPlaybackTracksNotifier::build()
{
    // Watching the profile makes build() run again on a switch. Storage is only read, so later
    // writes do not trigger a rebuild.
    if (!ref().watch(activeProfileIdProvider))
        return {};
    const auto stored = getPreferredPlaybackTracks(*ref().read(localStorageProvider));
    if (!stored)
        return {};
    auto text = [&](const char *key) -> std::optional<QString> {
        const QVariant v = stored->value(QLatin1String(key));
        // The type is checked first because toString() would turn a stored number into text and
        // pass it off as a language.
        if (v.typeId() != QMetaType::QString)
            return std::nullopt;
        return cleanLanguage(v.toString());
    };
    PreferredPlaybackTracks out;
    out.audio = text("audio");
    // A title means something only within its language, so it is ignored when no language is
    // stored; rememberAudioLanguage keeps the same rule.
    if (out.audio)
        out.audioTitle = text("audioTitle");
    out.sub = text("sub");
    const QVariant off = stored->value(QStringLiteral("subOff"));
    // toBool() alone would also accept a number or most texts as true.
    out.subOff = off.typeId() == QMetaType::Bool && off.toBool();
    return out;
}

// A blank language forgets the audio choice together with its title. The subtitle fields are
// carried over unchanged.
void PreferredPlaybackTracksNotifier::rememberAudioLanguage(const std::optional<QString> &language, const std::optional<QString> &title)
{
    PreferredPlaybackTracks next = state();
    next.audio = cleanLanguage(language);
    next.audioTitle = next.audio ? cleanLanguage(title) : std::nullopt;
    persist(next);
}

void PreferredPlaybackTracksNotifier::rememberSubtitleLanguage(const std::optional<QString> &language)
{
    // Choosing a language lifts the off flag, and rememberSubtitlesDisabled clears the language,
    // so these methods do not leave both set. A blank language clears both.
    PreferredPlaybackTracks next = state();
    next.sub = cleanLanguage(language);
    next.subOff = false;
    persist(next);
}

void PreferredPlaybackTracksNotifier::rememberSubtitlesDisabled()
{
    PreferredPlaybackTracks next = state();
    next.sub.reset();
    next.subOff = true;
    persist(next);
}

// Publishing comes first, so the choice takes effect for this session even with no profile or a
// failed save. All four fields are written together; a caller must start from a copy of state() or
// it would wipe the fields it did not mean to change.
void PreferredPlaybackTracksNotifier::persist(const PreferredPlaybackTracks &value)
{
    setState(value);
    if (!ref().read(activeProfileIdProvider))
        return;
    try {
        setPreferredPlaybackTracks(*ref().read(localStorageProvider), value.audio, value.audioTitle, value.sub, value.subOff);
    } catch (...) {
        // the published choice stays until the next start
        fw::logCaught("tavoro.player", "saving the preferred tracks");
    }
}

} // namespace tavoro

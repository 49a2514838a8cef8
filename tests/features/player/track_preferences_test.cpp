/*
 * Pins down how the player picks and names audio tracks, subtitles and sources. The first tests
 * feed hand-made track lists to the matching functions: language codes are reduced to one
 * canonical form, then compared with what was remembered or preferred. applyPreferredTracks is
 * then run against a fake engine, which shows both what was selected and whether the subtitle was
 * touched at all. The last tests check the texts shown for tracks, menus and source rows. Most
 * tests are tables, so a new rule usually means a new row.
 */
#include "fake_playback_engine.h"
#include "features/player/track_preferences.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Builds a track as an engine would report it; leaving out label or language stands for a file
// that does not tag them.
PlaybackTrack track(QString id, std::optional<QString> label, std::optional<QString> language, bool forced = false)
{
    return PlaybackTrack{std::move(id), std::move(label), std::move(language), forced};
}

PlaybackSourceOption option(QString quality, QString language, QString ext = QStringLiteral("ts"), bool backup = false)
{
    PlaybackSourceOption o;
    o.qualityLabel = std::move(quality);
    o.languageLabel = std::move(language);
    o.containerExtension = std::move(ext);
    o.isBackup = backup;
    return o;
}

} // namespace

TEST(TrackLanguage, CanonicalCodesFromTagsNamesAndRegions)
{
    // Spaces, case and region do not matter: "  VFF " and "fr_CA" both give "fr". Variants fold
    // into their main language, as "yue" into "zh". A well-formed but unknown code such as "xx"
    // gives nothing rather than itself, so it can never match a track by accident.
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases{
        {QStringLiteral("  VFF "), QStringLiteral("fr")}, {QStringLiteral("fr_CA"), QStringLiteral("fr")},
        {QStringLiteral("français"), QStringLiteral("fr")}, {QStringLiteral("nb-NO"), QStringLiteral("no")},
        {QStringLiteral("yue"), QStringLiteral("zh")},      {QStringLiteral("PT_br"), QStringLiteral("pt")},
        {QStringLiteral("por"), QStringLiteral("pt")},      {QStringLiteral(""), std::nullopt},
        {QStringLiteral("und"), std::nullopt},               {QStringLiteral("xx"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &[in, want] : cases)
        EXPECT_EQ(canonicalPlaybackLanguageCode(in), want) << in.value_or("<none>").toStdString();
    EXPECT_EQ(playbackLanguageDisplayName(QStringLiteral("ita")), QStringLiteral("Italiano"));
    EXPECT_EQ(playbackLanguageDisplayName(QStringLiteral("xx")), std::nullopt);
}

TEST(TrackChoice, RememberedAudioPrefersTheTitleThenTheFirstInLanguage)
{
    const std::vector<PlaybackTrack> audio{PlaybackTrack::autoTrack(), track("1", QStringLiteral("Commentary"), QStringLiteral("eng")),
                                           track("2", QStringLiteral("Main"), QStringLiteral("eng"))};
    // Titles are compared without outer spaces or case, so " main " finds "Main". A title that
    // matches nothing falls back to the first track in the language, here 1; a language that no
    // track has gives no match at all.
    EXPECT_EQ(matchRememberedAudioTrack(audio, QStringLiteral("en"), QStringLiteral(" main "))->id, "2");
    EXPECT_EQ(matchRememberedAudioTrack(audio, QStringLiteral("en"), QStringLiteral("Director"))->id, "1");
    EXPECT_FALSE(matchRememberedAudioTrack(audio, QStringLiteral("de"), std::nullopt));
}

TEST(TrackChoice, PreferredLanguagesPickAudioAndForcedSubtitles)
{
    const std::vector<PlaybackTrack> audio{track("1", std::nullopt, QStringLiteral("eng")), track("2", std::nullopt, QStringLiteral("fre"))};
    // The order of the preferences wins over the order of the tracks: "fr" is asked for first, so
    // track 2 is taken although English comes earlier in the list.
    EXPECT_EQ(pickPreferredAudioTrack(audio, {"fr", "en"})->id, "2");
    EXPECT_FALSE(pickPreferredAudioTrack(audio, {"de"}));

    const std::vector<PlaybackTrack> subs{track("1", std::nullopt, QStringLiteral("eng"), true), track("2", std::nullopt, QStringLiteral("fre"), true),
                                          track("3", std::nullopt, QStringLiteral("fre"))};
    // The first language given outranks the preferred list: "fr" picks track 2 even though "en"
    // alone would pick track 1. Without it, the list decides.
    EXPECT_EQ(pickForcedSubtitleTrack(subs, QStringLiteral("fr"), {"en"})->id, "2");
    EXPECT_EQ(pickForcedSubtitleTrack(subs, std::nullopt, {"en"})->id, "1");
    EXPECT_FALSE(pickForcedSubtitleTrack({track("3", std::nullopt, QStringLiteral("fre"))}, QStringLiteral("fr"), {"fr"}))
        << "a subtitle that is not forced is never chosen";
}

TEST(TrackChoice, EpisodeStartAppliesRememberedAndForcedChoices)
{
    struct Case {
        const char *name;
        PreferredPlaybackTracks preferred;
        bool alwaysOff;
        bool episode;
        QString wantAudio;
        std::optional<QString> wantSubtitle; // "no" for off, none for untouched
    };
    // The audio tracks are 1 English and 2 French; the subtitles are 3 forced English, 4 forced
    // French and 5 plain French. With nothing remembered, "fr" leads the preferred list, so audio
    // 2 and forced subtitle 4 are taken. A remembered subtitle language picks the plain track 5,
    // not the forced 4. A remembered "de" has no track, and the forced French one is not used in
    // its place. For a film the audio is still chosen, but the subtitle is left alone.
    const std::vector<Case> cases{
        {"forced subtitle in the audio language", {}, false, true, "2", QStringLiteral("4")},
        {"remembered subtitle language", {QStringLiteral("en"), {}, QStringLiteral("fr"), false}, false, true, "1", QStringLiteral("5")},
        {"remembered language without a track", {std::nullopt, {}, QStringLiteral("de"), false}, false, true, "2", std::nullopt},
        {"always off wins even for a film", {std::nullopt, {}, QStringLiteral("fr"), false}, true, false, "2", QStringLiteral("no")},
        {"films keep the engine's subtitles", {}, false, false, "2", std::nullopt},
    };
    for (const auto &c : cases) {
        FakePlaybackEngine engine;
        engine.setTracks({{PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack(), track("1", std::nullopt, QStringLiteral("eng")),
                           track("2", std::nullopt, QStringLiteral("fre"))},
                          {PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack(), track("3", std::nullopt, QStringLiteral("eng"), true),
                           track("4", std::nullopt, QStringLiteral("fre"), true), track("5", std::nullopt, QStringLiteral("fre"))}});
        // Forgets the calls made so far, so that the count below covers only what
        // applyPreferredTracks does.
        engine.clearCalls();
        ASSERT_TRUE(applyPreferredTracks(engine, {c.preferred, c.alwaysOff, {"fr", "en"}, c.episode})) << c.name;
        EXPECT_EQ(engine.selection().audio->id, c.wantAudio) << c.name;
        // The selection alone cannot tell a subtitle left alone from one set on purpose, so the
        // calls are counted.
        const bool touched = engine.callCount("setSubtitleTrack") > 0;
        if (!c.wantSubtitle)
            EXPECT_FALSE(touched) << c.name;
        else if (*c.wantSubtitle == "no")
            EXPECT_TRUE(engine.selection().subtitle && engine.selection().subtitle->isNone()) << c.name;
        else
            EXPECT_EQ(engine.selection().subtitle->id, *c.wantSubtitle) << c.name;
    }
}

TEST(TrackChoice, WaitsForARealAudioTrack)
{
    FakePlaybackEngine engine;
    // The automatic and "none" entries do not count as tracks. With only these the function
    // reports false, whereas the real tracks in the test above make it report true.
    engine.setTracks({{PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack()}, {}});
    EXPECT_FALSE(applyPreferredTracks(engine, {}));
}

TEST(TrackLabel, TitlesWithWebAddressesAndMissingFields)
{
    // A web address is cut from the title, and what remains decides the label. With nothing left,
    // the language name is used; "English" is not repeated beside its own language; "Director
    // commentary" gets the language in front. A title without an address, such as "Stereo", stays
    // as it is. An unknown language is shown as written, and a track with neither field is named
    // by its id.
    const std::vector<std::pair<PlaybackTrack, QString>> cases{
        {track("1", QStringLiteral("[www.example.com]"), QStringLiteral("ita")), QStringLiteral("Italiano")},
        {track("3", std::nullopt, std::nullopt), QStringLiteral("Track 3")},
        {track("4", std::nullopt, QStringLiteral("fre")), QStringLiteral("Français")},
        {track("5", std::nullopt, QStringLiteral("klingon")), QStringLiteral("klingon")},
        {track("6", QStringLiteral("English - https://rip.example/x"), QStringLiteral("eng")), QStringLiteral("English")},
        {track("7", QStringLiteral("Director commentary - https://rip.example/x"), QStringLiteral("eng")),
         QStringLiteral("English - Director commentary")},
        {track("8", QStringLiteral("Stereo"), QStringLiteral("eng")), QStringLiteral("Stereo")},
    };
    for (const auto &[t, want] : cases)
        EXPECT_EQ(playbackTrackLabel(t), want) << t.id.toStdString();

    // Automatic audio is selected while track 2 is the one playing, so the menu can name "Main"
    // beside its automatic entry. No subtitle is set, and the menu then checks "no" rather than
    // leaving every entry unchecked.
    PlaybackTrackSelection selection{PlaybackTrack::autoTrack(), std::nullopt, track("2", QStringLiteral("Main"), std::nullopt), std::nullopt};
    EXPECT_EQ(audioMenuAutoPlaying(PlaybackTrack::autoTrack(), selection), QStringLiteral("Main"));
    EXPECT_EQ(audioMenuLabel(PlaybackTrack::autoTrack(), QStringLiteral("Auto")), QStringLiteral("Auto"));
    EXPECT_EQ(subtitleMenuCheckedId(selection, {track("1", std::nullopt, std::nullopt)}), QStringLiteral("no"));
}

TEST(SourceRows, IdenticalRowsAreNumberedAndEmptyOnesNamedByPosition)
{
    // Only rows that would look the same get a number. Unnamed rows take their place in the whole
    // list, hence 4 and 5 rather than 1 and 2. The backup has the same quality and language as the
    // first three but is not counted with them, so its label stays bare.
    const auto rows = playbackSourceRows({option("1080p", "FR"), option("1080p", "FR"), option("1080p", "FR"), option("", ""),
                                          option("", ""), option("1080p", "FR", "ts", true)},
                                         QStringLiteral("Source"));
    QStringList labels;
    for (const auto &r : rows)
        labels << r.label;
    EXPECT_EQ(labels.join("|"), "1080p · FR (1)|1080p · FR (2)|1080p · FR (3)|Source 4|Source 5|1080p · FR");
    EXPECT_EQ(rows[0].extension, "TS");
    EXPECT_TRUE(rows[5].isBackup);
}

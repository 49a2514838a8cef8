// The tracks menu of the player: which sections and rows it shows for the engine's tracks,
// what a chosen row does to the engine and to the remembered choices, and the remembered
// choices applied once to each new film or episode engine.
#include "row_signals.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/playback_preferences.h"
#include "core/profiles/active_profile.h"
#include "features/player/player_track_rows.h"
#include "features/player/player_tracks_view_model.h"
#include "features/player/player_view_model.h"
#include "features/player/track_preferences.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::PlayerFixture;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// Language codes are passed as three letters ("fre"), while the remembered choices below are
// expected as two ("fr"), so the conversion is tested along the way.
PlaybackTrack menuTrack(QString id, std::optional<QString> label, std::optional<QString> language, bool forced = false)
{
    return PlaybackTrack{std::move(id), std::move(label), std::move(language), forced};
}

// "h:audio a:auto a:1 ..." in order; a trailing * marks the checked row, a ^ the focused one.
QString shape(const QList<PlayerTrackRow> &rows)
{
    QStringList out;
    for (const auto &r : rows) {
        // The kind's number indexes this array, so its order must match the declaration of
        // PlayerTrackRowKind: heading, audio, subtitleOff, subtitle, preset. A kind added in the
        // middle would shift the prefixes, and one added at the end would read past the array.
        static const char *kinds[] = {"h", "a", "off", "s", "p"};
        QString item = QString::fromLatin1(kinds[int(r.kind)]) + ':' + r.key;
        if (r.checked)
            item += '*';
        // Tested after the check mark, so a row that has both reads "a:2*^"; the expected strings
        // depend on that order.
        if (r.initialFocus)
            item += '^';
        out << item;
    }
    return out.join(' ');
}

// Audio and subtitle tracks have ids that do not overlap, so a choice sent to the wrong kind of
// track shows up as a wrong id.
const PlaybackTrack kEnglish = menuTrack("1", QStringLiteral("Commentary"), QStringLiteral("eng"));
const PlaybackTrack kFrench = menuTrack("2", QStringLiteral("VF"), QStringLiteral("fre"));
const PlaybackTrack kSubEnglish = menuTrack("3", std::nullopt, QStringLiteral("eng"));
const PlaybackTrack kSubFrenchForced = menuTrack("4", QStringLiteral("Forced"), QStringLiteral("fre"), true);
// No preset is marked here. A case that uses it adds the star itself, by replacing "p:original"
// with "p:original*".
const QString kPresets = QStringLiteral("h:equalizer p:original p:clearVoice p:lessBass p:moreBass p:softTreble");

} // namespace

// Calls the row builder directly, without an engine. An audio section needs two real tracks, a
// subtitle section needs one, and the equalizer section is there in each case. The none track in
// an audio list gives no row.
TEST(PlayerTrackRows, SectionsFollowTheEnginesTracksAndSelection)
{
    const PlaybackTrack autoTrack = PlaybackTrack::autoTrack(), off = PlaybackTrack::noneTrack();
    const struct {
        const char *name;
        PlaybackTracks tracks;
        // The four members read chosen audio, chosen subtitle, playing audio, playing subtitle.
        // Chosen and playing differ when the choice is automatic: {auto, auto, English, nothing}
        // means that English is heard and no subtitle is shown.
        PlaybackTrackSelection selection;
        AudioPreset preset;
        // In the second case the chosen subtitle is auto but none plays, so "off:no" gets the
        // star. It gets the focus too, because without an audio section it is the first checked
        // row.
        QString want;
    } cases[] = {
        {"two real audio tracks and auto, in engine order; nothing selected focuses the first",
         {{kEnglish, autoTrack, off, kFrench}, {autoTrack, off}}, {}, AudioPreset::original,
         "h:audio a:1^ a:auto a:2 " + QString(kPresets).replace("p:original", "p:original*")},
        {"one real audio track is no choice; subtitles with off checked when none plays",
         {{autoTrack, off, kEnglish}, {autoTrack, off, kSubEnglish, kSubFrenchForced}}, {autoTrack, autoTrack, kEnglish, std::nullopt},
         AudioPreset::moreBass,
         "h:subtitles off:no*^ s:3 s:4 h:equalizer p:original p:clearVoice p:lessBass p:moreBass* p:softTreble"},
        {"only pseudo tracks: the current preset takes the focus",
         {{autoTrack, off}, {autoTrack, off}}, {}, AudioPreset::lessBass,
         "h:equalizer p:original p:clearVoice p:lessBass*^ p:moreBass p:softTreble"},
        {"the checked audio row has the focus and the playing subtitle is checked",
         {{autoTrack, kEnglish, kFrench}, {kSubEnglish}}, {kFrench, kSubEnglish, kFrench, kSubEnglish}, AudioPreset::original,
         "h:audio a:auto a:1 a:2*^ h:subtitles off:no s:3* h:equalizer p:original* p:clearVoice p:lessBass p:moreBass p:softTreble"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shape(playerTrackRows(c.tracks, c.selection, c.preset)), c.want) << c.name;

    // Auto is chosen while French plays, so the row of the choice and the track that is heard are
    // different. Row 0 is the heading, which puts auto at 1 and English at 2.
    const auto rows = playerTrackRows({{autoTrack, kEnglish, kFrench}, {}}, {autoTrack, std::nullopt, kFrench, std::nullopt},
                                      AudioPreset::original);
    EXPECT_EQ(rows[1].titleKey, "catalogAudioAutomatic");
    EXPECT_EQ(rows[1].playingLabel, "VF") << "the automatic row tells which track really plays";
    EXPECT_EQ(rows[2].title, "Commentary");
    // English neither plays nor is the automatic row, so it must not carry the name of the playing
    // track.
    EXPECT_TRUE(rows[2].playingLabel.isEmpty());
}

class PlayerTracksViewModelTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // Comes after the base SetUp because it uses the fixture's container and storage. The
        // tests then read and write their choices with p1 as the active profile.
        container->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), *storage);
    }
    // Finds a row by kind and key together and gives -1 when there is none. The result is used
    // directly as a list index in several checks, so ask only for rows that must exist. Indices
    // move when tracks arrive, so look them up again after setTracks.
    int rowOf(const PlayerTracksViewModel &vm, PlayerTrackRowKind kind, const QString &key) const
    {
        // The const_cast lets this const helper call rows() on the view model; the first rows()
        // gives the list model, the second its plain row list.
        const auto &rows = const_cast<PlayerTracksViewModel &>(vm).rows()->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].kind == kind && rows[i].key == key)
                return i;
        return -1;
    }
    // Reads the choice held in the container, while stored() below reads what was written to
    // storage. Checking both shows that a choice is kept in memory and also saved.
    PreferredPlaybackTracks remembered() { return container->read(preferredPlaybackTracksProvider); }
    std::optional<QVariantMap> stored() { return getPreferredPlaybackTracks(*storage); }
    // Two real tracks of each kind behind the pseudo tracks, enough for all three sections to
    // appear.
    PlaybackTracks filmTracks() const
    {
        return {{PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack(), kEnglish, kFrench},
                {PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack(), kSubEnglish, kSubFrenchForced}};
    }
};

TEST_F(PlayerTracksViewModelTest, ChoosingARowSwitchesTheTrackAndRemembersTheChoice)
{
    runTask(player().openStream("movie", "7", "Film", "mkv", std::nullopt, 0));
    FakePlaybackEngine *engine = current();
    engine->setTracks(filmTracks());
    PlayerTracksViewModel vm(*container);
    vm.setEngine(engine);
    // Audio has a heading and three rows (auto and two tracks), subtitles a heading and three (off
    // and two tracks), the equalizer a heading and five presets: 14 in all. The automatic subtitle
    // track gets no row.
    EXPECT_EQ(vm.rows()->rowCount(), 1 + 3 + 1 + 3 + 1 + 5);

    vm.choose(rowOf(vm, PlayerTrackRowKind::audio, "2"));
    EXPECT_EQ(engine->selection().audio->id, "2");
    // The members are audio language, audio title, subtitle language and subtitles off. The
    // track's "fre" is remembered as "fr", and its label is kept as the title.
    EXPECT_EQ(remembered(), (PreferredPlaybackTracks{QStringLiteral("fr"), QStringLiteral("VF"), std::nullopt, false}));
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->value("audio").toString(), "fr");
    // The row is looked up again and read straight from the model; no refresh is called between
    // the choice and this check.
    EXPECT_TRUE(vm.rows()->rows()[rowOf(vm, PlayerTrackRowKind::audio, "2")].checked) << "the menu follows the engine";

    vm.choose(rowOf(vm, PlayerTrackRowKind::subtitle, "4"));
    EXPECT_EQ(engine->selection().subtitle->id, "4");
    EXPECT_EQ(remembered().sub, "fr");

    vm.choose(rowOf(vm, PlayerTrackRowKind::subtitleOff, "no"));
    EXPECT_TRUE(engine->selection().subtitle->isNone());
    EXPECT_EQ(remembered(), (PreferredPlaybackTracks{QStringLiteral("fr"), QStringLiteral("VF"), std::nullopt, true}))
        << "turning subtitles off forgets the subtitle language and keeps the audio";

    vm.choose(rowOf(vm, PlayerTrackRowKind::audio, "auto"));
    EXPECT_TRUE(engine->selection().audio->isAuto());
    EXPECT_FALSE(remembered().audio);
    EXPECT_FALSE(remembered().audioTitle);
    // QVariantMap::value gives a null QVariant for a missing key as well, so this holds whether
    // the entry was removed or written as null.
    EXPECT_TRUE(stored()->value("audio").isNull());

    vm.choose(rowOf(vm, PlayerTrackRowKind::preset, "moreBass"));
    // Waits because the preset may reach the engine later than the call returns, unlike the track
    // choices above, which are checked at once.
    ASSERT_TRUE(waitUntil([&] { return engine->audioPreset() == AudioPreset::moreBass; }));
    EXPECT_EQ(container->read(playerAudioPresetProvider), AudioPreset::moreBass);
    EXPECT_TRUE(vm.rows()->rows()[rowOf(vm, PlayerTrackRowKind::preset, "moreBass")].checked);

    // Empties the call log first, so that the final check sees nothing but what the next two
    // choices cause. Index 99 lies well past the 14 rows.
    engine->clearCalls();
    vm.choose(rowOf(vm, PlayerTrackRowKind::heading, "audio"));
    vm.choose(99);
    EXPECT_TRUE(engine->calls().isEmpty()) << "headings and rows that are gone do nothing";
}

TEST_F(PlayerTracksViewModelTest, RowsFollowTheEngineUntilItIsDisposed)
{
    runTask(player().openStream("movie", "7", "Film", "mkv", std::nullopt, 0));
    PlayerTracksViewModel vm(*container);
    vm.setEngine(current());
    EXPECT_EQ(vm.rows()->rowCount(), 6) << "no tracks yet: the equalizer alone";
    current()->setTracks(filmTracks());
    EXPECT_EQ(vm.rows()->rowCount(), 14);
    // The view model still has the engine it was given, so it has to let go of it by itself when
    // the player is disposed. The rows drop from 14 back to the equalizer's 6.
    runTask(player().disposePlayer());
    EXPECT_EQ(vm.rows()->rowCount(), 6);
    // Row 0 is now the equalizer heading. There is nothing to compare; the call just has to return
    // without touching the disposed engine.
    vm.choose(0);
}

TEST_F(PlayerTracksViewModelTest, RememberedChoicesApplyOnceToEachNewEpisodeEngine)
{
    container->read(catalogProfilePreferencesProvider.notifier()).setPreferredLanguages({QStringLiteral("de-DE"), QStringLiteral("fr-FR")});
    auto &memory = container->read(preferredPlaybackTracksProvider.notifier());
    memory.rememberAudioLanguage(QStringLiteral("fr"), std::nullopt);
    // Subtitles are remembered as off, yet the check on the first engine expects a forced track.
    // Forced subtitles in the audio language are therefore not covered by this choice.
    memory.rememberSubtitlesDisabled();

    PlayerViewModel screen(*container);
    runTask(player().openStream("series", "70", "S01E01", "mkv", std::nullopt, 0, {.seriesId = 9}));
    FakePlaybackEngine *engine = current();
    ASSERT_TRUE(engine);
    // The first list holds pseudo tracks alone. If it used up the engine's single application, the
    // real tracks that follow would never get the remembered language.
    engine->setTracks({{PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack()}, {}});
    EXPECT_EQ(engine->callCount("setAudioTrack"), 0) << "no real audio track yet: nothing is applied";
    engine->setTracks(filmTracks());
    EXPECT_EQ(engine->selection().audio->id, "2");
    // Track 4 is forced and its "fre" matches the remembered "fr"; track 3 is English and not
    // forced, so it is passed over.
    EXPECT_EQ(engine->selection().subtitle->id, "4") << "no remembered subtitle: the forced one in the audio language";
    engine->setTracks(filmTracks());
    EXPECT_EQ(engine->callCount("setAudioTrack"), 1) << "applied once per engine";

    // a live channel keeps the engine's own choice
    runTask(player().openStream("live", "5", "News", "ts", std::nullopt, 0));
    // Each opened stream is checked through a fresh current(), because the engine pointer taken
    // above belongs to the episode.
    current()->setTracks(filmTracks());
    EXPECT_EQ(current()->callCount("setAudioTrack"), 0);
    EXPECT_EQ(current()->callCount("setSubtitleTrack"), 0);

    // with subtitles always off a film starts without them, whatever was remembered
    container->read(subtitlesAlwaysOffProvider.notifier()).setEnabled(true);
    // "en" would match subtitle track 3, so ending on the none track proves that the setting beats
    // the memory. The audio check after it shows that the setting leaves audio alone.
    memory.rememberSubtitleLanguage(QStringLiteral("en"));
    runTask(player().openStream("movie", "8", "Film", "mkv", std::nullopt, 0));
    current()->setTracks(filmTracks());
    EXPECT_TRUE(current()->selection().subtitle && current()->selection().subtitle->isNone());
    EXPECT_EQ(current()->selection().audio->id, "2");
}

TEST_F(PlayerTracksViewModelTest, AChoiceChangesOnlyTheRowsItChecksAndNewTracksInsert)
{
    runTask(player().openStream("movie", "7", "Film", "mkv", std::nullopt, 0));
    FakePlaybackEngine *engine = current();
    PlayerTracksViewModel vm(*container);
    vm.setEngine(engine);
    // Attached after setEngine, so the rows built for the still empty engine are not counted.
    tavoro::testing::RowSignals seen(*vm.rows());
    engine->setTracks(filmTracks());
    EXPECT_EQ(seen.resets, 0) << "the equalizer rows stay as they are";

    const int before = seen.structural;
    seen.changedRows.clear();
    // Both indices are taken before the choice and stay valid, since the check below demands that
    // no row is inserted or removed.
    const int autoRow = rowOf(vm, PlayerTrackRowKind::audio, "auto");
    const int french = rowOf(vm, PlayerTrackRowKind::audio, "2");
    vm.choose(french);
    EXPECT_EQ(seen.structural, before);
    // The automatic row may change along with the French one but does not have to. The loop would
    // also pass with no signal at all, which is why the last check insists on the French row.
    for (int row : seen.changedRows)
        EXPECT_TRUE(row == autoRow || row == french) << "row " << row << " did not change";
    EXPECT_NE(std::find(seen.changedRows.begin(), seen.changedRows.end(), french), seen.changedRows.end());
}

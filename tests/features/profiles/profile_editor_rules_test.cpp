// Name keys, taken names, the nearest palette colour and the picker sizes, as tables.
#include "features/profiles/profile_editor_rules.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

TEST(ProfileNameKey, IgnoresCaseSurroundingSpaceAndRunsOfWhiteSpace)
{
    // White space includes tabs, and a run of it shrinks to one space but is not dropped, so
    // "AnnaMaria" and "Anna Maria" stay different.
    const struct {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"Anna", "anna", true},       {"  Anna ", "Anna", true},       {"Anna  Maria", "anna maria", true},
        {"Anna\tMaria", "Anna Maria", true}, {"Anna", "Anne", false}, {"AnnaMaria", "Anna Maria", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(profileNameKey(QString::fromUtf8(c.a)) == profileNameKey(QString::fromUtf8(c.b)), c.same) << c.a << " / " << c.b;
}

TEST(ProfileNameKey, TakenNamesLeaveOutTheEditedProfile)
{
    ViewerProfile a{.id = QStringLiteral("1"), .name = QStringLiteral("Anna")};
    ViewerProfile b{.id = QStringLiteral("2"), .name = QStringLiteral(" Bert  Lee ")};
    // The set holds keys, not names as typed: " Bert  Lee " becomes "bert lee". A new name has to
    // be turned into its key before it is looked up.
    EXPECT_EQ(takenProfileNames({a, b}, std::nullopt), (QSet<QString>{QStringLiteral("anna"), QStringLiteral("bert lee")}));
    // Profile 1 is being edited and is left out, so keeping its own name does not count as a
    // clash.
    EXPECT_EQ(takenProfileNames({a, b}, QStringLiteral("1")), QSet<QString>{QStringLiteral("bert lee")});
}

TEST(NearestProfileColor, PaletteValuesStayAndOthersGoToTheNearest)
{
    // A colour from the palette has to map to itself, or saving a profile unchanged would alter
    // it.
    for (qint64 c : kProfileColors)
        EXPECT_EQ(nearestProfileColor(c), c);
    // The first value differs from a palette colour only in its alpha, and the result is the
    // opaque palette value.
    const struct {
        qint64 in;
        qint64 out;
    } cases[] = {
        {0x80D783FF, 0xFFD783FF}, {0xFF000000, 0xFF7FDBA0}, {0xFFFFFFFF, 0xFFA9B2C3},
        {0xFFFF0000, 0xFFFF7FA6}, {0xFF0000FF, 0xFF8E94FF},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nearestProfileColor(c.in), c.out) << std::hex << c.in;
}

TEST(ProfileEditorSizes, AvatarTilesSwatchesAndArrangement)
{
    // Without a fixed tile size the tiles share what the gaps leave: 520 - 5 * 12 = 460 over six
    // columns. The spacing is 0.01 under 12, so a row ends just short of the full width.
    const AvatarGridSizes split = avatarGridSizes(520, 6, 12, std::nullopt);
    EXPECT_NEAR(split.tile, 460.0 / 6, 1e-9);
    EXPECT_NEAR(split.spacing, 11.99, 1e-9);
    // With the tile fixed at 66 the gaps take the rest instead: (360 - 4 * 66) / 3 = 32, less
    // 0.01.
    const AvatarGridSizes stacked = avatarGridSizes(360, 4, 14, 66);
    EXPECT_DOUBLE_EQ(stacked.tile, 66);
    EXPECT_NEAR(stacked.spacing, 31.99, 1e-9);

    // Eight swatches have seven gaps. With 50 to spare the size stays at its limit of 34, and a
    // row of 258 gives (258 - 98) / 8 = 20.
    EXPECT_DOUBLE_EQ(swatchSize(8 * 34 + 7 * 14 + 50, 34, 14), 34) << "spare width stays after the last swatch";
    EXPECT_DOUBLE_EQ(swatchSize(8 * 20 + 7 * 14, 34, 14), 20) << "a narrow row shrinks all eight";

    // Both limits are inclusive and both must hold: one less in width or in height gives up the
    // split.
    EXPECT_TRUE(editorUsesSplitArrangement(760, 520));
    EXPECT_FALSE(editorUsesSplitArrangement(759, 520));
    EXPECT_FALSE(editorUsesSplitArrangement(760, 519));
}

TEST(ProfileEditorSizes, AvatarIdsAndPlaylistModes)
{
    // The numbers are padded to two digits, from a01 to a12.
    const QStringList ids = builtInAvatarIds();
    ASSERT_EQ(ids.size(), 12);
    EXPECT_EQ(ids.first(), QStringLiteral("a01"));
    EXPECT_EQ(ids.last(), QStringLiteral("a12"));
    // Writing a mode as a name and reading it back must give the same mode, and an unknown name
    // gives none.
    for (auto mode : {NewProfilePlaylistMode::inheritFirstProfile, NewProfilePlaylistMode::newPlaylist})
        EXPECT_EQ(playlistModeFromName(playlistModeName(mode)), mode);
    EXPECT_FALSE(playlistModeFromName(QStringLiteral("other")));
}

} // namespace
} // namespace tavoro

// The editor's save rules: empty and taken names, what the result keeps of an edited profile,
// the playlist choice of a new one, and stored colours and avatars outside the built-in sets.
#include "features/profiles/profile_editor_view_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Builds a profile that is linked to an account and has a colour and an avatar from outside the
// built-in sets. Tests can then tell a value carried over from the stored profile from one the
// editor filled in itself.
ViewerProfile stored(const QString &name)
{
    ViewerProfile p;
    p.id = QStringLiteral("11111111-2222-4333-8444-555555555555");
    p.name = name;
    p.accentColor = 0xFF000000; // not in the palette
    p.emoji = QStringLiteral("🦊");
    p.remoteId = QStringLiteral("remote-7");
    p.remoteHasCredentials = true;
    return p;
}

TEST(ProfileEditorViewModel, EmptyNameOnlyAsksForTheField)
{
    // No profile to edit, no first profile to copy from and no names in use: the smallest editor
    // for a new profile.
    ProfileEditorViewModel vm(std::nullopt, std::nullopt, {});
    QSignalSpy focus(&vm, &ProfileEditorViewModel::focusNameRequested);
    QSignalSpy closed(&vm, &ProfileEditorViewModel::closed);
    // A name of spaces alone counts as empty. Submitting it asks for the focus once and neither
    // closes the editor nor marks the name as taken, so the two refusals stay distinct.
    vm.setName(QStringLiteral("   "));
    EXPECT_FALSE(vm.canSave());
    vm.submit();
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(vm.nameTaken());
}

TEST(ProfileEditorViewModel, TakenNameIsRefusedUntilTheTextChanges)
{
    ProfileEditorViewModel vm(std::nullopt, std::nullopt, {QStringLiteral("anna maria")});
    QSignalSpy closed(&vm, &ProfileEditorViewModel::closed);
    // This matches the taken "anna maria" only if case is ignored, the ends are trimmed and runs
    // of inner spaces count as one. The comparison uses that reduced form while the field keeps
    // the typed text.
    vm.setName(QStringLiteral("  ANNA   Maria "));
    vm.submit();
    EXPECT_TRUE(vm.nameTaken());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(vm.name(), QStringLiteral("  ANNA   Maria ")) << "the refused text stays as typed";
    // New text clears the mark at once, before another submit. Reduced, it reads "anna maria 2",
    // which is not in the list, so the next submit goes through.
    vm.setName(QStringLiteral("  ANNA   Maria 2"));
    EXPECT_FALSE(vm.nameTaken());
    vm.submit();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(vm.result()->profile.name, QStringLiteral("ANNA   Maria 2")) << "inner spaces kept, outer trimmed";
}

TEST(ProfileEditorViewModel, NewProfileGetsANewIdAndTheChosenPlaylistMode)
{
    ViewerProfile first = stored(QStringLiteral("Anna"));
    // Handing over a first profile is what puts inheritFirstProfile on offer, and it is then the
    // preselected mode.
    ProfileEditorViewModel vm(std::nullopt, first, {QStringLiteral("anna")});
    EXPECT_EQ(vm.playlistModes(), (QStringList{QStringLiteral("inheritFirstProfile"), QStringLiteral("newPlaylist")}));
    EXPECT_EQ(vm.playlistMode(), QStringLiteral("inheritFirstProfile"));
    EXPECT_EQ(vm.avatar(), QStringLiteral("a01"));
    EXPECT_EQ(vm.color(), 0xFFD783FF);
    vm.setName(QStringLiteral("Kids"));
    vm.chooseAvatar(QStringLiteral("a07"));
    vm.chooseColor(0xFF5FD0D6);
    vm.choosePlaylistMode(QStringLiteral("newPlaylist"));
    vm.submit();
    ASSERT_TRUE(vm.result());
    const ViewerProfile &p = vm.result()->profile;
    EXPECT_TRUE(profileids::isViewerProfileId(p.id));
    EXPECT_NE(p.id, first.id);
    EXPECT_FALSE(p.remoteId);
    EXPECT_FALSE(p.remoteHasCredentials);
    EXPECT_EQ(p.emoji, QStringLiteral("a07"));
    EXPECT_EQ(p.accentColor, 0xFF5FD0D6);
    EXPECT_EQ(vm.result()->playlistMode, NewProfilePlaylistMode::newPlaylist);

    // With no first profile there is nothing to copy from, so newPlaylist is the sole mode and is
    // already chosen.
    ProfileEditorViewModel alone(std::nullopt, std::nullopt, {});
    EXPECT_EQ(alone.playlistModes(), QStringList{QStringLiteral("newPlaylist")});
    EXPECT_EQ(alone.playlistMode(), QStringLiteral("newPlaylist"));
}

TEST(ProfileEditorViewModel, EditKeepsIdentityAndMapsTheStoredColour)
{
    const ViewerProfile profile = stored(QStringLiteral("Anna"));
    // Passing a profile as the first argument makes this an edit. An edit offers no playlist
    // modes, yet its result still carries newPlaylist in that field.
    ProfileEditorViewModel vm(profile, std::nullopt, {});
    EXPECT_TRUE(vm.playlistModes().isEmpty());
    EXPECT_EQ(vm.color(), 0xFF7FDBA0) << "nearest palette colour of black";
    EXPECT_EQ(vm.avatar(), QStringLiteral("🦊")) << "a value that is no built-in id stays";
    vm.setName(QStringLiteral("anna"));
    vm.submit();
    ASSERT_TRUE(vm.result());
    const ViewerProfile &p = vm.result()->profile;
    EXPECT_EQ(p.id, profile.id);
    EXPECT_EQ(p.remoteId, profile.remoteId);
    EXPECT_TRUE(p.remoteHasCredentials);
    // No colour was picked here: saving an edit writes the mapped palette colour in place of the
    // stored black, while the avatar is written back unchanged.
    EXPECT_EQ(p.accentColor, 0xFF7FDBA0);
    EXPECT_EQ(p.emoji, QStringLiteral("🦊"));
    EXPECT_EQ(vm.result()->playlistMode, NewProfilePlaylistMode::newPlaylist);
}

TEST(ProfileEditorViewModel, CancelClosesWithoutResult)
{
    ProfileEditorViewModel vm(std::nullopt, std::nullopt, {});
    QSignalSpy closed(&vm, &ProfileEditorViewModel::closed);
    vm.setName(QStringLiteral("Kids"));
    vm.cancel();
    // The name is valid, so this submit would succeed in an open editor. After cancel it must
    // neither emit closed a second time nor produce a result.
    vm.submit();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(vm.result());
}

} // namespace
} // namespace tavoro

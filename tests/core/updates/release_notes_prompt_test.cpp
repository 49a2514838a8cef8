/*
 * Runs the release notes prompt for a chosen running version and checks which dialogs it opened
 * and which version storage then holds as seen. That stored version is the link between runs: each
 * run gets a new container but keeps the storage, as a restarted app would. It moves on after a
 * dialog was shown or when there is no note to show, and stays put when the prompt should try
 * again.
 */
#include "core/prefs/appearance_preferences.h"
#include "core/updates/release_notes_prompt.h"
#include "updates_test_support.h"

namespace tavoro::testing {
namespace {
using fakes::FakeReply;

class ReleaseNotesPromptTest : public UpdatesTest {
protected:
    // Runs the prompt as the shell would; the dialog "shows" unless the route is covered.
    void runPrompt(const QString &running, bool routeIsCurrent = true)
    {
        fw::ProviderContainer &c = makeContainer(running);
        ReleaseNotesPromptView view;
        view.mounted = [] { return true; };
        view.languageCode = [] { return QStringLiteral("en"); };
        view.routeIsCurrent = [routeIsCurrent] { return routeIsCurrent; };
        // Returning true tells the prompt that the dialog was shown, which is what lets it record
        // the version.
        view.showUpdateDialog = [this](ReleaseNote note) -> QCoro::Task<bool> {
            shown.append(note.version);
            co_return true;
        };
        runTask(showReleaseNotesIfNeeded(c, view));
    }
    // Read straight from storage, so it shows what the next start would find.
    std::optional<QString> seen() const { return getReleaseNotesSeenVersion(*storage); }

    QStringList shown;
};

TEST_F(ReleaseNotesPromptTest, FirstStartRecordsTheVersionWithoutADialog)
{
    runPrompt(QStringLiteral("2.3"));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(seen(), QStringLiteral("2.3"));
}

TEST_F(ReleaseNotesPromptTest, UpdateShowsItsNotesOnce)
{
    // The note for 2.5 is newer than the running 2.4 and must not appear.
    backend.setReleaseNotes({}, {{QStringLiteral("2.5"), QStringLiteral("Soon\n- later")}, {QStringLiteral("2.4"), QStringLiteral("What's new\n- Faster guide")}});
    setReleaseNotesSeenVersion(*storage, QStringLiteral("2.3"));
    runPrompt(QStringLiteral("2.4"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("2.4")});
    EXPECT_EQ(seen(), QStringLiteral("2.4"));
    // The stored version now equals the running one, so a second start adds no dialog.
    runPrompt(QStringLiteral("2.4"));
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(ReleaseNotesPromptTest, NoNoteForTheExactVersionTextStoresWithoutShowing)
{
    backend.setReleaseNotes({}, {{QStringLiteral("2.4"), QStringLiteral("What's new\n- Faster guide")}});
    // The prompt matches the version text exactly: a note for 2.4 does not fit 2.4.0, even though
    // both mean the same release.
    for (const QString &running : {QStringLiteral("2.4.1"), QStringLiteral("2.4.0")}) {
        // Set again in each pass, or the second would start from the 2.4.1 stored by the first.
        setReleaseNotesSeenVersion(*storage, QStringLiteral("2.3"));
        runPrompt(running);
        EXPECT_TRUE(shown.isEmpty()) << running.toStdString();
        EXPECT_EQ(seen(), running);
    }
}

TEST_F(ReleaseNotesPromptTest, UnreachableBackendOrCoveredShellTriesAgainNextStart)
{
    backend.setReleaseNotes({}, {{QStringLiteral("2.4"), QStringLiteral("What's new\n- Faster guide")}});
    setReleaseNotesSeenVersion(*storage, QStringLiteral("2.3"));
    // A failed fetch is not the same as having no note: the stored version stays at 2.3, so a
    // later start asks again.
    backend.failNext(QStringLiteral("/release-notes"), FakeReply::error(503));
    runPrompt(QStringLiteral("2.4"));
    EXPECT_EQ(seen(), QStringLiteral("2.3"));

    // covered by the player: nothing shown, and not marked seen until it is
    runPrompt(QStringLiteral("2.4"), false);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(seen(), QStringLiteral("2.3"));

    runPrompt(QStringLiteral("2.4"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("2.4")});
    EXPECT_EQ(seen(), QStringLiteral("2.4"));
}

TEST_F(ReleaseNotesPromptTest, MutedOrDowngradedShowsNothing)
{
    backend.setReleaseNotes({}, {{QStringLiteral("2.4"), QStringLiteral("What's new\n- Faster guide")}});
    setReleaseNotesSeenVersion(*storage, QStringLiteral("2.3"));
    setReleaseNotesMuted(*storage);
    runPrompt(QStringLiteral("2.4"));
    // Muting leaves the stored version alone, unlike a missing note, which moves it forward.
    EXPECT_EQ(seen(), QStringLiteral("2.3"));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ReleaseNotesPromptTest, HistoryKeepsNotesUpToTheRunningVersion)
{
    // History compares versions by number, so 2.4 counts as reached by the running 2.4.0 and is
    // kept, while 2.5 is dropped.
    backend.setReleaseNotes(QStringLiteral("fr"), {{QStringLiteral("2.5"), QStringLiteral("a\nb")}, {QStringLiteral("2.4"), QStringLiteral("c\nd")},
                                                   {QStringLiteral("2.3.9"), QStringLiteral("e\nf")}});
    fw::ProviderContainer &c = makeContainer(QStringLiteral("2.4.0"));
    const auto notes = runTask(loadReleaseNotesHistory(c, QStringLiteral("fr")));
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 2);
    EXPECT_EQ(notes->at(0).version, QStringLiteral("2.4"));
    EXPECT_EQ(notes->at(1).version, QStringLiteral("2.3.9"));
    backend.failNext(QStringLiteral("/release-notes"), FakeReply::drop(), 10);
    // A failed load gives an empty optional, which differs from a loaded list without entries.
    EXPECT_FALSE(runTask(loadReleaseNotesHistory(c, QStringLiteral("de"))));
}

TEST(ReleaseNoteLines, HeadingDroppedBulletsTakePaletteSlotsByPosition)
{
    EXPECT_TRUE(releaseNoteLines(QStringLiteral("Only a heading")).isEmpty());
    // Blank lines take no position, but plain lines do. "second" is at position 1 and gets -1, so
    // "third" has slot 2; "fifth" is at position 4 and wraps round to slot 0 of four.
    const auto lines = releaseNoteLines(QStringLiteral("Heading\n- first\n\n  second  \n*   third\n• fourth\n· fifth"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].text, QStringLiteral("first"));
    EXPECT_EQ(lines[0].accent, 0);
    EXPECT_EQ(lines[1].text, QStringLiteral("second"));
    EXPECT_EQ(lines[1].accent, -1);
    EXPECT_EQ(lines[2].text, QStringLiteral("third"));
    EXPECT_EQ(lines[2].accent, 2);
    EXPECT_EQ(lines[3].accent, 3);
    EXPECT_EQ(lines[4].accent, 0);
    EXPECT_EQ(lines[4].text, QStringLiteral("fifth"));
}

} // namespace
} // namespace tavoro::testing

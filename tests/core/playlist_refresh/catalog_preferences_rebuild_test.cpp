/*
 * Rebuilds stored catalog kinds after the category settings change and checks which kinds are
 * touched. A refresh first fills the store and stamps each kind with the settings it was built
 * with; a rebuild then compares the stamps with the current hidden sets. A kind whose raw data
 * suffices is rebuilt locally, and one that lacks data asks for a forced refresh. A repair-only
 * run looks for derived files that ended up empty and notes its attempt in the store.
 */
#include "core/playlist_refresh/catalog_preferences_rebuild.h"

#include "refresh_fixture.h"

#include <QFile>

namespace tavoro {
namespace {

class RebuildTest : public testing::RefreshFixture {
protected:
    // Hands over the fixture's current hidden sets and state, and counts the two callbacks in the
    // members below. Comparing the panel's action count before and after makes each call also
    // prove that nothing was requested from the provider.
    CatalogRebuildOutcome rebuild(bool repairOnly = false, QSet<QString> refreshed = {})
    {
        CatalogRebuildInputs in{.profileId = profile, .store = store()};
        in.hidden = hidden;
        in.refreshState = &state;
        in.announce = [this] { ++announced; };
        in.requestForcedRefresh = [this] { ++forcedRefreshes; };
        in.refreshedKinds = std::move(refreshed);
        const auto before = panel.actionsSeen().size();
        auto out = testing::driveWithNetwork(rebuildStaleCatalogKinds(std::move(in), repairOnly), *clock);
        EXPECT_EQ(panel.actionsSeen().size(), before) << "a rebuild downloads nothing";
        return out;
    }
    // Leaves the file in place with zero bytes, so the store sees an empty derived catalog and not
    // a missing one.
    void emptyFile(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

    int announced{0};
    int forcedRefreshes{0};
};

TEST_F(RebuildTest, OnlyTheKindWhoseSettingsChangedIsRebuiltAndRestamped)
{
    generate(240, 12);
    refresh();
    EXPECT_TRUE(rebuild().changed().isEmpty());
    EXPECT_EQ(announced, 0);

    // The refresh above stamped the movies without this category, so their stamp no longer fits;
    // live and series still match theirs.
    hidden[catalogkind::movies].insert(QStringLiteral("1002"));
    // Keeps the live file's bytes so the end of the test can show that it was left as it was, not
    // merely missing from the rebuilt set.
    const QByteArray liveBefore = [&] {
        QFile f(store().canonicalPath(profile, catalogkind::live));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const CatalogRebuildOutcome out = rebuild();
    EXPECT_EQ(out.rebuilt, QSet<QString>{catalogkind::movies});
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(forcedRefreshes, 0);
    // An empty answer means the movies now carry a stamp for the new settings. Without it the next
    // run would rebuild them again.
    EXPECT_TRUE(
        playlistKindsBuiltWithOtherSettings(state.getPlaylistContentSignature(profile), {}, hidden).isEmpty());
    QFile live(store().canonicalPath(profile, catalogkind::live));
    ASSERT_TRUE(live.open(QIODevice::ReadOnly));
    EXPECT_EQ(live.readAll(), liveBefore);
}

TEST_F(RebuildTest, ShowingACategorySkippedAtDownloadAsksForARefresh)
{
    generate(240, 12);
    // The category is hidden before the refresh, so its entries are never downloaded. Once it is
    // shown again the raw file has nothing to rebuild it from, and a download is the only way to
    // get them.
    hidden[catalogkind::series] = {QStringLiteral("5003")};
    refresh();
    hidden[catalogkind::series].clear();
    const CatalogRebuildOutcome out = rebuild();
    EXPECT_TRUE(out.neededRefresh);
    EXPECT_TRUE(out.rebuilt.isEmpty());
    EXPECT_EQ(forcedRefreshes, 1);
}

TEST_F(RebuildTest, EmptiedDerivedFileIsRepairedOncePerInput)
{
    generate(240, 12);
    refresh();
    emptyFile(store().canonicalPath(profile, catalogkind::series));
    ASSERT_TRUE(store().hasEmptyDerivedCatalog(profile, catalogkind::series));

    // an empty result the refresh has just built is only noted
    EXPECT_TRUE(rebuild(true, {catalogkind::series}).repaired.isEmpty());
    // The noted attempt is what makes the next repair run leave the file alone, although it is
    // still empty; otherwise a kind that is truly empty would be rebuilt on every run.
    EXPECT_TRUE(store().derivedRepairAttempt(profile, catalogkind::series));
    EXPECT_TRUE(rebuild(true).repaired.isEmpty());

    // a new input (other settings) allows one repair from the raw file
    hidden[catalogkind::series] = {};
    // With no attempt noted, the next run may repair again. This time the file gets content, so no
    // note is left behind afterwards.
    store().setDerivedRepairAttempt(profile, catalogkind::series, std::nullopt);
    const CatalogRebuildOutcome out = rebuild(true);
    EXPECT_EQ(out.repaired, QSet<QString>{catalogkind::series});
    EXPECT_FALSE(store().hasEmptyDerivedCatalog(profile, catalogkind::series));
    EXPECT_FALSE(store().derivedRepairAttempt(profile, catalogkind::series));
}

} // namespace
} // namespace tavoro

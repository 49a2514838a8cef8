/*
 * Runs a playlist refresh against a scripted panel and checks what ends up in the catalogue store,
 * in the returned result and in the saved content signatures. Tests shape the panel with generated
 * catalogues or scripted replies, call refresh() and then count the stored lines per kind. Where a
 * test is about keeping, replacing or cancelling, it refreshes once beforehand, because those
 * outcomes only show against an earlier stored copy. The fixture gathers the progress labels,
 * hidden categories and last failures that the checks read.
 */
#include "core/playlist_refresh/xtream_playlist_refresh.h"

#include "core/playlist_refresh/playlist_refresh_labels.h"
#include "refresh_fixture.h"

#include <QFile>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using testing::FakeCatalogShape;
using testing::FakeReply;
using testing::FakeXtreamPanel;
using testing::runTask;

class RefreshTest : public testing::RefreshFixture {};

TEST_F(RefreshTest, WholeCatalogueIsWrittenBuiltAndSigned)
{
    generate(600, 12);
    // With 12 categories generated, hiding one leaves 11 movie categories to fetch, hence the
    // 11/11 label below, while the cached category list at the end still holds all 12.
    hidden[catalogkind::movies] = {QStringLiteral("1003")};
    const XtreamRefreshResult result = refresh();
    EXPECT_EQ(result.changed, (QSet<QString>{"live", "movies", "series"}));
    EXPECT_EQ(rawLines(catalogkind::live), 600);
    EXPECT_EQ(rawLines(catalogkind::movies), 550); // one category of 50 hidden
    EXPECT_EQ(rawLines(catalogkind::series), 600);
    EXPECT_TRUE(store().categoryShardSize(profile, catalogkind::movies, QStringLiteral("1000")));
    // No value means the category has no shard at all. That differs from a shard of size 0, which
    // an accepted empty category has.
    EXPECT_FALSE(store().categoryShardSize(profile, catalogkind::movies, QStringLiteral("1003")));
    for (const QString &kind : playlistRefreshKinds)
        EXPECT_TRUE(store().hasDerivedCatalogArtifactsForKind(profile, kind)) << kind.toStdString();
    EXPECT_EQ(decodePlaylistContentSignatures(state.getPlaylistContentSignature(profile)).size(), 3u);
    EXPECT_EQ(runTask(cache.getCachedVodCategories(profile)).size(), 12);

    // labels: per category, then builds after the downloads (fewer than 4 processors), then saving
    QStringList texts;
    for (const auto &[p, label] : labels)
        texts << label;
    EXPECT_TRUE(texts.contains(QStringLiteral("Loading movies 11/11...")));
    // indexOf gives -1 for a label that was never reported, so the comparison below also fails
    // when no build took place.
    const qsizetype firstBuild = texts.indexOf(refresh_label::building);
    EXPECT_GT(firstBuild, texts.indexOf(QStringLiteral("Loading series 12/12...")));
    EXPECT_EQ(labels.back(), (std::pair<double, QString>{0.97, refresh_label::saving}));
    // Progress may stand still but not go back; the 1e-9 only absorbs floating point rounding.
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_GE(labels[i].first + 1e-9, labels[i - 1].first) << labels[i].second.toStdString();

    // the same content again: nothing is built and nothing is saved
    const XtreamRefreshResult again = refresh();
    EXPECT_TRUE(again.changed.isEmpty());
    EXPECT_TRUE(appLogLines().contains(QStringLiteral("[CATALOG] content unchanged: skipping canonical rebuild")));
}

TEST_F(RefreshTest, WholeListPathMatchesCategoryByCategory)
{
    generate(2000, 24);
    refresh();
    // The bytes are copied out before the second refresh writes to the same path. Comparing bytes
    // instead of line counts also catches a changed order or format.
    const QByteArray byWhole = [&] {
        QFile f(store()._path(profile, catalogkind::movies));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(panel.actionsSeen().contains(QStringLiteral("get_vod_streams")));
    EXPECT_EQ(rawLines(catalogkind::movies), 2000);

    // the panel now refuses the whole list: the same lines come category by category
    panel.scriptAction(QStringLiteral("get_vod_streams"), QString(), FakeReply::text("not a list"), 5);
    refresh();
    QFile f(store()._path(profile, catalogkind::movies));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), byWhole);
}

TEST_F(RefreshTest, SkippedCategoryKeepsItsTitlesAndTheRunSaysItWasPartial)
{
    generate(240, 12);
    refresh();
    ASSERT_EQ(rawLines(catalogkind::movies), 240);
    // category 1004 keeps failing through its retries (the client itself may try twice)
    panel.scriptAction(QStringLiteral("get_vod_streams"), QStringLiteral("1004"), FakeXtreamPanel::notFound(), 100);
    // Live shrinks from 240 to 200 titles, so this run has a real change in one kind while movies
    // is incomplete.
    panel.setGeneratedCatalog(FakeCatalogShape{"live", 200, 12, 100});
    const XtreamRefreshResult result = refresh();
    EXPECT_EQ(result.partial, QSet<QString>{catalogkind::movies});
    EXPECT_EQ(lastFailures.skipped, QSet<QString>{"1004"});
    // Each category holds 240 / 12 = 20 titles. Without the stored titles of 1004 the count would
    // be 220.
    EXPECT_EQ(rawLines(catalogkind::movies), 240);
    EXPECT_GT(*store().categoryShardSize(profile, catalogkind::movies, QStringLiteral("1004")), 0);
    // a kind with a skipped category is not signed when the run stores its signatures
    const auto stored = decodePlaylistContentSignatures(state.getPlaylistContentSignature(profile));
    EXPECT_FALSE(playlistKindSignature(stored, catalogkind::movies));
    EXPECT_TRUE(playlistKindSignature(stored, catalogkind::live));
}

TEST_F(RefreshTest, EmptiedCategoriesAreHeldOnceThenAccepted)
{
    generate(240, 12);
    refresh();
    // Emptying three categories of 20 would drop 60 of the 240 titles, and the first run that sees
    // this keeps the stored list.
    for (const char *id : {"1001", "1002", "1003"})
        panel.scriptAction(QStringLiteral("get_vod_streams"), QString::fromLatin1(id),
                           FakeReply::json(QJsonDocument(QJsonArray())), 2);
    const XtreamRefreshResult held = refresh();
    EXPECT_TRUE(held.kept.contains(catalogkind::movies));
    EXPECT_EQ(rawLines(catalogkind::movies), 240);
    EXPECT_TRUE(reported(QStringLiteral("playlist refresh")));

    // The same empty replies are scripted again so that the second run meets the same loss, which
    // is then accepted: 240 - 60 = 180.
    for (const char *id : {"1001", "1002", "1003"})
        panel.scriptAction(QStringLiteral("get_vod_streams"), QString::fromLatin1(id),
                           FakeReply::json(QJsonDocument(QJsonArray())), 2);
    const XtreamRefreshResult accepted = refresh();
    EXPECT_FALSE(accepted.kept.contains(catalogkind::movies));
    EXPECT_EQ(rawLines(catalogkind::movies), 180);
    EXPECT_EQ(store().categoryShardSize(profile, catalogkind::movies, QStringLiteral("1001")), 0);
}

TEST_F(RefreshTest, CancelledDuringMoviesKeepsLiveAndAbortsTheRest)
{
    generate(120, 6);
    refresh();
    // Live halves to 60, so the count after the cancel shows that live was already written when
    // the run stopped.
    panel.setGeneratedCatalog(FakeCatalogShape{"live", 60, 6, 100});
    bool stop = false;
    int asked = 0;
    EXPECT_THROW(refresh([&] {
                     // Only polls made while the latest label is about movies are counted. The
                     // fourth one turns stop on, which lands the cancel inside the movie
                     // downloads.
                     if (labels.size() > 0 && labels.back().second.startsWith(QStringLiteral("Loading movies")))
                         stop = ++asked > 3;
                     return stop;
                 }),
                 PlaylistRefreshCancelled);
    EXPECT_EQ(rawLines(catalogkind::live), 60);
    EXPECT_EQ(rawLines(catalogkind::movies), 120);
    // A cancelled write must not leave its temporary file beside the stored list.
    EXPECT_FALSE(QFile::exists(store()._path(profile, catalogkind::movies) + QStringLiteral(".tmp")));
}

TEST_F(RefreshTest, EmptyKindKeepsTheStoredOneUnlessEveryCategoryIsHidden)
{
    generate(120, 6);
    refresh();
    panel.setGeneratedCatalog(FakeCatalogShape{"series", 0, 6, 5000});
    const XtreamRefreshResult kept = refresh();
    EXPECT_TRUE(kept.kept.contains(catalogkind::series));
    EXPECT_EQ(rawLines(catalogkind::series), 120);

    // Ids 5000 to 5005 are all six series categories. Once they are all hidden, an empty list is
    // the expected answer, so the 120 stored lines are replaced.
    for (int c = 0; c < 6; ++c)
        hidden[catalogkind::series].insert(QString::number(5000 + c));
    const XtreamRefreshResult emptied = refresh();
    EXPECT_FALSE(emptied.kept.contains(catalogkind::series));
    EXPECT_EQ(rawLines(catalogkind::series), 0);
}

TEST_F(RefreshTest, ThirdFailedCategoryInARowFailsTheRun)
{
    generate(120, 6);
    for (const char *id : {"1001", "1002", "1003"})
        panel.scriptAction(QStringLiteral("get_vod_streams"), QString::fromLatin1(id), FakeReply::error(500, "down"),
                           3);
    EXPECT_THROW(refresh(), CategoryDownloadError);
    EXPECT_EQ(rawLines(catalogkind::live), 120);
    // There was no earlier refresh, so movies has no stored list: -1, as opposed to 0 for an empty
    // one.
    EXPECT_EQ(rawLines(catalogkind::movies), -1);
    // Live was stored, yet a failed run saves no signature, not even for the kind that finished.
    EXPECT_FALSE(state.getPlaylistContentSignature(profile));
}

} // namespace
} // namespace tavoro

// File places of downloads: what may name a file, what lies inside the folder, and checks that
// never create the folder.
#include "core/offline/offline_paths.h"

#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Path helpers are tried first on plain strings, then in temporary folders where links and
// deletions are real. A media path is built from the root, a key and an extension, and comes back
// empty if any part could lead outside the root. The same boundary decides which files may be
// deleted.
TEST(OfflinePaths, ExtensionAllowList)
{
    // Ten letters or digits is the longest accepted here, and upper case passes; the eleven
    // letters in the next list are refused.
    for (const char *ok : {"mp4", "mkv", "TS", "m2ts", "a1b2c3d4e5"})
        EXPECT_TRUE(isSafeMediaExtension(QString::fromUtf8(ok))) << ok;
    // "mp4\n" is there because a pattern ending in $ can match just before a final line break.
    for (const char *bad : {"", "abcdefghijk", "../x", "mp4/..", "m p4", ".mp4", "mp4\n", "é", "a%2f"})
        EXPECT_FALSE(isSafeMediaExtension(QString::fromUtf8(bad))) << bad;
}

TEST(OfflinePaths, MediaPathStaysInRoot)
{
    testing::TempDir dir;
    const QString root = QDir(dir.path()).filePath("offline_media");
    QDir().mkpath(root);
    EXPECT_EQ(offlineMediaFilePath(root, "vod_42", "mkv"), root + "/vod_42.mkv");
    EXPECT_EQ(offlinePosterFilePath(root, "vod_42"), root + "/vod_42.poster");
    // Either part can be the cause of a refusal: a bad extension, a key with a separator, or an
    // empty key.
    EXPECT_FALSE(offlineMediaFilePath(root, "vod_42", "../../etc/passwd"));
    EXPECT_FALSE(offlineMediaFilePath(root, "../vod_42", "mp4"));
    EXPECT_FALSE(offlineMediaFilePath(root, "", "mp4"));
}

TEST(OfflinePaths, MediaPathRefusesALinkOutOfTheRoot)
{
    testing::TempDir dir;
    const QString root = QDir(dir.path()).filePath("offline_media");
    const QString outside = QDir(dir.path()).filePath("elsewhere");
    QDir().mkpath(root);
    QDir().mkpath(outside);
    // By its text this path lies inside the root, so the refusal depends on following the link.
    // The target file is never created, so a dangling link must be refused too.
    ASSERT_TRUE(QFile::link(outside + "/target.mp4", root + "/vod_1.mp4"));
    EXPECT_FALSE(offlineMediaFilePath(root, "vod_1", "mp4"));
}

// None of these paths needs to exist. The root counts as inside itself, ".." is resolved before
// comparing, and offline_media2 shows that a shared prefix is not enough. An empty root contains
// nothing.
TEST(OfflinePaths, WithinRootIsTextualAfterNormalising)
{
    const QString root = "/data/offline_media";
    EXPECT_TRUE(isPathWithinOfflineRoot("/data/offline_media", root));
    EXPECT_TRUE(isPathWithinOfflineRoot("/data/offline_media/vod_1.mp4", root));
    EXPECT_TRUE(isPathWithinOfflineRoot("/data/x/../offline_media/vod_1.mp4", root));
    EXPECT_FALSE(isPathWithinOfflineRoot("/data/offline_media2/vod_1.mp4", root));
    EXPECT_FALSE(isPathWithinOfflineRoot("/data/offline_media/../secret", root));
    EXPECT_FALSE(isPathWithinOfflineRoot("/data/offline_media/vod_1.mp4", ""));
}

TEST(OfflinePaths, CheckingTheRootDoesNotCreateIt)
{
    testing::TempDir dir;
    const QString custom = QDir(dir.path()).filePath("deleted/by/user");
    EXPECT_EQ(offlineMediaRootLocation(custom), custom);
    EXPECT_FALSE(QFileInfo::exists(custom));
    EXPECT_FALSE(offlineLocalMediaFolderExists(custom + "/vod_1.mp4"));
    // Checked again because the folder test above is a second call that could have created it.
    EXPECT_FALSE(QFileInfo::exists(custom));
}

TEST(OfflinePaths, DeleteRefusesAFileOutsideTheRoot)
{
    testing::TempDir dir;
    const QString root = QDir(dir.path()).filePath("offline_media");
    QDir().mkpath(root);
    const QString outside = dir.file("keep.txt");
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    // Closed before the delete, so an open handle can't be the reason the file survives.
    f.close();
    deleteOfflineFile(root, root + "/../keep.txt");
    EXPECT_TRUE(QFileInfo::exists(outside));
    // The counterpart: a file inside the root does go, which shows that the refusal above is not
    // just a delete that never works.
    const QString inside = root + "/vod_1.mp4";
    QFile g(inside);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    deleteOfflineFile(root, inside);
    EXPECT_FALSE(QFileInfo::exists(inside));
}

} // namespace
} // namespace tavoro

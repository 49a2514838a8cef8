// The kept download folder: by path, device and inode; forgotten on request; a missing folder
// answers none without being created; a folder replaced at the same path refreshes the record.
#include "core/prefs/download_folder_access.h"
#include "local_storage_fixture.h"

#include <QDir>
#include <QFileInfo>

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;

namespace {

class DownloadFolderAccessTest : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
    }
    QString folder(const QString &name) const { return QDir(dir.path()).filePath(name); }
    LocalStorage storage;
};

TEST_F(DownloadFolderAccessTest, KeepsTheFolderAsChosenAndForgetsItOnRequest)
{
    DownloadFolderAccess access(storage);
    EXPECT_EQ(access.restore(), std::nullopt) << "nothing kept yet";

    // a folder whose name ends in a space is a different folder from the trimmed one
    const QString spaced = folder(QStringLiteral("Films "));
    ASSERT_TRUE(QDir().mkpath(spaced));
    ASSERT_TRUE(access.persist(spaced));
    EXPECT_EQ(access.restore(), spaced);

    const QString other = folder(QStringLiteral("Séries"));
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(access.persist(other));
    EXPECT_EQ(access.restore(), other) << "only the latest choice is kept";

    EXPECT_FALSE(access.persist(folder(QStringLiteral("missing"))));
    EXPECT_FALSE(QFileInfo::exists(folder(QStringLiteral("missing")))) << "a choice is only looked at";
    EXPECT_EQ(access.restore(), other) << "a failed choice keeps the old record";

    for (const std::optional<QString> &forget : {std::optional<QString>(), std::optional<QString>(QString())}) {
        ASSERT_TRUE(access.persist(other));
        EXPECT_TRUE(access.persist(forget));
        EXPECT_EQ(access.restore(), std::nullopt);
        EXPECT_EQ(access.stored(), std::nullopt);
    }
}

TEST_F(DownloadFolderAccessTest, MissingFolderIsNoneAndAReplacedOneIsRefreshed)
{
    DownloadFolderAccess access(storage);
    const QString path = folder(QStringLiteral("Downloads"));
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(access.persist(path));
    const auto first = access.stored();
    ASSERT_TRUE(first);

    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_EQ(access.restore(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path)) << "a check never creates the folder";
    EXPECT_TRUE(access.stored()) << "the record waits for the folder to come back";

    // a new folder at the same path, while the old inode is still taken by another folder
    ASSERT_TRUE(QDir().mkpath(folder(QStringLiteral("holder"))));
    ASSERT_TRUE(QDir().mkpath(path));
    const auto now = identifyDownloadFolder(path);
    ASSERT_TRUE(now);
    EXPECT_EQ(access.restore(), path);
    EXPECT_EQ(access.stored()->inode, now->inode);
    EXPECT_EQ(access.stored()->device, now->device);

    // a plain file at the path is not a folder
    ASSERT_TRUE(QDir(path).removeRecursively());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(access.restore(), std::nullopt);
}

} // namespace

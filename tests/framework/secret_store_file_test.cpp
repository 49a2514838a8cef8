/*
 * Checks the secrets file on a real file system, with a temporary folder for each scenario. Tests
 * write through one SecretStoreFile and read back through a second one, so that results come from
 * disk and not from memory. Damaged, loosened or linked files are prepared behind the class's back
 * with plain file calls. Two tests repeat the check through KeychainSecretStore with a null
 * keyring, which leaves the file as its only storage.
 */
#include "framework/keychain_secret_store.h"
#include "framework/secret_store_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using tavoro::fw::KeychainSecretStore;
using tavoro::fw::SecretStoreFile;
using tavoro::testing::TempDir;
using tavoro::testing::runTask;

namespace {

// Uses lstat so that a symlink would report its own mode and not its target's. A failed call gives
// 0, which matches none of the expected modes and so fails the comparison.
mode_t secretFileModeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// The ASSERT only leaves this helper, not the calling test, which would carry on with the file
// unwritten. The bytes reach the disk when f is closed on return.
void writeSecretFileBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(SecretStoreFile, WrittenSecretsAreReadBackByANewInstance)
{
    TempDir dir;
    const QString folder = dir.file("app/secrets");
    {
        SecretStoreFile file(folder);
        // Neither the folder nor its parent exists yet, which counts as Missing and not as an
        // error; the put below has to create both.
        EXPECT_EQ(file.load(), SecretStoreFile::LoadResult::Missing);
        ASSERT_TRUE(file.put("provider/password", QString::fromUtf8("p\u00e4ss \"w0rd\"")));
        ASSERT_TRUE(file.put("tmdb/key", "abc"));
        // putRemoved leaves an entry flagged as removed, while erase leaves no entry at all. The
        // reopened file has to keep the two apart.
        ASSERT_TRUE(file.putRemoved("session/access"));
        ASSERT_TRUE(file.erase("tmdb/key"));
    }
    SecretStoreFile reopened(folder);
    EXPECT_EQ(reopened.load(), SecretStoreFile::LoadResult::Loaded);
    EXPECT_EQ(reopened.entry("provider/password")->value, QString::fromUtf8("p\u00e4ss \"w0rd\""));
    EXPECT_TRUE(reopened.entry("session/access")->removed);
    EXPECT_FALSE(reopened.entry("tmdb/key").has_value());
    EXPECT_FALSE(QFile::exists(reopened.filePath() + ".tmp"));

    // The same through the store with no keyring at all.
    {
        KeychainSecretStore store(nullptr, folder);
        EXPECT_TRUE(runTask(store.set("account/refresh", "r-1")));
        runTask(store.remove("provider/password"));
    }
    KeychainSecretStore again(nullptr, folder);
    runTask(again.preload({"account/refresh", "provider/password", "never/set"}));
    EXPECT_EQ(again.get("account/refresh"), QString("r-1"));
    EXPECT_FALSE(again.get("provider/password").has_value());
    EXPECT_FALSE(again.get("never/set").has_value());
}

TEST(SecretStoreFile, FileIsOwnerOnlyInsideAnOwnerOnlyFolderWhateverTheUmask)
{
    TempDir dir;
    const QString folder = dir.file("secrets");
    // The folder is made beforehand with mode 0755, so put has to tighten an existing folder and
    // not just create a strict one.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // With a umask of 0 the system strips no permission bits, so 0600 and 0700 can only come from
    // the code under test. The umask belongs to the whole process, so it is restored before the
    // ASSERT, which could leave the test early.
    const mode_t previous = ::umask(0);
    SecretStoreFile file(folder);
    const bool written = file.put("k", "v");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(secretFileModeOf(folder), 0700u);
    EXPECT_EQ(secretFileModeOf(file.filePath()), 0600u);

    // A file someone loosened is tightened when read.
    ::chmod(QFile::encodeName(file.filePath()).constData(), 0644);
    SecretStoreFile reopened(folder);
    EXPECT_EQ(reopened.load(), SecretStoreFile::LoadResult::Loaded);
    EXPECT_EQ(secretFileModeOf(file.filePath()), 0600u);
}

TEST(SecretStoreFile, DamagedFileIsReportedTreatedAsEmptyAndReplacedOnWrite)
{
    // The second sample is valid JSON but not an object, and the third shows that an empty file is
    // Corrupt, not Missing. The last one needs its length of 10 because it starts with a zero
    // byte, where a plain C string would end.
    const std::vector<QByteArray> damaged = {
        QByteArray("{\"secrets\": {\"a\": \"1\""), // cut off
        QByteArray("[1, 2, 3]"),
        QByteArray(""),
        QByteArray("\x00\xff\x10garbage", 10),
    };
    for (const QByteArray &bytes : damaged) {
        TempDir dir;
        SecretStoreFile file(dir.path());
        writeSecretFileBytes(file.filePath(), bytes);
        EXPECT_EQ(file.load(), SecretStoreFile::LoadResult::Corrupt) << bytes.toHex().toStdString();
        EXPECT_FALSE(file.contains("a"));
        ASSERT_TRUE(file.put("b", "2"));
        SecretStoreFile reopened(dir.path());
        EXPECT_EQ(reopened.load(), SecretStoreFile::LoadResult::Loaded);
        EXPECT_EQ(reopened.entry("b")->value, "2");

        KeychainSecretStore store(nullptr, dir.path());
        // The file held b=2 a moment ago and is damaged again after the store is built, so finding
        // b here would mean the store had read it before preload.
        writeSecretFileBytes(file.filePath(), bytes);
        runTask(store.preload({"b"}));
        EXPECT_FALSE(store.get("b").has_value());
    }
}

TEST(SecretStoreFile, MalformedEntriesAreSkippedAndTheRestKept)
{
    TempDir dir;
    SecretStoreFile file(dir.path());
    // 42, null and 7 are not strings. Each is dropped on its own, and the load still counts as
    // Loaded.
    writeSecretFileBytes(file.filePath(),
                         R"({"version":1,"secrets":{"good":"yes","bad":42,"worse":null},"removed":["gone",7]})");
    EXPECT_EQ(file.load(), SecretStoreFile::LoadResult::Loaded);
    EXPECT_EQ(file.entry("good")->value, "yes");
    EXPECT_FALSE(file.contains("bad"));
    EXPECT_FALSE(file.contains("worse"));
    EXPECT_TRUE(file.entry("gone")->removed);
}

TEST(SecretStoreFile, LeftoverDraftFromACrashIsReplaced)
{
    TempDir dir;
    SecretStoreFile file(dir.path());
    // The old draft is also made readable to others, so the final file would show 0644 if the
    // draft were reused with its mode.
    writeSecretFileBytes(file.filePath() + ".tmp", "half written");
    ::chmod(QFile::encodeName(file.filePath() + ".tmp").constData(), 0644);
    ASSERT_TRUE(file.put("k", "v"));
    EXPECT_FALSE(QFile::exists(file.filePath() + ".tmp"));
    EXPECT_EQ(secretFileModeOf(file.filePath()), 0600u);
}

TEST(SecretStoreFile, SymlinkedFileOrFolderIsNeverFollowed)
{
    TempDir dir;
    // The file is a link to somewhere else: unreadable, and writes are refused.
    const QString elsewhere = dir.file("elsewhere.json");
    writeSecretFileBytes(elsewhere, R"({"secrets":{"a":"1"}})");
    SecretStoreFile linkedFile(dir.file("secrets"));
    QDir().mkpath(linkedFile.folder());
    ASSERT_TRUE(QFile::link(elsewhere, linkedFile.filePath()));
    EXPECT_EQ(linkedFile.load(), SecretStoreFile::LoadResult::Unreadable);
    EXPECT_FALSE(linkedFile.put("b", "2"));
    // Comparing the bytes of the link's target proves that the refused put did not write through
    // the link.
    QFile original(elsewhere);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), QByteArray(R"({"secrets":{"a":"1"}})"));

    // The folder is a link: nothing is written through it.
    QDir().mkpath(dir.file("real"));
    ASSERT_TRUE(QFile::link(dir.file("real"), dir.file("linked")));
    SecretStoreFile linkedFolder(dir.file("linked"));
    EXPECT_FALSE(linkedFolder.put("c", "3"));
    // This literal has to match the file name the class uses, or the check would pass without
    // proving anything.
    EXPECT_FALSE(QFile::exists(dir.file("real/secrets.json")));
}

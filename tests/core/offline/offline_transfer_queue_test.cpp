// The kept transfer queue: tasks per profile in order, and a damaged file that starts empty.
#include "core/offline/offline_transfer_queue.h"

#include "test_support.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Tasks are written to an SQLite file in a temporary folder and read back, in one case by a second
// queue opened on the same path. This builder uses one number for both the stream id and the
// creation time, so comparing whole tasks shows which version was kept as well as the order.
OfflineTransferTask task(const QString &profile, const QString &id, qint64 at)
{
    return {.profileId = profile, .taskId = id, .source = {.kind = "movie", .streamId = at, .ext = "mkv"},
            .filePath = "/m/" + id + ".mkv", .createdAtMs = at};
}

TEST(OfflineTransferQueue, KeepsTasksPerProfileAcrossReopening)
{
    testing::TempDir dir;
    const QString path = dir.file("q.sqlite");
    {
        // The inner scope destroys the first queue, so the second can know only what reached the
        // file.
        OfflineTransferQueue q(path);
        ASSERT_TRUE(q.isOpen());
        q.add(task("A", "vod_2", 20));
        // Added after the later task on purpose: the list must come back by createdAtMs, 10 before
        // 30.
        q.add(task("A", "vod_1", 10));
        q.add(task("B", "vod_1", 15));
        q.add(task("A", "vod_2", 30)); // replaced
        // Removing a task that isn't there leaves the others alone.
        q.remove("A", "vod_9");
    }
    OfflineTransferQueue q(path);
    EXPECT_EQ(q.tasksFor("A"), (QList<OfflineTransferTask>{task("A", "vod_1", 10), task("A", "vod_2", 30)}));
    q.removeAllFor("A");
    EXPECT_TRUE(q.tasksFor("A").isEmpty());
    // B's task has the same id as one of A's, so it survives only if profile and id together form
    // the key.
    EXPECT_EQ(q.all(), QList<OfflineTransferTask>{task("B", "vod_1", 15)});
}

TEST(OfflineTransferQueue, ADamagedFileStartsEmpty)
{
    testing::TempDir dir;
    const QString path = dir.file("q.sqlite");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A run of equal bytes lacks the header an SQLite file starts with. The queue must still open,
    // and the add below shows it can be written to.
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    OfflineTransferQueue q(path);
    ASSERT_TRUE(q.isOpen());
    EXPECT_TRUE(q.all().isEmpty());
    q.add(task("A", "ep_1", 1));
    EXPECT_EQ(q.all().size(), 1);
}

TEST(OfflineTransferQueue, TextsAreBoundNeverSpliced)
{
    testing::TempDir dir;
    OfflineTransferQueue q(dir.file("q.sqlite"));
    // The quote would end a text literal if the id were pasted into the statement. Finding the
    // task by this exact id, with B's still present, shows it was handled as plain data.
    const QString hostile = "A'); DROP TABLE transfer_tasks; --";
    q.add(task(hostile, "vod_1", 1));
    q.add(task("B", "vod_2", 2));
    EXPECT_EQ(q.tasksFor(hostile).size(), 1);
    EXPECT_EQ(q.all().size(), 2);
}

} // namespace
} // namespace tavoro

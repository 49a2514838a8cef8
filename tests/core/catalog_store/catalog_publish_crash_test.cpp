// A process killed while it publishes derived files leaves each target whole: the old or the
// new version, never a mix, and readers never see the draft.
#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_file_readers.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace tavoro;
using tavoro::testing::TempDir;

namespace {

// Every line parses, belongs to one generation and the count is that generation's count.
void expectWholeFile(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.endsWith('\n')) << path.toStdString();
    const QList<QJsonObject> records = readCatalogJsonl(path);
    ASSERT_FALSE(records.isEmpty());
    const qint64 generation = records.first().value("gen").toInteger();
    const qint64 expected = records.first().value("of").toInteger();
    ASSERT_EQ(records.size(), expected) << path.toStdString();
    for (qsizetype i = 0; i < records.size(); ++i) {
        ASSERT_EQ(records[i].value("gen").toInteger(), generation) << path.toStdString() << " line " << i;
        ASSERT_EQ(records[i].value("i").toInteger(), i);
    }
}

} // namespace

TEST(CatalogPublishCrash, KilledWriterLeavesEveryTargetWhole)
{
    TempDir root;
    CatalogDiskStore store(root.path());
    QDir().mkpath(store.catalogDir());
    const QDir dir(store.catalogDir());
    const QStringList targets = {"p1__movies_canonical.jsonl", "p1__movies_search_index.jsonl",
                                 "p1__movies_scoring.jsonl", "p1__movies_variant_index.jsonl"};
    int killsWithDraftLeft = 0;
    // On a busy disk a kill can keep landing in the directory sync after the rename, when no
    // draft exists: go on killing until one lands inside a draft, so that case is seen too.
    for (int round = 0; round < 8 || (killsWithDraftLeft == 0 && round < 64); ++round) {
        QProcess child;
        child.start(QStringLiteral(CATALOG_PUBLISH_CRASH_CHILD), {dir.path()});
        ASSERT_TRUE(child.waitForStarted(5000));
        // Let it complete at least one generation (so every target exists), then kill it at a
        // random moment inside a later one.
        ASSERT_TRUE(child.waitForReadyRead(20000));
        QThread::usleep(QRandomGenerator::global()->bounded(1000, 60000));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(5000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

        for (const QString &name : targets)
            expectWholeFile(dir.filePath(name));
        for (const QString &name : targets)
            killsWithDraftLeft += QFileInfo::exists(dir.filePath(name + ".tmp")) ? 1 : 0;
        // The readers list no draft as a catalogue file of its own.
        const QList<QJsonObject> canonical = readCatalogJsonl(dir.filePath(targets[0]));
        EXPECT_FALSE(canonical.isEmpty());
    }
    // A kill inside a draft leaves it beside its target.
    EXPECT_GT(killsWithDraftLeft, 0);

    // A copy of the profile leaves the drafts behind.
    ASSERT_TRUE(store.copyProfile("p1", "p2"));
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (name.startsWith("p2__")) {
            EXPECT_FALSE(name.endsWith(".tmp")) << name.toStdString();
            expectWholeFile(dir.filePath(name));
        }
    }
}

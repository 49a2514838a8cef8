#include "core/storage/box_errors.h"
#include "core/storage/box_store.h"
#include "test_support.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using namespace tavoro;

TEST(BoxStore, OpeningTwiceGivesTheSameBoxAndParallelOpensWait)
{
    tavoro::testing::TempDir dir;
    BoxStore store;
    store.setFolder(dir.path());
    std::vector<QFuture<BoxFile *>> opens;
    for (int i = 0; i < 8; ++i)
        opens.push_back(QtConcurrent::run([&store, i] { return &store.openBox(i % 2 ? "Alpha" : "alpha"); }));
    BoxFile *first = opens[0].result();
    for (auto &f : opens)
        EXPECT_EQ(f.result(), first);
    EXPECT_TRUE(store.isOpen("ALPHA"));
    EXPECT_THROW(store.box("beta"), BoxError);

    store.box("alpha").put("k", BoxValue(1));
    store.deleteBoxFromDisk("alpha");
    EXPECT_FALSE(store.isOpen("alpha"));
    EXPECT_FALSE(QFileInfo::exists(BoxFile::dataFilePath(dir.path(), "alpha")));
    EXPECT_FALSE(store.openBox("alpha").contains("k"));
    store.closeAll();
}

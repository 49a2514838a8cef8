#include "framework/types_in_turns.h"

#include "test_support.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavoro::fw;

namespace {

class TypesInTurnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Part uses Leaf: reading Part reads both
        write("Leaf.qml", "import QtQuick\nRectangle { width: 4 }\n");
        write("Part.qml", "import QtQuick\nItem { Leaf {} }\n");
        write("Other.qml", "import QtQuick\nText { text: \"x\" }\n");
        write("Broken.qml", "import QtQuick\nItem { NoSuchType {} }\n");
        QQmlEngine::setContextForObject(&turns, engine.rootContext());
    }
    void write(const QString &name, const QByteArray &qml)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(qml);
    }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(folder.filePath(name)); }
    // What a Loader between frames would find: read already, or to be read on the loader thread.
    bool foundRead(const QString &name)
    {
        QQmlComponent component(&engine);
        component.loadUrl(url(name), QQmlComponent::Asynchronous);
        return component.isReady();
    }

    QTemporaryDir folder;
    QQmlEngine engine;
    TypesInTurns turns;
};

} // namespace

// Nothing is read with the page; then one file a turn, in order, each found read afterwards by a
// loader between frames.
TEST_F(TypesInTurnsTest, ReadsOneFileATurnAfterThePageAndKeepsThemRead)
{
    turns.setSources({url("Part.qml"), url("Other.qml")});
    turns.componentComplete();
    EXPECT_EQ(turns.readCount(), 0) << "read with the page";

    QCoreApplication::processEvents();
    EXPECT_EQ(turns.readCount(), 1);
    EXPECT_TRUE(foundRead("Part.qml"));
    EXPECT_TRUE(foundRead("Leaf.qml")) << "what the part uses is read with it";
    QCoreApplication::processEvents();
    EXPECT_EQ(turns.readCount(), 2);
    EXPECT_TRUE(foundRead("Other.qml"));
    QCoreApplication::processEvents();
    EXPECT_EQ(turns.readCount(), 2);
}

// Names relative to the file that names them; a file that cannot be read counts as read (its
// Loader tells the error) and the turns go on.
TEST_F(TypesInTurnsTest, RelativeNamesAndAFileThatCannotBeReadDoNotStopTheTurns)
{
    engine.rootContext()->setBaseUrl(url("Page.qml"));
    turns.setSources({QUrl(QStringLiteral("Broken.qml")), QUrl(QStringLiteral("Missing.qml")), QUrl(QStringLiteral("Other.qml"))});
    turns.componentComplete();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return turns.readCount() == 3; }));
    EXPECT_TRUE(foundRead("Other.qml"));
}

// New files start the count again: the ones read before are found at once.
TEST_F(TypesInTurnsTest, NewSourcesAreCountedFromTheFirst)
{
    turns.setSources({url("Other.qml")});
    turns.componentComplete();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return turns.readCount() == 1; }));
    turns.setSources({url("Other.qml"), url("Part.qml")});
    EXPECT_EQ(turns.readCount(), 0);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return turns.readCount() == 2; }));
    EXPECT_TRUE(foundRead("Leaf.qml"));
}

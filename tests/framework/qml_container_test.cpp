/*
 * Checks how a QML engine hands its cell container to the objects that QML creates in it. A
 * container is tied to an engine first, then a view is compiled from text, and its HandedCounter
 * receives the container through takeContainer before the properties in the declaration are
 * written. From there a value runs from the cell through countChanged into the QML binding, and
 * setCount takes it the other way. The remaining tests cover lookup by object: two engines side by
 * side, a container that is destroyed, and objects without an engine.
 */
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>
#include <optional>

using namespace tavoro;

namespace {

// The smallest cell with a value: it starts at 0 and set() publishes a new state to whatever is
// bound to it.
class HandInCounterNotifier : public fw::Notifier<int> {
public:
    int build() override { return 0; }
    void set(int v) { setState(v); }
};

// One provider shared by the tests. The value lives in the container it is read through, so two
// containers hold two separate counts.
const fw::NotifierProvider<HandInCounterNotifier> handInCounterProvider({.name = "handInCounterProvider"});

// As the app's view models: made by QML with no arguments, its cells from the engine.
class HandedCounter : public QObject, public fw::HandedContainer {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
public:
    // QML creates the object without arguments, so the container can't come in here; it arrives
    // later through takeContainer.
    explicit HandedCounter(QObject *parent = nullptr) : QObject(parent) {}
    // The fallback of -1 differs from the cell's starting value of 0, so a read that found no
    // container would show up.
    int count() const { return m_cells.readOr(handInCounterProvider, -1); }
    // written by the declaration itself, so it runs before any binding of the view
    void setCount(int v) { m_cells.read(handInCounterProvider.notifier()).set(v); }

Q_SIGNALS:
    void countChanged();

private:
    // Attaching comes first because bind needs a container to listen in. The binding then turns a
    // change of the cell into countChanged, which makes QML read count again.
    void takeContainer(fw::ProviderContainer &container) override
    {
        m_cells.attach(container);
        m_cells.bind(handInCounterProvider, this, &HandedCounter::countChanged);
    }

    fw::QmlCellBridge m_cells;
};

// Returns null if the text doesn't compile, with the reason recorded as a test failure; callers
// assert on the result before using it. The created object has no parent, so the caller owns it.
std::unique_ptr<QObject> makeView(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    return std::unique_ptr<QObject>(component.create());
}

constexpr const char *kCounterView = R"(
import QtQml
import HandInTest
QtObject {
    property HandedCounter vm: HandedCounter { count: 4 }
    property int shown: vm.count
}
)";

class QmlContainer : public ::testing::Test {
protected:
    // The type has to be registered before any text that imports HandInTest is compiled.
    // Registration holds for the whole process, so once per suite is enough.
    static void SetUpTestSuite() { qmlRegisterType<HandedCounter>("HandInTest", 1, 0, "HandedCounter"); }
};

} // namespace

TEST_F(QmlContainer, AViewModelQmlMakesHasTheEnginesCellsBeforeItsOwnDeclarationIsApplied)
{
    // Declared before the engine and the view, so it is destroyed after both of them.
    fw::ProviderContainer cells;
    QQmlEngine engine;
    // Has to precede makeView, since "count: 4" already writes to the cell while the view is being
    // created.
    fw::provideContainer(engine, cells);
    auto view = makeView(engine, kCounterView);
    ASSERT_TRUE(view);
    // The 4 was written by the declaration through setCount, so finding it in this container
    // proves that the handover came first.
    EXPECT_EQ(cells.read(handInCounterProvider), 4);
    EXPECT_EQ(view->property("shown").toInt(), 4);
    cells.read(handInCounterProvider.notifier()).set(7);
    EXPECT_EQ(view->property("shown").toInt(), 7) << "the binding follows the cell";
    auto *vm = view->property("vm").value<QObject *>();
    EXPECT_EQ(fw::containerOf(vm), &cells);
}

TEST_F(QmlContainer, TwoEnginesKeepTheirOwnCells)
{
    fw::ProviderContainer first;
    fw::ProviderContainer second;
    QQmlEngine a;
    QQmlEngine b;
    fw::provideContainer(a, first);
    fw::provideContainer(b, second);
    auto viewA = makeView(a, kCounterView);
    // Set before the second view exists. That view assigns no count of its own, so its 9 can come
    // from this container alone.
    second.read(handInCounterProvider.notifier()).set(9);
    auto viewB = makeView(b, R"(
import QtQml
import HandInTest
QtObject {
    property HandedCounter vm: HandedCounter {}
    property int shown: vm.count
}
)");
    ASSERT_TRUE(viewA && viewB);
    EXPECT_EQ(viewA->property("shown").toInt(), 4);
    EXPECT_EQ(viewB->property("shown").toInt(), 9);
    EXPECT_EQ(first.read(handInCounterProvider), 4);
}

TEST_F(QmlContainer, AContainerThatWentReadsAsNone)
{
    QQmlEngine engine;
    EXPECT_EQ(fw::containerOf(&engine), nullptr);
    {
        // The inner scope ends the container while the engine lives on, which is the case where a
        // stored plain pointer would dangle.
        fw::ProviderContainer cells;
        fw::provideContainer(engine, cells);
        EXPECT_EQ(fw::containerOf(&engine), &cells);
    }
    EXPECT_EQ(fw::containerOf(&engine), nullptr) << "a destroyed container is not handed out";
    fw::ProviderContainer next;
    fw::provideContainer(engine, next);
    EXPECT_EQ(fw::containerOf(&engine), &next);
}

TEST_F(QmlContainer, AnObjectOutsideAnyEngineHasNone)
{
    QObject plain;
    EXPECT_EQ(fw::containerOf(&plain), nullptr);
    EXPECT_EQ(fw::containerOf(nullptr), nullptr);
    // The same lookup with a different answer to failure: containerOf returns null,
    // requireContainerOf throws.
    EXPECT_THROW(fw::requireContainerOf(&plain), fw::CellError);
}

#include "qml_container_test.moc"

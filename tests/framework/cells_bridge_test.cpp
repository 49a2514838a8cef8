/*
 * Tests how a QObject exposes cells of a container as Qt properties. The view model binds each
 * cell to one of its NOTIFY signals and reads the value back through the same bridge, so a write
 * travels from notifier to cell to signal to QML binding. The label cell watches the counter cell,
 * so one write to the counter moves both properties. Each test creates the container before the
 * bridge or view model built on it, so the container is destroyed last.
 */
#include "framework/cell_list_model.h"
#include "framework/qml_cell_bridge.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace tavoro;

namespace {

class BridgeCounterNotifier : public fw::Notifier<int> {
public:
    int build() override { return 0; }
    void set(int v) { setState(v); }
};

const fw::NotifierProvider<BridgeCounterNotifier> bridgeCounterProvider({.name = "bridgeCounterProvider"});
const fw::Provider<QString> bridgeLabelProvider([](fw::Ref &ref) { return QStringLiteral("n=%1").arg(ref.watch(bridgeCounterProvider)); });

class CounterViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
public:
    explicit CounterViewModel(fw::ProviderContainer &c) : m_cells(c)
    {
        m_cells.bind(bridgeCounterProvider, this, &CounterViewModel::countChanged);
        // This signal carries the new value while countChanged carries nothing, so bind has to
        // work with both signal shapes.
        m_cells.bind(bridgeLabelProvider, this, &CounterViewModel::labelChanged);
    }
    int count() const { return m_cells.readOr(bridgeCounterProvider, 0); }
    QString label() const { return m_cells.readOr(bridgeLabelProvider, QString()); }
    Q_INVOKABLE void setCount(int v) { m_cells.read(bridgeCounterProvider.notifier()).set(v); }

Q_SIGNALS:
    void countChanged();
    void labelChanged(const QString &label);

private:
    fw::QmlCellBridge m_cells;
};

} // namespace

TEST(QmlCellBridge, EmitsNotifySignalWhenCellChanges)
{
    fw::ProviderContainer c;
    CounterViewModel vm(c);
    int countSignals = 0;
    QString lastLabel;
    QObject::connect(&vm, &CounterViewModel::countChanged, [&] { ++countSignals; });
    QObject::connect(&vm, &CounterViewModel::labelChanged, [&](const QString &l) { lastLabel = l; });

    vm.setCount(3);
    EXPECT_EQ(countSignals, 1);
    EXPECT_EQ(lastLabel, QStringLiteral("n=3"));
    vm.setCount(3); // no change, no signal
    EXPECT_EQ(countSignals, 1);
}

TEST(QmlCellBridge, QmlBindingFollowsCell)
{
    fw::ProviderContainer c;
    CounterViewModel vm(c);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property QtObject vm; property string shown: vm ? vm.label : '' }", QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> view(component.createWithInitialProperties({{QStringLiteral("vm"), QVariant::fromValue(&vm)}}));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->property("shown").toString(), QStringLiteral("n=0"));
    // The write goes through the container and not through the view model, so the text can only
    // follow if the bound signal makes QML read label again.
    c.read(bridgeCounterProvider.notifier()).set(5);
    EXPECT_EQ(view->property("shown").toString(), QStringLiteral("n=5"));
}

TEST(QmlCellBridge, ReadOrGivesFallbackForFailedCell)
{
    const fw::Provider<int> broken([](fw::Ref &) -> int { throw std::runtime_error("no storage"); });
    fw::ProviderContainer c;
    fw::QmlCellBridge cells(c);
    EXPECT_EQ(cells.readOr(broken, -1), -1);
    // A healthy cell holding 0 must give 0, not the fallback.
    EXPECT_EQ(cells.readOr(bridgeCounterProvider, -1), 0);
}

TEST(QmlCellBridge, DestroyedViewModelStopsListening)
{
    fw::ProviderContainer c;
    {
        CounterViewModel vm(c);
        vm.setCount(1);
    }
    c.read(bridgeCounterProvider.notifier()).set(2); // no dangling emit
    // The label cell belongs to the container, so it keeps following the counter after the view
    // model has gone.
    EXPECT_EQ(c.read(bridgeLabelProvider), QStringLiteral("n=2"));
}

#include "cells_bridge_test.moc"

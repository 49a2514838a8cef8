#include "qml_harness.h"

#include "framework/clock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <utility>

namespace tavoro::testing {

namespace {

QQuickItem *harnessFind(QQuickItem *item, const QString &name, bool visibleOnly)
{
    if (!item || (visibleOnly && !item->isVisible()))
        return nullptr;
    if (item->objectName() == name)
        return item;
    // A web view's children are the web engine's own items, built without type information, so
    // calls on them trip the undefined-behaviour checker's type check; no test names them.
    if (item->inherits("QQuickWebEngineView"))
        return nullptr;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = harnessFind(child, name, visibleOnly))
            return found;
    }
    return nullptr;
}

} // namespace

// The engine's own roots go while the engine is whole (it forgets a root that is deleted), and
// with them what they handed to deleteLater (a view's pooled delegates, a loader's last page):
// left queued, those would be deleted in a later test's event loop, after this engine, tearing
// down bindings whose engine data is freed already.
static void releaseEngineObjects(QQmlApplicationEngine &engine)
{
    const QList<QObject *> roots = engine.rootObjects();
    qDeleteAll(roots);
    // a deletion may queue more
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void freeLeftoverTextures()
{
    if (QGuiApplication::platformName() != u"offscreen")
        return;
    QQuickWindow window;
    window.resize(8, 8);
    window.show();
    QCoreApplication::processEvents();
    window.releaseResources();
    window.grabWindow();
}

QmlHarness::QmlHarness()
{
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&m_engine, &QQmlEngine::warnings, [this](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            m_errors += warning.toString() + QLatin1Char('\n');
    });
}

QmlHarness::~QmlHarness()
{
    finishSession();
    if (m_root && !m_engine.rootObjects().contains(m_root.data()))
        delete m_root.data();
    m_ownWindow.reset();
    releaseEngineObjects(m_engine);
    freeLeftoverTextures();
}

QObject *QmlHarness::load(const QUrl &url, const QVariantMap &initialProperties)
{
    QQmlComponent component(&m_engine, url, QQmlComponent::PreferSynchronous);
    QObject *object = component.createWithInitialProperties(initialProperties);
    if (!object) {
        m_errors += component.errorString();
        return nullptr;
    }
    return finishLoad(object);
}

QObject *QmlHarness::loadData(const QByteArray &qml, const QVariantMap &initialProperties)
{
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/harness/Inline.qml")));
    // creating from a component in error crashes inside Qt 6.4
    if (!component.isReady()) {
        m_errors += component.errorString();
        return nullptr;
    }
    QObject *object = component.createWithInitialProperties(initialProperties);
    if (!object) {
        m_errors += component.errorString();
        return nullptr;
    }
    return finishLoad(object);
}

QObject *QmlHarness::adopt(QObject *root)
{
    return finishLoad(root);
}

QObject *QmlHarness::finishLoad(QObject *object)
{
    // a later load replaces the earlier root, which goes now with its window (the engine deletes
    // the roots it loaded itself)
    if (m_root && m_root != object && !m_engine.rootObjects().contains(m_root.data()))
        delete m_root.data();
    m_ownWindow.reset();
    m_window = nullptr;
    m_root = object;
    if (auto *window = qobject_cast<QQuickWindow *>(object)) {
        m_window = window;
    } else if (auto *item = qobject_cast<QQuickItem *>(object)) {
        m_ownWindow = std::make_unique<QQuickWindow>();
        m_ownWindow->resize(1280, 800);
        item->setParentItem(m_ownWindow->contentItem());
        item->setSize(QSizeF(1280, 800));
        item->setFocus(true);
        m_window = m_ownWindow.get();
    }
    if (m_window) {
        m_window->show();
        m_window->requestActivate();
        if (!QTest::qWaitForWindowExposed(m_window))
            m_errors += QStringLiteral("the window was not exposed\n");
    }
    settle();
    return object;
}

QQuickItem *QmlHarness::find(const QString &objectName) const
{
    return m_window ? harnessFind(m_window->contentItem(), objectName, false) : nullptr;
}

QQuickItem *QmlHarness::findVisible(const QString &objectName) const
{
    return m_window ? harnessFind(m_window->contentItem(), objectName, true) : nullptr;
}

QVariant QmlHarness::read(const QString &objectName, const char *property) const
{
    QQuickItem *item = find(objectName);
    return item ? item->property(property) : QVariant();
}

void QmlHarness::sendKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_window)
        return;
    QTest::keyClick(m_window, Qt::Key(key), modifiers);
    settle();
}

void QmlHarness::click(QQuickItem *item)
{
    if (!m_window || !item)
        return;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle();
}

void QmlHarness::finishSession()
{
    if (std::exchange(m_finished, true))
        return;
    fw::endBackgroundWaits();
    // the unwinding resumes queued
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void QmlHarness::settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace tavoro::testing

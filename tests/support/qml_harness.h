// An offscreen QML harness for tests: load a component (or the app's root), find items, read
// properties, send keys and clicks, and wait for bindings to settle.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QObject;
class QQuickItem;

namespace tavoro::testing {

// Qt 6.4's software scene graph (the offscreen platform's) keeps an image's texture past its
// window while the image is still cached, and frees it only once the image has left the cache
// and a window syncs again: the cache is emptied and a small window drawn. For a test whose
// windows are gone.
void freeLeftoverTextures();

class QmlHarness {
public:
    QmlHarness();
    ~QmlHarness();
    QmlHarness(const QmlHarness &) = delete;
    QmlHarness &operator=(const QmlHarness &) = delete;

    QQmlApplicationEngine &engine() { return m_engine; }

    // Creates the component with initialProperties. An Item is put into an offscreen window of
    // 1280x800; a Window is shown as it is. Returns the root, or nullptr (see errors()).
    QObject *load(const QUrl &url, const QVariantMap &initialProperties = {});
    QObject *loadData(const QByteArray &qml, const QVariantMap &initialProperties = {});
    // Takes a root the engine already created (e.g. by the app's loadRoot).
    QObject *adopt(QObject *root);

    QObject *root() const { return m_root; }
    QQuickWindow *window() const { return m_window; }
    QString errors() const { return m_errors; }

    // The first item, in the window's visual tree, whose objectName is name (visible or not).
    QQuickItem *find(const QString &objectName) const;
    // The first visible item whose objectName is name and whose ancestors are all visible.
    QQuickItem *findVisible(const QString &objectName) const;
    QVariant read(const QString &objectName, const char *property) const;

    void sendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks the middle of the item (it must be visible in the window).
    void click(QQuickItem *item);
    // Lets queued calls and bindings run.
    void settle();
    // As the app ends its session at its quit, while the views and the test's cells are whole:
    // background work still waiting for its turn unwinds now, not in a later test, and waits
    // asked for after this end at once until the next test begins. Also done when the harness
    // goes, which every test does before its cells go.
    void finishSession();

private:
    QObject *finishLoad(QObject *object);

    QQmlApplicationEngine m_engine;
    QPointer<QObject> m_root;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<QQuickWindow> m_ownWindow;
    QString m_errors;
    bool m_finished{false};
};

} // namespace tavoro::testing

// The TV toast: one short message at the bottom of the window for 4 s. At most one exists in the
// whole application; a new one replaces it at once and starts its own 4 s.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

namespace tavoro {

class TvToast : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    static constexpr int shownMs = 4000;

    explicit TvToast(QObject *parent = nullptr);
    static TvToast *create(QQmlEngine *engine, QJSEngine *);
    // The app-wide instance, once QML created it; for C++ callers such as the card menu handler.
    static TvToast *current();

    // Dropped silently when context is not in a window.
    Q_INVOKABLE void show(QQuickItem *context, const QString &message);
    // A message key, shown in the app's language on the window that has the keyboard focus.
    void showKeyOnActiveWindow(const QString &messageKey);
    Q_INVOKABLE void dismiss();
    QString message() const;

Q_SIGNALS:
    void changed();

private:
    void showOn(QQuickItem *context, const QVariantMap &properties);

    QPointer<QQmlEngine> m_engine;
    QPointer<QObject> m_toast;
    QTimer m_timer;
};

} // namespace tavoro

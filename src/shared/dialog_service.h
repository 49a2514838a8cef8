// The app's one way to open a dialog: by its component (a file under qrc:/TavoroTV/, e.g.
// "Settings/ProviderDialog.qml", or a full URL) with its properties, ending with its result once
// it has closed. The one DialogHost.qml over every route builds and shows it; Escape and a click
// on the scrim close it with no result (cancel), and focus goes back to the item that held it.
// Every open gets its own result, however many are open at once; an opener that is gone by then
// simply gets nothing.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>

namespace tavoro {

class DialogService : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Dialogs)
    QML_SINGLETON
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)

public:
    static DialogService *instance();
    static DialogService *create(QQmlEngine *engine, QJSEngine *);

    // The dialog's result; an invalid QVariant when it was cancelled or could not be shown.
    QCoro::Task<QVariant> open(QString component, QVariantMap arguments = {});
    // The result as T; none when cancelled or of another type.
    template <class T>
    QCoro::Task<std::optional<T>> openFor(QString component, QVariantMap arguments = {})
    {
        const QVariant result = co_await open(std::move(component), std::move(arguments));
        if (!result.isValid() || !result.canConvert<T>())
            co_return std::nullopt;
        co_return result.value<T>();
    }
    // For pages: calls done(result) once the dialog has closed (undefined when cancelled).
    Q_INVOKABLE void open(const QString &component, const QVariantMap &arguments, const QJSValue &done);

    // The host's side: it announces itself, and reports each dialog's end.
    Q_INVOKABLE void attachHost(QObject *host);
    Q_INVOKABLE void finish(int id, const QVariant &result);

    int openCount() const { return int(m_pending.size()); }
    static QUrl componentUrl(const QString &component);

Q_SIGNALS:
    void openRequested(int id, const QUrl &url, const QVariantMap &arguments);
    void openCountChanged();

private:
    DialogService() = default;
    void request(const QString &component, const QVariantMap &arguments, std::function<void(const QVariant &)> done);
    void cancelAll();

    QPointer<QObject> m_host;
    QPointer<QQmlEngine> m_engine;
    std::map<int, std::function<void(const QVariant &)>> m_pending;
    int m_nextId{0};
};

} // namespace tavoro

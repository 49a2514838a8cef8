/*
 * Pairs each dialog request with a callback and runs it when the dialog ends. Both forms of open()
 * go through request(), which files the callback in m_pending under a new id and signals the host;
 * finish() finds it again by that id. Entries leave the map before their callbacks run, so a
 * callback may open another dialog. Losing or changing the host ends what is pending with an empty
 * result.
 */
#include "dialog_service.h"

#include "framework/signal_wait.h"

#include <memory>

namespace tavoro {

namespace {

// One open's result, kept until its opener reads it.
class DialogTicket : public QObject {
    Q_OBJECT

public:
    QVariant result;
    bool done{false};

Q_SIGNALS:
    void finished();
};

} // namespace

DialogService *DialogService::instance()
{
    static DialogService *service = new DialogService();
    return service;
}

DialogService *DialogService::create(QQmlEngine *engine, QJSEngine *)
{
    // Keeps the QML engine from deleting the object that instance() goes on handing out.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    instance()->m_engine = engine;
    return instance();
}

QUrl DialogService::componentUrl(const QString &component)
{
    if (component.contains(QLatin1String(":/")))
        return QUrl(component);
    return QUrl(QStringLiteral("qrc:/TavoroTV/") + component);
}

QCoro::Task<QVariant> DialogService::open(QString component, QVariantMap arguments)
{
    // Shared with the callback, which may still run after this coroutine is gone.
    auto ticket = std::make_shared<DialogTicket>();
    request(component, arguments, [ticket](const QVariant &result) {
        ticket->result = result;
        ticket->done = true;
        Q_EMIT ticket->finished();
    });
    // Without a host, request() calls back at once; waiting for a signal already emitted would
    // never end.
    if (!ticket->done)
        co_await fw::nextSignal(ticket.get(), &DialogTicket::finished);
    co_return ticket->result;
}

void DialogService::open(const QString &component, const QVariantMap &arguments, const QJSValue &done)
{
    request(component, arguments, [this, done](const QVariant &result) mutable {
        if (!done.isCallable())
            return;
        QJSEngine *engine = m_engine ? static_cast<QJSEngine *>(m_engine.data()) : nullptr;
        done.call({engine ? engine->toScriptValue(result) : QJSValue()});
    });
}

void DialogService::request(const QString &component, const QVariantMap &arguments, std::function<void(const QVariant &)> done)
{
    if (!m_host) {
        qWarning("dialogs: no host to open %s", qPrintable(component));
        done({});
        return;
    }
    const int id = ++m_nextId;
    m_pending.emplace(id, std::move(done));
    Q_EMIT openCountChanged();
    Q_EMIT openRequested(id, componentUrl(component), arguments);
}

void DialogService::finish(int id, const QVariant &result)
{
    const auto it = m_pending.find(id);
    // An unknown or already finished id is ignored.
    if (it == m_pending.end())
        return;
    auto done = std::move(it->second);
    m_pending.erase(it);
    Q_EMIT openCountChanged();
    // a JS undefined or null result is a cancel
    done(result.isNull() ? QVariant() : result);
}

void DialogService::attachHost(QObject *host)
{
    if (m_host == host)
        return;
    // Otherwise the old host's later destruction would cancel the new host's dialogs.
    if (m_host)
        disconnect(m_host, nullptr, this, nullptr);
    cancelAll();
    m_host = host;
    if (host)
        connect(host, &QObject::destroyed, this, &DialogService::cancelAll);
}

void DialogService::cancelAll()
{
    // Taking the whole map lets a callback call request() without changing the map being walked.
    auto pending = std::move(m_pending);
    m_pending.clear();
    if (!pending.empty())
        Q_EMIT openCountChanged();
    for (auto &[id, done] : pending)
        done({});
}

} // namespace tavoro

#include "dialog_service.moc"

#include "tv_toast.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickWindow>

namespace tavoro {

namespace {
QPointer<TvToast> g_toast;
}

TvToast::TvToast(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(shownMs);
    connect(&m_timer, &QTimer::timeout, this, &TvToast::dismiss);
    g_toast = this;
}

TvToast *TvToast::create(QQmlEngine *engine, QJSEngine *)
{
    auto *toast = new TvToast;
    toast->m_engine = engine;
    return toast;
}

TvToast *TvToast::current()
{
    return g_toast.data();
}

void TvToast::show(QQuickItem *context, const QString &message)
{
    showOn(context, {{QStringLiteral("message"), message}});
}

void TvToast::showOn(QQuickItem *context, const QVariantMap &properties)
{
    QQmlEngine *engine = m_engine ? m_engine.data() : qmlEngine(this);
    if (!context || !context->window() || !engine)
        return;
    dismiss();
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/TavoroTV/Shared/TvToastView.qml")));
    QObject *toast = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    if (!toast) {
        qWarning("tv toast: %s", qPrintable(component.errorString()));
        return;
    }
    toast->setParent(this);
    toast->setProperty("parent", QVariant::fromValue<QObject *>(context->window()->contentItem()));
    QMetaObject::invokeMethod(toast, "open");
    m_toast = toast;
    m_timer.start();
    Q_EMIT changed();
}

void TvToast::showKeyOnActiveWindow(const QString &messageKey)
{
    if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()))
        showOn(window->contentItem(), {{QStringLiteral("messageKey"), messageKey}});
}

void TvToast::dismiss()
{
    m_timer.stop();
    if (!m_toast)
        return;
    delete m_toast.data();
    Q_EMIT changed();
}

QString TvToast::message() const
{
    return m_toast ? m_toast->property("shownText").toString() : QString();
}

} // namespace tavoro

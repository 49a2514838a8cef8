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
}

TvToast *TvToast::create(QQmlEngine *engine, QJSEngine *)
{
    auto *toast = new TvToast;
    toast->m_engine = engine;
    g_toast = toast;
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
    if (!context || !context->window() || !m_engine)
        return;
    dismiss();
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/TavoroTV/Shared/TvToastView.qml")));
    QObject *toast = component.createWithInitialProperties(properties);
    if (!toast)
        return;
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

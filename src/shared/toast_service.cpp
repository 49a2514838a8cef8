#include "toast_service.h"

#include "app_theme.h"

namespace tavoro {

ToastService::ToastService()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToastService::dismiss);
}

ToastService *ToastService::instance()
{
    static ToastService *service = new ToastService();
    return service;
}

ToastService *ToastService::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ToastService::show(Toast toast)
{
    if (toast.durationMs <= 0)
        toast.durationMs = thememotion::kToastShown;
    Q_EMIT requested(toast.text, toast.actionText, toast.actionLocation, toast.durationMs);
    if (toast.replace) {
        m_queue.push_front(std::move(toast));
        m_current.reset();
        next();
        return;
    }
    m_queue.push_back(std::move(toast));
    if (!m_current)
        next();
    else if (!m_current->actionText.isEmpty())
        dismiss(); // a toast waiting for its action gives way to a newer one
}

void ToastService::showText(const QString &text, const QString &look)
{
    Toast toast{.text = text};
    if (look == QLatin1String("card"))
        toast.look = Toast::Look::card;
    else if (look == QLatin1String("note"))
        toast.look = Toast::Look::note;
    show(std::move(toast));
}

void ToastService::runAction()
{
    if (!m_current)
        return;
    const QString location = m_current->actionLocation;
    const std::function<void()> action = m_current->onAction;
    dismiss();
    if (action)
        action();
    if (!location.isEmpty() && m_navigate)
        m_navigate(location);
}

void ToastService::dismiss()
{
    m_timer.stop();
    if (!m_current && m_queue.empty())
        return;
    m_current.reset();
    next();
}

void ToastService::clear()
{
    m_timer.stop();
    m_queue.clear();
    if (m_current) {
        m_current.reset();
        Q_EMIT currentChanged();
    }
}

void ToastService::setNavigator(std::function<void(const QString &)> push)
{
    m_navigate = std::move(push);
}

void ToastService::next()
{
    if (m_queue.empty()) {
        Q_EMIT currentChanged();
        return;
    }
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    ++m_serial;
    // one with an action waits for it
    if (m_current->actionText.isEmpty())
        m_timer.start(m_current->durationMs);
    Q_EMIT currentChanged();
}

QString ToastService::text() const
{
    return m_current ? m_current->text : QString();
}

QString ToastService::messageKey() const
{
    return m_current ? m_current->messageKey : QString();
}

QString ToastService::look() const
{
    if (!m_current)
        return {};
    switch (m_current->look) {
    case Toast::Look::card:
        return QStringLiteral("card");
    case Toast::Look::note:
        return QStringLiteral("note");
    case Toast::Look::bar:
        break;
    }
    return QStringLiteral("bar");
}

QString ToastService::actionText() const
{
    return m_current ? m_current->actionText : QString();
}

} // namespace tavoro

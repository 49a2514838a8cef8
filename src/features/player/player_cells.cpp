/*
 * Words the source-switch notice and runs its lifetime: show publishes a notice and starts a timer
 * that takes it back to none, while clear ends both early.
 */
#include "player_cells.h"

namespace tavoro {

std::optional<QString> SourceSwitchNotice::sourceLabel() const
{
    if (!name.trimmed().isEmpty())
        return name.trimmed();
    QStringList parts;
    for (const QString &p : {qualityLabel.trimmed(), languageLabel.trimmed()})
        if (!p.isEmpty())
            parts << p;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

std::optional<SourceSwitchNotice> SourceSwitchNoticeNotifier::build()
{
    auto hide = m_hide;
    // The callback holds its own share of the timer, so stopping it needs nothing from the
    // notifier.
    ref().onDispose([hide] { hide->stop(); });
    return std::nullopt;
}

void SourceSwitchNoticeNotifier::show(const SourceSwitchNotice &notice)
{
    setState(notice);
    const auto duration = notice.reason == SourceSwitchReason::stallingSource ? fw::Millis(8000) : fw::Millis(4000);
    std::weak_ptr weak = retainSelf();
    m_hide->start(duration, [this, weak] {
        // A tick that comes after the notifier is gone or unmounted changes nothing.
        if (weak.lock() && mounted())
            setState(std::nullopt);
    });
}

void SourceSwitchNoticeNotifier::clear()
{
    m_hide->stop();
    if (state())
        setState(std::nullopt);
}

} // namespace tavoro

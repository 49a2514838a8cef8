// The provider health pill and the catalogue rebuild pill of the shell. The health pill
// announces each change between reachable and unreachable once: a full outage notice for 20 s
// (or until tapped) that then shrinks to a badge staying while the provider is down, and a
// "reachable again" notice for 10 s (or until tapped). A stale verdict shows nothing.
#pragma once

#include "core/api/playlist_health.h"
#include "core/playlist_refresh/catalog_preferences_rebuilder.h"
#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavoro {

enum class HealthPillForm { idle, outage, outageBadge, back };

// What the health pill shows for a report and whether its notice is still up.
HealthPillForm healthPillFormOf(const std::optional<PlaylistHealthReport> &report, bool noticeVisible);
// The key the view switches on ("health-outage", "health-outage-badge", "health-back", "health-idle").
QString healthPillKey(HealthPillForm form);

class ShellHealthPill : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString form READ form NOTIFY changed)

public:
    static constexpr fw::Millis kOutageNoticeFor{20'000};
    static constexpr fw::Millis kBackNoticeFor{10'000};

    explicit ShellHealthPill(QObject *parent = nullptr);
    ShellHealthPill(fw::ProviderContainer &container, fw::Clock &clock, QObject *parent = nullptr);

    HealthPillForm currentForm() const;
    QString form() const { return healthPillKey(currentForm()); }
    bool noticeVisible() const { return m_noticeVisible; }
    // The view's first frame: a notice that came before the shell is not announced again.
    Q_INVOKABLE void start();
    Q_INVOKABLE void hideNotice();

Q_SIGNALS:
    void changed();

private:
    ShellHealthPill(fw::Clock &clock, QObject *parent);
    void takeContainer(fw::ProviderContainer &cells) override;
    void announce(const std::optional<PlaylistHealthReport> &report);

    fw::ProviderContainer *m_container{nullptr};
    fw::Clock *m_clock{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
    fw::Timer m_hideTimer;
    int m_lastNotice{0};
    bool m_noticeVisible{false};
    bool m_started{false};
};

// "running", "done" or "idle"; the view hides it while a playlist refresh shows its own pill.
class ShellRebuildPill : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString phase READ phase NOTIFY changed)

public:
    explicit ShellRebuildPill(QObject *parent = nullptr);
    ShellRebuildPill(fw::ProviderContainer &container, QObject *parent = nullptr);

    QString phase() const;

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    fw::ProviderContainer *m_container{nullptr};
    fw::Subscription m_subscription;
};

} // namespace tavoro

// The update pill of the shell: announced on an updateAvailable status (20 s, or until tapped),
// once per run; it shows only while the published version is known. A tap opens the settings
// and starts downloading and installing that version.
#pragma once

#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

// Set once the pill was dismissed; it stays hidden until the application restarts.
class AppUpdatePillDismissed : public fw::Notifier<bool> {
public:
    bool build() override { return false; }
    void dismiss() { setState(true); }
};
inline const auto appUpdatePillDismissedProvider = fw::NotifierProvider<AppUpdatePillDismissed>({.name = "_appUpdatePillDismissedProvider"});

class ShellUpdatePill : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString version READ version NOTIFY changed)

public:
    static constexpr fw::Millis kVisibleFor{20'000};

    explicit ShellUpdatePill(QObject *parent = nullptr);
    ShellUpdatePill(fw::ProviderContainer &container, fw::Clock &clock, QObject *parent = nullptr);

    bool shown() const;
    QString version() const;
    // The view's first frame: announces the status it finds.
    Q_INVOKABLE void start();
    Q_INVOKABLE void startInAppUpdate();

Q_SIGNALS:
    void changed();
    void navigate(const QString &location);

private:
    ShellUpdatePill(fw::Clock &clock, QObject *parent);
    void takeContainer(fw::ProviderContainer &cells) override;
    void announce();
    void dismiss();

    fw::ProviderContainer *m_container{nullptr};
    fw::Clock *m_clock{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
    fw::Timer m_hideTimer;
    bool m_hidden{true};
    bool m_started{false};
};

} // namespace tavoro

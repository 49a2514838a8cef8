// Sending what the user watches to another device of the account under the same profile: the
// target lookup (the panel appears only when it takes longer than 200 ms), the choice among
// several targets, the confirmation, the help when nobody can receive, and the request itself.
// The receiving device opens the player location on its own.
#pragma once

#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/qml_container.h"

#include <QJsonObject>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavoro {

namespace sendtotvtiming {
inline constexpr std::chrono::milliseconds kPanelDelay{200};
} // namespace sendtotvtiming

// Posts the remote-play request; throws when the backend refuses or cannot be reached.
using RemotePlaySender = std::function<QCoro::Task<>(QString targetDeviceId, QString profileId, QJsonObject content)>;
RemotePlaySender defaultRemotePlaySender(fw::Ref &ref);
inline const auto remotePlaySenderProvider =
    fw::Provider<RemotePlaySender>(&defaultRemotePlaySender, {.name = "remotePlaySenderProvider"});

class SendToTvViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString location MEMBER m_location NOTIFY requestChanged)
    Q_PROPERTY(QString mediaTitle MEMBER m_title NOTIFY requestChanged)
    Q_PROPERTY(QString posterUrl MEMBER m_poster NOTIFY requestChanged)
    // "waiting" (nothing shown yet), "searching", "choose", "confirm", "help", "sending", "done"
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    // the targets as the backend gave them: {deviceId, name}
    Q_PROPERTY(QVariantList targets READ targets NOTIFY changed)
    // the list shows in the lookup panel itself (it was open when the targets came)
    Q_PROPERTY(bool listInLookupPanel READ listInLookupPanel NOTIFY changed)
    Q_PROPERTY(QString targetName READ targetName NOTIFY changed)
    Q_PROPERTY(QString helpTitleKey READ helpTitleKey NOTIFY changed)
    Q_PROPERTY(QString helpMessageKey READ helpMessageKey NOTIFY changed)

public:
    explicit SendToTvViewModel(QObject *parent = nullptr);
    explicit SendToTvViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~SendToTvViewModel() override;

    QString phase() const { return m_phase; }
    QVariantList targets() const;
    bool listInLookupPanel() const { return m_listInLookupPanel; }
    QString targetName() const { return m_targetName; }
    QString helpTitleKey() const;
    QString helpMessageKey() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void choose(int row);
    // The confirmation's "Send".
    Q_INVOKABLE void confirm();
    // Cancel, dismiss or the help's "Got it": ends the flow without sending.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void requestChanged();
    void changed();
    // Once per flow. sent: the backend accepted the request; message: "Sent to <name>".
    void finished(bool sent, const QString &message);

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    struct Target {
        QString deviceId;
        QString name;
    };
    QCoro::Task<> lookup();
    QCoro::Task<> send();
    void settle(int status, QList<Target> targets);
    void setPhase(const QString &phase);
    void finish(bool sent, const QString &message = {});

    fw::ProviderContainer *m_container{nullptr};
    QString m_location;
    QString m_title;
    QString m_poster;
    QString m_phase{QStringLiteral("waiting")};
    QList<Target> m_targets;
    int m_status{0};
    bool m_listInLookupPanel{false};
    QString m_targetName;
    QString m_targetId;
    bool m_started{false};
    bool m_finished{false};
    fw::Timer m_panelTimer;
};

} // namespace tavoro

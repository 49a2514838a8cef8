// The notices over the player's picture: an interrupted film's "connection lost" notice, the
// source switch and stalling-source notices, a provider that answers with a web page, and the
// failure recovery gave up with.
#pragma once

#include "framework/qml_cell_bridge.h"
#include "player_cells.h"

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

#include <memory>

namespace tavoro {

class VodInterruptionNotice;

class PlayerNoticesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed out by PlayerViewModel")
    Q_PROPERTY(bool interrupted READ interrupted NOTIFY interruptionChanged)
    // "Connection lost": 30 s after the interruption began, until closed or over.
    Q_PROPERTY(bool interruptionNoticeShown READ interruptionNoticeShown NOTIFY interruptionChanged)
    Q_PROPERTY(bool providerErrorPage READ providerErrorPage NOTIFY providerErrorPageChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(QString switchNotice READ switchNotice NOTIFY switchNoticeChanged)
    Q_PROPERTY(QString switchReason READ switchReason NOTIFY switchNoticeChanged)
    Q_PROPERTY(int switchPosition READ switchPosition NOTIFY switchNoticeChanged)
    Q_PROPERTY(int switchTotal READ switchTotal NOTIFY switchNoticeChanged)
    Q_PROPERTY(bool stallingNotice READ stallingNotice NOTIFY switchNoticeChanged)

public:
    explicit PlayerNoticesViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~PlayerNoticesViewModel() override;

    bool interrupted() const;
    VodInterruption interruptionState() const;
    bool interruptionNoticeShown() const;
    Q_INVOKABLE void dismissInterruptionNotice();
    // The playing film or episode's address answered with a web page.
    bool providerErrorPage() const;
    QString failure() const;
    QString switchNotice() const;
    // "recovery", "deviceFit", "catchupFeed" or "stallingSource"; empty without a notice.
    QString switchReason() const;
    int switchPosition() const;
    int switchTotal() const;
    bool stallingNotice() const;

Q_SIGNALS:
    void interruptionChanged();
    void providerErrorPageChanged();
    void failureChanged();
    void switchNoticeChanged();

private:
    fw::ProviderContainer *m_container;
    fw::QmlCellBridge m_cells;
    std::unique_ptr<VodInterruptionNotice> m_interruptionNotice;
};

} // namespace tavoro

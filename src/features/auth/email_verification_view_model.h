// EmailVerificationViewModel: the dialog after a sign-up that asks to confirm the address. It
// reads the account flags again every 5 s while open, asks the page to close when the address
// is confirmed (or the session is gone), and resends the e-mail on demand.
#pragma once

#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/qml_cell_bridge.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <memory>

namespace tavoro {

class EmailVerificationViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The session says the e-mail is not verified: the dialog is wanted.
    Q_PROPERTY(bool needed READ needed NOTIFY neededChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY stateChanged)
    Q_PROPERTY(bool sent READ sent NOTIFY stateChanged)
    Q_PROPERTY(QString statusKey READ statusKey NOTIFY stateChanged)

public:
    static constexpr fw::Millis refreshPeriod{5000};

    explicit EmailVerificationViewModel(QObject *parent = nullptr);
    explicit EmailVerificationViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    bool needed() const { return m_needed; }
    bool sending() const { return m_sending; }
    bool sent() const { return m_sent; }
    QString statusKey() const { return m_statusKey; }

    // The dialog opened: periodic refreshes of the account flags until it closes.
    Q_INVOKABLE void dialogOpened();
    Q_INVOKABLE void dialogClosed();
    Q_INVOKABLE void resend();
    void refresh();

Q_SIGNALS:
    void neededChanged();
    void stateChanged();
    // The address was confirmed (or the session went away) while the dialog was open.
    void closeRequested();

private:
    void follow();

    fw::ProviderContainer *m_cells{nullptr};
    std::unique_ptr<fw::QmlCellBridge> m_bridge;
    fw::Timer m_refresh;
    bool m_open{false};
    bool m_needed{false};
    bool m_sending{false};
    bool m_sent{false};
    QString m_statusKey;
};

} // namespace tavoro

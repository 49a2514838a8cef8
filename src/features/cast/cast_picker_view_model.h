// What the cast device picker shows: the search state, one row per device found (the connected
// one marked), the manual address form with its validation, and the hand-off of the stream to
// the cast controller when the user chooses.
#pragma once

#include "core/cast/cast_state.h"
#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace tavoro {

// A manual address as typed; either the target or the message key of what is wrong.
struct ManualCastTarget {
    QString host;
    quint16 port{8009};
};
std::variant<ManualCastTarget, QString> validateManualCastTarget(const QString &address, const QString &port);

// The snack bar a cast's AirPlay refusal shows; empty for any other outcome.
QString castFailureMessageKey(std::optional<cast::CastFailure> failure);

// What the picker shows first: "searching", "denied", "failed", "empty" or "devices".
QString castPickerContent(const cast::CastState &state);

class CastPickerViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString streamUrl MEMBER m_streamUrl NOTIFY requestChanged)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY requestChanged)
    Q_PROPERTY(QString posterUrl MEMBER m_posterUrl NOTIFY requestChanged)
    Q_PROPERTY(qint64 startPositionMs MEMBER m_startPositionMs NOTIFY requestChanged)
    // "searching", "denied", "failed", "empty" or "devices"
    Q_PROPERTY(QString content READ content NOTIFY stateChanged)
    Q_PROPERTY(QVariantList devices READ devices NOTIFY stateChanged)
    Q_PROPERTY(int focusRow READ focusRow NOTIFY stateChanged)
    Q_PROPERTY(bool manualOpen READ manualOpen NOTIFY manualChanged)
    Q_PROPERTY(QString manualErrorKey READ manualErrorKey NOTIFY manualChanged)

public:
    explicit CastPickerViewModel(QObject *parent = nullptr);
    CastPickerViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~CastPickerViewModel() override;

    QString content() const;
    QVariantList devices() const;
    int focusRow() const;
    bool manualOpen() const { return m_manualOpen; }
    QString manualErrorKey() const { return m_manualErrorKey; }

    // Starts a search; the picker shows it at once.
    Q_INVOKABLE void search();
    Q_INVOKABLE void openManual();
    Q_INVOKABLE void connectDevice(int row);
    Q_INVOKABLE void connectManual(const QString &address, const QString &port);

Q_SIGNALS:
    void requestChanged();
    void stateChanged();
    void manualChanged();
    // The picker closes before the cast connects.
    void closeRequested();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    const cast::CastState &state() const;

    fw::ProviderContainer *m_container{nullptr};
    fw::Subscription m_subscription;
    QString m_streamUrl;
    QString m_title;
    QString m_posterUrl;
    qint64 m_startPositionMs{0};
    bool m_manualOpen{false};
    QString m_manualErrorKey;
};

}  // namespace tavoro

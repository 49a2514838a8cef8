// The settings screen's update line: the self-update state (stage, offered version, download
// progress, failure text) and its two actions, check and install.
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class DesktopUpdateModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool supported READ supported CONSTANT)
    // "idle", "checking", "available", "upToDate", "downloading", "launching", "failed"
    Q_PROPERTY(QString stage READ stage NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString version READ version NOTIFY stateChanged)
    // 0..1, or -1 while the size is unknown
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // The button installs only while a newer release is offered; otherwise it checks.
    Q_PROPERTY(bool offersInstall READ offersInstall NOTIFY stateChanged)
    // The catalogue key of the one-line status, empty when the stage has none.
    Q_PROPERTY(QString statusKey READ statusKey NOTIFY stateChanged)
    Q_PROPERTY(bool releaseNotesLoading READ releaseNotesLoading NOTIFY releaseNotesLoadingChanged)

public:
    explicit DesktopUpdateModel(QObject *parent = nullptr);
    explicit DesktopUpdateModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    bool supported() const;
    QString stage() const;
    bool busy() const;
    QString version() const;
    double progress() const;
    QString error() const;
    bool offersInstall() const;
    QString statusKey() const;
    bool releaseNotesLoading() const;

    // Installs the offered version when there is one, else checks.
    Q_INVOKABLE void activate();
    Q_INVOKABLE void check();
    // Opens the release-notes history over the window.
    Q_INVOKABLE void showReleaseNotes();

Q_SIGNALS:
    void stateChanged();
    void releaseNotesLoadingChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    fw::ProviderContainer *m_container{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
};

} // namespace tavoro

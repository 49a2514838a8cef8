// What the update-required screen shows: whether the running version is blocked, the version
// label, and the download page with its opening state (one open at a time; a failure shows the
// address to type on another device).
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavoro {

class UpdateGateModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool blocked READ blocked NOTIFY statusChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    Q_PROPERTY(QString buildNumber READ buildNumber NOTIFY versionChanged)
    Q_PROPERTY(QString downloadUri READ downloadUri CONSTANT)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)
    Q_PROPERTY(bool openFailed READ openFailed NOTIFY openingChanged)

public:
    using Opener = std::function<QCoro::Task<bool>(QString url)>;

    explicit UpdateGateModel(QObject *parent = nullptr);
    UpdateGateModel(fw::ProviderContainer &container, Opener opener, QObject *parent = nullptr);
    ~UpdateGateModel() override;

    bool blocked() const;
    QString version() const;
    QString buildNumber() const;
    QString downloadUri() const;
    bool opening() const { return m_opening; }
    bool openFailed() const { return m_openFailed; }

    Q_INVOKABLE void openDownloadPage();

Q_SIGNALS:
    void statusChanged();
    void versionChanged();
    void openingChanged();

private:
    UpdateGateModel(Opener opener, QObject *parent);
    void takeContainer(fw::ProviderContainer &cells) override;
    QCoro::Task<> runOpen();

    fw::ProviderContainer *m_container{nullptr};
    Opener m_opener;
    std::vector<fw::Subscription> m_subscriptions;
    bool m_opening{false};
    bool m_openFailed{false};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro

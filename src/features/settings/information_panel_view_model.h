// The information panel and the sidebar's foot: the web site and community links, the support
// mail (its address is copied when no mail program opens), the problem report with its upload
// and failure texts, the legal documents' failure text, the platforms banner's stores and the
// version line, with the update line and the legal rows the updates family serves. A link row ignores a second press while it is opening.
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavoro {

class InformationPanelViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString websiteSubtitle READ websiteSubtitle CONSTANT)
    Q_PROPERTY(QString discordSubtitle READ discordSubtitle CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    // names of the link rows still opening: "website", "discord", "contact"
    Q_PROPERTY(QStringList busyLinks READ busyLinks NOTIFY busyLinksChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(int reportWindowMinutes READ reportWindowMinutes CONSTANT)
    // maps of "name", "devices", "glyph"
    Q_PROPERTY(QVariantList stores READ stores NOTIFY storesChanged)
    // empty until the version is known
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    // pages the updates family serves; empty when it serves none
    Q_PROPERTY(QUrl updateLineSource READ updateLineSource CONSTANT)
    Q_PROPERTY(QUrl legalRowsSource READ legalRowsSource CONSTANT)

public:
    explicit InformationPanelViewModel(QObject *parent = nullptr);
    explicit InformationPanelViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~InformationPanelViewModel() override;

    QString websiteSubtitle() const;
    QString discordSubtitle() const;
    QString supportEmail() const;
    QStringList busyLinks() const { return m_busyLinks; }
    bool sending() const { return m_sending; }
    int reportWindowMinutes() const { return 3; }
    QVariantList stores() const;
    QString versionText() const;
    QUrl updateLineSource() const;
    QUrl legalRowsSource() const;

    Q_INVOKABLE void openLink(const QString &name);
    Q_INVOKABLE void copyStoreLink(int index);
    // After the compose dialog answered; ignored while a report is being sent.
    Q_INVOKABLE void sendReport(const QString &note);

    QCoro::Task<> openLinkTask(QString name);
    QCoro::Task<> sendReportTask(QString note);

Q_SIGNALS:
    void busyLinksChanged();
    void sendingChanged();
    void storesChanged();
    void versionTextChanged();
    void reportSent(const QString &reference);

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    QCoro::Task<> loadVersion();

    fw::ProviderContainer *m_cells{nullptr};
    QStringList m_busyLinks;
    bool m_sending{false};
    QString m_version;
    QString m_build;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro

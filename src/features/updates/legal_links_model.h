// The two legal document rows of the settings screen: their addresses in the interface
// language (following language and backend changes) and their opening in the system browser.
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

class LegalLinksModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY linksChanged)
    Q_PROPERTY(QString termsUrl READ termsUrl NOTIFY linksChanged)
    Q_PROPERTY(QString privacyUrl READ privacyUrl NOTIFY linksChanged)
    Q_PROPERTY(QString termsSubtitle READ termsSubtitle NOTIFY linksChanged)
    Q_PROPERTY(QString privacySubtitle READ privacySubtitle NOTIFY linksChanged)

public:
    using Opener = std::function<QCoro::Task<bool>(QString url)>;

    explicit LegalLinksModel(QObject *parent = nullptr);
    LegalLinksModel(fw::ProviderContainer &container, Opener opener, QObject *parent = nullptr);
    ~LegalLinksModel() override;

    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString &code);
    QString termsUrl() const;
    QString privacyUrl() const;
    QString termsSubtitle() const;
    QString privacySubtitle() const;

    Q_INVOKABLE void open(const QString &url);

Q_SIGNALS:
    void linksChanged();
    // The document could not be opened: the view shows its snack message.
    void openFailed();

private:
    LegalLinksModel(Opener opener, QObject *parent);
    void takeContainer(fw::ProviderContainer &cells) override;
    QCoro::Task<> runOpen(QString url);

    fw::ProviderContainer *m_container{nullptr};
    Opener m_opener;
    QString m_languageCode{QStringLiteral("en")};
    std::vector<fw::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro

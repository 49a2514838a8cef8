// A person's page inside a detail dialog: the films and series of theirs that the catalogue
// holds, as two lanes of tiles. Films come first; the series follow once matched.
#pragma once

#include "core/discovery/person_catalog_matches.h"
#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavoro {

class PersonCatalogViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(qint64 personId READ personId WRITE setPersonId NOTIFY personChanged)
    Q_PROPERTY(QString personName READ personName WRITE setPersonName NOTIFY personChanged)
    // "loading", "ready", "error"
    Q_PROPERTY(QString state READ state NOTIFY matchesChanged)
    // [{title, poster, year}]
    Q_PROPERTY(QVariantList movies READ movies NOTIFY matchesChanged)
    Q_PROPERTY(QVariantList series READ series NOTIFY matchesChanged)

public:
    explicit PersonCatalogViewModel(QObject *parent = nullptr);
    explicit PersonCatalogViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    qint64 personId() const { return m_key.personId; }
    void setPersonId(qint64 id);
    QString personName() const { return m_key.personName; }
    void setPersonName(const QString &name);
    QString state() const { return m_state; }
    QVariantList movies() const { return m_movieItems; }
    QVariantList series() const { return m_seriesItems; }

    // The film's detail request (no list: a pick here replaces the dialog's pages).
    Q_INVOKABLE QVariant movieRequest(int index) const;
    Q_INVOKABLE QVariant seriesRequest(int index) const;

Q_SIGNALS:
    void personChanged();
    void matchesChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void bind();
    void update();

    fw::ProviderContainer *m_cells{nullptr};
    PersonCatalogKey m_key;
    std::optional<fw::Subscription> m_subscription;
    QString m_state{QStringLiteral("loading")};
    PersonCatalogMatches m_matches;
    QVariantList m_movieItems;
    QVariantList m_seriesItems;
};

} // namespace tavoro

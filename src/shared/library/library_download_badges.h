// The download state of a library's tiles for QML: per tile id, the progress while a download
// runs and the poster file of a finished one, following the active profile's download records.
// A grid reads it beside its tile model, so the tiles themselves stay fixed while downloads move.
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class LibraryDownloadBadges : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // "movie" or "series": which records count, keyed by stream id or series id
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    // tile id (as text) -> { progress: 0..1 or absent, poster: file URL or absent }
    Q_PROPERTY(QVariantMap byId READ byId NOTIFY byIdChanged)

public:
    explicit LibraryDownloadBadges(QObject *parent = nullptr);
    LibraryDownloadBadges(fw::ProviderContainer &cells, QObject *parent = nullptr);

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QVariantMap byId() const { return m_byId; }

Q_SIGNALS:
    void kindChanged();
    void byIdChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void rebuild();

    fw::ProviderContainer *m_cells{nullptr};
    QString m_kind{QStringLiteral("movie")};
    QVariantMap m_byId;
    fw::Subscription m_records;
};

} // namespace tavoro

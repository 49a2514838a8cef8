// The card the catalogue pages show instead of an empty list of one kind ("movies", "series",
// "live"): the refresh's progress while one runs, "not loaded yet" when the kind has no
// catalogue file, else the page's own title; the last two offer a forced refresh now. The
// on-disk answer is asked again after every refresh.
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavoro {

class PlaylistRefreshCalloutModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    // "refreshing", "notLoaded" or "prompt" (the page's own title)
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // the refresh's progress message, localised; empty for none
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // the refresh's progress while one runs (0 or less: not known); -1 otherwise
    Q_PROPERTY(double progress READ progress NOTIFY changed)

public:
    explicit PlaylistRefreshCalloutModel(QObject *parent = nullptr);
    explicit PlaylistRefreshCalloutModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QString state() const;
    QString message() const;
    double progress() const;

    // Refreshes the active profile's whole playlist now (or once more after the running one).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void kindChanged();
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    bool refreshing() const;

    fw::ProviderContainer *m_cells{nullptr};
    QString m_kind;
    bool m_wasRefreshing{false};
    fw::Subscription m_refresh;
    fw::Subscription m_onDisk;
};

} // namespace tavoro

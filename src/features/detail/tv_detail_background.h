// The TV detail page's colour: black with the ambient background off; else the colour of the
// backdrop tint picture, or failing that the artwork's dominant colour, made into the page's
// near-black scaffold colour.
#pragma once

#include "framework/cells.h"
#include "framework/qml_cell_bridge.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <utility>

namespace tavoro {

// (ambient artwork URL, backdrop tint URL)
using TvDetailColorSources = std::pair<QString, QString>;
QColor watchTvDetailBackground(fw::Ref &ref, const TvDetailColorSources &sources);

inline const auto tvDetailPageColorProvider = fw::ProviderFamily<QColor, TvDetailColorSources>(
    &watchTvDetailBackground, {.name = "tvDetailPageColorProvider", .autoDispose = true});

class TvDetailBackground : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ambientUrl READ ambientUrl WRITE setAmbientUrl NOTIFY sourcesChanged)
    Q_PROPERTY(QString tintUrl READ tintUrl WRITE setTintUrl NOTIFY sourcesChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)

public:
    explicit TvDetailBackground(QObject *parent = nullptr) : QObject(parent) { rebind(); }

    QString ambientUrl() const { return m_sources.first; }
    void setAmbientUrl(const QString &url);
    QString tintUrl() const { return m_sources.second; }
    void setTintUrl(const QString &url);
    QColor color() const;

Q_SIGNALS:
    void sourcesChanged();
    void colorChanged();

private:
    void rebind();

    TvDetailColorSources m_sources;
    std::unique_ptr<fw::QmlCellBridge> m_cells;
};

} // namespace tavoro

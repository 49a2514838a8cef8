// The rails of a library's discovery page in the order and visibility the profile chose: the genre
// tiles, trending, must-watch, favourites, new arrivals and one rail per popular genre. Each title rail
// carries its own tile model; a rail still being computed says so (its placeholder shows).
#pragma once

#include "library_tile_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

struct DiscoveryRail {
    // "genres", "trending", "mustWatch", "favorites", "newArrivals", "popularGenre", "becauseYouWatched"
    QString key;
    // the title's message key, and the genre ("popularGenre") or watched title ("becauseYouWatched")
    // it names
    QString title;
    QString genre;
    bool loading{false};
    QPointer<LibraryTileModel> tiles;
    // what the closing card does: "", "list" (full list of the key), "genre", "favorites",
    // "trending", "recommendations" (of the seed)
    QString closing;
    int genreId{0};
    qint64 seedTmdbId{0};
    bool truncated{false};
};

class LibraryDiscoveryRailsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the library screen view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { railKeyRole = Qt::UserRole + 1, titleRole, genreRole, loadingRole, tilesRole, closingRole, genreIdRole, truncatedRole, seedTmdbIdRole };

    explicit LibraryDiscoveryRailsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // Replaces the rails; a rail whose key and title stay keeps its row (and its scroll place).
    void setRails(QList<DiscoveryRail> rails);
    const QList<DiscoveryRail> &rails() const { return m_rails; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rails.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();

private:
    QList<DiscoveryRail> m_rails;
};

} // namespace tavoro

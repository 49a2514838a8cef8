// The rails of a library's discovery page in the order and visibility the profile chose: the genre
// tiles, trending, must-watch, favourites, new arrivals and one rail per popular genre. Each title rail
// carries its own tile model; a rail still being computed says so (its placeholder shows).
#pragma once

#include "framework/cell_list_model.h"
#include "library_tile_model.h"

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

// Rails are keyed by key, title and genre: a rail that stays keeps its row (and its scroll place)
// and its delegate, and one that comes or goes moves the others rather than resetting the list.
class LibraryDiscoveryRailsModel : public fw::CellListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the library screen view model")

public:
    explicit LibraryDiscoveryRailsModel(QObject *parent = nullptr);

    void setRails(QList<DiscoveryRail> rails);
    const QList<DiscoveryRail> &rails() const { return m_rails; }

private:
    QList<DiscoveryRail> m_rails;
};

} // namespace tavoro

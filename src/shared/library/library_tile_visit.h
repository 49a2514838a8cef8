// A library grid tile's stay on screen, kept in C++: a grid hands a screen of tiles to other rows
// at a time, and every script call there makes objects that bring the next garbage collection
// (tens of milliseconds in one frame) nearer. Once the tile has stayed on screen the kind's wait
// it asks the model for the row's official artwork; leaving before, it drops the lookup (when the
// model still holds the same title at the row). It tells when it comes on screen at `watchedRow`
// (the grid's ask for more rows), and gives the row's download badge and its card's target
// ({kind, id, name}), made once as the tile comes on screen rather than at each of the row's
// values the tile takes on the way.
#pragma once

#include "library_download_badges.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

namespace tavoro {

class LibraryTileModel;

class LibraryTileVisit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavoro::LibraryTileModel *tiles READ tiles WRITE setTiles NOTIFY tilesChanged)
    Q_PROPERTY(bool onScreen READ onScreen WRITE setOnScreen NOTIFY onScreenChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(QVariant tileId READ tileId WRITE setTileId NOTIFY tileIdChanged)
    Q_PROPERTY(int settleMs READ settleMs WRITE setSettleMs NOTIFY settleMsChanged)
    Q_PROPERTY(int watchedRow READ watchedRow WRITE setWatchedRow NOTIFY watchedRowChanged)
    Q_PROPERTY(tavoro::LibraryDownloadBadges *downloads READ downloads WRITE setDownloads NOTIFY downloadsChanged)
    // the tile's download: {progress, poster}, or undefined
    Q_PROPERTY(QVariant badge READ badge NOTIFY badgeChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    // {kind, id, name} of the row last shown
    Q_PROPERTY(QVariantMap target READ target NOTIFY targetChanged)

public:
    explicit LibraryTileVisit(QObject *parent = nullptr);

    LibraryTileModel *tiles() const { return m_tiles; }
    void setTiles(LibraryTileModel *tiles);
    bool onScreen() const { return m_onScreen; }
    void setOnScreen(bool onScreen);
    int row() const { return m_row; }
    void setRow(int row);
    QVariant tileId() const { return m_tileId; }
    void setTileId(const QVariant &tileId);
    int settleMs() const { return m_settleMs; }
    void setSettleMs(int ms);
    int watchedRow() const { return m_watchedRow; }
    void setWatchedRow(int row);
    LibraryDownloadBadges *downloads() const { return m_downloads; }
    void setDownloads(LibraryDownloadBadges *downloads);
    QVariant badge() const { return m_badge; }
    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QVariantMap target() const { return m_target; }

Q_SIGNALS:
    void tilesChanged();
    void onScreenChanged();
    void rowChanged();
    void tileIdChanged();
    void settleMsChanged();
    void watchedRowChanged();
    void downloadsChanged();
    void badgeChanged();
    void kindChanged();
    void titleChanged();
    void targetChanged();
    // the tile came on screen at the watched row
    void watchedRowShown(int row);

private:
    void updateBadge();
    void updateTarget();

    QPointer<LibraryTileModel> m_tiles;
    bool m_onScreen{false};
    int m_row{-1};
    QVariant m_tileId;
    int m_settleMs{0};
    int m_watchedRow{-1};
    QTimer m_settle;
    QPointer<LibraryDownloadBadges> m_downloads;
    QMetaObject::Connection m_downloadsChanged;
    QVariant m_badge;
    QString m_kind;
    QString m_title;
    QVariantMap m_target;
};

} // namespace tavoro

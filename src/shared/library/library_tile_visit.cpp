/*
 * Turns the property writes a grid makes on a tile into few model calls and signals. Coming on
 * screen builds the target and starts a single-shot timer, whose timeout asks the model for
 * artwork; going off screen stops the timer and may release the lookup. Row, id, kind and title
 * arrive one at a time, so the target is rebuilt for them only while on screen, whereas the badge
 * follows the id at any time. Setters ignore a value they already hold.
 */
#include "library_tile_visit.h"

#include "library_tile_model.h"

#include <algorithm>

namespace tavoro {

LibraryTileVisit::LibraryTileVisit(QObject *parent) : QObject(parent)
{
    // The interval of 1 matches the default settleMs of 0 under the floor in setSettleMs, which
    // returns early when 0 is set again.
    m_settle.setSingleShot(true);
    m_settle.setInterval(1);
    // The row is read at the timeout, so a row set during the wait is the one asked for.
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (m_tiles)
            m_tiles->requestArtwork(m_row);
    });
}

void LibraryTileVisit::setTiles(LibraryTileModel *tiles)
{
    if (m_tiles == tiles)
        return;
    m_tiles = tiles;
    Q_EMIT tilesChanged();
}

void LibraryTileVisit::setOnScreen(bool onScreen)
{
    if (m_onScreen == onScreen)
        return;
    m_onScreen = onScreen;
    if (onScreen) {
        // Done before onScreenChanged, so its handlers find the target already current.
        updateTarget();
        m_settle.start();
        // Both rows start at -1; without the first test an unset tile would report itself as
        // watched.
        if (m_row >= 0 && m_row == m_watchedRow)
            Q_EMIT watchedRowShown(m_row);
    } else {
        m_settle.stop();
        // a list put in the model's place meanwhile has another title at the row
        bool isNumber = false;
        const qint64 id = m_tileId.toLongLong(&isNumber);
        if (m_tiles && isNumber && m_tiles->idAt(m_row) == id)
            m_tiles->releaseArtwork(m_row);
    }
    Q_EMIT onScreenChanged();
}

void LibraryTileVisit::setRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    Q_EMIT rowChanged();
}

void LibraryTileVisit::setTileId(const QVariant &tileId)
{
    if (m_tileId == tileId)
        return;
    m_tileId = tileId;
    Q_EMIT tileIdChanged();
    updateBadge();
    if (m_onScreen)
        updateTarget();
}

void LibraryTileVisit::setKind(const QString &kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    Q_EMIT kindChanged();
    if (m_onScreen)
        updateTarget();
}

void LibraryTileVisit::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
    if (m_onScreen)
        updateTarget();
}

void LibraryTileVisit::updateTarget()
{
    // Built whole and compared, so setting the same three values again emits nothing.
    const QVariantMap target{{QStringLiteral("kind"), m_kind}, {QStringLiteral("id"), m_tileId}, {QStringLiteral("name"), m_title}};
    if (target == m_target)
        return;
    m_target = target;
    Q_EMIT targetChanged();
}

void LibraryTileVisit::setSettleMs(int ms)
{
    if (m_settleMs == ms)
        return;
    m_settleMs = ms;
    m_settle.setInterval(std::max(1, ms));
    Q_EMIT settleMsChanged();
}

void LibraryTileVisit::setWatchedRow(int row)
{
    if (m_watchedRow == row)
        return;
    m_watchedRow = row;
    Q_EMIT watchedRowChanged();
}

void LibraryTileVisit::setDownloads(LibraryDownloadBadges *downloads)
{
    if (m_downloads == downloads)
        return;
    // Does nothing for the empty handle held before the first connection.
    disconnect(m_downloadsChanged);
    m_downloads = downloads;
    if (downloads)
        m_downloadsChanged = connect(downloads, &LibraryDownloadBadges::byIdChanged, this, &LibraryTileVisit::updateBadge);
    Q_EMIT downloadsChanged();
    updateBadge();
}

void LibraryTileVisit::updateBadge()
{
    // the badges are keyed by the id as text; a script's number comes as a double
    QVariant badge;
    bool isNumber = false;
    // An id of 42.0 becomes 42 and looks up "42"; an id that is no number leaves the badge
    // undefined.
    const qint64 id = m_tileId.toLongLong(&isNumber);
    if (m_downloads && isNumber)
        badge = m_downloads->byId().value(QString::number(id));
    // byIdChanged also fires for other titles' downloads, which end here.
    if (badge == m_badge)
        return;
    m_badge = badge;
    Q_EMIT badgeChanged();
}

} // namespace tavoro

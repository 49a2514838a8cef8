/*
 * Turns the download records into one small map per tile for QML. A change of the records or of
 * the kind builds the whole map again, and byIdChanged goes out when the result differs from the
 * map held.
 */
#include "library_download_badges.h"

#include "core/offline/offline_downloads.h"
#include "core/offline/offline_tile_badges.h"

#include <QUrl>

namespace tavoro {

LibraryDownloadBadges::LibraryDownloadBadges(QObject *parent) : QObject(parent) {}

LibraryDownloadBadges::LibraryDownloadBadges(fw::ProviderContainer &cells, QObject *parent) : LibraryDownloadBadges(parent)
{
    takeContainer(cells);
}

void LibraryDownloadBadges::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    m_records = m_cells->listen(offlineDownloadsProvider, [this](const QList<OfflineDownloadRecord> &) { rebuild(); });
    rebuild();
}

void LibraryDownloadBadges::setKind(const QString &kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT kindChanged();
    rebuild();
}

void LibraryDownloadBadges::rebuild()
{
    const QList<OfflineDownloadRecord> &records = m_cells->read(offlineDownloadsProvider);
    const auto badges = m_kind == u"series" ? offlineSeriesTileBadges(records) : offlineMovieTileBadges(records);
    QVariantMap next;
    for (auto it = badges.cbegin(); it != badges.cend(); ++it) {
        QVariantMap badge;
        if (it->progress)
            badge.insert(QStringLiteral("progress"), *it->progress);
        if (it->localPoster)
            badge.insert(QStringLiteral("poster"), QUrl::fromLocalFile(*it->localPoster).toString());
        // QVariantMap has text keys, so tile 42 is found under "42". A badge with neither progress
        // nor poster still gets an entry, an empty one.
        next.insert(QString::number(it.key()), badge);
    }
    // Without this test a record change that alters no badge would still make QML read the map
    // again.
    if (next == m_byId)
        return;
    m_byId = std::move(next);
    Q_EMIT byIdChanged();
}

} // namespace tavoro

/*
 * Serves a list's rows to a view, computing each tile when it is first read and caching it by row.
 * Better artwork arrives later through callbacks: the answer is cached by title id, then offered
 * to the row, which signals a change if its content differs. Replacing the source clears the row
 * cache and raises a shared generation number, so answers to requests made for the previous list
 * are ignored. Answers cached by title id survive the replacement and are applied again when tiles
 * are computed.
 */
#include "library_tile_model.h"

#include "core/library/lru_cache.h"
#include "core/models/display_labels.h"

namespace tavoro {

namespace {
// rows on screen and around it: a few screens of the largest grid
constexpr qsizetype kTilesKept = 2000;
constexpr qsizetype kOfficialKept = 4000;
} // namespace

struct LibraryTileModel::Cache {
    // Keyed by row, so the entries hold for one source only.
    LruCache<int, LibraryTile> tiles{kTilesKept};
    // answers by title id (present with nothing when no better artwork exists)
    LruCache<qint64, std::optional<LibraryTile>> official{kOfficialKept};
    // An id enters when its lookup starts and stays after the answer, which stops repeat lookups;
    // releaseArtwork removes it while unanswered.
    LruCache<qint64, bool> asked{kOfficialKept};
    LruCache<qint64, bool> borrowed{kOfficialKept};
};

LibraryTileModel::LibraryTileModel(QObject *parent) : QAbstractListModel(parent), m_cache(std::make_unique<Cache>()) {}

LibraryTileModel::~LibraryTileModel() = default;

void LibraryTileModel::setSource(std::shared_ptr<const LibraryTileSource> source)
{
    if (source == m_source)
        return;
    // Taken before the swap because rowCount reads the current source; going from 50 titles to
    // another 50 resets the rows without countChanged.
    const int before = rowCount();
    beginResetModel();
    m_source = std::move(source);
    m_cache->tiles.clear();
    ++*m_generation;
    endResetModel();
    if (rowCount() != before)
        Q_EMIT countChanged();
}

int LibraryTileModel::rowCount(const QModelIndex &parent) const
{
    // Without a source there are zero rows, so the range checks in the other methods also keep
    // them from using a null source.
    return parent.isValid() || !m_source ? 0 : m_source->count();
}

// Needs a valid row. The reference points into the row cache, so use it before another tile is
// inserted.
const LibraryTile &LibraryTileModel::tile(int row) const
{
    if (const LibraryTile *cached = m_cache->tiles.find(row))
        return *cached;
    LibraryTile computed = m_source->tileAt(row);
    // The pointer tells whether an answer is known, the optional inside it whether that answer has
    // a tile.
    if (const std::optional<LibraryTile> *better = m_cache->official.find(computed.id); better && *better)
        computed = **better;
    m_cache->tiles.insert(row, std::move(computed));
    return *m_cache->tiles.find(row);
}

QVariant LibraryTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LibraryTile &t = tile(index.row());
    switch (role) {
    case tileIdRole:
        return t.id;
    case titleRole:
        return t.title;
    case posterUrlRole:
        return t.posterUrl.value_or(QString());
    case subtitleRole:
        return t.subtitle.value_or(QString());
    case pinKeyRole:
        // Kind "vod" and id 42 give "vod:42".
        return m_source->pinKind() + QLatin1Char(':') + QString::number(t.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> LibraryTileModel::roleNames() const
{
    return {{tileIdRole, "tileId"}, {titleRole, "title"}, {posterUrlRole, "posterUrl"}, {subtitleRole, "subtitle"},
            {pinKeyRole, "pinKey"}};
}

void LibraryTileModel::requestArtwork(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const qint64 id = m_source->idAt(row);
    if (m_cache->asked.find(id))
        return;
    m_cache->asked.insert(id, true);
    // The model holds the only lasting shared pointer to the counter, so a failed lock means the
    // model is destroyed and the callback must not touch its members.
    const std::weak_ptr<int> generation = m_generation;
    const int asked = *m_generation;
    m_source->requestOfficial(row, [this, generation, asked, row, id](std::optional<LibraryTile> better) {
        // the model is gone, or shows another list by now
        const auto alive = generation.lock();
        if (!alive || *alive != asked)
            return;
        m_cache->official.insert(id, better);
        offer(row, id, better);
    });
}

void LibraryTileModel::offer(int row, qint64 id, const std::optional<LibraryTile> &better)
{
    if (!better || row >= rowCount() || m_source->idAt(row) != id)
        return;
    const LibraryTile &shown = tile(row);
    if (shown.posterUrl == better->posterUrl && shown.title == better->title && shown.subtitle == better->subtitle)
        return;
    m_cache->tiles.insert(row, *better);
    Q_EMIT dataChanged(index(row), index(row), {titleRole, posterUrlRole, subtitleRole});
}

void LibraryTileModel::posterFailed(int row, const QString &url)
{
    if (row < 0 || row >= rowCount() || !m_source->borrowsOnImageFailure())
        return;
    const LibraryTile &shown = tile(row);
    // a failing TMDB poster or one the tile no longer shows starts nothing
    if (shown.posterUrl != url || isTmdbArtworkUrl(shown.posterUrl))
        return;
    const qint64 id = shown.id;
    if (m_cache->borrowed.find(id))
        return;
    m_cache->borrowed.insert(id, true);
    const std::weak_ptr<int> generation = m_generation;
    const int asked = *m_generation;
    m_source->requestBorrowed(row, [this, generation, asked, row, id](std::optional<LibraryTile> better) {
        const auto alive = generation.lock();
        if (!alive || *alive != asked)
            return;
        // An empty answer is not stored here, since it would overwrite official artwork already
        // found for the title.
        if (better)
            m_cache->official.insert(id, better);
        offer(row, id, better);
    });
}

void LibraryTileModel::releaseArtwork(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const qint64 id = m_source->idAt(row);
    // Only a pending lookup is dropped; an answered one, even with nothing better, stays marked.
    if (!m_cache->asked.find(id) || m_cache->official.find(id))
        return;
    m_cache->asked.remove(id);
    m_source->releaseOfficial(row);
}

QVariantMap LibraryTileModel::detailOf(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_source->detailOf(row);
}

qint64 LibraryTileModel::idAt(int row) const
{
    return row < 0 || row >= rowCount() ? 0 : m_source->idAt(row);
}

} // namespace tavoro

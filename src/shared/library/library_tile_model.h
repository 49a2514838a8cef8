// The cards of a library list (a rail, a grid) as QML reads them: title, poster, year-and-rating
// line and pin key per row, computed when a row is first shown, so a list of 200,000 titles opens
// without walking it. A row asks for its official (TMDB) artwork once it has been on screen;
// answers are kept in a bounded cache and dropped when the row shows another title by then.
// The rows come from a source of one kind (films, shows).
#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

struct LibraryTile {
    qint64 id{0};
    QString title;
    std::optional<QString> posterUrl;
    std::optional<QString> subtitle;
};

// One kind's list behind a tile model.
class LibraryTileSource {
public:
    virtual ~LibraryTileSource() = default;
    virtual int count() const = 0;
    virtual qint64 idAt(int row) const = 0;
    // Without waiting: the official record when cached, else the provider's own artwork.
    virtual LibraryTile tileAt(int row) const = 0;
    // The tile with its official artwork once looked up (nothing when no better one exists).
    virtual void requestOfficial(int row, std::function<void(std::optional<LibraryTile>)> done) const = 0;
    // The row left the screen before its lookup started: a waiting lookup is dropped.
    virtual void releaseOfficial(int row) const { Q_UNUSED(row); }
    // A poster borrowed from another catalogue entry of the same title (nothing when none).
    virtual void requestBorrowed(int row, std::function<void(std::optional<LibraryTile>)> done) const
    {
        Q_UNUSED(row);
        done(std::nullopt);
    }
    // A poster of the row's own that fails to load is replaced by a borrowed one (shows).
    virtual bool borrowsOnImageFailure() const { return false; }
    // The pin key kind ("vod", "series").
    virtual QString pinKind() const = 0;
    // What a detail page needs of the row.
    virtual QVariantMap detailOf(int row) const = 0;
};

class LibraryTileModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the library view models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { tileIdRole = Qt::UserRole + 1, titleRole, posterUrlRole, subtitleRole, pinKeyRole };

    explicit LibraryTileModel(QObject *parent = nullptr);
    ~LibraryTileModel() override;

    void setSource(std::shared_ptr<const LibraryTileSource> source);
    const std::shared_ptr<const LibraryTileSource> &source() const { return m_source; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

    // Asks once per row and title for the official artwork (a view calls it after the row has
    // been visible long enough).
    Q_INVOKABLE void requestArtwork(int row);
    // The row went off screen: a lookup not yet answered is dropped and may be asked again.
    Q_INVOKABLE void releaseArtwork(int row);
    // The row's poster could not be loaded: a kind that borrows then asks once for another
    // entry's poster.
    Q_INVOKABLE void posterFailed(int row, const QString &url);
    Q_INVOKABLE QVariantMap detailOf(int row) const;
    Q_INVOKABLE qint64 idAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Cache;
    const LibraryTile &tile(int row) const;
    // Shows a better tile for the row when it still holds the same title and something changed.
    void offer(int row, qint64 id, const std::optional<LibraryTile> &better);

    std::shared_ptr<const LibraryTileSource> m_source;
    std::unique_ptr<Cache> m_cache;
    std::shared_ptr<int> m_generation{std::make_shared<int>(0)};
};

} // namespace tavoro

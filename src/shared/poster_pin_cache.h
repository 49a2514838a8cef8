// Which artwork an item shows: the first URL that rendered for an artwork key stays on screen
// for the running provider account unless TMDB artwork arrives; a pinned URL that fails is
// released so the caller's URL is tried again. In memory only, at most 4,000 keys.
#pragma once

#include <QBasicTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <list>
#include <optional>

namespace tavoro {

// "vod:42": the favourite kind and the id.
QString posterPinKey(const QString &kind, qint64 id);

class PosterPinCache {
public:
    static constexpr int kMaxEntries = 4000;

    // Records url under key unless the key holds a URL that url does not upgrade.
    void pin(const QString &key, const QString &url);
    // Removes the key only while it still holds url.
    void unpin(const QString &key, const QString &url);
    std::optional<QString> pinned(const QString &key) const;
    // The URL to show for an item: see the upgrade rule.
    QString lookup(const QString &key, const QString &url) const;
    void clear();
    int size() const { return int(m_order.size()); }

    // The cache of the current provider account (base URL, user name): switching accounts
    // empties it; other changes keep the pins.
    static PosterPinCache &forAccount(const QString &baseUrl, const QString &userName);
    static PosterPinCache &current();

private:
    struct Entry {
        QString key;
        QString url;
    };
    std::list<Entry> m_order; // insertion order, oldest first
    QHash<QString, std::list<Entry>::iterator> m_index;
};

// TMDB artwork upgrades provider artwork; nothing else upgrades anything.
bool posterUrlUpgrades(const QString &oldUrl, const QString &newUrl);

// The pin cache for QML: the poster view asks and reports through it.
class PosterPins : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PosterPins(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString key(const QString &kind, double id) { return posterPinKey(kind, qint64(id)); }
    Q_INVOKABLE static QString urlFor(const QString &key, const QString &url);
    Q_INVOKABLE static void pin(const QString &key, const QString &url);
    Q_INVOKABLE static void unpin(const QString &key, const QString &url);
};

// What one poster view shows, worked out in C++ so a grid's cells make no script strings as
// they are bound to other rows: the URL it has shown while its pin key stays the same, else the
// pinned URL of the key (or the caller's), and the poster source's address of it. A view tells
// it when the image rendered (the URL is pinned) or failed (a pinned URL is released), or hands
// it the image to watch, so no script runs as each picture comes.
class PinnedPoster : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool hasUrl READ hasUrl NOTIFY urlChanged)
    Q_PROPERTY(QString pinKey READ pinKey WRITE setPinKey NOTIFY pinKeyChanged)
    // the pinned URL of the key, or the caller's, as the key or the URL last changed
    Q_PROPERTY(QString pinnedUrl READ pinnedUrl NOTIFY pinnedUrlChanged)
    Q_PROPERTY(QString shownUrl READ shownUrl NOTIFY shownChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY shownChanged)
    // "image://poster/<the shown URL, encoded>", empty while nothing is shown, and while a URL
    // shown since less than settleMs waits
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    // how long a new URL stays before its picture is asked for (0: at once); the last picture
    // goes at once. A grid paging or jumping shows each tile another row a frame: its pictures
    // would be asked for and dropped a screen at a time
    Q_PROPERTY(int settleMs READ settleMs WRITE setSettleMs NOTIFY settleMsChanged)
    // the Image showing the source: as its status changes the URL is pinned or released
    Q_PROPERTY(QObject *image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(bool imageReady READ imageReady NOTIFY imageStatusChanged)
    Q_PROPERTY(bool imageFailed READ imageFailed NOTIFY imageStatusChanged)
    // a picture of the image has been on screen since the URL was last empty (set a turn after it
    // was ready, once it has been drawn)
    Q_PROPERTY(bool imageRendered READ imageRendered NOTIFY imageRenderedChanged)

public:
    explicit PinnedPoster(QObject *parent = nullptr) : QObject(parent) {}

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool hasUrl() const { return !m_url.isEmpty(); }
    QString pinKey() const { return m_pinKey; }
    void setPinKey(const QString &key);
    QString pinnedUrl() const { return m_pinnedUrl; }
    QString shownUrl() const { return m_shownUrl; }
    bool showing() const { return !m_shownUrl.isEmpty(); }
    QUrl source() const { return m_source; }
    int settleMs() const { return m_settleMs; }
    void setSettleMs(int ms);
    QObject *image() const { return m_image; }
    void setImage(QObject *image);
    bool imageReady() const { return m_imageStatus == kImageReady; }
    bool imageFailed() const { return m_imageStatus == kImageError; }
    bool imageRendered() const { return m_imageRendered; }

    // The shown URL rendered: it stays on this view and is pinned to the key.
    Q_INVOKABLE void rendered();
    // The shown URL failed: this view lets it go and the key's pin to it is released.
    Q_INVOKABLE void failed();

Q_SIGNALS:
    void urlChanged();
    void pinKeyChanged();
    void pinnedUrlChanged();
    void shownChanged();
    void sourceChanged();
    void settleMsChanged();
    void imageChanged();
    void imageStatusChanged();
    void imageRenderedChanged();
    // the watched image failed (told a turn later: the view may be gone by then)
    void imageError(const QString &error);

private Q_SLOTS:
    void imageStatusChange();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void setSource(const QUrl &source);
    // QQuickImageBase::Status
    static constexpr int kImageReady = 1;
    static constexpr int kImageError = 3;
    void setImageRendered(bool rendered);

    void updatePinned();
    // pinned: the key's pinned URL as it stands now
    void updateShown(const QString &pinned);

    QString m_url;
    QString m_pinKey;
    QString m_heldUrl;
    QString m_pinnedUrl;
    QString m_shownUrl;
    QUrl m_source;
    int m_settleMs{0};
    QBasicTimer m_settle;
    QPointer<QObject> m_image;
    QMetaObject::Connection m_imageStatusConnection;
    int m_imageStatus{0};
    bool m_imageRendered{false};
};

// The poster source's address of a web URL, encoded as encodeURIComponent does.
QUrl posterImageSource(const QString &url);

} // namespace tavoro

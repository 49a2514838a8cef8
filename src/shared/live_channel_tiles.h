// What the live channel tiles read from the app: the decode size of a channel logo in its box,
// the tint colour of a logo (one cell per logo URL, dropped when nothing watches it) and
// whether a channel is a favourite.
#pragma once

#include "framework/cells.h"
#include "framework/qml_cell_bridge.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSize>
#include <QUrl>

#include <functional>
#include <optional>

class QQuickItem;

namespace tavoro {

namespace livetiles {
inline constexpr int kMaxDecodeSide = 4096;
} // namespace livetiles

// The decode box of a logo in a box of at most maxWidth × maxHeight logical pixels: each finite
// side times the pixel ratio, rounded up, within 1…4096; 0 for a side without a limit (an empty
// size: decode at full size).
QSize fittedLogoDecodeSize(qreal maxWidth, qreal maxHeight, qreal devicePixelRatio);

QCoro::Task<std::optional<QColor>> buildLiveLogoColor(fw::Ref &ref, const QString &url);
inline const auto liveLogoColorProvider = fw::FutureProviderFamily<std::optional<QColor>, QString>(
    &buildLiveLogoColor, {.name = "liveLogoColorProvider", .autoDispose = true});

// The tint of a channel row or tile after its logo: at once when the colour is known, else none
// until the cell computes it (the caller rebuilds then).
std::optional<QColor> watchLiveLogoTint(fw::Ref &ref, const QString &url);

// watchLiveLogoTint for QML: holds the cell member of its URL while it lives.
class LiveLogoTint : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    // read instead of the address's length: each read of the address in a binding is a string
    // for the script collector
    Q_PROPERTY(bool hasUrl READ hasUrl NOTIFY hasUrlChanged)
    Q_PROPERTY(bool hasTint READ hasTint NOTIFY tintChanged)
    Q_PROPERTY(QColor tint READ tint NOTIFY tintChanged)
    // the tint as a tile's hairline draws it: made here, as a binding making it from the tint was
    // a few objects for the script collector at every logo a scroll handed a tile
    Q_PROPERTY(QColor rim READ rim NOTIFY tintChanged)

public:
    explicit LiveLogoTint(QObject *parent = nullptr);
    explicit LiveLogoTint(fw::ProviderContainer &container, QObject *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool hasUrl() const { return !m_url.isEmpty(); }
    bool hasTint() const { return m_tint.has_value(); }
    QColor tint() const { return m_tint.value_or(QColor()); }
    QColor rim() const;

Q_SIGNALS:
    void urlChanged();
    void hasUrlChanged();
    void tintChanged();

private:
    void refresh();
    void setTint(std::optional<QColor> tint);
    fw::QmlCellBridge *cells();

    std::optional<fw::QmlCellBridge> m_cells; // the app's container once there is one
    QString m_url;
    std::optional<QColor> m_tint;
};

// A channel's place in the favourites: follows only its own membership, toggles through the
// screen's live favourite toggle.
class LiveFavoriteState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 streamId READ streamId WRITE setStreamId NOTIFY streamIdChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)

public:
    explicit LiveFavoriteState(QObject *parent = nullptr);
    explicit LiveFavoriteState(fw::ProviderContainer &container, QObject *parent = nullptr);

    qint64 streamId() const { return m_streamId; }
    void setStreamId(qint64 id);
    QString name() const { return m_name; }
    void setName(const QString &name);
    bool isFavorite() const { return m_favorite; }

    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void streamIdChanged();
    void nameChanged();
    void isFavoriteChanged();

private:
    bool readMembership();
    void update();
    fw::QmlCellBridge *cells();

    std::optional<fw::QmlCellBridge> m_cells; // the app's container once there is one
    qint64 m_streamId{0};
    QString m_name;
    bool m_favorite{false};
    bool m_bound{false};
};

// The poster provider's address of a channel logo ("image://poster/" and the logo's address
// encoded as a URI component), empty for no logo.
QUrl liveLogoImageSource(const QString &logoUrl);

// Gives an Image a logo: its address through the poster provider, decoded no larger than the
// box it is drawn in on its screen, and nothing while the box has no size. Done here, not in
// bindings: a grid hands its tiles new channels many times a second while scrolling, and each
// address, encoded address and decode size a binding made was an object for the script collector.
class LiveLogoSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // the logo's address, unless it follows a tint's
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool hasUrl READ hasUrl NOTIFY hasUrlChanged)
    // a tint whose address the logo follows (a tile's own): given once, where a binding of the
    // address was a string for the script collector at every new channel
    Q_PROPERTY(tavoro::LiveLogoTint *follows READ follows WRITE setFollows NOTIFY followsChanged)
    // the item whose size is the logo's box
    Q_PROPERTY(QQuickItem *box READ box WRITE setBox NOTIFY boxChanged)
    // the Image that takes the source and source size
    Q_PROPERTY(QObject *image READ image WRITE setImage NOTIFY imageChanged)
    // the image's status read here: a binding comparing it with Image's enum looked the type up
    // again, an object for the script collector at each logo a tile was handed
    Q_PROPERTY(bool loading READ loading NOTIFY imageStatusChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY imageStatusChanged)

public:
    explicit LiveLogoSource(QObject *parent = nullptr);

    QString url() const { return m_follows ? m_follows->url() : m_ownUrl; }
    void setUrl(const QString &url);
    bool hasUrl() const { return !url().isEmpty(); }
    LiveLogoTint *follows() const { return m_follows; }
    void setFollows(LiveLogoTint *tint);
    QQuickItem *box() const { return m_box; }
    void setBox(QQuickItem *box);
    QObject *image() const { return m_image; }
    void setImage(QObject *image);
    bool loading() const { return m_imageStatus == kImageLoading; }
    bool failed() const { return m_imageStatus == kImageError; }

Q_SIGNALS:
    void urlChanged();
    void hasUrlChanged();
    void followsChanged();
    void boxChanged();
    void imageChanged();
    void imageStatusChanged();

private Q_SLOTS:
    void readImageStatus();

private:
    // Image.status's values
    static constexpr int kImageLoading = 2;
    static constexpr int kImageError = 3;
    void changeUrl(const std::function<void()> &change);
    void followWindow();
    void apply();

    QString m_ownUrl;
    QPointer<LiveLogoTint> m_follows;
    QPointer<QQuickItem> m_box;
    QPointer<QObject> m_image;
    QMetaObject::Connection m_screen;
    QMetaObject::Connection m_statusWatch;
    int m_imageStatus{0};
    QUrl m_applied;
    QSize m_appliedSize;
};

class LiveTiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LiveTiles(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE static QSize logoDecodeSize(double maxWidth, double maxHeight, double devicePixelRatio)
    {
        return fittedLogoDecodeSize(maxWidth, maxHeight, devicePixelRatio);
    }
};

} // namespace tavoro

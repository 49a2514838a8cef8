// What a card's context menu acts on and which entries it offers, in order: details,
// favourite, move to a folder, the screen's own extras, send to TV, cast, external player and
// remove, each only under its condition.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tavoro {

struct MediaCardMenuTarget {
    QString kind; // "movie", "series" or "live"; anything else counts as a movie
    qint64 id{0};
    std::optional<qint64> seriesId;
    QString containerExtension;
    std::optional<QString> name;
    std::optional<QString> poster;
    qint64 lastPositionMs{0};

    QString favoriteKind() const;
    qint64 favoriteId() const;
    bool canFavorite() const { return favoriteId() > 0; }
    // "vod:42"; none when the target cannot be favourited
    std::optional<QString> artworkKey() const;
};

enum class MediaCardMenuAction { showDetail, favorite, moveToFolder, extra, sendToTv, cast, openExternalPlayer, remove };

struct MediaCardMenuEntry {
    MediaCardMenuAction action;
    QString labelKey; // message key; empty for an extra entry or a given remove label
    QString label;    // the extra's or the remove action's own label
    QString icon;
    QString iconAsset;
    bool destructive{false};
    int extraIndex{-1};
};

struct MediaCardMenuContext {
    bool hasShowDetail{false};
    bool isFavorite{false};
    bool hasFavoriteFolders{false};
    bool providerActive{false};
    bool hasRemove{false};
    QString removeLabel;
    QStringList extraLabels;
    QStringList extraIcons;
};

std::vector<MediaCardMenuEntry> mediaCardMenuEntries(const MediaCardMenuTarget &target,
                                                     const MediaCardMenuContext &context);

// The rules for QML: targets and contexts as maps, entries as maps.
class MediaCardMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MediaCardMenu(QObject *parent = nullptr) : QObject(parent) {}

    static MediaCardMenuTarget targetFrom(const QVariantMap &map);
    // [{action, labelKey, label, icon, iconAsset, destructive, extraIndex}]
    Q_INVOKABLE static QVariantList entries(const QVariantMap &target, const QVariantMap &context);
    Q_INVOKABLE static QString artworkKey(const QVariantMap &target);
    // {isFavorite, hasFavoriteFolders, providerActive} as the app's cells hold them now.
    Q_INVOKABLE QVariantMap contextFor(const QVariantMap &target) const;
    // Runs a built-in entry ("favorite", "moveToFolder", "sendToTv", "cast", "openExternalPlayer");
    // its later steps are skipped once view is gone.
    Q_INVOKABLE void perform(const QString &action, const QVariantMap &target, QObject *view);
    // The television layout's reduced menu: [{action, icon, labelKey}]; empty: no long-press menu.
    Q_INVOKABLE QVariantList tvRows(const QVariantMap &target, bool hasShowDetail) const;
};

// A card's artwork key (MediaCardMenuTarget::artworkKey) as its target changes, kept in C++ so
// a grid's card bound to another row makes no script string for it.
class MediaCardArtworkKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap target WRITE setTarget READ target NOTIFY targetChanged)
    // empty when the target cannot be favourited
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)

public:
    explicit MediaCardArtworkKey(QObject *parent = nullptr) : QObject(parent) {}

    QVariantMap target() const { return m_target; }
    void setTarget(const QVariantMap &target);
    QString key() const { return m_key; }

Q_SIGNALS:
    void targetChanged();
    void keyChanged();

private:
    QVariantMap m_target;
    QString m_key;
};

} // namespace tavoro

// The rules behind the catalogue's category pills, menu pill, sort header and sticky header:
// which pill is selected and what the menu pill reads, the picker's entries with the recently
// used categories first, the sort modes offered per catalogue and their message keys, and the
// header's distances.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace tavoro {

namespace catalogheader {
inline constexpr qreal kTopGap = 76;
inline constexpr qreal kRowHeight = 38;
inline constexpr qreal kScrollTopInset = kTopGap + 8 + kRowHeight + 18; // 140
} // namespace catalogheader

inline const QString kFavoritesCategoryId = QStringLiteral("__favorites__");
inline const QString kDownloadedCategoryId = QStringLiteral("__downloaded__");

struct CatalogCategoryRef {
    QString id;
    QString name;
};

// The menu pill: the name of the (last) category with the selected id; empty when none matches.
QString categoriesMenuPillLabel(const std::vector<CatalogCategoryRef> &categories, const QString &selectedId);

struct CategoryPickerEntries {
    std::vector<CatalogCategoryRef> entries; // recent ones first
    int recentCount{0};
};
// Recent ids that still exist, in their order, then every other category in list order; a later
// category with the same id replaces an earlier one.
CategoryPickerEntries categoryPickerEntries(const std::vector<CatalogCategoryRef> &categories,
                                            const QStringList &recentIds);

// "provider", "newest", "oldest", "rating", "title" for "vod" and "series"; live: provider,
// title, newest.
QStringList offeredSortModes(const QString &kind);
QString catalogSortModeMessageKey(const QString &modeName);

class CatalogControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal stickyHeaderTopGap READ stickyHeaderTopGap CONSTANT)
    Q_PROPERTY(qreal stickyScrollTopInset READ stickyScrollTopInset CONSTANT)
    Q_PROPERTY(QString favoritesId READ favoritesId CONSTANT)
    Q_PROPERTY(QString downloadedId READ downloadedId CONSTANT)

public:
    explicit CatalogControls(QObject *parent = nullptr) : QObject(parent) {}

    static qreal stickyHeaderTopGap() { return catalogheader::kTopGap; }
    static qreal stickyScrollTopInset() { return catalogheader::kScrollTopInset; }
    static QString favoritesId() { return kFavoritesCategoryId; }
    static QString downloadedId() { return kDownloadedCategoryId; }

    // categories: [{id, name}]
    Q_INVOKABLE static QString menuPillLabel(const QVariantList &categories, const QString &selectedId);
    // {entries: [{id, name}], recentCount}
    Q_INVOKABLE static QVariantMap pickerEntries(const QVariantList &categories, const QStringList &recentIds);
    // [{id: mode name, name: label key}] in picker order
    Q_INVOKABLE static QVariantList sortModes(const QString &kind);
    Q_INVOKABLE static QString sortModeKey(const QString &modeName) { return catalogSortModeMessageKey(modeName); }
};

} // namespace tavoro

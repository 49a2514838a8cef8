// Hidden categories per profile and category orders for the whole device, per catalogue kind;
// the hidden-set and order cells, and the one-time move of hidden sets kept before profiles.
#pragma once

#include "core/prefs/preference_cell.h"

#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace tavoro {

// Texts of the non-null elements, trimmed; empty texts and repeats dropped, first kept.
QStringList normalizeCategoryOrderIds(const QVariantList &values);

// Applying an order to a category list: orderCategoriesByIds in core/catalog/category_order.h.

// ---- storage
QSet<QString> _readIdSet(const LocalStorage &storage, const QString &fullKey);
QSet<QString> _readScopedIdSet(const LocalStorage &storage, const QString &baseKey);
void _writeScopedIdSet(LocalStorage &storage, const QString &baseKey, const QSet<QString> &ids);
QSet<QString> getHiddenLiveCategoryIds(const LocalStorage &storage);
QSet<QString> getHiddenSeriesCategoryIds(const LocalStorage &storage);
QSet<QString> getHiddenVodCategoryIds(const LocalStorage &storage);
void setHiddenLiveCategoryIds(LocalStorage &storage, const QSet<QString> &ids);
void setHiddenSeriesCategoryIds(LocalStorage &storage, const QSet<QString> &ids);
void setHiddenVodCategoryIds(LocalStorage &storage, const QSet<QString> &ids);
QStringList getLiveCategoryOrderIds(const LocalStorage &storage);
QStringList getSeriesCategoryOrderIds(const LocalStorage &storage);
QStringList getVodCategoryOrderIds(const LocalStorage &storage);
void setLiveCategoryOrderIds(LocalStorage &storage, const QStringList &ids);
void setSeriesCategoryOrderIds(LocalStorage &storage, const QStringList &ids);
void setVodCategoryOrderIds(LocalStorage &storage, const QStringList &ids);

// Moves hidden sets stored before profiles existed into the first profile that becomes the
// active scope (LocalStorage::setActiveProfileScope runs it); see local_storage_hidden_categories.h.
QCoro::Task<> _migrateLegacyHiddenCategoriesIfNeeded(LocalStorage &storage, std::optional<QString> profileId);

// ---- hidden-set cells: read once, again after a profile switch
class HiddenCategoriesNotifier : public SetStatePreferenceNotifier {
public:
    explicit HiddenCategoriesNotifier(QString baseKey) : m_baseKey(std::move(baseKey)) {}
    QSet<QString> build() override
    {
        watchActiveProfile();
        return _readScopedIdSet(storage(), m_baseKey);
    }
    void setHidden(const QSet<QString> &ids);
    void toggle(const QString &categoryId);

private:
    QString m_baseKey;
};
using HiddenLiveCategoriesNotifier = HiddenCategoriesNotifier;
using HiddenVodCategoriesNotifier = HiddenCategoriesNotifier;
using HiddenSeriesCategoriesNotifier = HiddenCategoriesNotifier;

inline const auto hiddenLiveCategoryIdsProvider = fw::NotifierProvider<HiddenCategoriesNotifier>(
    [] { return std::make_shared<HiddenCategoriesNotifier>(QStringLiteral("live_hidden_category_ids")); },
    {.name = "hiddenLiveCategoryIdsProvider"});
inline const auto hiddenVodCategoryIdsProvider = fw::NotifierProvider<HiddenCategoriesNotifier>(
    [] { return std::make_shared<HiddenCategoriesNotifier>(QStringLiteral("vod_hidden_category_ids")); },
    {.name = "hiddenVodCategoryIdsProvider"});
inline const auto hiddenSeriesCategoryIdsProvider = fw::NotifierProvider<HiddenCategoriesNotifier>(
    [] { return std::make_shared<HiddenCategoriesNotifier>(QStringLiteral("series_hidden_category_ids")); },
    {.name = "hiddenSeriesCategoryIdsProvider"});

// ---- order cells: device-wide lists, read once and again after a profile switch
class CategoryOrderNotifier : public ListStatePreferenceNotifier {
public:
    explicit CategoryOrderNotifier(QString key) : m_key(std::move(key)) {}
    QStringList build() override;
    void setOrder(const QStringList &ids);

private:
    QString m_key;
};
using LiveCategoryOrderNotifier = CategoryOrderNotifier;
using VodCategoryOrderNotifier = CategoryOrderNotifier;
using SeriesCategoryOrderNotifier = CategoryOrderNotifier;

inline const auto liveCategoryOrderIdsProvider = fw::NotifierProvider<CategoryOrderNotifier>(
    [] { return std::make_shared<CategoryOrderNotifier>(QStringLiteral("live_category_order_ids")); },
    {.name = "liveCategoryOrderIdsProvider"});
inline const auto vodCategoryOrderIdsProvider = fw::NotifierProvider<CategoryOrderNotifier>(
    [] { return std::make_shared<CategoryOrderNotifier>(QStringLiteral("vod_category_order_ids")); },
    {.name = "vodCategoryOrderIdsProvider"});
inline const auto seriesCategoryOrderIdsProvider = fw::NotifierProvider<CategoryOrderNotifier>(
    [] { return std::make_shared<CategoryOrderNotifier>(QStringLiteral("series_category_order_ids")); },
    {.name = "seriesCategoryOrderIdsProvider"});

} // namespace tavoro

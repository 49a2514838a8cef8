/*
 * Keeps hidden category sets and category orders as JSON array texts in the preferences, sets
 * under profile keys and orders under plain keys. Reads turn each stored element into text, and
 * writes go through one helper for sets and one for orders, so the free functions and the
 * notifiers store the same form. The notifiers write to storage first, then change their own
 * state, then push the active preferences.
 */
#include "category_visibility.h"

#include "arrangement_json.h"
#include "core/models/loose_values.h"

#include "core/storage/local_storage.h"
#include "core/storage/local_storage_hidden_categories.h"
#include "core/storage/preference_keys.h"
#include "core/storage/stored_json_array.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <functional>

namespace tavoro {

namespace {

// As arrangementTextOf, but lists and objects keep their JSON text.
QString categoryVisibilityTextOf(const QJsonValue &v)
{
    if (v.isArray() || v.isObject() || v.isUndefined())
        return QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
    return arrangementTextOf(v);
}

QString categoryVisibilityJsonList(const QStringList &ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

void categoryVisibilityWriteOrder(LocalStorage &storage, const QString &key, const QStringList &ids)
{
    // The normalizer takes variants, so the ids are wrapped first. Normalizing at the write keeps
    // blanks and repeats out of storage whichever caller supplied the order.
    QVariantList values;
    for (const QString &id : ids)
        values.append(id);
    storage.writePreference(key, BoxValue(categoryVisibilityJsonList(normalizeCategoryOrderIds(values))));
}

} // namespace

QStringList normalizeCategoryOrderIds(const QVariantList &values)
{
    return normalizeCategoryIdList(values);
}

namespace {

// The reader is passed in so that plain and profile keys share one parse. Elements need not be
// strings: a stored number 12 becomes "12" and matches the same id kept as text.
QSet<QString> categoryVisibilityIdSet(const std::function<std::optional<BoxValue>()> &read)
{
    QSet<QString> out;
    for (const QJsonValue &v : readStoredJsonArray(read))
        out.insert(categoryVisibilityTextOf(v));
    return out;
}

} // namespace

QSet<QString> _readIdSet(const LocalStorage &storage, const QString &fullKey)
{
    return categoryVisibilityIdSet([&] { return storage.readPreference(fullKey); });
}

QSet<QString> _readScopedIdSet(const LocalStorage &storage, const QString &baseKey)
{
    return categoryVisibilityIdSet([&] { return storage.readProfilePreference(baseKey); });
}

void _writeScopedIdSet(LocalStorage &storage, const QString &baseKey, const QSet<QString> &ids)
{
    QStringList sorted(ids.cbegin(), ids.cend());
    // A QSet has no fixed order; sorting gives equal sets the same stored text. The order is by
    // text, so "10" comes before "9".
    std::sort(sorted.begin(), sorted.end());
    storage.writeProfilePreference(baseKey, BoxValue(categoryVisibilityJsonList(sorted)));
}

QSet<QString> getHiddenLiveCategoryIds(const LocalStorage &s) { return _readScopedIdSet(s, prefkeys::liveHiddenCategoryIds); }
QSet<QString> getHiddenSeriesCategoryIds(const LocalStorage &s) { return _readScopedIdSet(s, prefkeys::seriesHiddenCategoryIds); }
QSet<QString> getHiddenVodCategoryIds(const LocalStorage &s) { return _readScopedIdSet(s, prefkeys::vodHiddenCategoryIds); }
void setHiddenLiveCategoryIds(LocalStorage &s, const QSet<QString> &ids) { _writeScopedIdSet(s, prefkeys::liveHiddenCategoryIds, ids); }
void setHiddenSeriesCategoryIds(LocalStorage &s, const QSet<QString> &ids) { _writeScopedIdSet(s, prefkeys::seriesHiddenCategoryIds, ids); }
void setHiddenVodCategoryIds(LocalStorage &s, const QSet<QString> &ids) { _writeScopedIdSet(s, prefkeys::vodHiddenCategoryIds, ids); }
QStringList getLiveCategoryOrderIds(const LocalStorage &s) { return s.readIdList(prefkeys::liveCategoryOrderIds); }
QStringList getSeriesCategoryOrderIds(const LocalStorage &s) { return s.readIdList(prefkeys::seriesCategoryOrderIds); }
QStringList getVodCategoryOrderIds(const LocalStorage &s) { return s.readIdList(prefkeys::vodCategoryOrderIds); }
void setLiveCategoryOrderIds(LocalStorage &s, const QStringList &ids) { categoryVisibilityWriteOrder(s, prefkeys::liveCategoryOrderIds, ids); }
void setSeriesCategoryOrderIds(LocalStorage &s, const QStringList &ids) { categoryVisibilityWriteOrder(s, prefkeys::seriesCategoryOrderIds, ids); }
void setVodCategoryOrderIds(LocalStorage &s, const QStringList &ids) { categoryVisibilityWriteOrder(s, prefkeys::vodCategoryOrderIds, ids); }

QCoro::Task<> _migrateLegacyHiddenCategoriesIfNeeded(LocalStorage &storage, std::optional<QString> profileId)
{
    // Nothing is awaited here, so the move is already finished when the caller gets the task back.
    migrateLegacyHiddenCategoriesIfNeeded(storage, profileId);
    co_return;
}

void HiddenCategoriesNotifier::setHidden(const QSet<QString> &ids)
{
    // build() reads this same key, so storing first means that a rebuild set off by the later
    // steps finds the new set and not the old one.
    _writeScopedIdSet(storage(), m_baseKey, ids);
    setState(ids);
    pushActivePreferences();
}

void HiddenCategoriesNotifier::toggle(const QString &categoryId)
{
    QSet<QString> next = state();
    // remove() reports whether the id was there, which makes one call both the test and the
    // removal: with {5, 7}, toggling 5 gives {7}, and toggling 9 gives {5, 7, 9}. The work is done
    // on a copy, and setHidden() stores and publishes it.
    if (!next.remove(categoryId))
        next.insert(categoryId);
    setHidden(next);
}

QStringList CategoryOrderNotifier::build()
{
    // The order key does not depend on the profile; watching it makes the cell read storage again
    // after a switch.
    watchActiveProfile();
    return storage().readIdList(m_key);
}

void CategoryOrderNotifier::setOrder(const QStringList &ids)
{
    categoryVisibilityWriteOrder(storage(), m_key, ids);
    QVariantList values;
    for (const QString &id : ids)
        values.append(id);
    // The state takes the normalized list, the same form that was just stored. Publishing the raw
    // ids would let the screen show blanks or repeats that vanish at the next read.
    setState(normalizeCategoryOrderIds(values));
    pushActivePreferences();
}

} // namespace tavoro

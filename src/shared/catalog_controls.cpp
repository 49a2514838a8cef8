/*
 * Stateless rules for category menus and sort choices. The free functions work on plain structs
 * and strings; the CatalogControls methods convert QML lists into those structs, call the
 * functions and wrap the results in maps for QML. Input order is kept wherever no rule changes it.
 */
#include "catalog_controls.h"

#include <QHash>
#include <QSet>

namespace tavoro {
namespace {

// Gives one entry per list element, in order; a missing id or name becomes an empty string.
std::vector<CatalogCategoryRef> catalogRefsFrom(const QVariantList &list)
{
    std::vector<CatalogCategoryRef> out;
    out.reserve(size_t(list.size()));
    for (const QVariant &v : list) {
        const QVariantMap m = v.toMap();
        out.push_back({m.value(QStringLiteral("id")).toString(), m.value(QStringLiteral("name")).toString()});
    }
    return out;
}

} // namespace

QString categoriesMenuPillLabel(const std::vector<CatalogCategoryRef> &categories, const QString &selectedId)
{
    QString label;
    for (const CatalogCategoryRef &c : categories) {
        // No early exit, so the last match wins. An empty selection matches nothing, not even a
        // category whose id is empty.
        if (!selectedId.isEmpty() && c.id == selectedId)
            label = c.name;
    }
    return label;
}

CategoryPickerEntries categoryPickerEntries(const std::vector<CatalogCategoryRef> &categories,
                                            const QStringList &recentIds)
{
    // Inserting an id again overwrites it, so a recent entry shows the last category with that id.
    QHash<QString, CatalogCategoryRef> byId;
    for (const CatalogCategoryRef &c : categories)
        byId.insert(c.id, c);
    CategoryPickerEntries result;
    QSet<QString> recent;
    for (const QString &id : recentIds) {
        const auto it = byId.constFind(id);
        // Skips recent ids whose category is gone and repeated ones.
        if (it == byId.constEnd() || recent.contains(id))
            continue;
        recent.insert(id);
        result.entries.push_back(*it);
    }
    // Must be taken before the rest is appended. Categories a, b, c with recent ids c, x, c give
    // the entries c, a, b and a count of 1.
    result.recentCount = int(result.entries.size());
    for (const CatalogCategoryRef &c : categories) {
        if (!recent.contains(c.id))
            result.entries.push_back(c);
    }
    return result;
}

// Any kind other than "live" gets the full set of five. The order here is the order in which
// sortModes lists them.
QStringList offeredSortModes(const QString &kind)
{
    if (kind == u"live")
        return {QStringLiteral("provider"), QStringLiteral("title"), QStringLiteral("newest")};
    return {QStringLiteral("provider"), QStringLiteral("newest"), QStringLiteral("oldest"), QStringLiteral("rating"),
            QStringLiteral("title")};
}

QString catalogSortModeMessageKey(const QString &modeName)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("provider"), QStringLiteral("catalogSortProvider")},
        {QStringLiteral("newest"), QStringLiteral("catalogSortNewest")},
        {QStringLiteral("oldest"), QStringLiteral("catalogSortOldest")},
        {QStringLiteral("rating"), QStringLiteral("catalogSortRating")},
        {QStringLiteral("title"), QStringLiteral("catalogSortTitleAz")},
    };
    // An unknown mode name falls back to the provider label, so the caller never gets an empty
    // key.
    return keys.value(modeName, QStringLiteral("catalogSortProvider"));
}

QString CatalogControls::menuPillLabel(const QVariantList &categories, const QString &selectedId)
{
    return categoriesMenuPillLabel(catalogRefsFrom(categories), selectedId);
}

// Entries at an index below recentCount are the recently used ones, which tells QML where that
// section ends.
QVariantMap CatalogControls::pickerEntries(const QVariantList &categories, const QStringList &recentIds)
{
    const CategoryPickerEntries built = categoryPickerEntries(catalogRefsFrom(categories), recentIds);
    QVariantList entries;
    for (const CatalogCategoryRef &c : built.entries)
        entries.append(QVariantMap{{QStringLiteral("id"), c.id}, {QStringLiteral("name"), c.name}});
    return {{QStringLiteral("entries"), entries}, {QStringLiteral("recentCount"), built.recentCount}};
}

// Each element pairs a mode with its message key, not translated text: for "live" the first is id
// "provider" with key "catalogSortProvider".
QVariantList CatalogControls::sortModes(const QString &kind)
{
    QVariantList out;
    for (const QString &mode : offeredSortModes(kind))
        out.append(QVariantMap{{QStringLiteral("id"), mode}, {QStringLiteral("key"), catalogSortModeMessageKey(mode)}});
    return out;
}

} // namespace tavoro

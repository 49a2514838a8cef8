/*
 * Indexes the categories by trimmed id, then walks the order list to place matches before a second
 * pass appends the leftovers.
 */
#include "category_order.h"

#include "core/models/loose_values.h"
#include "core/models/text_utils.h"

#include <QHash>
#include <QSet>
#include <QVariant>

namespace tavoro {

QList<Category> orderCategoriesByIds(const QList<Category> &categories, const QStringList &order)
{
    if (categories.size() <= 1 || order.isEmpty())
        return categories;
    QHash<QString, qsizetype> byId;
    QList<QString> trimmedIds;
    trimmedIds.reserve(categories.size());
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const QString id = textutil::trimmedString(categories[i].categoryId);
        trimmedIds.append(id);
        // The first category wins a repeated id. Blank ids stay out of the index, so those
        // categories are never placed and always reach the last loop.
        if (!id.isEmpty() && !byId.contains(id))
            byId.insert(id, i);
    }
    QList<Category> out;
    QSet<QString> placed;
    for (const QString &id : normalizeCategoryIdList(QVariant(order).toList())) {
        const auto it = byId.constFind(id);
        if (it == byId.cend())
            continue;
        out.append(categories[*it]);
        placed.insert(id);
    }
    if (placed.isEmpty())
        return categories;
    // With categories a, b, b and order b, x this yields b, a.
    for (qsizetype i = 0; i < categories.size(); ++i)
        if (!placed.contains(trimmedIds[i]))
            out.append(categories[i]);
    return out;
}

}  // namespace tavoro

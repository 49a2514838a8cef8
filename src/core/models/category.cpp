/*
 * Maps a category between a JSON object and its fields. The text form is made from toJson, so both
 * outputs carry the same values.
 */
#include "category.h"

#include "json_read.h"
#include "json_write.h"

namespace tavoro {

Category Category::fromJson(const QJsonObject &json)
{
    Category c;
    c.categoryId = jsonTextOr(json.value(QLatin1String("category_id")));
    c.categoryName = jsonTextOr(json.value(QLatin1String("category_name")));
    c.parentId = jsonWholeNumber(json.value(QLatin1String("parent_id")));
    return c;
}

QJsonObject Category::toJson() const
{
    return QJsonObject{{QStringLiteral("category_id"), categoryId},
                       {QStringLiteral("category_name"), categoryName},
                       {QStringLiteral("parent_id"), optionalToJson(parentId)}};
}

QByteArray Category::toJsonText() const
{
    // QJsonObject does not keep insertion order, so the order for the text is given here; keep
    // this list in step with toJson.
    static const QStringList keys{QStringLiteral("category_id"), QStringLiteral("category_name"),
                                  QStringLiteral("parent_id")};
    return writeJsonOrdered(toJson(), keys);
}

}  // namespace tavoro

/*
 * Plain text helpers that pick cast names out of loosely typed records and assemble the metadata
 * line, skipping unusable entries instead of failing.
 */
#include "tv_detail_text.h"

#include "core/models/display_labels.h"

#include <QVariantList>
#include <QVariantMap>

namespace tavoro {

QStringList tvDetailLeadingCast(const QVariant &cast)
{
    QStringList names;
    if (!cast.isValid() || cast.isNull())
        return names;
    const QVariantList records = cast.toList();
    for (const QVariant &record : records) {
        const QVariant name = record.toMap().value(QStringLiteral("name"));
        // Only a real string counts as a name; a number is skipped, not converted to text.
        const QString trimmed = name.typeId() == QMetaType::QString ? name.toString().trimmed() : QString();
        if (trimmed.isEmpty())
            continue;
        names.append(trimmed);
        if (names.size() == 3)
            break;
    }
    return names;
}

QStringList tvDetailMetadataItems(const QStringList &metadata, const QString &genres)
{
    QStringList items = metadata;
    if (const std::optional<QString> limited = limitGenreList(genres, 3))
        items.append(limited->split(QStringLiteral(", ")));
    return items;
}

QString tvDetailMetadataText(const QStringList &items)
{
    return items.join(QStringLiteral(" \u00B7 "));
}

} // namespace tavoro

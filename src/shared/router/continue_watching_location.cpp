/*
 * Turns a stored history entry into a player location. The type is settled first because it picks
 * the layout: live entries get a title and a pinned source, films and episodes an extension and a
 * resume position. Text fields pass through textField and are then encoded, or reduced to a plain
 * extension by safeExtension.
 */
#include "continue_watching_location.h"

#include "app_routes.h"
#include "player_locations.h"

#include "core/history/watch_history_store.h"
#include "core/models/loose_values.h"

#include <algorithm>

namespace tavoro {

namespace {

QString textField(const QVariantMap &entry, const QString &key)
{
    const QVariant v = entry.value(key);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A container extension is a few ASCII letters or digits; anything else is not put in a location.
QString safeExtension(const QString &raw)
{
    const QString ext = raw.trimmed();
    // The text "null" would pass the letters test, so it is excluded by name. " mkv " is trimmed
    // and kept, while "mp4?x=1" fails on its "?" and becomes "mp4".
    const bool safe = !ext.isEmpty() && ext.size() <= 8 && ext.compare(u"null", Qt::CaseInsensitive) != 0
                      && std::all_of(ext.cbegin(), ext.cend(), [](QChar c) {
                             const char16_t u = c.unicode();
                             return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
                         });
    return safe ? ext : QStringLiteral("mp4");
}

} // namespace

std::optional<QString> continueWatchingPlayerLocation(const QVariantMap &entry)
{
    const QVariant typeValue = entry.value(historyfield::type);
    // A missing or null type counts as a film, but a type that is present and empty is unknown and
    // gives nothing.
    const QString type = typeValue.isValid() && !typeValue.isNull() ? typeValue.toString() : QStringLiteral("movie");
    if (type != u"movie" && type != u"series" && type != u"live")
        return std::nullopt;
    const QString id = QString::number(readIntValue(entry.value(historyfield::id)));
    const QString title = encodeLocationComponent(textField(entry, historyfield::name));
    const QString poster = textField(entry, historyfield::poster);
    if (type == u"live") {
        QString location = playerLocation(u"live", id) + QStringLiteral("?title=") + title;
        if (!poster.isEmpty())
            location += QStringLiteral("&poster=") + encodeLocationComponent(poster);
        return location + QStringLiteral("&pinSource=1");
    }
    QString location = playerLocation(type, id) + QStringLiteral("?ext=") + safeExtension(textField(entry, historyfield::ext))
                       + QStringLiteral("&title=") + title + QStringLiteral("&poster=") + encodeLocationComponent(poster)
                       + QStringLiteral("&resume=") + QString::number(readIntValue(entry.value(historyfield::lastPositionMs)));
    // A show id below 1 means the show is not known. extFromHistory is added together with the id,
    // so a film or an episode without a show carries neither.
    if (const qint64 seriesId = readIntValue(entry.value(historyfield::seriesId)); type == u"series" && seriesId >= 1)
        location += QStringLiteral("&seriesId=") + QString::number(seriesId) + QStringLiteral("&extFromHistory=1");
    return location;
}

} // namespace tavoro

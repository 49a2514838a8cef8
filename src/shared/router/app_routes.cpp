/*
 * Builds location strings from the route constants, adding a query or path segments where a page
 * takes an argument. The offline season builder extends the series builder, so both share one
 * encoding of the key.
 */
#include "app_routes.h"

#include "framework/router_location.h"

#include <QStringList>

namespace tavoro {

bool isSettingsCategory(const QString &category)
{
    static const QStringList categories{QStringLiteral("appearance"), QStringLiteral("playback"),     QStringLiteral("catalog"),
                                        QStringLiteral("account"),    QStringLiteral("subscription"), QStringLiteral("information"),
                                        QStringLiteral("storage")};
    return categories.contains(category);
}

QString settingsLocation(const QString &category)
{
    if (category.isEmpty())
        return approutes::settings;
    return approutes::settings + QStringLiteral("?category=") + category;
}

QString pageSectionsLocation(const QString &tab)
{
    if (tab.isEmpty())
        return approutes::pageSections;
    return approutes::pageSections + QStringLiteral("?tab=") + fw::Location::encodeComponent(tab);
}

QString playerLocation(QStringView type, const QString &id)
{
    // The id goes in as it stands. With an empty id the result is the bare prefix,
    // "/player/live/", which isAcceptedRemotePlayLocation compares against.
    return QStringLiteral("/player/") + type.toString() + QLatin1Char('/') + id;
}

} // namespace tavoro

namespace tavoro {

QString offlineSeriesLocation(const QString &seriesKey)
{
    return QString(approutes::offlineLibrary) + QStringLiteral("/series/") + fw::Location::encodeComponent(seriesKey);
}

QString offlineSeasonLocation(const QString &seriesKey, std::optional<qint64> season)
{
    // Season 0 is a real number and gives "/season/0"; just a missing season gives "/season/none".
    return offlineSeriesLocation(seriesKey) + QStringLiteral("/season/") + (season ? QString::number(*season) : QStringLiteral("none"));
}

} // namespace tavoro

/*
 * Reads the player page's arguments from a matched route. Type and id come from the path, while
 * title, poster and resume position come from the extra map for offline playback and from the
 * query otherwise. The remaining values are read from the query in both cases. Numbers go through
 * wholeNumber, which gives nothing for text it cannot parse, so each caller picks its own
 * fallback.
 */
#include "player_route_arguments.h"

#include "app_redirect.h"
#include "player_locations.h"
#include "framework/router_location.h"

namespace tavoro {

namespace {

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // Empty text, "1.5" and numbers beyond qint64 fail to parse and give nothing; " 42 " gives 42
    // and a negative number is kept.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QDateTime> epochSeconds(const QString &text)
{
    const auto value = wholeNumber(text);
    // Zero and negative times count as absent, so "start=0" leaves the catch-up start unset
    // instead of meaning 1970.
    if (!value || *value <= 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*value, Qt::UTC);
}

} // namespace

PlayerRouteArguments playerRouteArguments(const fw::RouteMatch &match, const QString &defaultLiveExtension)
{
    PlayerRouteArguments a;
    const fw::Location &loc = match.location;
    a.type = match.params.value(QStringLiteral("type"));
    if (a.type.isEmpty())
        a.type = QStringLiteral("live");
    a.id = match.params.value(QStringLiteral("id"));
    if (a.id.isEmpty())
        a.id = QStringLiteral("0");
    // the router's parameters are decoded already
    a.extension = loc.queryValue(QStringLiteral("ext"));
    // The type has to be settled before this, because the fallback depends on it: the profile's
    // extension for live, "ts" for the others.
    if (a.extension.isEmpty())
        a.extension = a.type == QLatin1String("live") ? defaultLiveExtension : QStringLiteral("ts");
    a.offline = isOfflinePlaybackExtra(match.extra);
    if (a.offline) {
        a.offlineArgs = match.extra.toMap();
        a.title = a.offlineArgs.value(QStringLiteral("title")).toString();
        const QString poster = a.offlineArgs.value(QStringLiteral("poster")).toString();
        if (!poster.isEmpty())
            a.poster = poster;
        a.resumeMs = a.offlineArgs.value(QStringLiteral("resumeMs")).toLongLong();
    } else {
        a.title = loc.queryValue(QStringLiteral("title"));
        // A poster named in the query is set even when its value is empty; the offline branch
        // leaves the poster unset in that case.
        if (loc.hasQuery(QStringLiteral("poster")))
            a.poster = loc.queryValue(QStringLiteral("poster"));
        a.resumeMs = wholeNumber(loc.queryValue(QStringLiteral("resume"))).value_or(0);
    }
    const QString seriesId = loc.queryValue(QStringLiteral("seriesId")).trimmed();
    if (!seriesId.isEmpty())
        a.seriesId = wholeNumber(seriesId);
    a.pinSource = loc.queryValue(QStringLiteral("pinSource")) == QLatin1String("1");
    if (const auto source = wholeNumber(loc.queryValue(QStringLiteral("source"))))
        a.sourceIndex = int(*source);
    a.extFromHistory = loc.queryValue(QStringLiteral("extFromHistory")) == QLatin1String("1");
    const QString standings = loc.queryValue(QStringLiteral("standingsCompetition")).trimmed();
    // it ends up in a backend query: anything but a plain code is dropped here
    if (isStandingsCompetition(standings))
        a.standingsCompetition = standings;
    a.catchupStart = epochSeconds(loc.queryValue(QStringLiteral("start")));
    a.catchupStop = epochSeconds(loc.queryValue(QStringLiteral("stop")));
    a.liveLocation = loc.queryValue(QStringLiteral("live"));
    return a;
}

QVariantMap PlayerRouteArguments::toPageProperties() const
{
    // The variant holds a copy of the arguments, so the page does not depend on the lifetime of
    // this object. Storing it relies on the metatype declared in the header.
    return {{QStringLiteral("route"), QVariant::fromValue(*this)}};
}

} // namespace tavoro

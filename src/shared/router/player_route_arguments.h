// The arguments of the player page from its location "/player/:type/:id" and extra value.
// Unparsable values give defaults, never a failure.
#pragma once

#include "framework/router_routes.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tavoro {

struct PlayerRouteArguments {
    QString type{QStringLiteral("live")};
    QString id{QStringLiteral("0")};
    QString extension;
    bool offline{false};
    QVariantMap offlineArgs;
    QString title;
    std::optional<QString> poster;
    qint64 resumeMs{0};
    std::optional<qint64> seriesId;
    bool pinSource{false};
    std::optional<int> sourceIndex;
    bool extFromHistory{false};
    std::optional<QString> standingsCompetition;
    std::optional<QDateTime> catchupStart;
    std::optional<QDateTime> catchupStop;
    QString liveLocation;

    QVariantMap toPageProperties() const;
};

// defaultLiveExtension: the profile's live stream extension (used for type "live" without "ext").
PlayerRouteArguments playerRouteArguments(const fw::RouteMatch &match, const QString &defaultLiveExtension);

} // namespace tavoro

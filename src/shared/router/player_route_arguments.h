// The arguments of the player page from its location "/player/:type/:id" and extra value.
// Unparsable values give defaults, never a failure. They reach the page as one typed value
// ("route") that the page hands to its view model as it is.
#pragma once

#include "framework/router_routes.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tavoro {

struct PlayerRouteArguments {
    Q_GADGET
    // what the page shows before the player has its own state
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString title MEMBER title)
    // the competition whose table the live bar offers; empty without one
    Q_PROPERTY(QString standingsCompetition READ standingsCompetitionText)

public:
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

    QString standingsCompetitionText() const { return standingsCompetition.value_or(QString()); }

    // {"route": this}: the page's one property.
    QVariantMap toPageProperties() const;

    bool operator==(const PlayerRouteArguments &) const = default;
};

// defaultLiveExtension: the profile's live stream extension (used for type "live" without "ext").
PlayerRouteArguments playerRouteArguments(const fw::RouteMatch &match, const QString &defaultLiveExtension);

} // namespace tavoro

Q_DECLARE_METATYPE(tavoro::PlayerRouteArguments)

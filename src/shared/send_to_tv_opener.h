// Sends a player location to another device of the account: opens the send-to-TV flow over the
// window and, when the backend took the request, the send flight from the sending control (a
// snack bar instead when motion is reduced). Card menus, detail pages and the player call it.
#pragma once

#include <QRectF>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavoro {

struct SendToTvRequest {
    QString location;
    QString title;
    QString posterUrl;
    // the sending control in window coordinates; empty: none
    QRectF origin;
};

inline constexpr auto kSendToTvComponent = "Cast/SendToTvDialog.qml";
inline constexpr auto kSendToTvFlightComponent = "Cast/SendToTvFlight.qml";

// True when the backend accepted the request.
QCoro::Task<bool> openSendToTv(SendToTvRequest request);

} // namespace tavoro

#include "send_to_tv_opener.h"

#include "dialog_service.h"
#include "toast_service.h"
#include "visual_effects.h"

namespace tavoro {

QCoro::Task<bool> openSendToTv(SendToTvRequest request)
{
    const QVariantMap arguments{{QStringLiteral("location"), request.location},
                                {QStringLiteral("mediaTitle"), request.title},
                                {QStringLiteral("posterUrl"), request.posterUrl}};
    const QVariant result = co_await DialogService::instance()->open(QString::fromLatin1(kSendToTvComponent), arguments);
    const QVariantMap outcome = result.toMap();
    if (!outcome.value(QStringLiteral("sent")).toBool())
        co_return false;
    const QString message = outcome.value(QStringLiteral("message")).toString();
    if (VisualEffects::instance()->reducedMotion()) {
        ToastService::instance()->show({.text = message});
        co_return true;
    }
    const QVariantMap flight{{QStringLiteral("message"), message},
                             {QStringLiteral("mediaTitle"), request.title},
                             {QStringLiteral("posterUrl"), request.posterUrl},
                             {QStringLiteral("originRect"), request.origin}};
    // the flight runs on by itself; nobody waits for it
    [](QVariantMap args) -> QCoro::Task<> {
        co_await DialogService::instance()->open(QString::fromLatin1(kSendToTvFlightComponent), std::move(args));
    }(flight);
    co_return true;
}

} // namespace tavoro

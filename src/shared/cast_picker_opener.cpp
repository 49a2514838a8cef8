/*
 * Packs a cast request into the picker's arguments, with a negative start position raised to 0,
 * and opens the dialog without waiting for it.
 */
#include "cast_picker_opener.h"

#include "dialog_service.h"

namespace tavoro {

void openCastPicker(CastPickerRequest request)
{
    const QVariantMap arguments{{QStringLiteral("streamUrl"), request.streamUrl},
                                {QStringLiteral("mediaTitle"), request.title},
                                {QStringLiteral("posterUrl"), request.posterUrl},
                                {QStringLiteral("startPositionMs"), qMax<qint64>(0, request.startPositionMs)}};
    // The lambda captures nothing and takes the map by value, so the coroutine owns its data after
    // the temporary lambda is gone. Dropping the returned task does not stop it.
    [](QVariantMap args) -> QCoro::Task<> {
        co_await DialogService::instance()->open(QString::fromLatin1(kCastPickerComponent), std::move(args));
    }(arguments);
}

} // namespace tavoro

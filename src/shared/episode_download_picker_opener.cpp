/*
 * Wraps a typed request as the dialog's "request" argument and starts the picker without waiting
 * for it.
 */
#include "episode_download_picker_opener.h"

#include "dialog_service.h"

namespace tavoro {

QVariant episodeDownloadPickerRequest(EpisodeDownloadPickerRequest request) { return QVariant::fromValue(std::move(request)); }

void openEpisodeDownloadPicker(EpisodeDownloadPickerRequest request)
{
    const QVariantMap arguments{{QStringLiteral("request"), episodeDownloadPickerRequest(std::move(request))}};
    // Passed as a parameter, args lives in the coroutine's frame after this function returns.
    [](QVariantMap args) -> QCoro::Task<> {
        co_await DialogService::instance()->open(QString::fromLatin1(kEpisodeDownloadPickerComponent), std::move(args));
    }(arguments);
}

} // namespace tavoro

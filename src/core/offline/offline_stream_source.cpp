#include "offline_stream_source.h"

#include "core/models/credential.h"
#include "core/storage/local_storage.h"

namespace tavoro {

OfflineStreamUrlResolver buildOfflineStreamUrlResolver(fw::Ref &ref)
{
    std::weak_ptr<LocalStorage> storage = ref.watch(localStorageProvider);
    return [storage](const QString &profileId, const OfflineStreamRef &source) -> std::optional<QUrl> {
        const auto s = storage.lock();
        if (!s)
            return std::nullopt;
        const auto credential = s->getCredential(profileId);
        if (!credential)
            return std::nullopt;
        const QUrl url(credential->streamUrl(source.kind, source.streamId, source.ext));
        return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
    };
}

} // namespace tavoro

#include "poster_palette_image_source.h"

#include "framework/background_job.h"
#include "poster_disk_cache.h"

namespace tavoro {

QCoro::Task<QByteArray> PosterPaletteImageSource::imageBytes(QString url, fw::CancelToken token)
{
    if (token.isCancelled())
        throw fw::JobCancelled();
    // A file stored in an earlier run is read without a download, as the image view does, and
    // on the pool: a screen of new tiles asks for a screen of colours at once.
    if (std::optional<QByteArray> stored = co_await m_cache._readStored(url); stored && !stored->isEmpty())
        co_return *stored;
    QByteArray bytes = co_await m_cache.fetch(url);
    // The shared download is not aborted for one caller; its result is just not used.
    if (token.isCancelled())
        throw fw::JobCancelled();
    co_return bytes;
}

} // namespace tavoro

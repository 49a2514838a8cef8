#include "poster_palette_image_source.h"

#include "framework/background_job.h"
#include "poster_disk_cache.h"

#include <QFile>
#include <QFileInfo>

namespace tavoro {

QCoro::Task<QByteArray> PosterPaletteImageSource::imageBytes(QString url, fw::CancelToken token)
{
    if (token.isCancelled())
        throw fw::JobCancelled();
    // A file stored in an earlier run is read without a download, as the image view does.
    const std::optional<QString> file = co_await m_cache.fileFor(url);
    if (file && QFileInfo::exists(*file)) {
        QFile in(*file);
        if (in.open(QIODevice::ReadOnly)) {
            QByteArray bytes = in.readAll();
            if (!bytes.isEmpty())
                co_return bytes;
        }
    }
    QByteArray bytes = co_await m_cache.fetch(url);
    // The shared download is not aborted for one caller; its result is just not used.
    if (token.isCancelled())
        throw fw::JobCancelled();
    co_return bytes;
}

} // namespace tavoro

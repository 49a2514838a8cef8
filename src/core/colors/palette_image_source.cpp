#include "palette_image_source.h"

#include "framework/http_network_client.h"
#include "outside_svg.h"

#include <QBuffer>
#include <QImageReader>

namespace tavoro {

namespace {

fw::HttpClientOptions paletteHttpOptions()
{
    fw::HttpClientOptions options;
    // Artwork only: a runaway body is cut off.
    options.maxBodyBytes = qint64(20) * 1024 * 1024;
    return options;
}

} // namespace

struct NetworkPaletteImageSource::Impl {
    fw::HttpNetworkClient client{paletteHttpOptions()};
};

NetworkPaletteImageSource::NetworkPaletteImageSource() : m_impl(std::make_unique<Impl>()) {}
NetworkPaletteImageSource::~NetworkPaletteImageSource() = default;

QCoro::Task<QByteArray> NetworkPaletteImageSource::imageBytes(QString url, fw::CancelToken token)
{
    fw::HttpRequest request = fw::HttpRequest::get(QUrl(url));
    request.withCancel(std::move(token));
    QCoro::Task<fw::HttpResponse> sending = m_impl->client.send(std::move(request));
    fw::HttpResponse response = co_await std::move(sending);
    co_return response.body;
}

QImage decodeImageAtWidth(const QByteArray &bytes, int width, QImage::Format format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // compressed SVG cannot be looked into; plain SVG only when it draws from its own bytes
    const QByteArray kind = reader.format();
    if (kind == "svgz" || (kind == "svg" && !isSelfContainedSvg(bytes)))
        return {};
    const QSize size = reader.size();
    if (size.isValid() && width > 0 && size.width() > width) {
        const int height = std::max(1, int(qint64(size.height()) * width / size.width()));
        reader.setScaledSize(QSize(width, height));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (!size.isValid() && width > 0 && image.width() > width)
        image = image.scaledToWidth(width, Qt::SmoothTransformation);
    return image.convertToFormat(format);
}

} // namespace tavoro

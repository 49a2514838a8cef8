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

// The format the bytes' signature names, for the formats artwork comes in; empty for the rest.
// A reader told its format goes straight to that handler: left to find it, it asks every image
// plugin to look at the bytes first, and with the app's own plugins linked in, each such lookup
// reads all their metadata again (a third of a logo's decode).
QByteArray signedFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    return {};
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
    QImageReader reader(&buffer, signedFormat(bytes));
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

// What colour extraction needs of the poster disk cache: the encoded bytes of an image URL,
// from the cache when it has them, else downloaded (and kept). The application gives its poster
// cache's (PosterPaletteImageSource); without one, NetworkPaletteImageSource downloads every time.
#pragma once

#include "framework/cancel_token.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavoro {

class PaletteImageSource {
public:
    virtual ~PaletteImageSource() = default;
    // Throws on failure; honours the token where it can.
    virtual QCoro::Task<QByteArray> imageBytes(QString url, fw::CancelToken token) = 0;
};

class NetworkPaletteImageSource final : public PaletteImageSource {
public:
    NetworkPaletteImageSource();
    ~NetworkPaletteImageSource() override;
    QCoro::Task<QByteArray> imageBytes(QString url, fw::CancelToken token) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Decodes the first frame at the given width (height in proportion, never enlarged) to
// premultiplied RGBA8888, or the format asked for. A null image when the bytes do not decode,
// and for SVG that reaches outside its own bytes.
QImage decodeImageAtWidth(const QByteArray &bytes, int width,
                          QImage::Format format = QImage::Format_RGBA8888_Premultiplied);

} // namespace tavoro

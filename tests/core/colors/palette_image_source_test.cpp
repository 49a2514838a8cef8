/*
 * Runs decodeImageAtWidth over pictures encoded in memory and over handwritten byte strings, then
 * checks the size and a few pixels, or that the image is null.
 */
#include "core/colors/palette_image_source.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// The result of save() is not looked at: a format without a writer gives empty bytes, which the
// caller has to check.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// left half red, right half blue
QImage halves()
{
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

// The tolerance, at most 23 per channel, leaves room for lossy JPEG and WebP.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

// Formats known by their signature go to their reader directly, the rest are still recognised
// from their content; either way the picture comes out the same.
TEST(DecodeImageAtWidth, EachFormatDecodesToTheWidthAsked)
{
    for (const char *format : {"png", "jpeg", "webp", "bmp", "ppm"}) {
        SCOPED_TRACE(format);
        const QByteArray bytes = encoded(halves(), format);
        ASSERT_FALSE(bytes.isEmpty());
        const QImage image = decodeImageAtWidth(bytes, 32);
        // 64 x 32 halved to the asked width of 32 gives a height of 16.
        ASSERT_EQ(image.size(), QSize(32, 16));
        // The samples at x = 4 and x = 28 stay clear of the seam at x = 16, where scaling and
        // compression mix red and blue.
        EXPECT_TRUE(near(image.pixelColor(4, 8), Qt::red));
        EXPECT_TRUE(near(image.pixelColor(28, 8), Qt::blue));
    }
    // a one-pixel red GIF, never enlarged
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                         35);
    // The length is passed explicitly because the data contains zero bytes, where a plain C string
    // would end.
    const QImage pixel = decodeImageAtWidth(gif, 32);
    ASSERT_EQ(pixel.size(), QSize(1, 1));
    EXPECT_EQ(pixel.pixelColor(0, 0), QColor(Qt::red));
}

TEST(DecodeImageAtWidth, ASignatureOverBrokenBytesGivesNoImage)
{
    for (const QByteArray &bytes : {QByteArray("\x89PNG\r\n\x1a\n-not-a-png"), QByteArray("\xff\xd8\xff-not-a-jpeg"),
                                    QByteArray("GIF89a"), QByteArray("RIFF\x10\x00\x00\x00WEBPjunk", 16)}) {
        // The bytes are traced as hex since they are partly unprintable.
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_TRUE(decodeImageAtWidth(bytes, 32).isNull());
    }
}

} // namespace
} // namespace tavoro

// The app's engine takes the colours of artwork from the poster cache its pictures come from: a
// logo shown with its tint is downloaded once, not once for the picture and again for its colour.
#include "app/app_entry.h"
#include "core/caches/poster_disk_cache.h"
#include "core/colors/color_extractor.h"
#include "core/colors/palette_image_source.h"
#include "fake_server.h"
#include "framework/cells.h"
#include "test_support.h"

#include <QBuffer>
#include <QImage>
#include <QQmlEngine>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeServer;
using tavoro::testing::runTask;

namespace {

QByteArray redLogo()
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(QColor(QStringLiteral("#d42a2a")));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

TEST(AppColourSource, ALogoShownWithItsTintIsDownloadedOnce)
{
    FakeServer server;
    server.route("GET", "/logo.png", FakeReply::bytes(redLogo(), "image/png"));
    const QString url = server.url("/logo.png").toString();
    ColorExtractor::resetForTests();
    QQmlEngine engine;
    fw::ProviderContainer cells;
    prepareEngine(engine, cells);

    // the picture, as the grid's image provider has it, then its colour
    EXPECT_FALSE(runTask(PosterDiskCache::instance().fetch(url)).isEmpty());
    const std::optional<QColor> colour = runTask(ColorExtractor::fromLiveLogoUrl(url));
    ASSERT_TRUE(colour.has_value());
    EXPECT_GT(colour->red(), colour->blue());
    EXPECT_EQ(server.requestCount(), 1) << "the colour is taken from the cached picture";

    ColorExtractor::setImageSource(std::make_shared<NetworkPaletteImageSource>());
    ColorExtractor::resetForTests();
}

} // namespace

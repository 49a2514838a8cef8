#include "shared/poster_image_provider.h"

#include "core/caches/poster_disk_cache.h"
#include "core/colors/palette_image_source.h"
#include "fake_server.h"
#include "framework/clock.h"
#include "framework/worker_pool.h"
#include "test_support.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextureFactory>

#include <gtest/gtest.h>

#include <memory>

using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeServer;

namespace {

QByteArray posterPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Artwork with every alpha and colour mix, so premultiplying shows in the pixels.
QByteArray artwork(const char *format, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 7 + y) % 256, (x * 3 + y * 5) % 256, (y * 11) % 256, (x + y * 13) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class PosterImages : public ::testing::Test {
protected:
    // The image the views' cache keeps for the response, as Qt Quick's texture factory holds it.
    QImage viewImage(const QString &url, QSize box)
    {
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(tavoro::PosterImageProvider::idFor(url), box));
        bool done = false;
        QObject::connect(response.get(), &QQuickImageResponse::finished, [&] { done = true; });
        tavoro::testing::waitUntil([&] { return done; });
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        return factory ? factory->image() : QImage();
    }
    // Waits for the response; returns its image size, or an invalid size on failure.
    QSize request(const QString &url, int width) { return request(url, QSize(width, 0)); }
    QSize request(const QString &url, QSize box)
    {
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(tavoro::PosterImageProvider::idFor(url), box));
        bool done = false;
        QObject::connect(response.get(), &QQuickImageResponse::finished, [&] { done = true; });
        tavoro::testing::waitUntil([&] { return done; });
        EXPECT_TRUE(done);
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        return factory ? factory->textureSize() : QSize();
    }

    tavoro::testing::TempDir dir;
    FakeServer server;
    tavoro::fw::WorkerPool pool{1};
    tavoro::PosterDiskCache cache{tavoro::PosterDiskCache::Options{dir.path(), std::nullopt, &pool}};
    tavoro::fw::FakeClock clock;
    tavoro::PosterImageProvider provider{&cache, &clock};
};

} // namespace

TEST_F(PosterImages, OnlyWebAddressesAreLoaded)
{
    for (const QString &url : {QStringLiteral("file:///etc/passwd"), QStringLiteral("qrc:/TavoroTV/Shared/x.png"),
                               QStringLiteral("data:image/png;base64,AAAA"), QString()}) {
        EXPECT_FALSE(request(url, 100).isValid()) << url.toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(tavoro::isLoadablePosterUrl(QStringLiteral(" HTTPS://x/y.jpg")));
}

TEST_F(PosterImages, DecodedAtTheDrawnWidthAndKeptInMemory)
{
    server.route("GET", "/p.png", FakeReply::bytes(posterPng(600, 900), "image/png"));
    const QString url = server.url("/p.png").toString();
    EXPECT_EQ(request(url, 200), QSize(200, 300));
    EXPECT_EQ(request(url, 200), QSize(200, 300));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(provider.decodeCount(), 1);
    // a wider request than the artwork decodes it at its own size, from the disk cache
    EXPECT_EQ(request(url, 4000), QSize(600, 900));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(PosterImages, AFailedPosterIsAskedForOncePerPeriod)
{
    server.route("GET", "/missing.jpg", FakeReply::error(404));
    const QString url = server.url("/missing.jpg").toString();
    EXPECT_FALSE(request(url, 100).isValid());
    EXPECT_FALSE(request(url, 100).isValid());
    EXPECT_EQ(server.requestCount(), 1);
    clock.advance(tavoro::posterimages::kFailureMemory);
    EXPECT_FALSE(request(url, 100).isValid());
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(PosterImages, DecodedImagesStayWithinTheByteLimit)
{
    for (const char *path : {"/a.png", "/b.png", "/c.png"})
        server.route("GET", path, FakeReply::bytes(posterPng(200, 300), "image/png"));
    // one decoded poster is 200 x 300 x 4 bytes (234 KiB): two fit
    provider.setByteLimit(500 * 1024);
    EXPECT_EQ(provider.byteLimit(), 500 * 1024);
    for (const char *path : {"/a.png", "/b.png", "/c.png"})
        EXPECT_EQ(request(server.url(path).toString(), 200), QSize(200, 300));
    EXPECT_EQ(provider.decodeCount(), 3);
    request(server.url("/c.png").toString(), 200);
    EXPECT_EQ(provider.decodeCount(), 3);
    // the oldest was let go: decoded again, from the disk cache
    request(server.url("/a.png").toString(), 200);
    EXPECT_EQ(provider.decodeCount(), 4);
    EXPECT_EQ(server.requestCount(), 3);
}

// A picture its view gave up before it came (a tile scrolled away) is neither fetched nor kept:
// the response still finishes, for Qt to delete it, and a later request loads it.
TEST_F(PosterImages, AGivenUpPictureIsNeitherFetchedNorKept)
{
    server.route("GET", "/logo.png", FakeReply::bytes(posterPng(60, 40), "image/png"));
    const QString url = server.url("/logo.png").toString();
    std::unique_ptr<QQuickImageResponse> response(
        provider.requestImageResponse(tavoro::PosterImageProvider::idFor(url), QSize(60, 40)));
    bool done = false;
    QObject::connect(response.get(), &QQuickImageResponse::finished, [&] { done = true; });
    response->cancel();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return done; }));
    std::unique_ptr<QQuickTextureFactory> none(response->textureFactory());
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(provider.fetchCount(), 0);
    EXPECT_EQ(provider.decodeCount(), 0);
    // nothing was remembered as failed either
    EXPECT_EQ(request(url, QSize(60, 40)), QSize(60, 40));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(PosterImages, ALogoIsDecodedWithinItsBox)
{
    server.route("GET", "/logo.png", FakeReply::bytes(posterPng(600, 900), "image/png"));
    const QString url = server.url("/logo.png").toString();
    EXPECT_EQ(request(url, QSize(192, 108)), QSize(72, 108));
    EXPECT_EQ(request(url, QSize(192, 0)), QSize(192, 288));
    EXPECT_EQ(server.requestCount(), 1);
}

// The views' image cache shares the pixels of the decoded poster kept here instead of holding a
// converted copy of each, and the pixels are those the converted copy had.
TEST_F(PosterImages, TheViewsShareTheDecodedPixelsUnchanged)
{
    const struct {
        const char *path;
        QByteArray bytes;
        QSize box;
    } cases[] = {
        {"/alpha.png", artwork("PNG", 300, 450), QSize(200, 0)},
        {"/photo.jpg", artwork("JPG", 300, 450), QSize(200, 0)},
        {"/logo.png", artwork("PNG", 600, 300), QSize(192, 72)},
        {"/small.png", artwork("PNG", 90, 60), QSize(200, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        server.route("GET", c.path, FakeReply::bytes(c.bytes, "image/png"));
        const QString url = server.url(c.path).toString();
        const QImage first = viewImage(url, c.box);
        const QImage second = viewImage(url, c.box);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.constBits(), second.constBits());
        // as the image was before: decoded to premultiplied RGBA, fitted, then converted by Qt
        QImage before = tavoro::decodeImageAtWidth(c.bytes, c.box.width());
        if (c.box.height() > 0 && before.height() > c.box.height())
            before = before.scaledToHeight(c.box.height(), Qt::SmoothTransformation);
        before = before.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(first.format(), before.format());
        EXPECT_TRUE(first == before);
    }
}


// An engine closed while its posters still load (a window test's end, the app's): the answers
// that come after it are dropped with their responses, which nobody else would delete, and
// nothing is delivered to the engine's image reader, gone with it.
TEST(PosterImagesOfAnEngine, AnswersAfterTheEngineWentAreDroppedWithTheirResponses)
{
    tavoro::testing::TempDir dir;
    FakeServer server;
    server.route("GET", "/slow.png", FakeReply::bytes(posterPng(60, 90), "image/png").withDelay(std::chrono::milliseconds(500)));
    tavoro::fw::WorkerPool pool{1};
    tavoro::PosterDiskCache cache{tavoro::PosterDiskCache::Options{dir.path(), std::nullopt, &pool}};
    tavoro::fw::FakeClock clock;
    const int before = tavoro::PosterImageProvider::liveResponses();
    {
        QQmlEngine engine;
        auto *provider = new tavoro::PosterImageProvider(&cache, &clock);
        provider->watchEngine(engine);
        engine.addImageProvider(QStringLiteral("poster"), provider);
        QQmlComponent component(&engine);
        const QString source = QStringLiteral("image://poster/") + tavoro::PosterImageProvider::idFor(server.url("/slow.png").toString());
        component.setData(QStringLiteral("import QtQuick\nImage { asynchronous: true; sourceSize.width: 60; source: \"%1\" }")
                              .arg(source)
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> image(component.create());
        ASSERT_NE(image, nullptr) << component.errorString().toStdString();
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return server.requestCount() == 1; }));
        EXPECT_EQ(tavoro::PosterImageProvider::liveResponses(), before + 1);
    }
    // the answer comes now
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return tavoro::PosterImageProvider::liveResponses() == before; },
                                           std::chrono::seconds(5)));
}

#include "core/colors/color_extractor.h"
#include "shared/live_channel_tiles.h"
#include "test_support.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

TEST(LiveLogoDecode, FiniteSidesScaleByThePixelRatioWithinLimits)
{
    constexpr qreal inf = std::numeric_limits<qreal>::infinity();
    struct Case {
        qreal w, h, ratio;
        QSize expected;
    };
    const Case cases[] = {
        {inf, inf, 2, QSize(0, 0)},        // unbounded: full size
        {96, 54, 2, QSize(192, 108)},
        {96.2, inf, 1.5, QSize(145, 0)},   // rounded up; no height target
        {3000, 10, 2, QSize(4096, 20)},
        {0.1, 0.1, 1, QSize(1, 1)},
        {0, -5, 2, QSize(0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tavoro::fittedLogoDecodeSize(c.w, c.h, c.ratio), c.expected) << c.w << "x" << c.h << "@" << c.ratio;
}

TEST(LiveLogoTint, EmptyLogoHasNoTintAndNeedsNoCells)
{
    tavoro::LiveLogoTint tint; // no app container in this test
    tint.setUrl(QString());
    EXPECT_FALSE(tint.hasTint());
    tint.setUrl(QStringLiteral("http://logos/x.png"));
    EXPECT_FALSE(tint.hasTint());
}

namespace {

// Every logo one red picture; the gated ones wait until their fetch is given up or let go.
class HeldLogos final : public tavoro::PaletteImageSource {
public:
    QCoro::Task<QByteArray> imageBytes(QString url, tavoro::fw::CancelToken token) override
    {
        calls.append(url);
        while (gated.contains(url) && !token.isCancelled())
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (token.isCancelled())
            cancelled.append(url);
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(QColor(220, 30, 30));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        co_return png;
    }
    QStringList calls;
    QStringList cancelled;
    QSet<QString> gated;
};

} // namespace

// A tile that takes another channel drops its last logo's colour: the fetch waiting for it is
// given up, and the new logo's colour still comes.
TEST(LiveLogoTint, ATileMovedToAnotherLogoGivesUpTheColourItWasWaitingFor)
{
    using tavoro::ColorExtractor;
    ColorExtractor::resetForTests();
    auto source = std::make_shared<HeldLogos>();
    ColorExtractor::setImageSource(source);
    ColorExtractor::setMaxDecodeJobs(1);
    const QString busy = QStringLiteral("http://logos/busy.png");
    const QString left = QStringLiteral("http://logos/left.png");
    const QString shown = QStringLiteral("http://logos/shown.png");
    source->gated = {busy, left};
    {
        tavoro::fw::ProviderContainer container;
        tavoro::LiveLogoTint first(container), tile(container);
        first.setUrl(busy); // holds the one decode slot
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return source->calls.size() == 1; }));
        tile.setUrl(left);
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return ColorExtractor::waitingJobs() == 1; }));
        tile.setUrl(shown); // scrolled on: another channel
        first.setUrl(QString()); // and the first tile empty: its running fetch is given up too
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return tile.hasTint() && !source->cancelled.isEmpty(); },
                                               std::chrono::seconds(10)));
        EXPECT_EQ(source->calls, (QStringList{busy, shown}));
        EXPECT_EQ(source->cancelled, QStringList{busy});
        EXPECT_FALSE(ColorExtractor::peekLiveLogo(left));
        EXPECT_FALSE(ColorExtractor::peekLiveLogo(busy));
        EXPECT_FALSE(first.hasTint());
    }
    ColorExtractor::resetForTests();
    ColorExtractor::setImageSource(nullptr);
}

// The poster provider's address of a logo is made in C++ as the grid's bindings made it with the
// script's encodeURIComponent: another encoding is another address, and the logo would not load.
TEST(LiveLogoSource, TheAddressIsEncodedAsTheScriptEncodesAUriComponent)
{
    QJSEngine engine;
    const QJSValue encode = engine.evaluate(QStringLiteral("(function(u) { return encodeURIComponent(u) })"));
    const QString logos[] = {
        QStringLiteral("http://127.0.0.1:8080/logos/1.png"),
        QStringLiteral("https://cdn.example/a b/logo (HD)!.png?size=*&v='2'"),
        QStringLiteral("http://example/%20already%2Fencoded~_.-"),
        QStringLiteral("http://example/قناة/شعار.png#x"),
        QStringLiteral("file:///home/user/Logos/chaîne.svg"),
    };
    for (const QString &logo : logos) {
        const QString scripted = QStringLiteral("image://poster/") + encode.call({logo}).toString();
        EXPECT_EQ(tavoro::liveLogoImageSource(logo), QUrl(scripted)) << logo.toStdString();
        EXPECT_EQ(tavoro::liveLogoImageSource(logo).toString(), QUrl(scripted).toString()) << logo.toStdString();
    }
    EXPECT_TRUE(tavoro::liveLogoImageSource(QString()).isEmpty());
}

// The image gets no address while its box has no size, the decode size of the box once it has
// one, and the address of the tint it follows as that tint takes other logos.
TEST(LiveLogoSource, AnImageTakesTheLogoOfItsSizedBoxAndOfTheTintItFollows)
{
    QQuickItem box;
    QObject image; // the Image's two properties, as dynamic ones
    tavoro::LiveLogoSource source;
    source.setBox(&box);
    source.setImage(&image);
    source.setUrl(QStringLiteral("http://logos/own.png"));
    EXPECT_TRUE(source.hasUrl());
    EXPECT_TRUE(image.property("source").toUrl().isEmpty()) << "a box with no size shows nothing";

    box.setSize(QSizeF(96.4, 54));
    EXPECT_EQ(image.property("source").toUrl(), tavoro::liveLogoImageSource(QStringLiteral("http://logos/own.png")));
    EXPECT_EQ(image.property("sourceSize").toSize(), tavoro::fittedLogoDecodeSize(96.4, 54, qGuiApp->primaryScreen()->devicePixelRatio()));

    tavoro::LiveLogoTint tint;
    tint.setUrl(QStringLiteral("http://logos/tinted.png"));
    int urlChanges = 0, hasUrlChanges = 0;
    QObject::connect(&source, &tavoro::LiveLogoSource::urlChanged, [&] { ++urlChanges; });
    QObject::connect(&source, &tavoro::LiveLogoSource::hasUrlChanged, [&] { ++hasUrlChanges; });
    source.setFollows(&tint);
    EXPECT_EQ(source.url(), QStringLiteral("http://logos/tinted.png"));
    EXPECT_EQ(image.property("source").toUrl(), tavoro::liveLogoImageSource(QStringLiteral("http://logos/tinted.png")));
    tint.setUrl(QStringLiteral("http://logos/next.png"));
    EXPECT_EQ(image.property("source").toUrl(), tavoro::liveLogoImageSource(QStringLiteral("http://logos/next.png")));
    tint.setUrl(QString());
    EXPECT_FALSE(source.hasUrl());
    EXPECT_TRUE(image.property("source").toUrl().isEmpty());
    EXPECT_EQ(urlChanges, 3);
    EXPECT_EQ(hasUrlChanges, 1);
    // its own address again once it follows none
    source.setFollows(nullptr);
    EXPECT_EQ(image.property("source").toUrl(), tavoro::liveLogoImageSource(QStringLiteral("http://logos/own.png")));
}

// Whether the logo is on its way or failed is read from the Image the source feeds: the tile's
// placeholder shows on a failure and its steadiness waits for the load.
TEST(LiveLogoSource, TheImagesFailureIsReadFromTheImage)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // no poster provider in this engine: every logo address fails
    component.setData("import QtQuick\nImage { asynchronous: false }", QUrl());
    std::unique_ptr<QObject> image(component.create());
    ASSERT_TRUE(image) << qPrintable(component.errorString());
    QQuickItem box;
    box.setSize(QSizeF(96, 54));
    tavoro::LiveLogoSource source;
    int changes = 0;
    QObject::connect(&source, &tavoro::LiveLogoSource::imageStatusChanged, [&] { ++changes; });
    source.setBox(&box);
    source.setImage(image.get());
    EXPECT_FALSE(source.failed());
    source.setUrl(QStringLiteral("http://logos/missing.png"));
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return source.failed(); }));
    EXPECT_FALSE(source.loading());
    source.setUrl(QString());
    EXPECT_FALSE(source.failed()) << "no address: nothing failed";
    EXPECT_GE(changes, 2);
}

/*
 * Tests which SVG bytes are accepted for drawing. The first test passes small fragments to
 * isSelfContainedSvg, wrapped into a full document by svgDrawing, and compares the verdict with a
 * table. The second goes through decodeImageAtWidth with a real picture on disk and ends with a
 * drawing that must still decode.
 */
#include "core/colors/outside_svg.h"
#include "core/colors/palette_image_source.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Declares the xlink prefix so that fragments using xlink:href are well-formed; otherwise a
// namespace-aware parser could refuse them for that reason and hide the one under test.
QByteArray svgDrawing(const QString &inner)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">%1</svg>")
        .arg(inner)
        .toUtf8();
}

TEST(OutsideSvg, ReferencesOutOfTheDocumentAreRefused)
{
    struct Case {
        const char *inner;
        bool selfContained;
    };
    // The accepted cases refer to nothing or to an id in the same document, as url(#g) and #c do.
    // An embedded data: picture is refused too, although it names no outside file, and so is a
    // url() with a blank and a quote before the address.
    const Case cases[] = {
        {"<rect width=\"32\" height=\"32\" fill=\"#E10600\"/>", true},
        {"<defs><linearGradient id=\"g\"><stop offset=\"0\"/></linearGradient></defs><rect fill=\"url(#g)\" width=\"9\" height=\"9\"/>", true},
        {"<defs><circle id=\"c\" r=\"4\"/></defs><use xlink:href=\"#c\"/>", true},
        {"<image xlink:href=\"file:///etc/hostname\" width=\"32\" height=\"32\"/>", false},
        {"<image href=\"/tmp/secret.png\" width=\"32\" height=\"32\"/>", false},
        {"<image xlink:href=\"secret.png\" width=\"32\" height=\"32\"/>", false},
        {"<image xlink:href=\"data:image/png;base64,iVBORw0KGgo=\" width=\"32\" height=\"32\"/>", false},
        {"<use xlink:href=\"other.svg#c\"/>", false},
        {"<rect fill=\"url(file:///tmp/x.svg#g)\" width=\"9\" height=\"9\"/>", false},
        {"<style>@import url(/tmp/x.css);</style>", false},
        {"<rect style=\"fill:url( 'http://example.org/p.svg#g')\" width=\"9\" height=\"9\"/>", false},
        {"<script>alert(1)</script>", false},
        {"<foreignObject><div/></foreignObject>", false},
        {"<a href=\"javascript:alert(1)\"><rect width=\"9\" height=\"9\"/></a>", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSelfContainedSvg(svgDrawing(QString::fromUtf8(c.inner))), c.selfContained) << c.inner;
    // Passed without the wrapper because these concern the document as a whole: an external entity
    // in the DOCTYPE, text cut off inside a tag, and no XML at all.
    EXPECT_FALSE(isSelfContainedSvg("<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><svg>&x;</svg>"));
    EXPECT_FALSE(isSelfContainedSvg("<svg><rect"));
    EXPECT_FALSE(isSelfContainedSvg("not svg at all"));
    // XML names are case-sensitive: a "sVg" element is no drawing
    EXPECT_FALSE(isSelfContainedSvg("<sVg ns=\"http\" w=\"8\" fil=\"#E99\"/>"));
}

// Qt's renderer would draw the local file into the picture.
TEST(OutsideSvg, AnSvgDrawingALocalFileIsNotDecoded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString path = dir.filePath("local.png");
    ASSERT_TRUE(red.save(path));
    const QByteArray leaking = svgDrawing(QStringLiteral("<image xlink:href=\"file://%1\" width=\"32\" height=\"32\"/>").arg(path));
    EXPECT_TRUE(decodeImageAtWidth(leaking, 32).isNull());
    const QByteArray absolute = svgDrawing(QStringLiteral("<image xlink:href=\"%1\" width=\"32\" height=\"32\"/>").arg(path));
    EXPECT_TRUE(decodeImageAtWidth(absolute, 32).isNull());

    // The counterpart to the two refusals: without it, a decoder that rejected every SVG would
    // pass this test.
    const QImage own = decodeImageAtWidth(svgDrawing(QStringLiteral("<rect width=\"32\" height=\"32\" fill=\"#0000FF\"/>")), 32);
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(own.pixelColor(16, 16), QColor(Qt::blue));
}

} // namespace

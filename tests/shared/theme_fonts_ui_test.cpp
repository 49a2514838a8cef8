#include "shared/theme_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QRawFont>
#include <QResource>

#include <gtest/gtest.h>

namespace {

const QString kThemeFontFolder = QStringLiteral(":/TavoroTV/Shared/fonts");

} // namespace

TEST(ThemeFonts, ResourcesHoldEveryFontUncompressed)
{
    // registration reads fonts in place only when rcc left them as they are
    const QStringList files = QDir(kThemeFontFolder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 6) << files.join(u',').toStdString();
    for (const QString &file : files) {
        const QResource resource(kThemeFontFolder + u'/' + file);
        ASSERT_TRUE(resource.isValid()) << file.toStdString();
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression) << file.toStdString();
        EXPECT_GT(resource.size(), 100000) << file.toStdString();
    }
}

TEST(ThemeFonts, RegisteredFontsDrawTheirGlyphsAtEachWeight)
{
    ASSERT_TRUE(tavoro::registerThemeFonts());
    ASSERT_TRUE(tavoro::registerThemeFonts());
    const QStringList families = QFontDatabase::families();
    ASSERT_TRUE(families.contains(QStringLiteral("Inter"))) << families.join(u',').toStdString();
    for (const int weight : {400, 500, 600, 700, 800}) {
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(20);
        font.setWeight(QFont::Weight(weight));
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Inter")) << weight;
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid()) << weight;
        EXPECT_EQ(raw.weight(), weight);
        const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("Home"));
        ASSERT_EQ(glyphs.size(), 4);
        for (const quint32 glyph : glyphs) {
            EXPECT_NE(glyph, 0u) << weight;
            EXPECT_FALSE(raw.pathForGlyph(glyph).isEmpty()) << weight;
        }
    }
}

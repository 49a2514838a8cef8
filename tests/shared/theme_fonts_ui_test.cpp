#include "shared/app_theme.h"
#include "shared/theme_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QRawFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <QResource>

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(ThemeFonts, TheIconFontDrawsItsLigatures)
{
    ASSERT_TRUE(tavoro::registerThemeFonts());
    QFont font(QString::fromLatin1(tavoro::kThemeIconFontFamily));
    font.setPixelSize(24);
    ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(tavoro::kThemeIconFontFamily));
    // a name the icon font shapes into one glyph
    QTextLayout layout(QStringLiteral("favorite_border"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_EQ(runs.size(), 1);
    ASSERT_EQ(runs.front().glyphIndexes().size(), 1);
    EXPECT_FALSE(runs.front().rawFont().pathForGlyph(runs.front().glyphIndexes().front()).isEmpty());
}

// The faces are opened for the UI thread a few at a time between turns of the event loop, each
// once, and a second call starts nothing again.
TEST(ThemeFonts, TheWarmUpLaysOutEveryFaceInShortTurnsOfTheLoop)
{
    ASSERT_TRUE(tavoro::registerThemeFonts());
    tavoro::warmUpThemeFonts();
    EXPECT_EQ(tavoro::themeFontsWarmed(), 0);
    const int faces = tavoro::themeFontsToWarm();
    ASSERT_GT(faces, 40);
    int turns = 0;
    int largestStep = 0;
    QElapsedTimer clock;
    clock.start();
    for (int last = 0; tavoro::themeFontsWarmed() < faces && clock.elapsed() < 20000;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const int now = tavoro::themeFontsWarmed();
        if (now != last)
            ++turns;
        largestStep = std::max(largestStep, now - last);
        last = now;
    }
    EXPECT_EQ(tavoro::themeFontsWarmed(), faces);
    EXPECT_GT(turns, 3);
    EXPECT_LT(largestStep, faces / 2);
    tavoro::warmUpThemeFonts();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(tavoro::themeFontsWarmed(), faces);
}

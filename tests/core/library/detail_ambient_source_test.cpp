// The picture a detail page takes its colour from: backdrop before poster, web URLs only, TMDB
// art at the palette size, and a choice that moves only towards TMDB art or a backdrop.
#include "core/library/detail_ambient_source.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

const QString kTmdbBackdrop = QStringLiteral("https://image.tmdb.org/t/p/original/back.jpg");
const QString kTmdbBackdropPalette = QStringLiteral("https://image.tmdb.org/t/p/w500/back.jpg");
const QString kTmdbPoster = QStringLiteral("https://image.tmdb.org/t/p/w342/post.jpg");
const QString kTmdbPosterPalette = QStringLiteral("https://image.tmdb.org/t/p/w500/post.jpg");
const QString kPanelPoster = QStringLiteral("http://panel.example/icons/7.jpg");
const QString kPanelBackdrop = QStringLiteral("http://panel.example/backs/7.jpg");

} // namespace

TEST(DetailPaletteArtUrl, TakesTheFirstWebUrlInTheAskedOrder)
{
    struct Case {
        std::optional<QString> backdrop;
        std::optional<QString> poster;
        bool fromBackdrop;
        QString expected;
    };
    const std::vector<Case> cases{
        {kTmdbBackdrop, kPanelPoster, true, kTmdbBackdropPalette},
        {kTmdbBackdrop, kPanelPoster, false, kPanelPoster},
        {QStringLiteral("  ") + kPanelBackdrop + QStringLiteral(" "), std::nullopt, false, kPanelBackdrop},
        {QStringLiteral("file:///etc/passwd"), kTmdbPoster, true, kTmdbPosterPalette},
        {QStringLiteral(""), QStringLiteral("data:image/png;base64,AA"), true, QString()},
        {std::nullopt, std::nullopt, true, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detailPaletteArtUrl(c.backdrop, c.poster, c.fromBackdrop), c.expected)
            << c.backdrop.value_or("-").toStdString() << " " << c.poster.value_or("-").toStdString();
}

TEST(DetailAmbientSource, KeepsItsChoiceExceptForTmdbArtOrABackdrop)
{
    DetailAmbientSource source;
    EXPECT_EQ(source.resolve(std::nullopt, std::nullopt), QString());
    // the panel's poster first, then its backdrop takes over
    EXPECT_EQ(source.resolve(std::nullopt, kPanelPoster), kPanelPoster);
    EXPECT_EQ(source.resolve(kPanelBackdrop, kPanelPoster), kPanelBackdrop);
    // another panel picture does not move it; TMDB art does, once
    EXPECT_EQ(source.resolve(QStringLiteral("http://panel.example/backs/8.jpg"), kPanelPoster), kPanelBackdrop);
    EXPECT_EQ(source.resolve(kTmdbBackdrop, kTmdbPoster), kTmdbBackdropPalette);
    EXPECT_EQ(source.resolve(QStringLiteral("https://image.tmdb.org/t/p/original/other.jpg"), kTmdbPoster), kTmdbBackdropPalette);
    // art that goes away leaves the remembered picture
    EXPECT_EQ(source.resolve(std::nullopt, std::nullopt), kTmdbBackdropPalette);

    source.reset();
    EXPECT_EQ(source.resolve(std::nullopt, kTmdbPoster), kTmdbPosterPalette);
    // a TMDB poster gives way to a backdrop, even the panel's
    EXPECT_EQ(source.resolve(kPanelBackdrop, kTmdbPoster), kPanelBackdrop);
    // without backdrop tinting the poster stays first
    source.reset();
    EXPECT_EQ(source.resolve(kPanelBackdrop, kPanelPoster, false), kPanelPoster);
}

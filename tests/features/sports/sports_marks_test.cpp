// What the sports screens hand their images and marks: outside addresses only as web images
// through the poster source, Formula 1 badges that are never empty, the team colours of the
// championship lines, and the app's emblems recoloured to one ink.
#include "app_localizations.h"
#include "features/sports/formula1_standings_map.h"
#include "features/sports/sports_ink_image.h"
#include "features/sports/sports_marks_bridge.h"
#include "l10n/language_controller.h"

#include <QColor>
#include <QFile>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

TEST(SportsImageSource, OutsideAddressesBecomeWebImagesOrNothing)
{
    struct Case {
        const char *address;
        // Null is turned into QString() below. QString compares null and empty as equal, so either
        // counts as no image.
        const char *source; // null: no image
    };
    const Case cases[] = {
        {"https://cdn.example.org/crests/86.svg", "image://poster/https%3A%2F%2Fcdn.example.org%2Fcrests%2F86.svg"},
        {" http://cdn.example.org/a.png ", "image://poster/http%3A%2F%2Fcdn.example.org%2Fa.png"},
        {"qrc:/TavoroTV/Sports/assets/icons/competitions/nba.svg", "qrc:/TavoroTV/Sports/assets/icons/competitions/nba.svg"},
        {"image://poster/https%3A%2F%2Fcdn.example.org%2Fa.png", "image://poster/https%3A%2F%2Fcdn.example.org%2Fa.png"},
        {"file:///etc/passwd", nullptr},
        {"file:/home/user/.ssh/id.png", nullptr},
        {"/home/user/picture.png", nullptr},
        {"data:image/svg+xml;base64,PHN2Zz48aW1hZ2UgaHJlZj0iZmlsZTovLy9ldGMiLz48L3N2Zz4=", nullptr},
        {"javascript:alert(1)", nullptr},
        {"qrc:/TavoroTV/Shared/assets/branding/tavoro-tv-icon.svg", nullptr},
        {"qrc:/TavoroTV/Sports/assets/../../Shared/x.svg", nullptr},
        {"image://other/x", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sportsImageSource(QString::fromUtf8(c.address)), c.source ? QString::fromUtf8(c.source) : QString()) << c.address;
}

TEST(Formula1TeamBadge, EveryTeamDrawsAMarkOrALetter)
{
    for (const char *team : {"Oracle Red Bull Racing", "Visa Cash App RB F1 Team", "MoneyGram Haas F1 Team", "Scuderia Ferrari HP", "Cadillac F1 Team"}) {
        const QVariantMap badge = SportsMarks::teamBadge(QString::fromUtf8(team));
        ASSERT_TRUE(badge.value("known").toBool()) << team;
        // Dropping the three letters "qrc" turns "qrc:/..." into ":/...", the form in which QFile
        // finds resources.
        const QString logo = badge.value("logo").toString();
        // the mark is one of ours, shipped with the app
        EXPECT_TRUE(QFile::exists(logo.mid(3))) << team << " " << qPrintable(logo);
        // Alpha 0 is how a team without a colour is marked, as the Kick Sauber line in the
        // standings test expects.
        EXPECT_NE(badge.value("darkColour").value<QColor>().alpha(), 0) << team;
        EXPECT_FALSE(badge.value("letter").toString().isEmpty()) << team;
    }
    // A team that is not known still gets a letter to draw, while an empty name gives no letter at
    // all.
    const QVariantMap sauber = SportsMarks::teamBadge(QStringLiteral("Stake F1 Team Kick Sauber"));
    EXPECT_FALSE(sauber.value("known").toBool());
    EXPECT_EQ(sauber.value("letter").toString(), "S");
    EXPECT_EQ(SportsMarks::teamBadge(QString()).value("letter").toString(), QString());
}

TEST(Formula1Standings, LinesCarryTheTeamsColourAndTheDriversNames)
{
    Formula1Standings standings;
    standings.round = 3;
    // The two drivers differ in every way the map treats specially: first and fourth place, a
    // known and an unknown team, a given name and none, fractional and whole points.
    standings.drivers = {{1, "VER", "Max", "Verstappen", "Oracle Red Bull Racing", 25.5, 1},
                         {4, "ZHO", "", "Zhou", "Kick Sauber", 100, 0}};
    standings.constructors = {{1, "Red Bull Racing", 44, 1}};
    // The texts come from the shared controller's catalogue, so "Round 3" holds only while its
    // language is English.
    const QVariantMap map = formula1StandingsMap(LanguageController::instance()->catalogue(), standings);
    EXPECT_EQ(map.value("subtitle").toString(), "Round 3");
    const QVariantList drivers = map.value("drivers").toMap().value("lines").toList();
    ASSERT_EQ(drivers.size(), 2);
    const QVariantMap max = drivers[0].toMap();
    EXPECT_EQ(max.value("key").toString(), "driver-1");
    EXPECT_EQ(max.value("family").toString(), "VERSTAPPEN");
    EXPECT_EQ(max.value("points").toString(), "25.5");
    EXPECT_TRUE(max.value("top").toBool());
    // fromRgba reads alpha first, so 0xFF3671C6 is opaque. The constructor below expects the same
    // colour, so the sponsor's long name and the short "Red Bull Racing" must lead to one team.
    EXPECT_EQ(max.value("colour").value<QColor>(), QColor::fromRgba(0xFF3671C6));
    const QVariantMap zhou = drivers[1].toMap();
    EXPECT_EQ(zhou.value("given").toString(), QString());
    // Whole points carry no decimals: 100 gives "100", while 25.5 keeps its fraction.
    EXPECT_EQ(zhou.value("points").toString(), "100");
    EXPECT_FALSE(zhou.value("top").toBool());
    EXPECT_EQ(zhou.value("colour").value<QColor>().alpha(), 0);
    const QVariantMap team = map.value("constructors").toMap().value("lines").toList().front().toMap();
    EXPECT_EQ(team.value("key").toString(), "team-1");
    EXPECT_EQ(team.value("name").toString(), "Red Bull Racing");
    EXPECT_EQ(team.value("colour").value<QColor>(), QColor::fromRgba(0xFF3671C6));
    // Default standings must leave the subtitle empty instead of naming a round.
    EXPECT_EQ(formula1StandingsMap(LanguageController::instance()->catalogue(), Formula1Standings{}).value("subtitle").toString(), QString());
}

TEST(SportsInkImage, OurEmblemsTakeTheInkAndNothingElseIsDrawn)
{
    const QColor ink = QColor::fromRgba(0xFF101418);
    const QImage inked = renderInkedEmblem(QStringLiteral("qrc:/TavoroTV/Sports/assets/icons/competitions/formula_1.svg"), ink, QSize(48, 48));
    // A null image has no pixels, so going on would make the loop check nothing.
    ASSERT_FALSE(inked.isNull());
    int solid = 0;
    int clear = 0;
    for (int y = 0; y < inked.height(); ++y)
        for (int x = 0; x < inked.width(); ++x) {
            // fromRgba keeps the pixel's alpha; the plain QColor constructor from a QRgb would
            // make every pixel opaque.
            const QColor c = QColor::fromRgba(inked.pixel(x, y));
            if (c.alpha() == 255) {
                ++solid;
                // Only fully opaque pixels must match the ink exactly. Softened edges have an
                // alpha in between and count as neither solid nor clear.
                EXPECT_EQ(c.rgb(), ink.rgb());
            } else if (c.alpha() == 0) {
                ++clear;
            }
        }
    // the red square is ink, its white letters and the corners are clear
    EXPECT_GT(solid, 48 * 48 / 3);
    // Of 2304 pixels, more than 768 must be solid and more than 192 clear, so neither an empty
    // image nor a fully filled square passes.
    EXPECT_GT(clear, 48 * 4);
    for (const char *outside : {"file:///etc/hostname", "https://example.org/e.svg", "qrc:/TavoroTV/Shared/assets/branding/tavoro-tv-icon.svg",
                                "qrc:/TavoroTV/Sports/assets/../../Shared/assets/branding/tavoro-tv-icon.svg"})
        EXPECT_TRUE(renderInkedEmblem(QString::fromUtf8(outside), ink, QSize(48, 48)).isNull()) << outside;
}

TEST(SportsHubTint, ThePageWashFollowsTheSportTheLeagueAndTheAppearance)
{
    EXPECT_EQ(SportsMarks::tint("formula1", "", false).value("upper").value<QColor>(), QColor::fromRgba(0xFF4A1111));
    EXPECT_EQ(SportsMarks::tint("football", "Ligue 1", false).value("lower").value<QColor>(), QColor::fromRgba(0xFF0A1937));
    // The last argument asks for the light appearance, where the wash has to be pale instead of
    // dark.
    EXPECT_GT(SportsMarks::tint("formula1", "", true).value("upper").value<QColor>().lightnessF(), 0.75);
    EXPECT_EQ(SportsMarks::sportGlyph("tennis", 20).value("asset").toString(), QString());
    // The width follows the emblem's shape and not the size asked for: 20 gives 36.
    EXPECT_EQ(SportsMarks::sportGlyph("formula1", 20).value("width").toDouble(), 36);
    // The league's name is already shown beside the note, so "NBA: West" is cut to "West".
    EXPECT_EQ(SportsMarks::noteBeside("NBA", "NBA: West"), "West");
}

} // namespace
} // namespace tavoro

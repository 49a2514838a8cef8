/*
 * Checks the marks that stand for leagues and sports: which emblem or icon is used, how large it
 * is, what text goes beside it and how it is recoloured. The league functions start from a
 * competition name and the glyph functions from a sport and a size. Two further parts stand on
 * their own: the filter for image addresses and the monogram made from a competition's name.
 * Nothing is loaded or drawn, since the functions answer from their arguments alone.
 */
#include "core/sports/sports_hub_model.h"
#include "core/sports/sports_marks.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

TEST(SportsHubLeagueMark, HasAnEmblemOfItsOwnOrAnAddress)
{
    EXPECT_FALSE(sportsHubLeagueMarkHas("Coupe de France", ""));
    // An address is enough by itself: the answer does not wait for the picture, which could not
    // arrive from this address.
    EXPECT_TRUE(sportsHubLeagueMarkHas("Coupe de France", "https://127.0.0.1:9/never-loads.png"));
    EXPECT_TRUE(sportsHubLeagueMarkHas("Ligue 1", ""));
    EXPECT_TRUE(sportsHubLeagueMarkHas("Formula 1", ""));
}

TEST(SportsHubLeagueMark, NoteBesideAnEmblemThatSpellsTheName)
{
    struct Case {
        const char *competition;
        const char *note;
        std::optional<QString> shown;
    };
    // The name is cut from the front of the note without regard to case, followed by a colon, dash
    // or blanks. "NBAxyz" stays whole because the name runs straight on into letters. If nothing
    // is left, as with "NBA - ", the result is nullopt and not an empty text.
    const Case cases[] = {
        {"NBA", "NBA", std::nullopt},
        {"NBA", "nba", std::nullopt},
        {"NBA", "NBA: Western Conference", QStringLiteral("Western Conference")},
        {"NBA", "NBA – Play-offs", QStringLiteral("Play-offs")},
        {"NBA", "NBA - ", std::nullopt},
        {"NBA", "NBAxyz", QStringLiteral("NBAxyz")},
        {"NBA", "Finals", QStringLiteral("Finals")},
        // the middle dot is no separator: only the blank before it goes
        {"Formula 1", "formula 1 · Round 3", QStringLiteral("· Round 3")},
        {"Formula 1", "FORMULA 1  Round 3", QStringLiteral("Round 3")},
        // an emblem that does not spell its name: the note stays whole
        {"Ligue 1", "Ligue 1", QStringLiteral("Ligue 1")},
        {"Ligue 1", "Ligue 1: matchday 3", QStringLiteral("Ligue 1: matchday 3")},
        {"Coupe de France", "Coupe de France", QStringLiteral("Coupe de France")},
    };
    // The dash and the middle dot take several bytes each, so the literals have to be read as
    // UTF-8.
    for (const Case &c : cases)
        EXPECT_EQ(sportsHubLeagueMarkNoteBeside(QString::fromUtf8(c.competition), QString::fromUtf8(c.note)), c.shown)
            << c.competition << " / " << c.note;
}

TEST(SportsHubLeagueMark, WordmarksAreWideOnlyWhenAllowed)
{
    // A wordmark is 2.6 times as wide as the given size if allowed and square otherwise. A
    // competition without an emblem takes no width, so it leaves no gap.
    EXPECT_DOUBLE_EQ(sportsHubLeagueMarkWidth("Formula 1", 10, true), 26);
    EXPECT_DOUBLE_EQ(sportsHubLeagueMarkWidth("Formula 1", 10, false), 10);
    EXPECT_DOUBLE_EQ(sportsHubLeagueMarkWidth("Ligue 1", 10, true), 10);
    EXPECT_DOUBLE_EQ(sportsHubLeagueMarkWidth("Coupe de France", 10, true), 0);
}

TEST(SportsHubSportGlyph, OwnLeaguesAndGlyphBoxes)
{
    // A sport has a league of its own here when one name can stand for it. Football, tennis and
    // cricket give nullopt, and callers must handle that.
    EXPECT_EQ(sportsHubOwnLeague(SportKind::formula1), QStringLiteral("Formula 1"));
    EXPECT_EQ(sportsHubOwnLeague(SportKind::ufc), QStringLiteral("UFC"));
    EXPECT_EQ(sportsHubOwnLeague(SportKind::football), std::nullopt);
    EXPECT_EQ(sportsHubOwnLeague(SportKind::tennis), std::nullopt);
    EXPECT_EQ(sportsHubOwnLeague(SportKind::cricket), std::nullopt);

    const SportsHubGlyph f1 = sportsHubSportGlyph(SportKind::formula1, 20);
    EXPECT_EQ(f1.asset, "assets/icons/competitions/formula_1_wordmark.svg");
    EXPECT_NEAR(f1.width, 36, 1e-9); // 1.8 x size: fills the slot
    EXPECT_NEAR(f1.height, 9, 1e-9); // 0.45 x size
    const SportsHubGlyph nba = sportsHubSportGlyph(SportKind::nba, 20);
    EXPECT_EQ(nba.asset, "assets/icons/competitions/nba_logo.svg");
    EXPECT_NEAR(nba.height, 20, 1e-9);
    // At full height this mark is about 0.44 times as wide as it is high.
    EXPECT_NEAR(nba.width, 8.8022, 1e-3);
    EXPECT_EQ(sportsHubSportGlyph(SportKind::ufc, 20).asset, "assets/icons/competitions/ufc_wordmark.svg");
    const SportsHubGlyph nhl = sportsHubSportGlyph(SportKind::nhl, 10);
    EXPECT_EQ(nhl.asset, "assets/icons/competitions/nhl.svg");
    // This emblem fills its box in neither direction: 0.91 of the size in height and 0.81 in
    // width.
    EXPECT_NEAR(nhl.height, 9.101, 1e-3);
    EXPECT_NEAR(nhl.width, 8.126, 1e-3);
    // These sports have no emblem file and name an icon instead, so a caller has to look at both
    // fields.
    for (const SportKind sport : {SportKind::football, SportKind::tennis, SportKind::cricket}) {
        const SportsHubGlyph icon = sportsHubSportGlyph(sport, 20);
        EXPECT_TRUE(icon.asset.isEmpty()) << int(sport);
        EXPECT_FALSE(icon.icon.isEmpty()) << int(sport);
    }
}

TEST(EmblemInk, DarkStrokesBecomeInkAndLightAreasVanish)
{
    const auto matrix = emblemInkMatrix(0xFFF0F0F0);
    struct Case {
        quint32 pixel;
        quint32 inked;
    };
    // The result takes its colour from the ink and only its alpha from the pixel: 1.6 x (alpha -
    // brightness), clamped to 0..255. Half-transparent black gives 204.8, rounded to 0xCD, and mid
    // grey 203.2, rounded to 0xCB. Any opaque pixel with a darkness of 160 or more becomes solid.
    const Case cases[] = {
        {0xFF000000, 0xFFF0F0F0}, // black: solid ink
        {0xFFFFFFFF, 0x00F0F0F0}, // white: transparent
        {0x00000000, 0x00F0F0F0}, // nothing stays nothing
        {0x80000000, 0xCDF0F0F0}, // half-transparent black: 1.6 x 128
        {0xFF808080, 0xCBF0F0F0}, // mid grey: 1.6 x (255 - 128)
        {0xFFE10600, 0xFFF0F0F0}, // the red of a badge: its darkness clamps to solid
    };
    for (const Case &c : cases)
        EXPECT_EQ(emblemInkPixel(c.pixel, matrix), c.inked) << std::hex << c.pixel;
    // A second ink shows that the colour comes from the matrix and is not fixed.
    EXPECT_EQ(emblemInkPixel(0xFF000000, emblemInkMatrix(0xFF101418)), 0xFF101418u);
}

TEST(SportsWebImageAddress, OnlyWebAddressesFromOutside)
{
    struct Case {
        const char *address;
        bool kept;
    };
    // An address is kept if its scheme is http or https, in either case and with blanks around it,
    // and if it names a host. Local files, resources, inline data and scripts must come out empty,
    // so that data from outside cannot point at them.
    const Case cases[] = {
        {"https://cdn.example.org/crests/86.svg", true},
        {"http://cdn.example.org/crests/86.png", true},
        {"  HTTPS://cdn.example.org/a.png ", true},
        {"file:///etc/passwd", false},
        {"file:/home/user/.config/secret.png", false},
        {"/home/user/picture.png", false},
        {"data:image/svg+xml;base64,PHN2Zy8+", false},
        {"javascript:alert(1)", false},
        {"qrc:/TavoroTV/Sports/assets/icons/competitions/nba.svg", false},
        {"image://poster/x", false},
        {"ftp://example.org/a.png", false},
        {"https:///no-host.png", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!sportsWebImageAddress(QString::fromUtf8(c.address)).isEmpty(), c.kept) << c.address;
}

} // namespace

namespace {

TEST(CompetitionMonogram, InitialsOfTwoWordsOrTheStartOfOne)
{
    // Blanks, dots, slashes, underscores and hyphens separate words, and the first two words give
    // their initials: "U.S. Open" is U, S, Open and becomes "US". A single word gives its first
    // two letters, "BU", unless it has just three, which stay whole. With no letter or digit left,
    // a question mark stands in.
    const std::pair<const char *, const char *> cases[] = {
        {"Premier League", "PL"}, {"NBA", "NBA"}, {"Bundesliga", "BU"}, {"U.S. Open", "US"}, {"", "?"},
        {" ./_- ", "?"}, {"ligue_1", "L1"}, {"nfl", "NFL"}, {"Serie A-B", "SA"}, {"é", "É"},
    };
    for (const auto &[name, monogram] : cases)
        EXPECT_EQ(competitionMonogram(QString::fromUtf8(name)), QString::fromUtf8(monogram)) << name;
}

} // namespace

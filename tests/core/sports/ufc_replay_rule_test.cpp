/*
 * Checks how UfcReplayRule judges a catch-up programme against a UFC card, and how names are
 * folded for such comparisons. A table drives most of it: the event name of a row goes into a card
 * with the same four fighters each time, its title and description go into a four-hour programme
 * that starts at the card's kickoff, and the verdict is compared. The row names also name the
 * tests, and gtest needs those to be distinct.
 */
#include "core/sports/sports_folded_text.h"
#include "core/sports/ufc_replay_rule.h"

#include "case_names.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

const QDateTime kStart = QDateTime(QDate(2026, 4, 12), QTime(2, 0), Qt::UTC);

SportsFixture card(const QString &eventName)
{
    SportsFixture f;
    f.id = QStringLiteral("ufc-1");
    f.home = QStringLiteral("Jon Kowalski");
    f.away = QStringLiteral("Mateus Pereira");
    f.eventName = eventName;
    // The first two fight the main bout and are also home and away; the other two appear only in
    // this list. That lets a title about another bout of the card be recognised, and the accents
    // in Šimić make the row with Simic depend on folding.
    f.fighters = {QStringLiteral("Jon Kowalski"), QStringLiteral("Mateus Pereira"), QStringLiteral("Dana Šimić"),
                  QStringLiteral("Rosa Almeida")};
    f.kickoff = kStart;
    return f;
}

struct ReplayCase {
    const char *name;
    const char *eventName;
    const char *title;
    // An empty string means that the programme has no description: the test passes nullopt for it,
    // not an empty text.
    const char *description;
    SportsReplayVerdict expected;
};

class UfcReplayRuleTable : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(UfcReplayRuleTable, JudgesTheProgramme)
{
    const ReplayCase &c = GetParam();
    // Title and description are all that differs between programmes, so the time slot cannot
    // decide a verdict.
    const CatchupProgramme p{QString::fromUtf8(c.title),
                             *c.description ? std::optional<QString>(QString::fromUtf8(c.description)) : std::nullopt, kStart,
                             kStart.addSecs(4 * 3600), true};
    EXPECT_EQ(UfcReplayRule().judge(card(QString::fromUtf8(c.eventName)), p), c.expected) << c.name;
}

// Only three digits count as an event number, so UFC 3010 against UFC 301 is possible and not a
// different event. A different number excludes the programme, and so does a number when the card
// has none. One known fighter, as in Simic vs Costa, keeps a title possible, while two strangers
// exclude it.
INSTANTIATE_TEST_SUITE_P(
    Cards, UfcReplayRuleTable,
    ::testing::Values(
        ReplayCase{"the same number", "UFC 301: Kowalski vs Pereira", "UFC 301 : carte principale", "", SportsReplayVerdict::confirmed},
        ReplayCase{"another number", "UFC 302: Kowalski vs Pereira", "UFC 301 : carte principale", "", SportsReplayVerdict::excluded},
        ReplayCase{"an event without a number", "UFC Fight Night: Kowalski vs Pereira", "UFC 301", "", SportsReplayVerdict::excluded},
        ReplayCase{"four digits are no number", "UFC 301", "UFC 3010 live", "", SportsReplayVerdict::possible},
        ReplayCase{"two digits are no number", "UFC 301", "UFC 30 years", "", SportsReplayVerdict::possible},
        ReplayCase{"the number in the description", "UFC 301", "MMA live", "UFC 301 main card", SportsReplayVerdict::confirmed},
        ReplayCase{"another promotion", "UFC 301", "Rizin: Kowalski vs Pereira", "", SportsReplayVerdict::excluded},
        ReplayCase{"a weigh-in", "UFC 301", "UFC: la pesée Kowalski Pereira", "", SportsReplayVerdict::excluded},
        ReplayCase{"a summary", "UFC 301", "UFC résumé", "", SportsReplayVerdict::excluded},
        ReplayCase{"Fight Night for a Fight Night card", "UFC Fight Night: Kowalski vs Pereira", "UFC Fight Night", "",
                   SportsReplayVerdict::confirmed},
        ReplayCase{"Fight Night for a numbered card", "UFC 301", "UFC Fight Night", "", SportsReplayVerdict::excluded},
        ReplayCase{"the word alone", "UFC 301", "UFC live", "", SportsReplayVerdict::possible},
        ReplayCase{"another card's bout", "UFC 301", "UFC: Adesanya vs Costa", "", SportsReplayVerdict::excluded},
        ReplayCase{"a card fighter's bout", "UFC 301", "UFC: Simic vs Costa", "", SportsReplayVerdict::possible},
        ReplayCase{"both fighters in the description", "UFC 301", "Sports de combat", "Jon Kowalski face à Mateus Pereira",
                   SportsReplayVerdict::confirmed},
        ReplayCase{"nothing of the UFC", "UFC 301", "Sports de combat", "", SportsReplayVerdict::excluded}),
    ::tavoro::testing::namedBy([](const ReplayCase &c) { return std::string(c.name); }));

TEST(UfcReplayRule, SearchesTheLaterProgrammes)
{
    EXPECT_TRUE(UfcReplayRule().searchesLater());
}

TEST(SportsFoldedText, FoldsAccentsIntoOneWord)
{
    EXPECT_EQ(sportsFoldedKey(QStringLiteral("Borna Ćorić")), QStringLiteral("borna coric"));
    EXPECT_EQ(sportsFoldedKey(QStringLiteral("Dana Šimić")), sportsFoldedKey(QStringLiteral("dana simic")));
    EXPECT_EQ(sportsFoldedKey(QStringLiteral("Gaël Monfils")), QStringLiteral("gael monfils"));
    EXPECT_EQ(ufcSearchableText(QString()), QStringLiteral("  "));
    // A blank second argument is ignored and the last word of the full name becomes the key, here
    // kowalski. A filled one takes its place, so Jonny K gives k.
    EXPECT_EQ(ufcFighterKey(QStringLiteral("Jon Kowalski"), QStringLiteral("  ")), QStringLiteral("kowalski"));
    EXPECT_EQ(ufcFighterKey(QStringLiteral("Jon Kowalski"), QStringLiteral("Jonny K")), QStringLiteral("k"));
    // A name without letters or digits leaves no key. Null and empty QStrings compare equal, so
    // this accepts either.
    EXPECT_EQ(ufcFighterKey(QStringLiteral("!!!"), QString()), QString());
}

} // namespace

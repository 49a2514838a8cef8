/*
 * Checks how the main language, the script and the market order are read from the names of
 * catalogue records. Two helpers wrap plain strings as JSON records that hold just a name, so a
 * case is a list of names and the answer expected. Language tags in the names decide first, a
 * script shared by most names is the fallback, and without either there is no answer.
 */
#include "core/search/catalog_label_language.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

std::optional<QString> languageOf(const QStringList &names, const QStringList &preferred)
{
    return dominantLabelLanguage(names.size(), [&names](qsizetype i) { return QJsonObject{{"name", names[i]}}; }, preferred);
}

QStringList rankingOf(const QStringList &names)
{
    return liveMarketRanking(names.size(), [&names](qsizetype i) { return QJsonObject{{"name", names[i]}}; });
}

} // namespace

TEST(CatalogLabelLanguage, TagsOfPreferredLanguagesDecideElseTheScript)
{
    struct Case {
        const char *what;
        QStringList names;
        QStringList preferred;
        std::optional<QString> language;
    };
    // In the first case fr has three tags (FRENCH, VF, FRENCH) against one EN, and the preference
    // fr-CA is answered by its base code. In the tie en wins although fr is preferred first,
    // because Heat EN is counted first.
    const Case cases[] = {
        {"french tags outnumber english ones",
         {"Intouchables FRENCH", "Amelie VF", "Heat EN", "Taxi FRENCH"},
         {"fr-CA", "en"},
         QStringLiteral("fr")},
        {"equal counts: the first counted wins", {"Heat EN", "Taxi FRENCH"}, {"fr", "en"}, QStringLiteral("en")},
        {"cyrillic names: the first preferred the script holds",
         {"Брат", "Сталкер", "Heat"},
         {"de", "uk", "ru"},
         QStringLiteral("uk")},
        {"latin names without tags decide nothing", {"Heat", "Taxi"}, {"fr", "en"}, std::nullopt},
        {"half the names in one script is not enough", {"Брат", "Heat"}, {"ru"}, std::nullopt},
        {"no preferred languages", {"Taxi FRENCH"}, {}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(languageOf(c.names, c.preferred), c.language) << c.what;
}

TEST(CatalogLabelLanguage, AnyKanaMakesTheNameKana)
{
    EXPECT_EQ(dominantLabelScript(QStringLiteral("千と千尋の神隠し")), LabelScript::kana);
    EXPECT_EQ(dominantLabelScript(QStringLiteral("卧虎藏龙")), LabelScript::han);
    EXPECT_EQ(dominantLabelScript(QStringLiteral("1999 !")), std::nullopt);
    EXPECT_EQ(languageBaseCode(QStringLiteral(" pt-BR ")), QStringLiteral("pt"));
    EXPECT_EQ(languageBaseCode(QStringLiteral("zh_Hant")), QStringLiteral("zh"));
}

TEST(CatalogLabelLanguage, MarketsRankByChannelsThenAlphabetically)
{
    // de and fr have two channels each, so the alphabet puts de first although FR opens the list.
    EXPECT_EQ(rankingOf({"FR: TF1", "DE: ZDF", "FR: M6", "DE: ARD", "UK: BBC One"}).mid(0, 2),
              (QStringList{QStringLiteral("de"), QStringLiteral("fr")}));
    EXPECT_TRUE(rankingOf({}).isEmpty());
}

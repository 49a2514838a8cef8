/*
 * Tests the genre family table and the rules built on it: folding a label to a family key, naming
 * and ranking families, mapping them to TMDB genre ids, scoring and thinning rails, and reducing
 * watch history to a snapshot with a signature. The expected values are written out in full, so a
 * change in table order, weights or limits shows up as a changed number or list. Several label
 * cases depend on which family comes first in the table, so reordering it changes their answers.
 */
#include "core/discovery/discovery_genre_families.h"

#include "app_localizations.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {
// Gives "no family" a text of its own, so the table below can state it and a failure prints it.
QString orNone(const std::optional<QString> &v)
{
    return v.value_or(QStringLiteral("<none>"));
}
} // namespace

TEST(DiscoveryGenreFamilies, LabelsResolveToCanonicalFamilies)
{
    // The labels mix languages, scripts, accents and capitals because aliases are compared with a
    // folded label: "Comédies" and "Комедия" both lead to comedy. Platform names, years and an
    // empty text must give no family at all.
    const struct {
        const char *label;
        const char *key;
    } cases[] = {
        {"Aventure", "action"},
        {"Abenteuer", "action"},          // the adventure family's own label, folded
        {"Sci-Fi & Fantastique", "science_fiction"},
        {"netflix", "<none>"},
        {"films", "<none>"},
        {"2019", "<none>"},
        {"", "<none>"},
        {"SF Action", "action"},          // "sf" is a word but action comes first
        {"sfx", "<none>"},
        {"War Movies", "war"},
        {"Warrior", "<none>"},
        {"War Drama", "drama"},           // drama comes before war in the table
        {"Комедия", "comedy"},
        {"رعب", "horror"},
        {"Comédies", "comedy"},
        {"Dessin animé", "animation"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(orNone(discoveryGenreFamilyKey(QString::fromUtf8(c.label))), QString::fromUtf8(c.key));
        // the memo gives the same answer a second time
        EXPECT_EQ(orNone(discoveryGenreFamilyKey(QString::fromUtf8(c.label))), QString::fromUtf8(c.key));
    }
}

TEST(DiscoveryGenreFamilies, AliasMatchesWholeWordsOnly)
{
    EXPECT_TRUE(_containsGenreAlias(QStringLiteral("sf action"), QStringLiteral("sf")));
    EXPECT_FALSE(_containsGenreAlias(QStringLiteral("sfx"), QStringLiteral("sf")));
    EXPECT_TRUE(_containsGenreAlias(QStringLiteral("war movies"), QStringLiteral("war")));
    EXPECT_FALSE(_containsGenreAlias(QStringLiteral("warrior"), QStringLiteral("war")));
    // Here the alias ends the text, and in the next case it stands between spaces. Both the end of
    // the text and a space count as a word's edge.
    EXPECT_TRUE(_containsGenreAlias(QStringLiteral("best of war"), QStringLiteral("war")));
    EXPECT_TRUE(_containsGenreAlias(QStringLiteral("a war b"), QStringLiteral("war")));
    // An empty text is contained in any other, so a plain search would report a hit for it.
    EXPECT_FALSE(_containsGenreAlias(QStringLiteral("war"), QString()));
}

TEST(DiscoveryGenreFamilies, LabelsByLanguage)
{
    // Adventure belongs to the action family and takes its label. The region is ignored whether it
    // follows a hyphen, as in "de-DE", or an underscore, as in "fr_CA".
    EXPECT_EQ(discoveryGenreLabel(QStringLiteral("adventure"), QStringLiteral("de-DE")), QStringLiteral("Action"));
    EXPECT_EQ(discoveryGenreLabel(QStringLiteral("comedy"), QStringLiteral("es")), QStringLiteral("Comedy"));
    EXPECT_EQ(discoveryGenreLabel(QStringLiteral("comedy"), QStringLiteral("fr_CA")), QString::fromUtf8("Comédie"));
    // "kids" is no family of the table, so the key itself comes back as the label.
    EXPECT_EQ(discoveryGenreLabel(QStringLiteral("kids"), QStringLiteral("en")), QStringLiteral("kids"));
    EXPECT_EQ(discoveryGenreLabel(QStringLiteral("crime"), QStringLiteral("ru-RU")), QString::fromUtf8("Криминал"));
    EXPECT_EQ(discoveryGenreLabel(QStringLiteral("talk"), QStringLiteral("pt_BR")), QStringLiteral("Talk show"));
}

TEST(DiscoveryGenreFamilies, EditorialOrderAndTmdbIds)
{
    // Both kinds list the same 19 families in a different order. Adventure is absent because it is
    // folded into action.
    EXPECT_EQ(discoveryGenreFamilyKeysByEditorialRank(DiscoveryContentKind::movie).join(','),
              QStringLiteral("action,comedy,science_fiction,thriller,animation,fantasy,family,horror,romance,documentary,"
                             "crime,mystery,drama,war,western,history,music,reality,talk"));
    EXPECT_EQ(discoveryGenreFamilyKeysByEditorialRank(DiscoveryContentKind::series).join(','),
              QStringLiteral("comedy,action,science_fiction,animation,thriller,fantasy,family,romance,horror,documentary,"
                             "crime,mystery,drama,reality,war,history,western,talk,music"));
    // An unknown key gets a rank far behind the listed families, so it sorts last instead of
    // failing.
    EXPECT_EQ(discoveryGenreEditorialRank(QStringLiteral("kids"), DiscoveryContentKind::movie), 999);
    // Asking for adventure returns the ids of the whole action family, with 28 first. That first
    // id is also the one used for browsing.
    EXPECT_EQ(discoveryGenreTmdbIds(QStringLiteral("adventure"), DiscoveryContentKind::movie), (QList<int>{28, 12}));
    EXPECT_EQ(tmdbBrowseGenreIdForFamily(QStringLiteral("action"), DiscoveryContentKind::movie), 28);
    // Science fiction and fantasy share one id for series, so an id can't be turned back into a
    // single family.
    EXPECT_EQ(tmdbBrowseGenreIdForFamily(QStringLiteral("science_fiction"), DiscoveryContentKind::series), 10765);
    EXPECT_EQ(tmdbBrowseGenreIdForFamily(QStringLiteral("fantasy"), DiscoveryContentKind::series), 10765);
    // For series these families have no browse id, and callers must be ready for nullopt.
    for (const char *none : {"reality", "talk", "thriller", "horror", "romance", "history", "music"})
        EXPECT_FALSE(tmdbBrowseGenreIdForFamily(QString::fromLatin1(none), DiscoveryContentKind::series)) << none;
}

TEST(DiscoveryGenreFamilies, RailPriorityDuplicatesAndSpreading)
{
    EXPECT_DOUBLE_EQ(discoveryGenreRailPriority(100, QStringLiteral("action"), DiscoveryContentKind::movie, 0.5),
                     60 + 181 + 28);
    // A family without an editorial rank still scores above zero: ten titles and a last argument
    // of 0 give 3.5.
    EXPECT_DOUBLE_EQ(discoveryGenreRailPriority(10, QStringLiteral("kids"), DiscoveryContentKind::movie, 0), 3.5);

    // Twelve entries, but only four distinct ids. Even a complete overlap of four isn't enough to
    // call the rail a duplicate.
    const QList<qint64> fourDistinct{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    EXPECT_FALSE(duplicatesDiscoveryGenreRail(fourDistinct, {{1, 2, 3, 4}}));
    QList<qint64> twelve;
    for (qint64 i = 1; i <= 12; ++i)
        twelve.append(i);
    // Four of the six ids in the shorter rail are shared, about 67 percent, which makes a
    // duplicate. In the next case 7 of 12, about 58 percent, does not. Measured against the longer
    // rail the first would be only a third, so the share can't be taken of that one.
    EXPECT_TRUE(duplicatesDiscoveryGenreRail(twelve, {{1, 2, 3, 4, 100, 101}}));
    EXPECT_FALSE(duplicatesDiscoveryGenreRail(twelve, {{1, 2, 3, 4, 5, 6, 7, 100, 101, 102, 103, 104}}));

    QList<qint64> thirty;
    QSet<qint64> shown;
    for (qint64 i = 1; i <= 30; ++i) {
        thirty.append(i);
        if (i <= 20)
            shown.insert(i);
    }
    // Ids 21 to 30 haven't been shown and fill places 0 to 9. Shown ids follow from 1 on until the
    // limit of 18 is reached.
    const QList<qint64> spread = spreadDiscoveryGenreRailIds(thirty, shown);
    ASSERT_EQ(spread.size(), 18);
    EXPECT_EQ(spread.first(), 21);
    EXPECT_EQ(spread[9], 30);
    EXPECT_EQ(spread[10], 1);
    EXPECT_EQ(spreadDiscoveryGenreRailIds(thirty, {}).size(), 18);
}

TEST(DiscoveryGenreFamilies, HistorySnapshotKeepsWatchedTitlesOncePerKind)
{
    // id and progress are variants because the series entry below passes both as text, and they
    // have to be read as numbers all the same.
    auto entry = [](const char *type, QVariant id, const char *name, QVariant progress, qint64 ts = 0) {
        return QVariantMap{{QStringLiteral("type"), QString::fromLatin1(type)}, {QStringLiteral("id"), id},
                           {QStringLiteral("name"), QString::fromUtf8(name)}, {QStringLiteral("progress"), progress},
                           {QStringLiteral("timestamp"), ts}};
    };
    const QList<QVariantMap> history{
        entry("movie", 10, "FR: Heat 1995", 0.5, 7),
        entry("movie", 11, "Heat (1995) 4K", 0.95),      // same clean title: counted once
        entry("movie", 12, "Alien", 0.1),                 // too little watched
        entry("live", 13, "TF1", 1.0),
        entry("series", QStringLiteral("14"), "Dark", QStringLiteral("0.7")),
        entry("movie", 0, "Zero", 1.0),
    };
    // Two of six entries stay. The live entry is dropped in spite of its full progress, and id 0
    // stands for no title.
    const DiscoveryHistorySnapshot all = discoveryHistorySnapshotFromMaps(history);
    ASSERT_EQ(all.entries.size(), 2);
    EXPECT_EQ(all.entries[0].name, QStringLiteral("FR: Heat 1995"));
    EXPECT_EQ(all.entries[0].timestamp, 7);
    // Each part is the type, the id and a coarse step of the progress: 0.5 gives 2 and 0.7 gives
    // 3. The name and the timestamp aren't in it.
    EXPECT_EQ(all.signature, QStringLiteral("movie:10:2|series:14:3"));
    const DiscoveryHistorySnapshot series = discoveryHistorySnapshotFromMaps(history, QStringLiteral("series"));
    EXPECT_EQ(series.signature, QStringLiteral("series:14:3"));
    EXPECT_FALSE(all == series);
}

TEST(DiscoveryGenreFamilies, BrowseGenreLabelsComeFromTheCatalogue)
{
    AppLocalizationsEn en;
    EXPECT_EQ(tmdbBrowseGenreLabel(en, 10759), QStringLiteral("Action & Adventure"));
    EXPECT_EQ(tmdbBrowseGenreLabel(en, 35), QStringLiteral("Comedy"));
    // An id without a label gives an empty text and no substitute name, so callers have to check
    // for it.
    EXPECT_EQ(tmdbBrowseGenreLabel(en, 10770), QString());
}

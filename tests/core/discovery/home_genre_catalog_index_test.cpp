/*
 * Checks the home genre index against a slow, direct reading of the same titles, and the rails
 * computed from random catalogues against stored digests. A seeded generator builds the
 * catalogues, so a failing seed can be run again. The main case works out each answer with simple
 * loops and asks the index for the same thing. The last two cases look at how titles are kept:
 * family lists shared between titles of one genre, and texts that must come back unchanged.
 */
#include "core/discovery/home_genre_computation.h"
#include "core/models/same_film_rule.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavoro;

// named: the test files are compiled together
namespace genre_index_cases {

// A small fixed generator, so a seed gives the same catalogue on every machine.
class Draw {
public:
    // The arithmetic is unsigned, where overflow wraps by definition. The seed goes through one
    // step of the generator, so even seed 0 starts from a state other than zero.
    explicit Draw(quint64 seed) : m_state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    int below(int n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after a short cycle, so only the upper 31 are
        // used. n must be above zero, since the remainder would otherwise divide by zero.
        return int((m_state >> 33) % quint64(n));
    }
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty, because below(0) has no answer. The result refers into the list
    // and is valid only as long as the list is.
    template<typename T>
    const T &pick(const QList<T> &list) { return list.at(below(int(list.size()))); }

private:
    quint64 m_state;
};

// The entries use several separators (slash, comma, bar and ampersand) and include an empty text,
// so a title can end up with none, one or several families.
const QStringList kGenres{QStringLiteral("Action"), QStringLiteral("Drama"), QStringLiteral("Action & Adventure / Sci-Fi"),
                          QStringLiteral("Comedy, Romance"), QStringLiteral("Horror"), QStringLiteral("Thriller | Crime"),
                          QStringLiteral("Documentary"), QStringLiteral("VOD Films"), QStringLiteral("Animation"),
                          QStringLiteral("Famille"), QStringLiteral("")};
// Language tags in different styles, a quality mark, a year and Arabic text give the cleaning of
// titles different shapes to deal with.
const QStringList kNames{QStringLiteral("FR: Le Film"), QStringLiteral("EN - The Heat"), QStringLiteral("[DE] Der Tag"),
                         QStringLiteral("Heat"), QStringLiteral("The Long Night 4K"), QStringLiteral("AR: فيلم"),
                         QStringLiteral("Night (1995)"), QStringLiteral("VOSTFR Soleil"), QStringLiteral("Casa |ES|")};
// Unix times in seconds and milliseconds stand next to ISO dates with and without a time, a padded
// year and texts that are no date. The index has to read each of them as the plain code does.
const QStringList kDates{QStringLiteral("1700000000"), QStringLiteral("1700000000123"), QStringLiteral("2021-04-05"),
                         QStringLiteral("2021-04-05T10:11:12"), QStringLiteral("2021-04-05T10:11:12.345Z"),
                         QStringLiteral("null"), QStringLiteral(" 1999 "), QStringLiteral("soon"), QStringLiteral("0"),
                         QStringLiteral("")};
// Negative, padded, too large and non-numeric ratings are included, so that their parsing is
// compared as well.
const QStringList kRatings{QStringLiteral("4.5"), QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("-3"),
                           QStringLiteral("n/a"), QStringLiteral(" 7.25 "), QStringLiteral("12")};

// One number is drawn for the chance and a second only if the value is filled. Changing a
// percentage can therefore shift the later draws, and with them the stored digests.
std::optional<QString> maybe(Draw &draw, const QStringList &from, int percent = 60)
{
    return draw.chance(percent) ? std::optional<QString>(draw.pick(from)) : std::nullopt;
}

// Titles with every field the index reads, mostly filled, some odd, some ids repeated.
QList<HomeGenrePayloadItem> randomCatalogue(quint64 seed, int count, bool series)
{
    Draw draw(seed);
    QList<HomeGenrePayloadItem> out;
    for (int i = 0; i < count; ++i) {
        HomeGenrePayloadItem item;
        // About one id in ten comes from the small range 1 to i + 1 and can repeat. The others are
        // 1000 + i. In a catalogue of thousands the small range also reaches ids of the second
        // sort.
        item.id = draw.chance(10) ? 1 + draw.below(i + 1) : 1000 + i;
        item.name = draw.pick(kNames) + QLatin1Char(' ') + QString::number(draw.below(count / 3 + 1));
        item.genre = maybe(draw, kGenres, 70);
        item.categoryId = maybe(draw, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9")});
        if (draw.chance(30))
            item.siblingCategoryIds = {QStringLiteral("2"), QStringLiteral("3")};
        // For 600 titles this gives 151 possible match titles, so several positions can share one.
        if (draw.chance(50))
            item.matchTitle = QStringLiteral("title %1").arg(draw.below(count / 4 + 1));
        item.matchYear = maybe(draw, {QStringLiteral("1995"), QStringLiteral("2010"), QStringLiteral("19"), QStringLiteral("x")});
        item.releaseDate = maybe(draw, kDates);
        item.year = maybe(draw, {QStringLiteral("2003"), QStringLiteral("1899"), QStringLiteral("20 05"), QStringLiteral("")});
        if (draw.chance(40))
            item.tmdbId = 1 + draw.below(100000);
        // Series carry only a rating text, while movies have a date added, a numeric rating and a
        // five-based text. The score thus gets different inputs for the two kinds.
        if (series) {
            item.ratingText = maybe(draw, kRatings);
        } else {
            item.added = maybe(draw, kDates, 70);
            if (draw.chance(50))
                item.rating = double(draw.below(110)) / 10.0;
            item.rating5based = maybe(draw, kRatings, 40);
        }
        out.append(item);
    }
    return out;
}

// Category 9, which titles can also be given, has no name here, so the lookup of a category's name
// has to cope with a miss.
const QHash<QString, QString> kCategoryNames{{QStringLiteral("1"), QStringLiteral("Comedy")},
                                             {QStringLiteral("2"), QStringLiteral("Action | Drama")},
                                             {QStringLiteral("3"), QStringLiteral("Kids")}};

} // namespace genre_index_cases

using namespace genre_index_cases;

// Every answer of the index is what the plain reading of its titles gives: families, scores, ids,
// match titles and years, and each family's order; alike for titles handed over one at a time
// (as read from a file), whose texts the index copies.
TEST(HomeGenreCatalogIndex, AnswersAsThePlainReadingOfItsTitles)
{
    for (const bool oneAtATime : {false, true})
    for (const bool series : {false, true}) {
        for (const quint64 seed : {1ULL, 2ULL, 3ULL}) {
            SCOPED_TRACE(::testing::Message() << "one at a time " << oneAtATime << " series " << series << " seed " << seed);
            const QList<HomeGenrePayloadItem> items = randomCatalogue(seed, 600, series);
            // Seed 2 uses German and the others French, so the part of the score that depends on
            // language is tried with more than one value.
            const QString language = seed == 2 ? QStringLiteral("de-DE") : QStringLiteral("fr-FR");
            const DiscoveryContentKind kind = series ? DiscoveryContentKind::series : DiscoveryContentKind::movie;
            const std::shared_ptr<const HomeGenreCatalogIndex> built =
                !oneAtATime ? std::make_shared<const HomeGenreCatalogIndex>(items, kCategoryNames, kind, language)
                            : HomeGenreCatalogIndex::fromTitles(
                                  [&](const std::function<void(const HomeGenrePayloadItem &)> &add) {
                                      for (const HomeGenrePayloadItem &item : items) {
                                          // a copy of its own, gone after the call
                                          HomeGenrePayloadItem copy = item;
                                          // Building from the raw characters gives the text memory
                                          // of its own. A plain copy would share its buffer with
                                          // the list, and an index that kept a pointer instead of
                                          // the text would go unnoticed.
                                          copy.name = QString(item.name.constData(), item.name.size());
                                          if (copy.matchTitle)
                                              copy.matchTitle = QString(copy.matchTitle->constData(), copy.matchTitle->size());
                                          add(copy);
                                      }
                                  },
                                  kCategoryNames, kind, language, items.size());
            const HomeGenreCatalogIndex &index = *built;
            ASSERT_EQ(index.size(), items.size());
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString key = homeGenreHistoryTitleKey(items.at(i).name);
                if (key.isEmpty())
                    continue;
                // Several titles can share a key, and which of them is returned isn't laid down
                // here. It only has to be one with the same key.
                const std::optional<qsizetype> byKey = index.byHistoryTitleKey(key);
                ASSERT_TRUE(byKey.has_value()) << i;
                EXPECT_EQ(homeGenreHistoryTitleKey(index.at(*byKey).name), homeGenreHistoryTitleKey(items.at(i).name)) << i;
            }
            // This and homeGenreScoreParts below are the plain reading: they work from the item
            // itself, not from the index.
            HomeGenreFamilies families(kCategoryNames);
            QHash<QString, QList<qsizetype>> byMatchTitle;
            QSet<QString> familyKeys;
            for (qsizetype i = 0; i < items.size(); ++i) {
                const HomeGenrePayloadItem &item = items.at(i);
                EXPECT_EQ(index.at(i).id, item.id);
                EXPECT_EQ(index.at(i).name, item.name);
                EXPECT_EQ(index.at(i).families, families.of(item));
                for (const QString &family : index.at(i).families)
                    familyKeys.insert(family);
                const HomeGenreScoreParts parts = homeGenreScoreParts(item, series, language);
                // The scores are compared exactly, not within a tolerance, since even a small
                // difference could change the order of a family.
                EXPECT_EQ(index.scoreAt(i, false), homeGenreRailScore(parts, false)) << i;
                EXPECT_EQ(index.scoreAt(i, true), homeGenreRailScore(parts, true)) << i;
                // An empty match title counts as none, and the match year is then left out even if
                // the title has one.
                const bool matched = item.matchTitle && !item.matchTitle->isEmpty();
                if (matched)
                    byMatchTitle[*item.matchTitle].append(i);
                EXPECT_EQ(index.matchYearOf(i), matched ? year4Value(item.matchYear) : std::nullopt) << i;
            }
            // ids, some repeated: the last and the first listed, and the first with each family
            QHash<qint64, QList<qsizetype>> positions;
            // Positions are added in rising order, so first() and last() below are the first and
            // the last title listed with an id.
            for (qsizetype i = 0; i < items.size(); ++i)
                positions[items.at(i).id].append(i);
            for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
                // For a repeated id the two lookups differ: with positions 3 and 9, byId gives 9
                // and firstWithId gives 3.
                EXPECT_EQ(index.byId(it.key()), it.value().last()) << it.key();
                EXPECT_EQ(index.firstWithId(it.key()), it.value().first()) << it.key();
                // The answer depends on the family too. If only position 9 of that id is a comedy,
                // the comedy lookup gives 9 while firstWithId still gives 3. With no such position
                // it is nullopt.
                for (const QString &family : std::as_const(familyKeys)) {
                    std::optional<qsizetype> first;
                    for (const qsizetype at : it.value())
                        if (!first && index.at(at).families.contains(family))
                            first = at;
                    EXPECT_EQ(index.familyMember(family, it.key()), first) << it.key() << family.toStdString();
                }
            }
            // Generated ids lie between 1 and 1599 here, so none of these three can exist.
            for (const qint64 missing : {qint64(0), qint64(-5), qint64(999999999)}) {
                EXPECT_FALSE(index.byId(missing).has_value());
                EXPECT_FALSE(index.firstWithId(missing).has_value());
                EXPECT_FALSE(index.familyMember(QStringLiteral("action"), missing).has_value());
            }
            // Comparing whole lists checks the order as well: the positions have to come back in
            // rising order.
            for (auto it = byMatchTitle.cbegin(); it != byMatchTitle.cend(); ++it)
                EXPECT_EQ(index.byMatchTitle(it.key()), it.value()) << it.key().toStdString();
            EXPECT_TRUE(index.byMatchTitle(QStringLiteral("no such title")).isEmpty());
            for (const QString &family : std::as_const(familyKeys)) {
                // one title per id (the first listed with the family), by unwatched score, then id
                QList<qsizetype> expected;
                QSet<qint64> seen;
                for (qsizetype i = 0; i < items.size(); ++i)
                    if (index.at(i).families.contains(family) && !seen.contains(items.at(i).id)) {
                        seen.insert(items.at(i).id);
                        expected.append(i);
                    }
                EXPECT_EQ(index.familySize(family), expected.size());
                // Higher scores come first and equal scores go by rising id. Since each id occurs
                // once in the list, no two entries tie completely and the order is fully
                // determined.
                std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
                    const double sa = index.scoreAt(a, false), sb = index.scoreAt(b, false);
                    return sa != sb ? sa > sb : items.at(a).id < items.at(b).id;
                });
                const std::shared_ptr<const QList<qsizetype>> sorted = index.familyByScore(family);
                // The loop below reads both lists by the same index, so a difference in size has
                // to end the test here.
                ASSERT_EQ(sorted->size(), expected.size());
                // The comparison goes by id, so it doesn't tell which of several positions with
                // that id was listed. familyMember above settles that.
                for (qsizetype k = 0; k < expected.size(); ++k)
                    EXPECT_EQ(index.at(sorted->at(k)).id, items.at(expected.at(k)).id) << family.toStdString() << k;
            }
        }
    }
}

// The rails of random catalogues and histories, as this code gave them before the index kept
// less of each title: the digest of the whole result, element for element.
TEST(HomeGenreCatalogIndex, RailsOfRandomCataloguesStayAsTheyWere)
{
    const std::pair<quint64, const char *> cases[] = {
        {11, "792c1b7a8f5fc79776c4eb11db21b82ec1187d49ff399ab0f1c1d01afb936e13"},
        {12, "429077e79b9cbb76b197872bb42465dabc60299fdda1ade78fe81066e27f04f2"},
        {13, "3c48d84cfb4d8c97b738e2564993ef8360a00022b0f2f03397e8dd4cc6b6d746"},
    };
    for (const auto &[seed, expected] : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        HomeGenreComputationInput in;
        in.movies = randomCatalogue(seed, 4000, false);
        // The series and the history draw from seeds of their own, so the number of draws taken
        // for the movies doesn't shift them.
        in.series = randomCatalogue(seed + 100, 1500, true);
        in.movieCategories = kCategoryNames;
        in.seriesCategories = kCategoryNames;
        in.language = seed == 12 ? QStringLiteral("en-US") : QStringLiteral("fr-FR");
        // The period is fixed by the seed (77, 84 and 91), not by the clock, so the digest doesn't
        // change from day to day.
        in.periodIndex = int(seed) * 7;
        Draw draw(seed + 1000);
        for (int i = 0; i < 40; ++i) {
            const bool film = draw.chance(70);
            const QList<HomeGenrePayloadItem> &from = film ? in.movies : in.series;
            const HomeGenrePayloadItem &title = from.at(draw.below(int(from.size())));
            // some entries are found by name only
            in.history.append(HomeGenreHistoryItem{draw.chance(20) ? 999999 : title.id, title.name, 0.5, title.id,
                                                   film ? QStringLiteral("movie") : QStringLiteral("series")});
        }
        for (const char *family : {"action", "comedy", "drama"}) {
            QList<HomeGenrePopularityEntry> entries;
            // The texts follow the pattern of matchTitle in randomCatalogue, or no entry could
            // meet a title. Movies use the numbers 0 to 1000 but series only 0 to 375, so many of
            // the series entries point at nothing.
            for (int rank = 0; rank < 30; ++rank)
                entries.append(HomeGenrePopularityEntry{rank, {QStringLiteral("title %1").arg(draw.below(1000))},
                                                        draw.chance(50) ? std::optional<QString>(QStringLiteral("2010"))
                                                                        : std::nullopt});
            in.moviePopularity.insert(QString::fromLatin1(family), entries);
            // Series get the first ten entries of the same list, so their ranks stay 0 to 9.
            in.seriesPopularity.insert(QString::fromLatin1(family), entries.mid(0, 10));
        }
        const QJsonObject out = homeGenreComputation(in);
        // An empty result would have a stable digest too, so this makes sure there are rails to
        // compare.
        EXPECT_FALSE(out.value(QStringLiteral("rows")).toArray().isEmpty());
        // QJsonObject keeps its keys sorted, so equal content gives equal text. The digest alone
        // can't tell what changed, which is why the text itself is printed on failure.
        const QByteArray text = QJsonDocument(out).toJson(QJsonDocument::Compact);
        EXPECT_EQ(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().toStdString(), std::string(expected))
            << text.toStdString();
    }
}

// Titles of one genre share one list of families: a copy each came to 5 MB at 100k films.
TEST(HomeGenreCatalogIndex, TitlesOfOneGenreShareTheirFamilies)
{
    QList<HomeGenrePayloadItem> items;
    for (int i = 0; i < 50; ++i) {
        HomeGenrePayloadItem item;
        item.id = 1000 + i;
        item.name = QStringLiteral("Film %1").arg(i);
        // Odd positions take one genre text and even ones the other, so position i % 2 holds the
        // first title with the same text as title i.
        item.genre = i % 2 ? QStringLiteral("Action & Adventure / Sci-Fi") : QStringLiteral("Comedy, Romance");
        items.append(item);
    }
    const HomeGenreCatalogIndex index(items, kCategoryNames, DiscoveryContentKind::movie, QStringLiteral("en-US"));
    ASSERT_EQ(index.size(), items.size());
    // Two empty lists would be equal without proving anything, so both genres must yield families
    // first.
    ASSERT_FALSE(index.familiesAt(0).isEmpty());
    ASSERT_FALSE(index.familiesAt(1).isEmpty());
    for (qsizetype i = 2; i < index.size(); ++i) {
        EXPECT_EQ(index.familiesAt(i), index.familiesAt(i % 2)) << i;
        // This compares addresses: equal content isn't enough, the titles have to refer to the
        // same list object. It also relies on familiesAt returning a reference.
        EXPECT_EQ(&index.familiesAt(i), &index.familiesAt(i % 2)) << i;
    }
}

// The packed names and match titles read back exactly, whatever their characters: Latin-1 ones
// are kept a byte a letter, others as they are, a lone surrogate too.
TEST(HomeGenreCatalogIndex, TitlesKeepTheirTextsExactly)
{
    // ÿ is the last character that fits in one byte, and the Arabic text goes beyond it. A passage
    // through UTF-8 would lose the lone surrogate, and a copy that stops at a zero would lose the
    // text after it. The long texts, one of each width, have a length that one byte couldn't hold.
    const QString texts[] = {
        QString(),
        QStringLiteral("Heat"),
        QStringLiteral("Amélie ½ ÿ"),
        QStringLiteral("AR: فيلم"),
        QStringLiteral("日本 \U0001F3AC"),
        QString(QChar(0xd83c)) + QStringLiteral(" alone"),
        QString(QChar(0)) + QStringLiteral("nul"),
        QString(3000, QLatin1Char('x')),
        QString(3000, QChar(0x416)),
    };
    QList<HomeGenrePayloadItem> items;
    for (const QString &text : texts) {
        HomeGenrePayloadItem item;
        item.id = 1000 + items.size();
        item.name = text;
        item.matchTitle = text;
        item.matchYear = QStringLiteral("2010");
        items.append(item);
    }
    const std::shared_ptr<const HomeGenreCatalogIndex> index = HomeGenreCatalogIndex::fromTitles(
        [&](const std::function<void(const HomeGenrePayloadItem &)> &add) {
            for (const HomeGenrePayloadItem &item : items) {
                HomeGenrePayloadItem copy = item;
                copy.name = QString(item.name.constData(), item.name.size());
                // The copy is gone once the loop moves on, so the index can give the name back
                // only if it has stored it.
                add(copy);
            }
        },
        kCategoryNames, DiscoveryContentKind::movie, QStringLiteral("en-US"), 2);
    // Nine titles were handed over although the last argument above was 2, so that number must not
    // act as a limit.
    ASSERT_EQ(index->size(), items.size());
    for (qsizetype i = 0; i < index->size(); ++i) {
        // A null QString compares equal to an empty one, so the first text is checked for being
        // empty, not for being null.
        EXPECT_EQ(index->nameAt(i), items.at(i).name) << i;
        EXPECT_EQ(index->nameAt(i).size(), items.at(i).name.size()) << i;
        // The empty text isn't looked up, since an empty match title counts as none. Each of the
        // others occurs once, so the answer holds just its own position.
        if (!items.at(i).name.isEmpty())
            EXPECT_EQ(index->byMatchTitle(items.at(i).name), QList<qsizetype>{i}) << i;
    }
}

/*
 * Runs the whole discovery pass over generated catalogues, then checks what surrounds its result:
 * the longer browse lists, the JSON file, the signature and the generation counter. The pass turns
 * one input into new arrivals, must-watch titles and genre rails, and the tests compare those rows
 * with each other and with the hidden categories. Browse lists are computed from the same input
 * plus a row already picked, so they must agree with it. The file tests cover reading back damaged
 * data and which of several passes may publish.
 */
#include "core/library/discovery_result_file.h"
#include "core/library/discovery_rows.h"
#include "core/models/movie.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tavoro {
namespace {

// The added stamp grows with the id, so a higher id is always the fresher film. Rating and year
// are the same for all of them, leaving id, genre and category as the only differences.
LibraryDiscoveryItem film(qint64 id, const QString &genre, const QString &category = {})
{
    LibraryDiscoveryItem i;
    i.id = id;
    i.name = QStringLiteral("Film %1").arg(id);
    i.added = QString::number(1600000000 + id);
    i.genre = genre;
    if (!category.isEmpty())
        i.categoryId = category;
    i.rating = 7.5;
    i.year = QStringLiteral("2020");
    return i;
}

TEST(LibraryDiscoveryPass, HiddenCategoriesReachNoRow)
{
    LibraryDiscoveryInput input;
    // Odd ids are open and even ids hidden, so the parity of an id in the result tells where it
    // came from.
    for (int i = 1; i <= 40; ++i)
        input.items.append(film(i, QStringLiteral("Drama"), i % 2 ? QStringLiteral("open") : QStringLiteral("hidden")));
    input.hiddenCategoryIds = {QStringLiteral("hidden")};
    const LibraryDiscoveryPicks picks = computeLibraryDiscoveryPicks(input);
    QList<qint64> all = picks.newArrivals + picks.mustWatch;
    for (const auto &rail : picks.rails)
        all += rail.ids;
    // An empty result would pass the loop below without checking anything, so it is ruled out
    // first.
    ASSERT_FALSE(all.isEmpty());
    for (const qint64 id : all)
        EXPECT_EQ(id % 2, 1) << id;
}

// Hidden items anywhere in the list (first, among others, last, none): the rows are those of
// the list without them.
TEST(LibraryDiscoveryPass, RowsOfAListWithHiddenItemsAreTheRowsOfTheListWithoutThem)
{
    // Position 0 stands for the spread pattern, ids 1, 8, 15 and so on up to 148; any other
    // position hides just that one id.
    const auto hiddenWhere = [](int position) {
        return std::function<bool(int)>([position](int i) { return position == 0 ? i % 7 == 1 : i == position; });
    };
    const struct {
        const char *name;
        std::function<bool(int)> hidden;
    } cases[] = {
        {"none", [](int) { return false; }},
        {"the first", hiddenWhere(1)},
        {"one among others", hiddenWhere(77)},
        {"the last", hiddenWhere(150)},
        {"every seventh, from the first", hiddenWhere(0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LibraryDiscoveryInput withHidden;
        LibraryDiscoveryInput without;
        // Both lists get the same items in the same order, and the second simply lacks the hidden
        // ones. Any difference in the rows then comes from the hidden items, for instance if they
        // used up places or shifted an index.
        for (int i = 1; i <= 150; ++i) {
            const LibraryDiscoveryItem item = film(i, i % 3 ? QStringLiteral("Action") : QStringLiteral("Comedy"),
                                                   c.hidden(i) ? QStringLiteral("hidden") : QStringLiteral("open"));
            withHidden.items.append(item);
            if (!c.hidden(i))
                without.items.append(item);
        }
        withHidden.hiddenCategoryIds = {QStringLiteral("hidden")};
        const LibraryDiscoveryPicks a = computeLibraryDiscoveryPicks(withHidden);
        const LibraryDiscoveryPicks b = computeLibraryDiscoveryPicks(without);
        EXPECT_EQ(a.newArrivals, b.newArrivals);
        EXPECT_EQ(a.mustWatch, b.mustWatch);
        // Stops on a different number of rails, since the loop indexes both lists with the same r.
        ASSERT_EQ(a.rails.size(), b.rails.size());
        for (qsizetype r = 0; r < a.rails.size(); ++r)
            EXPECT_EQ(a.rails[r].ids, b.rails[r].ids) << r;
    }
}

// Must-watch may share nothing with new arrivals, while rails may still contain featured films
// further down. With 200 films the 30 arrivals are the freshest, starting at id 200.
TEST(LibraryDiscoveryPass, RowsDoNotRepeatEachOther)
{
    LibraryDiscoveryInput input;
    for (int i = 1; i <= 200; ++i)
        input.items.append(film(i, i % 3 ? QStringLiteral("Action") : QStringLiteral("Comedy")));
    const LibraryDiscoveryPicks picks = computeLibraryDiscoveryPicks(input);
    EXPECT_EQ(picks.newArrivals.size(), 30);
    EXPECT_EQ(picks.newArrivals.first(), 200);
    for (const qint64 id : picks.mustWatch)
        EXPECT_FALSE(picks.newArrivals.contains(id)) << id;
    ASSERT_FALSE(picks.rails.isEmpty());
    const QSet<qint64> featured(picks.mustWatch.cbegin(), picks.mustWatch.cend());
    // featured films come only after 18 others, so a full rail's head has none of them
    for (const auto &rail : picks.rails)
        for (qsizetype i = 0; i < rail.ids.size() && i < 8; ++i)
            EXPECT_FALSE(featured.contains(rail.ids[i]));
}

TEST(LibraryDiscoveryBrowseLists, FullListsGrowTheRowsWithLargerLimits)
{
    LibraryDiscoveryInput input;
    for (int i = 1; i <= 400; ++i) {
        // Every fifth id is hidden: 80 of the 400, leaving 320 open ones.
        LibraryDiscoveryItem item = film(i, QStringLiteral("Drama"), i % 5 ? QStringLiteral("open") : QStringLiteral("hidden"));
        item.tmdbId = i;
        input.items.append(item);
    }
    input.hiddenCategoryIds = {QStringLiteral("hidden")};
    const LibraryDiscoveryPicks picks = computeLibraryDiscoveryPicks(input);
    ASSERT_EQ(picks.newArrivals.size(), 30);

    // the row opens the list unchanged, then the freshest titles not in it, hidden ones never
    const QList<qint64> rowFirst{5, 3};
    const QList<qint64> fresh = computeLibraryNewArrivalsBrowseIds(input, rowFirst);
    // The two row ids come on top of the limit of 300. Of the 320 open films only id 3 is in the
    // row, so 319 candidates remain and the limit is really reached.
    ASSERT_EQ(fresh.size(), 2 + 300);
    EXPECT_EQ(fresh.mid(0, 3), (QList<qint64>{5, 3, 399}));
    // A set drops repeats, so equal sizes prove that no title is listed twice.
    EXPECT_EQ(QSet<qint64>(fresh.cbegin(), fresh.cend()).size(), fresh.size());
    // Starts after the row because its id 5 belongs to the hidden category: the given row is kept
    // as it is, and only the titles added behind it are filtered.
    for (qsizetype i = 2; i < fresh.size(); ++i)
        EXPECT_NE(fresh[i] % 5, 0) << fresh[i];
    EXPECT_EQ(computeLibraryNewArrivalsBrowseIds(input, picks.newArrivals).mid(0, 30), picks.newArrivals);

    const QSet<qint64> row(picks.newArrivals.cbegin(), picks.newArrivals.cend());
    // The arrivals row is passed as the set to leave out. That leaves 290 of the 320 open films,
    // so the size of 150 comes from the limit and not from a lack of titles.
    const QList<qint64> mustWatch = computeLibraryMustWatchBrowseIds(input, row);
    EXPECT_EQ(mustWatch.size(), 150);
    for (const qint64 id : mustWatch) {
        EXPECT_FALSE(row.contains(id)) << id;
        EXPECT_NE(id % 5, 0) << id;
    }
    // the same week gives the row's picks at the head of the full list
    EXPECT_EQ(mustWatch.mid(0, picks.mustWatch.size()), picks.mustWatch);
}

// The first 72 westerns fill the family, so ids 73 to 80 have no other genre and reach no rail.
// Film 500 comes after them and is refused as a western too, but must still be counted under
// Crime.
TEST(LibraryDiscoveryPass, AFamilyTakesAtMost72Titles)
{
    LibraryDiscoveryInput input;
    for (int i = 1; i <= 80; ++i)
        input.items.append(film(i, QStringLiteral("Western")));
    // the 73rd and later titles of a full family still reach another family
    input.items.append(film(500, QStringLiteral("Western, Crime")));
    for (int i = 1; i <= 10; ++i)
        input.items.append(film(600 + i, QStringLiteral("Crime")));
    const LibraryDiscoveryPicks picks = computeLibraryDiscoveryPicks(input);
    // Stays false when there is no Crime rail at all, so the final check covers that case as well;
    // the ten further crime films are there to give the family enough titles.
    bool crimeHas500 = false;
    for (const auto &rail : picks.rails) {
        for (const qint64 id : rail.ids)
            EXPECT_TRUE(id <= 72 || id >= 500) << id;
        if (rail.genre == QStringLiteral("Crime"))
            crimeHas500 = rail.ids.contains(500);
    }
    EXPECT_TRUE(crimeHas500);
}

Movie movie(qint64 id)
{
    Movie m;
    m.streamId = id;
    m.name = QStringLiteral("Film %1").arg(id);
    return m;
}

// Writes good rows, then adds damaged entries to the JSON by hand: a rail without a genre, one
// without items, a number in place of a rail and a string in place of a film. Reading must drop
// each of them and keep its good neighbours rather than reject the file.
TEST(LibraryDiscoveryResultFile, RoundTripSkipsUnreadableRails)
{
    LibraryDiscoveryRows<Movie> rows;
    rows.mustWatch = {movie(1), movie(2)};
    rows.newArrivals = {movie(3)};
    rows.rails = {{QStringLiteral("Action"), {movie(4)}}};
    QJsonObject json = libraryDiscoveryResultJson(QStringLiteral("sig"), QStringLiteral("h"), QStringLiteral("r"), rows);
    EXPECT_EQ(json.value(QStringLiteral("signature")).toString(), QStringLiteral("sig"));
    QJsonArray rails = json.value(QStringLiteral("popularGenres")).toArray();
    rails.append(QJsonObject{{QStringLiteral("genre"), QString()}, {QStringLiteral("items"), QJsonArray{movie(5).toJson()}}});
    rails.append(QJsonObject{{QStringLiteral("genre"), QStringLiteral("Empty")}, {QStringLiteral("items"), QJsonArray{}}});
    rails.append(42);
    // toArray returned a copy, so the changed array has to be put back into the object.
    json.insert(QStringLiteral("popularGenres"), rails);
    QJsonArray must = json.value(QStringLiteral("mustWatch")).toArray();
    must.append(QStringLiteral("not a record"));
    json.insert(QStringLiteral("mustWatch"), must);

    const LibraryDiscoveryRows<Movie> back = libraryDiscoveryRowsFromJson<Movie>(json);
    EXPECT_EQ(back.mustWatch.size(), 2);
    EXPECT_EQ(back.newArrivals.first().streamId, 3);
    ASSERT_EQ(back.rails.size(), 1);
    EXPECT_EQ(back.rails[0].genre, QStringLiteral("Action"));
}

// A path with no file, a top-level array, broken JSON and an empty file all give std::nullopt, so
// a caller has just one case to handle.
TEST(LibraryDiscoveryResultFile, UnreadableFilesCountAsMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p__vod_discovery.json"));
    EXPECT_EQ(readLibraryDiscoveryResultFile(path), std::nullopt);
    for (const QByteArray &bytes : {QByteArray("[1,2]"), QByteArray("{broken"), QByteArray("")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the bytes to disk before the reader opens the same path.
        f.close();
        EXPECT_EQ(readLibraryDiscoveryResultFile(path), std::nullopt) << bytes.constData();
    }
}

TEST(LibraryDiscoveryResultFile, StampsAndSignature)
{
    // Hidden ids are sorted as text, so the same ids give the same stamp in whatever order they
    // arrive. The preferred languages below keep their order, since there the order carries
    // meaning.
    EXPECT_EQ(libraryDiscoveryHiddenStamp({QStringLiteral("b"), QStringLiteral("10"), QStringLiteral("a")}),
              QStringLiteral("10,a,b"));
    EXPECT_EQ(libraryDiscoveryRulesStamp({QStringLiteral("fr-FR"), QStringLiteral("en-US")}), QStringLiteral("v6|fr-FR,en-US"));
    LibraryDiscoverySignatureParts parts;
    parts.language = QStringLiteral("en-US");
    parts.preferredLanguages = {QStringLiteral("en-US")};
    parts.catalogueBytes = 10;
    parts.catalogueModifiedMs = 20;
    // Inserted as 2 then 1 but expected as 1 then 2: the names are written in key order, so the
    // order of insertion cannot change the signature.
    parts.categoryNames = {{QStringLiteral("2"), QStringLiteral("B")}, {QStringLiteral("1"), QStringLiteral("A")}};
    parts.historyStamp = QStringLiteral("movie:1:4");
    parts.hiddenStamp = QStringLiteral("x");
    parts.week = 2900;
    EXPECT_EQ(libraryDiscoverySignature(parts),
              QStringLiteral(R"(v6|en-US|en-US|10|20|{"1":"A","2":"B"}|movie:1:4|x|2900)"));
}

// Generations count up from 1 separately for each path. Starting a second pass makes the first one
// stale at once, even if it finishes later, and the number in the draft name keeps the two from
// writing to the same temporary file.
TEST(LibraryDiscoveryGenerations, OnlyTheNewestMayPublish)
{
    LibraryDiscoveryGenerations generations;
    const QString path = QStringLiteral("/c/p__vod_discovery.json");
    const int first = generations.start(path);
    const int second = generations.start(path);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(generations.isNewest(path, first));
    EXPECT_TRUE(generations.isNewest(path, second));
    EXPECT_EQ(LibraryDiscoveryGenerations::draftPath(path, second), path + QStringLiteral(".2.tmp"));
    EXPECT_EQ(generations.start(QStringLiteral("/other")), 1);
}

} // namespace
} // namespace tavoro

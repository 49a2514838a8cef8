/*
 * Runs the genre rails computation on small JSONL film catalogues written to a temporary
 * directory, and checks both the rails and how often the catalogue index was built. The first test
 * changes one input at a time and reads the build counter after each step. The second hashes the
 * whole result for two generated catalogues, so a change in any row or field shows. The kept
 * indexes and their counter outlive a single call, which is why both tests forget the indexes
 * first and the counter is compared with a value read beforehand.
 */
#include "core/home/home_genre_catalog_memo.h"
#include "core/home/home_genre_disk_result.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Eight action films from `firstId` on, every other one in category "2".
void writeFilms(const QString &path, qint64 firstId)
{
    QFile file(path);
    // A failed assertion returns from this helper alone, and the calling test runs on with
    // whatever file is there.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (qint64 id = firstId; id < firstId + 8; ++id) {
        Movie m;
        m.streamId = id;
        m.name = QStringLiteral("Film %1").arg(id);
        m.genre = QStringLiteral("Action");
        // With firstId 1, films 1, 3, 5 and 7 get category "1" and films 2, 4, 6 and 8 get "2", so
        // hiding one category leaves exactly four.
        m.categoryId = id % 2 ? QStringLiteral("1") : QStringLiteral("2");
        file.write(QJsonDocument(m.toJson()).toJson(QJsonDocument::Compact) + '\n');
    }
}

// Gathers the ids from every row of the result, sorted so that the comparison does not depend on
// how the rails order their titles. A film shown in two rows would appear twice.
QList<qint64> railFilmIds(const _HomeGenreDiskArgs &args, const QString &draft)
{
    QList<qint64> ids;
    for (const QJsonValue &row : _homeGenreDiskCompute(args, draft).value("rows").toArray())
        for (const QJsonValue &item : row.toObject().value("items").toArray())
            ids.append(item.toObject().value("stream_id").toInteger());
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST(HomeGenreCatalogMemo, TheIndexIsKeptUntilTheCatalogueOrItsHiddenCategoriesChange)
{
    _forgetHomeGenreCatalogIndexes();
    QTemporaryDir dir;
    const QString draft = dir.filePath("genre.draft");
    _HomeGenreDiskArgs args;
    args.movieCanonicalPath = dir.filePath("movies.jsonl");
    args.resultPath = dir.filePath("genre.json");
    args.language = QStringLiteral("en-US");
    args.history = {QVariantMap{{"type", "movie"}, {"id", 1}, {"name", "Film 1"}, {"progress", 0.5}}};
    writeFilms(args.movieCanonicalPath, 1);

    // Read after the indexes are forgotten, so the first computation below has to build one and
    // the expected counts are relative to this value.
    const int before = homeGenreCatalogIndexBuilds();
    const QList<qint64> first{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(railFilmIds(args, draft), first);
    EXPECT_EQ(railFilmIds(args, draft), first);
    // Two computations, one build: the second call was answered from the kept index.
    EXPECT_EQ(homeGenreCatalogIndexBuilds(), before + 1);

    // a refresh rewrites the catalogue: the rails come from the new titles, not the kept index
    writeFilms(args.movieCanonicalPath, 101);
    // Ids of three digits make each line longer than before, so the file's size differs even if
    // both writes fall within the same clock tick.
    EXPECT_EQ(railFilmIds(args, draft), (QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(homeGenreCatalogIndexBuilds(), before + 2);

    // hiding a category leaves its titles out (four films are too few for a rail)
    args.hiddenMovieCategoryIds = {QStringLiteral("2")};
    // Films 102, 104, 106 and 108 are hidden, which leaves 101, 103, 105 and 107.
    EXPECT_EQ(railFilmIds(args, draft), QList<qint64>{});
    EXPECT_EQ(homeGenreCatalogIndexBuilds(), before + 3);
    args.hiddenMovieCategoryIds = {};
    args.movieCategoryNames = {{QStringLiteral("1"), QStringLiteral("Comedy")}};
    EXPECT_EQ(railFilmIds(args, draft).size(), 8);
    // Unhiding the category and naming another both happen before the computation, so together
    // they cost one build.
    EXPECT_EQ(homeGenreCatalogIndexBuilds(), before + 4);
}

namespace {

// A catalogue file of `count` films with what the rails read, varied by a fixed generator; some
// films hidden by category, some ids repeated, most with a stored match key.
void writeRandomFilms(const QString &path, quint64 seed, int count)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The digests below depend on the exact sequence of draws: adding, removing or reordering a
    // call to `below` shifts all later ones and changes both expected values.
    quint64 state = seed;
    const auto below = [&state](int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The multiplication wraps at 64 bits by design. The high bits are used because the low
        // bits of such a generator repeat quickly; `n` must be above zero.
        return int((state >> 33) % quint64(n));
    };
    const QStringList genres{"Action", "Drama", "Comedy, Romance", "Horror", "Thriller | Crime", "Famille", ""};
    const QStringList added{"1700000000", "2021-04-05", "soon", ""};
    for (int i = 0; i < count; ++i) {
        Movie m;
        // About one film in ten draws an id from 1 to i + 1 instead of 1000 + i. Those low ids can
        // collide with each other, and from i = 999 on also with the regular ones.
        m.streamId = below(10) == 0 ? 1 + below(i + 1) : 1000 + i;
        m.name = QStringList{"FR: Film", "EN - Heat", "Night (1995)", "[DE] Tag"}.at(below(4)) + QString::number(below(500));
        if (below(10) < 7)
            m.genre = genres.at(below(int(genres.size())));
        m.categoryId = QString::number(1 + below(4));
        if (below(2))
            m.rating = below(100) / 10.0;
        if (below(10) < 7)
            m.added = added.at(below(int(added.size())));
        if (below(2))
            m.year = QString::number(1990 + below(30));
        if (below(10) < 4)
            m.tmdbId = 1 + below(10000);
        // The match key and the sibling categories are added to the JSON record, not to the Movie.
        QJsonObject record = m.toJson();
        if (below(10) < 8)
            record.insert("_match", QJsonArray{1, QStringLiteral("title %1").arg(below(300)), below(2) ? QJsonValue("2010") : QJsonValue()});
        if (below(10) < 3)
            record.insert("sibling_category_ids", QJsonArray{"2", "3"});
        file.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
    }
}

} // namespace

// The rails computed from catalogue files, as this code gave them when the index was built from
// the titles' whole list: the digest of the result, rows and hydrated records alike.
TEST(HomeGenreCatalogMemo, RailsFromRandomFilesStayAsTheyWere)
{
    const std::pair<quint64, const char *> cases[] = {{21, "8227019be63d2e9d21992bfeaa516b9cd99f87dc9040c167bc1ddc2acaef06a2"},
                                                       {22, "7b086c18fc08d0f066f56614865cbc3786ca13830be637a74e3277c9023c95c0"}};
    for (const auto &[seed, expected] : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        _forgetHomeGenreCatalogIndexes();
        QTemporaryDir dir;
        _HomeGenreDiskArgs args;
        args.movieCanonicalPath = dir.filePath("movies.jsonl");
        args.resultPath = dir.filePath("genre.json");
        args.language = QStringLiteral("fr-FR");
        args.periodIndex = 5;
        args.hiddenMovieCategoryIds = {QStringLiteral("4")};
        args.movieCategoryNames = {{QStringLiteral("1"), QStringLiteral("Comedy")}, {QStringLiteral("2"), QStringLiteral("Action")}};
        writeRandomFilms(args.movieCanonicalPath, seed, 3000);
        // The watched ids run from 1000 to 3321 in steps of 211, inside the regular range of 1000
        // to 3999.
        for (int i = 0; i < 12; ++i)
            args.history.append(QVariantMap{{"type", "movie"}, {"id", 1000 + i * 211}, {"name", "Film"}, {"progress", 0.5}});
        QJsonObject result = _homeGenreDiskCompute(args, dir.filePath("genre.draft"));
        // Keeps an empty result from being taken for a mere digest mismatch.
        EXPECT_FALSE(result.value("rows").toArray().isEmpty());
        // QJsonObject writes its keys in sorted order, so equal results give equal text. The
        // temporary directory's name differs between runs, so no path may get into the result.
        const QByteArray text = QJsonDocument(result).toJson(QJsonDocument::Compact);
        EXPECT_EQ(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().toStdString(), std::string(expected))
            << text.left(3000).toStdString();
    }
}

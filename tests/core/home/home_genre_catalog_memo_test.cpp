#include "core/home/home_genre_catalog_memo.h"
#include "core/home/home_genre_disk_result.h"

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
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (qint64 id = firstId; id < firstId + 8; ++id) {
        Movie m;
        m.streamId = id;
        m.name = QStringLiteral("Film %1").arg(id);
        m.genre = QStringLiteral("Action");
        m.categoryId = id % 2 ? QStringLiteral("1") : QStringLiteral("2");
        file.write(QJsonDocument(m.toJson()).toJson(QJsonDocument::Compact) + '\n');
    }
}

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

    const int before = homeGenreCatalogIndexBuilds();
    const QList<qint64> first{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(railFilmIds(args, draft), first);
    EXPECT_EQ(railFilmIds(args, draft), first);
    EXPECT_EQ(homeGenreCatalogIndexBuilds(), before + 1);

    // a refresh rewrites the catalogue: the rails come from the new titles, not the kept index
    writeFilms(args.movieCanonicalPath, 101);
    EXPECT_EQ(railFilmIds(args, draft), (QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(homeGenreCatalogIndexBuilds(), before + 2);

    // hiding a category leaves its titles out (four films are too few for a rail)
    args.hiddenMovieCategoryIds = {QStringLiteral("2")};
    EXPECT_EQ(railFilmIds(args, draft), QList<qint64>{});
    EXPECT_EQ(homeGenreCatalogIndexBuilds(), before + 3);
    args.hiddenMovieCategoryIds = {};
    args.movieCategoryNames = {{QStringLiteral("1"), QStringLiteral("Comedy")}};
    EXPECT_EQ(railFilmIds(args, draft).size(), 8);
    EXPECT_EQ(homeGenreCatalogIndexBuilds(), before + 4);
}

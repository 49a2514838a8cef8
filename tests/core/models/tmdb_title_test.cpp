/*
 * Covers reading TMDB movies and shows from JSON and writing them back: which values fall back to
 * defaults, which make the whole conversion fail and how image addresses are formed. A failed
 * conversion gives an empty optional, and a written record must read back equal.
 */
#include "core/models/tmdb_image_host.h"
#include "core/models/tmdb_title.h"

#include "model_test_printers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Text that does not parse gives an empty object here, not an error.
QJsonObject tmdbJson(const char *json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

TEST(TmdbMovie, ReadsDefaultsAndBlankOriginalTitle)
{
    const auto m = TmdbMovie::fromJson(tmdbJson(R"({"id":603,"title":"The Matrix","original_title":"   ",
        "poster_path":"/p.jpg","release_date":"1999-03-31"})"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, 603);
    EXPECT_EQ(m->originalTitle, std::nullopt);
    EXPECT_EQ(m->voteAverage, 0.0);
    EXPECT_TRUE(m->genreIds.isEmpty());
    EXPECT_EQ(m->posterUrl(), tmdbImageBaseUrl() + QStringLiteral("/t/p/w500/p.jpg"));
    EXPECT_EQ(m->backdropUrl(), std::nullopt);
}

TEST(TmdbMovie, WrongNumberKindsFailTheConversion)
{
    // A string fails the record even when it holds only digits. A fraction is still a number, so
    // 18.9 below is accepted.
    EXPECT_FALSE(TmdbMovie::fromJson(tmdbJson(R"({"id":"603"})")));
    EXPECT_FALSE(TmdbMovie::fromJson(tmdbJson(R"({"id":1,"vote_count":"5"})")));
    EXPECT_FALSE(TmdbMovie::fromJson(tmdbJson(R"({"id":1,"genre_ids":[18,"x"]})")));
    EXPECT_FALSE(TmdbShow::fromJson(tmdbJson(R"({"id":1,"genre_ids":{"a":1}})")));
    EXPECT_TRUE(TmdbShow::fromJson(tmdbJson(R"({"id":1,"genre_ids":[18.9]})")));
}

TEST(TmdbMovie, NumbersBeyondAnIntegerReadAsDefault)
{
    // 1e20 exceeds the 64-bit limit of about 9.22e18, but it is a number, so the record is read
    // with id 0.
    const auto huge = TmdbMovie::fromJson(tmdbJson(R"({"id":1e20})"));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->id, 0);
    const auto votes = TmdbMovie::fromJson(tmdbJson(R"({"id":1,"vote_count":-1e19})"));
    ASSERT_TRUE(votes);
    EXPECT_EQ(votes->voteCount, 0);
    // In a list, a number out of range is left out instead of becoming 0.
    const auto genres = TmdbShow::fromJson(tmdbJson(R"({"id":1,"genre_ids":[9.3e18,18]})"));
    ASSERT_TRUE(genres);
    EXPECT_EQ(genres->genreIds, QList<qint64>{18});
}

TEST(TmdbMovie, EmptyPosterPathStillGivesAddress)
{
    TmdbMovie m;
    // The path is set, though empty, so an address is still built.
    m.posterPath = QString();
    EXPECT_EQ(m.posterUrl(), tmdbImageBaseUrl() + QStringLiteral("/t/p/w500"));
}

TEST(TmdbShow, WrittenFormReadsBackInKeyOrder)
{
    const auto s = TmdbShow::fromJson(tmdbJson(R"({"id":1399,"name":"Game of Thrones","original_name":"GoT",
        "overview":"o","poster_path":"/p.jpg","backdrop_path":null,"vote_average":8.4,"vote_count":21000,
        "first_air_date":"2011-04-17","genre_ids":[10765,18]})"));
    ASSERT_TRUE(s);
    const QByteArray text = s->toJsonText();
    // QJsonObject sorts its keys, so comparing the raw text is what checks this order. The missing
    // backdrop is written as null, not left out.
    EXPECT_EQ(text, QByteArray(R"({"id":1399,"name":"Game of Thrones","original_name":"GoT","overview":"o",)"
                               R"("poster_path":"/p.jpg","backdrop_path":null,"vote_average":8.4,)"
                               R"("vote_count":21000,"first_air_date":"2011-04-17","genre_ids":[10765,18]})"));
    EXPECT_EQ(TmdbShow::fromJson(QJsonDocument::fromJson(text).object()), s);
    const auto m = TmdbMovie::fromJson(tmdbJson(R"({"id":5,"title":"T","genre_ids":[1]})"));
    EXPECT_EQ(TmdbMovie::fromJson(m->toJson()), m);
}

}  // namespace

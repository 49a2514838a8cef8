/*
 * Checks that the table of title identities, which keeps them in pooled form, gives the same
 * answers as separate identity records. A fixed list of titles is entered as movies and as series,
 * and each entry is unpacked again and compared as text with the record built directly. The stored
 * entries are then compared pair by pair through both ways of deciding compatibility. The second
 * half depends on the first, because a title's position in the list is used as its row in the
 * tables.
 */
#include "core/catalog/title_identity_table.h"

#include "catalog_test_printers.h"
#include "core/catalog/series_grouping.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

struct IdentityTableEntry {
    const char *name;
    std::optional<qint64> tmdb;
    // Null means that the record gets no year of its own; a year inside the name is still there
    // for the title rules to read.
    const char *year;
};

// Titles that reach every rule: aliases, years, sequel and part numbers, the solo trailing one,
// relaxed keys, first-letter variants, stop words, tag-only and non-Latin titles, TMDB ids.
const std::vector<IdentityTableEntry> &identityTableTitles()
{
    static const std::vector<IdentityTableEntry> titles = {
        {"Rocky", {}, nullptr}, {"Rocky II", {}, nullptr}, {"Rocky 1", {}, nullptr}, {"Rocky (1976)", {}, nullptr},
        {"Rocky 1 (1980)", {}, nullptr}, {"Rocky premiere", {}, nullptr}, {"Saw III", {}, nullptr}, {"Saw 3", {}, nullptr},
        {"Harry Potter 7 and the Deathly Hallows", {}, nullptr}, {"Harry Potter and the Deathly Hallows", {}, nullptr},
        {"Harry Potter 7 and the Deathly Hallows Part 2", {}, nullptr}, {"Film Part 1", {}, nullptr},
        {"Film Part 2", {}, nullptr}, {"Film", {}, "2001"}, {"Kill Bill Volume 2", {}, nullptr},
        {"Kill Bill vol 1", {}, nullptr}, {"Le 1er Chapitre", {}, nullptr}, {"Malcolm X", {}, nullptr},
        {"Le Fabuleux Destin (Amelie Poulain)", {}, nullptr}, {"Amelie Poulain", {}, nullptr},
        {"Title (Alias Name) (Another Alias)", {}, nullptr}, {"Show (100 200)", {}, nullptr}, {"100 200", {}, nullptr},
        {"Inception (2010)", 27205, nullptr}, {"Inception", 27205, nullptr}, {"Inception (2012)", 11, nullptr},
        {"X Company", {}, nullptr}, {"Company", {}, nullptr}, {"alpha beta gamma delta epsilon", {}, nullptr},
        {"alpha beta gamma delta epsilon 100", {}, nullptr}, {"24", {}, nullptr}, {"25 Hours", {}, nullptr},
        {"Lamour Fou", {}, nullptr}, {"Amour Fou", {}, nullptr}, {"FR - Dune VF", {}, nullptr},
        {"Dune [MULTI] 4K", {}, "2021"}, {"[4K]", {}, nullptr}, {"Москва слезам не верит", {}, nullptr},
        {"Москва (1980)", {}, nullptr}, {"Été 85 (2020)", {}, nullptr}, {"ÉTÉ 85", {}, nullptr},
        {"Star Wars Episode 4 A New Hope", {}, nullptr}, {"Star Wars Episode IV A New Hope", {}, nullptr},
        {"The Lord of the Rings The Fellowship of the Ring", {}, nullptr},
        {"Lord of the Rings The Fellowship of the Ring", {}, nullptr}, {"The the the", {}, nullptr},
        {"Breaking Bad", {}, nullptr}, {"FR - Breaking Bad (VOSTFR)", {}, nullptr},
        {"La Casa de Papel (Money Heist)", {}, nullptr}, {"Money Heist", {}, "2017"}, {"Doctor Who", {}, "1963"},
        {"Doctor Who", {}, "2005"},
    };
    return titles;
}

// Writes an identity as one line, so that a failed comparison shows which part differs. A missing
// id or year becomes "-", lists are joined with "/", and the ordinals inside one inner list with
// ",", which keeps {1,2} apart from {1},{2}.
QString identityTableText(const MovieIdentity &id)
{
    QStringList ordinals;
    for (const QStringList &o : id.ordinalsByMatchKey)
        ordinals.append(o.join(u','));
    return QStringList{id.tmdbId ? QString::number(*id.tmdbId) : u"-"_qs, id.key, id.relaxedKey, id.year.value_or(u"-"_qs),
                       id.matchKeys.join(u'/'), id.bucketKeys.join(u'/'), id.contentTokens.join(u'/'),
                       id.criticalOrdinals.join(u'/'), ordinals.join(u'/')}
        .join(u" | ");
}

}  // namespace

// Grouping decides on pooled numbers; they must give exactly what the identity records give.
TEST(TitleIdentityTable, AgreesWithTheIdentityRecords)
{
    // One table for each kind, since the rules differ: "X Company" and "Company" are compatible as
    // movies but not as series.
    TitleIdentityTable movies(TitleIdentityTable::Kind::movie);
    TitleIdentityTable series(TitleIdentityTable::Kind::series);
    std::vector<MovieIdentity> movieIds;
    std::vector<MovieIdentity> seriesIds;
    for (const IdentityTableEntry &t : identityTableTitles()) {
        Movie m;
        m.name = QString::fromUtf8(t.name);
        m.tmdbId = t.tmdb;
        // Without this test a null pointer would become an empty QString, and the optional would
        // hold an empty year instead of none.
        if (t.year)
            m.year = QString::fromUtf8(t.year);
        Series s;
        s.name = m.name;
        s.tmdbId = m.tmdbId;
        s.year = m.year;
        movieIds.push_back(movieIdentity(m));
        seriesIds.push_back(seriesIdentity(s));
        // The number returned by addMovie is what unpack takes. Adding in list order is what lets
        // the loops below use i and j as rows.
        EXPECT_EQ(identityTableText(movies.unpack(movies.addMovie(m))), identityTableText(movieIds.back())) << t.name;
        EXPECT_EQ(identityTableText(series.unpack(series.addSeries(s))), identityTableText(seriesIds.back())) << t.name;
    }
    const auto &titles = identityTableTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
        // Starts at 0 and not at i + 1, so that a title is also compared with itself and a pair in
        // both directions. EXPECT keeps going after a mismatch, which lists the failing pairs in
        // one run.
        for (size_t j = 0; j < titles.size(); ++j) {
            EXPECT_EQ(movies.compatible(qsizetype(i), qsizetype(j)), movieIdentitiesCompatible(movieIds[i], movieIds[j]))
                << "movies: " << titles[i].name << " | " << titles[j].name;
            EXPECT_EQ(series.compatible(qsizetype(i), qsizetype(j)), seriesIdentitiesCompatible(seriesIds[i], seriesIds[j]))
                << "series: " << titles[i].name << " | " << titles[j].name;
        }
    }
}

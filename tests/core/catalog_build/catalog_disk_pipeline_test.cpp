/*
 * Builds the derived catalogue files from raw JSON lines in temporary folders and checks what ends
 * up on disk. A pipeline test writes a raw file, runs a build through CatalogDiskPipeline and
 * reads back the canonical, search, scoring and variant files. For films and series the first
 * three run line for line in parallel, while the variant file has lines only for titles with more
 * than one source. The later tests rebuild over existing files and compare bytes with the old set
 * or with a reference build in a second folder, also when a build is killed halfway and recovered.
 */
#include "core/catalog_build/catalog_disk_pipeline.h"

#include "core/catalog/movie_grouping.h"
#include "core/catalog_build/catalog_build_lines.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "core/models/fuzzy_search.h"
#include "core/models/json_read.h"
#include "core/models/preferred_language_ranking.h"
#include "test_support.h"
#include "case_names.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <random>
#include <set>

#include <unistd.h>

using namespace tavoro;
using tavoro::testing::runTask;
using tavoro::testing::TempDir;

namespace {

const QString kPipelineProfile = QStringLiteral("p1");

// The members depend on their order: the store is built from the path of dir, so dir must be
// declared first, and it is destroyed last. Pipelines are local to the test bodies and hold a
// pointer to gate, which outlives them.
struct PipelineFixture : ::testing::Test {
    TempDir dir;
    CatalogDiskStore store{dir.path()};
    CatalogComputeGate gate{4};

    // An empty sink swallows the gate's log lines, so they do not mix with the test output.
    void SetUp() override { gate.setLogSink([](const QString &) {}); }

    // Replaces the whole raw file, ending every line with a newline. A failed ASSERT leaves only
    // this function, so the calling test continues after it.
    void writeRaw(const QString &kind, const QList<QByteArray> &lines)
    {
        QDir().mkpath(store.catalogDir());
        QFile f(store._path(kPipelineProfile, kind));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray &l : lines)
            f.write(l + '\n');
    }

    // A file that cannot be opened reads as "<missing>", which sets it apart from an empty one.
    // AllHiddenOrMissingRawGivesEmptyFiles relies on that difference.
    QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The order is canonical, search, scoring, variant. Tests that compare this with a list from
    // another folder must read the files in the same order.
    QList<QByteArray> derived(const QString &kind)
    {
        return {read(store.canonicalPath(kPipelineProfile, kind)), read(store.searchIndexPath(kPipelineProfile, kind)),
                read(store.scoringIndexPath(kPipelineProfile, kind)), read(store.variantIndexPath(kPipelineProfile, kind))};
    }

    // Gives parsed objects, which do not keep the order in which keys were written; a check on the
    // bytes has to use read().
    QList<QJsonObject> lines(const QString &path) { return readCatalogJsonl(path); }

    // Files a publish keeps under a second name until it has deleted them.
    QStringList replacedLeftovers() const { return QDir(store.catalogDir()).entryList({u"*"_qs + kCatalogReplacedSuffix}, QDir::Files); }

    // Those deleted after a publish, waited for up to a few seconds.
    QStringList replacedLeftoversAfterDeletion() const
    {
        // The replaced files may still be on disk when the build returns, so this looks every 5 ms
        // for at most 5 seconds. It returns what is left rather than a yes or no, so a failure
        // names the files.
        QElapsedTimer waited;
        waited.start();
        while (!replacedLeftovers().isEmpty() && waited.elapsed() < 5000)
            QThread::msleep(5);
        return replacedLeftovers();
    }
};

// extra goes in just before the closing brace, so it must start with a comma or be empty. The name
// is inserted unescaped and must hold no quote or backslash.
QByteArray rawMovie(qint64 id, const char *name, const char *category, const char *extra = "")
{
    // The three texts are filled in by a single arg() call, so a percent sign inside one of them
    // is not taken for a place of the next.
    return QStringLiteral(R"({"stream_id":%1,"name":"%2","category_id":"%3","container_extension":"mkv"%4})")
        .arg(id)
        .arg(QString::fromUtf8(name), QString::fromUtf8(category), QString::fromUtf8(extra))
        .toUtf8();
}

// Entries 1 and 2 are the same film, entry 4 has an adult title, entry 5 is alone in category 99,
// and the two blank lines must be skipped. That leaves four titles, Inception, Heat, Hidden Film
// and Dune, or three when category 99 is hidden.
QList<QByteArray> sampleMovies()
{
    return {rawMovie(1, "Inception (2010)", "10"),
            rawMovie(2, "FR - Inception", "11", R"(,"stream_icon":"http://i/inc.jpg")"),
            rawMovie(3, "Heat", "12", R"(,"backdrop_path":["http://i/heat-bg.jpg"])"),
            rawMovie(4, "XXX Something", "10"),
            rawMovie(5, "Hidden Film", "99"),
            "",
            "   ",
            rawMovie(6, "Dune", "13", R"(,"releaseDate":"15/09/21")")};
}

// A made-up title per number, so a large catalogue has that many distinct films.
QString pipelineWordTitle(int n)
{
    static const char *syllables[] = {"ka", "lo", "mi", "ra", "ten", "sol", "vi", "dor", "ne", "pa", "ris", "tu"};
    QString title;
    // Each round takes one base-12 digit of n, lowest first, with a space after the second
    // syllable: 13 has the digits 1, 1, 0, 0 and gives "Lolo kaka". Four digits cover 20736
    // numbers, after which the titles repeat; the tests stay well below that.
    for (int i = 0; i < 4; ++i, n /= 12)
        title += QString::fromUtf8(syllables[n % 12]) + (i == 1 ? u" "_qs : QString());
    title[0] = title[0].toUpper();
    return title;
}

}  // namespace

// Large enough that the primaries' match keys and the search lines are worked on two threads.
TEST_F(PipelineFixture, LargeCatalogueLinesMatchTheirRecordsOneForOne)
{
    static const char *decorations[] = {"%1", "FR - %1", "%1 (1999)", "  %1 [4K] ", "|EN| %1 MULTI"};
    QList<QByteArray> movies;
    QList<QByteArray> series;
    for (int i = 0; i < 3000; ++i) {
        // Titles get one, two or three copies in turn, 6000 rows per kind in all. Each copy has
        // its own decoration and category.
        for (int copy = 0; copy < 1 + i % 3; ++copy) {
            const QString name = QString::fromUtf8(decorations[(i + copy) % 5]).arg(pipelineWordTitle(i));
            // Depends on i alone, so all copies of a title carry the same field: a year for one
            // title in four, a release date for another, nothing for the other half.
            const QString extra = i % 4 == 0 ? QStringLiteral(R"(,"year":"2001")")
                                  : i % 4 == 1 ? QStringLiteral(R"(,"releaseDate":"2010-02-03")")
                                               : QString();
            movies.append(rawMovie(movies.size() + 1, name.toUtf8().constData(), QByteArray::number(copy).constData(),
                                   extra.toUtf8().constData()));
            series.append(QStringLiteral(R"({"series_id":%1,"name":"%2","category_id":"%3"%4})")
                              .arg(series.size() + 1)
                              .arg(name, QString::number(copy), extra)
                              .toUtf8());
        }
    }
    writeRaw(catalogkind::movies, movies);
    writeRaw(catalogkind::series, series);
    CatalogDiskPipeline pipeline(store, &gate);
    const int movieCount = runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile));
    const int seriesCount = runTask(pipeline.buildCanonicalSeries({}, {}, kPipelineProfile));
    // At least one title per made-up name has to come out; how many of the decorated copies merge
    // is not fixed here.
    EXPECT_GE(movieCount, 3000);
    EXPECT_GE(seriesCount, 3000);

    for (const QString &kind : {catalogkind::movies, catalogkind::series}) {
        const bool isMovies = kind == catalogkind::movies;
        const QString idKey = isMovies ? u"stream_id"_qs : u"series_id"_qs;
        const auto canonical = lines(store.canonicalPath(kPipelineProfile, kind));
        const auto search = lines(store.searchIndexPath(kPipelineProfile, kind));
        const auto scoring = lines(store.scoringIndexPath(kPipelineProfile, kind));
        // The count returned by the build must equal the number of canonical lines, and the search
        // and scoring files must have as many, or the comparison by index below would pair
        // different titles.
        ASSERT_EQ(canonical.size(), isMovies ? movieCount : seriesCount);
        ASSERT_EQ(search.size(), canonical.size());
        ASSERT_EQ(scoring.size(), canonical.size());
        // Counts the sources over all variant lines, to make sure that some copies did merge.
        qsizetype members = 0;
        for (const QJsonObject &line : lines(store.variantIndexPath(kPipelineProfile, kind)))
            members += line.value(u"v").toArray().size();
        EXPECT_GT(members, 0);
        for (qsizetype i = 0; i < canonical.size(); ++i) {
            const QJsonObject &c = canonical[i];
            const QString name = c.value(u"name").toString();
            // The record's own year comes first; the release date stands in only for movies, so a
            // series without a year field is keyed from its name alone.
            std::optional<QString> fallbackYear = jsonText(c.value(u"year"));
            if (isMovies && !fallbackYear)
                fallbackYear = jsonText(c.value(u"releaseDate"));
            // Builds the key again from the written name and year, so a key computed on another
            // thread and stored with the wrong line would show up.
            ASSERT_EQ(c.value(u"_match"), CatalogTitleMatchKey::build(name, fallbackYear).toJson()) << name.toStdString();
            ASSERT_EQ(search[i].value(idKey), c.value(idKey));
            ASSERT_EQ(search[i].value(u"st").toString(), fuzzy::normalize(titleForCatalogSearch(name)));
            ASSERT_EQ(scoring[i].value(idKey), c.value(idKey));
            ASSERT_EQ(scoring[i].value(u"_match"), c.value(u"_match"));
        }
    }
}

// Random films, several listed more than once with gaps in their artwork, year and TMDB id, so
// representatives take them from their other entries.
QList<Movie> pipelineRandomFilms(int count, unsigned seed)
{
    static const char *decorations[] = {"%1", "FR - %1", "%1 (1999)", "  %1 [4K] ", "|EN| %1 MULTI", "%1 (Backup)"};
    std::mt19937 rng(seed);
    QList<Movie> out;
    for (int i = 0; i < count; ++i) {
        Movie m;
        m.streamId = i + 1;
        // Titles are drawn from half as many numbers as there are films, plus one: for 50 films
        // the numbers 0 to 25. Many titles therefore occur more than once, with different
        // decorations.
        m.name = QString::fromUtf8(decorations[rng() % 6]).arg(pipelineWordTitle(int(rng() % (count / 2 + 1))));
        if (rng() % 4)
            m.categoryId = QString::number(rng() % 12);
        m.containerExtension = rng() % 2 ? u"mkv"_qs : u"mp4"_qs;
        if (rng() % 3 == 0)
            m.streamIcon = QStringLiteral("http://i/%1.jpg").arg(i);
        if (rng() % 5 == 0)
            m.backdrop = QStringLiteral("http://i/bg%1.jpg").arg(i);
        if (rng() % 4 == 0)
            m.year = QString::number(1990 + rng() % 30);
        // Drawn independently of the title, so entries with equal titles can carry different TMDB
        // ids and different titles the same one.
        if (rng() % 3 == 0)
            m.tmdbId = qint64(1 + rng() % 500);
        if (rng() % 2)
            m.added = QString::number(1500000000 + rng() % 100000000);
        if (rng() % 3 == 0)
            m.plot = QStringLiteral("Plot of %1").arg(i);
        out.append(std::move(m));
    }
    return out;
}

// The films' canonical and variant files hold, byte for byte, the lines of the list form of
// the grouping (canonicalMovieGroups), and the scoring lines its sibling categories.
TEST_F(PipelineFixture, FilmFilesHoldTheListGroupsByteForByte)
{
    // Runs from a small list to one of 6000, each with its own seed, so the build is compared at
    // very different sizes.
    for (const auto &[count, seed] : {std::pair{50, 1u}, std::pair{3000, 2u}, std::pair{6000, 3u}}) {
        QList<QByteArray> raw;
        for (const Movie &m : pipelineRandomFilms(count, seed))
            raw.append(m.toJsonText());
        writeRaw(catalogkind::movies, raw);
        QList<Movie> films;
        // The films are read back from the raw file instead of reusing the generated ones, so the
        // expected groups start from the same parsed records as the build.
        readCatalogJsonlRecords<Movie>(store._path(kPipelineProfile, catalogkind::movies),
                                       [&films](Movie &&m) { films.append(std::move(m)); });
        ASSERT_EQ(films.size(), count);
        const QList<CanonicalCatalogGroup<Movie>> groups = canonicalMovieGroups(films, {});
        QByteArray canonical;
        QByteArray variants;
        QList<std::optional<QStringList>> siblings;
        for (const CanonicalCatalogGroup<Movie> &group : groups) {
            Movie primary = group.representative;
            // The representative from the grouping has no key set for the file yet. It is built
            // from the name with the year, or with the release date when there is no year.
            primary.titleMatchKey =
                CatalogTitleMatchKey::build(primary.name, primary.year ? primary.year : primary.releaseDate.toOptional());
            primary.appendJsonText(canonical);
            canonical += '\n';
            // A film with a single source gets no line in the variant file.
            if (group.variants.size() > 1) {
                catalogbuild::appendMovieVariantIndexLine(variants, group);
                variants += '\n';
            }
            // Absent categories are passed on as well; siblingCategoryIds() sorts out what counts
            // and leaves out the category of the primary.
            QList<std::optional<QString>> categories;
            for (const Movie &v : group.variants)
                categories.append(v.categoryId);
            siblings.append(catalogbuild::siblingCategoryIds(categories, primary.categoryId));
        }

        CatalogDiskPipeline pipeline(store, &gate);
        // Calls the build function directly with the pipeline's arguments, so no task has to be
        // run and the count comes straight back.
        ASSERT_EQ(qsizetype(runCanonicalMoviesBuild(pipeline.buildArgs(catalogkind::movies, {}, {}, kPipelineProfile))),
                  groups.size());
        // Compared inside EXPECT_TRUE so that a failure prints the film count and not two whole
        // files.
        EXPECT_TRUE(read(store.canonicalPath(kPipelineProfile, catalogkind::movies)) == canonical) << count;
        EXPECT_TRUE(read(store.variantIndexPath(kPipelineProfile, catalogkind::movies)) == variants) << count;
        const auto scoring = lines(store.scoringIndexPath(kPipelineProfile, catalogkind::movies));
        ASSERT_EQ(scoring.size(), groups.size());
        for (qsizetype i = 0; i < scoring.size(); ++i) {
            // A key that is not in the object reads as Undefined. A film without siblings must
            // therefore lack the field altogether; null or an empty array would fail.
            const QJsonValue expected = siblings[i] ? QJsonValue(QJsonArray::fromStringList(*siblings[i])) : QJsonValue(QJsonValue::Undefined);
            ASSERT_EQ(scoring[i].value(u"sibling_category_ids"), expected) << count << " line " << i;
        }
    }
}

TEST_F(PipelineFixture, MoviesBuildWritesAllFourFiles)
{
    writeRaw(catalogkind::movies, sampleMovies());
    CatalogDiskPipeline pipeline(store, &gate);
    // Hiding category 99 removes Hidden Film, and the adult title goes without being hidden, which
    // leaves Inception, Heat and Dune.
    const int count = runTask(pipeline.buildCanonicalMovies({u"99"_qs}, {}, kPipelineProfile));
    EXPECT_EQ(count, 3);

    const auto canonical = lines(store.canonicalPath(kPipelineProfile, catalogkind::movies));
    ASSERT_EQ(canonical.size(), 3);
    // Checked on the raw bytes, because the parsed object would not show that _match stands first
    // in the line.
    EXPECT_TRUE(read(store.canonicalPath(kPipelineProfile, catalogkind::movies)).startsWith("{\"_match\":[1,"));
    // No year in the name or record: the release date text is the key year. (A release date
    // holding a year would first give the representative that year through the grouping.)
    EXPECT_EQ(canonical[2].value(u"_match").toArray(), (QJsonArray{1, u"dune"_qs, u"15/09/21"_qs}));

    const auto search = lines(store.searchIndexPath(kPipelineProfile, catalogkind::movies));
    ASSERT_EQ(search.size(), 3);
    // isNull() is false for a key that is absent, so this also shows that the field is written,
    // with null, when a film has no backdrop.
    EXPECT_TRUE(search[0].value(u"backdrop_path").isNull());
    EXPECT_EQ(search[1].value(u"backdrop_path").toArray(), (QJsonArray{u"http://i/heat-bg.jpg"_qs}));
    EXPECT_EQ(search[0].keys().size(), 12);

    const auto scoring = lines(store.scoringIndexPath(kPipelineProfile, catalogkind::movies));
    ASSERT_EQ(scoring.size(), 3);
    // Inception is listed in categories 10 and 11, so beside its own category there is one
    // sibling. Heat has one source and no such field.
    EXPECT_EQ(scoring[0].value(u"sibling_category_ids").toArray().size(), 1);
    EXPECT_FALSE(scoring[1].contains(u"sibling_category_ids"));

    const auto variants = lines(store.variantIndexPath(kPipelineProfile, catalogkind::movies));
    // Only Inception has two sources, so it alone gets a variant line.
    ASSERT_EQ(variants.size(), 1);
    EXPECT_EQ(variants[0].value(u"v").toArray().size(), 2);
    EXPECT_EQ(variants[0].value(u"v").toArray()[0].toObject().value(u"x"), u"mkv"_qs);

    // All four files joined, so one search shows that a title reached none of them.
    const QByteArray all = derived(catalogkind::movies).join();
    EXPECT_FALSE(all.contains("Something")) << "adult title left out everywhere";
    EXPECT_FALSE(all.contains("Hidden Film"));
}

TEST_F(PipelineFixture, LiveKeepsAdultNamesAndWritesNoIndexes)
{
    writeRaw(catalogkind::live, {R"({"stream_id":1,"name":"XXX Channel","category_id":"1"})",
                                 R"({"stream_id":2,"name":"News 24","category_id":"2"})"});
    CatalogDiskPipeline pipeline(store, &gate);
    // The adult name that a movie build would leave out counts here, so both channels are kept.
    EXPECT_EQ(runTask(pipeline.buildCanonicalLive({}, {}, kPipelineProfile)), 2);
    const auto search = lines(store.searchIndexPath(kPipelineProfile, catalogkind::live));
    ASSERT_EQ(search.size(), 2);
    EXPECT_EQ(search[0].keys().size(), 7);
    EXPECT_FALSE(QFile::exists(store.scoringIndexPath(kPipelineProfile, catalogkind::live)));
}

TEST_F(PipelineFixture, AllHiddenOrMissingRawGivesEmptyFiles)
{
    CatalogDiskPipeline pipeline(store, &gate);
    // No raw series file has been written at this point. The build still returns 0 and creates a
    // canonical file, which is empty and not missing.
    EXPECT_EQ(runTask(pipeline.buildCanonicalSeries({}, {}, kPipelineProfile)), 0);
    EXPECT_EQ(read(store.canonicalPath(kPipelineProfile, catalogkind::series)), QByteArray());
    writeRaw(catalogkind::movies, {rawMovie(1, "A", "7"), rawMovie(2, "B", "7")});
    EXPECT_EQ(runTask(pipeline.buildCanonicalMovies({u"7"_qs}, {}, kPipelineProfile)), 0);
    for (const QByteArray &file : derived(catalogkind::movies))
        EXPECT_EQ(file, QByteArray());
}

TEST_F(PipelineFixture, MalformedLineFailsAndKeepsTheOldFiles)
{
    writeRaw(catalogkind::movies, sampleMovies());
    CatalogDiskPipeline pipeline(store, &gate);
    runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile));
    const auto before = derived(catalogkind::movies);
    // The bad line follows a good one, so the build fails after it has already read a valid row.
    // None of that may reach the four files, which have to keep their old bytes.
    writeRaw(catalogkind::movies, {rawMovie(1, "A", "1"), "{not json"});
    EXPECT_ANY_THROW(runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile)));
    EXPECT_EQ(derived(catalogkind::movies), before);
}

TEST_F(PipelineFixture, SecondBuildOverUnchangedInputsDoesNoWork)
{
    writeRaw(catalogkind::movies, sampleMovies());
    CatalogDiskPipeline pipeline(store, &gate);
    EXPECT_EQ(runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile)), 4);
    // The second call returns the same count although nothing is built; buildsRun() stays at 1.
    EXPECT_EQ(runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile)), 4);
    EXPECT_EQ(pipeline.buildsRun(), 1);

    // Other hidden categories, other preferences, a rewritten raw file or a lost file: built again.
    EXPECT_EQ(runTask(pipeline.buildCanonicalMovies({u"12"_qs}, {}, kPipelineProfile)), 3);
    // Every changed input below adds exactly one build. The category hidden here is that of Heat,
    // so the count falls from 4 to 3.
    EXPECT_EQ(pipeline.buildsRun(), 2);
    CatalogProfilePreferences french;
    french.preferredLanguages = {u"fr"_qs};
    runTask(pipeline.buildCanonicalMovies({u"12"_qs}, french, kPipelineProfile));
    EXPECT_EQ(pipeline.buildsRun(), 3);
    writeRaw(catalogkind::movies, {rawMovie(1, "Only One", "1")});
    EXPECT_EQ(runTask(pipeline.buildCanonicalMovies({u"12"_qs}, french, kPipelineProfile)), 1);
    EXPECT_EQ(pipeline.buildsRun(), 4);
    // The last build had a single title with one source, so the variant file was empty. Its
    // absence still counts as a lost file and causes a build.
    QFile::remove(store.variantIndexPath(kPipelineProfile, catalogkind::movies));
    runTask(pipeline.buildCanonicalMovies({u"12"_qs}, french, kPipelineProfile));
    EXPECT_EQ(pipeline.buildsRun(), 5);
}

// An id listed again keeps only its first visible row, also when the file holds far more rows
// than its first lines suggest: the files equal those of the list without the repeats.
TEST_F(PipelineFixture, RepeatedIdsKeepTheirFirstVisibleRowBeyondTheSizeEstimate)
{
    // Only the first 40 rows carry this plot of 2000 characters. An estimate of the row count from
    // the first lines thus comes out far below the 9000 rows in the file.
    const QByteArray longPlot = ",\"plot\":\"" + QByteArray(2000, 'p') + '"';
    std::mt19937 rng(7);
    QList<QByteArray> raw;
    QList<QByteArray> unique;
    std::set<qint64> seen;
    for (int row = 0; row < 9000; ++row) {
        // The first 40 rows have the ids 1 to 40; the others draw from 1 to 4000, so most ids come
        // up again, with the same title but often another category.
        const qint64 id = row < 40 ? row + 1 : qint64(1 + rng() % 4000);
        const QByteArray category = QByteArray::number(rng() % 4);
        const QByteArray line = rawMovie(id, pipelineWordTitle(int(id)).toUtf8().constData(), category.constData(),
                                         row < 40 ? longPlot.constData() : "");
        raw.append(line);
        // The category is tested first, so a hidden row does not mark its id as seen. With the
        // tests swapped, an id whose first row is in category 3 would lose its later visible row
        // from the expected list.
        if (category != "3" && seen.insert(id).second)
            unique.append(line);
    }
    writeRaw(catalogkind::movies, raw);
    CatalogDiskPipeline pipeline(store, &gate);
    const int count = runTask(pipeline.buildCanonicalMovies({u"3"_qs}, {}, kPipelineProfile));

    TempDir otherDir;
    CatalogDiskStore other(otherDir.path());
    QDir().mkpath(other.catalogDir());
    {
        QFile f(other._path(kPipelineProfile, catalogkind::movies));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // join() puts newlines only between rows, so the last line here ends without one and must
        // still be read.
        f.write(unique.join('\n'));
    }
    CatalogDiskPipeline reference(other, &gate);
    EXPECT_EQ(runTask(reference.buildCanonicalMovies({u"3"_qs}, {}, kPipelineProfile)), count);
    // Makes sure the comparison below covers a large catalogue and not two nearly empty ones.
    EXPECT_GT(count, 1000);
    EXPECT_EQ(derived(catalogkind::movies),
              (QList<QByteArray>{read(other.canonicalPath(kPipelineProfile, catalogkind::movies)),
                                 read(other.searchIndexPath(kPipelineProfile, catalogkind::movies)),
                                 read(other.scoringIndexPath(kPipelineProfile, catalogkind::movies)),
                                 read(other.variantIndexPath(kPipelineProfile, catalogkind::movies))}));
}

// A rebuild renames its files over the old ones and deletes those afterwards; a second name left
// by a build that died is dropped and does not reach the new files.
TEST_F(PipelineFixture, RebuildDeletesTheReplacedFilesAfterPublishing)
{
    writeRaw(catalogkind::movies, {rawMovie(1, "Old Film", "1"), rawMovie(2, "Old Film VF", "2")});
    CatalogDiskPipeline pipeline(store, &gate);
    runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile));
    const QString canonical = store.canonicalPath(kPipelineProfile, catalogkind::movies);
    // a reader that opened the old file before the publish still reads it whole
    QFile reader(canonical);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    const QByteArray oldCanonical = read(canonical);
    // A hard link gives the current canonical file a second name, the state left by a build that
    // died before deleting what it replaced. link() returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(canonical).constData(), QFile::encodeName(canonical + u".1-0"_qs + kCatalogReplacedSuffix).constData()), 0);
    {
        // The second leftover is a file of its own with foreign content, placed beside the search
        // index. If a build picked it up, the comparison with the fresh folder at the end would
        // show it.
        QFile stray(store.searchIndexPath(kPipelineProfile, catalogkind::movies) + u".1-1"_qs + kCatalogReplacedSuffix);
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("stray\n");
    }

    writeRaw(catalogkind::movies, sampleMovies());
    EXPECT_EQ(runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile)), 4);
    // The open file stays readable after its name has been taken over and its other names deleted,
    // since the system keeps the data until the last descriptor is closed.
    EXPECT_EQ(reader.readAll(), oldCanonical);
    EXPECT_EQ(replacedLeftoversAfterDeletion(), QStringList());
    // The reference is a first build of the same raw file in an empty folder, where no older file
    // can have any influence.
    TempDir freshDir;
    CatalogDiskStore fresh(freshDir.path());
    QDir().mkpath(fresh.catalogDir());
    QFile::copy(store._path(kPipelineProfile, catalogkind::movies), fresh._path(kPipelineProfile, catalogkind::movies));
    CatalogDiskPipeline first(fresh, &gate);
    runTask(first.buildCanonicalMovies({}, {}, kPipelineProfile));
    EXPECT_EQ(derived(catalogkind::movies),
              (QList<QByteArray>{read(fresh.canonicalPath(kPipelineProfile, catalogkind::movies)),
                                 read(fresh.searchIndexPath(kPipelineProfile, catalogkind::movies)),
                                 read(fresh.scoringIndexPath(kPipelineProfile, catalogkind::movies)),
                                 read(fresh.variantIndexPath(kPipelineProfile, catalogkind::movies))}));
}

// XUI-derived panels list an entry once per category it is in: the same id, each row naming
// another category. The entry stays one title with one source.
TEST_F(PipelineFixture, EntryListedOncePerCategoryStaysOneTitleWithOneSource)
{
    // Two rows share id 202, and the third is the same film under another id. The result has to be
    // one title with two sources; counting rows would give three.
    writeRaw(catalogkind::movies, {rawMovie(202, "Ronin", "10", R"(,"category_ids":[10,11])"),
                                   rawMovie(202, "Ronin", "11", R"(,"category_ids":[10,11])"),
                                   rawMovie(203, "Ronin VF", "12")});
    CatalogDiskPipeline pipeline(store, &gate);
    EXPECT_EQ(runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile)), 1);
    const auto variants = lines(store.variantIndexPath(kPipelineProfile, catalogkind::movies));
    ASSERT_EQ(variants.size(), 1);
    QList<QJsonValue> ids;
    for (const QJsonValue &v : variants[0].value(u"v").toArray())
        ids.append(v.toObject().value(u"id"));
    // The ids of the sources are counted, and the message prints the whole variant line if there
    // are too many.
    EXPECT_EQ(ids.size(), 2) << QJsonDocument(variants[0]).toJson().constData();
    // hidden in one of its categories, it is still listed through the other
    EXPECT_EQ(runTask(pipeline.buildCanonicalMovies({u"10"_qs, u"12"_qs}, {}, kPipelineProfile)), 1);

    // The same double listing for a series: two rows with one id in different categories give one
    // title.
    writeRaw(catalogkind::series,
             {R"({"series_id":301,"name":"The Bureau","category_id":"20","category_ids":[20,21]})",
              R"({"series_id":301,"name":"The Bureau","category_id":"21","category_ids":[20,21]})"});
    EXPECT_EQ(runTask(pipeline.buildCanonicalSeries({}, {}, kPipelineProfile)), 1);

    // For live channels the repeated id 101 counts once, and BBC News makes two.
    writeRaw(catalogkind::live, {R"({"stream_id":101,"name":"FR: France 2 HD","category_id":"1","category_ids":[1,2]})",
                                 R"({"stream_id":101,"name":"FR: France 2 HD","category_id":"2","category_ids":[1,2]})",
                                 R"({"stream_id":102,"name":"UK: BBC News","category_id":"2"})"});
    EXPECT_EQ(runTask(pipeline.buildCanonicalLive({}, {}, kPipelineProfile)), 2);
}

// One point at which a build dies and the set of files that must be there after recovery.
struct KilledBuildCase {
    const char *stopAt;  // "drafts" or the derived file before which the build dies
    bool newSetAfterRecovery;
};

// Joins the fixture with the parameter, so every stop point runs with its own folder, store and
// gate.
class KilledBuild : public PipelineFixture, public ::testing::WithParamInterface<KilledBuildCase> {};

TEST_P(KilledBuild, LeavesOldOrNewFilesNeverAMix)
{
    const KilledBuildCase tc = GetParam();
    // The set a finished build of the new raw file gives, made in another folder.
    TempDir otherDir;
    CatalogDiskStore other(otherDir.path());
    QDir().mkpath(other.catalogDir());
    // Two more entries for known films are added, so the new set differs clearly from the old one.
    QList<QByteArray> newRaw = sampleMovies();
    newRaw.append(rawMovie(7, "Inception 2010 MULTI", "14"));
    newRaw.append(rawMovie(8, "Heat 1995", "15"));
    {
        QFile f(other._path(kPipelineProfile, catalogkind::movies));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(newRaw.join('\n'));
    }
    CatalogDiskPipeline reference(other, &gate);
    runTask(reference.buildCanonicalMovies({}, {}, kPipelineProfile));

    writeRaw(catalogkind::movies, {rawMovie(1, "Old Film", "1"), rawMovie(2, "Old Film VF", "2")});
    CatalogDiskPipeline pipeline(store, &gate);
    runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile));
    // Taken before the raw file is replaced; this is the set that must survive when the build dies
    // too early to be finished.
    const auto oldSet = derived(catalogkind::movies);

    writeRaw(catalogkind::movies, newRaw);
    const QString stopAt = QString::fromUtf8(tc.stopAt);
    // The pipeline calls this with the name of each step. "drafts" is compared whole, while a file
    // step is recognised by its ending. The lambda refers to the local stopAt, and it is taken out
    // again before the next build.
    pipeline.setStopPointForTesting([&](const QString &step) {
        const bool here = stopAt == u"drafts" ? step == stopAt : step.endsWith(stopAt);
        if (here)
            throw std::runtime_error("killed");
    });
    EXPECT_ANY_THROW(runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile)));

    // What a reader finds after the next start: the store is recovered before anything reads it.
    CatalogDiskPipeline::recoverInterruptedBuilds(store, kPipelineProfile);
    const auto after = derived(catalogkind::movies);
    QList<QByteArray> newSet;
    for (const QString &p : {other.canonicalPath(kPipelineProfile, catalogkind::movies),
                             other.searchIndexPath(kPipelineProfile, catalogkind::movies),
                             other.scoringIndexPath(kPipelineProfile, catalogkind::movies),
                             other.variantIndexPath(kPipelineProfile, catalogkind::movies)})
        newSet.append(read(p));
    // All four files are compared together, so a mix of old and new ones fails whichever point was
    // chosen.
    EXPECT_EQ(after, tc.newSetAfterRecovery ? newSet : oldSet);
    // the second names the killed publish gave the files it had replaced are gone too
    EXPECT_EQ(replacedLeftovers(), QStringList());

    // The next build then finds the new set current only when it was published.
    pipeline.setStopPointForTesting({});
    runTask(pipeline.buildCanonicalMovies({}, {}, kPipelineProfile));
    // The first build and the killed one make two. If recovery completed the new set, the call
    // above finds it current and the count stays at 2; if the old set was left, a third build is
    // needed.
    EXPECT_EQ(pipeline.buildsRun(), tc.newSetAfterRecovery ? 2 : 3);
    EXPECT_EQ(derived(catalogkind::movies), newSet);
}

// The dividing line lies between the drafts and the first file. Dying at "drafts" leaves the old
// set; dying before any of the four files, even the first, still ends with the new set, because
// recovery finishes the publish.
INSTANTIATE_TEST_SUITE_P(Points, KilledBuild,
                         ::testing::Values(KilledBuildCase{"drafts", false},
                                           KilledBuildCase{"__movies_canonical.jsonl", true},
                                           KilledBuildCase{"__movies_search_index.jsonl", true},
                                           KilledBuildCase{"__movies_scoring.jsonl", true},
                                           KilledBuildCase{"__movies_variant_index.jsonl", true}),
    ::tavoro::testing::namedBy([](const KilledBuildCase &c) { return std::string(c.stopAt); }));

TEST(CatalogBuildLines, SiblingCategoriesKeepMemberOrderUpToEight)
{
    // Holds the cases to be dropped: the primary category itself, an absent one, a blank one, and
    // " c1 ", which equals c1 once trimmed.
    QList<std::optional<QString>> members = {u"primary"_qs, std::nullopt, u" "_qs, u"c1"_qs, u" c1 "_qs};
    // Adds c2 to c11, so eleven different siblings are offered and the last three, c9 to c11, must
    // fall away.
    for (int i = 2; i <= 11; ++i)
        members.append(u"c"_qs + QString::number(i));
    const auto siblings = catalogbuild::siblingCategoryIds(members, u"primary"_qs);
    ASSERT_TRUE(siblings);
    EXPECT_EQ(*siblings, (QStringList{u"c1"_qs, u"c2"_qs, u"c3"_qs, u"c4"_qs, u"c5"_qs, u"c6"_qs, u"c7"_qs, u"c8"_qs}));
    // Without any sibling the result is nullopt and not an empty list, which matches the scoring
    // lines, where the field is then absent.
    EXPECT_EQ(catalogbuild::siblingCategoryIds({u"primary"_qs}, u"primary"_qs), std::nullopt);
}

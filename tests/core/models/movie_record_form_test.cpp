// A film's written forms and its reading back, pinned on a fixed set of pseudo-random records
// with every field absent, empty or filled: the record's layout in memory may change, what the
// catalogue files hold and what readers get from them may not.
#include "core/models/movie.h"

#include "model_test_printers.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <random>

using namespace tavoro;

namespace {

// Draws test texts from a generator it only refers to, so its draws and the caller's own advance
// one sequence, and the generator must outlive it.
class Texts {
public:
    explicit Texts(std::mt19937 &random) : m_random(random) {}

    std::optional<QString> maybe()
    {
        // Of six outcomes two are absent, one is empty and three are filled, so 400 records meet
        // all three states in each field.
        switch (pick(6)) {
        case 0:
        case 1:
            return std::nullopt;
        case 2:
            return QStringLiteral(""); // present but empty: written as "", not left out
        default:
            return text();
        }
    }
    QString text()
    {
        // The pieces hold what a JSON writer has to escape or encode: quotes, a backslash, a
        // newline, a tab, a control character and text beyond ASCII.
        static const char16_t *const kPieces[] = {u"Heat", u"the \"quoted\" one", u"back\\slash", u"line\nbreak",
                                                  u"tab\there", u"Ünïcode ß", u"عربي", u"日本語", u"\u0001ctl",
                                                  u"http://x.test/p/1.jpg", u"2021-06-15", u"  padded  "};
        QString out;
        // Joins one to three pieces with nothing between them; a draw of 2 from pick(3) gives n =
        // 3.
        for (int i = 0, n = 1 + pick(3); i < n; ++i)
            out += QString::fromUtf16(kPieces[pick(int(std::size(kPieces)))]);
        return out;
    }
    // Gives 0 to n - 1, and n must be above zero because it is the divisor. The C++ standard fixes
    // the output of mt19937 but not that of its distributions, so a plain remainder gives the same
    // records with every standard library.
    int pick(int n) { return int(m_random() % unsigned(n)); }

private:
    std::mt19937 &m_random;
};

// The order of draws is part of the stored data: adding, removing or moving one shifts every later
// value, in this record and the following ones, and the fixture no longer matches.
Movie randomMovie(std::mt19937 &random)
{
    Texts t(random);
    Movie m;
    // Braced initialisers are evaluated left to right, so the first text is drawn before the pick
    // that decides on the second; a call with parentheses would leave that order open.
    if (t.pick(3) != 0)
        m.titleMatchKey = CatalogTitleMatchKey{t.text(), t.pick(2) ? std::optional<QString>(t.text()) : std::nullopt};
    // Runs from -10 to 4999989, so zero and negative ids can occur too.
    m.streamId = qint64(random() % 5000000) - 10;
    m.name = t.pick(8) ? t.text() : QString();
    m.streamIcon = t.maybe();
    // The division gives tenths from -5.0 (0 - 50) to 15.0 (200 - 50); in the other half of the
    // cases the field keeps its default and no number is drawn for it.
    if (t.pick(2))
        m.rating = double(int(random() % 201) - 50) / 10.0;
    m.rating5based = t.maybe();
    m.added = t.maybe();
    m.categoryId = t.maybe();
    m.containerExtension = t.maybe();
    m.genre = t.maybe();
    m.plot = t.maybe();
    m.cast = t.maybe();
    m.director = t.maybe();
    m.releaseDate = t.maybe();
    m.year = t.maybe();
    m.duration = t.maybe();
    m.backdrop = t.maybe();
    if (t.pick(2))
        m.tmdbId = qint64(random() % 900000) + 1;
    m.directUrl = t.maybe();
    // One record in four also passes through copyWith, so records made that way are held to the
    // same written forms as those filled field by field.
    if (t.pick(4) == 0)
        m = m.copyWith({.backdrop = t.maybe(), .streamIcon = t.maybe(), .year = t.maybe()});
    return m;
}

QList<Movie> fixedRandomMovies()
{
    // The constant seed makes each call return the same 400 records, which lets the tests build
    // them separately and still compare with one fixture.
    std::mt19937 random(20261219);
    QList<Movie> out;
    for (int i = 0; i < 400; ++i)
        out.append(randomMovie(random));
    return out;
}

// Per record: its catalogue line, then its JSON object as QJsonDocument writes it.
QByteArray writtenForms(const QList<Movie> &movies)
{
    QByteArray out;
    for (const Movie &m : movies) {
        out += m.toJsonText();
        out += '\n';
        out += QJsonDocument(m.toJson()).toJson(QJsonDocument::Compact);
        out += '\n';
    }
    return out;
}

QByteArray fixture()
{
    QFile f(QStringLiteral(TAVORO_MODELS_FIXTURES_DIR "/movie_records.jsonl"));
    // A file that cannot be opened gives an empty array, which the tests catch by checking for
    // emptiness or for the number of lines.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(MovieRecordForm, WrittenFormsMatchTheStoredOnesByteForByte)
{
    const QList<Movie> movies = fixedRandomMovies();
    const QByteArray written = writtenForms(movies);
    ASSERT_FALSE(fixture().isEmpty());
    EXPECT_TRUE(written == fixture()) << "first difference at byte "
                                      << std::mismatch(written.begin(), written.end(), fixture().begin(),
                                                       fixture().end()).first - written.begin();
}

TEST(MovieRecordForm, StoredLinesReadBackToTheSameRecords)
{
    const QList<Movie> movies = fixedRandomMovies();
    const QList<QByteArray> lines = fixture().split('\n');
    // 400 records need 800 lines. The closing newline makes split add an empty last piece, hence
    // at least and not exactly; stopping here also keeps the indexing below in range.
    ASSERT_GE(lines.size(), 2 * movies.size());
    for (qsizetype i = 0; i < movies.size(); ++i) {
        const QByteArray &line = lines[2 * i];
        const std::optional<Movie> fromLine = Movie::fromJsonLine(line);
        const Movie fromJson = Movie::fromJson(QJsonDocument::fromJson(line).object());
        const Movie fromObject = Movie::fromJson(QJsonDocument::fromJson(lines[2 * i + 1]).object());
        EXPECT_EQ(fromJson, movies[i]) << i;
        EXPECT_EQ(fromObject, movies[i]) << i;
        // fromJsonLine may return nothing for a line, and then the record is checked through the
        // two fromJson routes alone. When it does return a record, writing that again must give
        // the same bytes.
        if (fromLine) {
            EXPECT_EQ(*fromLine, movies[i]) << i;
            EXPECT_EQ(fromLine->toJsonText(), line) << i;
        }
    }
}

TEST(MovieRecordForm, CopiesAndChangesKeepEveryFieldApart)
{
    QList<Movie> movies = fixedRandomMovies();
    // QList shares its data until one side is written to, so the changes below must leave this
    // copy as it was.
    const QList<Movie> copies = movies;
    for (qsizetype i = 0; i < movies.size(); ++i) {
        Movie &m = movies[i];
        const Movie before = m;
        m.plot = std::nullopt;
        m.backdrop = QStringLiteral("");
        EXPECT_EQ(copies[i], before) << i;
        EXPECT_EQ(m.plot, std::nullopt);
        EXPECT_EQ(m.backdrop, QStringLiteral(""));
        // The changed record may equal the old one only if plot was already absent and backdrop
        // already empty; a record with an absent backdrop must now differ, since absent and empty
        // are not the same value.
        EXPECT_EQ(m == before, before.plot == std::nullopt && before.backdrop == QStringLiteral("")) << i;
    }
}

} // namespace


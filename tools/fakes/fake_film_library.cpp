/*
 * Generates a repeatable film catalogue by arithmetic on each film's index, and derives from it
 * the panel's category and stream lists, the matching TMDB titles, credits, recommendations and
 * videos, and German or French titles. The index is the shared key: cast and foreign titles are
 * recomputed from it, so functions that take a film list expect the order fakeFilmLibrary
 * produced. The category table links the panel side to the genre ids on the TMDB side. Separately,
 * posters, portraits and crests are drawn as bitmaps from a hash of a seed text, so the same seed
 * and size give the same picture.
 */
#include "fake_film_library.h"

#include "fake_tmdb.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonObject>

#include <array>
#include <cmath>

namespace tavoro::fakes {

namespace {

// The id is what a film carries as categoryId, and fakeFilmTmdbTitles looks up its genre number by
// it. A new row needs an entry there too, or its films fall back to 18.
struct CategoryRow {
    const char *id;
    const char *name;
    const char *genre;
};

const CategoryRow kCategories[] = {
    {"100", "Films | Action", "Action, Adventure"},
    {"101", "Films | Comedy", "Comedy"},
    {"102", "Films | Drama", "Drama"},
    {"103", "Films | Horror", "Horror, Thriller"},
    {"104", "Films | Sci-Fi", "Science Fiction, Adventure"},
    {"105", "Films | Family", "Family, Animation"},
    {"106", "Films | Documentary", "Documentary"},
    {"107", "Films | Crime", "Crime, Thriller"},
};

// Twenty first words and fifteen second words make 300 distinct titles. The German and French
// tables run parallel to these two, entry by entry, so a word added to one table has to be added
// at the same place in the others.
const char *const kFirst[] = {"The Last", "Silent", "Broken", "Midnight", "Golden", "Hidden", "Crimson", "Lost",
                              "Electric", "Northern", "Wild", "Frozen", "Burning", "Distant", "Final", "Secret",
                              "Iron", "Paper", "Glass", "Velvet"};
const char *const kSecond[] = {"Harbor", "Signal", "Orchard", "Frontier", "Witness", "Horizon", "Garden", "Empire",
                               "Voyage", "Letters", "Summer", "Protocol", "Kingdom", "Echo", "River"};
const char *const kFirstDe[] = {"Der letzte", "Stille", "Zerbrochene", "Mitternachts", "Goldene", "Verborgene", "Purpurne",
                                "Verlorene", "Elektrische", "Nördliche", "Wilde", "Gefrorene", "Brennende", "Ferne", "Letzte",
                                "Geheime", "Eiserne", "Papierne", "Gläserne", "Samtene"};
const char *const kSecondDe[] = {"Hafen", "Zeichen", "Obstgarten", "Grenze", "Zeuge", "Horizont", "Garten", "Reich",
                                 "Reise", "Briefe", "Sommer", "Protokoll", "Königreich", "Widerhall", "Fluss"};
// These go after the noun, so fakeFilmFrenchTitle joins the two words in the opposite order.
const char *const kFirstFr[] = {"dernier", "silencieux", "brisé", "de minuit", "doré", "caché", "pourpre", "perdu",
                                "électrique", "du nord", "sauvage", "gelé", "brûlant", "lointain", "final", "secret",
                                "de fer", "de papier", "de verre", "de velours"};
const char *const kSecondFr[] = {"Port", "Signal", "Verger", "Frontière", "Témoin", "Horizon", "Jardin", "Empire",
                                 "Voyage", "Courrier", "Été", "Protocole", "Royaume", "Écho", "Fleuve"};
const char *const kActors[] = {"Mara Lindqvist", "Omar Haddad", "Julien Roche",   "Aiko Tanaka",
                               "Grace Okafor",   "Lukas Brandt", "Sofia Marquez", "Daniel Reyes",
                               "Nadia Petrova",  "Samuel Clarke", "Leila Nasser",  "Tom Whitfield"};
// Goes into the panel's name only, never into the title. Film 3 has the title "Midnight Harbor"
// and the name "EN: Midnight Harbor (1996)".
const char *const kPrefix[] = {"", "", "", "EN: ", "FR: ", "", "4K ", "", "DE: ", ""};

} // namespace

// Each field is a function of i alone, so a longer library begins with exactly the films of a
// shorter one. A count of zero or less gives an empty list.
QList<FakeFilm> fakeFilmLibrary(int count)
{
    QList<FakeFilm> films;
    const int categories = int(std::size(kCategories));
    for (int i = 0; i < count; ++i) {
        FakeFilm f;
        // The second entries from secondSources start at 20000, so the two ranges stay apart for
        // up to 15000 films.
        f.streamId = 5000 + i;
        const char *first = kFirst[i % std::size(kFirst)];
        // The second word moves on once all twenty first words have been used: films 0 to 19 are
        // "Harbor", films 20 to 39 "Signal".
        const char *second = kSecond[(i / std::size(kFirst)) % std::size(kSecond)];
        f.title = QStringLiteral("%1 %2").arg(QLatin1String(first), QLatin1String(second));
        // Past the 300 word pairs the titles repeat, so a number tells them apart: film 300 is
        // "The Last Harbor 2".
        if (i >= int(std::size(kFirst) * std::size(kSecond)))
            f.title += QStringLiteral(" %1").arg(i / int(std::size(kFirst) * std::size(kSecond)) + 1);
        // Years run from 1975 to 2025. As 7 and 51 share no factor, 51 films in a row cover each
        // year once; film 10 gets 1975 + 70 % 51 = 1994.
        f.year = 1975 + (i * 7) % 51;
        f.name = QLatin1String(kPrefix[i % std::size(kPrefix)]) + f.title + QStringLiteral(" (%1)").arg(f.year);
        const CategoryRow &row = kCategories[i % categories];
        f.categoryId = QLatin1String(row.id);
        f.genre = QLatin1String(row.genre);
        // Ratings lie between 5.0 and 9.4: film 2 gets 74 % 45 = 29, so 7.9.
        f.rating = 5.0 + double((i * 37) % 45) / 10.0;
        // newest films last in the list, as panels append them
        f.added = 1700000000 + qint64(i) * 3600;
        f.tmdbId = 700000 + i;
        films.append(f);
    }
    return films;
}

QJsonArray fakeFilmCategories()
{
    QJsonArray out;
    for (const CategoryRow &row : kCategories)
        out.append(QJsonObject{{"category_id", row.id}, {"category_name", row.name}, {"parent_id", 0}});
    return out;
}

namespace {
// The second entry of every fourth film: the same film in another quality or language.
QList<FakeFilm> secondSources(const QList<FakeFilm> &films)
{
    // Hides the word table of the same name inside this function. Each pattern needs %1 for the
    // title and %2 for the year.
    static const char *const kSecond[] = {"%1 (%2) 1080p", "FR: %1 (%2) MULTI", "%1 (%2) 4K", "EN: %1 (%2) 720p"};
    QList<FakeFilm> out;
    for (int i = 0; i < films.size(); i += 4) {
        // Starts as a copy, so both entries share tmdbId, title, year and rating; only the fields
        // set below differ. The shared tmdbId is what shows them to be one film.
        FakeFilm f = films.at(i);
        f.streamId = 20000 + i;
        f.name = QString::fromLatin1(kSecond[(i / 4) % std::size(kSecond)]).arg(f.title).arg(f.year);
        // Chosen by the count of second entries, so it need not be the first entry's category:
        // film 8 is in 100 and its second entry in 105. The genre text stays as copied.
        f.categoryId = QLatin1String(kCategories[(i / 4 + 3) % std::size(kCategories)].id);
        // the high-definition copies in Matroska, as panels often keep them
        if (f.name.endsWith(QLatin1String("1080p")) || f.name.endsWith(QLatin1String("4K")))
            f.extension = QStringLiteral("mkv");
        out.append(f);
    }
    return out;
}
} // namespace

QJsonArray fakeFilmStreams(const QList<FakeFilm> &films, const QString &posterBase)
{
    QJsonArray out;
    int num = 1;
    // Second entries come after the whole library, and num runs on through them. The poster path
    // uses the stream id, so the two entries of a film have different poster addresses.
    for (const FakeFilm &f : films + secondSources(films)) {
        out.append(QJsonObject{{"num", num++},
                               {"name", f.name},
                               {"stream_type", "movie"},
                               {"stream_id", f.streamId},
                               {"stream_icon", posterBase + QStringLiteral("/posters/%1.bmp").arg(f.streamId)},
                               {"rating", QString::number(f.rating, 'f', 1)},
                               {"rating_5based", f.rating / 2},
                               {"added", QString::number(f.added)},
                               {"is_adult", "0"},
                               {"category_id", f.categoryId},
                               {"genre", f.genre},
                               {"year", QString::number(f.year)},
                               {"tmdb_id", QString::number(f.tmdbId)},
                               {"container_extension", f.extension},
                               {"custom_sid", ""},
                               {"direct_source", ""}});
    }
    return out;
}

// The result has one title per film at the same position; addFakeFilmForeignTitles depends on
// that.
QList<FakeTmdbTitle> fakeFilmTmdbTitles(const QList<FakeFilm> &films)
{
    static const QHash<QString, int> genreIds{{QStringLiteral("100"), 28},  {QStringLiteral("101"), 35},
                                              {QStringLiteral("102"), 18},  {QStringLiteral("103"), 27},
                                              {QStringLiteral("104"), 878}, {QStringLiteral("105"), 10751},
                                              {QStringLiteral("106"), 99},  {QStringLiteral("107"), 80}};
    QList<FakeTmdbTitle> out;
    for (const FakeFilm &f : films) {
        FakeTmdbTitle t;
        t.id = f.tmdbId;
        t.title = f.title;
        // The same day and month are written as release_date in addFakeFilmDetails; keep the two
        // alike, so a film has one date everywhere.
        t.date = QStringLiteral("%1-06-15").arg(f.year);
        t.genreIds = {genreIds.value(f.categoryId, 18)};
        t.voteAverage = f.rating;
        // Ranges from 0 to 99, and a hundred films in a row all differ, since 13 and 100 share no
        // factor: stream 5000 gets 0, stream 5001 gets 13.
        t.popularity = double((f.streamId * 13) % 100);
        t.posterPath = QStringLiteral("/film-%1.bmp").arg(f.tmdbId);
        t.backdropPath = QStringLiteral("/film-%1-backdrop.bmp").arg(f.tmdbId);
        t.overview = QStringLiteral("%1 follows a small group of people through one long year.").arg(f.title);
        out.append(t);
    }
    return out;
}

void addFakeFilmDetails(FakeTmdb &tmdb, const QList<FakeFilm> &films)
{
    static const char *const kRoles[] = {"The Captain", "Eva", "The Stranger", "Detective Ward", "Mother"};
    const int actors = int(std::size(kActors));
    // Collects each person's films across the whole library. Credits can be handed over only after
    // the loop, when the lists are complete.
    QHash<qint64, QJsonArray> filmography;
    for (int i = 0; i < films.size(); ++i) {
        const FakeFilm &f = films.at(i);
        QJsonArray cast;
        for (int k = 0; k < 5; ++k) {
            // Steps of 5 through 12 actors cannot meet the same one twice in five picks: film 0
            // gets 0, 5, 10, 3 and 8. fakeFilmCast repeats this formula and must change with it.
            const int a = (i * 3 + k * 5) % actors;
            const qint64 personId = 9100 + a;
            QJsonObject member{{"id", personId}, {"name", kActors[a]}, {"character", kRoles[k]}, {"order", k}};
            // two actors of the pool have no photo
            if (a % 6 != 5)
                member.insert("profile_path", QStringLiteral("/person-%1.bmp").arg(personId));
            cast.append(member);
            filmography[personId].append(QJsonObject{{"id", f.tmdbId},
                                                      {"media_type", "movie"},
                                                      {"title", f.title},
                                                      {"release_date", QStringLiteral("%1-06-15").arg(f.year)},
                                                      {"vote_count", 100 + (i * 17) % 900},
                                                      {"character", kRoles[k]}});
        }
        tmdb.setMovieCredits(f.tmdbId, cast);
        QList<qint64> recommended;
        // Films in a category lie one table length apart, so steps of 8 find them. Wrapping round
        // the end can land elsewhere, on the film itself or on one already taken, hence the
        // checks. In a library of 20, film 0 gets only films 8 and 16, and the bound on step ends
        // the search.
        for (int step = 1; recommended.size() < 8 && step < films.size(); ++step) {
            const FakeFilm &other = films.at((i + step * int(std::size(kCategories))) % films.size());
            if (other.categoryId == f.categoryId && other.tmdbId != f.tmdbId && !recommended.contains(other.tmdbId))
                recommended.append(other.tmdbId);
        }
        tmdb.setMovieRecommendations(f.tmdbId, recommended);
        // Padding to nine digits makes an 11-character key: 700000 gives "fk000700000". The cut
        // matters only for ids of more than nine digits.
        const QString key = QStringLiteral("fk%1").arg(f.tmdbId, 9, 10, QLatin1Char('0')).left(11);
        tmdb.setMovieVideos(f.tmdbId, QStringLiteral("en"), {FakeTmdbVideo{.key = key}});
    }
    for (auto it = filmography.begin(); it != filmography.end(); ++it)
        tmdb.setPersonCredits(it.key(), it.value());
}

// Recomputes the names addFakeFilmDetails gives the film at this index, in the same order, without
// needing the film list.
QStringList fakeFilmCast(int filmIndex)
{
    QStringList out;
    for (int k = 0; k < 5; ++k)
        out.append(QString::fromUtf8(kActors[(filmIndex * 3 + k * 5) % int(std::size(kActors))]));
    return out;
}

namespace {
// Numbered films past the word tables keep their number in the other language.
QString numbered(QString title, int filmIndex)
{
    // Must follow the numbering in fakeFilmLibrary: film 307 is "Lost Harbor 2" there and
    // "Verlorene Hafen 2" in German.
    const int distinct = int(std::size(kFirst) * std::size(kSecond));
    if (filmIndex >= distinct)
        title += QStringLiteral(" %1").arg(filmIndex / distinct + 1);
    return title;
}
} // namespace

QString fakeFilmGermanTitle(int filmIndex)
{
    // One film in ten has a German title and the rest return an empty string, which callers take
    // as none. French uses remainder 3, so no film has both.
    if (filmIndex % 10 != 7)
        return {};
    // The tables hold accented letters as UTF-8, so they are read with fromUtf8; reading them as
    // Latin-1 would garble "Nördliche".
    return numbered(QStringLiteral("%1 %2").arg(QString::fromUtf8(kFirstDe[filmIndex % std::size(kFirstDe)]),
                                                QString::fromUtf8(kSecondDe[(filmIndex / std::size(kFirstDe)) % std::size(kSecondDe)])),
                    filmIndex);
}

QString fakeFilmFrenchTitle(int filmIndex)
{
    if (filmIndex % 10 != 3)
        return {};
    // The noun comes first here: film 3 becomes "Port de minuit".
    return numbered(QStringLiteral("%1 %2").arg(QString::fromUtf8(kSecondFr[(filmIndex / std::size(kFirstFr)) % std::size(kSecondFr)]),
                                                QString::fromUtf8(kFirstFr[filmIndex % std::size(kFirstFr)])),
                    filmIndex);
}

// Passes on only the films with a German title. The entry keeps its English title and gains the
// German one as original title, with the language code to match.
void addFakeFilmForeignTitles(FakeTmdb &tmdb, const QList<FakeFilm> &films)
{
    const QList<FakeTmdbTitle> titles = fakeFilmTmdbTitles(films);
    for (int i = 0; i < films.size(); ++i) {
        const QString german = fakeFilmGermanTitle(i);
        if (german.isEmpty())
            continue;
        FakeTmdbTitle t = titles.at(i);
        t.originalTitle = german;
        t.originalLanguage = QStringLiteral("de");
        tmdb.addMovie(t);
    }
}

namespace {

// A 24-bit BMP of width x height whose pixel at (x, y), y from the top, is colour(x, y) as RGB.
template<typename Colour>
QByteArray fakeBitmap(int width, int height, Colour colour)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const int imageBytes = rowBytes * height;
    QByteArray bmp;
    // BMP numbers are little-endian, so both helpers write the low byte first, whatever the
    // machine's own order.
    const auto put16 = [&bmp](quint16 v) { bmp.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto put32 = [&bmp](quint32 v) {
        for (int s = 0; s < 32; s += 8)
            bmp.append(char((v >> s) & 0xff));
    };
    bmp.append("BM");
    // The file size is the 14-byte file header, the 40-byte info header and the pixels. The offset
    // to the pixels, written two fields on, is the same sum without them.
    put32(14 + 40 + imageBytes);
    put32(0);
    put32(14 + 40);
    put32(40);
    put32(quint32(width));
    // A positive height tells readers that the bottom row comes first, which is why the loop below
    // runs y downwards.
    put32(quint32(height));
    put16(1);
    put16(24);
    put32(0);
    put32(quint32(imageBytes));
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // rows bottom up, pixels as blue, green, red
    for (int y = height - 1; y >= 0; --y) {
        // Starting from zeros leaves the padding bytes at the end of the row defined.
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const std::array<int, 3> rgb = colour(x, y);
            // Clamping cuts values outside 0 to 255; a plain cast would wrap them round into an
            // unrelated shade.
            row[x * 3] = char(std::clamp(rgb[2], 0, 255));
            row[x * 3 + 1] = char(std::clamp(rgb[1], 0, 255));
            row[x * 3 + 2] = char(std::clamp(rgb[0], 0, 255));
        }
        bmp.append(row);
    }
    return bmp;
}

// A SHA-1 digest has 20 bytes, and the image functions read indices 0 to 8 at most. It serves only
// to spread seeds over different colours.
QByteArray seedHash(const QString &seed)
{
    return QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha1);
}

} // namespace

QByteArray fakePosterImage(const QString &seed, int width, int height)
{
    const QByteArray hash = seedHash(seed);
    const auto channel = [&hash](int i) { return quint8(hash.at(i)); };
    // a diagonal blend of two colours with a band, so posters differ at a glance
    const int bandAt = 30 + channel(6) % (height - 60);
    return fakeBitmap(width, height, [&](int x, int y) {
        if (std::abs(y - bandAt) < 6)
            return std::array<int, 3>{235, 235, 235};
        // Runs from just above 0 at the top left to just below 1 at the bottom right, so the blend
        // passes from the first colour to the darker-weighted second.
        const double t = double(x + y + 1) / double(width + height);
        std::array<int, 3> mix{};
        for (int c = 0; c < 3; ++c)
            mix[c] = int((1 - t) * channel(c) * 0.7 + t * channel(c + 3) * 0.35);
        return mix;
    });
}

QByteArray fakePortraitImage(const QString &seed, int width, int height)
{
    const QByteArray hash = seedHash(seed);
    const auto channel = [&hash](int i) { return int(quint8(hash.at(i))); };
    // The divisors keep the parts apart: the background's red stays within 40 to 125 and the
    // skin's within 150 to 235, so the head stands out for any seed.
    const std::array<int, 3> back{40 + channel(0) / 3, 40 + channel(1) / 3, 40 + channel(2) / 3};
    const std::array<int, 3> skin{150 + channel(3) / 3, 110 + channel(4) / 4, 90 + channel(5) / 5};
    const std::array<int, 3> cloth{channel(6) / 2, channel(7) / 2, channel(8) / 2};
    const double cx = width / 2.0;
    const double headY = height * 0.38;
    const double headR = width * 0.22;
    return fakeBitmap(width, height, [&](int x, int y) {
        const double dx = x - cx;
        // The head is tested before the shoulders, so it stays in front where they meet.
        if (dx * dx + (y - headY) * (y - headY) <= headR * headR)
            return skin;
        // shoulders: the top half of an ellipse under the head
        const double sy = y - height * 0.95;
        // 0.16 is 0.4 squared, so the ellipse reaches 40 percent of the width and height from its
        // centre near the bottom edge. The test on y keeps cloth from showing beside the face.
        if (y > headY + headR * 0.9 && (dx * dx) / (width * width * 0.16) + (sy * sy) / (height * height * 0.16) <= 1)
            return cloth;
        return back;
    });
}

QByteArray fakeCrestImage(const QString &seed, int size)
{
    const QByteArray hash = seedHash(seed);
    const auto channel = [&hash](int i) { return int(quint8(hash.at(i))); };
    const std::array<int, 3> first{channel(0), channel(1), channel(2)};
    const std::array<int, 3> second{255 - channel(0) / 2, 255 - channel(1) / 2, 255 - channel(2) / 2};
    const bool stripes = channel(3) % 2 == 0;
    // a shield: a square top narrowing to a point, halved or striped in the club's two colours;
    // outside it white (the image has no transparency)
    return fakeBitmap(size, size, [&](int x, int y) {
        const double half = size / 2.0;
        // Half the shield's width at row y: constant down to 55 percent of the height, then
        // shrinking evenly towards zero. At size 100 it is 45 at row 50 and 18 at row 82.
        const double taper = y < size * 0.55 ? half * 0.9 : half * 0.9 * (1.0 - (y - size * 0.55) / (size * 0.45));
        if (std::abs(x - half) > taper || y < size * 0.08)
            return std::array<int, 3>{255, 255, 255};
        // Integer division cuts the width into six stripes, even ones in the first colour: at size
        // 100, x = 20 falls in stripe 1 and takes the second.
        const bool firstColour = stripes ? (x * 6 / size) % 2 == 0 : x < half;
        return firstColour ? first : second;
    });
}

} // namespace tavoro::fakes

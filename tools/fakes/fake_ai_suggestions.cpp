/*
 * Turns a free-text prompt into a JSON array of film, series and channel suggestions, using word
 * lists and the fake libraries in place of a model. The prompt is lowered and cut into words,
 * which select categories, a year and the kinds wanted. Entries then go into one array in a fixed
 * order: films by actor, films by genre or year, shows, channels, and a fallback when nothing
 * matched. The limit is shared by all these stages, so earlier ones can leave no room for later
 * ones. Only the two library sizes are kept between calls.
 */
#include "fake_ai_suggestions.h"

#include "fake_film_library.h"
#include "fake_show_library.h"
#include "fake_xtream_panel.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace tavoro::fakes {

namespace {

// prompt words -> film category, show category
struct Theme {
    // Compared with whole words of the lowered prompt, so an entry with a capital or a space would
    // never match.
    QStringList words;
    // Compared as text with the categoryId of the library's films; an id no film carries would
    // filter out every film.
    const char *filmCategory;
    // Null where the theme has no show category. "horror" alone then brings no show, while "horror
    // series" brings shows of any genre.
    const char *showCategory;
};

const QList<Theme> &themes()
{
    static const QList<Theme> list{
        {{"action", "adventure", "aventure", "explosive", "thrilling"}, "100", nullptr},
        {{"comedy", "comedies", "comédie", "comédies", "comedia", "funny", "drôle", "drole", "laugh", "rire"}, "101", "301"},
        {{"drama", "drame", "drames", "moving", "émouvant", "sad", "triste"}, "102", "300"},
        {{"horror", "horreur", "terror", "terreur", "scary", "peur", "frightening"}, "103", nullptr},
        {{"sci-fi", "science", "fiction", "space", "espace", "futur", "future"}, "104", "303"},
        {{"family", "famille", "kids", "enfants", "feel-good", "cosy", "cozy"}, "105", "304"},
        {{"documentary", "documentaire", "documentaires", "nature", "history", "histoire"}, "106", "305"},
        {{"crime", "policier", "policiers", "polar", "thriller", "dark", "sombre", "mystery", "mystère"}, "107", "302"},
    };
    return list;
}

// prompt words -> demo channel names (as a model would write them)
struct ChannelTheme {
    QStringList words;
    QStringList channels;
};

const QList<ChannelTheme> &channelThemes()
{
    static const QList<ChannelTheme> list{
        {{"news", "info", "infos", "actualités", "journal"}, {"BBC News", "CNN International", "Euronews"}},
        {{"sport", "sports", "football", "foot", "tennis", "match"}, {"Eurosport 1", "beIN Sports", "Canal+ Sport"}},
        {{"kids", "enfants", "cartoons", "dessins"}, {"Disney Channel", "Gulli", "Cartoon Network"}},
        {{"music", "musique", "concert", "clips"}, {"MTV Hits", "Mezzo"}},
        {{"documentary", "documentaire", "documentaires", "nature"}, {"National Geographic", "Discovery Channel"}},
    };
    return list;
}

const QStringList &recentWords()
{
    static const QStringList words{"new", "newest", "latest", "recent", "récent", "récents", "nouveau", "nouveaux",
                                   "nouveautés", "dernier", "derniers", "dernières", "nuevo", "nuevos", "estrenos"};
    return words;
}

// Splits on everything except letters, digits, plus and hyphen, so "sci-fi" and "feel-good" stay
// whole and can match the theme lists.
QStringList wordsOf(const QString &lower)
{
    return lower.split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}+-]+")), Qt::SkipEmptyParts);
}

// Keeps what follows the last colon and drops one final HD or SD: "FR: Canal+ Sport HD" becomes
// "Canal+ Sport". A name without a colon is kept from its start.
QString brandOf(const QString &channelName)
{
    QString plain = channelName.section(QLatin1Char(':'), -1).trimmed();
    plain.remove(QRegularExpression(QStringLiteral("\\s+(HD|SD)$")));
    return plain;
}

// The year goes out as a number or as a string, so a reader of the answers has to accept both.
QJsonObject entry(const char *kind, const QString &local, const QString &original, int year, bool yearAsText)
{
    return QJsonObject{{QStringLiteral("kind"), QLatin1String(kind)},
                       {QStringLiteral("title_local"), local},
                       {QStringLiteral("title_original"), original},
                       {QStringLiteral("year"), yearAsText ? QJsonValue(QString::number(year)) : QJsonValue(year)}};
}

// "The Last Harbor 2" -> "The Last Harbor II"
QString withRomanNumeral(const QString &title)
{
    // The empty first element lets the number index the table directly; the range check below
    // keeps 0 and anything above 10 out of it.
    static const char *const roman[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    const qsizetype space = title.lastIndexOf(QLatin1Char(' '));
    bool ok = false;
    const int n = title.mid(space + 1).toInt(&ok);
    if (!ok || n < 1 || n > 10)
        return title;
    return title.left(space + 1) + QLatin1String(roman[n]);
}

} // namespace

FakeAiSuggester::FakeAiSuggester(int films, int shows) : m_films(films), m_shows(shows) {}

QJsonArray FakeAiSuggester::suggest(const QString &prompt, const QString &locale, int limit) const
{
    const QString lower = prompt.toLower();
    const QStringList words = wordsOf(lower);
    const QSet<QString> wordSet(words.begin(), words.end());
    const bool french = locale.startsWith(QLatin1String("fr"));
    const QList<FakeFilm> films = fakeFilmLibrary(m_films);
    const QList<FakeShow> shows = fakeShowLibrary(m_shows);

    // An empty set means no genre was named, and the checks below then let every category through.
    QSet<QString> filmCategories;
    QSet<QString> showCategories;
    for (const Theme &t : themes()) {
        for (const QString &w : t.words) {
            if (wordSet.contains(w)) {
                filmCategories.insert(QLatin1String(t.filmCategory));
                if (t.showCategory)
                    showCategories.insert(QLatin1String(t.showCategory));
            }
        }
    }
    std::optional<int> year;
    // Accepts 1970 to 2029 and takes the first match. The word boundaries reject "1990s".
    static const QRegularExpression yearPattern(QStringLiteral("\\b(19[7-9]\\d|20[0-2]\\d)\\b"));
    if (const auto m = yearPattern.match(lower); m.hasMatch())
        year = m.captured(1).toInt();
    // A year written in the prompt wins: "new films from 1998" looks for 1998, not 2025.
    if (!year) {
        for (const QString &w : recentWords())
            if (wordSet.contains(w))
                year = 2025;
    }
    const bool wantsShows = wordSet.contains(QStringLiteral("series")) || wordSet.contains(QStringLiteral("séries")) ||
                            wordSet.contains(QStringLiteral("série")) || wordSet.contains(QStringLiteral("shows"));
    // Films are the default; "series" alone turns off the genre and year search for films, and
    // "films and series" keeps both. Films found by actor ignore this flag.
    const bool wantsFilms = !wantsShows || wordSet.contains(QStringLiteral("films")) || wordSet.contains(QStringLiteral("movies"));

    QJsonArray out;
    QSet<qint64> picked;
    // Takes an index, not a film, because the title helpers look films up by position in the
    // library. Repeats and calls beyond the limit do nothing.
    const auto addFilm = [&](int i) {
        const FakeFilm &f = films.at(i);
        if (picked.contains(f.streamId) || out.size() >= limit)
            return;
        picked.insert(f.streamId);
        // Alternates with the position in the array: the first entry has a numeric year, the
        // second a text one.
        const bool asText = out.size() % 2 == 1;
        const QString german = fakeFilmGermanTitle(i);
        const QString frenchTitle = fakeFilmFrenchTitle(i);
        constexpr int distinct = 300;
        // The order of the branches matters: a German title wins over a numeral or a French title.
        // In a French locale, a film with no French title gets an empty local title and only its
        // original one.
        if (!german.isEmpty())
            // the model knows the film by its German release title only
            out.append(entry("movie", german, german, f.year, asText));
        else if (i >= distinct && i % 3 == 0)
            out.append(entry("movie", withRomanNumeral(f.title), withRomanNumeral(f.title), f.year, asText));
        else if (french && !frenchTitle.isEmpty())
            out.append(entry("movie", frenchTitle, f.title, f.year, asText));
        else
            out.append(entry("movie", french ? QString() : f.title, f.title, f.year, asText));
    };

    // an actor's films
    for (int i = 0; i < films.size(); ++i)
        for (const QString &actor : fakeFilmCast(i))
            if (lower.contains(actor.toLower()))
                addFilm(i);
    // the first eight fitting films, then up to four numbered instalments
    int filmsAdded = 0;
    int instalments = 0;
    for (int i = 0; wantsFilms && i < films.size(); ++i) {
        const FakeFilm &f = films.at(i);
        const bool genreOk = filmCategories.isEmpty() || filmCategories.contains(f.categoryId);
        const bool yearOk = !year || f.year == *year;
        if ((filmCategories.isEmpty() && !year) || !genreOk || !yearOk)
            continue;
        // Instalments start at index 300 and have their own quota; with a shared one, the earlier
        // films could use up every place.
        if (i >= 300 && instalments < 4) {
            addFilm(i);
            ++instalments;
        } else if (i < 300 && filmsAdded < 8) {
            addFilm(i);
            ++filmsAdded;
        }
    }
    int showsAdded = 0;
    QSet<QString> shownTitles;
    for (const FakeShow &s : shows) {
        if (showsAdded >= 6 || out.size() >= limit)
            break;
        const bool genreOk = showCategories.isEmpty() || showCategories.contains(s.categoryId);
        const bool yearOk = !year || s.year == *year;
        // The word "series" is enough to list shows without a genre or year. A title the library
        // holds twice is listed once.
        if ((showCategories.isEmpty() && !year && !wantsShows) || !genreOk || !yearOk || shownTitles.contains(s.title))
            continue;
        shownTitles.insert(s.title);
        out.append(entry("series", s.title, s.title, s.year, showsAdded % 2 == 0));
        ++showsAdded;
    }

    // channels the prompt names by brand, then those of its themes
    QStringList channels;
    for (const FakeDemoChannel &c : fakeDemoLiveChannels()) {
        const QString brand = brandOf(c.name);
        // Searches the whole prompt, since a brand may span several words; brands of one or two
        // characters are skipped because they would turn up inside other words.
        if (brand.size() > 2 && lower.contains(brand.toLower()) && !channels.contains(brand))
            channels.append(brand);
    }
    for (const ChannelTheme &t : channelThemes())
        for (const QString &w : t.words)
            if (wordSet.contains(w))
                for (const QString &name : t.channels)
                    if (!channels.contains(name))
                        channels.append(name);
    for (const QString &name : channels) {
        if (out.size() >= limit)
            break;
        out.append(entry("channel", name, name, 0, false));
    }

    // a prompt that names nothing the fake knows still gets a few popular titles
    if (out.isEmpty()) {
        // Steps through the library for variety: with 300 films and a limit of 10 it takes indexes
        // 0, 37, 74, 111, 148 and 185, then one show. A limit of 6 leaves no room for the show.
        for (int i = 0; i < films.size() && out.size() < std::min(limit, 6); i += 37)
            addFilm(i);
        if (!shows.isEmpty() && out.size() < limit)
            out.append(entry("series", shows.first().title, shows.first().title, shows.first().year, true));
    }
    return out;
}

} // namespace tavoro::fakes

/*
 * Turns a catalogue title into search queries and weighs TMDB results against it, working on text
 * alone. _movieSearchQueries feeds the title through the stripping helpers and keeps the variants
 * whose comparison form is new. The scoring functions put a result's titles through
 * _normalizeForMatch and expect the query to be in that form already; they then add the year and
 * popularity terms. titleMatchesDamagedLabel and the two probe queries form a separate path for
 * labels that lost characters. What lasts between calls is constant tables, compiled expressions
 * and a per-thread copy of the last query's words.
 */
#include "tmdb_match.h"

#include "core/models/letter_folding.h"

#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavoro {

namespace {

const QSet<QString> &stopWords()
{
    static const QSet<QString> s{"a", "an", "and", "de", "des", "du", "et", "la", "le", "les", "of", "the", "un", "une"};
    return s;
}

// A number right after one of these words belongs to it ("season 2"), so _withoutInnerSagaIndex
// leaves it in place. Entries are lower case; look words up in lower case.
const QSet<QString> &innerIndexWords()
{
    static const QSet<QString> s{"act", "book", "chapter", "chapitre", "ep", "episode", "livre",
                                 "part", "partie", "saison", "season", "vol", "volume"};
    return s;
}

const QSet<QString> &finalOneWords()
{
    static const QSet<QString> s{"part", "partie", "chapter", "chapitre", "episode", "ep", "volume", "vol"};
    return s;
}

// Decides whether a word still identifies a title once something is stripped. A lone digit is too
// short to count, but "10" does.
bool significant(const QString &word)
{
    return word.size() >= 2 && !stopWords().contains(word.toLower());
}

QStringList wordsOf(const QString &text)
{
    return _cleanSearchQuery(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One or two ASCII digits: "3" and "12" pass, "007" does not. The code point test is needed
// because isDigit also accepts the digits of other scripts.
bool isBareIndex(const QString &w)
{
    return (w.size() == 1 || w.size() == 2) && std::all_of(w.begin(), w.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

std::optional<QDate> releaseDay(const std::optional<QString> &text)
{
    // Ten characters are a full year-month-day; anything after them, such as a time, is cut off
    // below. An impossible day such as 2024-02-30 also ends as no date.
    if (!text || text->size() < 10)
        return std::nullopt;
    const QDate d = QDate::fromString(text->left(10), Qt::ISODate);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// The distinct non-empty words of a normalised text, sorted; views into the text.
using MatchWords = QVarLengthArray<QStringView, 16>;

// Any strict order does for sorting and finding words; length, then raw bytes, is the cheapest.
bool wordBefore(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return std::memcmp(a.data(), b.data(), std::size_t(a.size()) * sizeof(QChar)) < 0;
}

MatchWords distinctWords(QStringView normalized)
{
    MatchWords words;
    for (const QStringView w : normalized.tokenize(u' ', Qt::SkipEmptyParts))
        words.append(w);
    // Sorting comes first because unique drops only neighbouring duplicates, and the binary search
    // in _scoreNormalizedTitle relies on this same order.
    std::sort(words.begin(), words.end(), wordBefore);
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// One query is weighed against every result of a search: its words are split once.
const MatchWords &queryWords(const QString &query)
{
    struct Last {
        QString query; // keeps the text the views point into
        MatchWords words;
        bool valid{false};
    };
    // The returned reference holds until this thread asks for a different query, which overwrites
    // the words in place.
    thread_local Last last;
    if (!last.valid || last.query != query) {
        last.query = query;
        // Splits the kept copy, not the argument: the views would dangle once the caller's string
        // is gone.
        last.words = distinctWords(last.query);
        last.valid = true;
    }
    return last.words;
}

bool allAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Titles in plain ASCII (most of them) need no case tables, accent folding or marks.
QString normalizeAsciiForMatch(const QString &text)
{
    // The input length is always enough, since a written space stands for at least one dropped
    // character: "Spider-Man: 2" (13) becomes "spider man 2" (12).
    QString out(text.size(), Qt::Uninitialized);
    QChar *o = out.data();
    const QChar *start = o;
    bool gap = false;
    for (const QChar c : text) {
        char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + (u'a' - u'A'));
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
            // The space is written only when another kept character follows, so the result has no
            // leading, trailing or double spaces.
            if (gap && o != start)
                *o++ = QLatin1Char(' ');
            gap = false;
            *o++ = QChar(u);
        } else {
            gap = true;
        }
    }
    out.truncate(o - start);
    return out;
}

// Rewards years up to two apart and charges 2 points per year beyond that: 1999 against 2000 gives
// 12, against 2004 gives -10. An unknown year on either side is neutral.
double yearAdjustment(std::optional<int> wanted, std::optional<int> actual)
{
    if (!wanted || !actual)
        return 0;
    const int d = std::abs(*wanted - *actual);
    if (d == 0)
        return 20;
    if (d == 1)
        return 12;
    if (d == 2)
        return 6;
    return -2.0 * d;
}

// The logarithm keeps a huge vote count from outweighing the title: an average of 7.5 with 1000
// votes adds about 0.75 + 13.8, and a million votes about 27.6 in place of 13.8.
double popularity(double voteAverage, qint64 voteCount)
{
    double s = 0.1 * voteAverage;
    if (voteCount > 0)
        s += 2.0 * std::log(double(voteCount) + 1.0);
    return s;
}

bool asciiLowerOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

} // namespace

QString _normalizeForMatch(const QString &text)
{
    return allAscii(text) ? normalizeAsciiForMatch(text) : _normalizeForMatchAnyScript(text);
}

QString _normalizeForMatchAnyScript(const QString &text)
{
    const QString folded = foldLatinAccents(text.toLower());
    QString out;
    out.reserve(folded.size());
    bool gap = false;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        QChar c = folded.at(i);
        // Both spellings of the Cyrillic letter must compare equal, as titles often write the
        // plain one.
        if (c == QChar(0x0451)) // ё
            c = QChar(0x0435);
        // A mark vanishes without opening a gap, so a letter followed by a combining accent does
        // not split its word in two.
        if (c.isMark())
            continue;
        // letters and digits of any script, surrogate pairs included
        bool keep = c.isLetterOrNumber();
        // Half of a surrogate pair is neither letter nor mark on its own, so the pair is joined
        // before it is classified. A pair that is neither, such as an emoji, falls through and
        // both halves merge into one gap.
        if (c.isHighSurrogate() && i + 1 < folded.size()) {
            const char32_t ucs = QChar::surrogateToUcs4(c, folded.at(i + 1));
            if (QChar::isMark(ucs)) {
                ++i;
                continue;
            }
            if (QChar::isLetterOrNumber(ucs)) {
                if (gap && !out.isEmpty())
                    out.append(QLatin1Char(' '));
                gap = false;
                out.append(c);
                out.append(folded.at(++i));
                continue;
            }
        }
        if (keep) {
            if (gap && !out.isEmpty())
                out.append(QLatin1Char(' '));
            gap = false;
            out.append(c);
        } else {
            gap = true;
        }
    }
    return out;
}

// Tidies text that is still meant to be sent as a search: case, accents and hyphens stay, and
// bracketed words lose only their brackets. "Movie (2010): Part_2" becomes "Movie 2010 Part 2".
QString _cleanSearchQuery(const QString &text)
{
    static const QRegularExpression brackets(QStringLiteral(R"([()\[\]{}]+)"));
    static const QRegularExpression punctuation(QStringLiteral("[:;,_]+"));
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    QString s = text;
    s.replace(brackets, QStringLiteral(" "));
    s.replace(punctuation, QStringLiteral(" "));
    s.replace(spaces, QStringLiteral(" "));
    return s.trimmed();
}

// Drops a final "1" that a catalogue adds to the first film of a series. Without a year more must
// remain: "Iron Man 1" becomes "Iron Man", while "The Matrix 1" is shortened only when the year is
// known, because "The" does not count. Returns the text untouched when nothing is dropped, which
// callers test by comparing.
QString _withoutTrailingProviderOne(const QString &text, bool yearKnown)
{
    static const QRegularExpression finalOne(QStringLiteral("^(1|01|i|one|first|premier|premiere|1er|1ere)$"));
    const QStringList words = wordsOf(text);
    if (words.size() < (yearKnown ? 2 : 3))
        return text;
    if (!finalOne.match(words.last().toLower()).hasMatch())
        return text;
    // "Dune Part One" keeps its ending, since the number belongs to the word before it. The size
    // check above guarantees that such a word exists.
    if (finalOneWords().contains(words.at(words.size() - 2).toLower()))
        return text;
    const QStringList head = words.mid(0, words.size() - 1);
    const auto count = std::count_if(head.begin(), head.end(), significant);
    if (count < (yearKnown ? 1 : 2))
        return text;
    return head.join(QLatin1Char(' '));
}

// Removes the first bare number that stands between significant words: "Star Wars 4 New Hope"
// becomes "Star Wars New Hope". "The 39 Steps" stays, as only a stop word precedes the number.
// First and last words are not candidates.
QString _withoutInnerSagaIndex(const QString &text)
{
    const QStringList words = wordsOf(text);
    if (words.size() < 3)
        return text;
    for (qsizetype i = 1; i + 1 < words.size(); ++i) {
        if (!isBareIndex(words[i]) || innerIndexWords().contains(words[i - 1].toLower()))
            continue;
        const bool before = std::any_of(words.begin(), words.begin() + i, significant);
        const bool after = std::any_of(words.begin() + i + 1, words.end(), significant);
        if (!before || !after)
            continue;
        QStringList rest = words;
        rest.removeAt(i);
        return rest.join(QLatin1Char(' '));
    }
    return text;
}

// Drops a code such as "HP3" at the front, but only from three words up, so that at least two
// remain to search for.
QString _withoutLeadingSagaCode(const QString &text)
{
    static const QRegularExpression code(QStringLiteral(R"(^[a-z]{1,4}\d{1,2}$)"), QRegularExpression::CaseInsensitiveOption);
    const QStringList words = wordsOf(text);
    if (words.size() >= 3 && code.match(words.first()).hasMatch())
        return words.mid(1).join(QLatin1Char(' '));
    return text;
}

QStringList _parentheticalAliases(const QString &text)
{
    static const QRegularExpression group(QStringLiteral(R"(\(([^)]*)\))"));
    static const QRegularExpression yearOnly(QStringLiteral(R"(^(19|20)\d{2}$)"));
    QStringList out;
    auto it = group.globalMatch(text);
    while (it.hasNext()) {
        const QString inside = it.next().captured(1).trimmed();
        // A group holding just a year is a date, not another title, so "(2010)" yields no alias.
        if (!inside.isEmpty() && !yearOnly.match(inside).hasMatch())
            out.append(inside);
    }
    return out;
}

QString _withoutParentheticals(const QString &text)
{
    static const QRegularExpression group(QStringLiteral(R"(\(([^)]*)\))"));
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    QString s = text;
    // A space takes the place of the group so that the words on either side do not run together.
    s.replace(group, QStringLiteral(" "));
    s.replace(spaces, QStringLiteral(" "));
    return s.trimmed();
}

// Lists the searches to try, fullest form first, because the cut at the end drops the last ones.
// "Iron Man 1 (2008)" with its year known gives "Iron Man 1 2008", "Iron Man 2008", "Iron Man 1"
// and "Iron Man".
QStringList _movieSearchQueries(const QString &title, std::optional<int> year)
{
    QStringList queries;
    QSet<QString> seen;
    auto add = [&](const QString &text) {
        const QString cleaned = _cleanSearchQuery(text);
        if (cleaned.isEmpty())
            return;
        const QString normalized = _normalizeForMatch(cleaned);
        // Variants are compared in normalised form, so "Wall-E" and "Wall E" cost one search, and
        // a title of nothing but punctuation costs none.
        if (normalized.isEmpty() || seen.contains(normalized))
            return;
        seen.insert(normalized);
        queries.append(cleaned);
    };
    auto addWithBase = [&](const QString &text) {
        add(text);
        const QString withoutOne = _withoutTrailingProviderOne(text, year.has_value());
        if (withoutOne != text)
            add(withoutOne);
        const QString withoutIndex = _withoutInnerSagaIndex(text);
        if (withoutIndex != text)
            add(withoutIndex);
    };
    addWithBase(title);
    const QString bare = _withoutParentheticals(title);
    if (bare != title)
        addWithBase(bare);
    for (const QString &alias : _parentheticalAliases(title)) {
        add(alias);
        const QString withoutCode = _withoutLeadingSagaCode(alias);
        if (withoutCode != alias)
            add(withoutCode);
    }
    return queries.mid(0, tmdbmatch::maxQueries);
}

std::optional<int> _extractYear(const std::optional<QString> &text)
{
    static const QRegularExpression year(QStringLiteral(R"((19|20)\d{2})"));
    if (!text)
        return std::nullopt;
    if (allAscii(*text)) {
        // the first "19dd" or "20dd", without the expression engine
        const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        // Must find what the expression below finds: the first match anywhere, even inside a
        // longer number, so "12010" gives 2010. Texts under four characters never enter the loop.
        for (qsizetype i = 0; i + 4 <= text->size(); ++i) {
            const QChar a = text->at(i);
            const QChar b = text->at(i + 1);
            if (((a == u'1' && b == u'9') || (a == u'2' && b == u'0')) && digit(text->at(i + 2)) && digit(text->at(i + 3)))
                return QStringView(*text).mid(i, 4).toInt();
        }
        return std::nullopt;
    }
    const auto m = year.match(*text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(0).toInt();
}

// Compares only the part before the region: "fr-FR" and "fr_CA" agree. Two empty texts agree as
// well.
bool _sameLanguage(const QString &a, const QString &b)
{
    static const QRegularExpression split(QStringLiteral("[-_]"));
    return a.trimmed().toLower().split(split).value(0) == b.trimmed().toLower().split(split).value(0);
}

// Expects both texts in comparison form and a non-empty query, since an empty one is a prefix of
// everything. Without a text match, words decide: "iron man two" against "the iron giant" shares
// one of three, so 12 - 6 = 6. Three words with none shared give -9.
double _scoreNormalizedTitle(const QString &candidate, const QString &query)
{
    if (candidate == query)
        return 120;
    if (candidate.startsWith(query))
        return 100;
    if (candidate.contains(query))
        return 85;
    const MatchWords &q = queryWords(query);
    const MatchWords c = distinctWords(candidate);
    qsizetype shared = 0;
    for (const QStringView w : q)
        if (std::binary_search(c.begin(), c.end(), w, wordBefore))
            ++shared;
    return 12.0 * double(shared) - 3.0 * double(q.size() - shared);
}

double _titleMatchScore(const TmdbMovie &movie, const QString &normalizedQuery)
{
    double best = 0;
    bool any = false;
    const auto weigh = [&](const QString &text) {
        const QString n = _normalizeForMatch(text);
        if (n.isEmpty())
            return;
        const double s = _scoreNormalizedTitle(n, normalizedQuery);
        // The first score replaces the initial 0 instead of competing with it, otherwise a
        // negative score would be lifted to 0.
        best = any ? std::max(best, s) : s;
        any = true;
    };
    weigh(movie.title);
    if (movie.originalTitle && *movie.originalTitle != movie.title)
        weigh(*movie.originalTitle);
    return any ? best : 0;
}

double _scoreMovieMatch(const TmdbMovie &movie, const QString &normalizedQuery, std::optional<int> year)
{
    if (normalizedQuery.isEmpty())
        return 0;
    double score = _titleMatchScore(movie, normalizedQuery);
    score += yearAdjustment(year, _extractYear(movie.releaseDate));
    score += popularity(movie.voteAverage, movie.voteCount);
    // A missing poster costs more than a one-year difference: an exact title and year then give
    // 120 + 20 - 15 = 125 before popularity.
    if (!movie.posterPath || movie.posterPath->isEmpty())
        score -= 15;
    return score;
}

// Unlike a movie, a show is weighed by its one name, and a missing poster costs nothing.
double _scoreShowMatch(const TmdbShow &show, const QString &normalizedQuery, std::optional<int> year)
{
    if (normalizedQuery.isEmpty())
        return 0;
    const QString name = _normalizeForMatch(show.name);
    double score = name.isEmpty() ? 0 : _scoreNormalizedTitle(name, normalizedQuery);
    score += yearAdjustment(year, _extractYear(show.firstAirDate));
    score += popularity(show.voteAverage, show.voteCount);
    return score;
}

QString compactMatchKey(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString _digitsOf(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}

// Walks the title and counts in m how much of the label has been matched. An accented letter may
// be absent from the label, and so may one plain letter or digit before the first match: "amlie"
// and "mlie" both read as "amélie". A plain character missing later fails. The label must be
// compact and lower case.
bool _readsAsDamaged(const QString &label, const QString &title)
{
    qsizetype m = 0;
    bool skipped = false;
    for (const QChar c : title) {
        const QString fold = foldLatinAccents(QString(c));
        if (fold.size() == 1 && !asciiLowerOrDigit(fold.at(0)))
            continue;
        if (!fold.isEmpty() && QStringView(label).mid(m).startsWith(fold)) {
            m += fold.size();
            continue;
        }
        if (asciiLowerOrDigit(c)) {
            if (m > 0 || skipped)
                return false;
            skipped = true;
        }
    }
    // Label text left over means that it says something the title does not.
    return m == label.size();
}

bool titleMatchesDamagedLabel(const QString &label, const QString &candidate, const QString &candidateAsReceived)
{
    const QString l = compactMatchKey(label);
    const QString k = compactMatchKey(candidate);
    // Short labels would fit too many titles, and too much may not be lost: 18 of 20 characters
    // pass, 16 of 20 do not.
    if (l.size() < 8 || k.size() < l.size() || k.isEmpty() || double(l.size()) / double(k.size()) < 0.85)
        return false;
    // Digits must survive intact, otherwise a sequel's number could pass for damage.
    if (_digitsOf(l) != _digitsOf(k))
        return false;
    // The walk needs the title as received, because the comparison form has already lost the
    // accents that explain missing letters.
    return _readsAsDamaged(l, candidateAsReceived.toLower());
}

// Takes words from the front until there are three, or two of at least three characters: "le comte
// de monte cristo" gives "le comte de". Yields nothing when that would be the whole label or under
// 6 characters.
std::optional<QString> damagedLabelProbeQuery(const QString &label)
{
    const QStringList words = label.split(QRegularExpression(QStringLiteral(R"(\s+)")), Qt::SkipEmptyParts);
    if (words.size() < 3)
        return std::nullopt;
    QStringList taken;
    int longWords = 0;
    for (const QString &w : words) {
        if (taken.size() >= 3 || longWords >= 2)
            break;
        taken.append(w);
        if (w.size() >= 3)
            ++longWords;
    }
    const QString probe = taken.join(QLatin1Char(' '));
    if (taken.size() < words.size() && probe.size() >= 6)
        return probe;
    return std::nullopt;
}

std::optional<QString> damagedLabelShortProbeQuery(const QString &label)
{
    const auto probe = damagedLabelProbeQuery(label);
    if (!probe)
        return std::nullopt;
    for (const QString &w : label.split(QRegularExpression(QStringLiteral(R"(\s+)")), Qt::SkipEmptyParts)) {
        if (w.size() < 3)
            continue;
        if (w.size() >= 6 && w != *probe)
            return w;
        // Only the first word of three or more characters is considered: "le fantome de opera"
        // gives "fantome", but a label starting with "les" gives nothing, whatever follows.
        return std::nullopt;
    }
    return std::nullopt;
}

bool tmdbReleasedLongAfter(const std::optional<QDateTime> &onlineSince, const std::optional<QString> &releaseDate)
{
    const auto day = releaseDay(releaseDate);
    if (!onlineSince || !day)
        return false;
    // Days are counted in UTC and the limit itself is not late: online since 2024-01-01, a release
    // on 01-31 (30 days) is false and on 02-01 (31 days) true.
    return onlineSince->toUTC().date().daysTo(*day) > tmdbmatch::lateReleaseDays;
}

} // namespace tavoro

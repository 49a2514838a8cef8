/*
 * Scores trailer candidates from two sources, TMDB video entries and search results, and picks the
 * best of each list. Titles are first brought to one plain form by normalizedTrailerText, and the
 * phrase tests rely on that form: lower case, accents folded, words parted by single spaces.
 * Search results gain or lose points for title, year, trailer wording and unwanted kinds of video,
 * and the best one must still reach a threshold. TMDB entries are filtered by site, key and type,
 * after which the highest score wins.
 */
#include "trailer_scoring.h"

#include "core/models/json_read.h"

#include <QRegularExpression>
#include <QSet>

namespace tavoro {

namespace {

// Four digits from 1900 to 2099 standing on their own: "2021-10-22" matches with 2021, "12021"
// does not match.
const QRegularExpression &yearPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\b(19|20)\d{2}\b)"));
    return re;
}

const QRegularExpression &videoIdPattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    return re;
}

// Scripts written without spaces between words: a phrase there is found inside a word too.
bool writtenWithoutSpaces(const QString &text)
{
    // One such character is enough to decide for the whole text.
    for (const QChar c : text) {
        switch (c.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Thai:
        case QChar::Script_Lao:
        case QChar::Script_Khmer:
        case QChar::Script_Myanmar:
            return true;
        default:
            break;
        }
    }
    return false;
}

bool trailerHasNonLatinLetter(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetter() && c.script() != QChar::Script_Latin)
            return true;
    return false;
}

struct Penalty {
    const char *phrase;
    int points;
};

// Phrases must be written as normalizedTrailerText would leave them, or they never match. Every
// hit counts, so overlapping entries add up: "ending explained" costs 60 plus 55 for "explained",
// 115 in all.
const Penalty kPenalties[] = {
    {"reaction", 60},   {"reacts", 60},       {"review", 50},      {"critique", 45},          {"explained", 55},
    {"ending explained", 60}, {"explication", 45}, {"clip", 35},   {"scene", 35},             {"extrait", 35},
    {"music video", 45}, {"soundtrack", 40},  {"bande originale", 40}, {"interview", 45},     {"behind the scenes", 45},
    {"making of", 35},  {"fan trailer", 55},  {"concept trailer", 55}, {"parody", 45},        {"recap", 40},
};

const QStringList &titleStopWords()
{
    static const QStringList words{"a", "an", "and", "d", "de", "des", "du", "et", "for", "in", "l",
                                   "la", "le", "les", "of", "on", "or", "the", "to", "un", "une"};
    return words;
}

} // namespace

// Keeps the part before the first "-" or "_": "pt_BR" gives "pt". A blank tag means English.
QString preferredTrailerLanguageCode(const QString &languageTag)
{
    static const QRegularExpression split(QStringLiteral("[-_]"));
    const QString tag = languageTag.trimmed().toLower();
    if (tag.isEmpty())
        return QStringLiteral("en");
    return tag.split(split).value(0);
}

// Only the language part of the tag selects a row; languages without one get the US English set.
// The returned values are positional, gl before hl.
YoutubeSearchLocale youtubeSearchLocale(const QString &languageTag)
{
    const QString base = preferredTrailerLanguageCode(languageTag);
    struct Row {
        const char *base, *gl, *hl, *term;
    };
    static const Row rows[] = {
        {"fr", "FR", "fr", "bande annonce officielle"}, {"es", "ES", "es", "tráiler oficial"},
        {"de", "DE", "de", "offizieller Trailer"},      {"pt", "PT", "pt", "trailer oficial"},
        {"it", "IT", "it", "trailer ufficiale"},        {"tr", "TR", "tr", "resmi fragman"},
        {"ru", "RU", "ru", "официальный трейлер"},      {"ar", "SA", "ar", "الإعلان الرسمي"},
    };
    for (const Row &row : rows)
        if (base == QLatin1String(row.base))
            return {QString::fromLatin1(row.gl), QString::fromLatin1(row.hl), QString::fromUtf8(row.term)};
    return {QStringLiteral("US"), QStringLiteral("en"), QStringLiteral("official trailer")};
}

// "Dune" with "2021-10-22" and "fr" gives "Dune 2021 bande annonce officielle". A year text
// without a recognizable year is left out. A blank title gives an empty query, which resolveWith
// takes as nothing to search.
QString buildYoutubeTrailerSearchQuery(const QString &languageTag, const QString &title,
                                       const std::optional<QString> &yearText)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList parts{trimmed};
    if (yearText && !yearText->trimmed().isEmpty())
        if (const auto year = extractYearFromText(yearText->trimmed()))
            parts.append(*year);
    parts.append(youtubeSearchLocale(languageTag).term);
    return parts.join(QLatin1Char(' '));
}

QString normalizedTrailerText(const QString &text)
{
    QString s = text.toLower().trimmed();
    static const QList<QPair<QString, QString>> replacements = [] {
        QList<QPair<QString, QString>> r;
        auto add = [&r](const char *from, const char *to) {
            for (const QString &f : QString::fromUtf8(from).split(QLatin1Char(' ')))
                r.append({f, QString::fromLatin1(to)});
        };
        // Has to be replaced before the character loop, which would turn only the "&" and ";" into
        // separators and leave "amp" behind as a word.
        r.append({QStringLiteral("&amp;"), QStringLiteral(" ")});
        add("à á â ä ã å", "a");
        add("ç", "c");
        add("è é ê ë", "e");
        add("ì í î ï", "i");
        add("ñ", "n");
        add("ò ó ô ö õ", "o");
        add("ù ú û ü", "u");
        add("ý ÿ", "y");
        add("œ", "oe");
        add("æ", "ae");
        return r;
    }();
    for (const auto &[from, to] : replacements)
        s.replace(from, to);
    QString out;
    out.reserve(s.size());
    bool space = false;
    for (const QChar c : s) {
        const bool ascii = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        // Skipped without setting space, so a letter followed by a combining accent does not split
        // its word, and "e" plus a separate accent ends up like "é".
        if (c.isMark()) {
            // marks belong to the letter before them; Latin ones were folded above
            continue;
        }
        // Letters and digits of other scripts are kept, otherwise a Russian or Japanese title
        // would normalize to nothing and could not be scored.
        const bool ownScript = !ascii && c.isLetterOrNumber() && c.script() != QChar::Script_Latin &&
                               c.script() != QChar::Script_Common;
        if (ascii || ownScript) {
            // A separator is written only once the next kept character arrives. This rules out
            // leading, trailing and double spaces, which _containsPhrase depends on.
            if (space && !out.isEmpty())
                out.append(QLatin1Char(' '));
            space = false;
            out.append(c);
        } else {
            space = true;
        }
    }
    return out;
}

QStringList _significantTitleWords(const QString &normalizedTitle)
{
    const QStringList all = normalizedTitle.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList significant;
    for (const QString &w : all)
        if (w.size() >= 2 && !titleStopWords().contains(w))
            significant.append(w);
    // A title made up entirely of stop words or single characters keeps all its words, so the list
    // is empty only for an empty title.
    return significant.isEmpty() ? all : significant;
}

bool _containsPhrase(const QString &text, const QString &phrase)
{
    const QString p = phrase.trimmed();
    if (text.isEmpty() || p.isEmpty())
        return false;
    if (writtenWithoutSpaces(p))
        return text.contains(p);
    // The added spaces make this a whole-word test that also works at both ends of the text:
    // "clip" is not found in "eclipse".
    return (QLatin1Char(' ') + text + QLatin1Char(' ')).contains(QLatin1Char(' ') + p + QLatin1Char(' '));
}

std::optional<QString> extractYearFromText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const auto m = yearPattern().match(*text);
    if (!m.hasMatch())
        return std::nullopt;
    // Group 0 is the full year; group 1 would be just "19" or "20".
    return m.captured(0);
}

// Trims before testing, so an accepted id may still carry outer blanks and callers trim it before
// use.
bool isValidYoutubeVideoId(const std::optional<QString> &id)
{
    return id && videoIdPattern().match(id->trimmed()).hasMatch();
}

int _youtubeSearchPenalty(const QString &normalizedTitle)
{
    int total = 0;
    for (const Penalty &p : kPenalties)
        if (_containsPhrase(normalizedTitle, QString::fromLatin1(p.phrase)))
            total += p.points;
    return total;
}

// Sums independent parts, and the result may be negative. For "Dune" with 2021 in English, "Dune |
// Official Trailer (2021)" gets 70 for the title, 20 for the year, 45 for the trailer phrase and 8
// for "official", 143 in total.
int scoreYoutubeSearchResult(const YoutubeSearchResult &result, const QString &languageTag, const QString &wantedTitle,
                             const std::optional<QString> &yearText)
{
    if (!isValidYoutubeVideoId(result.videoId))
        return trailerscore::invalid;
    const QString r = normalizedTrailerText(result.title);
    const QString w = normalizedTrailerText(wantedTitle);
    if (r.isEmpty() || w.isEmpty())
        return trailerscore::invalid;

    int score = 0;
    if (_containsPhrase(r, w)) {
        score += 70;
    } else {
        const QStringList words = _significantTitleWords(w);
        if (words.isEmpty()) {
            score -= 40;
        } else {
            int matched = 0;
            for (const QString &word : words)
                if (_containsPhrase(r, word))
                    ++matched;
            // Without the full title as a phrase, the share of its significant words counts: 3 of
            // 4 is 0.75 and gives 45, 1 of 3 gives 8, and none gives -40.
            const double f = double(matched) / double(words.size());
            if (f >= 0.85)
                score += 58;
            else if (f >= 0.65)
                score += 45;
            else if (f >= 0.5)
                score += 30;
            else
                score += matched > 0 ? 8 * matched : -40;
        }
    }

    if (const auto year = extractYearFromText(yearText)) {
        if (_containsPhrase(r, *year)) {
            score += 20;
        } else {
            auto it = yearPattern().globalMatch(r);
            while (it.hasNext()) {
                // The deduction is made once, however many other years appear. The comparison
                // still matters here: a right year written directly against, say, Japanese
                // characters fails the whole-word test above but is matched by the pattern, and
                // then costs nothing.
                if (it.next().captured(0) != *year) {
                    score -= 45;
                    break;
                }
            }
        }
    }

    const QString code = preferredTrailerLanguageCode(languageTag);
    struct Word {
        const char *phrase;
        int points;
    };
    // The first hit ends the loop, so "official trailer" has to stand before "trailer", which it
    // contains.
    static const Word english[] = {{"official trailer", 45}, {"trailer", 35}, {"bande annonce", 24}, {"teaser", 14}};
    static const Word french[] = {{"bande annonce", 45}, {"official trailer", 34}, {"trailer", 28}, {"teaser", 14}};
    // the locale's own words where they are not written in Latin letters (Russian, Arabic)
    const QString localTerm = normalizedTrailerText(youtubeSearchLocale(languageTag).term);
    // Doubles as the mark for "no trailer word found" that is tested after the loop; the two
    // values must change together.
    int trailerPoints = -20;
    if (trailerHasNonLatinLetter(localTerm) && _containsPhrase(r, localTerm)) {
        trailerPoints = 45;
    } else {
        for (const Word &word : (code == QLatin1String("fr") ? french : english)) {
            if (_containsPhrase(r, QString::fromLatin1(word.phrase))) {
                trailerPoints = word.points;
                break;
            }
        }
        if (trailerPoints == -20 && trailerHasNonLatinLetter(localTerm)) {
            const QString lastWord = localTerm.section(QLatin1Char(' '), -1);
            if (_containsPhrase(r, lastWord))
                trailerPoints = 35;
        }
    }
    score += trailerPoints;

    // Each form is tested separately because phrases match whole words only. The bonus is given
    // once, even when several are present.
    if (_containsPhrase(r, QStringLiteral("official")) || _containsPhrase(r, QStringLiteral("officiel")) ||
        _containsPhrase(r, QStringLiteral("officielle")))
        score += 8;
    // Taken off last, without ruling a result out: "Dune Trailer Reaction" for "Dune" in English
    // without a year still scores 70 + 35 - 60 = 45.
    score -= _youtubeSearchPenalty(r);
    return score;
}

std::optional<YoutubeSearchResult> pickYoutubeSearchTrailer(const QList<YoutubeSearchResult> &results,
                                                            const QString &languageTag, const QString &wantedTitle,
                                                            const std::optional<QString> &yearText)
{
    std::optional<YoutubeSearchResult> best;
    int bestScore = 0;
    for (const YoutubeSearchResult &result : results) {
        const int score = scoreYoutubeSearchResult(result, languageTag, wantedTitle, yearText);
        // The !best test lets the first result in even with a negative score. The strict
        // comparison keeps the earlier of two equal results, the one listed higher on the page.
        if (!best || score > bestScore) {
            best = result;
            bestScore = score;
        }
    }
    if (!best || bestScore < trailerscore::pickThreshold)
        return std::nullopt;
    return best;
}

// Entries from another site, with a malformed key or of another type give nullopt and are out of
// the running. The extras add up to at most 35 + 12 + 4 = 51, so a teaser reaches no more than 141
// and never beats a trailer, which starts at 150.
std::optional<int> scoreTmdbTrailerCandidate(const QJsonObject &video, const QString &languageTag)
{
    const auto lowered = [&video](const char *key) {
        return jsonTextOr(video.value(QLatin1String(key))).trimmed().toLower();
    };
    if (lowered("site") != QLatin1String("youtube"))
        return std::nullopt;
    if (!isValidYoutubeVideoId(jsonTextOr(video.value(QStringLiteral("key"))).trimmed()))
        return std::nullopt;
    const QString type = lowered("type");
    int score = 0;
    if (type == QLatin1String("trailer"))
        score = 150;
    else if (type == QLatin1String("teaser"))
        score = 90;
    else
        return std::nullopt;
    const QString language = lowered("iso_639_1");
    if (language == preferredTrailerLanguageCode(languageTag))
        score += 35;
    else if (language == QLatin1String("en"))
        score += 18;
    const QJsonValue official = video.value(QStringLiteral("official"));
    if (official.isBool() && official.toBool())
        score += 12;
    const QString name = normalizedTrailerText(jsonTextOr(video.value(QStringLiteral("name"))));
    if (_containsPhrase(name, QStringLiteral("official")) || _containsPhrase(name, QStringLiteral("officiel")))
        score += 4;
    return score;
}

// Of equal scores the entry listed first wins. Unlike the search there is no minimum score: any
// entry that passed the filters may be chosen, and nullopt means that none did.
std::optional<QString> pickTmdbYoutubeTrailerKey(const QList<QJsonObject> &videos, const QString &languageTag)
{
    std::optional<QString> best;
    int bestScore = 0;
    for (const QJsonObject &video : videos) {
        const auto score = scoreTmdbTrailerCandidate(video, languageTag);
        if (!score)
            continue;
        if (!best || *score > bestScore) {
            best = jsonTextOr(video.value(QStringLiteral("key"))).trimmed();
            bestScore = *score;
        }
    }
    return best;
}

} // namespace tavoro

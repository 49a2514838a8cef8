/*
 * Turns a film title into a record of comparison keys, year, part numbers and content words, and
 * decides whether two such records name the same film. movieIdentity cuts alias brackets out of
 * the name, normalises the rest into the main key, and derives everything else from that key and
 * its alternatives. movieIdentitiesCompatible first takes the cheap, firm decisions in
 * identitiesDecidedByKeys, then compares titles pair by pair, and falls back to the overlap of
 * content words. The word tables are function statics, built on first use and only read
 * afterwards, and their lookups rely on sorted order.
 */
#include "movie_identity.h"

#include "core/models/es_regex.h"
#include "core/models/sorted_ranges.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <algorithm>

namespace tavoro {

namespace {

// Sorted, searched without building a string per token.
const std::vector<QString> &movieIdStopWords()
{
    static const std::vector<QString> kWords = [] {
        std::vector<QString> w;
        for (const char16_t *t : {u"a",  u"an", u"and", u"de", u"del", u"der", u"des", u"di",  u"do",  u"dos",
                                  u"du", u"el", u"en",  u"et", u"il",  u"la",  u"las", u"le",  u"les", u"los",
                                  u"of", u"o",  u"os",  u"the", u"un", u"una", u"une", u"und", u"y"})
            w.push_back(QString::fromUtf16(t));
        // isTitleStopWord finds words by binary search, so the list must be sorted here whatever
        // order the literals are in.
        std::sort(w.begin(), w.end());
        return w;
    }();
    return kWords;
}

using MovieIdOrdinalWords = std::vector<std::pair<QString, int>>;

// Maps number words and Roman numerals to values from 1 to 10. ordinalValueView uses the value as
// an index into its eleven number texts, so a larger value needs a longer table there.
const MovieIdOrdinalWords &movieIdWordOrdinals()
{
    static const MovieIdOrdinalWords kOrdinals = [] {
        MovieIdOrdinalWords m;
        const auto add = [&m](int value, std::initializer_list<const char16_t *> words) {
            for (const char16_t *w : words)
                m.emplace_back(QString::fromUtf16(w), value);
        };
        add(1, {u"i"});
        add(2, {u"ii"});
        add(3, {u"iii"});
        add(4, {u"iv"});
        add(5, {u"v"});
        add(6, {u"vi"});
        add(7, {u"vii"});
        add(8, {u"viii"});
        add(9, {u"ix"});
        add(10, {u"x"});
        add(1, {u"first", u"premier", u"premiere", u"première", u"primera", u"primero", u"primeira", u"primeiro",
                u"prima", u"primo"});
        add(2, {u"second", u"secondo", u"seconde", u"deuxieme", u"deuxième", u"segunda", u"segundo"});
        add(3, {u"third", u"troisieme", u"troisième", u"tercera", u"tercero", u"terceira", u"terceiro"});
        add(4, {u"fourth", u"quatrieme", u"quatrième", u"quarta", u"quarto"});
        add(5, {u"fifth", u"cinquieme", u"cinquième", u"quinta", u"quinto"});
        // Sorted by word alone, which is the order the binary search in ordinalValueView compares
        // by.
        std::sort(m.begin(), m.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        return m;
    }();
    return kOrdinals;
}

// French endings. They are tested both when attached to digits ("2eme") and as tokens of their own
// ("2 eme"), see nextOrdinalMarker.
bool movieIdIsOrdinalSuffix(QStringView s)
{
    return s == u"er" || s == u"ere" || s == u"ère" || s == u"re" || s == u"eme" || s == u"ème" || s == u"e";
}

// The empty suffix counts, so a bare "2" passes as well as "2nd" or "2eme".
bool movieIdIsNumericSuffix(QStringView s)
{
    return s.isEmpty() || movieIdIsOrdinalSuffix(s) || s == u"st" || s == u"nd" || s == u"rd" || s == u"th";
}

const EsRegex &movieIdOrderedSectionMarker()
{
    static const EsRegex re(u"\\b(part|partie|chapter|chapitre|episode|ep|vol|volume)\\s+\\d+\\b");
    return re;
}

// Accepts 1900 to 2099. QChar::isDigit is also true for digits of other scripts, hence the
// additional ASCII bound on the last two characters.
bool movieIdIsFourDigitYear(QStringView s)
{
    if (s.size() != 4 || !(s.startsWith(u"19") || s.startsWith(u"20")))
        return false;
    return s[2].isDigit() && s[3].isDigit() && s[2].unicode() < 0x80 && s[3].unicode() < 0x80;
}

bool movieIdIsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Keeps insertion order and skips empty values. The search is linear, which suits the handful of
// keys one title yields.
void movieIdAddUnique(QStringList &list, const QString &value)
{
    if (!value.isEmpty() && !list.contains(value))
        list.append(value);
}

// Drops the numbers that say no more than "the first film", so that a key ending in 1 is not set
// apart from the same title without a number. Marked numbers such as "part:1" stay.
QStringList movieIdWithoutTailOneOrZero(QStringList ordinals)
{
    ordinals.removeAll(QStringLiteral("tail:1"));
    ordinals.removeAll(QStringLiteral("tail:0"));
    return ordinals;
}

// Counts over the half-open range from..to, so callers can ask about the words before or after a
// position.
qsizetype movieIdSignificantNonStopCount(const QStringList &tokens, qsizetype from, qsizetype to)
{
    qsizetype count = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (movieid::isSignificant(tokens[i]) && !movieid::isTitleStopWord(tokens[i]))
            ++count;
    }
    return count;
}

}  // namespace

namespace movieid {

QStringList keyTokens(QStringView key)
{
    QStringList out;
    for (const QStringView t : key.tokenize(u' ', Qt::SkipEmptyParts))
        out.append(t.toString());
    return out;
}

bool isTitleStopWord(QStringView token)
{
    // The longest stop word has three letters. A longer word added to the table would never be
    // found unless this limit grows too.
    if (token.size() > 3)
        return false;
    const auto &words = movieIdStopWords();
    const auto it = std::lower_bound(words.begin(), words.end(), token,
                                     [](const QString &w, QStringView t) { return QStringView(w) < t; });
    return it != words.end() && QStringView(*it) == token;
}

// Single characters are left out, and that includes one-digit numbers: "rocky 2" has "rocky" as
// its only significant token, and the 2 is tracked through the ordinals instead.
bool isSignificant(QStringView token)
{
    return token.size() >= 2;
}

// Takes the first four-character window that reads as a year, wherever it stands, so a full date
// such as "2019-05-03" gives "2019".
std::optional<QString> year4(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QStringView t = textutil::trimmed(*text);
    if (t.size() < 4)
        return std::nullopt;
    for (qsizetype i = 0; i + 4 <= t.size(); ++i) {
        if (movieIdIsFourDigitYear(t.sliced(i, 4)))
            return t.sliced(i, 4).toString();
    }
    return std::nullopt;
}

// An unknown year fits every year. Compatibility is therefore not transitive: 1990 and 2005 both
// fit an entry without a year, but not each other.
bool movieYearsCompatible(const std::optional<QString> &a, const std::optional<QString> &b)
{
    const auto ya = year4(a);
    const auto yb = year4(b);
    return !ya || !yb || *ya == *yb;
}

// For digits the result points into the token's own characters, so the token's text must outlive
// it; ordinalValue is the copying form. "2nd" gives "2", "iv" gives "4", and "1917" gives nothing.
QStringView ordinalValueView(QStringView token)
{
    static const QString kNumbers[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                       QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                       QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                       QStringLiteral("9"), QStringLiteral("10")};
    qsizetype digits = 0;
    while (digits < token.size() && movieIdIsAsciiDigit(token[digits]))
        ++digits;
    if (digits > 0) {
        // At most two digits count, which keeps years and titles such as "300" from being read as
        // sequel numbers. A token that starts with digits is settled here and never reaches the
        // word table.
        if (digits <= 2 && movieIdIsNumericSuffix(token.sliced(digits)))
            return token.first(digits);
        return {};
    }
    // No word in the table is longer than nine letters, so longer tokens skip the search. Raise
    // this limit when adding a longer word.
    if (token.size() > 10)
        return {};
    const auto &words = movieIdWordOrdinals();
    const auto it = std::lower_bound(words.begin(), words.end(), token,
                                     [](const auto &w, QStringView t) { return QStringView(w.first) < t; });
    if (it != words.end() && QStringView(it->first) == token)
        return kNumbers[it->second];
    return {};
}

std::optional<QString> ordinalValue(QStringView token)
{
    const QStringView value = ordinalValueView(token);
    if (value.isEmpty())
        return std::nullopt;
    return value.toString();
}

bool isOrdinalSuffixWord(QStringView token)
{
    return movieIdIsOrdinalSuffix(token);
}

// Folds spellings and languages into one marker, so "partie 2" and "part 2" both end up as
// "part:2". The views refer to literals and stay valid for the whole run.
QStringView ordinalMarkerView(QStringView token)
{
    if (token == u"part" || token == u"partie" || token == u"pt")
        return u"part";
    if (token == u"chapter" || token == u"chapitre")
        return u"chapter";
    if (token == u"episode" || token == u"ep")
        return u"episode";
    if (token == u"vol" || token == u"volume")
        return u"volume";
    return {};
}

std::optional<QString> canonicalOrdinalMarker(QStringView token)
{
    const QStringView marker = ordinalMarkerView(token);
    if (marker.isEmpty())
        return std::nullopt;
    return marker.toString();
}

// Finds a marker that follows the number, with room for one detached ending: in "2 eme partie" the
// search from "2" steps over "eme" and finds "part". Any other word in between ends the search.
std::optional<QString> nextOrdinalMarker(const QStringList &tokens, qsizetype i)
{
    for (qsizetype j = i + 1; j <= i + 2 && j < tokens.size(); ++j) {
        if (auto marker = canonicalOrdinalMarker(tokens[j]))
            return marker;
        if (!movieIdIsOrdinalSuffix(tokens[j]))
            return std::nullopt;
    }
    return std::nullopt;
}

// Collects the numbers that tell one part of a series from another. "dune part 2" gives "part:2"
// and "rocky ii" gives "tail:2", while the numbers in "2 fast 2 furious" have no marker and are
// not last, so they give nothing.
QStringList criticalMovieOrdinals(QStringView key)
{
    const QStringList tokens = keyTokens(key);
    QStringList out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto value = ordinalValue(tokens[i]);
        if (!value)
            continue;
        if (i >= 1) {
            // A marker before the number wins over one after it, so each number is recorded once
            // at most.
            if (auto before = canonicalOrdinalMarker(tokens[i - 1])) {
                out.append(*before + u':' + *value);
                continue;
            }
        }
        if (auto after = nextOrdinalMarker(tokens, i)) {
            out.append(*after + u':' + *value);
            continue;
        }
        // An unmarked number counts only as the last token of a title of up to four tokens. In a
        // longer title a closing number yields no ordinal.
        if (i == tokens.size() - 1 && tokens.size() <= 4)
            out.append(QStringLiteral("tail:") + *value);
    }
    // The lists are compared with ==, so they must not depend on where in the title the numbers
    // stood.
    makeSortedSet(out);
    return out;
}

bool criticalMovieOrdinalsCompatible(const MovieIdentity &a, const MovieIdentity &b)
{
    return a.criticalOrdinals == b.criticalOrdinals;
}

QString movieKeyWithoutTrailingOne(QStringView key)
{
    QStringList tokens = keyTokens(key);
    // Compares the value and not the spelling, so a closing "1", "i" or "first" is removed. A key
    // that consists of nothing else becomes empty, which canIgnoreSoloTailOneOrdinal rejects.
    if (!tokens.isEmpty() && ordinalValue(tokens.back()) == QStringLiteral("1"))
        tokens.removeLast();
    return tokens.join(u' ');
}

// Lets "star wars 1" stand for "star wars": one side's only ordinal is a closing 1, and without it
// the two keys are equal. A true result merely lifts the ordinal veto in identitiesDecidedByKeys;
// it does not itself declare a match.
bool canIgnoreSoloTailOneOrdinal(const MovieIdentity &a, const MovieIdentity &b)
{
    static const QStringList kSolo = {QStringLiteral("tail:1")};
    const bool soloA = a.criticalOrdinals == kSolo;
    const bool soloB = b.criticalOrdinals == kSolo;
    if (soloA == soloB)
        return false;
    const MovieIdentity &solo = soloA ? a : b;
    const MovieIdentity &other = soloA ? b : a;
    const QString stripped = movieKeyWithoutTrailingOne(solo.key);
    if (stripped.isEmpty() || stripped != other.key)
        return false;
    if (a.year && b.year && *a.year != *b.year)
        return false;
    // One known year is enough support once differing years have been ruled out.
    if (a.year || b.year)
        return true;
    const QStringList tokens = keyTokens(stripped);
    // Without any year the title itself must be distinctive. "star wars" has two content words and
    // passes; "rocky" has one, so "rocky 1" and "rocky" are not excused here.
    return movieIdSignificantNonStopCount(tokens, 0, tokens.size()) >= 2;
}

// True for a number in the middle of a title that the words around it make dispensable: at least
// one content word before, two after, and no marker next to it.
bool isLooseSagaNumber(const QStringList &tokens, qsizetype i)
{
    if (i < 1 || i >= tokens.size() - 2)
        return false;
    if (canonicalOrdinalMarker(tokens[i - 1]) || nextOrdinalMarker(tokens, i))
        return false;
    return movieIdSignificantNonStopCount(tokens, 0, i) >= 1
           && movieIdSignificantNonStopCount(tokens, i + 1, tokens.size()) >= 2;
}

// "star wars iv new hope" becomes "star wars new hope", which equals the relaxed key of the title
// written without the number. Titles under five tokens come back unchanged, so for them the
// relaxed key is the key.
QString relaxedMovieTitleKey(const QString &key)
{
    const QStringList tokens = keyTokens(key);
    if (tokens.size() < 5)
        return key;
    QStringList kept;
    kept.reserve(tokens.size());
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // Tested against the full token list, since positions in kept shift once a number has been
        // dropped.
        if (ordinalValue(tokens[i]) && isLooseSagaNumber(tokens, i))
            continue;
        kept.append(tokens[i]);
    }
    return kept.join(u' ');
}

// Adds other spellings under which a token may meet its counterpart: "ii" also yields "2", and
// "lamour" also yields "amour", as if a French article had been joined to it. The cut goes by
// letters alone, so "dragon" yields "ragon" too.
QStringList movieTokenVariants(const QString &token)
{
    QStringList out{token};
    if (auto value = ordinalValue(token))
        out.append(*value);
    if (token.size() >= 5 && (token.startsWith(u'd') || token.startsWith(u'l'))) {
        const bool alnum = std::all_of(token.begin(), token.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || movieIdIsAsciiDigit(c);
        });
        if (alnum && token.size() - 1 >= 4)
            out.append(token.sliced(1));
    }
    return out;
}

// Keeps title order and repeats, because bucket keys are made from the leading tokens. Callers
// that need a set sort the result afterwards.
QStringList movieSignificantTokensForKey(QStringView key)
{
    QStringList out;
    for (const QStringView t : key.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (!isSignificant(t) || isTitleStopWord(t))
            continue;
        out.append(movieTokenVariants(t.toString()));
    }
    return out;
}

QStringList movieBucketKeys(const QStringList &matchKeys)
{
    QStringList out;
    for (const QString &k : matchKeys) {
        const QStringList seq = movieSignificantTokensForKey(k);
        // Variants count towards the three tokens, so "rocky ii" gives "rocky ii 2". A key without
        // significant tokens, such as "9", serves as its own bucket so that the film still lands
        // in one.
        movieIdAddUnique(out, seq.isEmpty() ? k : QStringList(seq.mid(0, 3)).join(u' '));
    }
    return out;
}

void makeSortedSet(QStringList &list)
{
    std::sort(list.begin(), list.end());
    // std::unique removes only neighbouring repeats, so the sort has to come first.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

qsizetype sortedIntersectionSize(const QStringList &a, const QStringList &b)
{
    return sortedCommonCount(a, b);
}

QStringList movieContentTokens(const QStringList &matchKeys)
{
    QStringList out;
    for (const QString &k : matchKeys)
        out.append(movieSignificantTokensForKey(k));
    makeSortedSet(out);
    return out;
}

// Expects both lists sorted and without repeats, as movieContentTokens leaves them. Sets of 4 and
// 6 words sharing 3 pass, since 3 / 4 = 0.75 reaches 0.74; sets of 5 and 6 sharing 3 give 0.6 and
// fail.
bool movieContentTokensCompatible(const QStringList &a, const QStringList &b)
{
    if (a.size() < kMinContentTokens || b.size() < kMinContentTokens)
        return false;
    return movieContentShareFits(sortedIntersectionSize(a, b), a.size(), b.size());
}

bool isMovieAliasParenthetical(QStringView text)
{
    // a bare year (the commonest bracket) is its own key
    if (movieIdIsFourDigitYear(text))
        return false;
    const QString n = normalizeForComparison(text);
    // a section marker needs a number
    const bool hasDigit = std::any_of(n.begin(), n.end(), [](QChar c) { return movieIdIsAsciiDigit(c); });
    // Years and section markers describe the entry rather than rename it, so "(Part 2)" stays in
    // the title and its number reaches the ordinals. The digit test spares most texts the regular
    // expression.
    if (n.isEmpty() || movieIdIsFourDigitYear(n) || (hasDigit && movieIdOrderedSectionMarker().matches(n)))
        return false;
    qsizetype significant = 0;
    bool anyContentWord = false;
    for (const QStringView t : QStringView(n).tokenize(u' ', Qt::SkipEmptyParts)) {
        if (!isSignificant(t))
            continue;
        ++significant;
        if (!isTitleStopWord(t))
            anyContentWord = true;
    }
    // Stop words of two or more letters count towards the two tokens but cannot make an alias
    // alone: "the dark knight" qualifies, "of the" and a single word do not.
    return significant >= 2 && anyContentWord;
}

// Pairs each opening bracket with the next closing one, without nesting: "(b (c) d)" yields "b
// (c". Pairs arrive from left to right and never overlap, which titleWithoutAliasParentheticals
// needs for its copying; an unclosed bracket ends the walk.
template<typename Fn>
static void forEachParenthetical(QStringView title, Fn fn)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype open = title.indexOf(u'(', from);
        if (open < 0)
            return;
        const qsizetype close = title.indexOf(u')', open + 1);
        if (close < 0)
            return;
        fn(open, close);
        from = close + 1;
    }
}

QStringList parentheticalAliases(QStringView title, bool (*isAlias)(QStringView))
{
    QStringList out;
    forEachParenthetical(title, [&](qsizetype open, qsizetype close) {
        const QStringView content = textutil::trimmed(title.sliced(open + 1, close - open - 1));
        if (isAlias(content))
            out.append(content.toString());
    });
    return out;
}

// Removes exactly the brackets parentheticalAliases returns for the same test and keeps the
// others. If nothing is removed the result equals the input, which matchKeysFor uses as its sign
// that there are no aliases.
QString titleWithoutAliasParentheticals(QStringView title, bool (*isAlias)(QStringView))
{
    if (!title.contains(u'('))
        return title.toString();
    QString out;
    qsizetype copied = 0;
    forEachParenthetical(title, [&](qsizetype open, qsizetype close) {
        if (!isAlias(textutil::trimmed(title.sliced(open + 1, close - open - 1))))
            return;
        out += title.sliced(copied, open - copied);
        // The space keeps the words on both sides of a removed bracket from running together.
        out += u' ';
        copied = close + 1;
    });
    out += title.sliced(copied);
    return out;
}

// movieIdentity takes the same two steps for its main key, though separately because it also needs
// the year. Keys from both places are compared with each other, so the steps must stay the same.
QString titleComparisonKey(QStringView title)
{
    return normalizeForComparison(normalizeVodTitle(title).title);
}

// Lists every key a title may be matched under: the main key first, then its relaxed form, the
// full title with its brackets, and each alias alone. An entry carrying a second title in brackets
// can so meet one listed under either title.
QStringList matchKeysFor(QStringView providerTitle, QStringView cleanedTitle, const QString &key,
                         const QString &relaxedKey, bool (*isAlias)(QStringView))
{
    QStringList keys;
    movieIdAddUnique(keys, key);
    movieIdAddUnique(keys, relaxedKey);
    if (providerTitle == cleanedTitle)
        return keys;
    const auto addTitle = [&keys](QStringView t) {
        const QString k = titleComparisonKey(t);
        if (k.isEmpty())
            return;
        movieIdAddUnique(keys, k);
        movieIdAddUnique(keys, relaxedMovieTitleKey(k));
    };
    addTitle(providerTitle);
    for (const QString &alias : parentheticalAliases(providerTitle, isAlias))
        addTitle(alias);
    return keys;
}

// Folds precomposed lower-case letters only; capitals and separate combining marks pass through.
// The ligatures become two letters, so the result can be longer than the input: "cœur" gives
// "coeur".
QString foldDiacritics(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'à': case u'â': case u'ä': out += u'a'; break;
        case u'é': case u'è': case u'ê': case u'ë': out += u'e'; break;
        case u'ï': case u'î': out += u'i'; break;
        case u'ô': out += u'o'; break;
        case u'ù': case u'û': case u'ü': out += u'u'; break;
        case u'ÿ': out += u'y'; break;
        case u'ç': out += u'c'; break;
        case u'œ': out += QStringLiteral("oe"); break;
        case u'æ': out += QStringLiteral("ae"); break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace movieid

MovieIdentity movieIdentity(const Movie &movie)
{
    using namespace movieid;
    MovieIdentity id;
    // Ids below 1 count as absent. Otherwise two entries carrying 0 would be declared the same
    // film, since equal ids decide before anything else.
    if (movie.tmdbId && *movie.tmdbId >= 1)
        id.tmdbId = movie.tmdbId;
    const QString cleaned = titleWithoutAliasParentheticals(movie.name, &isMovieAliasParenthetical);
    const NormalizedTitle normalized = normalizeVodTitle(cleaned);
    id.key = normalizeForComparison(normalized.title);
    id.relaxedKey = relaxedMovieTitleKey(id.key);
    // A year found in the title is preferred to the year field, and that to the release date.
    id.year = year4(normalized.year ? normalized.year : movie.year ? movie.year : movie.releaseDate.toOptional());
    id.matchKeys = matchKeysFor(movie.name, cleaned, id.key, id.relaxedKey, &isMovieAliasParenthetical);
    // One token pass per match key feeds both the bucket keys and the content tokens.
    for (const QString &k : std::as_const(id.matchKeys)) {
        const QStringList seq = movieSignificantTokensForKey(k);
        // Same rule as movieBucketKeys, and it has to read seq in title order, before the content
        // tokens are sorted.
        movieIdAddUnique(id.bucketKeys, seq.isEmpty() ? k : QStringList(seq.mid(0, 3)).join(u' '));
        id.contentTokens.append(seq);
    }
    makeSortedSet(id.contentTokens);
    // Keeps a closing 1 or 0, unlike the lists per match key below, because
    // canIgnoreSoloTailOneOrdinal looks for exactly "tail:1".
    id.criticalOrdinals = criticalMovieOrdinals(id.key);
    id.ordinalsByMatchKey.reserve(id.matchKeys.size());
    // Appends one list per match key, even an empty one, so that the indexes of both lists stay
    // aligned.
    for (const QString &k : std::as_const(id.matchKeys))
        id.ordinalsByMatchKey.append(k == id.key ? movieIdWithoutTailOneOrZero(id.criticalOrdinals)
                                                 : movieIdWithoutTailOneOrZero(criticalMovieOrdinals(k)));
    return id;
}

// The order of the steps is the rule. A result of false is a firm no, whereas an absent result
// leaves the question open, so callers must test for presence before reading the value.
std::optional<bool> identitiesDecidedByKeys(const MovieIdentity &a, const MovieIdentity &b)
{
    using namespace movieid;
    // With ids on both sides nothing else counts: equal ids join entries despite different titles
    // or years, and different ids part entries with equal titles.
    if (a.tmdbId && b.tmdbId)
        return *a.tmdbId == *b.tmdbId;
    if (!movieYearsCompatible(a.year, b.year))
        return false;
    // Two titles that normalise to nothing would otherwise have equal keys and be joined.
    if (a.key.isEmpty() || b.key.isEmpty())
        return false;
    if (a.key == b.key)
        return true;
    if (!a.relaxedKey.isEmpty() && a.relaxedKey == b.relaxedKey)
        return true;
    for (const QString &k : a.matchKeys) {
        if (b.matchKeys.contains(k))
            return true;
    }
    // Comes after the key comparisons, so a shared alias joins two entries even if their main
    // titles carry different numbers. From here on only similarity is left, and "rocky 2" and
    // "rocky 3" must not get that far.
    if (!criticalMovieOrdinalsCompatible(a, b) && !canIgnoreSoloTailOneOrdinal(a, b))
        return false;
    return std::nullopt;
}

bool movieIdentitiesCompatible(const MovieIdentity &a, const MovieIdentity &b)
{
    using namespace movieid;
    if (const auto decided = identitiesDecidedByKeys(a, b))
        return *decided;
    static const QStringList kNone;
    for (qsizetype i = 0; i < a.matchKeys.size(); ++i) {
        const QString &ka = a.matchKeys[i];
        // A missing entry is read as no ordinals. The shared empty list lets both branches bind to
        // a reference without copying a list.
        const QStringList &oa = i < a.ordinalsByMatchKey.size() ? a.ordinalsByMatchKey[i] : kNone;
        for (qsizetype j = 0; j < b.matchKeys.size(); ++j) {
            const QString &kb = b.matchKeys[j];
            const QStringList &ob = j < b.ordinalsByMatchKey.size() ? b.ordinalsByMatchKey[j] : kNone;
            // Skips just this pair of keys if their numbers differ, or if only one has any;
            // another pair may still match.
            if ((!oa.isEmpty() || !ob.isEmpty()) && oa != ob)
                continue;
            if (titlesRepresentSameFilm(ka, kb, a.year, b.year))
                return true;
        }
    }
    // Last resort for titles that share most of their words but were not recognised as the same by
    // any pair of keys.
    return movieContentTokensCompatible(a.contentTokens, b.contentTokens);
}

}  // namespace tavoro

/*
 * Turns a raw channel name into a bare title, a list of language or country scope codes, and the
 * country the channel belongs to. Constant lookup tables and one shared set of patterns, built on
 * first use, feed the functions. Text is upper-cased and stripped or accent-folded before most
 * table lookups, so the table keys are plain upper-case words. Country reading follows a fixed
 * order: flags, brackets, opening marker, country names, trailing code. One function gathers the
 * hits and another stops at the first, so a change to that order has to be made in both.
 */
#include "live_channel_title.h"

#include "core/models/es_regex.h"
#include "core/models/letter_folding.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <initializer_list>

namespace tavoro {

namespace {

using textutil::trimmed;

struct LiveTitlePatterns {
    using R = EsRegex;
    // The separator after the code is mandatory: "FR | Sport" matches up to the "S", while "FR
    // Sport" does not match at all. The blanks after the separator belong to the match, so the
    // caller can cut at its end.
    R channelPrefix{uR"(^\|?\s*(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|BE|CH|CA|UK|US|BR|MA|TN|DZ|SA|AE)\s*[\|\-:]\s*)",
                    R::CaseInsensitive};
    // Group 1 holds the content of square brackets and group 2 that of parentheses; a match fills
    // one of them. Each opener runs to the nearest closer of its own kind, so nesting is not
    // followed, and the content may be empty.
    R bracketOrParen{uR"(\[([^\]]*)\]|\(([^\)]*)\))"};
    // The word boundaries keep longer words whole: "News HD" gives up its "HD", but "HDTV" has no
    // match. A numbered server such as "server 12" matches as one piece, blank and digits
    // included.
    R liveNoise{
        uR"(\b(sd|hd|fhd|full\s*hd|uhd|4k|8k|backup|back\s*up|bkp|secours|alt|mirror|server\s*\d+|srv\s*\d+|hevc|h\.?265|h\.?264|x265|x264|avc|hdr|hdr10|hdr10\+|dv|dolby|atmos|eac3|e-?ac-?3|ec-?3|ac3|dts|truehd|aac|mp3|mpeg-?ts|m3u8|vip|raw)\b)",
        R::CaseInsensitive};
    // Leading symbols are skipped, so "[FR] News" and "| FR | News" both capture "FR". Four or
    // more letters fail because the separator has to follow the second or third letter: "NEWS:
    // East" has no marker.
    R openingMarker{uR"(^[^\p{L}\p{N}]*(\p{L}{2,3})\s*[|:\]])", R::Unicode};
    // Looser than openingMarker about the separator, so stricter about the code: two capitals
    // only. "FR - News" matches and "Fr - News" does not. A following dot, apostrophe or opening
    // bracket is ruled out as a separator.
    R openingCode{uR"(^[^\p{L}\p{N}]*([A-Z]{2})\s*[^\p{L}\p{N}\s.'’(\[{])", R::Unicode};
    R countryWordSeparator{uR"([^\p{L}\p{N}]+)", R::Unicode};

    // The function-local static is constructed once, on the first call, even if several threads
    // arrive together; afterwards the patterns are only read.
    static const LiveTitlePatterns &get()
    {
        static const LiveTitlePatterns p;
        return p;
    }
};

using LiveCodeTable = QHash<QString, QString>;

// Rows are written as code followed by its spellings and stored the other way round, from spelling
// to code. A spelling listed in two rows would end up with the later row's code, because insert
// replaces an existing value.
LiveCodeTable liveCodeTable(std::initializer_list<std::pair<const char16_t *, std::initializer_list<const char16_t *>>> rows)
{
    LiveCodeTable t;
    for (const auto &[code, keys] : rows)
        for (const auto *k : keys)
            t.insert(QString::fromUtf16(k), QString::fromUtf16(code));
    return t;
}

// Keys have to be in the form cleanTag returns, upper case without blanks, "-" or "_", or a lookup
// misses them. The values are language codes, so "AR" here means Arabic, whereas the country
// tables have their own "AR" entry.
const LiveCodeTable &liveLanguageTokenTable()
{
    static const LiveCodeTable t = liveCodeTable({
        {u"fr", {u"FR", u"FRENCH", u"TRUEFRENCH", u"VF", u"VFF", u"VFQ", u"VOSTFR"}},
        {u"en", {u"EN", u"ENG", u"ENGLISH"}},
        {u"de", {u"DE", u"GERMAN", u"DEUTSCH"}},
        {u"es", {u"ES", u"SPANISH", u"ESPANOL"}},
        {u"it", {u"IT", u"ITALIAN", u"ITALIANO"}},
        {u"pt", {u"PT", u"PORTUGUESE", u"PORTUGUES"}},
        {u"ar", {u"AR", u"ARABIC", u"ARABE"}},
        {u"tr", {u"TR", u"TURKISH"}},
        {u"ru", {u"RU", u"RUSSIAN"}},
        {u"nl", {u"NL", u"DUTCH"}},
        {u"pl", {u"PL", u"POLISH"}},
        {u"ja", {u"JA", u"JAPANESE"}},
        {u"ko", {u"KO", u"KOREAN"}},
        {u"zh", {u"ZH", u"CHINESE"}},
        {u"hi", {u"HI", u"HINDI"}},
        {u"bn", {u"BN", u"BENGALI", u"BANGLA"}},
    });
    return t;
}

// Complements the language table in lookupScopeCode. Codes such as "FR" and "DE" are absent here
// because they are already language tokens there; the two key sets do not overlap.
const LiveCodeTable &liveScopeCountryCodes()
{
    static const LiveCodeTable t = liveCodeTable({
        {u"gb", {u"UK"}}, {u"us", {u"US"}}, {u"ca", {u"CA"}}, {u"be", {u"BE"}}, {u"ch", {u"CH"}}, {u"br", {u"BR"}},
        {u"ma", {u"MA"}}, {u"tn", {u"TN"}}, {u"dz", {u"DZ"}}, {u"sa", {u"SA"}}, {u"ae", {u"AE"}},
    });
    return t;
}

const LiveCodeTable &liveTwoLetterCountryCodes()
{
    static const LiveCodeTable t = [] {
        LiveCodeTable out;
        for (const auto *c : {u"FR", u"BE", u"CH", u"LU", u"MC", u"CA", u"US", u"GB", u"IE", u"DE", u"AT", u"NL",
                              u"ES", u"PT", u"IT", u"GR", u"TR", u"PL", u"RO", u"BG", u"RS", u"HR", u"AL", u"SE",
                              u"NO", u"DK", u"FI", u"RU", u"UA", u"BR", u"AR", u"MX", u"MA", u"TN", u"DZ", u"SA",
                              u"AE", u"QA", u"EG", u"IL", u"IN", u"PK", u"CN", u"HK", u"TW", u"JP", u"KR", u"AU"}) {
            const QString key = QString::fromUtf16(c);
            out.insert(key, key.toLower());
        }
        // The loop maps each key to its own lower case, which would give "uk". This entry is added
        // apart so that "UK" and "GB" both yield "gb", as they must to be counted as one country.
        out.insert(QStringLiteral("UK"), QStringLiteral("gb"));
        return out;
    }();
    return t;
}

// Several spellings may share a code: "GER" and "DEU" both give "de". As a spelling, this table is
// consulted for opening markers alone, so "FRA: News" is placed in "fr" but a trailing "FRA" is
// not.
const LiveCodeTable &liveThreeLetterCountryCodes()
{
    static const LiveCodeTable t = liveCodeTable({
        {u"us", {u"USA"}},          {u"ca", {u"CAN"}},          {u"br", {u"BRA"}},          {u"mx", {u"MEX"}},
        {u"gb", {u"GBR"}},          {u"ie", {u"IRL"}},          {u"fr", {u"FRA"}},          {u"be", {u"BEL"}},
        {u"ch", {u"SUI", u"CHE"}},  {u"nl", {u"NED", u"NLD"}},  {u"de", {u"GER", u"DEU"}},  {u"at", {u"AUT"}},
        {u"es", {u"ESP"}},          {u"it", {u"ITA"}},          {u"pt", {u"POR", u"PRT"}},  {u"pl", {u"POL"}},
        {u"tr", {u"TUR"}},          {u"gr", {u"GRE", u"GRC"}},  {u"al", {u"ALB"}},          {u"rs", {u"SRB"}},
        {u"hr", {u"CRO", u"HRV"}},  {u"ro", {u"ROU"}},          {u"bg", {u"BUL", u"BGR"}},  {u"ua", {u"UKR"}},
        {u"ru", {u"RUS"}},          {u"se", {u"SWE"}},          {u"no", {u"NOR"}},          {u"dk", {u"DEN", u"DNK"}},
        {u"fi", {u"FIN"}},          {u"il", {u"ISR"}},          {u"ma", {u"MAR"}},          {u"tn", {u"TUN"}},
        {u"dz", {u"ALG", u"DZA"}},  {u"eg", {u"EGY"}},          {u"sa", {u"KSA", u"SAU"}},  {u"ae", {u"UAE", u"ARE"}},
        {u"qa", {u"QAT"}},          {u"in", {u"IND"}},          {u"pk", {u"PAK"}},          {u"cn", {u"CHN"}},
        {u"jp", {u"JPN"}},          {u"kr", {u"KOR"}},          {u"au", {u"AUS"}},
    });
    return t;
}

// Keys are single words, upper case and without accents, because they are compared with one folded
// word at a time. A name of two words added here would never be found.
const LiveCodeTable &liveCountryNameCodes()
{
    static const LiveCodeTable t = liveCodeTable({
        {u"fr", {u"FRANCE"}},
        {u"us", {u"USA"}},
        {u"ca", {u"CANADA"}},
        {u"gb", {u"ENGLAND"}},
        {u"be", {u"BELGIUM", u"BELGIQUE", u"BELGIE"}},
        {u"ch", {u"SWITZERLAND", u"SUISSE", u"SCHWEIZ", u"SVIZZERA"}},
        {u"br", {u"BRAZIL", u"BRASIL", u"BRESIL"}},
        {u"de", {u"GERMANY", u"DEUTSCHLAND", u"ALLEMAGNE"}},
        {u"es", {u"SPAIN", u"ESPANA", u"ESPAGNE"}},
        {u"it", {u"ITALY", u"ITALIA", u"ITALIE"}},
        {u"pt", {u"PORTUGAL"}},
        {u"tr", {u"TURKEY", u"TURKIYE", u"TURQUIE"}},
        {u"pl", {u"POLAND", u"POLSKA", u"POLOGNE"}},
        {u"nl", {u"NETHERLANDS", u"NEDERLAND", u"HOLLAND"}},
        {u"ma", {u"MOROCCO", u"MAROC"}},
        {u"tn", {u"TUNISIA", u"TUNISIE"}},
        {u"dz", {u"ALGERIA", u"ALGERIE"}},
    });
    return t;
}

// Iterating a QHash visits its values, so the set holds lower-case codes such as "gb" and none of
// the upper-case spellings.
const QSet<QString> &liveKnownCountryCodes()
{
    static const QSet<QString> s = [] {
        QSet<QString> out;
        for (const QString &c : liveTwoLetterCountryCodes())
            out.insert(c);
        for (const QString &c : liveThreeLetterCountryCodes())
            out.insert(c);
        return out;
    }();
    return s;
}

// A table keyed by views of its own keys, so a word is looked up without copying it.
QHash<QStringView, QString> viewKeyed(const LiveCodeTable &table)
{
    // The views point into the keys of the table passed in, which must therefore outlive the
    // result and stay unchanged. Both callers pass function-local static tables that are constant
    // after construction.
    QHash<QStringView, QString> out;
    out.reserve(table.size());
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        out.insert(QStringView(it.key()), it.value());
    return out;
}

const QHash<QStringView, QString> &liveTwoLetterCodesByView()
{
    static const QHash<QStringView, QString> t = viewKeyed(liveTwoLetterCountryCodes());
    return t;
}

const QHash<QStringView, QString> &liveCountryNamesByView()
{
    static const QHash<QStringView, QString> t = viewKeyed(liveCountryNameCodes());
    return t;
}

// The noise-token pattern as a table: exact cleaned tokens plus SERVER<digits> / SRV<digits>.
bool isLiveNoiseToken(QStringView cleaned)
{
    // The views refer to string literals, which live for the whole program, so the set owns no
    // text.
    static const QSet<QStringView> tokens = [] {
        QSet<QStringView> s;
        for (const auto *t : {u"SD", u"HD", u"FHD", u"FULLHD", u"UHD", u"4K", u"8K", u"1080P", u"720P", u"480P",
                              u"BACKUP", u"BKP", u"ALT", u"MIRROR", u"HEVC", u"H265", u"H264", u"X265", u"X264",
                              u"AVC", u"HDR", u"HDR10", u"HDR10+", u"DV", u"DOLBY", u"ATMOS", u"EAC3", u"EC3",
                              u"AC3", u"DTS", u"TRUEHD", u"AAC", u"MP3", u"M3U8", u"MPEGTS", u"TS"})
            s.insert(QStringView(t));
        return s;
    }();
    if (tokens.contains(cleaned))
        return true;
    // At least one digit has to follow the prefix: "SERVER2" is noise, while "SERVER" alone and
    // "SERVER2B" are not.
    for (const QStringView prefix : {QStringView(u"SERVER"), QStringView(u"SRV")}) {
        if (cleaned.size() > prefix.size() && cleaned.startsWith(prefix)) {
            const QStringView rest = cleaned.mid(prefix.size());
            if (std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
                return true;
        }
    }
    return false;
}

// Keeps the list free of duplicates and in order of first appearance, which matters because the
// first code is the preferred one. Empty codes are dropped, so callers can pass a failed table
// lookup straight in.
void addLiveCode(QStringList &set, const QString &code)
{
    if (!code.isEmpty() && !set.contains(code))
        set.append(code);
}

QStringView liveBracketContent(const EsMatch &m)
{
    if (m.hasGroup(1))
        return m.view(1);
    if (m.hasGroup(2))
        return m.view(2);
    return {};
}

bool isLiveSeparatorOrSpace(char16_t c)
{
    switch (c) {
    case u'.': case u'_': case u'-': case u'/': case u'|': case u'+': case u':':
        return true;
    default:
        return isEsWhiteSpace(c);
    }
}

// Separator runs become one blank, blanks collapse, ends trimmed.
QString collapseLiveSeparators(QStringView s)
{
    return textutil::joinedWords(s, isLiveSeparatorOrSpace);
}

// Expects text that has been through cleanTag. "VOSTFR" gives "fr" from the language table and
// "UK" gives "gb" from the country table; an empty or unknown token gives no value.
std::optional<QString> lookupScopeCode(const QString &cleaned)
{
    if (cleaned.isEmpty())
        return std::nullopt;
    if (const auto it = liveLanguageTokenTable().constFind(cleaned); it != liveLanguageTokenTable().constEnd())
        return *it;
    if (const auto it = liveScopeCountryCodes().constFind(cleaned); it != liveScopeCountryCodes().constEnd())
        return *it;
    return std::nullopt;
}

// A channel prefix needs one of its separators; most names have none, so the pattern is skipped.
bool mayStartWithChannelPrefix(QStringView text)
{
    return text.contains(u'|') || text.contains(u'-') || text.contains(u':');
}

bool isLiveIntegerWord(QStringView word)
{
    qint64 ignored = 0;
    return textutil::parseDecimalInt(word, &ignored);
}

bool isAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Each flag's country code in turn, regional indicators paired left to right ("uk" read as "gb"),
// until take returns false.
template <typename Take>
void forEachFlagCountryCode(QStringView text, Take &&take)
{
    std::optional<char16_t> pendingLetter;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        // Regional indicators lie outside the 16-bit range, so each takes two code units. They are
        // joined here and the second one is skipped; a lone surrogate stays as it is and falls
        // outside the range tested below.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Any other character between two indicators drops the waiting letter, so halves separated
        // by text are not paired into a flag.
        if (cp < 0x1F1E6 || cp > 0x1F1FF) {
            pendingLetter.reset();
            continue;
        }
        // The indicators run from A to Z in order: U+1F1EB is 5 past the first and gives "f",
        // U+1F1F7 is 17 past it and gives "r", together "fr". The pair is not checked against the
        // country tables.
        const char16_t letter = char16_t(u'a' + (cp - 0x1F1E6));
        if (!pendingLetter) {
            pendingLetter = letter;
            continue;
        }
        const char16_t code[] = {*pendingLetter, letter};
        pendingLetter.reset();
        if (!take(code[0] == u'u' && code[1] == u'k' ? QStringLiteral("gb") : QString(reinterpret_cast<const QChar *>(code), 2)))
            return;
    }
}

QString firstFlagCountryCode(QStringView text)
{
    QString first;
    forEachFlagCountryCode(text, [&first](QString code) {
        first = std::move(code);
        return false;
    });
    return first;
}

// The first bracket or parenthesis that holds a two-letter country code, scanned as the
// bracketOrParen pattern matches: leftmost, non-overlapping, each opener to its nearest closer.
QString firstBracketCountryCode(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t open = name[i].unicode();
        if (open != u'[' && open != u'(')
            continue;
        // An opener without a closer is stepped over by one character only, so a later bracket
        // inside the same text can still be found.
        const qsizetype close = name.indexOf(open == u'[' ? u']' : u')', i + 1);
        if (close < 0)
            continue;
        const QStringView inner = name.sliced(i + 1, close - i - 1);
        // Continues after the closer, so openers inside the content are not tried again: in
        // "[(FR)]" the content is "(FR)", which is no code, and the inner parenthesis is not read
        // by itself.
        i = close;
        // upper-casing never shortens a kept character, so more than two of them cannot make a code
        const auto kept = std::count_if(inner.begin(), inner.end(), [](QChar c) {
            return c != u'-' && c != u'_' && !isEsWhiteSpace(c.unicode());
        });
        if (kept == 0 || kept > 2)
            continue;
        // Takes the same steps as liveChannelCountryTags does for a bracket: "[f-r]" becomes
        // "F-R", then "FR", and yields "fr".
        QString content = trimmed(inner).toString().toUpper();
        content.removeIf([](QChar c) { return c == u'-' || c == u'_' || isEsWhiteSpace(c.unicode()); });
        if (QString code = liveTwoLetterCountryCodes().value(content); !code.isEmpty())
            return code;
    }
    return {};
}

// False only when neither opening pattern can match: the marker needs one of "|", ":" or "]", and
// the code needs two capitals, after a run without letters or digits, that no letter or digit follows.
bool mayHaveOpeningMarker(QStringView name)
{
    for (const QChar c : name)
        if (c == u'|' || c == u':' || c == u']')
            return true;
    // Only ASCII symbols are skipped here. A character outside ASCII could be a symbol or a
    // letter, so the check further down answers true and leaves the decision to the patterns.
    qsizetype i = 0;
    while (i < name.size() && name[i].unicode() < 0x80 && !isAsciiLetterOrDigit(name[i].unicode()))
        ++i;
    if (i + 1 >= name.size())
        return false;
    const auto isCapital = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    if (name[i].unicode() >= 0x80)
        return true;
    if (!isCapital(name[i].unicode()) || !isCapital(name[i + 1].unicode()))
        return false;
    // A title that ends right after the two capitals also answers true. That costs a pattern run
    // but cannot change the result, since this function only rules names out.
    return i + 2 >= name.size() || !isAsciiLetterOrDigit(name[i + 2].unicode());
}

using CountryWords = QVarLengthArray<QStringView, 16>;

// The upper-cased, accent-folded title's letter-and-digit runs, as views into ascii or folded.
CountryWords countryWords(QStringView name, QVarLengthArray<char16_t, 128> &ascii, QString &folded)
{
    CountryWords words;
    // Plain ASCII names need neither accent folding nor the separator pattern. The buffer gets its
    // final size before views into it are taken; the caller must keep both buffers alive and
    // unchanged while it uses the words.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        ascii.resize(name.size());
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            ascii[i] = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
        }
        const QStringView text(ascii.constData(), ascii.size());
        qsizetype from = -1;
        // Runs one step past the end so that a word reaching the last character is closed and
        // stored too.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool inWord = i < text.size() && isAsciiLetterOrDigit(text[i].unicode());
            if (inWord && from < 0)
                from = i;
            else if (!inWord && from >= 0) {
                words.append(text.sliced(from, i - from));
                from = -1;
            }
        }
        return words;
    }
    folded = foldLatinAccents(name.toString()).toUpper();
    const QStringView text(folded);
    qsizetype from = 0;
    LiveTitlePatterns::get().countryWordSeparator.forEachMatch(text, [&](const EsMatch &m) {
        if (m.start() > from)
            words.append(text.sliced(from, m.start() - from));
        from = m.end();
    });
    if (from < text.size())
        words.append(text.sliced(from));
    return words;
}

QString countryNameCode(QStringView word)
{
    // a word of a length no name has is not looked up
    static const quint64 lengths = [] {
        // One bit per name length: "FRANCE" sets bit 6 and "SPAIN" bit 5. No name has four
        // letters, so "NEWS" is turned away without hashing, while "SPORT" passes and is then
        // looked up.
        quint64 bits = 0;
        for (const QString &name : liveCountryNameCodes().keys())
            bits |= name.size() < 64 ? quint64(1) << name.size() : 0;
        return bits;
    }();
    // The size test has to come first, because shifting a 64-bit value by 64 or more is undefined.
    if (word.size() >= 64 || !(lengths & (quint64(1) << word.size())))
        return {};
    return liveCountryNamesByView().value(word);
}

}  // namespace

// Separators inside the tag go as well as those around it, so "full hd" becomes "FULLHD" and
// "mpeg-ts" becomes "MPEGTS". Other punctuation stays.
QString cleanTag(QStringView text)
{
    const QString upper = trimmed(text).toString().toUpper();
    QString out;
    out.reserve(upper.size());
    for (const QChar c : upper)
        if (c != u'-' && c != u'_' && !isEsWhiteSpace(c.unicode()))
            out += c;
    return out;
}

QString cleanTag(const QString &text)
{
    // Any character outside ASCII takes the long way, since it may have an upper-case form or
    // count as white space.
    const bool clean = std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'-' || u == u'_' || u >= 0x80 || (u >= 'a' && u <= 'z') || isEsWhiteSpace(u);
    });
    return clean ? text : cleanTag(QStringView(text));
}

QString liveLanguageTokenCode(QStringView cleanedTag)
{
    return liveLanguageTokenTable().value(cleanedTag.toString());
}

namespace livetitle {

// Text that cleans to nothing, such as "--", counts as noise.
bool isLiveNoiseText(QStringView text)
{
    const QString cleaned = cleanTag(text);
    return cleaned.isEmpty() || isLiveNoiseToken(cleaned);
}

std::optional<QString> normalizeScopeToken(QStringView text)
{
    return lookupScopeCode(cleanTag(text));
}

// Tries two patterns in turn. The first reads the folded, upper-cased name and accepts unknown
// codes; the second reads the name as written and accepts only two-letter codes from the country
// table.
std::optional<QString> openingCountryMarker(QStringView name)
{
    const auto &p = LiveTitlePatterns::get();
    const QString folded = foldLatinAccents(name.toString()).toUpper();
    // The noise test keeps "HD | News" from being read as a marker "hd".
    if (const auto m = p.openingMarker.match(folded); m && !isLiveNoiseText(m->view(1))) {
        const QString marker = m->captured(1);
        if (const auto it = liveTwoLetterCountryCodes().constFind(marker); it != liveTwoLetterCountryCodes().constEnd())
            return *it;
        if (const auto it = liveThreeLetterCountryCodes().constFind(marker); it != liveThreeLetterCountryCodes().constEnd())
            return *it;
        // An unknown marker is still returned: "EN | News" gives "en", which is a language and no
        // country in the tables. Callers that need a real country test it with
        // isKnownLiveCountryCode.
        return marker.toLower();
    }
    if (const auto m = p.openingCode.match(name)) {
        if (const auto it = liveTwoLetterCountryCodes().constFind(m->captured(1)); it != liveTwoLetterCountryCodes().constEnd())
            return *it;
    }
    return std::nullopt;
}

QStringList flagCountryCodes(QStringView text)
{
    QStringList codes;
    forEachFlagCountryCode(text, [&codes](QString code) {
        codes.append(std::move(code));
        return true;
    });
    return codes;
}

}  // namespace livetitle

// Works from the outside in: prefixes, then brackets, then noise words, then separators. "FR |
// Sport 1 [FHD]" becomes "Sport 1 [FHD]", then "Sport 1" with trailing blanks, then "Sport 1". A
// name made only of prefix and noise, such as "FR | HD", ends up empty.
QString normalizeLiveChannelTitle(QStringView name)
{
    const auto &p = LiveTitlePatterns::get();
    const QString folded = foldLookalikeLetters(foldSuperscriptLetters(name.toString()));
    QStringView rest = trimmed(folded);
    // Prefixes may be stacked, as in "FR | EN: News". The loop ends because each match consumes at
    // least a code and its separator. The views in rest point into folded, which must stay alive
    // until the text is copied.
    while (mayStartWithChannelPrefix(rest)) {
        const auto m = p.channelPrefix.match(rest);
        if (!m)
            break;
        rest = trimmed(rest.mid(m->end()));
    }

    QString text;
    if (rest.contains(u'[') || rest.contains(u'(')) {
        // Content that is neither noise nor a scope code is kept without its brackets. The blanks
        // around it stop words from joining: "News(East)" becomes "News East", and "(HD East)" is
        // left for the noise pass to reduce to "East".
        text = p.bracketOrParen.replaceAll(rest, [](const EsMatch &m) {
            const QStringView content = trimmed(liveBracketContent(m));
            if (content.isEmpty() || livetitle::isLiveNoiseText(content) || livetitle::isLiveScopeToken(content))
                return QStringLiteral(" ");
            return u' ' + content.toString() + u' ';
        });
    } else {
        text = rest.toString();
    }
    // noise words become blanks; collapsing blanks and separators happens in the same pass
    QString kept;
    kept.reserve(text.size());
    // End of the last noise match. The text between matches is copied piece by piece, and the tail
    // after the loop is the whole text when nothing matched.
    qsizetype copied = 0;
    p.liveNoise.forEachMatch(text, [&](const EsMatch &m) {
        kept += QStringView(text).mid(copied, m.start() - copied);
        kept += u' ';
        copied = m.end();
    });
    kept += QStringView(text).mid(copied);
    return collapseLiveSeparators(kept);
}

// "UK: News [FR]" gives "gb" and "fr". Prefix codes come first, then brackets from the whole name;
// a code seen in both places is listed once.
QStringList liveChannelScopeTags(QStringView name)
{
    const auto &p = LiveTitlePatterns::get();
    QStringList codes;
    QStringView rest = trimmed(name);
    while (mayStartWithChannelPrefix(rest)) {
        const auto m = p.channelPrefix.match(rest);
        if (!m)
            break;
        if (const auto code = lookupScopeCode(cleanTag(m->view(1))))
            addLiveCode(codes, *code);
        rest = trimmed(rest.mid(m->end()));
    }
    if (name.contains(u'[') || name.contains(u'(')) {
        p.bracketOrParen.forEachMatch(name, [&codes](const EsMatch &m) {
            if (const auto code = lookupScopeCode(cleanTag(trimmed(liveBracketContent(m)))))
                addLiveCode(codes, *code);
        });
    }
    return codes;
}

QStringList liveChannelCountryTags(QStringView name)
{
    const auto &p = LiveTitlePatterns::get();
    QStringList codes;
    for (const QString &flag : livetitle::flagCountryCodes(name))
        addLiveCode(codes, flag);
    p.bracketOrParen.forEachMatch(name, [&codes](const EsMatch &m) {
        QString content = trimmed(liveBracketContent(m)).toString().toUpper();
        content.removeIf([](QChar c) { return c == u'-' || c == u'_' || isEsWhiteSpace(c.unicode()); });
        addLiveCode(codes, liveTwoLetterCountryCodes().value(content));
    });

    const QString folded = foldLatinAccents(name.toString()).toUpper();
    QStringList words;
    qsizetype from = 0;
    p.countryWordSeparator.forEachMatch(folded, [&](const EsMatch &m) {
        if (m.start() > from)
            words.append(folded.mid(from, m.start() - from));
        from = m.end();
    });
    if (from < folded.size())
        words.append(folded.mid(from));

    // An opening marker ends the search, so country names and a trailing code further on are
    // ignored. Flags and brackets were read before it and stay ahead of it in the list.
    if (const auto marker = livetitle::openingCountryMarker(name)) {
        addLiveCode(codes, *marker);
        return codes;
    }
    for (const QString &word : words)
        addLiveCode(codes, liveCountryNameCodes().value(word));
    // Looks for the last word that is neither noise nor a number, and that word alone decides. In
    // "Sport 1 FR HD", "HD" is passed over and "FR" gives "fr"; in "Sport FR News", "NEWS" decides
    // and gives nothing. The first word is excluded, so a title is not reduced to its own opening
    // word.
    for (qsizetype i = words.size() - 1; i >= 1; --i) {
        const QString &word = words[i];
        const QString cleaned = cleanTag(word);
        if (cleaned.isEmpty() || isLiveNoiseToken(cleaned) || isLiveIntegerWord(word))
            continue;
        addLiveCode(codes, liveTwoLetterCountryCodes().value(word));
        break;
    }
    return codes;
}

// Mirrors liveChannelCountryTags step by step, with cheap checks ahead of the patterns. A change
// to the order or rules of either function has to be repeated in the other, or their first codes
// drift apart.
QString liveChannelFirstCountryTag(QStringView name)
{
    if (QString flag = firstFlagCountryCode(name); !flag.isEmpty())
        return flag;
    if (name.contains(u'[') || name.contains(u'(')) {
        if (QString code = firstBracketCountryCode(name); !code.isEmpty())
            return code;
    }
    if (mayHaveOpeningMarker(name)) {
        if (auto marker = livetitle::openingCountryMarker(name))
            return *std::move(marker);
    }
    QVarLengthArray<char16_t, 128> ascii;
    QString folded;
    const CountryWords words = countryWords(name, ascii, folded);
    for (const QStringView word : words)
        if (QString code = countryNameCode(word); !code.isEmpty())
            return code;
    for (qsizetype i = words.size() - 1; i >= 1; --i) {
        const QStringView word = words[i];
        // a word of capitals and digits is its own clean tag
        const bool clean = std::all_of(word.begin(), word.end(), [](QChar c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        });
        const QString copy = clean ? QString() : cleanTag(word);
        // The view refers to word or to copy, so copy has to stay in scope as long as cleaned is
        // used.
        const QStringView cleaned = clean ? word : QStringView(copy);
        if (cleaned.isEmpty() || isLiveNoiseToken(cleaned) || isLiveIntegerWord(word))
            continue;
        // the code table holds two-letter keys only
        return word.size() == 2 ? liveTwoLetterCodesByView().value(word) : QString();
    }
    return {};
}

// Each title votes once, with its first country. Titles without a country, or whose marker or flag
// is not in the tables, do not count.
QStringList rankLiveChannelCountries(const QStringList &titles)
{
    QHash<QString, int> counts;
    QStringList order;
    for (const QString &title : titles) {
        const QString country = liveChannelFirstCountryTag(title);
        if (country.isEmpty() || !isKnownLiveCountryCode(country))
            continue;
        if (!counts.contains(country))
            order.append(country);
        ++counts[country];
    }
    // The stable sort keeps the order of first appearance among equal counts: titles read as it,
    // fr, de, de, fr are ranked fr, de, it.
    std::stable_sort(order.begin(), order.end(), [&counts](const QString &a, const QString &b) { return counts[a] > counts[b]; });
    return order;
}

std::optional<QString> liveChannelOpeningCountry(QStringView name)
{
    auto marker = livetitle::openingCountryMarker(name);
    if (marker && !isKnownLiveCountryCode(*marker))
        return std::nullopt;
    return marker;
}

// Expects the lower-case result codes. "gb" is known, but "uk" and "GB" are not, since the tables
// store neither as a value.
bool isKnownLiveCountryCode(QStringView code)
{
    return liveKnownCountryCodes().contains(code.toString());
}

}  // namespace tavoro

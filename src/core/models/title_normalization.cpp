#include "title_normalization.h"

#include "es_regex.h"
#include "text_utils.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <string>
#include <string_view>

namespace tavoro {

namespace {

using textutil::collapseWhitespace;
using textutil::trimmed;

struct VodTitlePatterns {
    using R = EsRegex;
    R yearStandalone{uR"(\b((?:19|20)\d{2})\b)"};
    R pipeDelimitedYear{uR"(\|\s*((?:19|20)\d{2})\s*\|)"};
    R trailingPipeYear{uR"(\|\s*((?:19|20)\d{2})\s*$)"};
    R trailingPipe{uR"(\|\s*$)"};
    R bareYear{uR"(^\(?(?:19|20)\d{2}\)?$)"};
    R flagEmoji{uR"([\u{1F1E6}-\u{1F1FF}]{2})", R::Unicode};
    R iptvPrefixTag{
        uR"(^\|?\s*(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|VF|VO|VOSTFR|MULTI|TRUEFRENCH|FRENCH|4K|UHD|HD|SD|FHD|1080P|720P|480P)\s*\|\s*)",
        R::CaseInsensitive};
    R iptvQualifiedPrefixTag{
        uR"(^\|\s*(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|4K|UHD)[\s\-]+([^|]{1,12}?)\s*\|\s*)",
        R::CaseInsensitive};
    R iptvParenPrefixTag{
        uR"(^\(\s*(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|VF|VO|VOSTFR|MULTI|SE|DK|NO|FI|GR|ENG|ITA|ESP)\s*\)\s*)",
        R::CaseInsensitive};
    R iptvDashPrefixTag{
        uR"(^(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|SE|DK|NO|FI|GR|CZ|BG|RO|HU|BR|IR|IN|PK|ALB|ENG)(?:-([A-Z]{2}))?(?:\s*[•●►▶»]\s*|\s+[-:]|[-:]\s)\s*)"};
    R prefixQualifierSeparator{uR"([\s\-]+)"};
    R leadingAlphanumPipe{uR"(^\|?\s*([A-Z0-9]{2,8})\s*\|\s*)", R::CaseInsensitive};
    R digitsOnlyToken{uR"(^\d+$)"};
    R seasonToken{uR"(^S\d{1,2}$)", R::CaseInsensitive};
    R subtitleMarker{uR"(\bsub[\s\-]*(ita|eng|en|fra|fr|esp|spa|es)\b)", R::CaseInsensitive};
    R trailingDashes{uR"([\s\-–]+$)"};
    R lowercaseLetter{uR"(\p{Ll})", R::Unicode};
    R anyLetter{uR"(\p{L})", R::Unicode};
    R nonLatinLetter{uR"((?!\p{Script=Latin})\p{L})", R::Unicode};
    R combiningMark{uR"(\p{M}+)", R::Unicode};
    R parenGroup{uR"(\(([^()]*)\))"};
    R parenGroupSeparator{uR"([\s,+/&]+)"};
    R bracketTags{uR"(\[([^\]]*)\])"};
    R emptyBracketGroup{uR"(\(\s*\)|\[\s*\])"};
    R qualityKeywords{
        uR"(\b(360p|480p|576p|720p|1080p|2160p|4320p|sd|hd|fhd|full\s*hd|4k|8k|uhd|hdr|hdr10|dolby|atmos|x264|x265|h\.?264|h\.?265|hevc|avc|webrip|web-?dl|brrip|bdrip|blu-?ray|dvdrip|hdtv|hdrip|remux|aac|dts|ac3|flac|mp3|truehd|mkv|mp4|avi|backup|back\s*up|bkp|server\s*\d+|srv\s*\d+)\b)",
        R::CaseInsensitive};
    R langKeywords{
        uR"(\b(french|fran[cç]ais|vostfr|vost|vff|vfq|vf|vo|multi|truefrench|english|german|deutsch|spanish|espa[nñ]ol|castellano|italian|italiano|portuguese|portugu[eê]s|arabic|arabe|turkish|hindi)\b)",
        R::CaseInsensitive};
    R leadingColons{uR"(^[:\s]+)"};
    R comparisonNonWordAnyScript{
        uR"((?:[^\p{L}\p{N}]|(?=[\p{Script=Latin}\p{Script=Common}\p{Script=Inherited}])[^a-z0-9àâäéèêëïîôùûüÿçœæ])+)",
        R::Unicode};
    R sxeCode{uR"(\bS(\d{1,2})\s*E(\d{1,3})\b)", R::CaseInsensitive};
    R nxCode{uR"(\b(\d{1,2})x(\d{1,3})\b)", R::CaseInsensitive};
    R leadingEpisodeMarker{uR"(^E\d+\s*[·.\-–—]\s*)", R::CaseInsensitive};
    R leadingSeparators{uR"(^[·.\-|–—:\s]+)"};

    static const VodTitlePatterns &get()
    {
        static const VodTitlePatterns p;
        return p;
    }
};

const QHash<QString, QString> &vodFlagLanguages()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char16_t *> countries, const char16_t *lang) {
            for (const auto *c : countries)
                t.insert(QString::fromUtf16(c), QString::fromUtf16(lang));
        };
        add({u"FR"}, u"FR");
        add({u"GB", u"US", u"AU", u"IE"}, u"EN");
        add({u"IT"}, u"IT");
        add({u"ES", u"MX", u"AR", u"CO", u"CL"}, u"ES");
        add({u"DE", u"AT"}, u"DE");
        add({u"PT", u"BR"}, u"PT");
        add({u"NL"}, u"NL");
        add({u"PL"}, u"PL");
        add({u"TR"}, u"TR");
        add({u"RU"}, u"RU");
        add({u"SA", u"AE", u"EG", u"MA", u"DZ", u"TN"}, u"AR");
        add({u"SE"}, u"SE");
        add({u"DK"}, u"DK");
        add({u"NO"}, u"NO");
        add({u"FI"}, u"FI");
        add({u"GR"}, u"GR");
        add({u"JP"}, u"JA");
        add({u"KR"}, u"KO");
        add({u"CN"}, u"ZH");
        add({u"IN"}, u"HI");
        return t;
    }();
    return table;
}

QString vodSubtitleCode(const QString &word)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("ita"), QStringLiteral("IT")}, {QStringLiteral("eng"), QStringLiteral("EN")},
        {QStringLiteral("en"), QStringLiteral("EN")},  {QStringLiteral("fra"), QStringLiteral("FR")},
        {QStringLiteral("fr"), QStringLiteral("FR")},  {QStringLiteral("esp"), QStringLiteral("ES")},
        {QStringLiteral("spa"), QStringLiteral("ES")}, {QStringLiteral("es"), QStringLiteral("ES")},
    };
    return table.value(word.toLower());
}

const QHash<QString, QString> &vodLanguageKeywordTags()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char16_t *> words, const char16_t *tag) {
            for (const auto *w : words)
                t.insert(QString::fromUtf16(w), QString::fromUtf16(tag));
        };
        add({u"french", u"français", u"francais", u"truefrench"}, u"FR");
        add({u"vf"}, u"VF");
        add({u"vostfr"}, u"VOSTFR");
        add({u"vo"}, u"VO");
        add({u"multi"}, u"MULTI");
        add({u"english"}, u"EN");
        add({u"german", u"deutsch"}, u"DE");
        add({u"spanish", u"español", u"espanol", u"castellano"}, u"ES");
        add({u"italian", u"italiano"}, u"IT");
        add({u"portuguese", u"português", u"portugues"}, u"PT");
        add({u"arabic", u"arabe"}, u"AR");
        add({u"turkish"}, u"TR");
        add({u"hindi"}, u"HI");
        return t;
    }();
    return table;
}

QString vodLanguageTagFor(const QString &matched)
{
    const QString lower = matched.toLower();
    const auto it = vodLanguageKeywordTags().constFind(lower);
    return it != vodLanguageKeywordTags().constEnd() ? *it : matched.toUpper();
}

bool isVodLanguageKeyword(const QString &lowerPiece)
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const auto *w : {u"french", u"français", u"francais", u"vostfr", u"vost", u"vff", u"vfq", u"vf",
                              u"vo", u"multi", u"truefrench", u"english", u"german", u"deutsch", u"spanish",
                              u"español", u"espanol", u"castellano", u"italian", u"italiano", u"portuguese",
                              u"português", u"portugues", u"arabic", u"arabe", u"turkish", u"hindi"})
            s.insert(QString::fromUtf16(w));
        return s;
    }();
    return words.contains(lowerPiece);
}

bool isIndianLanguageWord(const QString &lowerPiece)
{
    static const QSet<QString> words{QStringLiteral("tamil"),   QStringLiteral("telugu"),  QStringLiteral("kannada"),
                                     QStringLiteral("malayalam"), QStringLiteral("bengali"), QStringLiteral("bangla"),
                                     QStringLiteral("marathi"), QStringLiteral("punjabi"), QStringLiteral("gujarati"),
                                     QStringLiteral("urdu")};
    return words.contains(lowerPiece);
}

const QSet<QString> &vodSpacedSuffixCodes()
{
    static const QSet<QString> codes{
        QStringLiteral("FR"),  QStringLiteral("EN"),  QStringLiteral("ENG"), QStringLiteral("DE"),
        QStringLiteral("ES"),  QStringLiteral("ESP"), QStringLiteral("IT"),  QStringLiteral("PT"),
        QStringLiteral("NL"),  QStringLiteral("TR"),  QStringLiteral("PL"),  QStringLiteral("RU"),
        QStringLiteral("AR"),  QStringLiteral("SE"),  QStringLiteral("NO"),  QStringLiteral("DK"),
        QStringLiteral("GR"),  QStringLiteral("IR"),  QStringLiteral("ALB"), QStringLiteral("ITA"),
        QStringLiteral("LAT"), QStringLiteral("LATINO")};
    return codes;
}

const QSet<QString> &vodGluedSuffixCodes()
{
    static const QSet<QString> codes = [] {
        QSet<QString> s = vodSpacedSuffixCodes();
        for (const auto *c : {u"IND", u"QB", u"SUB", u"SUBS", u"MSUB", u"MSUBS", u"ESUB"})
            s.insert(QString::fromUtf16(c));
        return s;
    }();
    return codes;
}

bool isVodSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == '.' || u == '_' || u == '-' || u == '|' || u == '/';
}

// Separators become blanks, white space collapses, and nothing is left.
bool isBlankAfterCleanup(QStringView s)
{
    for (const QChar c : s)
        if (!isVodSeparator(c) && !isEsWhiteSpace(c.unicode()))
            return false;
    return true;
}

QString replaceVodSeparatorsAndCollapse(QStringView s)
{
    QString out;
    out.reserve(s.size());
    bool pendingBlank = false;
    for (const QChar c : s) {
        if (isVodSeparator(c) || isEsWhiteSpace(c.unicode())) {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank && !out.isEmpty())
            out += u' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

int vodWordCount(QStringView s)
{
    int count = 0;
    qsizetype run = 0;
    for (const QChar c : s) {
        if (isEsWhiteSpace(c.unicode())) {
            if (run >= 2)
                ++count;
            run = 0;
        } else {
            ++run;
        }
    }
    if (run >= 2)
        ++count;
    return count;
}

void addVodTag(QStringList &tags, const QString &tag)
{
    if (!tags.contains(tag))
        tags.append(tag);
}

bool isAllAsciiCase(QStringView word, bool upper)
{
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (upper ? (u < 'A' || u > 'Z') : (u < 'a' || u > 'z'))
            return false;
    }
    return true;
}

struct VodSuffixTag {
    QString before;
    QString code;
};

// The run of ASCII letters (capitals only when asked) that ends the text.
qsizetype vodTrailingLetterRun(QStringView text, bool capitalsOnly)
{
    qsizetype run = 0;
    while (run < text.size()) {
        const char16_t c = text[text.size() - 1 - run].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (!capitalsOnly && c >= u'a' && c <= u'z');
        if (!letter)
            break;
        ++run;
    }
    return run;
}

// The glued and spaced suffix patterns end at the end of the text, so their leftmost match is
// fixed by the trailing letter run: found here by a scan from the end.
std::optional<VodSuffixTag> findVodSuffixTag(const QString &text)
{
    const auto &p = VodTitlePatterns::get();
    // both forms end in ASCII letters
    if (text.isEmpty() || !textutil::isAsciiLetter(text.back()))
        return std::nullopt;
    const qsizetype letters = vodTrailingLetterRun(text, false);
    const qsizetype wordStart = text.size() - letters;
    // (_|-{1,2})([A-Za-z]{2,5})$
    if (letters >= 2 && letters <= 5 && wordStart >= 1 && (text[wordStart - 1] == u'_' || text[wordStart - 1] == u'-')) {
        qsizetype jointStart = wordStart - 1;
        if (text[jointStart] == u'-' && jointStart >= 1 && text[jointStart - 1] == u'-')
            --jointStart;
        const QStringView joint = QStringView(text).sliced(jointStart, wordStart - jointStart);
        const QStringView word = QStringView(text).sliced(wordStart);
        const QString code = word.toString().toUpper();
        if (!vodGluedSuffixCodes().contains(code))
            return std::nullopt;
        if (joint == u"_") {
            if (text.indexOf(u'_') != jointStart)
                return std::nullopt;
        } else {
            const bool upper = isAllAsciiCase(word, true);
            const bool lower = isAllAsciiCase(word, false);
            if (!upper && !(lower && word != u"se" && word != u"no"))
                return std::nullopt;
        }
        return VodSuffixTag{trimmed(QStringView(text).left(jointStart)).toString(), code};
    }
    // \s([A-Z]{2,6})$
    const qsizetype capitals = vodTrailingLetterRun(text, true);
    const qsizetype blankAt = text.size() - capitals - 1;
    if (capitals < 2 || capitals > 6 || blankAt < 0 || !isEsWhiteSpace(text[blankAt].unicode()))
        return std::nullopt;
    const QString word = text.sliced(blankAt + 1);
    if (!vodSpacedSuffixCodes().contains(word))
        return std::nullopt;
    const QStringView before = QStringView(text).left(blankAt);
    const bool asciiBefore = std::all_of(before.begin(), before.end(), [](QChar c) { return c.unicode() < 0x80; });
    const bool anyLetter = asciiBefore ? textutil::containsAsciiLetter(before) : p.anyLetter.matches(before);
    const bool anyLowercase = asciiBefore ? std::any_of(before.begin(), before.end(), [](QChar c) {
        return c >= u'a' && c <= u'z';
    }) : p.lowercaseLetter.matches(before);
    if (anyLetter && !anyLowercase)
        return std::nullopt;
    return VodSuffixTag{trimmed(before).toString(), word};
}

QString stripVodSuffixTags(QString text, QStringList &tags)
{
    const auto &p = VodTitlePatterns::get();
    if (!text.isEmpty()) {
        // read through a const view: a non-const back() would copy the shared text
        const char16_t last = std::as_const(text).back().unicode();
        if (last == u'-' || last == u'–' || isEsWhiteSpace(last)) {
            if (const auto m = p.trailingDashes.match(text))
                text.truncate(m->start());
        }
    }
    while (true) {
        const auto suffix = findVodSuffixTag(text);
        if (!suffix || isBlankAfterCleanup(suffix->before))
            break;
        addVodTag(tags, suffix->code);
        text = suffix->before;
    }
    return text;
}

// Tags of a "(Tamil + English)" style source group; empty when the group is anything else.
QStringList vodParenthesizedSourceTags(QStringView content)
{
    // every piece must be a language word, so digits and other ASCII marks rule the group out
    for (const QChar c : content) {
        const char16_t u = c.unicode();
        if (u < 0x80 && !((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || isEsWhiteSpace(u) || u == u','
                          || u == u'+' || u == u'/' || u == u'&'))
            return {};
    }
    const auto &p = VodTitlePatterns::get();
    const QString lower = content.toString().toLower();
    QStringList pieces;
    qsizetype from = 0;
    p.parenGroupSeparator.forEachMatch(lower, [&](const EsMatch &m) {
        if (m.start() > from)
            pieces.append(lower.mid(from, m.start() - from));
        from = m.end();
    });
    if (from < lower.size())
        pieces.append(lower.mid(from));
    bool anyIndian = false;
    for (const QString &piece : pieces) {
        if (isIndianLanguageWord(piece))
            anyIndian = true;
        else if (!isVodLanguageKeyword(piece))
            return {};
    }
    if (!anyIndian)
        return {};
    QStringList tags;
    for (const QString &piece : pieces) {
        const auto it = vodLanguageKeywordTags().constFind(piece);
        tags.append(it != vodLanguageKeywordTags().constEnd() ? *it : piece.toUpper());
    }
    return tags;
}

// A source group needs an Indian language word; in ASCII text one can be looked for directly.
bool vodMayHoldIndianLanguage(QStringView text)
{
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    std::u16string lower(size_t(text.size()), u' ');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        lower[size_t(i)] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
    for (const std::u16string_view word : {u"tamil", u"telugu", u"kannada", u"malayalam", u"bengali", u"bangla",
                                           u"marathi", u"punjabi", u"gujarati", u"urdu"}) {
        if (lower.find(word) != std::u16string::npos)
            return true;
    }
    return false;
}

QString stripVodParenthesizedSourceTags(const QString &text, QStringList &tags)
{
    if (!text.contains(u'(') || !vodMayHoldIndianLanguage(text))
        return text;
    const EsRegex &parenGroup = VodTitlePatterns::get().parenGroup;
    bool anySource = false;
    parenGroup.forEachMatch(text, [&anySource](const EsMatch &m) {
        if (!anySource && !vodParenthesizedSourceTags(m.view(1)).isEmpty())
            anySource = true;
    });
    if (!anySource)
        return text;
    QStringList collected;
    const QString replaced = parenGroup.replaceAll(text, [&](const EsMatch &m) {
        const QStringList groupTags = vodParenthesizedSourceTags(m.view(1));
        if (groupTags.isEmpty())
            return m.captured(0);
        collected += groupTags;
        return QStringLiteral(" ");
    });
    if (collected.isEmpty() || isBlankAfterCleanup(replaced))
        return text;
    for (const QString &t : collected)
        addVodTag(tags, t);
    return replaced;
}

QString preferFilmTitlePipeSegment(const QString &text)
{
    const auto &p = VodTitlePatterns::get();
    QList<QStringView> segments;
    for (const QStringView piece : QStringView(text).split(u'|')) {
        const QStringView t = trimmed(piece);
        if (!t.isEmpty())
            segments.append(t);
    }
    if (segments.size() < 2)
        return text;
    std::optional<QStringView> chosen;
    int bestWords = -1;
    for (const QStringView seg : segments) {
        if (seg.size() < 8)
            continue;
        const int words = vodWordCount(seg);
        if (words < 2)
            continue;
        if (!chosen || seg.size() > chosen->size() || (seg.size() == chosen->size() && words > bestWords)) {
            chosen = seg;
            bestWords = words;
        }
    }
    if (!chosen) {
        const QStringView first = segments.first();
        const QStringView last = segments.last();
        if (last.size() > first.size() && vodWordCount(last) >= 2) {
            chosen = last;
        } else if (segments.size() == 2 && first.size() <= 14 && last.size() >= first.size()
                   && vodWordCount(last) >= 1 && last.size() >= 6) {
            chosen = last;
        } else if (segments.size() == 2 && textutil::containsAsciiLetter(first) && p.anyLetter.matches(last)
                   && !textutil::containsAsciiLetter(last)) {
            chosen = first;
        }
    }
    if (chosen && *chosen != trimmed(text))
        return chosen->toString();
    return text;
}

struct VodMatchSpan {
    qsizetype start;
    qsizetype end;
};

// Every match replaced by one blank, in one pass over positions found earlier.
using VodMatchSpans = QVarLengthArray<VodMatchSpan, 8>;

QString replaceVodSpansWithBlank(const QString &text, const VodMatchSpans &spans)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const VodMatchSpan &span : spans) {
        out += QStringView(text).mid(copied, span.start - copied);
        out += u' ';
        copied = span.end;
    }
    out += QStringView(text).mid(copied);
    return out;
}

bool vodContainsYearDigit(QStringView s)
{
    for (const QChar c : s)
        if (c == u'1' || c == u'2')
            return true;
    return false;
}

char16_t vodUnicodeBarReplacement(char16_t c)
{
    switch (c) {
    case u'▎': case u'▍': case u'▌': case u'▏': case u'│': case u'┃': case u'║':
        return u'|';
    default:
        return c;
    }
}

bool containsFlagCandidate(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() == 0xD83C)
            return true;
    return false;
}

}  // namespace

namespace {

QString liftVodFlagTags(const QString &text, QStringList &tags)
{
    if (!containsFlagCandidate(text))
        return text;
    const auto &p = VodTitlePatterns::get();
    p.flagEmoji.forEachMatch(text, [&](const EsMatch &m) {
        const QStringView pair = m.view();
        const char32_t a = QChar::surrogateToUcs4(pair[0], pair[1]) - 127397;
        const char32_t b = QChar::surrogateToUcs4(pair[2], pair[3]) - 127397;
        const QString country = QString(QChar(char16_t(a))) + QChar(char16_t(b));
        const auto it = vodFlagLanguages().constFind(country);
        if (it != vodFlagLanguages().constEnd())
            addVodTag(tags, *it);
    });
    return p.flagEmoji.replaceAll(text, u" ");
}

// Prefix tags: "FR - ", "|EN| ", "(VOSTFR) ", "| FR HEVC |" ...
// Each prefix pattern is anchored and needs a pipe, an opening bracket or a capital first.
bool vodPrefixMayMatch(const EsRegex &re, const VodTitlePatterns &p, const QString &text)
{
    if (text.isEmpty())
        return false;
    if (&re == &p.iptvPrefixTag)
        return text.contains(u'|');
    if (&re == &p.iptvQualifiedPrefixTag)
        return text.front() == u'|';
    if (&re == &p.iptvParenPrefixTag)
        return text.front() == u'(';
    // the dash form starts with one of its language codes ("AL" for ALB)
    static constexpr std::u16string_view kDashCodeStarts[] = {
        u"FR", u"EN", u"DE", u"ES", u"IT", u"PT", u"AR", u"TR", u"RU", u"NL", u"PL", u"JA", u"KO", u"ZH",
        u"SE", u"DK", u"NO", u"FI", u"GR", u"CZ", u"BG", u"RO", u"HU", u"BR", u"IR", u"IN", u"PK", u"AL"};
    if (text.size() < 2)
        return false;
    const std::u16string_view start(reinterpret_cast<const char16_t *>(text.utf16()), 2);
    return std::find(std::begin(kDashCodeStarts), std::end(kDashCodeStarts), start) != std::end(kDashCodeStarts);
}

QString stripVodPrefixTags(QString text, QStringList &tags)
{
    const auto &p = VodTitlePatterns::get();
    const EsRegex *prefixPatterns[] = {&p.iptvPrefixTag, &p.iptvQualifiedPrefixTag, &p.iptvParenPrefixTag,
                                       &p.iptvDashPrefixTag};
    while (true) {
        std::optional<EsMatch> prefix;
        const EsRegex *which = nullptr;
        for (const EsRegex *re : prefixPatterns) {
            if (!vodPrefixMayMatch(*re, p, text))
                continue;
            prefix = re->match(text);
            if (prefix) {
                which = re;
                break;
            }
        }
        if (!prefix)
            break;
        const QString rest = trimmed(QStringView(text).mid(prefix->end())).toString();
        if (isBlankAfterCleanup(rest))
            break;
        const QString code = prefix->captured(1);
        if (which == &p.iptvDashPrefixTag && !tags.isEmpty() && !tags.contains(code)
            && (prefix->view().contains(u':') || p.bareYear.matches(rest)))
            break;
        if (!code.isEmpty())
            addVodTag(tags, code.toUpper());
        if (prefix->hasGroup(2)) {
            qsizetype from = 0;
            const QStringView qualifier = prefix->view(2);
            const auto addPiece = [&tags](QStringView piece) {
                if (!piece.isEmpty())
                    addVodTag(tags, piece.toString().toUpper());
            };
            p.prefixQualifierSeparator.forEachMatch(qualifier, [&](const EsMatch &m) {
                addPiece(qualifier.mid(from, m.start() - from));
                from = m.end();
            });
            addPiece(qualifier.mid(from));
        }
        text = rest;
    }
    return text;
}

// "| 1999 |" and a trailing "| 1999" become "(1999)"; a trailing pipe goes.
QString rewriteVodPipeYears(QString text)
{
    if (!text.contains(u'|'))
        return text;
    const auto &p = VodTitlePatterns::get();
    text = p.pipeDelimitedYear.replaceAll(
        text, [](const EsMatch &m) { return QStringLiteral(" (") + m.captured(1) + QStringLiteral(") |"); });
    if (const auto m = p.trailingPipeYear.match(text))
        text = text.left(m->start()) + QStringLiteral(" (") + m->captured(1) + QStringLiteral(")");
    if (const auto m = p.trailingPipe.match(text))
        text.truncate(m->start());
    return trimmed(text).toString();
}

QString stripVodLeadingShortPrefixes(QString text, QStringList &tags)
{
    const auto &p = VodTitlePatterns::get();
    // the pattern needs a pipe
    while (text.contains(u'|')) {
        const auto m = p.leadingAlphanumPipe.match(text);
        if (!m)
            break;
        const QString group = m->captured(1).toUpper();
        if (p.digitsOnlyToken.matches(group) || p.seasonToken.matches(group))
            break;
        const QString rest = trimmed(QStringView(text).mid(m->end())).toString();
        if (rest.size() < 4)
            break;
        addVodTag(tags, group);
        text = rest;
    }
    return text;
}

// Whether "sub" may occur in any letter case; any non-ASCII character counts as a possible
// letter, so this never misses what a case-insensitive search finds.
bool vodMayContainSub(QStringView text)
{
    const auto is = [](QChar c, char16_t lower) {
        const char16_t u = c.unicode();
        return u == lower || u == lower - 32 || u >= 0x80;
    };
    for (qsizetype i = 0; i + 2 < text.size(); ++i) {
        if (is(text[i], u's') && is(text[i + 1], u'u') && is(text[i + 2], u'b'))
            return true;
    }
    return false;
}

QString stripVodSubtitleMarkers(const QString &text, QStringList &tags)
{
    if (!vodMayContainSub(text))
        return text;
    VodMatchSpans spans;
    VodTitlePatterns::get().subtitleMarker.forEachMatch(text, [&](const EsMatch &m) {
        addVodTag(tags, QStringLiteral("VOST") + vodSubtitleCode(m.captured(1)));
        spans.append({m.start(), m.end()});
    });
    if (spans.isEmpty())
        return text;
    return trimmed(replaceVodSpansWithBlank(text, spans)).toString();
}

QString liftVodParenthesizedYear(const QString &text, std::optional<QString> &year)
{
    if (!text.contains(u'('))
        return text;
    // \((\d{4})\): the first bracket holding exactly four ASCII digits
    const qsizetype n = text.size();
    qsizetype at = -1;
    for (qsizetype i = text.indexOf(u'('); i >= 0 && i + 5 < n; i = text.indexOf(u'(', i + 1)) {
        const auto digit = [&text](qsizetype k) { return text[k] >= u'0' && text[k] <= u'9'; };
        if (digit(i + 1) && digit(i + 2) && digit(i + 3) && digit(i + 4) && text[i + 5] == u')') {
            at = i;
            break;
        }
    }
    if (at < 0)
        return text;
    QString replaced = text;
    replaced.replace(at, 6, QStringLiteral(" "));
    if (isBlankAfterCleanup(replaced))
        return text;
    year = text.sliced(at + 1, 4);
    return replaced;
}

QString stripVodBracketTags(const QString &text, QStringList &tags)
{
    if (!text.contains(u'['))
        return text;
    QStringList contents;
    const QString replaced = VodTitlePatterns::get().bracketTags.replaceAll(text, [&](const EsMatch &m) {
        contents.append(m.captured(1));
        return QStringLiteral(" ");
    });
    if (isBlankAfterCleanup(replaced))
        return text;
    for (const QString &content : contents) {
        const QString tag = trimmed(content).toString().toUpper();
        if (!tag.isEmpty())
            tags.append(tag);  // repeated brackets are kept
    }
    return replaced;
}

template<typename TagOf>
QString stripVodKeywords(const QString &text, const EsRegex &keywords, QStringList &tags, TagOf tagOf)
{
    VodMatchSpans spans;
    keywords.forEachMatch(text, [&](const EsMatch &m) {
        addVodTag(tags, tagOf(m.captured(0)));
        spans.append({m.start(), m.end()});
    });
    return spans.isEmpty() ? text : replaceVodSpansWithBlank(text, spans);
}

// Each keyword pattern begins at a word boundary with one of these as a whole ASCII word
// ("full" of "full hd", "h" of "h.264", "server" of "server 2" or "server2").
const EsWordGate &vodQualityKeywordGate()
{
    static const EsWordGate gate(
        {u"360p", u"480p", u"576p", u"720p", u"1080p", u"2160p", u"4320p", u"sd", u"hd", u"fhd", u"full", u"fullhd",
         u"4k", u"8k", u"uhd", u"hdr", u"hdr10", u"dolby", u"atmos", u"x264", u"x265", u"h", u"h264", u"h265", u"hevc",
         u"avc", u"webrip", u"web", u"webdl", u"brrip", u"bdrip", u"blu", u"bluray", u"dvdrip", u"hdtv", u"hdrip",
         u"remux", u"aac", u"dts", u"ac3", u"flac", u"mp3", u"truehd", u"mkv", u"mp4", u"avi", u"backup", u"back",
         u"bkp", u"server", u"srv"},
        {u"server", u"srv"});
    return gate;
}

const EsWordGate &vodLanguageKeywordGate()
{
    static const EsWordGate gate({u"french", u"francais", u"vostfr", u"vost", u"vff", u"vfq", u"vf", u"vo", u"multi",
                                  u"truefrench", u"english", u"german", u"deutsch", u"spanish", u"espanol",
                                  u"castellano", u"italian", u"italiano", u"portuguese", u"portugues", u"arabic",
                                  u"arabe", u"turkish", u"hindi"});
    return gate;
}

QString liftVodStandaloneYear(const QString &text, std::optional<QString> &year)
{
    if (year || !vodContainsYearDigit(text))
        return text;
    const auto m = VodTitlePatterns::get().yearStandalone.match(text);
    if (!m)
        return text;
    const QString found = m->captured(0);
    QString replaced = text;
    replaced.replace(replaced.indexOf(found), found.size(), QStringLiteral(" "));
    if (isBlankAfterCleanup(replaced))
        return text;
    year = found;
    return replaced;
}

QString finishVodTitle(const QString &text)
{
    const auto &p = VodTitlePatterns::get();
    QString out = replaceVodSeparatorsAndCollapse(text);
    // out is already collapsed, so without an empty group this step changes nothing
    if ((out.contains(u'(') || out.contains(u'[')) && p.emptyBracketGroup.matches(out)) {
        const QString withoutEmpty = collapseWhitespace(p.emptyBracketGroup.replaceAll(out, u" "));
        if (!withoutEmpty.isEmpty())
            out = withoutEmpty;
    }
    const bool mayHaveColons = !out.isEmpty() && (out.front() == u':' || isEsWhiteSpace(out.front().unicode()));
    if (const auto m = mayHaveColons ? p.leadingColons.match(out) : std::nullopt) {
        const QString rest = out.mid(m->end());
        if (!rest.isEmpty())
            out = rest;
    }
    return out;
}

}  // namespace

NormalizedTitle normalizeVodTitle(QStringView rawTitle)
{
    const auto &p = VodTitlePatterns::get();
    QStringList tags;
    std::optional<QString> year;

    QString text = liftVodFlagTags(trimmed(rawTitle).toString(), tags);
    for (QChar &c : text)
        c = QChar(vodUnicodeBarReplacement(c.unicode()));
    if (const QStringView t = trimmed(text); t.size() != text.size())
        text = t.toString();
    text = stripVodPrefixTags(text, tags);
    text = rewriteVodPipeYears(text);
    text = stripVodLeadingShortPrefixes(text, tags);
    text = stripVodSubtitleMarkers(text, tags);
    text = stripVodSuffixTags(text, tags);
    text = stripVodParenthesizedSourceTags(text, tags);
    text = liftVodParenthesizedYear(text, year);
    text = stripVodBracketTags(text, tags);
    if (vodQualityKeywordGate().mayMatch(text))
        text = stripVodKeywords(text, p.qualityKeywords, tags, [](const QString &m) { return m.toUpper(); });
    if (vodLanguageKeywordGate().mayMatch(text))
        text = stripVodKeywords(text, p.langKeywords, tags, vodLanguageTagFor);
    text = liftVodStandaloneYear(text, year);
    text = stripVodSuffixTags(text, tags);
    if (text.contains(u'|'))
        text = preferFilmTitlePipeSegment(text);
    return NormalizedTitle{finishVodTitle(text), std::move(year), std::move(tags)};
}

QString normalizeForComparison(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        // ASCII: lower-case and split in one pass, no intermediate text
        QString out;
        out.reserve(text.size());
        bool pendingBlank = false;
        for (const QChar c : text) {
            char16_t u = c.unicode();
            if (u >= u'A' && u <= u'Z')
                u = char16_t(u + 32);
            if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))) {
                pendingBlank = true;
                continue;
            }
            if (pendingBlank && !out.isEmpty())
                out += u' ';
            pendingBlank = false;
            out += QChar(u);
        }
        return out;
    }
    const QString lower = text.toString().toLower();
    bool ascii = true;
    for (const QChar c : lower) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    const auto &p = VodTitlePatterns::get();
    if (!ascii && p.nonLatinLetter.matches(lower)) {
        QString s = lower;
        s.replace(u'ё', u'е');
        s = p.combiningMark.replaceAll(s, u"");
        return collapseWhitespace(p.comparisonNonWordAnyScript.replaceAll(s, u" "));
    }
    // Latin branch: only a-z, 0-9 and twelve accented letters survive.
    static const QString kKept = QStringLiteral("àâäéèêëïîôùûüÿçœæ");
    QString out;
    out.reserve(lower.size());
    bool pendingBlank = false;
    for (const QChar c : lower) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || (u >= 0x80 && kKept.contains(c));
        if (!keep) {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank && !out.isEmpty())
            out += u' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

std::optional<int> year4Value(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const auto m = VodTitlePatterns::get().yearStandalone.match(*text);
    if (!m)
        return std::nullopt;
    return m->view(1).toInt();
}

std::optional<QString> titleYear4(const std::optional<QString> &text)
{
    const auto y = year4Value(text);
    if (!y)
        return std::nullopt;
    return QString::number(*y);
}

bool titleYearsCompatible(const std::optional<QString> &a, const std::optional<QString> &b)
{
    const auto ya = year4Value(a);
    const auto yb = year4Value(b);
    if (!ya || !yb)
        return true;
    return std::abs(*ya - *yb) <= 1;
}

bool titlesRepresentSameFilm(QStringView keyA, QStringView keyB, const std::optional<QString> &yearA,
                             const std::optional<QString> &yearB)
{
    // An empty key (emoji- or punctuation-only title) says nothing about the film: never a match.
    if (keyA.isEmpty() || keyB.isEmpty())
        return false;
    if (keyA == keyB)
        return titleYearsCompatible(yearA, yearB);
    const auto ya = year4Value(yearA);
    const auto yb = year4Value(yearB);
    if (ya && yb && *ya != *yb)
        return false;
    const QStringView shorter = keyA.size() <= keyB.size() ? keyA : keyB;
    const QStringView longer = keyA.size() <= keyB.size() ? keyB : keyA;
    if (shorter.size() >= 14 && longer.contains(shorter)
        && double(shorter.size()) / double(longer.size()) >= 0.9)
        return true;
    const auto wordSet = [](QStringView key) {
        QSet<QStringView> words;
        for (const QStringView w : key.split(u' '))
            if (w.size() >= 2)
                words.insert(w);
        return words;
    };
    const QSet<QStringView> a = wordSet(keyA);
    const QSet<QStringView> b = wordSet(keyB);
    if (a.isEmpty() || b.isEmpty())
        return false;
    qsizetype common = 0;
    for (const QStringView w : a)
        if (b.contains(w))
            ++common;
    const qsizetype unionSize = a.size() + b.size() - common;
    return double(common) / double(unionSize) >= 0.82;
}

QString titleForTmdbSearch(QStringView rawTitle)
{
    const QString clean = trimmed(normalizeVodTitle(rawTitle).title).toString();
    return clean.isEmpty() ? trimmed(rawTitle).toString() : clean;
}

IptvEpisodeTitleParts parseIptvEpisodeTitleParts(QStringView episodeTitle, QStringView showName)
{
    const auto &p = VodTitlePatterns::get();
    QString text = trimmed(episodeTitle).toString();
    std::optional<int> season;
    std::optional<int> episode;
    for (const EsRegex *code : {&p.sxeCode, &p.nxCode}) {
        const auto m = code->match(text);
        if (!m)
            continue;
        season = m->view(1).toInt();
        episode = m->view(2).toInt();
        text = code->replaceAll(text, u" ");
        break;
    }
    if (const auto m = p.leadingEpisodeMarker.match(text))
        text = text.mid(m->end());
    QString title = trimmed(normalizeVodTitle(trimmed(text)).title).toString();

    const QString show = trimmed(normalizeVodTitle(showName).title).toString();
    if (!show.isEmpty() && title.toLower().startsWith(show.toLower())) {
        title = trimmed(QStringView(title).mid(show.size())).toString();
        if (const auto m = p.leadingSeparators.match(title))
            title = title.mid(m->end());
        title = trimmed(title).toString();
    }
    if (title.isEmpty()) {
        title = trimmed(normalizeVodTitle(episodeTitle).title).toString();
        if (title.isEmpty())
            title = trimmed(episodeTitle).toString();
    }
    return {title, season, episode};
}

}  // namespace tavoro

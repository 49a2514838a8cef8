/*
 * Moves language, quality and subtitle tags out of a provider title into the caller's tag list,
 * and turns years between pipes into bracketed ones. Each step returns the remaining text for the
 * next one. The two prefix loops keep the original string and advance an index into it, together
 * with a view of what is left. Character tests placed before the regexes may let a hopeless text
 * through, but must not turn away one that would match.
 */
#include "vod_title_patterns.h"
#include "vod_title_steps.h"
#include "vod_title_tables.h"

#include <algorithm>
#include <string_view>

namespace tavoro::vodtitle {

namespace {

// Each prefix pattern is anchored and needs a pipe, an opening bracket or a capital first.
bool vodPrefixMayMatch(const EsRegex &re, const VodTitlePatterns &p, QStringView text, bool hasPipe)
{
    if (text.isEmpty())
        return false;
    // Patterns are told apart by address, so re has to be a member of this same p; one that is
    // none of the first three falls through to the dash test.
    if (&re == &p.iptvPrefixTag)
        return hasPipe;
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
    // Two letters are only a first sieve: "ALIEN" passes because of "AL" and is then refused by
    // the regex. A code added to the dash pattern needs its first two letters in this table.
    const std::u16string_view start(reinterpret_cast<const char16_t *>(text.utf16()), 2);
    return std::find(std::begin(kDashCodeStarts), std::end(kDashCodeStarts), start) != std::end(kDashCodeStarts);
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

// Whether a "|" is left from a start that only moves forward; the text is read once in all.
class VodNextPipe {
public:
    explicit VodNextPipe(const QString &text) : m_text(text), m_next(text.indexOf(u'|')) {}
    bool anyFrom(qsizetype begin)
    {
        // The search is repeated only once begin has passed the pipe found last, and -1 is final.
        // That holds only while callers never pass a smaller begin than before.
        if (m_next >= 0 && m_next < begin)
            m_next = m_text.indexOf(u'|', begin);
        return m_next >= 0;
    }

private:
    // A reference, so the string must outlive this object and stay unchanged.
    const QString &m_text;
    qsizetype m_next;
};

}  // namespace

QString liftVodFlagTags(const QString &text, VodTagList &tags)
{
    if (!containsFlagCandidate(text))
        return text;
    const auto &p = VodTitlePatterns::get();
    p.flagEmoji.forEachMatch(text, [&](const EsMatch &m) {
        const QStringView pair = m.view();
        // Each regional indicator is a surrogate pair, so a match spans four UTF-16 units.
        // Subtracting 127397 maps U+1F1E6 to "A"; for the French flag, 127467 - 127397 = 70, which
        // is "F".
        const char32_t a = QChar::surrogateToUcs4(pair[0], pair[1]) - 127397;
        const char32_t b = QChar::surrogateToUcs4(pair[2], pair[3]) - 127397;
        const QString country = QString(QChar(char16_t(a))) + QChar(char16_t(b));
        const auto it = vodFlagLanguages().constFind(country);
        if (it != vodFlagLanguages().constEnd())
            tags.add(*it);
    });
    // Flags without a table entry add no tag but are removed too. The blank keeps the words on
    // either side apart.
    return p.flagEmoji.replaceAll(text, u" ");
}

// Prefixes are taken off by moving the start of the text: a title made of thousands of them
// costs time in its length, not in its length squared.
QString stripVodPrefixTags(const QString &original, VodTagList &tags)
{
    const auto &p = VodTitlePatterns::get();
    // Tried in this order, and the first match wins. "| FR HEVC |" fails the first pattern, which
    // wants a pipe right after the code, and is taken by the second.
    const EsRegex *prefixPatterns[] = {&p.iptvPrefixTag, &p.iptvQualifiedPrefixTag, &p.iptvParenPrefixTag,
                                       &p.iptvDashPrefixTag};
    const EsSubject subject(original);
    qsizetype begin = 0;
    VodNextPipe pipe(original);
    QStringView text = original;
    while (true) {
        std::optional<EsMatch> prefix;
        const EsRegex *which = nullptr;
        for (const EsRegex *re : prefixPatterns) {
            if (!vodPrefixMayMatch(*re, p, text, pipe.anyFrom(begin)))
                continue;
            prefix = re->matchFrom(subject, begin);
            if (prefix) {
                which = re;
                break;
            }
        }
        if (!prefix)
            break;
        const QStringView rest = trimmed(text.sliced(prefix->end()));
        // A title that is nothing but a prefix, such as "|FR|", keeps it; stopping before
        // tags.add() also leaves no tag behind.
        if (isBlankAfterCleanup(rest))
            break;
        const QString code = prefix->captured(1);
        // Once another code has been collected, a dash-form code may be the title itself. In "|FR|
        // IT: Chapter Two" the first round adds FR, then "IT: " holds a colon and IT is not among
        // the tags, so "IT: Chapter Two" stays whole.
        if (which == &p.iptvDashPrefixTag && !tags.isEmpty() && !tags.contains(code)
            && (prefix->view().contains(u':') || p.bareYear.matches(rest)))
            break;
        if (!code.isEmpty())
            tags.add(code.toUpper());
        // Group 2 is the qualifier after the code: "| FR HEVC-HDR |" adds FR, then HEVC and HDR as
        // separate tags.
        if (prefix->hasGroup(2)) {
            qsizetype from = 0;
            const QStringView qualifier = prefix->view(2);
            const auto addPiece = [&tags](QStringView piece) {
                if (!piece.isEmpty())
                    tags.add(piece.toString().toUpper());
            };
            p.prefixQualifierSeparator.forEachMatch(qualifier, [&](const EsMatch &m) {
                addPiece(qualifier.mid(from, m.start() - from));
                from = m.end();
            });
            addPiece(qualifier.mid(from));
        }
        // The pointer difference is valid because rest is still a view into the original's buffer.
        // Every match consumes at least the code, so begin grows and the loop ends.
        begin = rest.data() - original.data();
        text = rest;
    }
    return begin == 0 ? original : text.toString();
}

// "| 1999 |" and a trailing "| 1999" become "(1999)"; a trailing pipe goes.
QString rewriteVodPipeYears(QString text)
{
    if (!text.contains(u'|'))
        return text;
    const auto &p = VodTitlePatterns::get();
    // The closing pipe is put back so that it still delimits what follows: "Dune | 1984 | FR"
    // keeps "| FR". If nothing follows, the trailing-pipe step below removes it, which is why that
    // step comes last.
    text = p.pipeDelimitedYear.replaceAll(
        text, [](const EsMatch &m) { return QStringLiteral(" (") + m.captured(1) + QStringLiteral(") |"); });
    if (const auto m = p.trailingPipeYear.match(text))
        text = text.left(m->start()) + QStringLiteral(" (") + m->captured(1) + QStringLiteral(")");
    if (const auto m = p.trailingPipe.match(text))
        text.truncate(m->start());
    return trimmed(text).toString();
}

QString stripVodLeadingShortPrefixes(const QString &original, VodTagList &tags)
{
    const auto &p = VodTitlePatterns::get();
    const EsSubject subject(original);
    qsizetype begin = 0;
    VodNextPipe pipe(original);
    QStringView text = original;
    // the pattern needs a pipe
    while (pipe.anyFrom(begin)) {
        const auto m = p.leadingAlphanumPipe.matchFrom(subject, begin);
        if (!m)
            break;
        const QString group = m->captured(1).toUpper();
        // A number or a season mark before a pipe, as in "1917 | ..." or "S01 | ...", may belong
        // to the title, so stripping stops there.
        if (p.digitsOnlyToken.matches(group) || p.seasonToken.matches(group))
            break;
        const QStringView rest = trimmed(text.sliced(m->end()));
        // This pattern accepts any short word, so too little text after it suggests the word was
        // the title: "ALIEN | HD" would leave two characters and is kept whole, with no tag added.
        if (rest.size() < 4)
            break;
        tags.add(group);
        begin = rest.data() - original.data();
        text = rest;
    }
    return begin == 0 ? original : text.toString();
}

QString stripVodSubtitleMarkers(const QString &text, VodTagList &tags)
{
    if (!vodMayContainSub(text))
        return text;
    VodMatchSpans spans;
    VodTitlePatterns::get().subtitleMarker.forEachMatch(text, [&](const EsMatch &m) {
        // "SUB ITA" captures "ITA", which becomes IT and gives the tag VOSTIT.
        tags.add(QStringLiteral("VOST") + vodSubtitleCode(m.captured(1)));
        spans.append({m.start(), m.end()});
    });
    if (spans.isEmpty())
        return text;
    return trimmed(replaceVodSpansWithBlank(text, spans)).toString();
}
}  // namespace tavoro::vodtitle

/*
 * Turns a raw provider title into a clean title, a year and tags by passing one text through a
 * fixed chain of strip and lift steps, each taking the previous step's result. Pieces removed here
 * leave a blank, so their neighbours do not join, and finishVodTitle collapses the blanks at the
 * end. The year and bracket steps give up their change, and report nothing, when it would leave no
 * title. Order matters: a bracketed year is sought before a bare one, and the pipe choice comes
 * after the tag steps.
 */
#include "title_normalization.h"

#include "vod_title_patterns.h"
#include "vod_title_steps.h"
#include "vod_title_tables.h"

#include <optional>

namespace tavoro {

namespace vodtitle {

namespace {

QString liftVodParenthesizedYear(const QString &text, std::optional<QString> &year)
{
    if (!text.contains(u'('))
        return text;
    // \((\d{4})\): the first bracket holding exactly four ASCII digits
    const qsizetype n = text.size();
    qsizetype at = -1;
    // i + 5 < n keeps the closing bracket at i + 5 inside the text, so the digit reads need no
    // checks of their own.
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
    // A name that is nothing but its year, such as "(2012)", stays as the title and sets no year.
    if (isBlankAfterCleanup(replaced))
        return text;
    year = text.sliced(at + 1, 4);
    return replaced;
}

QString stripVodBracketTags(const QString &text, VodTagList &tags)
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
    // Tags are added after the blank check, so a title made up wholly of brackets keeps its text
    // and adds none.
    for (const QString &content : contents) {
        const QString tag = trimmed(content).toString().toUpper();
        if (!tag.isEmpty())
            tags.append(tag);  // repeated brackets are kept
    }
    return replaced;
}

template<typename TagOf>
QString stripVodKeywords(const QString &text, const EsRegex &keywords, VodTagList &tags, TagOf tagOf)
{
    VodMatchSpans spans;
    // Offsets refer to the unchanged text, so matches are gathered first and blanked together
    // afterwards.
    keywords.forEachMatch(text, [&](const EsMatch &m) {
        tags.add(tagOf(m.captured(0)));
        spans.append({m.start(), m.end()});
    });
    return spans.isEmpty() ? text : replaceVodSpansWithBlank(text, spans);
}

QString liftVodStandaloneYear(const QString &text, std::optional<QString> &year)
{
    // A year already lifted from brackets wins: "Blade Runner 2049 (2017)" has 2017 by now, and
    // 2049 stays in the title.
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
    // The longest segment of at least 8 characters and 2 words wins, more words break a tie, and
    // the earlier one stays on a full tie: "Action | The Long Road" gives "The Long Road".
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
    // With no such segment, position decides: "VF | Avatar" takes the last (6 characters, not
    // shorter than the first), and "Dune | Дюна" takes the first, since the last has letters but
    // no ASCII ones.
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

}  // namespace vodtitle

NormalizedTitle normalizeVodTitle(QStringView rawTitle)
{
    using namespace vodtitle;
    const auto &p = VodTitlePatterns::get();
    VodTagList tags;
    std::optional<QString> year;

    QString text = liftVodFlagTags(trimmed(rawTitle).toString(), tags);
    // One character replaces one, ahead of the steps that look for u'|'.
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
    // Runs a second time because blanking keywords and the year can leave a suffix tag at the end
    // that other text followed before.
    text = stripVodSuffixTags(text, tags);
    if (text.contains(u'|'))
        text = preferFilmTitlePipeSegment(text);
    return NormalizedTitle{finishVodTitle(text), std::move(year), tags.take()};
}

QString titleForTmdbSearch(QStringView rawTitle)
{
    const QString clean = textutil::trimmed(normalizeVodTitle(rawTitle).title).toString();
    // Blank output falls back to the trimmed raw title, so the result is empty only when the raw
    // title itself is blank.
    return clean.isEmpty() ? textutil::trimmed(rawTitle).toString() : clean;
}

}  // namespace tavoro

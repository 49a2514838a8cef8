#include "vod_title_patterns.h"
#include "vod_title_steps.h"
#include "vod_title_tables.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace tavoro::vodtitle {

namespace {

// A suffix tag: the code and where the text before it ends (before trimming).
struct VodSuffixTag {
    qsizetype cut;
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

// What the suffix loop asks of the text before a tag, answered from positions found once (on the
// first question) in the whole text: every text the loop looks at is a start of it.
class VodSuffixFacts {
public:
    explicit VodSuffixFacts(QStringView whole) : m_whole(whole) {}

    // Whether the first "_" of the text is at this position.
    bool isFirstUnderscore(qsizetype at)
    {
        if (m_firstUnderscore == kUnknown)
            m_firstUnderscore = m_whole.indexOf(u'_');
        return m_firstUnderscore == at;
    }
    // Whether the text up to `end` holds anything but separators and blanks.
    bool anythingBefore(qsizetype end)
    {
        if (m_firstNonBlank == kUnknown) {
            m_firstNonBlank = 0;
            while (m_firstNonBlank < m_whole.size() && isBlankAfterCleanup(m_whole.sliced(m_firstNonBlank, 1)))
                ++m_firstNonBlank;
        }
        return m_firstNonBlank < end;
    }
    // Whether the text up to `end` holds a letter but no lower-case letter (an all-capitals title).
    bool allCapitalsBefore(qsizetype end)
    {
        findLetters();
        return m_firstLetter < end && m_firstLowercase >= end;
    }

private:
    void findLetters()
    {
        if (m_lettersFound)
            return;
        m_lettersFound = true;
        const qsizetype none = m_whole.size();
        const bool ascii = std::all_of(m_whole.begin(), m_whole.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            const auto letter = std::find_if(m_whole.begin(), m_whole.end(), [](QChar c) { return textutil::isAsciiLetter(c); });
            const auto lower = std::find_if(m_whole.begin(), m_whole.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
            m_firstLetter = letter - m_whole.begin();
            m_firstLowercase = lower - m_whole.begin();
            return;
        }
        const auto &p = VodTitlePatterns::get();
        const auto letter = p.anyLetter.match(m_whole);
        const auto lower = p.lowercaseLetter.match(m_whole);
        m_firstLetter = letter ? letter->start() : none;
        m_firstLowercase = lower ? lower->start() : none;
    }

    static constexpr qsizetype kUnknown = -2;
    QStringView m_whole;
    qsizetype m_firstUnderscore{kUnknown};
    qsizetype m_firstNonBlank{kUnknown};
    bool m_lettersFound{false};
    qsizetype m_firstLetter{0};
    qsizetype m_firstLowercase{0};
};

// The glued and spaced suffix patterns end at the end of the text, so their leftmost match is
// fixed by the trailing letter run: found here by a scan from the end. `text` starts where the
// whole text does.
std::optional<VodSuffixTag> findVodSuffixTag(QStringView text, VodSuffixFacts &facts)
{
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
        const QStringView joint = text.sliced(jointStart, wordStart - jointStart);
        const QStringView word = text.sliced(wordStart);
        const QString code = word.toString().toUpper();
        if (!vodGluedSuffixCodes().contains(code))
            return std::nullopt;
        if (joint == u"_") {
            if (!facts.isFirstUnderscore(jointStart))
                return std::nullopt;
        } else {
            const bool upper = isAllAsciiCase(word, true);
            const bool lower = isAllAsciiCase(word, false);
            if (!upper && !(lower && word != u"se" && word != u"no"))
                return std::nullopt;
        }
        return VodSuffixTag{jointStart, code};
    }
    // \s([A-Z]{2,6})$
    const qsizetype capitals = vodTrailingLetterRun(text, true);
    const qsizetype blankAt = text.size() - capitals - 1;
    if (capitals < 2 || capitals > 6 || blankAt < 0 || !isEsWhiteSpace(text[blankAt].unicode()))
        return std::nullopt;
    const QString word = text.sliced(blankAt + 1).toString();
    if (!vodSpacedSuffixCodes().contains(word))
        return std::nullopt;
    if (facts.allCapitalsBefore(blankAt))
        return std::nullopt;
    return VodSuffixTag{blankAt, word};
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

}  // namespace

// One pass over the text, comparing the words only where one of their first letters stands.
bool vodMayHoldIndianLanguage(QStringView text)
{
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    static constexpr std::u16string_view kWords[] = {u"tamil", u"telugu", u"kannada", u"malayalam", u"bengali",
                                                     u"bangla", u"marathi", u"punjabi", u"gujarati", u"urdu"};
    constexpr qsizetype kShortest = 4;
    const qsizetype n = text.size();
    const auto lowerAt = [&text](qsizetype i) {
        const char16_t c = text[i].unicode();
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    };
    for (qsizetype i = 0; i + kShortest <= n; ++i) {
        const char16_t c = lowerAt(i);
        if (c != u't' && c != u'k' && c != u'm' && c != u'b' && c != u'p' && c != u'g' && c != u'u')
            continue;
        for (const std::u16string_view word : kWords) {
            if (word.front() != c || i + qsizetype(word.size()) > n)
                continue;
            qsizetype k = 1;
            while (k < qsizetype(word.size()) && lowerAt(i + k) == word[size_t(k)])
                ++k;
            if (k == qsizetype(word.size()))
                return true;
        }
    }
    return false;
}

// Suffixes are taken off by moving the end of the text: a title ending in thousands of them
// costs time in its length, not in its length squared.
QString stripVodSuffixTags(QString text, VodTagList &tags)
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
    VodSuffixFacts facts(text);
    QStringView rest = text;
    while (true) {
        const auto suffix = findVodSuffixTag(rest, facts);
        if (!suffix || !facts.anythingBefore(suffix->cut))
            break;
        tags.add(suffix->code);
        // the text before the tag, trimmed; leading blanks are the whole text's own
        rest = trimmed(rest.first(suffix->cut));
        rest = QStringView(text).first(rest.data() - text.constData() + rest.size());
    }
    if (rest.size() == text.size())
        return text;
    return trimmed(rest).toString();
}

QString stripVodParenthesizedSourceTags(const QString &text, VodTagList &tags)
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
        tags.add(t);
    return replaced;
}
}  // namespace tavoro::vodtitle

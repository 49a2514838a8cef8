#include "vod_title_patterns.h"
#include "vod_title_steps.h"
#include "vod_title_tables.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace tavoro::vodtitle {

namespace {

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

}  // namespace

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
}  // namespace tavoro::vodtitle

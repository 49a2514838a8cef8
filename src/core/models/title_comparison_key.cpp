#include "title_normalization.h"

#include "text_utils.h"
#include "vod_title_patterns.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace tavoro {

namespace {

// The accented letters that comparison keys keep as they are.
constexpr std::u16string_view kComparisonKeptLetters = u"àâäéèêëïîôùûüÿçœæ";

bool isComparisonKeptLetter(char16_t c)
{
    return kComparisonKeptLetters.find(c) != std::u16string_view::npos;
}

// Base letter of an accented Latin letter outside the kept ones, by canonical decomposition with
// the marks removed; letters drawn with a stroke or without their dot have none and are listed.
// Covers the Latin blocks up to U+024F and U+1E00-U+1EFF; 0 where nothing folds.
class ComparisonLatinFolds {
public:
    ComparisonLatinFolds()
    {
        const auto fill = [](char16_t from, char16_t to, char16_t *table) {
            for (char16_t c = from; c <= to; ++c) {
                const QChar ch(c);
                if (ch.script() != QChar::Script_Latin || !ch.isLetter() || isComparisonKeptLetter(ch.toLower().unicode()))
                    continue;
                QString base;
                for (const QChar d : QString(ch).normalized(QString::NormalizationForm_D)) {
                    if (!d.isMark())
                        base += d.toLower();
                }
                if (base.size() == 1 && base[0] >= u'a' && base[0] <= u'z' && base[0] != ch)
                    table[c - from] = base[0].unicode();
            }
        };
        fill(0x80, 0x24F, m_low.data());
        fill(0x1E00, 0x1EFF, m_extended.data());
        for (const auto &[letter, base] : {std::pair{u'ł', u'l'}, std::pair{u'ø', u'o'}, std::pair{u'đ', u'd'},
                                           std::pair{u'ħ', u'h'}, std::pair{u'ı', u'i'}, std::pair{u'ŧ', u't'}})
            m_low[letter - 0x80] = base;
    }

    char16_t baseOf(char16_t c) const
    {
        if (c >= 0x80 && c <= 0x24F)
            return m_low[c - 0x80];
        if (c >= 0x1E00 && c <= 0x1EFF)
            return m_extended[c - 0x1E00];
        return 0;
    }

    static const ComparisonLatinFolds &get()
    {
        static const ComparisonLatinFolds folds;
        return folds;
    }

private:
    std::array<char16_t, 0x24F - 0x80 + 1> m_low{};
    std::array<char16_t, 0x100> m_extended{};
};

// Lower-case Latin letters with no base letter under them, as they are usually spelled out
// (upper-case forms lower-case to these first); empty for every other character.
std::u16string_view comparisonSpelling(char16_t c)
{
    switch (c) {
    case u'ß': return u"ss";
    case u'þ': return u"th";
    case u'ð': return u"d";
    case u'ə': return u"e";
    case u'ĸ': return u"q";
    case u'ſ': return u"s";
    case u'ǆ': return u"dz";
    case u'ǳ': return u"dz";
    case u'ǉ': return u"lj";
    case u'ǌ': return u"nj";
    case u'ĳ': return u"ij";
    default: return {};
    }
}

// Lower-cased text with its accented Latin letters folded and its combining marks composed onto
// their letters or, where nothing composes, removed; other scripts are left to the key rule.
QString foldComparisonLetters(QString lower)
{
    const bool anyMark = std::any_of(lower.cbegin(), lower.cend(), [](QChar c) { return c.unicode() >= 0x300 && c.isMark(); });
    if (anyMark)
        lower = lower.normalized(QString::NormalizationForm_C);
    const ComparisonLatinFolds &folds = ComparisonLatinFolds::get();
    QString out;
    out.reserve(lower.size() + 4);
    for (const QChar c : std::as_const(lower)) {
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        if (const char16_t base = folds.baseOf(c.unicode())) {
            out += QChar(base);
            continue;
        }
        if (const std::u16string_view spelled = comparisonSpelling(c.unicode()); !spelled.empty()) {
            out += QStringView(spelled);
            continue;
        }
        // a mark left on a Latin letter after composing adds nothing to the key
        if (anyMark && c.isMark() && !out.isEmpty() && out.back().script() == QChar::Script_Latin)
            continue;
        out += c;
    }
    return out;
}

}  // namespace

QString normalizeForComparison(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        // ASCII: lower-case and split in one pass, no intermediate text
        return textutil::writtenText(text.size(), [text](char16_t *const begin) {
            char16_t *o = begin;
            bool pendingBlank = false;
            for (const QChar c : text) {
                char16_t u = c.unicode();
                if (u >= u'A' && u <= u'Z')
                    u = char16_t(u + 32);
                if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))) {
                    pendingBlank = true;
                    continue;
                }
                if (pendingBlank && o != begin)
                    *o++ = u' ';
                pendingBlank = false;
                *o++ = u;
            }
            return o;
        });
    }
    const QString lower = foldComparisonLetters(text.toString().toLower());
    bool ascii = true;
    for (const QChar c : lower) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    const auto &p = vodtitle::VodTitlePatterns::get();
    if (!ascii && p.nonLatinLetter.matches(lower)) {
        QString s = lower;
        s.replace(u'ё', u'е');
        s = p.combiningMark.replaceAll(s, u"");
        return textutil::collapseWhitespace(p.comparisonNonWordAnyScript.replaceAll(s, u" "));
    }
    // Latin branch: letters and digits survive, everything else separates words; a letter with
    // nothing to fold to (ŋ, ʒ) stays itself rather than splitting its word.
    return textutil::joinedWords(lower, [](char16_t u) {
        return !((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || (u >= 0x80 && QChar(u).isLetter()));
    });
}

}  // namespace tavoro

#include "title_normalization.h"

#include "text_utils.h"
#include "vod_title_patterns.h"

#include <algorithm>

namespace tavoro {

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
    const auto &p = vodtitle::VodTitlePatterns::get();
    if (!ascii && p.nonLatinLetter.matches(lower)) {
        QString s = lower;
        s.replace(u'ё', u'е');
        s = p.combiningMark.replaceAll(s, u"");
        return textutil::collapseWhitespace(p.comparisonNonWordAnyScript.replaceAll(s, u" "));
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

}  // namespace tavoro

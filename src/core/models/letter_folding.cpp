/*
 * Folds styled, look-alike and accented letters to plain Latin ones, so that different spellings
 * of a title can compare equal. Lookup tables decide what folds; 0 or a null pointer means no
 * entry. Three of the functions scan first and hand back the input when their table has no hit,
 * while foldedTitleKey builds a new string each time. They share no data and do not call each
 * other, so the caller chooses which to run and in what order. Folding can change the length, so
 * indexes into the old text do not carry over.
 */
#include "letter_folding.h"

#include "es_regex.h"
#include "text_utils.h"

namespace tavoro {

namespace {

// The results fit one UTF-16 unit, which the cast in foldSuperscriptLetters relies on. The 0 for
// no entry cannot clash with a raised zero, which gives the character U'0' (0x30).
char32_t superscriptPlainLetter(char32_t cp)
{
    switch (cp) {
    case 0x1D2C: return U'A'; case 0x1D2E: return U'B'; case 0x1D30: return U'D'; case 0x1D31: return U'E';
    case 0x1D33: return U'G'; case 0x1D34: return U'H'; case 0x1D35: return U'I'; case 0x1D36: return U'J';
    case 0x1D37: return U'K'; case 0x1D38: return U'L'; case 0x1D39: return U'M'; case 0x1D3A: return U'N';
    case 0x1D3C: return U'O'; case 0x1D3E: return U'P'; case 0x1D3F: return U'R'; case 0x1D40: return U'T';
    case 0x1D41: return U'U'; case 0x2C7D: return U'V'; case 0x1D42: return U'W'; case 0x1D43: return U'a';
    case 0x1D47: return U'b'; case 0x1D9C: return U'c'; case 0x1D48: return U'd'; case 0x1D49: return U'e';
    case 0x1DA0: return U'f'; case 0x1D4D: return U'g'; case 0x02B0: return U'h'; case 0x2071: return U'i';
    case 0x02B2: return U'j'; case 0x1D4F: return U'k'; case 0x02E1: return U'l'; case 0x1D50: return U'm';
    case 0x207F: return U'n'; case 0x1D52: return U'o'; case 0x1D56: return U'p'; case 0x02B3: return U'r';
    case 0x02E2: return U's'; case 0x1D57: return U't'; case 0x1D58: return U'u'; case 0x1D5B: return U'v';
    case 0x02B7: return U'w'; case 0x02E3: return U'x'; case 0x02B8: return U'y'; case 0x1DBB: return U'z';
    case 0x2070: return U'0'; case 0x00B9: return U'1'; case 0x00B2: return U'2'; case 0x00B3: return U'3';
    case 0x2074: return U'4'; case 0x2075: return U'5'; case 0x2076: return U'6'; case 0x2077: return U'7';
    case 0x2078: return U'8'; case 0x2079: return U'9'; case 0x207A: return U'+';
    default: return 0;
    }
}

// Letters are paired by shape, not sound: Cyrillic U+0420, an r sound, gives P. U+01A7 and U+01A8
// are Latin letters shaped like a reversed S, and foldLookalikeLetters treats them specially.
char16_t lookalikeLatinLetter(char16_t c)
{
    switch (c) {
    case 0x01A7: return u'S'; case 0x01A8: return u's'; case 0x0427: return u'Y'; case 0x0447: return u'y';
    case 0x04E8: return u'O'; case 0x04E9: return u'o'; case 0x042F: return u'R'; case 0x044F: return u'r';
    case 0x0410: return u'A'; case 0x0430: return u'a'; case 0x0412: return u'B'; case 0x0415: return u'E';
    case 0x0435: return u'e'; case 0x041A: return u'K'; case 0x041C: return u'M'; case 0x041D: return u'H';
    case 0x041E: return u'O'; case 0x043E: return u'o'; case 0x0420: return u'P'; case 0x0440: return u'p';
    case 0x0421: return u'C'; case 0x0441: return u'c'; case 0x0422: return u'T'; case 0x0425: return u'X';
    case 0x0445: return u'x';
    default: return 0;
    }
}

// Calls fn once per code point, with the one or two units it came from. A lone surrogate is passed
// on as it is, so fn can copy such text through unchanged.
template<typename Fn>
void forEachFoldingCodePoint(QStringView s, Fn fn)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t cp = s[i].unicode();
        qsizetype len = 1;
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            len = 2;
        }
        fn(cp, s.mid(i, len));
        i += len - 1;
    }
}

}  // namespace

QString foldSuperscriptLetters(const QString &text)
{
    bool any = false;
    forEachFoldingCodePoint(text, [&](char32_t cp, QStringView) { any = any || superscriptPlainLetter(cp) != 0; });
    if (!any)
        return text;
    QString out;
    out.reserve(text.size() + 4);
    bool previousMapped = false;
    bool first = true;
    forEachFoldingCodePoint(text, [&](char32_t cp, QStringView units) {
        const char32_t plain = superscriptPlainLetter(cp);
        if (plain) {
            // A space goes in wherever mapped and unmapped text meet, so that a raised tag does
            // not fuse with its neighbour: "Film⁴ᴷ" becomes "Film 4K". A mapped opening character
            // gets one too, and spaces already there are not counted: "⁴ᴷ Film" becomes " 4K
            // Film".
            if (first || !previousMapped)
                out += u' ';
            out += QChar(char16_t(plain));
        } else {
            if (previousMapped)
                out += u' ';
            out += units;
        }
        previousMapped = plain != 0;
        first = false;
    });
    return out;
}

QString foldLookalikeLetters(const QString &text)
{
    bool any = false;
    for (const QChar c : text)
        any = any || lookalikeLatinLetter(c.unicode()) != 0;
    if (!any)
        return text;
    // Built once, on the first text with a table hit, and kept for later calls.
    static const EsRegex letterRun(uR"(\p{L}+)", EsRegex::Unicode);
    // Each run of letters is judged alone. "Тhe" with Cyrillic U+0422 mixes table and ASCII
    // letters and becomes "The"; a wholly Cyrillic word stays, even if the table knows each of its
    // letters.
    return letterRun.replaceAll(text, [](const EsMatch &m) {
        const QStringView run = m.view();
        bool hasTable = false;
        bool hasAscii = false;
        bool hasLatinS = false;
        for (const QChar c : run) {
            const char16_t u = c.unicode();
            if (lookalikeLatinLetter(u)) {
                hasTable = true;
                hasLatinS = hasLatinS || u == 0x01A7 || u == 0x01A8;
            } else if (textutil::isAsciiLetter(c)) {
                hasAscii = true;
            } else {
                // One letter outside both the table and ASCII, such as é or Cyrillic U+0432,
                // leaves the whole run as it was.
                return run.toString();
            }
        }
        // U+01A7 or U+01A8 marks a run as Latin without any ASCII letter, so U+01A7 on its own
        // becomes S.
        if (!hasTable || (!hasAscii && !hasLatinS))
            return run.toString();
        QString out = run.toString();
        // Each entry replaces one unit with one unit, so the run can be changed in place.
        for (QChar &c : out)
            if (const char16_t latin = lookalikeLatinLetter(c.unicode()))
                c = QChar(latin);
        return out;
    });
}

namespace {

// Gives text rather than one character because œ and æ fold to two letters. Capitals fold to lower
// case as well: U+00C9 gives "e". The signs U+00D7 and U+00F7 lie between the ranges and are left
// alone.
const char16_t *latinAccentFold(char16_t c)
{
    if ((c >= 0xC0 && c <= 0xC5) || (c >= 0xE0 && c <= 0xE5)) return u"a";
    if (c == 0xC7 || c == 0xE7) return u"c";
    if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) return u"e";
    if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) return u"i";
    if (c == 0xD1 || c == 0xF1) return u"n";
    if ((c >= 0xD2 && c <= 0xD6) || (c >= 0xF2 && c <= 0xF6)) return u"o";
    if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) return u"u";
    if (c == 0xDD || c == 0xFD || c == 0xFF) return u"y";
    if (c == 0x152 || c == 0x153) return u"oe";
    if (c == 0xC6 || c == 0xE6) return u"ae";
    return nullptr;
}

// Not interchangeable with latinAccentFold: it has no capitals, and å and ý have no entry, so they
// stay as they are.
const char16_t *titleKeyAccentFold(char16_t c)
{
    switch (c) {
    case u'à': case u'á': case u'â': case u'ã': case u'ä': return u"a";
    case u'é': case u'è': case u'ê': case u'ë': return u"e";
    case u'ï': case u'î': case u'í': case u'ì': return u"i";
    case u'ô': case u'ó': case u'ò': case u'õ': case u'ö': return u"o";
    case u'ù': case u'û': case u'ü': case u'ú': return u"u";
    case u'ÿ': return u"y";
    case u'ç': return u"c";
    case u'ñ': return u"n";
    case u'œ': return u"oe";
    case u'æ': return u"ae";
    default: return nullptr;
    }
}

}  // namespace

QString foldLatinAccents(const QString &text)
{
    bool any = false;
    for (const QChar c : text)
        any = any || latinAccentFold(c.unicode()) != nullptr;
    if (!any)
        return text;
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        // Letters without an entry keep their case, so "ÉLAN" becomes "eLAN".
        if (const char16_t *folded = latinAccentFold(c.unicode()))
            out += QStringView(folded);
        else
            out += c;
    }
    return out;
}

QString foldedTitleKey(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Just U+0020 is dropped; a tab or a no-break space stays in the key. "l'été 2" becomes
        // "l'ete2".
        if (c == u' ')
            continue;
        if (const char16_t *folded = titleKeyAccentFold(c.unicode()))
            out += QStringView(folded);
        else
            out += c;
    }
    return out;
}

}  // namespace tavoro

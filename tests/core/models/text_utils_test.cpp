#include "core/models/es_regex.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavoro;

namespace {

// The words joined as they were before the text was written through a pointer: one append per
// character to a string reserved for the whole input.
template<typename IsBreak>
QString joinedWordsByAppending(QStringView s, IsBreak isBreak)
{
    QString out;
    out.reserve(s.size());
    bool pendingBlank = false;
    for (const QChar c : s) {
        if (isBreak(c.unicode())) {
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

// The ASCII comparison key as it was built before, one append per character.
QString asciiComparisonKeyByAppending(QStringView text)
{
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

// Texts of 0-40 pieces: words, digits, every kind of break, accents, RTL letters, emoji halves,
// BOM, and runs made of breaks alone.
QString randomText(std::mt19937 &rng, bool asciiOnly)
{
    static const char16_t *const ascii[] = {u"a", u"Film", u"THE", u"x9", u"2001", u" ", u"  ", u"\t", u"\n", u".",
                                            u"-", u"_", u"|", u"/", u"(", u")", u"[", u"]", u":", u"'", u"~", u"\r"};
    static const char16_t *const other[] = {u"\u00e9t\u00e9", u"\u00a0", u"\u2003", u"\u3000", u"\ufeff",
                                            u"\u05e9\u05dc\u05d5\u05dd", u"\u0645\u0631\u062d\u0628\u0627",
                                            u"\U0001F600", u"\xd83d", u"\xde00", u"e\u0301", u"\u00df", u"\u2028",
                                            u"\u1680", u"\u0131"};
    QString text;
    for (int k = int(rng() % 41); k > 0; --k) {
        if (!asciiOnly && rng() % 4 == 0)
            text += QStringView(other[rng() % std::size(other)]);
        else
            text += QStringView(ascii[rng() % std::size(ascii)]);
    }
    return text;
}

void expectSameString(const QString &got, const QString &expected, const QString &input)
{
    ASSERT_EQ(got, expected) << input.toStdString();
    ASSERT_EQ(got.isNull(), expected.isNull()) << input.toStdString();
    // the kept strings hold the same block as before
    ASSERT_EQ(got.capacity(), expected.capacity()) << input.toStdString();
}

}  // namespace

// Written through a pointer, the joined words are the strings the per-character appends made:
// same text, same null-ness, same reserved block, for every break rule the titles use.
TEST(JoinedWords, WriteTheSameStringsAsAppendingEachCharacter)
{
    std::mt19937 rng(41);
    const auto vodBreak = [](char16_t c) {
        return c == u'.' || c == u'_' || c == u'-' || c == u'|' || c == u'/' || isEsWhiteSpace(c);
    };
    const auto nonAlnum = [](char16_t c) { return !((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')); };
    for (int n = 0; n < 20000; ++n) {
        const QString text = n == 0 ? QString() : n == 1 ? QString(QStringLiteral("")) : randomText(rng, n % 3 == 0);
        expectSameString(textutil::joinedWords(text, isEsWhiteSpace), joinedWordsByAppending(text, isEsWhiteSpace),
                         text);
        expectSameString(textutil::collapseWhitespace(text), joinedWordsByAppending(text, isEsWhiteSpace), text);
        expectSameString(textutil::joinedWords(text, vodBreak), joinedWordsByAppending(text, vodBreak), text);
        expectSameString(textutil::joinedWords(text, nonAlnum), joinedWordsByAppending(text, nonAlnum), text);
    }
}

TEST(NormalizeForComparison, AsciiKeysAreTheStringsAppendingEachCharacterMade)
{
    std::mt19937 rng(43);
    for (int n = 0; n < 20000; ++n) {
        const QString text = n == 0 ? QString() : n == 1 ? QString(QStringLiteral("")) : randomText(rng, true);
        expectSameString(normalizeForComparison(text), asciiComparisonKeyByAppending(text), text);
    }
}

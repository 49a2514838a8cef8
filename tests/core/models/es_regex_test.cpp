/*
 * Checks that EsRegex follows JavaScript matching rules, and that EsWordGate, a quick word test
 * meant to run before a pattern, does not rule out text the pattern would match. The regex tests
 * cover single semantics, replacement, captures and matching from an offset. The gate is tried on
 * chosen texts and then on random ones, where a slower reference gives the expected answer. The
 * random tests use fixed seeds and count the positive answers, so a failure can be repeated and a
 * one-sided run is noticed.
 */
#include "core/models/es_regex.h"

#include "model_test_printers.h"
#include "case_names.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavoro;

namespace {

struct RegexCase {
    const char16_t *pattern;
    int flags;
    const char *subject;
    bool matches;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// RegexCase. It shows the pattern as text in failure messages.
void PrintTo(const RegexCase &c, std::ostream *os) { *os << QString::fromUtf16(c.pattern).toStdString() << " ~ " << c.subject; }

class EsRegexSemantics : public ::testing::TestWithParam<RegexCase> {};

TEST_P(EsRegexSemantics, MatchesLikeJavaScript)
{
    const EsRegex re(GetParam().pattern, GetParam().flags);
    EXPECT_EQ(re.matches(QString::fromUtf8(GetParam().subject)), GetParam().matches);
}

// In "évo" the é is no ASCII word character, so a boundary lies before the v and the pattern
// matches; the a in "avo" leaves none. In the flag cases {2} counts code points: a single regional
// indicator is two UTF-16 units but still only one, so it fails.
INSTANTIATE_TEST_SUITE_P(
    Semantics, EsRegexSemantics,
    ::testing::Values(
        // \s is Unicode white space, also inside classes
        RegexCase{uR"(^a\sb$)", 0, "a\u00a0b", true}, RegexCase{uR"(^a\sb$)", 0, "a\u3000b", true},
        RegexCase{uR"(^a\sb$)", 0, "a\ufeffb", true}, RegexCase{uR"(^a[\s\-]b$)", 0, "a\u2003b", true},
        RegexCase{uR"(^a\sb$)", 0, "a\u0085b", false},
        // $ is the very end, not before a final line feed
        RegexCase{uR"(x$)", 0, "x\n", false}, RegexCase{uR"(x$)", 0, "x", true},
        // \b and \d are ASCII only
        RegexCase{uR"(\bvo\b)", EsRegex::CaseInsensitive, "vo", true},
        RegexCase{uR"(\bvo\b)", EsRegex::CaseInsensitive, "évo", true},
        RegexCase{uR"(\bvo\b)", EsRegex::CaseInsensitive, "avo", false},
        RegexCase{uR"(^\d+$)", 0, "١٢", false},
        // case-insensitive folds Unicode letters of the pattern
        RegexCase{uR"(\bfran[cç]ais\b)", EsRegex::CaseInsensitive, "FRANÇAIS", true},
        RegexCase{uR"(\bespa[nñ]ol\b)", EsRegex::CaseInsensitive, "ESPAÑOL", true},
        // ...but never the long s or the Kelvin sign onto ASCII letters
        RegexCase{uR"(\bsub\s*ita\b)", EsRegex::CaseInsensitive, "\u017fub ita", false},
        RegexCase{uR"(\b4k\b)", EsRegex::CaseInsensitive, "4\u212a", false},
        RegexCase{uR"(\b4k\b)", EsRegex::CaseInsensitive, "4K", true},
        // property classes and scripts
        RegexCase{uR"((?!\p{Script=Latin})\p{L})", EsRegex::Unicode, "Señor", false},
        RegexCase{uR"((?!\p{Script=Latin})\p{L})", EsRegex::Unicode, "Москва", true},
        RegexCase{uR"(\p{Ll})", EsRegex::Unicode, "ÉTÉ", false}, RegexCase{uR"(\p{Ll})", EsRegex::Unicode, "ÉtÉ", true},
        RegexCase{uR"([\u{1F1E6}-\u{1F1FF}]{2})", EsRegex::Unicode, "🇫🇷", true},
        RegexCase{uR"([\u{1F1E6}-\u{1F1FF}]{2})", EsRegex::Unicode, "🇫", false},
        // . excludes every line terminator
        RegexCase{uR"(^a.b$)", 0, "a\u2028b", false}, RegexCase{uR"(^a.b$)", 0, "a-b", true}),
    ::tavoro::testing::namedBy([](const RegexCase &c) { return std::string(c.subject); }));

TEST(EsRegex, ReplaceAllAdvancesOverEmptyMatches)
{
    const EsRegex re(uR"(x*)");
    // The pattern matches empty at 0, 1, 2 and 3, which makes four dashes. After each empty match
    // one character has to be copied and stepped over, or the loop would stay in place.
    EXPECT_EQ(re.replaceAll(u"abc", u"-"), QStringLiteral("-a-b-c-"));
    // The run "._" is one match and becomes one blank, not two.
    EXPECT_EQ(EsRegex(uR"([._\-|/]+)").replaceAll(u"a._b", u" "), QStringLiteral("a b"));
    EXPECT_EQ(EsRegex(uR"(\d)").replaceFirst(u"a1b2", u"#"), QStringLiteral("a#b2"));
}

TEST(EsRegex, LoneSurrogatesDoNotBreakMatching)
{
    QString broken = QStringLiteral("Film ");
    // A high surrogate without its partner makes the text ill-formed UTF-16; the year behind it
    // must still be found.
    broken += QChar(0xD83C);
    broken += QStringLiteral(" 1999");
    const auto m = EsRegex(uR"(\b((?:19|20)\d{2})\b)").match(broken);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->captured(1), QStringLiteral("1999"));
}

TEST(EsRegex, CapturesReportOnTheOriginalText)
{
    const EsRegex re(uR"((sub)\s(ita))", EsRegex::CaseInsensitive);
    // The long s at index 0 and the blank at 1 put "SUB" at 2. Captures return the capitals of the
    // original text, not a folded copy.
    const QString subject = QStringLiteral("\u017f SUB ITA");
    const auto m = re.match(subject);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->captured(1), QStringLiteral("SUB"));
    EXPECT_EQ(m->start(), 2);
    // The pattern has only groups 1 and 2, and asking for a third is answered with false.
    EXPECT_FALSE(m->hasGroup(3));
}

TEST(EsRegex, MatchFromAnchorsAtItsStartAndSeesTheFoldedLetters)
{
    const QString text = QStringLiteral("|FR| \u017fub ita |EN| x");
    // One prepared subject serves several patterns and offsets.
    const EsSubject subject(text);
    const EsRegex prefix(uR"(^\|?\s*(FR|EN)\s*\|\s*)", EsRegex::CaseInsensitive);
    const auto first = prefix.matchFrom(subject, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->captured(1), u"FR");
    // The first match takes "|FR| ", five characters. From there the text goes on with the long s,
    // and the anchored prefix must not skip ahead to "|EN|".
    EXPECT_FALSE(prefix.matchFrom(subject, first->end()));
    const auto later = prefix.matchFrom(subject, text.indexOf(u"|EN"));
    ASSERT_TRUE(later);
    // Positions count from the offset passed in, not from the beginning of the text: "|EN" lies at
    // 13, yet the match starts at 0.
    EXPECT_EQ(later->start(), 0);
    EXPECT_EQ(later->view(), u"|EN| ");
    // as with match(): U+017F is no "s" for a case-insensitive pattern
    const EsRegex sub(uR"(^sub\s(ita))", EsRegex::CaseInsensitive);
    EXPECT_FALSE(sub.matchFrom(subject, first->end()));
    // Matching from an offset has to agree with matching the text cut off at that offset.
    EXPECT_EQ(sub.matchFrom(subject, first->end()).has_value(), sub.match(QStringView(text).sliced(first->end())).has_value());
}

// A gate may only say "no" when the pattern cannot match.
TEST(EsWordGate, NeverRulesOutAMatch)
{
    const EsRegex re(uR"(\b(backup|back\s*up|bkp|server\s*\d+|h\.?264)\b)", EsRegex::CaseInsensitive);
    // The first list holds whole words, the second holds words that digits may follow directly.
    // "H.264" splits at the dot, so "h" has to be listed beside "h264", and "back" is there for
    // "back  up".
    const EsWordGate gate({u"backup", u"back", u"bkp", u"server", u"h", u"h264"}, {u"server"});
    // The check goes one way: a yes without a match is allowed, as a gate may be too generous.
    // "Serverless" is refused because letters follow "server", and "hd264" because "hd" is not in
    // the numbered list.
    for (const char16_t *text : {u"Film BACKUP", u"Film back  up", u"Film server12", u"Film Server 3", u"Film H.264",
                                 u"Film h264", u"Film \u017Frv", u"Film b\u00e4ckup", u"_backup", u"backups", u"Film 2021",
                                 u"Serverless", u"hd264", u""}) {
        const bool matches = re.matches(text);
        if (matches)
            EXPECT_TRUE(gate.mayMatch(text)) << QString::fromUtf16(text).toStdString();
        // ASCII text with none of the words is the only case the gate rules out
        if (QStringView(text) == u"Film 2021" || QStringView(text) == u"Serverless" || QStringView(text) == u"hd264")
            EXPECT_FALSE(gate.mayMatch(text));
    }
}


// On random ASCII texts of gate words (in any case, a letter changed, digits glued on) and other
// words, the gate says yes exactly when one of the text's words is a gate word, or a numbered word
// followed by digits only.
TEST(EsWordGate, AnswersAsItsWordsOnRandomAsciiTexts)
{
    // These lists repeat the ones handed to the gate below and must be changed together, or the
    // reference answers for other words.
    const std::vector<std::u16string_view> words{u"backup", u"back", u"bkp", u"server", u"srv", u"h", u"h264",
                                                 u"4k", u"hd", u"x265", u"web_dl", u"a"};
    const std::vector<std::u16string_view> numbered{u"server", u"srv", u"h"};
    const EsWordGate gate({u"backup", u"back", u"bkp", u"server", u"srv", u"h", u"h264", u"4k", u"hd", u"x265",
                           u"web_dl", u"a"},
                          {u"server", u"srv", u"h"});
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    // Finds the words one at a time on a lower-case copy and compares each as a whole, which is
    // slow but easy to follow.
    const auto reference = [&](const QString &text) {
        const QString lower = text.toLower();
        for (qsizetype i = 0; i < lower.size();) {
            if (!isWordChar(lower[i])) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < lower.size() && isWordChar(lower[end]))
                ++end;
            // Points into the buffer of the lower-case copy, which stays unchanged while the view
            // is in use.
            const std::u16string_view word(reinterpret_cast<const char16_t *>(lower.utf16()) + i, size_t(end - i));
            if (std::find(words.begin(), words.end(), word) != words.end())
                return true;
            for (const std::u16string_view n : numbered) {
                // Needs at least one digit after the word: "server12" leaves "12" and passes,
                // "server1a" fails. The bare word was already found in the first list.
                if (word.size() > n.size() && word.substr(0, n.size()) == n
                    && std::all_of(word.begin() + qsizetype(n.size()), word.end(), [](char16_t d) { return d >= u'0' && d <= u'9'; }))
                    return true;
            }
            i = end;
        }
        return false;
    };
    // A fixed seed gives the same texts on each run, so a failing text comes up again.
    std::mt19937 rng(5);
    const QString letters = QStringLiteral("abcdehkprsvwx0123456789_");
    int yes = 0;
    for (int n = 0; n < 5000; ++n) {
        QString text;
        for (int w = int(rng() % 5); w > 0; --w) {
            QString word;
            if (rng() % 2) {
                word = QStringView(words[rng() % words.size()]).toString();
                // Swapping one letter makes near misses such as "backup" turned into "bacxup",
                // which a careless comparison would accept.
                if (rng() % 3 == 0)
                    word[qsizetype(rng() % quint32(word.size()))] = letters[qsizetype(rng() % quint32(letters.size()))];
                if (rng() % 4 == 0)
                    word += QString::number(rng() % 100);
            } else {
                for (int k = 1 + int(rng() % 7); k > 0; --k)
                    word += letters[qsizetype(rng() % quint32(letters.size()))];
            }
            for (QChar &c : word)
                c = rng() % 2 ? c.toUpper() : c;
            // A separator follows each word, so neighbours cannot grow together into a word nobody
            // meant.
            text += word + QString::fromLatin1(rng() % 3 ? " " : rng() % 2 ? "." : "-");
        }
        const bool expected = reference(text);
        yes += expected ? 1 : 0;
        EXPECT_EQ(gate.mayMatch(text), expected) << text.toStdString();
    }
    // both answers were really exercised
    EXPECT_GT(yes, 1000);
    // Of 5000 texts, between a fifth and four fifths have to be positive.
    EXPECT_LT(yes, 4000);
}

// The gate as it was written first (a lower-case copy of every word), kept to check the one-pass
// gate against: both must answer alike on any text.
bool wordGateByCopies(QStringView text, std::vector<std::u16string_view> words,
                      const std::vector<std::u16string_view> &numbered)
{
    // The binary search below needs sorted words. The list is taken by value, so the caller's
    // order stays as it was.
    std::sort(words.begin(), words.end());
    const auto wordChar = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    };
    // Reused for each word, so a view into it is good only until the next word is copied.
    char16_t lower[32];
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const char16_t c = text[i].unicode();
        // Outside ASCII the function does not try to decide and says yes, the answer that cannot
        // hide a match.
        if (c >= 0x80)
            return true;
        if (!wordChar(c)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && text[end].unicode() < 0x80 && wordChar(text[end].unicode()))
            ++end;
        if (end < n && text[end].unicode() >= 0x80)
            return true;
        const qsizetype len = end - i;
        // A longer word would not fit the buffer, and cutting it could turn it into a different
        // word, so the answer is yes. Exactly 32 characters still fit.
        if (len > 32)
            return true;
        for (qsizetype k = 0; k < len; ++k) {
            // Capitals lie 32 below their small letters in ASCII, so 'A' at 65 becomes 'a' at 97.
            const char16_t d = text[i + k].unicode();
            lower[k] = (d >= u'A' && d <= u'Z') ? char16_t(d + 32) : d;
        }
        const std::u16string_view word(lower, size_t(len));
        if (std::binary_search(words.begin(), words.end(), word))
            return true;
        for (const std::u16string_view w : numbered) {
            if (word.size() > w.size() && word.substr(0, w.size()) == w
                && std::all_of(word.begin() + qsizetype(w.size()), word.end(), [](char16_t d) { return d >= u'0' && d <= u'9'; }))
                return true;
        }
        // Goes on behind the whole word, so that a listed word inside a longer one, like "back" in
        // "xback", is not found.
        i = end;
    }
    return false;
}

TEST(EsWordGate, AnswersAsTheWordCopyingGateOnRandomTexts)
{
    // The gate below has to be given the same words, as both sides must answer from equal lists.
    const std::vector<std::u16string_view> words{u"backup", u"back", u"bkp", u"server", u"srv", u"h", u"h264",
                                                 u"4k", u"hd", u"x265", u"web_dl", u"a", u"secours", u"mirror"};
    const std::vector<std::u16string_view> numbered{u"server", u"srv", u"h"};
    const EsWordGate gate({u"backup", u"back", u"bkp", u"server", u"srv", u"h", u"h264", u"4k", u"hd", u"x265",
                           u"web_dl", u"a", u"secours", u"mirror"},
                          {u"server", u"srv", u"h"});
    // ASCII pieces most of the time, with accents, combining marks, right-to-left letters, lone
    // and paired surrogates, and words near and past the longest a gate copies
    const std::vector<QString> others{QStringLiteral("\u00e9"), QStringLiteral("e\u0301"), QStringLiteral("\u0627\u0644"),
                                      QStringLiteral("\u05d0"), QString(QChar(0xD83C)), QStringLiteral("\U0001F1EB"),
                                      QStringLiteral("\u017F"), QStringLiteral("\u00a0"), QStringLiteral("\u2003")};
    std::mt19937 rng(11);
    // Holds both letter cases, because the random words here are not re-cased afterwards as in the
    // test above.
    const QString letters = QStringLiteral("abcdehkprsvwxABHKSV0123456789_");
    const QString marks = QStringLiteral(" .-|()[]:/");
    int yes = 0;
    for (int n = 0; n < 20000; ++n) {
        QString text;
        for (int w = int(rng() % 6); w > 0; --w) {
            // Out of ten, four draws give a listed word and four a random run of word characters.
            // The other two add a non-ASCII piece one time in three and otherwise only the
            // separator.
            const quint32 kind = rng() % 10;
            if (kind < 4) {
                QString word = QStringView(words[rng() % words.size()]).toString();
                if (rng() % 2)
                    word = word.toUpper();
                if (rng() % 4 == 0)
                    word += QString::number(rng() % 1000);
                text += word;
            } else if (kind < 8) {
                // lengths around 32, the longest word the gate compares
                const int length = rng() % 5 == 0 ? 28 + int(rng() % 8) : 1 + int(rng() % 7);
                for (int k = 0; k < length; ++k)
                    text += letters[qsizetype(rng() % quint32(letters.size()))];
            } else if (rng() % 3 == 0) {
                // The piece made of "e" and a combining accent begins with an ASCII letter, so it
                // reaches the case of a word that runs into a non-ASCII character.
                text += others[rng() % others.size()];
            }
            text += marks[qsizetype(rng() % quint32(marks.size()))];
        }
        const bool expected = wordGateByCopies(text, words, numbered);
        yes += expected ? 1 : 0;
        // Stops at the first difference, so that one wrong rule does not print thousands of
        // failing texts.
        ASSERT_EQ(gate.mayMatch(text), expected) << text.toStdString();
    }
    // The bounds are a tenth and nine tenths of the 20000 texts; a change to the generator that
    // makes nearly every answer the same fails here.
    EXPECT_GT(yes, 2000);
    EXPECT_LT(yes, 18000);
}

}  // namespace

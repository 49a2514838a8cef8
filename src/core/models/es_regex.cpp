/*
 * Runs JavaScript-style patterns on PCRE2 over UTF-16 text. The constructor translates and
 * compiles a pattern once; each search then goes through matchRaw, which copies the offsets out of
 * a match buffer shared by the thread. Case-insensitive searches may run on an altered copy of the
 * same length, so callers point the result back at the original text. The word gate is a separate,
 * cheaper test that can rule out a match before a pattern is run.
 */
#include "es_regex.h"

// Has to stand before the include: it makes the plain pcre2 names mean the 16-bit functions, which
// fit the code units of a QString.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QByteArray>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

namespace tavoro {

namespace {

// Inner part of a character class equal to ECMAScript \s.
constexpr char16_t kEsRegexSpaceClass[] =
    u"\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}";

// Frees the buffer when its thread ends. It has room for kMaxGroups offset pairs: the whole match
// and 7 capture groups.
struct EsRegexMatchData {
    pcre2_match_data *data{nullptr};
    EsRegexMatchData() { data = pcre2_match_data_create(EsMatch::kMaxGroups, nullptr); }
    ~EsRegexMatchData() { pcre2_match_data_free(data); }
};

// The next match on the same thread overwrites this buffer, so results have to be copied out at
// once. Because matchRaw does so, a forEachMatch callback may run other patterns.
pcre2_match_data *esRegexThreadMatchData()
{
    // One per thread, reused by every pattern: matching allocates nothing.
    thread_local EsRegexMatchData md;
    return md.data;
}

}  // namespace

// Holds the same characters as kEsRegexSpaceClass; the two have to change together.
bool isEsWhiteSpace(char16_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

bool esGateWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

}  // namespace

namespace {

// A bit for each character a gate word may hold (lower-case letters, digits, underscore).
quint64 esGateCharBit(char16_t c)
{
    // Letters take bits 0 to 25, digits 26 to 35 and the underscore 36, so "b" is bit 1 and "7" is
    // bit 33. Other characters share bit 37.
    if (c >= u'a' && c <= u'z')
        return quint64(1) << (c - u'a');
    if (c >= u'0' && c <= u'9')
        return quint64(1) << (26 + c - u'0');
    if (c == u'_')
        return quint64(1) << 36;
    return quint64(1) << 37;
}

}  // namespace

// Keeps views, not copies, so the characters of the words have to outlive the gate; string
// literals do.
EsWordGate::EsWordGate(std::initializer_list<std::u16string_view> startWords,
                       std::initializer_list<std::u16string_view> numberedWords)
    : m_words(startWords), m_numbered(numberedWords)
{
    // mayMatch looks words up with a binary search, which needs this order.
    std::sort(m_words.begin(), m_words.end());
    for (const std::u16string_view word : m_words) {
        if (word.empty() || word.size() >= std::size(m_firstOfLength))
            continue;
        m_firstOfLength[word.size()] |= esGateCharBit(word.front());
        m_lastOfLength[word.size()] |= esGateCharBit(word.back());
    }
    // An empty numbered word stands for a bare number, which may start with any digit, so it sets
    // all the bits.
    for (const std::u16string_view word : m_numbered)
        m_numberedFirst |= word.empty() ? ~quint64(0) : esGateCharBit(word.front());
}

// With the start word "hd", the text "Kids HD" passes over "kids", as no gate word has length 4;
// "hd" fits by length, first and last character, is found by the search and gives true.
bool EsWordGate::mayMatch(QStringView text) const
{
    constexpr qsizetype kLongestWord = 32;
    const char16_t *chars = text.utf16();
    const qsizetype n = text.size();
    const auto lowerOf = [](char16_t d) { return (d >= u'A' && d <= u'Z') ? char16_t(d + 32) : d; };
    qsizetype i = 0;
    // one pass: a word is copied in lower case only when its length, first and last characters
    // fit a gate word, or its first one a numbered word
    while (i < n) {
        const char16_t c = chars[i];
        // case folding outside ASCII is left to the pattern
        if (c >= 0x80)
            return true;
        if (!esGateWordChar(c)) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && chars[end] < 0x80 && esGateWordChar(chars[end]))
            ++end;
        const qsizetype len = end - i;
        // a longer word might be a long numbered one
        if (len > kLongestWord)
            return true;
        // From here len is at most 32, which both the 33-entry tables and the buffer for the
        // lower-case copy rely on.
        const quint64 first = esGateCharBit(lowerOf(c));
        const bool mayBeWord = (m_firstOfLength[len] & first) && (m_lastOfLength[len] & esGateCharBit(lowerOf(chars[end - 1])));
        if (mayBeWord || (m_numberedFirst & first)) {
            char16_t lower[kLongestWord];
            for (qsizetype k = 0; k < len; ++k)
                lower[k] = lowerOf(chars[i + k]);
            const std::u16string_view word(lower, size_t(len));
            if (mayBeWord && std::binary_search(m_words.begin(), m_words.end(), word))
                return true;
            for (const std::u16string_view numbered : m_numbered) {
                // At least one digit has to follow: with the numbered word "s", "s01" counts and
                // "s" alone does not.
                if (word.size() <= numbered.size() || word.substr(0, numbered.size()) != numbered)
                    continue;
                const std::u16string_view digits = word.substr(numbered.size());
                if (std::all_of(digits.begin(), digits.end(), [](char16_t d) { return d >= u'0' && d <= u'9'; }))
                    return true;
            }
        }
        // a non-ASCII character right after the word is caught at the top of the loop
        i = end;
    }
    return false;
}

// The view points into the subject, which has to outlive it. A group that took no part gives a
// null view; its raw offsets may be -1 or 0, so they need the hasGroup test first.
QStringView EsMatch::view(int group) const
{
    if (!hasGroup(group))
        return {};
    return m_subject.mid(m_offsets[2 * group], m_offsets[2 * group + 1] - m_offsets[2 * group]);
}

struct EsRegex::Impl {
    pcre2_code *code{nullptr};
    bool jit{false};
};

QString EsRegex::translate(QStringView pattern)
{
    // ECMAScript vs PCRE2: \s is Unicode white space, $ is the very end, . excludes all line
    // terminators, \u{..} is spelled \x{..}, Script=X is the Script (not extensions) property.
    QString out;
    out.reserve(pattern.size() * 2);
    // Inside a class, a dot and a dollar sign are literal and pass through unchanged.
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar n = pattern[i + 1];
            if (n == u's') {
                // Within a class only the bare members are added, since a nested bracket would be
                // read as a literal.
                if (inClass)
                    out += QStringView(kEsRegexSpaceClass);
                else
                    out += u'[' + QString::fromUtf16(kEsRegexSpaceClass) + u']';
                ++i;
                continue;
            }
            if (n == u'u' && i + 2 < pattern.size() && pattern[i + 2] == u'{') {
                out += u"\\x";
                ++i;
                continue;
            }
            if ((n == u'p' || n == u'P') && pattern.mid(i + 2).startsWith(u"{Script=")) {
                out += u'\\';
                out += n;
                out += u"{sc:";
                // Moves to the equals sign, the tenth character of the prefix, so \p{Script=Latin}
                // becomes \p{sc:Latin}.
                i += 9;
                continue;
            }
            // Other escapes are copied as a pair, so an escaped dot, dollar sign or bracket is not
            // taken for a bare one below.
            out += c;
            out += n;
            ++i;
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
            out += c;
            continue;
        }
        if (c == u'[') {
            inClass = true;
            out += c;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'^') {
                out += u'^';
                ++i;
            }
            // a leading ] is a literal in PCRE2 but closes an empty class in ECMAScript
            if (i + 1 < pattern.size() && pattern[i + 1] == u']') {
                out += u"\\]";
                ++i;
            }
            continue;
        }
        if (c == u'$') {
            out += u"\\z";
            continue;
        }
        if (c == u'.') {
            out += u"[^\\n\\r\\x{2028}\\x{2029}]";
            continue;
        }
        out += c;
    }
    return out;
}

EsRegex::EsRegex(QStringView pattern, int flags)
    : d(new Impl), m_unicode(flags & Unicode), m_caseInsensitive(flags & CaseInsensitive)
{
    const QString translated = translate(pattern);
    // A QString can hold unpaired surrogates. The second option lets PCRE2 match around them
    // instead of refusing the whole text.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (flags & CaseInsensitive)
        options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    d->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.utf16()), translated.size(), options,
                            &error, &errorOffset, nullptr);
    if (!d->code) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(error, buffer, 256);
        std::fprintf(stderr, "EsRegex: cannot compile %s at %zu: %s\n", translated.toUtf8().constData(),
                     size_t(errorOffset),
                     QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer)).toUtf8().constData());
        std::abort();
    }
    // JIT compilation can fail, for instance on a platform without support; matchRaw then uses the
    // interpreter.
    d->jit = pcre2_jit_compile(d->code, PCRE2_JIT_COMPLETE) == 0;
}

EsRegex::~EsRegex()
{
    pcre2_code_free(d->code);
    delete d;
}

namespace {

// ECMAScript (non-Unicode mode) never folds U+017F and U+212A onto ASCII s and k, PCRE2 does;
// case-insensitive patterns match on a copy in which they are a non-letter, and report on the
// original. Null when the text holds neither.
QString esFoldedForCaseInsensitive(QStringView subject)
{
    qsizetype i = 0;
    while (i < subject.size() && subject[i].unicode() != 0x17F && subject[i].unicode() != 0x212A)
        ++i;
    if (i == subject.size())
        return {};
    // One code unit replaces one code unit, so offsets found in the copy hold for the original.
    QString storage = subject.toString();
    for (QChar &c : storage)
        if (c.unicode() == 0x17F || c.unicode() == 0x212A)
            c = QChar(0xFFFF);
    return storage;
}

}  // namespace

// Fills its cache from a const method without a lock, so one EsSubject must not be used by several
// threads at once. The separate flag is needed because a null m_folded is itself an answer: the
// text needs no copy.
QStringView EsSubject::folded() const
{
    if (!m_foldedKnown) {
        m_folded = esFoldedForCaseInsensitive(m_text);
        m_foldedKnown = true;
    }
    return m_folded.isNull() ? m_text : QStringView(m_folded);
}

// The returned view may point into storage, so the caller has to keep storage alive while
// matching.
QStringView EsRegex::prepareSubject(QStringView subject, QString &storage) const
{
    if (!m_caseInsensitive)
        return subject;
    storage = esFoldedForCaseInsensitive(subject);
    return storage.isNull() ? subject : QStringView(storage);
}

// Begin has to lie between 0 and the length of the text. The cut hides what stands before it, so
// \b and lookbehind see a text start there as well.
std::optional<EsMatch> EsRegex::matchFrom(const EsSubject &subject, qsizetype begin) const
{
    const QStringView text = subject.m_text.sliced(begin);
    const QStringView prepared = m_caseInsensitive ? subject.folded().sliced(begin) : text;
    auto m = matchRaw(prepared, 0);
    if (m)
        m->m_subject = text;
    return m;
}

// Unlike matchFrom, the text before from stays visible to the pattern, and the offsets count from
// the start of the subject.
std::optional<EsMatch> EsRegex::match(QStringView subject, qsizetype from) const
{
    QString storage;
    const QStringView prepared = prepareSubject(subject, storage);
    auto m = matchRaw(prepared, from);
    // The prepared view may point into storage, which ends with this call, so the match has to
    // refer to the caller's text.
    if (m)
        m->m_subject = subject;
    return m;
}

std::optional<EsMatch> EsRegex::matchRaw(QStringView subject, qsizetype from) const
{
    pcre2_match_data *md = esRegexThreadMatchData();
    // an empty view may have a null pointer, which PCRE2 refuses
    static const char16_t kEmpty[1] = {0};
    const auto *ptr = subject.isEmpty() ? reinterpret_cast<PCRE2_SPTR>(kEmpty)
                                        : reinterpret_cast<PCRE2_SPTR>(subject.utf16());
    // the JIT entry skips the per-call checks; invalid UTF-16 is handled by the compiled code
    const int rc = d->jit ? pcre2_jit_match(d->code, ptr, subject.size(), from, 0, md, nullptr)
                          : pcre2_match(d->code, ptr, subject.size(), from, 0, md, nullptr);
    // Negative means no match or an error. Zero means the match set more groups than the buffer
    // holds, so patterns here must keep to 7 capture groups.
    if (rc <= 0)
        return std::nullopt;
    EsMatch m;
    m.m_subject = subject;
    // This is one more than the highest group that took part, so later groups are not counted, and
    // hasGroup turns them down.
    m.m_groupCount = rc;
    const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(md);
    for (int i = 0; i < rc && i < EsMatch::kMaxGroups; ++i) {
        m.m_offsets[2 * i] = ov[2 * i] == PCRE2_UNSET ? -1 : qsizetype(ov[2 * i]);
        m.m_offsets[2 * i + 1] = ov[2 * i + 1] == PCRE2_UNSET ? -1 : qsizetype(ov[2 * i + 1]);
    }
    return m;
}

// An empty match has to move the search on by at least one, or forEachMatch would never end. An
// empty match at the end of the text gives size + 1, which stops that loop.
qsizetype EsRegex::nextSearchStart(const EsMatch &m, QStringView subject) const
{
    if (m.end() > m.start())
        return m.end();
    qsizetype pos = m.end() + 1;
    if (m_unicode && pos < subject.size() && subject[pos - 1].isHighSurrogate() && subject[pos].isLowSurrogate())
        ++pos;
    return pos;
}

// The replacement is inserted literally: "$1" stays "$1" rather than becoming a captured group.
QString EsRegex::replaceAll(QStringView subject, QStringView replacement) const
{
    return replaceAll(subject, [replacement](const EsMatch &) { return replacement.toString(); });
}

QString EsRegex::replaceFirst(QStringView subject, QStringView replacement) const
{
    // Without a match the result is an unchanged copy of the subject.
    const auto m = match(subject);
    if (!m)
        return subject.toString();
    QString out;
    out.reserve(subject.size() + replacement.size());
    out += subject.left(m->start());
    out += replacement;
    out += subject.mid(m->end());
    return out;
}

}  // namespace tavoro

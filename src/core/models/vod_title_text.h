#pragma once

// Small text tests and rewrites shared by the provider-title cleaning steps.

#include "es_regex.h"
#include "text_utils.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QSet>
#include <QVarLengthArray>

#include <utility>

namespace tavoro::vodtitle {

using textutil::collapseWhitespace;
using textutil::trimmed;

inline bool isVodSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == '.' || u == '_' || u == '-' || u == '|' || u == '/';
}

// Separators become blanks, white space collapses, and nothing is left.
inline bool isBlankAfterCleanup(QStringView s)
{
    for (const QChar c : s)
        if (!isVodSeparator(c) && !isEsWhiteSpace(c.unicode()))
            return false;
    return true;
}

inline QString replaceVodSeparatorsAndCollapse(QStringView s)
{
    return textutil::joinedWords(s, [](char16_t c) { return isVodSeparator(QChar(c)) || isEsWhiteSpace(c); });
}

inline int vodWordCount(QStringView s)
{
    int count = 0;
    qsizetype run = 0;
    for (const QChar c : s) {
        if (isEsWhiteSpace(c.unicode())) {
            if (run >= 2)
                ++count;
            run = 0;
        } else {
            ++run;
        }
    }
    if (run >= 2)
        ++count;
    return count;
}

// Tags in the order found. A hostile title can carry many different tags ("server 1",
// "server 2", ...), so past a few a set answers whether one is present.
class VodTagList {
public:
    // Appends the tag unless it is present.
    void add(const QString &tag)
    {
        if (!contains(tag))
            append(tag);
    }
    // Appends even a tag already present.
    void append(const QString &tag)
    {
        m_tags.append(tag);
        if (!m_seen.isEmpty())
            m_seen.insert(tag);
        else if (m_tags.size() > kListOnly)
            m_seen = QSet<QString>(m_tags.cbegin(), m_tags.cend());
    }
    bool contains(const QString &tag) const { return m_seen.isEmpty() ? m_tags.contains(tag) : m_seen.contains(tag); }
    bool isEmpty() const { return m_tags.isEmpty(); }
    QStringList take() { return std::move(m_tags); }

private:
    static constexpr qsizetype kListOnly = 16;
    QStringList m_tags;
    QSet<QString> m_seen;
};

inline bool isAllAsciiCase(QStringView word, bool upper)
{
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (upper ? (u < 'A' || u > 'Z') : (u < 'a' || u > 'z'))
            return false;
    }
    return true;
}

struct VodMatchSpan {
    qsizetype start;
    qsizetype end;
};

// Every match replaced by one blank, in one pass over positions found earlier.
using VodMatchSpans = QVarLengthArray<VodMatchSpan, 8>;

inline QString replaceVodSpansWithBlank(const QString &text, const VodMatchSpans &spans)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const VodMatchSpan &span : spans) {
        out += QStringView(text).mid(copied, span.start - copied);
        out += u' ';
        copied = span.end;
    }
    out += QStringView(text).mid(copied);
    return out;
}

inline bool vodContainsYearDigit(QStringView s)
{
    for (const QChar c : s)
        if (c == u'1' || c == u'2')
            return true;
    return false;
}

inline char16_t vodUnicodeBarReplacement(char16_t c)
{
    switch (c) {
    case u'▎': case u'▍': case u'▌': case u'▏': case u'│': case u'┃': case u'║':
        return u'|';
    default:
        return c;
    }
}

inline bool containsFlagCandidate(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() == 0xD83C)
            return true;
    return false;
}
}  // namespace tavoro::vodtitle

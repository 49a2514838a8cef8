/*
 * Strips and tests text by ECMAScript white space and plain ASCII ranges, independent of locale;
 * trimmed() returns a view into its input, so the caller's text has to outlive it.
 */
#include "text_utils.h"

#include "es_regex.h"

#include <limits>

namespace tavoro::textutil {

QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isEsWhiteSpace(s[b].unicode()))
        ++b;
    while (e > b && isEsWhiteSpace(s[e - 1].unicode()))
        --e;
    return s.mid(b, e - b);
}

QString collapseWhitespace(QStringView s)
{
    return joinedWords(s, isEsWhiteSpace);
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool containsAsciiLetter(QStringView s)
{
    for (const QChar c : s)
        if (isAsciiLetter(c))
            return true;
    return false;
}

bool parseDecimalInt(QStringView s, qint64 *out)
{
    const QStringView t = trimmed(s);
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        i = 1;
    }
    if (i >= t.size())
        return false;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < '0' || c > '9')
            return false;
        // Tests before multiplying, since signed overflow is undefined: at 922337203685477580 a
        // next digit 7 still fits and 8 is refused. The magnitude is built positive and negated
        // last, and *out is written on success alone.
        if (value > (std::numeric_limits<qint64>::max() - (c - '0')) / 10)
            return false;
        value = value * 10 + (c - '0');
    }
    *out = negative ? -value : value;
    return true;
}

}  // namespace tavoro::textutil

#pragma once

// Small text helpers with JavaScript meaning (white space, trimming, upper/lower case)
// shared by the title algorithms.

#include <QString>
#include <QStringView>

namespace tavoro::textutil {

// String.prototype.trim: removes ECMAScript white space and line terminators.
QStringView trimmed(QStringView s);
inline QString trimmedString(QStringView s) { return trimmed(s).toString(); }

// Every run of white space becomes one blank, then trimmed.
QString collapseWhitespace(QStringView s);

// The words between runs of breaks (characters `isBreak` picks), one blank between them.
template<typename IsBreak>
QString joinedWords(QStringView s, IsBreak isBreak)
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

bool isAsciiLetter(QChar c);
bool containsAsciiLetter(QStringView s);

// First whole decimal integer (optional sign) of the trimmed text, JavaScript parseInt-free:
// the whole trimmed text must be digits.
bool parseDecimalInt(QStringView s, qint64 *out);

}  // namespace tavoro::textutil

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

// A text of at most `room` characters that `write` puts down through a pointer and ends by
// returning the end of what it wrote: the same string, with the same reserved block, as
// appending them one by one to a string reserved for `room`, without a check per character.
template<typename Write>
QString writtenText(qsizetype room, Write write)
{
    QString out;
    out.reserve(room);
    if (room <= 0)
        return out;
    out.resize(room);  // within the reserved block: not moved, not grown
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *const end = write(begin);
    out.resize(end - begin);
    return out;
}

// The words between runs of breaks (characters `isBreak` picks), one blank between them.
template<typename IsBreak>
QString joinedWords(QStringView s, IsBreak isBreak)
{
    return writtenText(s.size(), [s, &isBreak](char16_t *const begin) {
        char16_t *o = begin;
        bool pendingBlank = false;
        for (const QChar c : s) {
            if (isBreak(c.unicode())) {
                pendingBlank = true;
                continue;
            }
            if (pendingBlank && o != begin)
                *o++ = u' ';
            pendingBlank = false;
            *o++ = c.unicode();
        }
        return o;
    });
}

bool isAsciiLetter(QChar c);
bool containsAsciiLetter(QStringView s);

// First whole decimal integer (optional sign) of the trimmed text, JavaScript parseInt-free:
// the whole trimmed text must be digits.
bool parseDecimalInt(QStringView s, qint64 *out);

}  // namespace tavoro::textutil

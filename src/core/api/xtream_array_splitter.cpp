/*
 * Finds top-level objects by walking the bytes once and keeping the scan state in members, so a
 * chunk may end anywhere, even inside a string or an escape. add() skips leading blanks and the
 * optional mark until it meets the opening bracket, then gives the rest to addInArray. An object
 * that lies within one chunk reaches the sink as a view into that chunk; one cut by a chunk end is
 * gathered in m_carry and handed over from there. entryStarts keeps the bookkeeping for commas and
 * for entries that are not objects.
 */
#include "xtream_array_splitter.h"

#include "framework/json_text_scan.h"
#include "xtream_errors.h"

namespace tavoro {

namespace {

constexpr unsigned char splitterMark[3] = {0xEF, 0xBB, 0xBF};

inline bool splitterBlank(char b)
{
    return b == ' ' || b == '\n' || b == '\r' || b == '\t';
}

} // namespace

void XtreamArraySplitter::add(QByteArrayView chunk)
{
    if (!m_accepting || chunk.isEmpty())
        return;
    const char *p = chunk.data();
    const qsizetype n = chunk.size();
    qsizetype i = 0;
    if (!m_started) {
        for (; i < n; ++i) {
            const auto b = static_cast<unsigned char>(p[i]);
            // The matching progress is kept between calls, so the mark may be split across chunks.
            // The first byte that does not fit closes it for good and is then itself tested as a
            // blank or the bracket.
            if (m_markOpen && m_markMatched < 3 && b == splitterMark[m_markMatched]) {
                ++m_markMatched;
                continue;
            }
            m_markOpen = false;
            if (splitterBlank(char(b)))
                continue;
            if (b != '[') {
                m_accepting = false;
                return;
            }
            m_started = true;
            ++i;
            break;
        }
        if (!m_started)
            return;
    }
    addInArray(p, n, i);
}

// In [{}{}] the second opening brace finds m_inEntry still set, since no comma has cleared it, and
// so records a misplaced comma.
void XtreamArraySplitter::entryStarts(bool object)
{
    // a new entry without a comma since the last one
    if (m_inEntry || (m_sawEntry && !m_afterComma))
        m_misplacedComma = true;
    if (!object)
        ++m_otherEntries;
    m_sawEntry = true;
    m_afterComma = false;
    m_inEntry = true;
    m_entryClosed = false;
}

void XtreamArraySplitter::addInArray(const char *p, qsizetype n, qsizetype from)
{
    // where the object being read began in this chunk (0 when it continues a carried one)
    qsizetype objectStart = m_carrying ? 0 : -1;
    for (qsizetype i = from; i < n; ++i) {
        const char b = p[i];
        if (m_ended) {
            if (!splitterBlank(b))
                throw XtreamJsonFormatError("FormatException: Data after the JSON array");
            continue;
        }
        if (m_inString) {
            if (m_escape) {
                m_escape = false;
                continue;
            }
            // Jumps over plain text; when neither a quote nor a backslash is left, i becomes n and
            // m_inString stays set for the next chunk.
            i = fw::jsonTextQuoteOrEscape(p + i, p + n) - p;
            if (i == n)
                break;
            if (p[i] == '\\') {
                m_escape = true;
            } else {
                m_inString = false;
                if (m_depth == 0)
                    m_entryClosed = true;
            }
            continue;
        }
        switch (b) {
        case '"':
            m_inString = true;
            if (m_depth == 0)
                entryStarts(false);
            break;
        case '{':
        case '[':
            if (m_depth == 0) {
                if (b == '{')
                    objectStart = i;
                entryStarts(b == '{');
            }
            ++m_depth;
            break;
        case '}':
        case ']':
            if (m_depth == 0) {
                if (b == '}')
                    throw XtreamJsonFormatError("FormatException: Unbalanced JSON array");
                if (m_afterComma)
                    m_misplacedComma = true;
                m_ended = true;
                break;
            }
            if (--m_depth > 0)
                break;
            m_entryClosed = true;
            if (objectStart >= 0) {
                if (m_carrying) {
                    m_carry.append(p, i + 1);
                    m_carrying = false;
                    m_sink(m_carry);
                    m_carry.clear();
                } else {
                    m_sink(QByteArrayView(p + objectStart, i + 1 - objectStart));
                }
                objectStart = -1;
            }
            break;
        case ',':
            if (m_depth == 0) {
                if (!m_inEntry)
                    m_misplacedComma = true;
                m_inEntry = false;
                m_afterComma = true;
            }
            break;
        default:
            // In [12] the 1 starts an entry and the 2 does not, because that entry is open and not
            // yet closed.
            if (m_depth == 0 && !splitterBlank(b) && (!m_inEntry || m_entryClosed))
                entryStarts(false);
            break;
        }
    }
    // The rest is copied now, as p belongs to the caller. With [{"a" and then :1}] the carry holds
    // {"a" and the sink gets {"a":1} once.
    if (objectStart >= 0) {
        if (m_carrying) {
            m_carry.append(p, n);
        } else {
            m_carry = QByteArray(p + objectStart, n - objectStart);
            m_carrying = true;
        }
    }
}

} // namespace tavoro

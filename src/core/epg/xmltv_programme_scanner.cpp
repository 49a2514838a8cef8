/*
 * Picks programmes out of an XMLTV guide that arrives as byte chunks, searching for tags directly
 * instead of building an XML tree. add() joins each chunk to the bytes carried over and scan()
 * cuts out the whole programme elements, returning the offset from which bytes are still needed.
 * element() reads the times and the channel, asks the filter, and only then decodes the title and
 * description. finish() hands over what was kept and says whether the guide's end was seen after
 * its last programme. Views into the chunk or the carry live only during one scan, so whatever
 * outlasts it is copied.
 */
#include "xmltv_programme_scanner.h"

#include <QStringDecoder>
#include <QTimeZone>

#include <cstring>

namespace tavoro {

namespace {

constexpr QByteArrayView scanOpen("<programme");
constexpr QByteArrayView scanClose("</programme>");
constexpr QByteArrayView scanGuideEnd("</tv>");

qsizetype scanFind(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    // A start at or past the end is a plain miss, so callers may pass the position after a hit
    // without checking it. Hits are offsets from the start of `text`, not from `from`.
    if (from < 0 || from >= text.size())
        return -1;
    const void *hit = ::memmem(text.data() + from, size_t(text.size() - from), needle.data(), size_t(needle.size()));
    return hit ? static_cast<const char *>(hit) - text.data() : -1;
}

qsizetype scanFindChar(QByteArrayView text, char c, qsizetype from)
{
    if (from < 0 || from >= text.size())
        return -1;
    const void *hit = ::memchr(text.data() + from, c, size_t(text.size() - from));
    return hit ? static_cast<const char *>(hit) - text.data() : -1;
}

bool scanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool scanDigit(char c)
{
    return c >= '0' && c <= '9';
}

int scanNumber(const char *p, int digits)
{
    // The caller has already checked that all these bytes are digits.
    int n = 0;
    for (int i = 0; i < digits; ++i)
        n = n * 10 + (p[i] - '0');
    return n;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
qint64 scanDaysFromCivil(qint64 y, int m, int d)
{
    // Years are counted from March, which puts the leap day last, so January and February belong
    // to the year before. For 1970-01-01 this gives year 1969, era 4, year of era 369 and day of
    // year 306; 584388 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, which keeps `yoe`
    // within 0..399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Character and the basic named references of one text; anything else stays as written.
void scanDecodeReferencesInto(QStringView text, QString &out)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(u'&', i);
        if (amp < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, amp - i);
        qsizetype j = amp + 1;
        bool numeric = j < text.size() && text.at(j) == u'#';
        bool hex = false;
        if (numeric) {
            ++j;
            hex = j < text.size() && (text.at(j) == u'x' || text.at(j) == u'X');
            if (hex)
                ++j;
        }
        const qsizetype nameStart = j;
        while (j < text.size()) {
            const QChar c = text.at(j);
            // Hex letters are let through in decimal references too; "&#1a;" then fails in toUInt
            // and stays as written.
            const bool ok = numeric ? (c.isDigit() && c.unicode() < 128) || (c.unicode() < 128 && QStringLiteral("abcdefABCDEF").contains(c))
                                    : (c.unicode() < 128 && c.isLetter());
            if (!ok)
                break;
            ++j;
        }
        // Without a name and a closing semicolon this is a bare ampersand. Only that character is
        // written and the search resumes right after it, so "a & b &lt; c" still has its later
        // reference decoded.
        if (j == nameStart || j >= text.size() || text.at(j) != u';') {
            out += u'&';
            i = amp + 1;
            continue;
        }
        const QStringView name = text.mid(nameStart, j - nameStart);
        const QStringView whole = text.mid(amp, j + 1 - amp);
        QString replacement;
        bool replaced = false;
        if (numeric) {
            bool ok = false;
            const uint code = name.toUInt(&ok, hex ? 16 : 10);
            if (ok && code <= 0x10FFFF) {
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                // Below 0x10000 the code is one UTF-16 unit and is stored directly; above that,
                // fromUcs4 has made a surrogate pair.
                if (code < 0x10000)
                    replacement = QString(QChar(char16_t(code)));
                replaced = true;
            }
        } else if (name == u"amp") {
            replacement = QStringLiteral("&"), replaced = true;
        } else if (name == u"lt") {
            replacement = QStringLiteral("<"), replaced = true;
        } else if (name == u"gt") {
            replacement = QStringLiteral(">"), replaced = true;
        } else if (name == u"quot") {
            replacement = QStringLiteral("\""), replaced = true;
        } else if (name == u"apos") {
            replacement = QStringLiteral("'"), replaced = true;
        } else if (name == u"nbsp") {
            replacement = QStringLiteral(" "), replaced = true;
        }
        out += replaced ? QStringView(replacement) : whole;
        // Going on behind the semicolon means a replacement is not decoded again: "&amp;lt;"
        // becomes "&lt;", not "<".
        i = j + 1;
    }
}

QString scanDecodeReferences(const QString &text)
{
    QString out;
    out.reserve(text.size());
    scanDecodeReferencesInto(text, out);
    return out;
}

} // namespace

std::optional<QDateTime> parseXmltvTime(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && scanSpace(text.at(i)))
        ++i;
    const char *p = text.data() + i;
    const qsizetype left = text.size() - i;
    // Year, month, day, hour and minute are required, which makes 12 digits; seconds and the
    // offset may be absent.
    if (left < 12)
        return std::nullopt;
    for (int k = 0; k < 12; ++k)
        if (!scanDigit(p[k]))
            return std::nullopt;
    qsizetype at = 12;
    int seconds = 0;
    if (left >= 14 && scanDigit(p[12]) && scanDigit(p[13])) {
        seconds = scanNumber(p + 12, 2);
        at = 14;
    }
    // out-of-range fields roll over, as calendar arithmetic does: month 13 is January of the
    // next year, day 0 the last day of the month before
    qint64 year = scanNumber(p, 4);
    qint64 month = scanNumber(p + 4, 2) - 1;
    // Here month counts from 0. Month 13 arrives as 12 and adds a year, giving January; month 00
    // arrives as -1 and takes one off, giving December.
    year += month >= 0 ? month / 12 : (month - 11) / 12;
    month = ((month % 12) + 12) % 12 + 1;
    // The day is added to the first of the month as a plain count, so 31 April comes out as 1 May.
    qint64 secs = (scanDaysFromCivil(year, int(month), 1) + scanNumber(p + 6, 2) - 1) * 86400 +
                  qint64(scanNumber(p + 8, 2)) * 3600 + qint64(scanNumber(p + 10, 2)) * 60 + seconds;
    while (at < left && scanSpace(p[at]))
        ++at;
    // An offset is a sign and four digits. Without one the time is taken as UTC.
    if (at + 5 <= left && (p[at] == '+' || p[at] == '-') && scanDigit(p[at + 1]) && scanDigit(p[at + 2])
        && scanDigit(p[at + 3]) && scanDigit(p[at + 4])) {
        const qint64 minutes = qint64(scanNumber(p + at + 1, 2)) * 60 + scanNumber(p + at + 3, 2);
        // The offset is how far local time runs ahead of UTC, so it is subtracted: 12:00 +0200 is
        // 10:00 UTC.
        secs -= (p[at] == '-' ? -1 : 1) * minutes * 60;
    }
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
    if (!utc.isValid())
        return std::nullopt;
    return utc;
}

namespace {

// The raw bytes inside the first `name` element of a body; none when it is missing, empty
// ("<name/>") or never closed.
std::optional<QByteArrayView> scanElementInner(QByteArrayView body, QByteArrayView name)
{
    // "<name" and "</name>" without allocating for the short names asked for per programme
    char small[2][40];
    QByteArray large[2];
    QByteArrayView open, close;
    // A name of 32 bytes needs at most 35 with "</" and ">", which fits the 40 of each buffer. A
    // higher limit needs larger buffers.
    if (name.size() <= 32) {
        small[0][0] = '<';
        std::memcpy(small[0] + 1, name.data(), size_t(name.size()));
        open = QByteArrayView(small[0], name.size() + 1);
        small[1][0] = '<';
        small[1][1] = '/';
        std::memcpy(small[1] + 2, name.data(), size_t(name.size()));
        small[1][name.size() + 2] = '>';
        close = QByteArrayView(small[1], name.size() + 3);
    } else {
        large[0] = "<" + name.toByteArray();
        large[1] = "</" + name.toByteArray() + ">";
        open = large[0];
        close = large[1];
    }
    // `open` has no ">", so a tag carrying attributes is found too; the search for ">" then steps
    // over them.
    const qsizetype a = scanFind(body, open, 0);
    if (a < 0)
        return std::nullopt;
    const qsizetype b = scanFindChar(body, '>', a + open.size());
    if (b < 0 || body.at(b - 1) == '/')
        return std::nullopt;
    const qsizetype c = scanFind(body, close, b + 1);
    if (c < 0)
        return std::nullopt;
    // The result points into `body` and is valid only as long as those bytes are.
    return body.sliced(b + 1, c - b - 1);
}

// Drops QString::trimmed()'s white space from both ends of out[from..].
void scanTrimFrom(QString &out, qsizetype from)
{
    const QChar *d = out.constData();
    qsizetype b = from, e = out.size();
    while (b < e && d[b].isSpace())
        ++b;
    while (e > b && d[e - 1].isSpace())
        --e;
    // The end is cut first so the removal at the front has less to move. Text before `from` is
    // untouched, and if all the rest is white space nothing of it remains.
    out.truncate(e);
    if (b > from)
        out.remove(from, b - from);
}

// Appends xmltvElementText(body, name) to `out`, decoding straight into out's buffer: a
// programme's text is made with one allocation, not one per element and join.
void scanAppendElementText(QString &out, const std::optional<QByteArrayView> &raw, QString &scratch)
{
    if (!raw)
        return;
    // What stands before `from` belongs to an earlier element and must survive every step below.
    const qsizetype from = out.size();
    // UTF-8 never takes fewer bytes than UTF-16 takes chars; the decoder is stateless and
    // drops a leading byte order mark, as QString::fromUtf8 does
    out.resize(from + raw->size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *end = decoder.appendToBuffer(out.data() + from, *raw);
    out.truncate(end - out.constData());
    scanTrimFrom(out, from);
    const QStringView inner = QStringView(out).sliced(from);
    // The 12 is the length of both CDATA markers, 9 and 3, so an empty section gives empty text.
    // References inside CDATA are literal, hence the return before any decoding.
    if (inner.startsWith(QLatin1String("<![CDATA[")) && inner.endsWith(QLatin1String("]]>")) && inner.size() >= 12) {
        out.truncate(out.size() - 3);
        out.remove(from, 9);
        scanTrimFrom(out, from);
        return;
    }
    if (!inner.contains(u'&'))
        return;
    // `inner` is a view into `out`, so its text has to be copied away before `out` is cut and
    // rewritten. The caller's scratch string is reused to spare an allocation per element.
    scratch.truncate(0);
    scratch += inner;
    out.truncate(from);
    scanDecodeReferencesInto(scratch, out); // never longer than what it decodes
}

} // namespace

// Follows the same trimming, CDATA and reference rules as scanAppendElementText, so a change to
// one belongs in the other. A missing element gives a null string.
QString xmltvElementText(QByteArrayView body, QByteArrayView name)
{
    const auto raw = scanElementInner(body, name);
    if (!raw)
        return {};
    const QString inner = QString::fromUtf8(*raw).trimmed();
    if (inner.startsWith(QLatin1String("<![CDATA[")) && inner.endsWith(QLatin1String("]]>")) && inner.size() >= 12)
        return inner.mid(9, inner.size() - 12).trimmed();
    if (!inner.contains(u'&'))
        return inner;
    return scanDecodeReferences(inner);
}

// The filter must not be null: element() calls it without checking.
XmltvProgrammeScanner::XmltvProgrammeScanner(std::shared_ptr<const XmltvProgrammeFilter> filter)
    : m_filter(std::move(filter))
{
    // kept across chunks so the carry never goes back to the allocator
    m_carry.reserve(256 * 1024);
}

void XmltvProgrammeScanner::add(QByteArrayView chunk)
{
    if (m_carry.isEmpty()) {
        // With nothing carried over, the chunk is scanned where it lies and only its unfinished
        // tail is copied.
        const qsizetype from = scan(chunk);
        m_carry.append(chunk.data() + from, chunk.size() - from);
        return;
    }
    m_carry.append(chunk.data(), chunk.size());
    const qsizetype from = scan(m_carry);
    // The carry may shrink only after the scan, because the views used there point into it.
    m_carry.remove(0, from);
}

XmltvGuideRead XmltvProgrammeScanner::finish()
{
    XmltvGuideRead read;
    read.programmes = std::move(m_programmes);
    // Bytes still in the carry are dropped, so a guide cut off inside an element or before its
    // closing tag is reported as incomplete, with the programmes read so far.
    read.complete = m_sawProgramme && m_sawEnd;
    m_carry.clear();
    return read;
}

qsizetype XmltvProgrammeScanner::scan(QByteArrayView text)
{
    qsizetype pos = 0;
    while (true) {
        const qsizetype c = scanFind(text, scanOpen, pos);
        if (c < 0)
            break;
        // the text before an element is looked at now, whether or not the element is whole yet
        if (scanFind(text.first(c), scanGuideEnd, pos) >= 0)
            m_sawEnd = true;
        const qsizetype d = scanFindChar(text, '>', c + scanOpen.size());
        // A self-closing programme has no body to wait for. It still goes to element(), with empty
        // text.
        const bool selfClosing = d > 0 && text.at(d - 1) == '/';
        const qsizetype e = d < 0 || selfClosing ? -1 : scanFind(text, scanClose, d + 1);
        if (d < 0 || (!selfClosing && e < 0)) {
            // Returning the element's start makes it the head of the carry, to be found again when
            // more bytes arrive. The size limit keeps an element that never closes from growing
            // the carry without end.
            if (text.size() - c <= xmltv_scan::maxElementBytes)
                return c; // waits for the next chunk
            // an element that never closes: given up, the scan goes on after its start
            ++m_skipped;
            pos = c + scanOpen.size();
            continue;
        }
        // only an end after the last programme closes the guide; where an earlier one was
        // seen must not depend on how the bytes were cut
        m_sawProgramme = true;
        m_sawEnd = false;
        const QByteArrayView attributes = text.sliced(c + scanOpen.size(), d - c - scanOpen.size());
        const QByteArrayView body = selfClosing ? QByteArrayView() : text.sliced(d + 1, e - d - 1);
        pos = selfClosing ? d + 1 : e + scanClose.size();
        element(attributes, body);
    }
    if (scanFind(text, scanGuideEnd, pos) >= 0)
        m_sawEnd = true;
    // The kept tail lets a marker split between chunks, such as "<progr" and "amme", be found next
    // time; this takes at least 9 bytes, one fewer than "<programme". Never going back before
    // `pos` keeps finished elements from being read twice.
    return std::max(pos, text.size() - xmltv_scan::tailKept);
}

void XmltvProgrammeScanner::element(QByteArrayView attributes, QByteArrayView body)
{
    QByteArrayView start, stop, channel;
    bool hasStart = false, hasStop = false, hasChannel = false;
    const char *p = attributes.data();
    const qsizetype n = attributes.size();
    // Names are looked for at each byte, and after a match the loop jumps to the closing quote. A
    // channel value containing "stop" is therefore not taken for an attribute. If a name occurs
    // twice, the last value wins.
    for (qsizetype i = 0; i < n; ++i) {
        QByteArrayView *target = nullptr;
        bool *has = nullptr;
        qsizetype j = i;
        if (n - i >= 5 && std::memcmp(p + i, "start", 5) == 0)
            target = &start, has = &hasStart, j = i + 5;
        else if (n - i >= 4 && std::memcmp(p + i, "stop", 4) == 0)
            target = &stop, has = &hasStop, j = i + 4;
        else if (n - i >= 7 && std::memcmp(p + i, "channel", 7) == 0)
            target = &channel, has = &hasChannel, j = i + 7;
        if (!target)
            continue;
        while (j < n && scanSpace(p[j]))
            ++j;
        if (j >= n || p[j] != '=')
            continue;
        ++j;
        while (j < n && scanSpace(p[j]))
            ++j;
        if (j >= n || (p[j] != '"' && p[j] != '\''))
            continue;
        const char quote = p[j];
        const void *close = std::memchr(p + j + 1, quote, size_t(n - j - 1));
        if (!close)
            continue;
        const qsizetype end = static_cast<const char *>(close) - p;
        *target = attributes.sliced(j + 1, end - j - 1);
        *has = true;
        i = end; // the loop's ++i steps past the closing quote
    }
    const auto startAt = hasStart ? parseXmltvTime(start) : std::nullopt;
    const auto stopAt = hasStop ? parseXmltvTime(stop) : std::nullopt;
    if (!startAt || !stopAt || !hasChannel)
        return;
    // a guide lists a channel's programmes together: its id is made once per run of them
    if (!m_hasChannel || channel != QByteArrayView(m_channelBytes)) {
        // The raw bytes are copied because `channel` points into text that is gone after the scan.
        // The flag tells "no channel yet" from an empty first channel.
        m_channelBytes = channel.toByteArray();
        m_channelId = QString::fromUtf8(channel).trimmed().toLower();
        m_hasChannel = true;
    }
    const QString &channelId = m_channelId;
    if (channelId.isEmpty())
        return;
    if (!m_filter->wants(channelId, *startAt, *stopAt))
        return;
    // the title, a space and the description, trimmed
    const auto title = scanElementInner(body, "title");
    // A missing title or description adds nothing, and the last trim removes the joining space, so
    // a title alone stays just the title.
    const auto desc = scanElementInner(body, "desc");
    QString text;
    text.reserve((title ? title->size() : 0) + 1 + (desc ? desc->size() : 0));
    scanAppendElementText(text, title, m_scratch);
    text += QLatin1Char(' ');
    scanAppendElementText(text, desc, m_scratch);
    scanTrimFrom(text, 0);
    // The reserve counted bytes, which can be far more than the characters made. For 300 bytes
    // giving 150 characters the slack of 150 exceeds 37 + 16, so the spare memory is released
    // before the filter gets the text.
    if (text.capacity() - text.size() > text.size() / 4 + 16)
        text.squeeze();
    if (auto programme = m_filter->keep(channelId, *startAt, *stopAt, text))
        m_programmes.append(std::move(*programme));
}

} // namespace tavoro

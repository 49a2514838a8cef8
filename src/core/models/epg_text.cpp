/*
 * Turns guide text and guide times from providers into display text, points in time and a progress
 * fraction. Text decoding never reports a failure: each check that rules out base64 hands back the
 * trimmed input. Time parsing tries a date of 14 digits first, then an epoch number, then ISO
 * text, and the order matters because the first two both consist of digits. Progress runs its
 * start and its end through that same parser, so the two may come in different forms.
 */
#include "epg_text.h"

#include <QTimeZone>

#include <algorithm>

#include "es_regex.h"
#include "text_utils.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>

namespace tavoro {

namespace {

bool isEpgBase64Shaped(QStringView s)
{
    static const EsRegex base64Shape(uR"(^[A-Za-z0-9+/]+=*$)");
    return base64Shape.matches(s);
}

}  // namespace

QString decodeEpgDisplayText(QStringView text)
{
    // Panels encode every guide title and description, so "Tg1" arrives as "VGcx" and "Kids" as
    // "S2lkcw=="; the text is taken as encoded whatever its length. A panel that sends plain text
    // anyway mostly shows through: bytes that are not UTF-8, or mostly control characters.
    const QStringView t = textutil::trimmed(text);
    // Padded base64 comes in groups of four characters, so text of another length stays as it is.
    if (t.isEmpty() || t.size() % 4 != 0 || !isEpgBase64Shaped(t))
        return t.toString();
    const auto decoded = QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return t.toString();
    // Stateless makes a sequence cut off at the end count as an error. Plain "News" has the base64
    // shape but decodes to the bytes 35 EC 2C, which are not UTF-8, so it stays "News".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asText = utf8.decode(*decoded);
    if (utf8.hasError())
        return t.toString();
    const QString result = textutil::trimmed(asText).toString();
    if (result.isEmpty())
        return t.toString();
    const auto control = std::count_if(result.cbegin(), result.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 32 && u != 9 && u != 10 && u != 13;
    });
    // One control character in 8 is 12.5 percent and brings back the input; one in 9 is about 11
    // percent and passes.
    if (control > 0.12 * result.size())
        return t.toString();
    return result;
}

std::optional<QString> decodeEpgDisplayTextNullable(QStringView text)
{
    const QString decoded = decodeEpgDisplayText(text);
    if (decoded.isEmpty())
        return std::nullopt;
    return decoded;
}

std::optional<QDateTime> parseEpgTimestamp(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString t = textutil::trimmedString(*text);
    if (t.isEmpty())
        return std::nullopt;
    // an XMLTV date ("20240301204500", optionally with " +0100"), UTC without an offset; as a
    // number it would read as epoch milliseconds centuries ahead
    if (t.size() >= 14 && std::all_of(t.begin(), t.begin() + 14, [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        const QStringView rest = QStringView(t).mid(14).trimmed();
        int offsetSeconds = 0;
        if (!rest.isEmpty()) {
            bool ok = false;
            const int hhmm = rest.mid(1).toInt(&ok);
            if (rest.size() != 5 || (rest[0] != u'+' && rest[0] != u'-') || !ok)
                return std::nullopt;
            // "-0530" gives hhmm 530, so 5 * 3600 + 30 * 60 = 19800 seconds, negated.
            offsetSeconds = (hhmm / 100 * 3600 + hhmm % 100 * 60) * (rest[0] == u'-' ? -1 : 1);
        }
        QDateTime dt = QDateTime::fromString(t.left(14), QStringLiteral("yyyyMMddHHmmss"));
        if (!dt.isValid())
            return std::nullopt;
        // Keeps the clock reading and changes only its zone, so it has to come before the
        // conversion to local time.
        dt.setTimeZone(QTimeZone(offsetSeconds));
        return dt.toLocalTime();
    }
    qint64 n = 0;
    if (textutil::parseDecimalInt(t, &n) && n > 0) {
        // 1700000000 is taken as seconds and 1700000000000 as milliseconds; as milliseconds the
        // limit itself falls in 1973.
        const qint64 ms = n <= 100000000000LL ? n * 1000 : n;
        const QDateTime dt = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
        if (!dt.isValid())
            return std::nullopt;
        return dt;
    }
    QString iso = t;
    const qsizetype blank = iso.indexOf(u' ');
    if (blank >= 0)
        iso[blank] = u'T';
    QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(iso, Qt::ISODate);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

std::optional<double> epgProgress(const std::optional<QString> &start, const std::optional<QString> &end,
                                  const QDateTime &now)
{
    const auto s = parseEpgTimestamp(start);
    const auto e = parseEpgTimestamp(end);
    if (!s || !e)
        return std::nullopt;
    const qint64 sm = s->toMSecsSinceEpoch();
    const qint64 em = e->toMSecsSinceEpoch();
    const qint64 nm = now.toMSecsSinceEpoch();
    // Both ends count as inside and give 0 and 1. An end that is not after the start is refused,
    // which also keeps the divisor above zero. From 20:00 to 21:00, 20:15 gives 900000 / 3600000 =
    // 0.25.
    if (em <= sm || nm < sm || nm > em)
        return std::nullopt;
    return double(nm - sm) / double(em - sm);
}

}  // namespace tavoro

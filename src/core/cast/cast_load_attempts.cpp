/*
 * Works out from the URL text alone what to offer a Cast receiver and in which order, and words
 * the receiver's refusals. castLoadAttempts classifies the URL as live or buffered, guesses a
 * content type, derives HLS and MP4 variants by swapping the extension, and places the original
 * URL before or after them. No request is made here, so a listed variant need not exist on the
 * server.
 */
#include "cast_load_attempts.h"
#include "cast_errors.h"

#include <QRegularExpression>
#include <QUrl>

namespace tavoro::cast {

namespace {
const QString kHls = QStringLiteral("application/x-mpegURL");

QString lowerPath(const QString &url)
{
    // A URL that does not parse is used whole, query included, so the ending tests then look at
    // the end of the full text.
    const QUrl parsed(url, QUrl::StrictMode);
    return (parsed.isValid() ? parsed.path() : url).toLower();
}

std::optional<QString> rewrite(const QString &url, const QRegularExpression &pattern, const QString &extension)
{
    const QRegularExpressionMatch m = pattern.match(url);
    if (!m.hasMatch())
        return std::nullopt;
    // Just the captured extension is replaced and the query behind it stays: a.mkv?t=1 becomes
    // a.m3u8?t=1.
    QString out = url;
    out.replace(m.capturedStart(1), m.capturedLength(1), extension);
    return out;
}
}  // namespace

QString castStreamTypeForUrl(const QString &url)
{
    // The markers are searched in the whole URL, so type=live in the query counts as much as a
    // /live/ path segment.
    const QString lower = url.toLower();
    const bool live = lower.contains(QLatin1String("/live/")) || lower.contains(QLatin1String("type=live"))
        || lower.contains(QLatin1String("/streaming/"));
    return live ? QStringLiteral("LIVE") : QStringLiteral("BUFFERED");
}

QString castGuessContentType(const QString &url)
{
    const QString path = lowerPath(url);
    static const std::pair<const char *, const char *> kTypes[] = {
        {".m3u8", "application/x-mpegURL"}, {".mpd", "application/dash+xml"}, {".mp4", "video/mp4"},
        {".webm", "video/webm"}, {".mkv", "video/x-matroska"}, {".ts", "video/mp2t"},
    };
    for (const auto &[ending, type] : kTypes) {
        if (path.endsWith(QLatin1String(ending)))
            return QString::fromLatin1(type);
    }
    // Endings outside the table, .avi among them, are offered as MP4.
    return QStringLiteral("video/mp4");
}

bool castPrefersCompatibilityVariant(const QString &url, const QString &contentType)
{
    // The .avi ending is tested on the path because its guessed type is video/mp4, which would not
    // give it away.
    const QString path = lowerPath(url);
    return contentType == QLatin1String("video/x-matroska") || contentType == QLatin1String("video/mp2t")
        || path.endsWith(QLatin1String(".avi")) || path.endsWith(QLatin1String(".webm"))
        || castStreamTypeForUrl(url) == QLatin1String("LIVE");
}

std::optional<QString> castRewriteToHls(const QString &url)
{
    static const QRegularExpression kPattern(QStringLiteral(R"((\.(?:ts|mp4|mkv|avi|webm))(?=\?|$))"),
                                             QRegularExpression::CaseInsensitiveOption);
    return rewrite(url, kPattern, QStringLiteral(".m3u8"));
}

std::optional<QString> castRewriteToMp4(const QString &url)
{
    static const QRegularExpression kPattern(QStringLiteral(R"((\.(?:mkv|avi|webm|ts))(?=\?|$))"),
                                             QRegularExpression::CaseInsensitiveOption);
    return rewrite(url, kPattern, QStringLiteral(".mp4"));
}

QList<CastLoadAttempt> castLoadAttempts(const QString &url)
{
    QList<CastLoadAttempt> out;
    auto add = [&out](CastLoadAttempt a) {
        // Equality covers the stream type too, so the same URL can be listed once as LIVE and once
        // as BUFFERED.
        if (!out.contains(a))
            out.append(std::move(a));
    };
    const QString s = castStreamTypeForUrl(url);
    const QString c = castGuessContentType(url);
    const CastLoadAttempt direct{url, c, s};
    const auto hls = castRewriteToHls(url);
    const auto mp4 = s == QLatin1String("BUFFERED") ? castRewriteToMp4(url) : std::nullopt;
    const bool compatibilityFirst = castPrefersCompatibilityVariant(url, c);
    // A buffered movie.mkv gives movie.m3u8, movie.mp4, movie.mkv; a buffered movie.mp4 gives
    // itself, then movie.m3u8.
    if (!compatibilityFirst)
        add(direct);
    if (hls)
        add({*hls, kHls, s});
    if (mp4)
        add({*mp4, QStringLiteral("video/mp4"), s});
    if (compatibilityFirst)
        add(direct);
    // A live URL gets a last try as buffered HLS: /live/1.ts yields 1.m3u8 LIVE, 1.ts LIVE, then
    // 1.m3u8 BUFFERED. Without a known extension the unchanged URL is relabelled as HLS.
    if (s == QLatin1String("LIVE") && c != kHls)
        add({hls.value_or(url), kHls, QStringLiteral("BUFFERED")});
    return out;
}

QString castDescribeIdleReason(const QString &reason)
{
    if (reason == QLatin1String("ERROR"))
        return castErrorMessage(CastError::playbackError);
    if (reason == QLatin1String("CANCELLED"))
        return castErrorMessage(CastError::cancelled);
    if (reason == QLatin1String("FINISHED"))
        return castErrorMessage(CastError::finished);
    return castErrorMessage(CastError::stoppedWithReason, reason);
}

QString castDescribeError(const QString &result)
{
    if (result == QLatin1String("timeout"))
        return castErrorMessage(CastError::noResponse);
    if (result.startsWith(QLatin1String("IDLE:")))
        return castDescribeIdleReason(result.mid(5));
    return castErrorMessage(CastError::rejected, result);
}

}  // namespace tavoro::cast

// The ladder of LOAD attempts for one stream: which URL variants and content types a Cast
// receiver is offered, in order, and how a receiver's refusal reads to the user.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tavoro::cast {

struct CastLoadAttempt {
    QString contentId;
    QString contentType;
    QString streamType;  // "LIVE" or "BUFFERED"
    bool transcoded{false};

    bool operator==(const CastLoadAttempt &) const = default;
};

QString castStreamTypeForUrl(const QString &url);
QString castGuessContentType(const QString &url);
bool castPrefersCompatibilityVariant(const QString &url, const QString &contentType);
std::optional<QString> castRewriteToHls(const QString &url);
std::optional<QString> castRewriteToMp4(const QString &url);
// The plain attempts (no transcode), without duplicates.
QList<CastLoadAttempt> castLoadAttempts(const QString &url);

QString castDescribeIdleReason(const QString &reason);
// For a load result: "timeout", "IDLE:<reason>" or the receiver's refusal.
QString castDescribeError(const QString &result);

}  // namespace tavoro::cast

// One crash-report event in the shape of a Sentry-compatible service, and the filters every
// event and breadcrumb passes before it leaves the device: benign noise dropped, every text
// scrubbed, environmental failures lowered to warnings, one line into the in-app log, and the
// desktop and route tags added (scrubbed too).
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <optional>

namespace tavoro {

struct CrashFrame {
    QString function;
    QString package;
    QString file;
    std::optional<int> line;
};

struct CrashException {
    QString type;
    QString value;
    QList<CrashFrame> frames; // oldest call first, as the service expects
};

struct CrashBreadcrumb {
    QString category;
    QString message;
    QVariantMap data;
};

struct CrashRequest {
    QString url;
    QString queryString;
    QHash<QString, QString> headers;
};

struct CrashEvent {
    QString eventId;                 // 32 hex digits
    qint64 timestampSecs{0};
    std::optional<QString> level;    // "fatal", "error", "warning", ...
    QString message;
    QString transaction;
    QList<CrashException> exceptions;
    QList<CrashBreadcrumb> breadcrumbs;
    std::optional<CrashRequest> request;
    QHash<QString, QString> tags;
    QVariantMap contexts;
    std::exception_ptr error;        // what the event was made from, when known (not serialised)

    QJsonObject toJson() const;
    static CrashEvent fromJson(const QJsonObject &json);
};

// The image cache's folder name and library label (harmless noise when its files vanish).
inline constexpr auto kImageCacheLabel = "libCachedImageData";

bool isBenignImageCacheNoise(const CrashEvent &event);
QHash<QString, QString> scrubTextMap(const QHash<QString, QString> &map);
QVariantMap scrubDataMap(const QVariantMap &map);
CrashBreadcrumb scrubBreadcrumb(const CrashBreadcrumb &breadcrumb);
CrashEvent scrubEvent(const CrashEvent &event);
CrashEvent classifySeverity(const CrashEvent &event);
// "[ERROR level] type: value" and up to 8 frames, the most recent first.
QString crashEventLogLine(const CrashEvent &event);

// The location of the latest navigation (path only), written by the router's redirect.
void setLastRoute(const QString &route);
QString lastRoute();

// Drops noise (none), else scrubs, classifies, logs the line into the in-app log, and tags
// with this run's route.
std::optional<CrashEvent> beforeSendCrashEvent(const CrashEvent &event);
// The same for an event of another run, tagged with the route that run recorded (may be empty).
std::optional<CrashEvent> beforeSendCrashEvent(const CrashEvent &event, const QString &route);
std::optional<CrashBreadcrumb> beforeBreadcrumb(const std::optional<CrashBreadcrumb> &breadcrumb);

QString newCrashEventId();

} // namespace tavoro

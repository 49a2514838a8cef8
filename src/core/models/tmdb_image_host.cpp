/*
 * Holds one process-wide image address and its host name behind a read-write lock; the setter
 * replaces both under the write lock, and the getters return copies taken under the read lock.
 */
#include "tmdb_image_host.h"

#include <QReadWriteLock>
#include <QUrl>

namespace tavoro {

namespace {

struct TmdbImageHostSetting {
    QReadWriteLock lock;
    QString baseUrl{QStringLiteral("https://image.tmdb.org")};
    QString hostName{QStringLiteral("image.tmdb.org")};
};

TmdbImageHostSetting &tmdbImageHostSetting()
{
    static TmdbImageHostSetting s;
    return s;
}

}  // namespace

QString tmdbImageBaseUrl()
{
    auto &s = tmdbImageHostSetting();
    QReadLocker locker(&s.lock);
    return s.baseUrl;
}

QString tmdbImageHostName()
{
    auto &s = tmdbImageHostSetting();
    QReadLocker locker(&s.lock);
    return s.hostName;
}

void setTmdbImageBaseUrl(const QString &baseUrl)
{
    auto &s = tmdbImageHostSetting();
    QWriteLocker locker(&s.lock);
    s.baseUrl = baseUrl.endsWith(u'/') ? baseUrl.chopped(1) : baseUrl;
    const QString host = QUrl(s.baseUrl).host();
    // An address without a scheme parses with no host, so its whole text stands in.
    s.hostName = host.isEmpty() ? s.baseUrl : host;
}

}  // namespace tavoro

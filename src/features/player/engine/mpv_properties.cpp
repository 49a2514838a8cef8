#include "mpv_properties.h"

#include <QStringList>
#include <QUrl>

namespace tavoro {

QByteArray mpvDemuxerLavfOptions(bool localFile)
{
    QStringList protocols{QStringLiteral("udp"), QStringLiteral("rtp"), QStringLiteral("tcp"), QStringLiteral("tls"),
                          QStringLiteral("data")};
    if (localFile)
        protocols << QStringLiteral("file");
    protocols << QStringLiteral("http") << QStringLiteral("https") << QStringLiteral("crypto");
    QStringList options{QStringLiteral("seg_max_retry=5"), QStringLiteral("strict=experimental")};
    if (localFile)
        options << QStringLiteral("allowed_extensions=ALL");
    options << QStringLiteral("protocol_whitelist=[") + protocols.join(QLatin1Char(',')) + QLatin1Char(']');
    return options.join(QLatin1Char(',')).toUtf8();
}

bool mpvUrlIsLocalFile(const QString &url)
{
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    // a bare path (or a drive letter) has no scheme of its own
    return scheme.isEmpty() || scheme.size() == 1 || scheme == QLatin1String("file");
}

} // namespace tavoro

/*
 * Writes the location that starts an item on another device. The kind picks the layout: live and
 * film locations are put together directly with component encoding, while seriesLocation collects
 * pairs and form-encodes them. The poster is trimmed once up front for all kinds.
 */
#include "remote_play_location.h"

#include "app_routes.h"
#include "player_locations.h"

namespace tavoro {

namespace {

QString seriesLocation(const RemotePlayItem &item, const QString &poster)
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("ext"), item.extension},
                                             {QStringLiteral("resume"), QString::number(item.resumeMs)}};
    // Presence decides here, not the value: a series id of 0 is still sent.
    if (item.seriesId)
        query.append({QStringLiteral("seriesId"), QString::number(*item.seriesId)});
    query.append({QStringLiteral("title"), item.title});
    query.append({QStringLiteral("poster"), poster});
    QStringList pairs;
    // An empty title becomes "title" without "=". A resume position of 0 is the text "0", not
    // empty, so it stays "resume=0".
    for (const auto &[name, value] : query)
        pairs.append(value.isEmpty() ? name : name + QLatin1Char('=') + encodeLocationForm(value));
    return playerLocation(u"series", QString::number(item.streamId)) + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

} // namespace

QString buildRemotePlayLocation(const RemotePlayItem &item)
{
    const QString poster = item.poster.trimmed();
    const QString id = QString::number(item.streamId);
    if (item.kind == u"live") {
        QString out = playerLocation(u"live", id) + QStringLiteral("?title=") + encodeLocationComponent(item.title)
                      + QStringLiteral("&ext=") + encodeLocationComponent(item.extension);
        if (item.pinLiveSource)
            out += QStringLiteral("&pinSource=1");
        // A poster of blanks is empty after trimming and is left out here; the film location below
        // keeps "&poster=" with nothing after it.
        if (!poster.isEmpty())
            out += QStringLiteral("&poster=") + encodeLocationComponent(poster);
        return out;
    }
    if (item.kind == u"series")
        return seriesLocation(item, poster);
    return playerLocation(u"movie", id) + QStringLiteral("?ext=") + encodeLocationComponent(item.extension)
           + QStringLiteral("&title=") + encodeLocationComponent(item.title) + QStringLiteral("&poster=")
           + encodeLocationComponent(poster) + QStringLiteral("&resume=") + QString::number(item.resumeMs);
}

} // namespace tavoro

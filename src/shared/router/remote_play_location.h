// The player location handed to another device of the account (send to TV); the receiving
// side checks it with isAcceptedRemotePlayLocation (app_redirect.h).
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

struct RemotePlayItem {
    // "live", "series"; anything else is a film
    QString kind;
    qint64 streamId{0};
    QString title;
    QString extension;
    QString poster;
    qint64 resumeMs{0};
    std::optional<qint64> seriesId;
    // the receiver keeps the source it is given instead of choosing its own
    bool pinLiveSource{false};
};

// "/player/live/<id>?title=&ext=[&pinSource=1][&poster=]",
// "/player/series/<id>?ext=&resume=[&seriesId=]&title&poster" (form-encoded, an empty value
// as the name alone), "/player/movie/<id>?ext=&title=&poster=&resume=". Every component is
// encoded, the extension too.
QString buildRemotePlayLocation(const RemotePlayItem &item);

} // namespace tavoro

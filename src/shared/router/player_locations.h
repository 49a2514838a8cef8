// The player locations of live channels and catch-up programmes, built in one place so every
// screen opens the player the same way, and the helpers around the standings value.
#pragma once

#include "core/models/stream_item.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavoro {

// Component encoding: everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX (UTF-8), blank as %20.
QString encodeLocationComponent(const QString &text);
// Form encoding: everything but A-Z a-z 0-9 - . _ ~ as %XX, blank as "+".
QString encodeLocationForm(const QString &text);

// A standings competition the player may carry and later send to the backend: a code of letters,
// digits and "-" (at most 32), or "cricket:" and such a code.
bool isStandingsCompetition(QStringView competition);
// "/player/live/<id>?title=...[&poster=...][&standingsCompetition=...]"; a competition that is not
// isStandingsCompetition is left out.
QString liveChannelPlayerLocation(const StreamItem &channel, const QString &standingsCompetition = {});
// "/player/catchup/<id>?title=&start=&stop=[&poster=][&resume=][&live=]" (times in epoch seconds)
QString catchupPlayerLocation(const QString &liveLocation, const QString &poster, const QDateTime &start, const QDateTime &stop,
                              qint64 streamId, const QString &title, qint64 resumeMs = 0);
// "cricket:" and the league; empty when the league is not a code of letters, digits and "-".
QString cricketStandingsCompetition(const QString &leagueId);
// The league after "cricket:", possibly empty; none for another value.
std::optional<QString> cricketLeagueOfStandings(const QString &standingsCompetition);
// The location with query "source" set to index (replacing one that is there).
QString liveLocationOnSource(const QString &location, int sourceIndex);

} // namespace tavoro

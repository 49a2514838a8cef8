// Catch-up: a past programme of a live channel played from the panel's archive as a chain of
// whole-minute requests on a timeline of its own, with format fallback, seeking inside or
// across requests, the live edge of a programme still on air, and the next programme.
#pragma once

#include "core/catchup/catchup_request.h"
#include "core/models/stream_item.h"
#include "player_session.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavoro {

class VodRecovery;

class CatchupController {
public:
    CatchupController(PlayerSession &session, const VodRecovery &vod) : m_session(session), m_vod(vod) {}
    CatchupController(const CatchupController &) = delete;
    CatchupController &operator=(const CatchupController &) = delete;

    // Opens the programme at resumeMs on its timeline; the player has been closed before.
    QCoro::Task<> open(std::optional<QString> posterUrl, qint64 resumeMs, QDateTime startsAt, QDateTime endsAt, qint64 streamId,
                       QString title);
    void end();
    // Another format or channel is left to try.
    bool hasFallback() const;
    // The player location that continues the playing item elsewhere (5 s back), or nothing
    // when no catch-up item plays; liveLocation is the current location's "live" value.
    std::optional<QString> handoffLocation(const std::optional<QString> &liveLocation) const;
    QCoro::Task<bool> reopenCurrent();
    // The next format or channel, until one opens or none is left.
    QCoro::Task<bool> tryNextSource();
    // The engine position to seek to, or none when the programme reopens elsewhere or cannot move.
    std::optional<PlaybackDuration> seek(const PlayerState &state, PlaybackDuration target);
    // At the end of a request: the next request or programme follows; true when one does.
    bool continueAtWindowEnd();

private:
    struct Session {
        qint64 streamId{0};
        QDateTime programmeStartsAt;
        QDateTime programmeEndsAt;
        QString title;
        std::optional<QString> posterUrl;
        CatchupPanelInfo panelInfo;
        QStringList formats;
        int formatIndex{0};
        QList<StreamItem> alternates;
        int alternateIndex{0};
        std::optional<CatchupRequest> request;
        int opensInFlight{0};
        bool noNextProgramme{false};

        qint64 timelineStartMs() const;
        qint64 programmeEndMs() const;
        qint64 timelineLengthMs() const;
    };

    QCoro::Task<QList<StreamItem>> alternates(qint64 streamId);
    // False when the open failed and recovery took it over.
    QCoro::Task<bool> openAt(qint64 positionMs);
    void openAtQuietly(qint64 positionMs);
    qint64 timelinePositionMs(const PlayerState &state) const;
    QCoro::Task<bool> tryFeed(std::shared_ptr<Session> session);
    qint64 windowFor(const Session &session, qint64 targetMs, qint64 currentMs) const;
    QCoro::Task<> continueWithNextProgramme(std::shared_ptr<Session> session, qint64 timelinePosMs);
    // Tells the bars which programme plays now.
    void publish();

    PlayerSession &m_session;
    const VodRecovery &m_vod;
    std::shared_ptr<Session> m_programme;
};

} // namespace tavoro

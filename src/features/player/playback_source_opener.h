// Opening one source of the playing item, for every start, switch and recovery: the engine it
// plays on (a fresh one, or catch-up's own), the published item, the engine's open within its
// limit, then the watchdogs and progress saving of what plays. After each wait the open checks
// that no newer open overtook it; an overtaken one disposes what it made and ends quietly.
#pragma once

#include "player_session.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

class LiveRecovery;
class PlaybackEngineStarter;
class PlaybackProgress;
class VodRecovery;

// Where an open starts playing: none for the beginning.
std::optional<PlaybackDuration> startAt(qint64 resumeMs);

// What an open asks of the player that owns the engine and counts the opens.
class SourceOpenHost {
public:
    virtual ~SourceOpenHost() = default;

    // Takes the next open's number.
    virtual int beginOpen() = 0;
    // A newer open started, the player is gone, or (with mine) the engine is no longer the session's.
    virtual bool overtaken(int generation, PlaybackEngine *mine) const = 0;
    // Stops the watchdogs and saving of the playing source before another opens.
    virtual void leaveSource() = 0;
    virtual void adoptEngine(PlaybackEngine *engine) = 0;
    virtual QCoro::Task<> disposeEngine(PlaybackEngine *engine) = 0;
    virtual QCoro::Task<> recordHistory(QString type, qint64 streamId, QString title, std::optional<QString> poster,
                                        QString ext, std::optional<qint64> seriesId) = 0;
};

class PlaybackSourceOpener {
public:
    PlaybackSourceOpener(PlayerSession &session, SourceOpenHost &host, PlaybackEngineStarter &starter, LiveRecovery &live,
                         VodRecovery &vod, PlaybackProgress &progress)
        : m_session(session), m_host(host), m_starter(starter), m_live(live), m_vod(vod), m_progress(progress)
    {
    }
    PlaybackSourceOpener(const PlaybackSourceOpener &) = delete;
    PlaybackSourceOpener &operator=(const PlaybackSourceOpener &) = delete;

    // False when the open failed and recovery took it over; an overtaken open counts as done.
    QCoro::Task<bool> openVod(VodSourceOpen open);
    // A failed open throws unless recoverOnOpenFailure lets live recovery take it over.
    QCoro::Task<> openLive(PlaybackSourceOption option, std::optional<QString> poster, int index,
                           QList<PlaybackSourceOption> options, QString title, bool recoverOnOpenFailure = true);

private:
    PlayerSession &m_session;
    SourceOpenHost &m_host;
    PlaybackEngineStarter &m_starter;
    LiveRecovery &m_live;
    VodRecovery &m_vod;
    PlaybackProgress &m_progress;
};

} // namespace tavoro

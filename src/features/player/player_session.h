// What the duties of the playing item (live recovery, on-demand recovery, catch-up, source
// lists, progress) ask of the player that owns them: the published item and its engine, the
// source openers, the cells, and the notice announced once a moved-to source shows a picture.
// The player implements it; tests of one duty implement it over a fake engine.
#pragma once

#include "engine/playback_types.h"
#include "framework/caught.h"
#include "framework/cells.h"
#include "player_cells.h"
#include "player_state.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro {

// A failure of an open that reaches the player screen ("Not connected", "Stream not found in
// playlist", "Unknown stream type: x", "Invalid offline path", ...).
class PlayerOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PlaybackEngine;

// How an on-demand source opens besides its option: catch-up keeps its engine and places the
// stream on the programme timeline.
struct VodOpenExtras {
    bool reuseEngine{false};
    std::optional<PlaybackDuration> timelineDuration;
    PlaybackDuration timelineOffset{0};
};

// One on-demand source to open, with the list it belongs to.
struct VodSourceOpen {
    PlaybackSourceOption option;
    std::optional<QString> poster;
    int index{0};
    QList<PlaybackSourceOption> options;
    QString title;
    QString type;
    qint64 resumeMs{0};
    std::optional<qint64> seriesId;
    VodOpenExtras extras;
};

class PlayerSession {
public:
    virtual ~PlayerSession() = default;

    // The published item; none when idle or once the player is gone.
    virtual const PlayerState *current() const = 0;
    virtual PlaybackEngine *engine() const = 0;
    virtual bool alive() const = 0;
    // Keeps the player, and with it its duties, alive across a wait.
    virtual std::shared_ptr<void> keepAlive() = 0;
    // Throws once the player is gone, as a read of a disposed cell does.
    virtual fw::ProviderContainer &cells() = 0;
    // Counts opens; each open of a source takes the next number.
    virtual int openGeneration() const = 0;
    virtual void publish(std::optional<PlayerState> state) = 0;
    virtual void reportFailure(const QString &message) = 0;

    // A live source, without recovery taking over a failed open: it throws instead.
    virtual QCoro::Task<> openLiveSource(PlaybackSourceOption option, std::optional<QString> poster, int index,
                                         QList<PlaybackSourceOption> options, QString title) = 0;
    // False when the open failed and recovery took it over.
    virtual QCoro::Task<bool> openVodSource(VodSourceOpen open) = 0;
    // Saves how far the item played, when worth saving.
    virtual QCoro::Task<> saveProgressNow(QString type, qint64 streamId) = 0;
    // The ranked sources of a film; empty when none are known.
    virtual QCoro::Task<QList<PlaybackSourceOption>> movieSourceOptions(QString ext, qint64 streamId) = 0;

    // The moved-to source is announced once it shows a picture, if the next open is its open.
    void expectSourceSwitchNotice(qint64 streamId, const SourceSwitchNotice &notice);
    void expectSourceSwitchNotice(const PlaybackSourceOption &option, int index, int total);
    void announcePendingSourceSwitch();
    // libmpv may report a failed load in the turn that accepted the open, before a duty began to
    // watch the engine: such an error reaches handle on the next turn, as if it had come then,
    // while the player lives and stillWatching() holds.
    void replayErrorSinceOpen(std::function<bool()> stillWatching, std::function<void(const QString &)> handle);

    bool isLive() const { return current() && current()->isLive(); }
    bool isVod() const { return current() && current()->isVod(); }
    bool isType(const QString &type) const { return current() && current()->type == type; }

private:
    struct PendingSourceSwitch {
        int generation{0};
        qint64 streamId{0};
        SourceSwitchNotice notice;
    };
    std::optional<PendingSourceSwitch> m_pendingSourceSwitch;
};

// Runs fn(args...) to its end without a waiter; what it throws ends it with a log line.
template<typename Fn>
void runQuietly(Fn fn)
{
    [](Fn f) -> QCoro::Task<> {
        try {
            co_await f();
        } catch (...) {
            fw::logCaught("tavoro.player", "a detached player step");
        }
    }(std::move(fn));
}

} // namespace tavoro

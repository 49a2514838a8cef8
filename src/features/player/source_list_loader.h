// The ranked candidate sources of a channel, film or series, filled into the playing state once
// the first picture is up so that catalogue work stays off the path to it.
#pragma once

#include "core/catalog/variant_order.h"
#include "core/models/catalog_profile_preferences.h"
#include "core/models/device_playback_caps.h"
#include "framework/cancel_token.h"
#include "player_session.h"

#include <memory>

namespace tavoro {

class XtreamService;

class SourceListLoader {
public:
    explicit SourceListLoader(PlayerSession &session) : m_session(session) {}
    SourceListLoader(const SourceListLoader &) = delete;
    SourceListLoader &operator=(const SourceListLoader &) = delete;

    QCoro::Task<QList<PlaybackSourceOption>> liveOptions(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId);
    QCoro::Task<QList<PlaybackSourceOption>> movieOptions(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId);
    // The address a playlist gives the item, if it lists it.
    QCoro::Task<std::optional<QString>> playlistAddress(qint64 streamId, std::optional<qint64> seriesId, QString type);
    // Each fills the list in once the item shows a picture, if it still plays.
    QCoro::Task<> populateLive(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId);
    QCoro::Task<> populateMovie(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId);
    QCoro::Task<> populateSeries(qint64 seriesId);
    // Ends the pauses of the background steps, so they do not sleep on with the player held.
    void endPauses() { std::exchange(m_pausesEnd, fw::CancelToken{}).cancel(); }

private:
    QCoro::Task<> waitForPlaybackStarted(QString type, qint64 id);
    QCoro::Task<std::optional<QList<PlaybackSourceOption>>> movieOptionsFromIndex(QString ext, std::shared_ptr<XtreamService> service,
                                                                                qint64 streamId, CatalogProfilePreferences prefs,
                                                                                DevicePlaybackCaps caps);

    PlayerSession &m_session;
    fw::CancelToken m_pausesEnd;
    // a channel opened after the first one of a live list looks its sources up
    LiveVariantLookup m_liveVariants;
};

} // namespace tavoro

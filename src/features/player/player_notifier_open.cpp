// Opening and switching items: the entry points for live channels, films, episodes, catch-up
// programmes and downloaded files; each source opens through the source opener.
#include "core/api/xtream_providers.h"

#include "framework/caught.h"
#include "core/history/watch_history_store.h"
#include "core/prefs/appearance_preferences.h"
#include "core/offline/offline_paths.h"
#include "core/prefs/offline_download_folder.h"
#include "core/prefs/refresh_preferences.h"
#include "core/storage/local_storage_provider.h"
#include "player_catalog.h"
#include "player_notifier.h"
#include "player_timing.h"
#include "core/prefs/playback_preferences.h"
#include "playback_source_options.h"
#include "within_time.h"

#include <QFileInfo>
#include <QUrl>

namespace tavoro {

using namespace playertiming;

namespace {

// Accepts a whole decimal number with spaces around it: " 42 " gives 42, while "42.ts" and an
// empty text give nullopt.
std::optional<qint64> parseId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// Searches all seasons for the episode and returns its container. An unknown episode, a blank
// container or a failed request gives nullopt, and the caller then keeps the extension it has.
QCoro::Task<std::optional<QString>> episodeExtension(std::shared_ptr<XtreamService> service, qint64 seriesId, QString episodeId)
{
    try {
        const SeriesInfo info = co_await service->getSeriesInfo(seriesId);
        for (const auto &season : info.seasons)
            for (const auto &episode : season.episodes)
                if (episodeIdsMatch(episode.id, episodeId)) {
                    const QString ext = episode.containerExtension.value_or(QString()).trimmed();
                    co_return ext.isEmpty() ? std::nullopt : std::optional<QString>(ext);
                }
    } catch (...) {
        fw::logCaught("tavoro.player", "reading an episode's container");
    }
    co_return std::nullopt;
}

} // namespace

// Common entry for streamed items. It clears away the previous item, holds the connection, then
// branches by kind of service and by type. Failures before playback are thrown as PlayerOpenError,
// while an unmounted notifier just returns.
QCoro::Task<> PlayerNotifier::openStream(QString type, QString streamIdText, QString title, QString ext,
                                         std::optional<QString> posterUrl, qint64 resumeMs, OpenStreamOptions options)
{
    auto self = retainSelf();
    co_await beginItem();
    if (!mounted())
        co_return;
    m_vod.forgetErrorPages();

    const auto parsed = parseId(streamIdText);
    // Done before the connection is awaited, so the recent watch begins with the user's choice and
    // not with the first picture. An id that can't be read is skipped here and reported further
    // down.
    if (type == playertype::live && parsed)
        m_progress.startRecentLiveWatch(*parsed);
    co_await holdPlaybackConnection();

    const auto service = read(xtreamServiceProvider);
    // Checked before the id, so without a connection that is the error told, even if the id is
    // invalid too.
    if (!service)
        throw PlayerOpenError("Not connected");
    if (!parsed)
        throw PlayerOpenError("Invalid stream id: " + streamIdText.toStdString());
    const qint64 id = *parsed;
    // A series id passed along with a film or channel is ignored, so it can't end up in that
    // item's record.
    const std::optional<qint64> seriesId = type == playertype::series ? options.seriesId : std::nullopt;

    // An M3U service has its addresses in the playlist, so they are looked up by id and not built
    // from it as in the branches below.
    if (service->credential().isM3u()) {
        const auto url = co_await m_sources.playlistAddress(id, options.seriesId, type);
        if (!mounted())
            co_return;
        if (!url || url->trimmed().isEmpty())
            throw PlayerOpenError("Stream not found in playlist");
        // a playlist may carry any text as an address: only network stream schemes are opened
        if (!isOpenableStreamAddress(*url))
            throw PlayerOpenError("Unsupported stream address");
        const auto option = requestPlaybackOption(id, title, ext, url->trimmed());
        if (type == playertype::live)
            co_await m_opener.openLive(option, posterUrl, 0, {option}, title);
        else if (type == playertype::movie || type == playertype::series)
            co_await m_opener.openVod({option, posterUrl, 0, {}, title, type, resumeMs, seriesId, {}});
        else
            throw PlayerOpenError("Unknown stream type: " + type.toStdString());
        co_return;
    }

    if (type == playertype::movie) {
        const auto option = requestPlaybackOption(id, title, ext, service->streamUrl(StreamKind::movie, id, ext));
        co_await m_opener.openVod({option, posterUrl, 0, {option}, title, type, resumeMs, {}, {}});
        // The film starts with its single known option; other sources are gathered afterwards in
        // the background, so playback does not wait for them.
        runQuietly([this, self, ext, service, id]() -> QCoro::Task<> { co_await m_sources.populateMovie(ext, service, id); });
        co_return;
    }
    if (type == playertype::series) {
        // The address is built from the extension, so one that comes from the history is checked
        // against the series details first. If the lookup brings nothing, the given extension
        // stays.
        if (options.extFromHistory && options.seriesId)
            if (auto real = co_await episodeExtension(service, *options.seriesId, QString::number(id)))
                ext = *real;
        if (!mounted())
            co_return;
        const auto option = requestPlaybackOption(id, title, ext, service->streamUrl(StreamKind::series, id, ext));
        co_await m_opener.openVod({option, posterUrl, 0, {}, title, type, resumeMs, options.seriesId, {}});
        // The option list was opened empty and is filled once playback has been started. The first
        // parameter, self, is there to keep the notifier, and with it the loader passed by
        // reference, alive until the task ends.
        if (options.seriesId)
            runDetachedTask([](std::shared_ptr<void> keep, SourceListLoader &sources, qint64 series) -> QCoro::Task<> {
                co_await sources.populateSeries(series);
            }(self, m_sources, *options.seriesId));
        co_return;
    }
    if (type == playertype::live) {
        co_await openLive(service, id, title, ext, posterUrl, options);
        co_return;
    }
    throw PlayerOpenError("Unknown stream type: " + type.toStdString());
}

QCoro::Task<> PlayerNotifier::openLive(std::shared_ptr<XtreamService> service, qint64 id, QString title, QString ext,
                                       std::optional<QString> posterUrl, OpenStreamOptions options)
{
    auto self = retainSelf();
    // an empty list is one that has not really loaded yet: no playlist plays a channel it lacks
    const auto loaded = read(playerCatalogProvider)->loadedLiveChannels();
    // Without a channel list no variants can be worked out, so one source is opened directly and
    // the list follows in the background. A remembered liveSourceId goes before the channel's own
    // id.
    if (!loaded || loaded->isEmpty()) {
        const qint64 start = options.liveSourceId.value_or(id);
        const auto option = requestPlaybackOption(start, title, ext, service->streamUrl(StreamKind::live, start, ext));
        co_await m_opener.openLive(option, posterUrl, 0, {option}, title);
        runQuietly([this, self, ext, service, start]() -> QCoro::Task<> { co_await m_sources.populateLive(ext, service, start); });
        co_return;
    }
    const auto list = co_await m_sources.liveOptions(ext, service, id);
    if (!mounted())
        co_return;
    const auto direct = requestPlaybackOption(id, title, ext, service->streamUrl(StreamKind::live, id, ext));
    // The direct option for the requested id is handed over beside the list, and the choice comes
    // back as option, index and list together, so the index fits the list that is opened.
    const LiveStart start = chooseLiveStart(list, direct, options.liveSourceId, options.pinLiveSource);
    co_await m_opener.openLive(start.option, posterUrl, start.index, start.options, title);
}

QCoro::Task<QList<PlaybackSourceOption>> PlayerNotifier::movieSourceOptions(QString ext, qint64 streamId)
{
    auto service = read(xtreamServiceProvider);
    if (!service)
        co_return {};
    co_return co_await m_sources.movieOptions(ext, service, streamId);
}

// The previous item is ended before the connection is held and the replay opened; a notifier
// unmounted during that step goes no further.
QCoro::Task<> PlayerNotifier::openCatchup(std::optional<QString> posterUrl, qint64 resumeMs, QDateTime startsAt, QDateTime endsAt,
                                          qint64 streamId, QString title)
{
    auto self = retainSelf();
    co_await beginItem();
    if (!mounted())
        co_return;
    co_await holdPlaybackConnection();
    co_await m_catchup.open(posterUrl, resumeMs, startsAt, endsAt, streamId, title);
}

// True means the local route has dealt with the request, even when a newer open overtook it. False
// means the item was handed to streaming or the notifier is gone.
QCoro::Task<bool> PlayerNotifier::openLocalFile(QString path, QString ext, std::optional<QString> posterUrl, qint64 resumeMs,
                                                std::optional<qint64> seriesId, qint64 streamId, QString title, QString type)
{
    // A live channel has no downloaded file. Refusing it before beginItem() leaves the current
    // playback untouched.
    if (type == playertype::live)
        throw PlayerOpenError("Invalid stream type: " + type.toStdString());
    auto self = retainSelf();
    co_await beginItem();
    if (!mounted())
        co_return false;
    // looking must not bring back a download folder the user deleted
    const QString folder = offlineMediaRootLocation(read(offlineDownloadDirectoryProvider));
    // downloads only: a path that leaves the download folder (.., links) is refused
    if (!isPathInsideFolder(folder, path))
        throw PlayerOpenError("Invalid offline path");
    // A missing file is played from the provider instead, with the same id, title and resume
    // position. Without a connection there is no such way out, and that gets an exception of its
    // own.
    if (!QFileInfo(path).isFile()) {
        if (!read(xtreamServiceProvider))
            throw OfflineLocalFallbackUnavailable();
        co_await openStream(type, QString::number(streamId), title, ext, posterUrl, resumeMs);
        co_return false;
    }
    // The canonical path has links and ".." resolved, and the URL form takes care of spaces and
    // special characters in file names.
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath()).toString();
    // Each open takes a new number. After an await, overtaken() tells from it whether a later open
    // has begun and this one must stop.
    const int generation = ++m_openGeneration;
    PlaybackEngine *engine = nullptr;
    std::optional<PlayerState> state;
    try {
        engine = co_await m_starter.create(false, ext);
        if (!engine)
            co_return true;
        co_await m_starter.start(engine);
        // The engine is not yet in m_engine at this point, so nobody else would dispose of it: an
        // overtaken open has to clean up its own.
        if (overtaken(generation, nullptr)) {
            co_await disposeEngine(engine);
            co_return true;
        }
        // Seeks still being gathered were meant for the previous engine and are dropped before the
        // new one takes its place.
        m_transport.cancelSeekBurst();
        m_engine = engine;
        state = PlayerState::opening(engine, type, {.streamId = streamId, .containerExtension = ext, .url = uri},
                                     title.isEmpty() ? streamFallbackTitle(streamId) : title, posterUrl);
        // Published before the file is opened, so the screen can already show the title and the
        // opening state.
        publish(*state);
        co_await withinTime(engine->open(uri, startAt(resumeMs)), kOpenLimit);
    } catch (const std::exception &e) {
        // the file's failure, told as such: no provider played any part in it
        throw OfflineFileUnplayable(e.what());
    }
    // Checked again because the file may have taken a while to open; an overtaken item must not
    // enter the history or begin saving progress.
    if (overtaken(generation, engine))
        co_return true;
    // A series id below 1 is treated as none. History comes before the regular saving of progress,
    // which starts only if the notifier is still mounted.
    co_await recordHistory(type, streamId, state->title, posterUrl, ext, seriesId && *seriesId >= 1 ? seriesId : std::nullopt);
    if (mounted())
        m_progress.startSaving(type, streamId);
    co_return true;
}

QCoro::Task<> PlayerNotifier::recordHistory(QString type, qint64 streamId, QString title, std::optional<QString> poster, QString ext,
                                            std::optional<qint64> seriesId)
{
    // In incognito mode nothing is written, and the displayed history is not refreshed either.
    if (read(incognitoModeProvider))
        co_return;
    auto self = retainSelf();
    WatchHistoryStore store(*read(localStorageProvider));
    co_await store.addToHistory(type, streamId, title, poster, ext, type == playertype::series ? seriesId : std::nullopt);
    if (mounted())
        m_progress.refreshHistory(false);
}

QCoro::Task<> PlayerNotifier::setAudioPreset(AudioPreset preset)
{
    // Stored first, so the choice also holds when no engine is running.
    read(playerAudioPresetProvider.notifier()).set(preset);
    if (m_engine)
        co_await m_engine->setAudioPreset(preset);
}

QCoro::Task<> PlayerNotifier::switchMovieSource(qint64 streamId)
{
    const PlayerState *now = current();
    if (!now || now->type != playertype::movie)
        co_return;
    // A copy, because saving and opening can replace the published state while its options and
    // title are still needed.
    const PlayerState state = *now;
    const int index = state.indexOfStream(streamId);
    if (index < 0 || streamId == state.streamId)
        co_return;
    auto self = retainSelf();
    // Read before the awaits below, while the old source is still the one playing. The new source
    // starts from this position.
    const qint64 resume = m_vod.effectiveResumeMs();
    // Saved under the old stream id before the state changes to the new one.
    co_await m_progress.saveNow(state.type, state.streamId);
    if (!mounted())
        co_return;
    // A source picked by hand starts the search afresh: if it fails, those that failed earlier may
    // be tried again.
    m_vod.forgetTriedSources();
    co_await m_opener.openVod({state.sourceOptions[index], state.posterUrl, index, state.sourceOptions, state.title, playertype::movie,
                            resume, {}, {}});
}

// The live counterpart of switchMovieSource(), with no position to save or carry over. A stream
// that is not in the list, or is already playing, changes nothing.
QCoro::Task<> PlayerNotifier::switchLiveSource(qint64 streamId)
{
    const PlayerState *now = current();
    if (!now || !now->isLive())
        co_return;
    const PlayerState state = *now;
    const int index = state.indexOfStream(streamId);
    if (index < 0 || streamId == state.streamId)
        co_return;
    auto self = retainSelf();
    m_live.forgetTriedSources();
    co_await m_opener.openLive(state.sourceOptions[index], state.posterUrl, index, state.sourceOptions, state.title);
}

} // namespace tavoro

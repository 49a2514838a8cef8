// Opening streams: the entry points for live channels, films, episodes and downloaded files,
// and the two source openers every start, switch and recovery goes through.
#include "core/api/xtream_providers.h"
#include "core/history/watch_history_store.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/offline_download_folder.h"
#include "core/prefs/refresh_preferences.h"
#include "core/storage/local_storage_provider.h"
#include "player_catalog.h"
#include "player_log.h"
#include "player_notifier.h"
#include "playback_source_options.h"
#include "provider_error_page.h"
#include "within_time.h"

#include <QFileInfo>
#include <QUrl>

namespace tavoro {

using namespace playertiming;

namespace {

std::optional<qint64> parseId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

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
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<> PlayerNotifier::openStream(QString type, QString streamIdText, QString title, QString ext,
                                         std::optional<QString> posterUrl, qint64 resumeMs, OpenStreamOptions options)
{
    auto self = retainSelf();
    co_await disposePlayer();
    if (!mounted())
        co_return;
    clearFailure();
    m_triedLiveSourceIds.clear();
    m_triedMovieSourceIds.clear();
    m_errorPageCheckedUrls.clear();
    m_errorPageUrlOverrides.clear();
    resetLiveRecoveryAttempts();

    const auto parsed = parseId(streamIdText);
    if (type == playertype::live && parsed)
        startRecentLiveWatch(*parsed);
    co_await holdPlaybackConnection();

    const auto service = read(xtreamServiceProvider);
    if (!service)
        throw PlayerOpenError("Not connected");
    if (!parsed)
        throw PlayerOpenError("Invalid stream id: " + streamIdText.toStdString());
    const qint64 id = *parsed;

    if (service->credential().isM3u()) {
        const auto url = co_await resolveM3uDirectUrl(id, options.seriesId, type);
        if (!mounted())
            co_return;
        if (!url || url->trimmed().isEmpty())
            throw PlayerOpenError("Stream not found in playlist");
        // a playlist may carry any text as an address: only network stream schemes are opened
        if (!isOpenableStreamAddress(*url))
            throw PlayerOpenError("Unsupported stream address");
        const auto option = requestPlaybackOption(id, title, ext, url->trimmed());
        if (type == playertype::live) {
            co_await openLiveSourceOption(option, posterUrl, 0, {option}, title);
        } else if (type == playertype::movie || type == playertype::series) {
            co_await openVodSourceOption(option, posterUrl, 0, {}, title, type, resumeMs,
                                         type == playertype::series ? options.seriesId : std::nullopt);
        } else {
            throw PlayerOpenError("Unknown stream type: " + type.toStdString());
        }
        co_return;
    }

    if (type == playertype::movie) {
        const auto option = requestPlaybackOption(id, title, ext, service->movieStreamUrl(id, ext));
        co_await openVodSourceOption(option, posterUrl, 0, {option}, title, type, resumeMs);
        [](std::shared_ptr<PlayerNotifier> me, QString e, std::shared_ptr<XtreamService> s, qint64 i) -> QCoro::Task<> {
            try {
                co_await me->populateMovieSourceOptions(e, s, i);
            } catch (...) {
            }
        }(std::static_pointer_cast<PlayerNotifier>(retainSelf()), ext, service, id);
        co_return;
    }
    if (type == playertype::series) {
        if (options.extFromHistory && options.seriesId)
            if (auto real = co_await episodeExtension(service, *options.seriesId, QString::number(id)))
                ext = *real;
        if (!mounted())
            co_return;
        const auto option = requestPlaybackOption(id, title, ext, service->seriesStreamUrl(id, ext));
        co_await openVodSourceOption(option, posterUrl, 0, {}, title, type, resumeMs, options.seriesId);
        if (options.seriesId)
            runDetachedTask([](std::shared_ptr<PlayerNotifier> me, qint64 series) -> QCoro::Task<> {
                co_await me->populateSeriesSourceOptions(series);
            }(std::static_pointer_cast<PlayerNotifier>(retainSelf()), *options.seriesId));
        co_return;
    }
    if (type == playertype::live) {
        auto catalog = read(playerCatalogProvider);
        if (!catalog->loadedLiveChannels()) {
            const qint64 start = options.liveSourceId.value_or(id);
            const auto option = requestPlaybackOption(start, title, ext, service->liveStreamUrl(start, ext));
            co_await openLiveSourceOption(option, posterUrl, 0, {option}, title);
            [](std::shared_ptr<PlayerNotifier> me, QString e, std::shared_ptr<XtreamService> s, qint64 i) -> QCoro::Task<> {
                try {
                    co_await me->populateLiveSourceOptions(e, s, i);
                } catch (...) {
                }
            }(std::static_pointer_cast<PlayerNotifier>(retainSelf()), ext, service, start);
            co_return;
        }
        const auto list = co_await liveSourceOptions(ext, service, id);
        if (!mounted())
            co_return;
        const std::optional<qint64> pinned = options.liveSourceId ? options.liveSourceId
                                                                  : (options.pinLiveSource ? std::optional<qint64>(id) : std::nullopt);
        const auto direct = requestPlaybackOption(id, title, ext, service->liveStreamUrl(id, ext));
        int index = -1;
        if (pinned)
            for (int i = 0; i < list.size() && index < 0; ++i)
                if (list[i].streamId == *pinned)
                    index = i;
        if (index >= 0)
            co_await openLiveSourceOption(list[index], posterUrl, index, list, title);
        else if ((pinned && options.pinLiveSource) || list.isEmpty())
            co_await openLiveSourceOption(direct, posterUrl, 0, {direct}, title);
        else
            co_await openLiveSourceOption(list.front(), posterUrl, 0, list, title);
        co_return;
    }
    throw PlayerOpenError("Unknown stream type: " + type.toStdString());
}

QCoro::Task<std::optional<QString>> PlayerNotifier::resolveM3uDirectUrl(qint64 streamId, std::optional<qint64> seriesId, QString type)
{
    try {
        auto catalog = read(playerCatalogProvider);
        if (type == playertype::series)
            co_return seriesId ? co_await catalog->episodeDirectUrl(*seriesId, streamId) : std::nullopt;
        if (type == playertype::live) {
            for (const auto &c : co_await catalog->liveChannels())
                if (c.streamId == streamId)
                    co_return c.directUrl;
        } else if (type == playertype::movie) {
            for (const auto &m : co_await catalog->movies())
                if (m.streamId == streamId)
                    co_return m.directUrl;
        }
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<bool> PlayerNotifier::openLocalFile(QString path, QString ext, std::optional<QString> posterUrl, qint64 resumeMs,
                                                std::optional<qint64> seriesId, qint64 streamId, QString title, QString type)
{
    if (type == playertype::live)
        throw PlayerOpenError("Invalid stream type: " + type.toStdString());
    auto self = retainSelf();
    co_await disposePlayer();
    if (!mounted())
        co_return false;
    clearFailure();
    const QString folder = offlineMediaRootPath(read(offlineDownloadDirectoryProvider));
    // downloads only: a path that leaves the download folder (.., links) is refused
    if (!isPathInsideFolder(folder, path))
        throw PlayerOpenError("Invalid offline path");

    if (QFileInfo(path).isFile()) {
        const QString uri = QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath()).toString();
        const int generation = ++m_openGeneration;
        PlaybackEngine *engine = createEngine(false, ext);
        co_await startEngine(engine);
        if (overtaken(generation, nullptr)) {
            co_await disposeEngine(engine);
            co_return true;
        }
        cancelSeekBurst();
        m_engine = engine;
        const QString shown = title.isEmpty() ? streamFallbackTitle(streamId) : title;
        PlayerState state;
        state.engine = engine;
        state.type = type;
        state.streamId = streamId;
        state.ext = ext;
        state.title = shown;
        state.posterUrl = posterUrl;
        state.url = uri;
        publish(state);
        std::optional<PlaybackDuration> start;
        if (resumeMs >= 1)
            start = std::chrono::milliseconds(resumeMs);
        co_await withinTime(engine->open(uri, start), kOpenLimit);
        if (overtaken(generation, engine))
            co_return true;
        if (!read(incognitoModeProvider)) {
            WatchHistoryStore store(*read(localStorageProvider));
            const std::optional<qint64> series =
                (type == playertype::series && seriesId && *seriesId >= 1) ? seriesId : std::nullopt;
            co_await store.addToHistory(type, streamId, shown, posterUrl, ext, series);
            if (!mounted())
                co_return true;
            refreshHistory(false);
        }
        startProgressSaving(type, streamId);
        co_return true;
    }
    if (!read(xtreamServiceProvider))
        throw OfflineLocalFallbackUnavailable();
    co_await openStream(type, QString::number(streamId), title, ext, posterUrl, resumeMs);
    co_return false;
}

QCoro::Task<bool> PlayerNotifier::openVodSourceOption(PlaybackSourceOption option, std::optional<QString> poster, int index,
                                                  QList<PlaybackSourceOption> options, QString title, QString type,
                                                  qint64 resumePositionMs, std::optional<qint64> seriesId, VodOpenExtras extras)
{
    auto self = retainSelf();
    const int generation = ++m_openGeneration;
    read(sourceSwitchNoticeProvider.notifier()).clear();
    read(providerErrorPageProvider.notifier()).clear();
    m_progressTimer.stop();
    detachWatchdogs();
    rememberCurrentEngineVolume();
    co_await flushRememberedPlaybackVolume();
    PlaybackEngine *engine = (extras.reuseEngine && m_engine) ? m_engine : nullptr;
    if (!engine) {
        co_await disposeEngine(m_engine);
        if (overtaken(generation, nullptr))
            co_return true;
        engine = createEngine(false, option.containerExtension);
        co_await startEngine(engine);
        if (overtaken(generation, nullptr)) {
            co_await disposeEngine(engine);
            co_return true;
        }
    } else if (overtaken(generation, engine)) {
        co_return true;
    }
    m_engine = engine;
    PlayerState state;
    state.engine = engine;
    state.type = type;
    state.streamId = option.streamId;
    state.ext = option.containerExtension;
    state.title = title.isEmpty() ? option.name : title;
    state.posterUrl = poster;
    state.url = option.url;
    state.seriesId = seriesId;
    state.sourceOptions = options;
    state.selectedSourceIndex = std::max(0, index);
    state.timelineOffset = extras.timelineOffset;
    state.timelineDuration = extras.timelineDuration;
    publish(state);

    m_resumePositionMs = resumePositionMs;
    m_lastKnownPositionMs = 0;
    m_lastKnownDurationMs = 0;
    m_lastVodPositionAt.reset();
    m_vodPlaybackStarted = false;
    m_vodStallConfirmed = false;
    m_vodPausedByUser = false;

    const QString address = m_errorPageUrlOverrides.value(option.url, option.url);
    std::optional<PlaybackDuration> start;
    if (resumePositionMs >= 1)
        start = std::chrono::milliseconds(resumePositionMs);
    std::exception_ptr failure;
    try {
        co_await withinTime(engine->open(address, start, extras.streamOnly), kOpenLimit);
    } catch (...) {
        failure = std::current_exception();
    }
    if (overtaken(generation, engine)) {
        if (engine != m_engine)
            co_await disposeEngine(engine);
        co_return true;
    }
    if (failure) {
        // a failed open is a failure: recovery may move on, otherwise the caller sees it
        if (co_await handleVodPlaybackProblem())
            co_return false;
        std::rethrow_exception(failure);
    }
    attachVodRecoveryWatchdog();
    if (!mounted() || type == playertype::catchup)
        co_return true;
    if (!read(incognitoModeProvider)) {
        WatchHistoryStore store(*read(localStorageProvider));
        co_await store.addToHistory(type, option.streamId, title.isEmpty() ? option.name : title, poster,
                                    option.containerExtension, type == playertype::series ? seriesId : std::nullopt);
        if (!mounted())
            co_return true;
        refreshHistory(false);
    }
    if (overtaken(generation, engine))
        co_return true;
    startProgressSaving(type, option.streamId);
    co_return true;
}

QCoro::Task<> PlayerNotifier::openLiveSourceOption(PlaybackSourceOption option, std::optional<QString> poster, int index,
                                                   QList<PlaybackSourceOption> options, QString title, bool recoverOnOpenFailure)
{
    auto self = retainSelf();
    const int generation = ++m_openGeneration;
    read(sourceSwitchNoticeProvider.notifier()).clear();
    const auto *current = stateOrNull();
    const std::optional<qint64> previousLive =
        (current && *current && (*current)->isLive()) ? std::optional<qint64>((*current)->streamId) : std::nullopt;
    m_progressTimer.stop();
    detachWatchdogs();
    rememberCurrentEngineVolume();
    co_await flushRememberedPlaybackVolume();
    if (overtaken(generation, nullptr))
        co_return;
    co_await disposeEngine(m_engine);
    if (overtaken(generation, nullptr))
        co_return;
    m_livePausedByUser = false;
    if (previousLive && *previousLive != option.streamId)
        resetLiveRecoveryAttempts();

    PlaybackEngine *engine = createEngine(true, std::nullopt);
    co_await startEngine(engine);
    if (overtaken(generation, nullptr)) {
        co_await disposeEngine(engine);
        co_return;
    }
    m_engine = engine;
    PlayerState state;
    state.engine = engine;
    state.type = playertype::live;
    state.streamId = option.streamId;
    state.ext = option.containerExtension;
    state.title = option.name.isEmpty() ? title : option.name;
    state.posterUrl = poster;
    state.url = option.url;
    state.sourceOptions = options;
    state.selectedSourceIndex = std::max(0, index);
    publish(state);

    std::exception_ptr failure;
    try {
        co_await withinTime(engine->open(option.url), kOpenLimit);
    } catch (...) {
        failure = std::current_exception();
    }
    if (overtaken(generation, engine)) {
        if (engine != m_engine)
            co_await disposeEngine(engine);
        co_return;
    }
    if (failure) {
        if (!recoverOnOpenFailure)
            std::rethrow_exception(failure);
        if (co_await handleLivePlaybackProblem(LiveProblem::openError))
            co_return;
        std::rethrow_exception(failure);
    }
    attachLiveRecoveryWatchdog();
    attachLiveStartupWatchdog(option.streamId);
}

} // namespace tavoro

#include "mpv_playback_engine.h"

#include "mpv_audio_filter.h"
#include "mpv_black_bar_probe.h"
#include "mpv_core.h"
#include "mpv_stall_resume_policy.h"
#include "video_surface.h"

#include <mpv/client.h>

#include <QLoggingCategory>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

Q_LOGGING_CATEGORY(lcMpvEngine, "tavoro.player.mpv")

constexpr qint64 kDefaultDemuxerBytes = 33554432; // 32 MiB
constexpr qint64 kMinBackBufferBytes = 8388608;   // 8 MiB
constexpr std::chrono::milliseconds kDisposeWait{4000};

enum MpvObserved : quint64 {
    kObsTimePos = 1,
    kObsDuration,
    kObsCacheTime,
    kObsPause,
    kObsPausedForCache,
    kObsCoreIdle,
    kObsEofReached,
    kObsVolume,
    kObsTrackList,
    kObsVideoParams,
    kObsAid,
    kObsSid,
    kObsSubText,
    kObsSecondarySubText,
};

// Creation options; "demuxer-max-bytes"/"demuxer-max-back-bytes" and "demuxer-lavf-o" follow.
constexpr std::pair<const char *, const char *> kMpvCreationOptions[] = {
    {"vid", "no"},
    {"idle", "yes"},
    {"pause", "yes"},
    {"keep-open", "yes"},
    {"audio-display", "no"},
    {"network-timeout", "5"},
    {"scale", "bilinear"},
    {"dscale", "bilinear"},
    {"dither", "no"},
    {"cache", "yes"},
    {"cache-on-disk", "yes"},
    {"vo", "null"},
    {"sub-visibility", "no"},
    {"hr-seek", "yes"},
    {"hr-seek-framedrop", "no"},
    {"correct-downscaling", "no"},
    {"linear-downscaling", "no"},
    {"sigmoid-upscaling", "no"},
    {"hdr-compute-peak", "no"},
    {"subs-fallback", "yes"},
    {"subs-with-matching-audio", "yes"},
    {"osc", "no"},
    {"osd-level", "0"},
    {"sub-ass", "no"},
    {"secondary-sub-visibility", "no"},
};

const char *const kLiveReconnectOptions = "reconnect=1,reconnect_streamed=1,reconnect_on_network_error=1,reconnect_delay_max=5";

// Remote sources may only reach the network: a provider's playlist must not read local files.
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

QByteArray mpvSeconds(PlaybackDuration position)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(position).count();
    return QByteArray::number(double(ms) / 1000.0, 'f', 4);
}

PlaybackDuration mpvSecondsToDuration(double seconds)
{
    if (!std::isfinite(seconds))
        return PlaybackDuration{0};
    return PlaybackDuration{static_cast<qint64>(std::llround(seconds * 1e6))};
}

// g++ 12 mishandles braced lists of string literals inside coroutines; build them out here
template<typename... Args>
QByteArrayList mpvCommandArgs(const Args &...args)
{
    QByteArrayList list;
    (list.append(QByteArray(args)), ...);
    return list;
}

std::vector<std::pair<QByteArray, QByteArray>> &mpvOptionOverrides()
{
    static std::vector<std::pair<QByteArray, QByteArray>> overrides;
    return overrides;
}

qint64 mpvBackBufferBytes(std::optional<qint64> bufferBytes)
{
    return std::clamp(bufferBytes.value_or(kDefaultDemuxerBytes) / 4, kMinBackBufferBytes, kDefaultDemuxerBytes);
}

} // namespace

void MpvPlaybackEngine::setOptionOverrides(std::vector<std::pair<QByteArray, QByteArray>> overrides)
{
    mpvOptionOverrides() = std::move(overrides);
}

MpvPlaybackEngine::MpvPlaybackEngine(AudioPreset preset, std::optional<qint64> bufferBytes, bool live,
                                     double subtitleFontSize, QObject *parent)
    : PlaybackEngine(parent)
    , m_live(live)
    , m_subtitleFontSize(subtitleFontSize)
    , m_audioFilter(mpvAudioFilter(preset))
    , m_trackLists(mpvPseudoTrackLists())
{
    createBackend(bufferBytes);
    if (!m_mpv)
        return;
    if (!m_live) {
        connect(this, &PlaybackEngine::videoParamsChanged, this, [this](const PlaybackVideoParams &params) {
            // the first picture proves the source works; later stalls may take longer to answer
            if (m_networkTimeoutRelaxed || m_disposed || params.width.value_or(0) <= 0 || params.height.value_or(0) <= 0)
                return;
            m_networkTimeoutRelaxed = true;
            setProperty("network-timeout", "60");
        });
    }
    applyNativeTuning(bufferBytes);
}

MpvPlaybackEngine::~MpvPlaybackEngine()
{
    if (!m_disposed) {
        m_disposed = true;
        if (m_stallPolicy)
            m_stallPolicy->dispose();
        if (m_core) {
            QObject::disconnect(m_core->notifier(), nullptr, this, nullptr);
            m_core->shutdown();
        }
        m_mpv = nullptr;
    }
}

void MpvPlaybackEngine::createBackend(std::optional<qint64> bufferBytes)
{
    m_core = MpvCore::create();
    if (!m_core) {
        qCWarning(lcMpvEngine) << "[PLAYER] libmpv refused to create a player";
        m_disposed = true;
        return;
    }
    mpv_handle *h = m_core->handle();
    for (const auto &[name, value] : mpvOptionOverrides())
        mpv_set_option_string(h, name.constData(), value.constData());
    for (const auto &[name, value] : kMpvCreationOptions) {
        bool overridden = std::any_of(mpvOptionOverrides().begin(), mpvOptionOverrides().end(),
                                      [name = name](const auto &o) { return o.first == name; });
        if (!overridden)
            mpv_set_option_string(h, name, value);
    }
    const QByteArray demuxerBytes = QByteArray::number(bufferBytes.value_or(kDefaultDemuxerBytes));
    mpv_set_option_string(h, "demuxer-max-bytes", demuxerBytes.constData());
    mpv_set_option_string(h, "demuxer-max-back-bytes", demuxerBytes.constData());
    mpv_set_option_string(h, "demuxer-lavf-o", mpvDemuxerLavfOptions(false).constData());
    m_localAccess = false;
    mpv_request_log_messages(h, "error");
    if (mpv_initialize(h) < 0) {
        qCWarning(lcMpvEngine) << "[PLAYER] libmpv failed to initialise";
        m_core->shutdown();
        m_disposed = true;
        return;
    }
    m_mpv = h;
    MpvCoreNotifier *notifier = m_core->notifier();
    connect(notifier, &MpvCoreNotifier::eventsPending, this, &MpvPlaybackEngine::drainEvents);
    connect(notifier, &MpvCoreNotifier::renderContextReady, this, &MpvPlaybackEngine::onRenderContextReady);
    observeProperties();
}

void MpvPlaybackEngine::observeProperties()
{
    mpv_observe_property(m_mpv, kObsTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kObsDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kObsCacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kObsPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, kObsCoreIdle, "core-idle", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, kObsEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, kObsVolume, "volume", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kObsTrackList, "track-list", MPV_FORMAT_NODE);
    mpv_observe_property(m_mpv, kObsVideoParams, "video-params", MPV_FORMAT_NODE);
    mpv_observe_property(m_mpv, kObsSubText, "sub-text", MPV_FORMAT_STRING);
    mpv_observe_property(m_mpv, kObsSecondarySubText, "secondary-sub-text", MPV_FORMAT_STRING);
}

void MpvPlaybackEngine::applyNativeTuning(std::optional<qint64> bufferBytes)
{
    setProperty("network-timeout", "15");
    setProperty("demuxer-max-back-bytes", QByteArray::number(mpvBackBufferBytes(bufferBytes)));
    mpv_observe_property(m_mpv, kObsAid, "aid", MPV_FORMAT_STRING);
    mpv_observe_property(m_mpv, kObsSid, "sid", MPV_FORMAT_STRING);
    if (!m_audioFilter.isEmpty())
        setProperty("af", m_audioFilter.toUtf8());
    if (m_live)
        setProperty("stream-lavf-o", kLiveReconnectOptions);
    // paused-for-cache also drives buffering, so every engine observes it
    if (mpv_observe_property(m_mpv, kObsPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG) < 0)
        return;
    if (!m_live)
        attachStallResumePolicy();
}

void MpvPlaybackEngine::attachStallResumePolicy()
{
    m_stallPolicy = std::make_unique<MpvStallResumePolicy>(
        [this](int seconds) { setProperty("cache-pause-wait", QByteArray::number(seconds)); });
}

void MpvPlaybackEngine::setProperty(const char *name, const QByteArray &value)
{
    if (!m_mpv || m_disposed)
        return;
    // a refused write leaves the previous value; nothing to tell the caller
    const int error = mpv_set_property_string(m_mpv, name, value.constData());
    if (error < 0)
        qCDebug(lcMpvEngine) << "property refused" << name << mpv_error_string(error);
}

void MpvPlaybackEngine::applySourceAccess(const QString &url)
{
    const bool local = mpvUrlIsLocalFile(url);
    if (m_localAccess == local)
        return;
    m_localAccess = local;
    setProperty("demuxer-lavf-o", mpvDemuxerLavfOptions(local));
}

void MpvPlaybackEngine::requireBackend() const
{
    if (m_disposed || !m_mpv)
        throw PlaybackEngineError("playback engine is disposed");
}

QCoro::Task<> MpvPlaybackEngine::runCommand(QByteArrayList args)
{
    requireBackend();
    std::vector<const char *> argv;
    for (const auto &arg : args)
        argv.push_back(arg.constData());
    argv.push_back(nullptr);
    const quint64 id = m_nextCommandId++;
    const int error = mpv_command_async(m_mpv, id, argv.data());
    if (error < 0)
        throw PlaybackEngineError(mpv_error_string(error));
    m_pendingCommands.push_back(id);
    QPointer<MpvPlaybackEngine> self(this);
    while (true) {
        const auto [repliedId, replyError] = co_await qCoro(this, &MpvPlaybackEngine::commandReplied);
        if (repliedId != id)
            continue;
        if (replyError < 0)
            throw PlaybackEngineError(mpv_error_string(replyError));
        co_return;
    }
}

QCoro::Task<> MpvPlaybackEngine::open(QString url, std::optional<PlaybackDuration> start, bool streamOnly)
{
    requireBackend();
    setHdrInfo(PlaybackHdrInfo{});
    m_reportedAudioId.reset();
    m_reportedSubtitleId.reset();
    m_networkTimeoutRelaxed = false;
    setProperty("network-timeout", "15");
    applySourceAccess(url);
    if (m_blackBars)
        m_blackBars->reset();
    resetFileMirror();

    // per-file options: the previous file's track choices must not carry over
    QByteArrayList fileOptions;
    fileOptions << "aid=auto" << "sid=auto";
    if (m_videoEnabled)
        fileOptions << "vid=auto";
    if (start && start->count() > 0)
        fileOptions << "start=" + mpvSeconds(*start);
    m_awaitingStart = true;
    m_ended = false;
    ++m_pendingLoads;
    try {
        co_await runCommand(mpvCommandArgs("loadfile", url.toUtf8(), "replace", fileOptions.join(',')));
    } catch (...) {
        m_pendingLoads = std::max(0, m_pendingLoads - 1);
        throw;
    }
    setProperty("pause", "no");
}

QCoro::Task<> MpvPlaybackEngine::play()
{
    requireBackend();
    setPlaying(true);
    if (m_ended) {
        m_ended = false;
        co_await runCommand(mpvCommandArgs("seek", "0", "absolute"));
    }
    setProperty("pause", "no");
}

QCoro::Task<> MpvPlaybackEngine::pause()
{
    requireBackend();
    setPlaying(false);
    m_suppressNextIdle = true;
    setProperty("pause", "yes");
    co_return;
}

QCoro::Task<> MpvPlaybackEngine::playOrPause()
{
    requireBackend();
    setPlaying(!m_playing);
    m_suppressNextIdle = true;
    if (m_ended) {
        m_ended = false;
        co_await runCommand(mpvCommandArgs("seek", "0", "absolute"));
    }
    co_await runCommand(mpvCommandArgs("cycle", "pause"));
}

QCoro::Task<> MpvPlaybackEngine::seek(PlaybackDuration position)
{
    requireBackend();
    if (m_stallPolicy)
        m_stallPolicy->onSeek();
    m_ended = false;
    co_await runCommand(mpvCommandArgs("seek", mpvSeconds(position), "absolute"));
}

QCoro::Task<> MpvPlaybackEngine::setVolume(double volume)
{
    requireBackend();
    double value = std::clamp(volume, 0.0, 100.0);
    mpv_set_property(m_mpv, "volume", MPV_FORMAT_DOUBLE, &value);
    co_return;
}

void MpvPlaybackEngine::setAudioTrack(const PlaybackTrack &track)
{
    if (m_disposed)
        return;
    m_requestedAudio = track;
    setProperty("aid", track.id.toUtf8());
    emitSelection();
}

void MpvPlaybackEngine::setSubtitleTrack(const std::optional<PlaybackTrack> &track)
{
    if (m_disposed)
        return;
    m_requestedSubtitle = track.value_or(PlaybackTrack::noneTrack());
    setSubtitleLine(0, {});
    setSubtitleLine(1, {});
    setProperty("sid", m_requestedSubtitle.id.toUtf8());
    emitSelection();
}

QCoro::Task<> MpvPlaybackEngine::setAudioPreset(AudioPreset preset)
{
    const QString filter = mpvAudioFilter(preset);
    if (filter == m_audioFilter)
        co_return;
    m_audioFilter = filter;
    if (m_disposed)
        co_return;
    setProperty("af", filter.toUtf8());
}

QCoro::Task<bool> MpvPlaybackEngine::resyncToLiveEdge()
{
    co_return false;
}

QQuickItem *MpvPlaybackEngine::buildSurface(VideoAspectMode mode, bool fillWidth, VideoZoom pinchZoom,
                                            double zoomScale)
{
    auto *surface = new VideoSurface;
    surface->setAspectMode(mode);
    surface->setZoomScale(zoomScale);
    surface->setEngine(this);
    return surface;
}

QCoro::Task<> MpvPlaybackEngine::dispose()
{
    if (m_disposed)
        co_return;
    m_disposed = true;
    if (m_blackBars)
        m_blackBars->dispose();
    if (m_stallPolicy)
        m_stallPolicy->dispose();
    // fail every command still waiting for libmpv's answer
    const auto pending = std::exchange(m_pendingCommands, {});
    for (quint64 id : pending)
        emit commandReplied(id, MPV_ERROR_UNINITIALIZED);
    m_mpv = nullptr;
    if (!m_core)
        co_return;
    MpvCoreNotifier *notifier = m_core->notifier();
    QObject::disconnect(notifier, &MpvCoreNotifier::eventsPending, this, nullptr);
    QObject::disconnect(notifier, &MpvCoreNotifier::renderContextReady, this, nullptr);
    auto core = m_core;
    core->shutdown();
    if (!core->destroyed())
        co_await qCoro(notifier, &MpvCoreNotifier::handleDestroyed, kDisposeWait);
}

void MpvPlaybackEngine::drainEvents()
{
    while (m_mpv && !m_disposed) {
        mpv_event *event = mpv_wait_event(m_mpv, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvPlaybackEngine::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        handlePropertyChange(event.reply_userdata, property->data, property->format);
        break;
    }
    case MPV_EVENT_COMMAND_REPLY: {
        auto it = std::find(m_pendingCommands.begin(), m_pendingCommands.end(), event.reply_userdata);
        if (it != m_pendingCommands.end()) {
            m_pendingCommands.erase(it);
            emit commandReplied(event.reply_userdata, event.error);
        }
        break;
    }
    case MPV_EVENT_LOG_MESSAGE:
        handleLogMessage(event.data);
        break;
    case MPV_EVENT_START_FILE:
        m_pendingLoads = std::max(0, m_pendingLoads - 1);
        m_fileLoaded = false;
        setBuffering(true);
        break;
    case MPV_EVENT_FILE_LOADED:
        m_fileLoaded = true;
        refreshTrackList();
        if (m_awaitingStart) {
            m_awaitingStart = false;
            setPlaying(true);
        }
        break;
    case MPV_EVENT_END_FILE:
        m_fileLoaded = false;
        break;
    default:
        break;
    }
}

void MpvPlaybackEngine::handlePropertyChange(quint64 id, const void *data, int format)
{
    const bool present = data && format != MPV_FORMAT_NONE;
    auto number = [&] { return present && format == MPV_FORMAT_DOUBLE ? *static_cast<const double *>(data) : 0.0; };
    auto flag = [&] { return present && format == MPV_FORMAT_FLAG && *static_cast<const int *>(data) != 0; };
    auto text = [&] {
        return present && format == MPV_FORMAT_STRING ? QString::fromUtf8(*static_cast<char *const *>(data))
                                                      : QString();
    };
    auto node = [&] {
        return present && format == MPV_FORMAT_NODE ? mpvNodeToVariant(static_cast<const mpv_node *>(data))
                                                    : QVariant();
    };
    // what the previous file still reports after an open must not count for the next one
    if (m_pendingLoads > 0 && id != kObsPause && id != kObsVolume && id != kObsAid && id != kObsSid
        && id != kObsCoreIdle && id != kObsPausedForCache)
        return;
    switch (id) {
    case kObsTimePos:
        if (present)
            setPosition(mpvSecondsToDuration(number()));
        break;
    case kObsDuration:
        setDurationValue(mpvSecondsToDuration(number()));
        break;
    case kObsCacheTime:
        setBufferedPosition(mpvSecondsToDuration(number()));
        break;
    case kObsPause:
        m_pausedMirror = flag();
        if (present)
            setPlaying(!m_pausedMirror);
        break;
    case kObsPausedForCache:
        onPausedForCache(flag());
        break;
    case kObsCoreIdle:
        if (present)
            onCoreIdle(flag());
        break;
    case kObsEofReached:
        if (flag())
            onEofReached();
        break;
    case kObsVolume:
        if (present)
            setVolumeValue(number());
        break;
    case kObsTrackList:
        // the list of a file that has ended or not finished loading is not offered
        if (!m_ended && m_fileLoaded)
            applyTrackList(node());
        break;
    case kObsVideoParams:
        setVideoParamsMap(node().toMap());
        break;
    case kObsAid:
        m_reportedAudioId = mpvReportedTrackId(text());
        emitSelection();
        break;
    case kObsSid:
        m_reportedSubtitleId = mpvReportedTrackId(text());
        emitSelection();
        break;
    case kObsSubText:
        setSubtitleLine(0, text());
        break;
    case kObsSecondarySubText:
        setSubtitleLine(1, text());
        break;
    default:
        break;
    }
}

void MpvPlaybackEngine::refreshTrackList()
{
    mpv_node value;
    if (!m_mpv || mpv_get_property(m_mpv, "track-list", MPV_FORMAT_NODE, &value) < 0)
        return;
    const QVariant list = mpvNodeToVariant(&value);
    mpv_free_node_contents(&value);
    applyTrackList(list);
}

void MpvPlaybackEngine::applyTrackList(const QVariant &list)
{
    m_firstVideoTrackId.reset();
    for (const QVariant &entry : list.toList()) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("type")).toString() == QLatin1String("video")) {
            m_firstVideoTrackId = map.value(QStringLiteral("id")).toString();
            break;
        }
    }
    setTrackLists(mpvTrackListsFrom(list), mpvForcedFlagsFrom(list));
}

void MpvPlaybackEngine::handleLogMessage(const void *data)
{
    const auto *message = static_cast<const mpv_event_log_message *>(data);
    const QString prefix = QString::fromUtf8(message->prefix);
    const QString text = QString::fromUtf8(message->text).trimmed();
    static const QStringList errorModules{QStringLiteral("file"), QStringLiteral("vd"), QStringLiteral("ad"),
                                          QStringLiteral("cplayer"), QStringLiteral("stream")};
    const bool relevant = errorModules.contains(prefix)
        || (prefix == QLatin1String("ffmpeg") && text.startsWith(QLatin1String("tcp:")));
    if (relevant && !text.isEmpty())
        emit errorOccurred(text);
}

void MpvPlaybackEngine::onRenderContextReady()
{
    if (m_disposed || !m_mpv)
        return;
    setProperty("vo", "libmpv");
    setProperty("hwdec", "auto");
    m_nullVideo = false;
    enableVideo();
}

void MpvPlaybackEngine::useNullVideoOutput()
{
    if (m_disposed || !m_mpv || m_videoEnabled)
        return;
    m_nullVideo = true;
    enableVideo();
}

void MpvPlaybackEngine::enableVideo()
{
    const bool wasEnabled = m_videoEnabled;
    m_videoEnabled = true;
    if (!m_fileLoaded) {
        setProperty("vid", "auto");
        return;
    }
    // a playing file needs its video track picked again so the video chain is rebuilt
    // with the output just chosen
    if (wasEnabled)
        setProperty("vid", "no");
    setProperty("vid", m_firstVideoTrackId.value_or(QStringLiteral("auto")).toUtf8());
}

void MpvPlaybackEngine::setKeepAspect(bool keep)
{
    setProperty("keepaspect", keep ? "yes" : "no");
}

std::optional<QString> MpvPlaybackEngine::propertyText(const char *name) const
{
    if (!m_mpv || m_disposed)
        return std::nullopt;
    char *value = mpv_get_property_string(m_mpv, name);
    if (!value)
        return std::nullopt;
    QString result = QString::fromUtf8(value);
    mpv_free(value);
    return result;
}

MpvBlackBarProbe *MpvPlaybackEngine::blackBars()
{
    if (!m_blackBars)
        m_blackBars = new MpvBlackBarProbe(this);
    return m_blackBars;
}

PlaybackTracks MpvPlaybackEngine::tracks() const
{
    return mapMpvTracks(m_trackLists, m_forcedFlags);
}

PlaybackTrackSelection MpvPlaybackEngine::selection() const
{
    const PlaybackTracks current = tracks();
    auto mapRequestedSubtitle = [&](const PlaybackTrack &requested) {
        return mapMpvSubtitle({requested.id, requested.label, requested.language}, m_forcedFlags);
    };
    PlaybackTrackSelection selection;
    selection.audio = m_requestedAudio;
    selection.subtitle = mapRequestedSubtitle(m_requestedSubtitle);
    selection.playingAudio = resolvePlayingTrack(current.audio, m_requestedAudio, m_reportedAudioId);
    selection.playingSubtitle = resolvePlayingTrack(current.subtitles, *selection.subtitle, m_reportedSubtitleId);
    return selection;
}

PlaybackVideoParams MpvPlaybackEngine::videoParams() const
{
    return m_videoParams;
}

bool MpvPlaybackEngine::ridingOutRebuffer() const
{
    return !m_live && m_cachePause.ridingOut();
}

void MpvPlaybackEngine::resetFileMirror()
{
    setPosition(PlaybackDuration{0});
    setDurationValue(PlaybackDuration{0});
    setBufferedPosition(PlaybackDuration{0});
    setVideoParamsMap({});
    m_requestedAudio = PlaybackTrack::autoTrack();
    m_requestedSubtitle = PlaybackTrack::autoTrack();
    m_firstVideoTrackId.reset();
    setTrackLists(mpvPseudoTrackLists(), {});
    setSubtitleLine(0, {});
    setSubtitleLine(1, {});
}

void MpvPlaybackEngine::setPosition(PlaybackDuration value)
{
    if (value == m_position)
        return;
    m_position = value;
    if (!m_disposed)
        emit positionChanged(value);
}

void MpvPlaybackEngine::setDurationValue(PlaybackDuration value)
{
    if (value == m_duration)
        return;
    m_duration = value;
    if (!m_disposed)
        emit durationChanged(value);
}

void MpvPlaybackEngine::setBufferedPosition(PlaybackDuration value)
{
    if (!m_live)
        m_cachePause.onCacheEnd(value);
    m_bufferedPosition = value;
}

void MpvPlaybackEngine::setPlaying(bool value)
{
    if (value == m_playing)
        return;
    m_playing = value;
    if (!m_disposed)
        emit playingChanged(value);
}

void MpvPlaybackEngine::setBuffering(bool value)
{
    if (value == m_buffering)
        return;
    m_buffering = value;
    if (!m_disposed)
        emit bufferingChanged(value);
}

void MpvPlaybackEngine::setVolumeValue(double value)
{
    if (value == m_volume)
        return;
    m_volume = value;
    if (!m_disposed)
        emit volumeChanged(value);
}

void MpvPlaybackEngine::setRebuffering(bool value)
{
    if (value == m_rebuffering || m_disposed)
        return;
    m_rebuffering = value;
    emit rebufferingChanged(value);
}

void MpvPlaybackEngine::setTrackLists(const MpvTrackLists &lists, const QHash<QString, bool> &forcedFlags)
{
    if (lists == m_trackLists && forcedFlags == m_forcedFlags)
        return;
    m_trackLists = lists;
    m_forcedFlags = forcedFlags;
    if (m_disposed)
        return;
    emit tracksChanged(tracks());
    emitSelection();
}

void MpvPlaybackEngine::setVideoParamsMap(const QVariantMap &map)
{
    m_videoParamsMap = map;
    const PlaybackVideoParams params = mpvVideoParamsFrom(map);
    if (params != m_videoParams) {
        m_videoParams = params;
        if (!m_disposed)
            emit videoParamsChanged(params);
    }
    if (!map.isEmpty())
        setHdrInfo(mpvHdrInfoFrom(map));
}

void MpvPlaybackEngine::setHdrInfo(const PlaybackHdrInfo &info)
{
    if (info == m_hdrInfo)
        return;
    m_hdrInfo = info;
    if (!m_disposed)
        emit hdrInfoChanged(info);
}

void MpvPlaybackEngine::setSubtitleLine(int index, const QString &text)
{
    m_subtitleLines[index] = text;
    QStringList lines;
    for (const QString &line : m_subtitleLines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    const QString joined = lines.join(QLatin1Char('\n'));
    if (joined == m_subtitleText)
        return;
    m_subtitleText = joined;
    if (!m_disposed)
        emit subtitleTextChanged(joined);
}

void MpvPlaybackEngine::emitSelection()
{
    if (m_disposed)
        return;
    emit selectionChanged(selection());
}

void MpvPlaybackEngine::onPausedForCache(bool paused)
{
    if (paused != m_pausedForCache) {
        m_pausedForCache = paused;
        setBuffering(paused);
    }
    if (m_live)
        return;
    m_cachePause.onPausedForCache(paused);
    if (m_stallPolicy)
        m_stallPolicy->onPausedForCache(paused);
    setRebuffering(paused);
}

void MpvPlaybackEngine::onCoreIdle(bool idle)
{
    if (!idle) {
        setBuffering(false);
        return;
    }
    if (std::exchange(m_suppressNextIdle, false))
        return;
    // idle because paused, ended or stopped is not waiting for data
    if (m_pausedMirror || m_ended || !m_fileLoaded)
        return;
    setBuffering(true);
}

void MpvPlaybackEngine::onEofReached()
{
    if (m_ended)
        return;
    m_ended = true;
    setPlaying(false);
    setBuffering(false);
    m_requestedAudio = PlaybackTrack::autoTrack();
    m_requestedSubtitle = PlaybackTrack::autoTrack();
    setTrackLists(mpvPseudoTrackLists(), {});
    emitSelection();
    if (!m_disposed)
        emit completed();
}

} // namespace tavoro

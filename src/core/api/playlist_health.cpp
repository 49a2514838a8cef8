/*
 * Probes the playlist's provider and keeps a verdict on it that a timer renews. A probe asks for
 * the account details or for the first byte of an M3U address, and is repeated once on failure.
 * PlaylistHealthMonitor runs one probe at a time: probe() publishes the result, then schedules the
 * next with a delay that depends on it. Playback holds the timer back, and a change of credential
 * raises the generation so that older callbacks and results are discarded.
 */
#include "playlist_health.h"

#include "framework/http_network_client.h"
#include "framework/scrubber.h"
#include "error_text.h"
#include "xtream_providers.h"
#include "xtream_service.h"

#include <QDebug>


namespace tavoro {

namespace {

// A latency equal to the limit already counts as slow.
PlaylistHealth healthReachable(qint64 ms, std::optional<XtreamAccountInfo> accountInfo = std::nullopt)
{
    return PlaylistHealth{ms >= playlist_health::slowFromMs ? PlaylistHealthStatus::slow : PlaylistHealthStatus::online,
                          ms, std::move(accountInfo)};
}

// The cause goes only to the log; the caller gets a default PlaylistHealth. The text is scrubbed
// because an exception message can contain the provider's address, and such addresses can carry
// login data.
PlaylistHealth healthUnreachable(const QString &why)
{
    qInfo().noquote() << fw::scrubUrlsInText(QStringLiteral("[HEALTH] provider probe failed: ") + why);
    return PlaylistHealth{};
}

QString healthErrorText(std::exception_ptr error)
{
    return errorTypeName(error) + QStringLiteral(": ") + errorText(error);
}

QCoro::Task<PlaylistHealth> healthProbeXtream(Credential credential)
{
    XtreamClientOptions options;
    options.connectTimeout = playlist_health::probeTimeout;
    options.receiveTimeout = playlist_health::probeTimeout;
    XtreamService service(std::make_shared<XtreamClient>(credential.baseUrl(), options), credential);
    // Monotonic time keeps a change of the system clock during the request out of the latency.
    const fw::Millis started = fw::Clock::instance().monotonic();
    std::exception_ptr failure;
    try {
        auto asking = service.getAccountInfo();
        XtreamAccountInfo info = co_await asking;
        co_return healthReachable((fw::Clock::instance().monotonic() - started).count(), std::move(info));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return healthUnreachable(healthErrorText(failure));
}

QCoro::Task<PlaylistHealth> healthProbeM3u(std::optional<QString> address)
{
    // A blank address counts as unreachable without a request or a log line.
    if (!address || address->trimmed().isEmpty())
        co_return PlaylistHealth{};
    fw::HttpClientOptions options;
    options.connectTimeout = playlist_health::probeTimeout;
    options.receiveTimeout = playlist_health::probeTimeout;
    // Following a redirect would time and judge its target. Left alone, it ends in the HttpError
    // handler below and counts as reachable.
    options.followRedirects = false;
    fw::HttpNetworkClient http(options);
    fw::HttpRequest request = fw::HttpRequest::get(QUrl(address->trimmed()));
    // Playlists can be very large, so one byte is asked for. Servers may ignore a range, which is
    // why only the headers are requested as well.
    request.withHeader("range", "bytes=0-0");
    request.headersOnly = true;
    request.totalTimeout = playlist_health::probeTimeout;
    const fw::Millis started = fw::Clock::instance().monotonic();
    std::exception_ptr failure;
    try {
        auto sending = http.send(std::move(request));
        co_await sending;
        co_return healthReachable((fw::Clock::instance().monotonic() - started).count());
    } catch (const fw::HttpError &error) {
        // a redirect is an answer too: the server is there
        const auto status = error.statusCode();
        // A 302 gives a reachable result with its latency; a 404 fails this test and is logged as
        // "HTTP 404".
        if (status && *status >= 200 && *status < 400)
            co_return healthReachable((fw::Clock::instance().monotonic() - started).count());
        if (status)
            co_return healthUnreachable(QStringLiteral("HTTP %1").arg(*status));
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    co_return healthUnreachable(healthErrorText(failure));
}

QCoro::Task<PlaylistHealth> healthProbeOnce(Credential credential)
{
    if (credential.isM3u()) {
        auto probing = healthProbeM3u(credential.m3uUrl);
        co_return co_await probing;
    }
    auto probing = healthProbeXtream(std::move(credential));
    co_return co_await probing;
}

} // namespace

// One failed attempt is not yet the verdict: after a pause the second attempt decides, whatever it
// gives. The first gets a copy of the credential because the second still needs it.
QCoro::Task<PlaylistHealth> probePlaylistHealth(Credential credential)
{
    auto first = healthProbeOnce(credential);
    PlaylistHealth health = co_await first;
    if (health.isReachable())
        co_return health;
    try {
        auto waiting = fw::Clock::instance().delay(playlist_health::retryAfter, fw::backgroundWaits());
        co_await waiting;
    } catch (const fw::ClockStopped &) {
        // the program ends before the second try: the first answer stands
        co_return health;
    }
    auto second = healthProbeOnce(std::move(credential));
    co_return co_await second;
}

// The new generation makes timers and probes of the previous credential ineffective, and clearing
// m_lastProbeAt keeps their age out of the next delay. The old verdict is dropped, while the
// playback and notice counts carry over.
std::optional<PlaylistHealthReport> PlaylistHealthMonitor::build()
{
    const auto credential = ref().watch(credentialProvider);
    ++m_generation;
    m_timer.stop();
    m_lastProbeAt.reset();
    ref().onDispose([this] { m_timer.stop(); });
    if (credential)
        schedule(playlist_health::firstProbe);
    return std::nullopt;
}

std::optional<Credential> PlaylistHealthMonitor::credential() const
{
    return ref().read(credentialProvider);
}

// Replaces a pending timer, so at most one is waiting. During playback none is started;
// onPlaybackEnded() schedules again once the count is back at 0.
void PlaylistHealthMonitor::schedule(fw::Millis delay)
{
    m_timer.stop();
    if (m_playbacks > 0)
        return;
    const quint64 generation = m_generation;
    m_timer.start(delay, [this, generation] {
        if (generation == m_generation)
            probe(generation);
    });
}

QCoro::Task<> PlaylistHealthMonitor::probe(quint64 generation, bool ignorePlaybackGate)
{
    m_timer.stop();
    // Keeps a single probe in flight. Only onPlaybackFailed() passes the playback gate, since it
    // needs an answer while the player is still open.
    if (m_probing || (m_playbacks > 0 && !ignorePlaybackGate))
        co_return;
    const auto current = credential();
    if (!current)
        co_return;
    auto self = retainSelf();
    m_probing = true;
    // Stays empty when the probe throws a std::exception: the old verdict is then kept, but the
    // attempt still sets the time from which the next delay is measured.
    std::optional<PlaylistHealth> result;
    try {
        auto probing = (m_probeFn ? m_probeFn : Probe(&probePlaylistHealth))(*current);
        result = co_await probing;
    } catch (const std::exception &e) {
        qInfo().noquote() << fw::scrubUrlsInText(QStringLiteral("[HEALTH] monitor probe threw: ") +
                                                 QString::fromUtf8(e.what()));
    }
    // Cleared before the generation test, so that a discarded result also lets later probes run.
    m_probing = false;
    if (!mounted() || generation != m_generation)
        co_return;
    m_lastProbeAt = fw::Clock::instance().monotonic();
    if (result)
        publish(*result);
    // Must follow both m_lastProbeAt and publish(), because the delay is worked out from the two.
    schedule(delayUntilNextProbe());
}

void PlaylistHealthMonitor::publish(const PlaylistHealth &health)
{
    const auto *current = stateOrNull();
    const std::optional<PlaylistHealthReport> report = current ? *current : std::nullopt;
    const bool wasUnreachable = report && !report->health.isReachable();
    const bool nowUnreachable = !health.isReachable();
    // A notice marks a change between reachable and unreachable, and having no report counts as
    // reachable. Online, silent, online gives 0, 1, 2, while a first online result raises none.
    // After a stale verdict a change is not announced.
    if (wasUnreachable != nowUnreachable && (!report || !report->stale)) {
        ++m_notices;
        if (nowUnreachable)
            qInfo().noquote() << QStringLiteral("[HEALTH] provider silent, notice #%1").arg(m_notices);
        else
            qInfo().noquote() << QStringLiteral("[HEALTH] provider back (%1 ms), notice #%2")
                                     .arg(health.latencyMs.value_or(0))
                                     .arg(m_notices);
    }
    // An unreachable result obtained during playback is stale from the start, so it is checked
    // again soon after playback ends.
    setState(PlaylistHealthReport{health, m_notices, nowUnreachable && m_playbacks > 0});
}

// Only an unreachable verdict is marked. The mark shortens the wait for the next probe to the
// minimum and keeps a recovery from raising a notice.
void PlaylistHealthMonitor::markVerdictStale()
{
    const auto *current = stateOrNull();
    if (current && *current && !(*current)->stale && !(*current)->health.isReachable()) {
        PlaylistHealthReport stale = **current;
        stale.stale = true;
        setState(stale);
    }
}

fw::Millis PlaylistHealthMonitor::delayUntilNextProbe() const
{
    const auto *current = stateOrNull();
    const std::optional<PlaylistHealthReport> report = current ? *current : std::nullopt;
    if (report && report->stale)
        return playlist_health::minimumDelay;
    const fw::Millis interval = report && !report->health.isReachable() ? playlist_health::unreachableInterval
                                                                         : playlist_health::reachableInterval;
    if (!m_lastProbeAt)
        return playlist_health::minimumDelay;
    const fw::Millis since = fw::Clock::instance().monotonic() - *m_lastProbeAt;
    // With an interval of 60 s and a probe 45 s ago, 15 s remain. After a long playback the result
    // is negative, and the minimum delay takes its place.
    const fw::Millis remaining = interval - since;
    return remaining > playlist_health::minimumDelay ? remaining : playlist_health::minimumDelay;
}

void PlaylistHealthMonitor::onPlaybackStarted()
{
    // A count and not a flag, so that overlapping playbacks hold probing back until the last one
    // ends.
    ++m_playbacks;
    markVerdictStale();
    m_timer.stop();
}

void PlaylistHealthMonitor::onPlaybackEnded()
{
    // An end without a matching start must not take the count below zero, which would leave it
    // wrong for later playbacks.
    if (m_playbacks > 0)
        --m_playbacks;
    if (m_playbacks == 0)
        schedule(delayUntilNextProbe());
}

void PlaylistHealthMonitor::onPlaybackFailed()
{
    if (!credential())
        return;
    const fw::Millis now = fw::Clock::instance().monotonic();
    if (m_lastFailureProbeAt && now - *m_lastFailureProbeAt < playlist_health::failureProbeSpacing)
        return;
    // Noted before the probe starts, so a burst of playback failures leads to one probe per
    // spacing period.
    m_lastFailureProbeAt = now;
    m_timer.stop();
    probe(m_generation, true);
}

void PlaylistHealthMonitor::onAppResumed()
{
    if (m_playbacks > 0 || !credential())
        return;
    // Done before scheduling: an unreachable verdict from before the pause may no longer hold, so
    // a recovery found now passes without a notice.
    markVerdictStale();
    schedule(playlist_health::minimumDelay);
}

} // namespace tavoro

/*
 * Turns a stream URL into one the receiver can play, then passes playback commands to the platform
 * service. The source is prepared on a worker thread, since starting the relay reads from the
 * network; the result returns to the awaiting coroutine, which stores the relay and only then asks
 * the service to play. From then on the relay has to live as long as the receiver plays from it,
 * so it is stopped on cancel, on failure, on stop and on destruction. Service answers arrive as
 * loose maps and are checked before they become a CastProgress.
 */
#include "airplay_handoff.h"
#include "cast_errors.h"

#include "cast_load_attempts.h"
#include "cast_session_port.h"

#include "core/relay/cast_relay.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>

namespace tavoro::cast {

namespace {
Q_LOGGING_CATEGORY(lcAirPlay, "tavoro.cast.airplay")
}

// The one call of this service that throws; the others complete with an empty result, so polling
// progress or stopping does no harm when nothing plays.
QCoro::Task<std::optional<QString>> UnavailableAirPlayService::castMedia(QString, Millis)
{
    throw CastException(castErrorMessage(CastError::airPlayUnavailable).toStdString());
    // Never reached, but a co_return makes the function a coroutine, so the exception is delivered
    // when the task is awaited.
    co_return std::nullopt;
}

QCoro::Task<std::optional<QVariantMap>> UnavailableAirPlayService::progress()
{
    co_return std::nullopt;
}

QCoro::Task<> UnavailableAirPlayService::seekTo(Millis)
{
    co_return;
}

QCoro::Task<> UnavailableAirPlayService::seekBy(Millis)
{
    co_return;
}

QCoro::Task<std::optional<bool>> UnavailableAirPlayService::playPause()
{
    co_return std::nullopt;
}

QCoro::Task<> UnavailableAirPlayService::stop()
{
    co_return;
}

std::shared_ptr<AirPlayService> defaultAirPlayService(fw::Ref &)
{
    return std::make_shared<UnavailableAirPlayService>();
}

AirPlayRelayStarter defaultAirPlayRelayStarter(fw::Ref &)
{
    return [](const QUrl &source) {
        relay::CastRelayOptions options;
        // the relay's lines are already scrubbed of credentials; they come from its own threads
        options.log = [](const QString &line) { qCInfo(lcAirPlay).noquote() << line; };
        return relay::CastRelay::start(source, std::move(options));
    };
}

AirPlaySource prepareAirPlaySource(const QString &streamUrl, const AirPlayRelayStarter &startRelay)
{
    // Live streams return before any relay is started. A live URL without a ".ts" ending goes to
    // the receiver unchanged.
    if (castStreamTypeForUrl(streamUrl) == QLatin1String("LIVE"))
        return {airPlayLiveHlsUrl(streamUrl).value_or(streamUrl), nullptr};
    // An empty starter and a starter that returns null are treated alike: the receiver gets the
    // source URL itself.
    std::shared_ptr<relay::CastRelay> relay = startRelay ? startRelay(QUrl(streamUrl)) : nullptr;
    if (!relay)
        return {streamUrl, nullptr};
    switch (relay->matroskaSupport()) {
    case relay::MkvHlsSupport::supported:
        return {relay->mkvHlsUrl(), relay};
    case relay::MkvHlsSupport::notMatroska:
        return {relay->isTransportStream() ? relay->tsHlsUrl() : relay->vodUrl(), relay};
    case relay::MkvHlsSupport::unsupportedAudio:
        // The caller gets no handle to the relay once this throws, so it has to be stopped here.
        relay->stop();
        throw AirPlayUnsupportedFormat(true);
    case relay::MkvHlsSupport::unsupportedVideo:
    case relay::MkvHlsSupport::noIndex:
        break;
    }
    relay->stop();
    throw AirPlayUnsupportedFormat(false);
}

AirPlayHandoff::AirPlayHandoff(std::shared_ptr<AirPlayService> service, AirPlayRelayStarter startRelay)
    : m_service(std::move(service)), m_startRelay(std::move(startRelay))
{
}

AirPlayHandoff::~AirPlayHandoff()
{
    stopRelay();
}

void AirPlayHandoff::stopRelay()
{
    // Moving the pointer out leaves m_relay empty, so a repeated call does nothing and
    // relayRunning() is false at once.
    if (auto relay = std::move(m_relay))
        relay->stop();
}

QCoro::Task<std::optional<QString>> AirPlayHandoff::start(QString streamUrl, Millis startPosition)
{
    // A second start on the same object first ends the relay of the previous one.
    stopRelay();
    // Carries the worker's result or its exception back as a value. The exception_ptr keeps the
    // exact type, so the caller can still catch AirPlayUnsupportedFormat.
    struct Outcome {
        AirPlaySource source;
        std::exception_ptr failure;
    };
    // the relay reads the head of the source over the network: not on the UI thread
    Outcome outcome = co_await QtConcurrent::run([url = streamUrl, starter = m_startRelay] {
        Outcome out;
        try {
            out.source = prepareAirPlaySource(url, starter);
        } catch (...) {
            out.failure = std::current_exception();
        }
        return out;
    });
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    m_relay = std::move(outcome.source.relay);
    m_preparedUrl = outcome.source.url;
    try {
        std::optional<QString> device = co_await m_service->castMedia(m_preparedUrl, startPosition);
        // No device means the user cancelled, so nobody will read from the relay.
        if (!device)
            stopRelay();
        co_return device;
    } catch (...) {
        stopRelay();
        throw;
    }
}

QCoro::Task<std::optional<CastProgress>> AirPlayHandoff::progress()
{
    co_return airPlayProgressFrom(co_await m_service->progress());
}

QCoro::Task<> AirPlayHandoff::seekTo(Millis position)
{
    co_await m_service->seekTo(position);
}

QCoro::Task<> AirPlayHandoff::seekBy(Millis delta)
{
    co_await m_service->seekBy(delta);
}

QCoro::Task<bool> AirPlayHandoff::playPause()
{
    co_return (co_await m_service->playPause()).value_or(true);
}

QCoro::Task<> AirPlayHandoff::stop()
{
    try {
        co_await m_service->stop();
    } catch (...) {
        // The relay is stopped even when the service fails to stop, and in both cases after the
        // service call, so it still serves while playback is being ended.
        stopRelay();
        throw;
    }
    stopRelay();
}

std::optional<QString> airPlayLiveHlsUrl(const QString &url)
{
    // The lookahead accepts ".ts" only before a query or at the end and leaves the query in place:
    // "live/7.ts?k=1" becomes "live/7.m3u8?k=1", while "live/7.tsx" does not match.
    static const QRegularExpression ts(QStringLiteral("\\.ts(?=\\?|$)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = ts.match(url);
    if (!m.hasMatch())
        return std::nullopt;
    QString out = url;
    out.replace(m.capturedStart(), m.capturedLength(), QStringLiteral(".m3u8"));
    return out;
}

std::optional<CastProgress> airPlayProgressFrom(const std::optional<QVariantMap> &answer)
{
    if (!answer || !answer->contains(QStringLiteral("positionMs")))
        return std::nullopt;
    bool ok = false;
    const double position = answer->value(QStringLiteral("positionMs")).toDouble(&ok);
    if (!ok || !std::isfinite(position))
        return std::nullopt;
    // Negative positions become 0 and fractions are cut off: -20 gives 0 and 1500.9 gives 1500.
    CastProgress p{.position = Millis(qint64(std::max(0.0, position)))};
    const QVariant duration = answer->value(QStringLiteral("durationMs"));
    if (duration.isValid() && !duration.isNull()) {
        // An unreadable, infinite or negative duration is left unset; the position is still
        // reported.
        const double d = duration.toDouble(&ok);
        if (ok && std::isfinite(d) && d >= 0)
            p.duration = Millis(qint64(d));
    }
    const QVariant playing = answer->value(QStringLiteral("playing"));
    p.playing = !playing.isValid() || playing.isNull() || playing.toBool();
    return p;
}

}  // namespace tavoro::cast

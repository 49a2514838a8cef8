#include "airplay_handoff.h"

#include "cast_session_port.h"

#include <QRegularExpression>

#include <cmath>

namespace tavoro::cast {

QCoro::Task<std::optional<QString>> UnavailableAirPlayService::castMedia(QString, Millis)
{
    throw CastException(kMessage);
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

std::optional<QString> airPlayLiveHlsUrl(const QString &url)
{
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
    CastProgress p{.position = Millis(qint64(std::max(0.0, position)))};
    const QVariant duration = answer->value(QStringLiteral("durationMs"));
    if (duration.isValid() && !duration.isNull()) {
        const double d = duration.toDouble(&ok);
        if (ok && std::isfinite(d) && d >= 0)
            p.duration = Millis(qint64(d));
    }
    const QVariant playing = answer->value(QStringLiteral("playing"));
    p.playing = !playing.isValid() || playing.isNull() || playing.toBool();
    return p;
}

}  // namespace tavoro::cast

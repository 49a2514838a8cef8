/*
 * Formats and compares short texts and works out percentages, colours and cut positions, in
 * functions that share no changing state. Inputs out of range are clamped or yield no value.
 */
#include "display_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tavoro {

QString formatResumeClock(qint64 ms)
{
    const qint64 s = std::max<qint64>(0, ms) / 1000;
    const qint64 h = s / 3600;
    // Total minutes, reduced by % 60 only when hours are shown: 3723000 ms is 3723 s, so h = 1, m
    // = 62 and the text "1:02:03".
    const qint64 m = s / 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (h == 0)
        return QStringLiteral("%1:%2").arg(m).arg(two(s % 60));
    return QStringLiteral("%1:%2:%3").arg(h).arg(two(m % 60)).arg(two(s % 60));
}

QString seasonEpisodeMarker(std::optional<int> season, std::optional<int> episode)
{
    QStringList parts;
    if (season && *season > 0)
        parts << QStringLiteral("S%1").arg(*season);
    if (episode && *episode > 0)
        parts << QStringLiteral("E%1").arg(*episode);
    return parts.join(QStringLiteral(" \u00B7 "));
}

bool detailSourceLabelAddsInfo(const QString &displayTitle, const QString &sourceTitle)
{
    if (sourceTitle.trimmed().isEmpty())
        return false;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const auto key = [](const QString &t) { return t.toLower().replace(spaces, QStringLiteral(" ")).trimmed(); };
    return key(displayTitle) != key(sourceTitle);
}

std::optional<int> downloadPercent(double progress)
{
    // Written as a negation so that NaN also gives none. A tiny progress such as 0.004 is known
    // and rounds to 0.
    if (!(progress > 0))
        return std::nullopt;
    return int(std::lround(std::clamp(progress, 0.0, 1.0) * 100));
}

bool resumeSummaryHasContent(const QString &label, qint64 positionMs, qint64 durationMs)
{
    return (positionMs >= 1 && durationMs >= 1) || !label.trimmed().isEmpty();
}

quint32 halftoneColor(quint32 rgb, double fraction)
{
    // A fraction of 0.5 gives 127.5, rounded to 128. Any top byte already in rgb is masked off
    // below.
    const auto alpha = quint32(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
    return (alpha << 24) | (rgb & 0xFFFFFFu);
}

quint32 rgbTowardWhite(quint32 rgb, double t)
{
    const double k = std::clamp(t, 0.0, 1.0);
    quint32 out = 0;
    for (int shift : {16, 8, 0}) {
        const double c = (rgb >> shift) & 0xFF;
        // A byte of 100 with k = 0.5 becomes 100 + 77.5, rounded to 178. The top byte of the
        // result stays 0.
        out |= quint32(std::lround(c + (255 - c) * k)) << shift;
    }
    return out;
}

QString DisplayText::episodeMarker(int season, int episode)
{
    return seasonEpisodeMarker(season, episode);
}

int textCutPosition(const QString &text, int maxUnits)
{
    const int limit = std::max(0, maxUnits);
    if (text.size() <= limit)
        return int(text.size());
    // The early return guarantees limit < size, so at(limit) exists. For "a" plus an emoji (3
    // units) and a limit of 2, the cut falls at 1.
    if (limit > 0 && text.at(limit - 1).isHighSurrogate() && text.at(limit).isLowSurrogate())
        return limit - 1;
    return limit;
}

QString textCutTo(const QString &text, int maxUnits)
{
    return text.left(textCutPosition(text, maxUnits));
}

} // namespace tavoro

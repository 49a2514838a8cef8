// Small text rules of the shared components: resume clocks, episode markers, whether a
// provider's title says more than the display title, download percentages, halftone colours.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <optional>

namespace tavoro {

// "0:07", "12:05", "1:02:03": hours and leading minutes unpadded.
QString formatResumeClock(qint64 ms);
// "S2 · E5", "S2", "E5" or "" (parts at 0 or below are left out).
QString seasonEpisodeMarker(std::optional<int> season, std::optional<int> episode);
// False for a blank source title; else whether the two differ once lower-cased, white space
// collapsed and trimmed.
bool detailSourceLabelAddsInfo(const QString &displayTitle, const QString &sourceTitle);
// round(clamp(progress) × 100) for a known progress (above 0); none otherwise.
std::optional<int> downloadPercent(double progress);
// Whether a resume summary has anything to draw.
bool resumeSummaryHasContent(const QString &label, qint64 positionMs, qint64 durationMs);
// rgb with alpha round(clamp(fraction) × 255) in the top byte.
quint32 halftoneColor(quint32 rgb, double fraction);
// Each byte moved toward 255 by clamp(t).
quint32 rgbTowardWhite(quint32 rgb, double t);
// Where to cut text to at most maxUnits UTF-16 units: maxUnits, or one less when that would
// split a surrogate pair (an emoji at the limit goes whole); the text's length when shorter.
int textCutPosition(const QString &text, int maxUnits);
// The text cut there.
QString textCutTo(const QString &text, int maxUnits);

// The same rules for QML.
class DisplayText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DisplayText(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString resumeClock(double ms) { return formatResumeClock(qint64(ms)); }
    // season or episode of 0 or below: left out (QML has no "missing" for numbers)
    Q_INVOKABLE static QString episodeMarker(int season, int episode);
    Q_INVOKABLE static bool sourceAddsInfo(const QString &display, const QString &source)
    {
        return detailSourceLabelAddsInfo(display, source);
    }
    // -1 when unknown
    Q_INVOKABLE static int percent(double progress) { return downloadPercent(progress).value_or(-1); }
    Q_INVOKABLE static int cutPosition(const QString &text, int maxUnits) { return textCutPosition(text, maxUnits); }
    Q_INVOKABLE static bool resumeHasContent(const QString &label, double positionMs, double durationMs)
    {
        return resumeSummaryHasContent(label, qint64(positionMs), qint64(durationMs));
    }
};

} // namespace tavoro

// What one channel tile or guide row shows of the short guide: the programme on now and the
// next, their times as clock labels, the now programme's progress, and the channel's own
// current programme (or "No guide data", muted) while the guide is empty, loading or failed.
// Follows the channel's guide cell while it lives, so only channels on screen are asked for.
#pragma once

#include "core/models/short_epg_listing.h"
#include "framework/qml_cell_bridge.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>

#include <optional>

namespace tavoro {

struct LiveGuideLines {
    QString nowTitle;
    QString nowTime;
    QString nextTitle;
    QString nextTime;
    double progress{-1}; // none below 0
    bool muted{false};
    bool fromGuide{false};

    bool operator==(const LiveGuideLines &) const = default;
};

// The lines of a channel from its listings at now; noGuideText when nothing is known.
LiveGuideLines liveGuideLines(const QList<ShortEpgListing> &listings, const QString &currentProgram, const QDateTime &now,
                              const QString &noGuideText, bool twentyFourHour);
// "20:00 - 21:00", "20:00" without an end, "" without a start.
QString liveGuideTimeText(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end, bool twentyFourHour);

class LiveGuideState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 streamId READ streamId WRITE setStreamId NOTIFY streamIdChanged)
    Q_PROPERTY(QString currentProgram READ currentProgram WRITE setCurrentProgram NOTIFY linesChanged)
    Q_PROPERTY(QString noGuideText READ noGuideText WRITE setNoGuideText NOTIFY linesChanged)
    // the 30 s clock of the screen; progress follows it
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY linesChanged)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY linesChanged)
    Q_PROPERTY(QString nowTime READ nowTime NOTIFY linesChanged)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY linesChanged)
    Q_PROPERTY(QString nextTime READ nextTime NOTIFY linesChanged)
    Q_PROPERTY(double progress READ progress NOTIFY linesChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY linesChanged)
    Q_PROPERTY(bool fromGuide READ fromGuide NOTIFY linesChanged)

public:
    explicit LiveGuideState(QObject *parent = nullptr);
    explicit LiveGuideState(fw::ProviderContainer &container, QObject *parent = nullptr);

    qint64 streamId() const { return m_streamId; }
    void setStreamId(qint64 id);
    QString currentProgram() const { return m_currentProgram; }
    void setCurrentProgram(const QString &text);
    QString noGuideText() const { return m_noGuideText; }
    void setNoGuideText(const QString &text);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);

    QString nowTitle() const { return m_lines.nowTitle; }
    QString nowTime() const { return m_lines.nowTime; }
    QString nextTitle() const { return m_lines.nextTitle; }
    QString nextTime() const { return m_lines.nextTime; }
    double progress() const { return m_lines.progress; }
    bool muted() const { return m_lines.muted; }
    bool fromGuide() const { return m_lines.fromGuide; }

Q_SIGNALS:
    void streamIdChanged();
    void linesChanged();

private:
    void rebind();
    void update();
    fw::QmlCellBridge *cells();

    std::optional<fw::QmlCellBridge> m_cells;
    qint64 m_streamId{0};
    QString m_currentProgram;
    QString m_noGuideText;
    QDateTime m_now;
    QList<ShortEpgListing> m_listings;
    LiveGuideLines m_lines;
    bool m_twentyFourHour{false};
};

} // namespace tavoro

// What one channel tile or guide row shows of the short guide: the programme on now and the
// next, their times as clock labels, the now programme's progress, and the channel's own
// current programme (or "No guide data", muted) while the guide is empty, loading or failed.
// Follows the channel's guide cell while it lives, so only channels on screen are asked for.
#pragma once

#include "core/models/short_epg_listing.h"
#include "features/live/live_clock.h"
#include "framework/qml_cell_bridge.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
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

// Where the now and next programmes of the lines start and end: their time texts are made from
// these (a clock label costs a look-up of the time zone and the locale's pattern each).
struct LiveGuideTimes {
    std::optional<QDateTime> nowStart;
    std::optional<QDateTime> nowEnd;
    std::optional<QDateTime> nextStart;
    std::optional<QDateTime> nextEnd;

    bool operator==(const LiveGuideTimes &) const = default;
};

// The lines of a channel from its listings at now; noGuideText when nothing is known.
LiveGuideLines liveGuideLines(const QList<ShortEpgListing> &listings, const QString &currentProgram, const QDateTime &now,
                              const QString &noGuideText, bool twentyFourHour);
// The same without the time texts, and where those come from.
LiveGuideLines liveGuideLinesUntimed(const QList<ShortEpgListing> &listings, const QString &currentProgram, const QDateTime &now,
                                     const QString &noGuideText, LiveGuideTimes *times);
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
    // a clock whose time `now` takes at each of its ticks, read here rather than bound
    Q_PROPERTY(tavoro::LiveClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY linesChanged)
    Q_PROPERTY(QString nowTime READ nowTime NOTIFY linesChanged)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY linesChanged)
    Q_PROPERTY(QString nextTime READ nextTime NOTIFY linesChanged)
    Q_PROPERTY(double progress READ progress NOTIFY linesChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY linesChanged)
    Q_PROPERTY(bool fromGuide READ fromGuide NOTIFY linesChanged)
    // what a tile shows as on now: the guide's title, else the list's own programme trimmed (made
    // here, so that a tile given another channel makes no script string for it)
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY linesChanged)
    // read instead of the title's length: each read of the title in a binding is a string for the collector
    Q_PROPERTY(bool hasShownTitle READ hasShownTitle NOTIFY linesChanged)
    // there is a next programme to show: read instead of its title, as hasShownTitle is
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY linesChanged)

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
    LiveClock *clock() const { return m_clock; }
    void setClock(LiveClock *clock);

    QString nowTitle() const { return m_lines.nowTitle; }
    QString nowTime() const { return timeTexts().nowTime; }
    QString nextTitle() const { return m_lines.nextTitle; }
    QString nextTime() const { return timeTexts().nextTime; }
    double progress() const { return m_lines.progress; }
    bool muted() const { return m_lines.muted; }
    bool fromGuide() const { return m_lines.fromGuide; }
    QString shownTitle() const { return m_lines.fromGuide ? m_lines.nowTitle : m_currentProgram.trimmed(); }
    bool hasShownTitle() const { return !shownTitle().isEmpty(); }
    bool hasNext() const { return !m_lines.nextTitle.trimmed().isEmpty(); }

Q_SIGNALS:
    void streamIdChanged();
    void linesChanged();
    void clockChanged();

private:
    void rebind();
    // whether the lines changed (and linesChanged went out)
    bool update();
    // the lines with their time texts, made at the first read after a change: a grid's tiles
    // never show them, and a guide row reads them once a change
    const LiveGuideLines &timeTexts() const;
    fw::QmlCellBridge *cells();

    std::optional<fw::QmlCellBridge> m_cells;
    qint64 m_streamId{0};
    QString m_currentProgram;
    QString m_noGuideText;
    QDateTime m_now;
    QPointer<LiveClock> m_clock;
    QMetaObject::Connection m_clockWatch;
    QList<ShortEpgListing> m_listings;
    LiveGuideLines m_lines; // without the time texts
    LiveGuideTimes m_times;
    mutable std::optional<LiveGuideLines> m_timed;
    bool m_twentyFourHour{false};
};

} // namespace tavoro

// The catch-up dialog of one live channel: finds the stream that carries the channel's archive,
// loads its recorded programmes, cuts them into days of the user's time zone (newest first,
// today's programme on air at the top) and gives the player location of a chosen programme.
#pragma once

#include "core/catchup/catchup_days.h"
#include "core/models/stream_item.h"
#include "framework/qml_cell_bridge.h"

#include <QObject>
#include <QQmlEngine>
#include <QTimeZone>
#include <QVariantList>

#include <optional>

namespace tavoro {

// The tab label of a day: "Today", "Yesterday", else the short weekday name with a capital.
QString catchupDayLabel(const QDate &date, const QDateTime &now, const QTimeZone &zone, const QLocale &locale);

class LiveCatchupViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 streamId READ streamId WRITE setStreamId NOTIFY channelChanged)
    Q_PROPERTY(QString channelName READ channelName WRITE setChannelName NOTIFY channelChanged)
    Q_PROPERTY(QString logo READ logo WRITE setLogo NOTIFY channelChanged)
    // The stream that carries the archive, when the caller knows it (the player's catch-up
    // source); 0 finds it from the channel. Its archive days limit how far back (0: no limit).
    Q_PROPERTY(qint64 archiveStreamId READ archiveStreamId WRITE setArchiveStreamId NOTIFY channelChanged)
    Q_PROPERTY(int archiveDays READ archiveDays WRITE setArchiveDays NOTIFY channelChanged)
    // "loading", "empty" (no source or nothing to replay), "failed" (the list did not load), "ready"
    Q_PROPERTY(QString status READ status NOTIFY contentChanged)
    // {weekday, date} per day, newest first
    Q_PROPERTY(QVariantList days READ days NOTIFY contentChanged)
    Q_PROPERTY(int selectedDay READ selectedDay WRITE setSelectedDay NOTIFY contentChanged)
    // {key, title, start, end, onAir, progress} of the selected day, the programme on air first
    Q_PROPERTY(QVariantList programmes READ programmes NOTIFY contentChanged)
    Q_PROPERTY(bool twelveHourClock READ twelveHourClock NOTIFY contentChanged)

public:
    explicit LiveCatchupViewModel(QObject *parent = nullptr);
    explicit LiveCatchupViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    qint64 streamId() const { return m_channel.streamId; }
    void setStreamId(qint64 id);
    QString channelName() const { return m_channel.name; }
    void setChannelName(const QString &name);
    QString logo() const { return m_channel.streamIcon.value_or(QString()); }
    void setLogo(const QString &logo);
    qint64 archiveStreamId() const { return m_archiveStreamId; }
    void setArchiveStreamId(qint64 id);
    int archiveDays() const { return m_archiveDays; }
    void setArchiveDays(int days);
    QString status() const { return m_status; }
    QVariantList days() const { return m_dayRows; }
    int selectedDay() const { return m_selected; }
    void setSelectedDay(int index);
    QVariantList programmes() const { return m_programmeRows; }
    bool twelveHourClock() const { return m_twelveHour; }

    // The time zone days are cut in (tests); the system's by default.
    void setTimeZone(const QTimeZone &zone);
    const QList<CatchupDay> &catchupDayList() const { return m_days; }

    // The player location of the selected day's row; "" for a row that is not there.
    Q_INVOKABLE QString locationFor(int row) const;
    // {startMs, stopMs, title} of the selected day's row; empty for a row that is not there.
    Q_INVOKABLE QVariantMap programmeAt(int row) const;
    // Opens the player on the selected day's row once the dialog has closed; false for a row that
    // is not there.
    Q_INVOKABLE bool play(int row);
    // Loads the programme list again after a failure.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void channelChanged();
    void contentChanged();

private:
    void bindSource();
    void bindProgrammes();
    void rebuild();
    void rebuildRows();
    fw::QmlCellBridge *cells();

    std::optional<fw::QmlCellBridge> m_cells;
    std::optional<fw::QmlCellBridge> m_programmeCells;
    StreamItem m_channel;
    qint64 m_archiveStreamId{0};
    int m_archiveDays{0};
    std::optional<StreamItem> m_source;
    bool m_sourceSettled{false};
    QTimeZone m_zone{QTimeZone::systemTimeZone()};
    QString m_status{QStringLiteral("loading")};
    QList<CatchupDay> m_days;
    QVariantList m_dayRows;
    QVariantList m_programmeRows;
    QList<CatchupProgramme> m_rowProgrammes;
    int m_selected{0};
    bool m_twelveHour{false};
};

} // namespace tavoro

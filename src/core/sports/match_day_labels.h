// How every sports view labels a match by its day and kick-off in the viewer's time and
// language: "Today", "Tomorrow", a weekday within the week, a short date further away, then
// the clock time; and the calendar day a programme groups a match under.
#pragma once

#include "core/models/display_labels.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <chrono>

namespace tavoro {

class AppLocalizations;

// While one lives on a thread, the local days worked out there read each hour's offset from UTC
// once: the C library's local time reads the zone again at every call, which was a third of a
// hub's build of a few hundred matches. The zone is taken as fixed while it lives (one build).
class MatchDayCache {
public:
    MatchDayCache();
    ~MatchDayCache();
    MatchDayCache(const MatchDayCache &) = delete;
    MatchDayCache &operator=(const MatchDayCache &) = delete;

    // the local calendar date of the instant, as instant.toLocalTime().date() gives it
    static QDate localDate(const QDateTime &instant);

private:
    int offsetAt(qint64 hour);

    MatchDayCache *m_outer;
    // the offset from UTC in seconds at the start of each UTC hour asked for
    QHash<qint64, int> m_offsets;
};

// The instant in local time at the offset it has then: the date, time and instant toLocalTime()
// gives, without the C library asked again at each use (a local time asks it at every reading of
// its instant, and a build compares the clock with every match).
QDateTime localTimeAtItsOffset(const QDateTime &instant);

// The local calendar day of the instant, minus the rollover (a match after midnight can count
// for the evening before).
QDate matchDayKey(const QDateTime &instant, std::chrono::seconds rollover = std::chrono::seconds(0));
QString matchDayLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now,
                      std::chrono::seconds rollover = std::chrono::seconds(0));
// For results and replays: "Today" for today and later, "Yesterday", a weekday, a short date.
QString pastMatchDayLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now);
QString aheadDayLabel(const AppLocalizations &messages, const DisplayContext &context, int dayOffset, const QDate &date);
QString matchKickoffTime(const DisplayContext &context, const QDateTime &instant);
// Builds on this thread what the process's first match labels would build where they are
// shown (warmUpLabelFormats with the days' skeletons).
void warmUpMatchLabels();
QString matchKickoffLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now);

} // namespace tavoro

// How every sports view labels a match by its day and kick-off in the viewer's time and
// language: "Today", "Tomorrow", a weekday within the week, a short date further away, then
// the clock time; and the calendar day a programme groups a match under.
#pragma once

#include "core/models/display_labels.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <chrono>

namespace tavoro {

class AppLocalizations;

// The local calendar day of the instant, minus the rollover (a match after midnight can count
// for the evening before).
QDate matchDayKey(const QDateTime &instant, std::chrono::seconds rollover = std::chrono::seconds(0));
QString matchDayLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now,
                      std::chrono::seconds rollover = std::chrono::seconds(0));
// For results and replays: "Today" for today and later, "Yesterday", a weekday, a short date.
QString pastMatchDayLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now);
QString aheadDayLabel(const AppLocalizations &messages, const DisplayContext &context, int dayOffset, const QDate &date);
QString matchKickoffTime(const DisplayContext &context, const QDateTime &instant);
QString matchKickoffLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now);

} // namespace tavoro

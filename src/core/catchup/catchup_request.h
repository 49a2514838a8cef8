// One replay window of a timeshift address: its start in the panel's wall clock, its length in
// whole minutes, where it starts on the catch-up timeline, and whether it ends at the present.
#pragma once

#include "catchup_panel_info.h"

#include <QDateTime>
#include <QString>

namespace tavoro {

namespace catchup {
inline constexpr qint64 timelineLeadSeconds = 60;
inline constexpr qint64 lateEndSeconds = 300;
} // namespace catchup

// 60 s before t (UTC), cut to the whole minute.
QDateTime catchupTimelineStart(const QDateTime &t);

struct CatchupRequest {
    QDateTime start;    // the panel's wall-clock fields, held as UTC
    int minutes{1};
    qint64 offsetMs{0}; // window start minus timeline start
    bool openEnd{false};

    static CatchupRequest at(const QDateTime &now, const CatchupPanelInfo &panel, qint64 positionMs,
                             const QDateTime &programmeStart, const QDateTime &programmeStop);
    // "2026-07-15:21-59"
    QString xtreamStart() const;
    qint64 timelineEndMs() const { return qint64(minutes) * 60000 + offsetMs; }
    bool operator==(const CatchupRequest &) const = default;
};

} // namespace tavoro

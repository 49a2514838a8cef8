// Archived programmes of a channel as the panel lists them, the guide of past programmes that
// can be replayed, and the programme that follows the one being replayed.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tavoro {

struct CatchupProgramme {
    QString title;
    std::optional<QString> description;
    QDateTime start; // UTC
    QDateTime stop;  // UTC, after start
    bool hasArchive{false};

    qint64 durationMs() const { return start.msecsTo(stop); }
    // None when a time is missing, stop is not after start, or the title decodes to nothing.
    static std::optional<CatchupProgramme> fromJson(const QJsonObject &json);
    bool operator==(const CatchupProgramme &) const = default;
};

struct CatchupGuide {
    std::optional<CatchupProgramme> onAir;
    QList<CatchupProgramme> programmes; // replayable, newest first
    bool isEmpty() const { return !onAir && programmes.isEmpty(); }
};

// archiveDays < 1 sets no lower limit.
CatchupGuide buildCatchupGuide(const QList<CatchupProgramme> &programmes, qint64 archiveDays, const QDateTime &now);

std::optional<CatchupProgramme> nextCatchupProgramme(const QList<CatchupProgramme> &programmes, const QDateTime &now,
                                                     const QDateTime &currentStart, const QDateTime &currentStop);

} // namespace tavoro

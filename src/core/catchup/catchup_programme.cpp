/*
 * Parses the panel's programme entries into UTC time ranges and decides which of them can be
 * replayed. Parsing drops an entry without usable times or title. The guide builder and the search
 * for the following programme then work on the parsed list with a caller-supplied now, so they
 * read no clock and hold no state.
 */
#include "catchup_programme.h"

#include "core/models/epg_text.h"
#include "core/models/json_read.h"

#include <QSet>

#include <algorithm>

namespace tavoro {

namespace {

std::optional<QDateTime> catchupEpochSeconds(const QJsonValue &value)
{
    const auto text = jsonText(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Zero and negative values count as missing, just like text that is not a whole number.
    const qint64 seconds = text->trimmed().toLongLong(&ok);
    if (!ok || seconds <= 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

constexpr qint64 catchupNextOverlapMs = 120 * 1000;

} // namespace

std::optional<CatchupProgramme> CatchupProgramme::fromJson(const QJsonObject &json)
{
    const auto start = catchupEpochSeconds(json.value(QStringLiteral("start_timestamp")));
    const auto stop = catchupEpochSeconds(json.value(QStringLiteral("stop_timestamp")));
    if (!start || !stop || *stop <= *start)
        return std::nullopt;
    CatchupProgramme p;
    p.title = decodeEpgDisplayText(jsonTextOr(json.value(QStringLiteral("title"))));
    if (p.title.isEmpty())
        return std::nullopt;
    if (const auto description = jsonText(json.value(QStringLiteral("description"))))
        p.description = decodeEpgDisplayTextNullable(*description);
    p.start = *start;
    p.stop = *stop;
    p.hasArchive = jsonTextOr(json.value(QStringLiteral("has_archive"))).trimmed() == QLatin1String("1");
    return p;
}

CatchupGuide buildCatchupGuide(const QList<CatchupProgramme> &programmes, qint64 archiveDays, const QDateTime &now)
{
    std::optional<QDateTime> earliest;
    // The limit is compared with a programme's start, not its stop: with 7 days, a programme that
    // began 7 days and 10 minutes ago is dropped even if it ended inside the window.
    if (archiveDays >= 1)
        earliest = now.addSecs(-archiveDays * 24 * 3600);
    CatchupGuide guide;
    QSet<qint64> seenStarts;
    for (const CatchupProgramme &p : programmes) {
        // The stop is exclusive, so back-to-back programmes are not both on air. The running
        // programme needs no archive flag and stays out of the replayable list; if several overlap
        // now, the last one in the input wins.
        if (p.start <= now && now < p.stop) {
            guide.onAir = p;
            continue;
        }
        if (p.stop > now || !p.hasArchive || (earliest && p.start < *earliest))
            continue;
        // The first replayable entry for a start time wins. Entries without an archive were
        // skipped above, so they cannot block an archived duplicate.
        const qint64 key = p.start.toMSecsSinceEpoch();
        if (seenStarts.contains(key))
            continue;
        seenStarts.insert(key);
        guide.programmes.append(p);
    }
    std::stable_sort(guide.programmes.begin(), guide.programmes.end(),
                     [](const CatchupProgramme &a, const CatchupProgramme &b) { return a.start > b.start; });
    return guide;
}

std::optional<CatchupProgramme> nextCatchupProgramme(const QList<CatchupProgramme> &programmes, const QDateTime &now,
                                                     const QDateTime &currentStart, const QDateTime &currentStop)
{
    // Guide times may overlap slightly: after a programme ending at 21:00, one starting at 20:58
    // still counts as the next, one at 20:57 does not.
    const QDateTime threshold = currentStop.addMSecs(-catchupNextOverlapMs);
    const CatchupProgramme *best = nullptr;
    for (const CatchupProgramme &p : programmes) {
        // Requiring a later start than the current one keeps a programme shorter than two minutes
        // from being found as its own successor.
        if (p.start > currentStart && p.start >= threshold && (!best || p.start < best->start))
            best = &p;
    }
    if (!best || best->start > now)
        return std::nullopt;
    // A programme still running is returned without an archive flag, a finished one needs it. The
    // nearest follower alone is judged; a later archived one does not stand in for it.
    if (best->stop > now || best->hasArchive)
        return *best;
    return std::nullopt;
}

} // namespace tavoro

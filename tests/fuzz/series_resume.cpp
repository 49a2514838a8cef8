// A show's resume rules over the stored watch history and the provider's seasons: any history
// (numbers, texts, nulls where numbers belong) and any show give a target inside the show or
// another source of it, progress within 0..1 and a start position that is never negative; an
// episode's picture is a web address or a file inside the app's own folder, nothing else.

#include "core/library/series_detail_rules.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    const QJsonObject root = doc.object();
    QList<QVariantMap> history;
    for (const QJsonValue &v : root.value(QStringLiteral("history")).toArray())
        history.append(v.toObject().toVariantMap());
    SeriesInfo info;
    try {
        info = SeriesInfo::fromJson(root.value(QStringLiteral("show")).toObject(), 7);
    } catch (const std::exception &) {
        return 0;
    }
    const QSet<qint64> group{7, 9};
    if (const auto target = resolveSeriesResumeTarget(group, history, info, 7)) {
        fuzz::check(group.contains(target->seriesId), "a target belongs to the show or its other source");
        fuzz::check(target->lastPositionMs >= 0, "a position is not negative");
        fuzz::check(target->seriesId != 7 || target->episode.has_value(), "a target of the show has its episode");
    }
    for (const Season &season : info.seasons) {
        fuzz::check(seasonWatchedCount(history, season) <= season.episodes.size(), "no more watched than listed");
        for (const Episode &episode : season.episodes) {
            const qint64 id = episodeStreamId(episode);
            const double progress = episodeWatchProgress(history, id);
            fuzz::check(progress >= 0 && progress <= 1, "progress within 0..1");
            fuzz::check(episodeStartPositionMs(history, id) >= 0, "a start is not negative");
            const auto source = episodeImageSource(episode.image, {QStringLiteral("/data/downloads")});
            fuzz::check(!source || source->startsWith(QLatin1String("http"), Qt::CaseInsensitive)
                            || source->startsWith(QLatin1String("file:///data/downloads/")),
                        "a picture is a web address or a file of the app's folder");
        }
    }
    resolveSeriesPlaybackFacts(group, history, info, 7, {}, {});
    return 0;
}

// The detail's card menu plays a show from where it resumes: the newest unfinished episode at its
// position, the next one after an episode watched to the end, the first with no history.
#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "features/detail/detail_card_menu_handler.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

SeriesInfo twoEpisodeShow()
{
    SeriesInfo info;
    info.series.seriesId = 7;
    info.series.name = QStringLiteral("Harbor Station");
    Episode first;
    first.id = QStringLiteral("11");
    first.episodeNum = 1;
    first.containerExtension = QStringLiteral("mkv");
    Episode second = first;
    second.id = QStringLiteral("12");
    second.episodeNum = 2;
    info.seasons = {Season{1, {first, second}}};
    return info;
}

QVariantMap watched(qint64 episodeId, double progress, qint64 position)
{
    return {{"type", "series"}, {"id", episodeId}, {"seriesId", 7}, {"progress", progress},
            {"lastPositionMs", position}, {"durationMs", 2400000}};
}

TEST(DetailCardMenuHandler, AShowPlaysFromWhereItResumes)
{
    struct Case {
        const char *name;
        QList<QVariantMap> history;
        std::optional<QString> episodeId;
        qint64 position;
    };
    const Case cases[] = {
        {"no history: the menu takes the first episode", {}, std::nullopt, 0},
        {"an unfinished episode at its position", {watched(12, 0.4, 960000)}, "12", 960000},
        {"after one watched to the end, the next from its start", {watched(11, 0.97, 2350000)}, "12", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fw::ProviderContainer cells({resumeHistoryProvider.overrideWithValue(c.history),
                                     seriesSourceVariantIndexProvider.overrideWithValue(std::optional<SourceVariantIndex>())});
        DetailCardMenuHandler handler;
        handler.container = &cells;
        const std::optional<SeriesResumeTarget> target = handler.seriesResumeTarget(7, twoEpisodeShow());
        ASSERT_EQ(target.has_value(), c.episodeId.has_value());
        if (!target)
            continue;
        EXPECT_EQ(target->episodeId, c.episodeId);
        EXPECT_EQ(target->positionMs.value_or(-1), c.position);
        EXPECT_EQ(target->containerExtension, QStringLiteral("mkv"));
        EXPECT_EQ(target->seriesId, 7);
    }
}

} // namespace
} // namespace tavoro::testing

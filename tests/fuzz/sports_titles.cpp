// Channel titles and names from the backend as the sports matching reads them: dates and clock
// times in titles, normalised channel texts, team and competition words, broadcaster feeds.
// Input: title, NUL, brand or competition, NUL, scope.

#include "core/sports/competition_channel_index.h"
#include "core/sports/sports_match.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // All three parts are indexed without a size check, so the list must hold three entries even
    // when the input has no NUL.
    const QList<QString> parts = fuzz::texts(data, size, 3);
    const QString &title = parts[0];
    const QString &name = parts[1];
    const QString &scope = parts[2];

    // The same title is read against a very early, an ordinary and a very late year, so date
    // arithmetic at either extreme must still give a valid date or none.
    for (const int year : {1, 2025, 9999}) {
        if (const auto date = sportsTitleDate(title, year))
            fuzz::check(date->isValid() && date->timeSpec() == Qt::UTC, "a title date is a valid UTC midnight");
    }
    hasKickoffTime(title);
    const SportsChannelTexts texts = computeSportsChannelTexts({title});
    // The counts must hold for an empty title too, so that results can be paired with titles by
    // index.
    fuzz::check(texts.matchKeys.size() == 1 && texts.comparisonTitles.size() == 1, "one text per title");
    textNamesTeam(paddedSportsText(title), name);
    guideNamesCompetition(paddedSportsText(title), name);

    StreamItem channel;
    channel.streamId = 1;
    channel.name = title;
    // This id is the key in the category map below, so the channel's category bears the fuzzed
    // name and can match as well as its title.
    channel.categoryId = QStringLiteral("1");
    const SportsCategoryNames categories{{QStringLiteral("1"), name}};
    for (const bool strict : {false, true}) {
        // An empty third part becomes no scope at all, so the resolver never gets a scope that is
        // present but empty.
        for (const BroadcasterFeed &f : resolveBroadcasterFeeds(name, categories, {channel}, scope.isEmpty() ? std::nullopt : std::optional(scope), strict))
            fuzz::check(!f.streams.isEmpty(), "feeds are never empty");
    }
    // The same channel is given twice, so the index meets a duplicate stream id.
    CompetitionChannelIndex index({channel, channel});
    for (const BroadcasterFeed &f : index.feedsFor(name))
        fuzz::check(!f.streams.isEmpty(), "competition feeds are never empty");
    index.eventFeedsNaming(name, scope);
    SportsFixture fixture;
    fixture.home = name;
    fixture.away = scope;
    const BroadcasterFeed feed{name, name, std::nullopt, {channel}};
    narrowEventFeeds(fixture, {feed, feed});
    // A fixed instant instead of the clock keeps a replayed input on the same path.
    dropStaleEventFeeds({feed}, QDateTime(QDate(2025, 3, 15), QTime(12, 0), Qt::UTC));
    return 0;
}

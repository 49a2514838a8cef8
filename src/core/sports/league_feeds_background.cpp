#include "league_feeds_background.h"

#include "core/catalog_store/catalog_compute_gate.h"
#include "framework/shared_task.h"


#include <deque>

namespace tavoro {

namespace {

constexpr qsizetype kLeagueRememberedRequests = 16;

int g_leagueComputations = 0;
quint64 g_leagueNextSerial = 0;

struct RememberedLeagueFeeds {
    quint64 serial{0};
    fw::SharedTask<LeagueFeedsByFixture> task;
};

// What is remembered for the latest live list. The list is held so that its storage, the
// identity compared, cannot be reused by another list while remembered.
struct LiveListMemory {
    QList<StreamItem> live;
    QHash<QString, RememberedLeagueFeeds> byKey;
    std::deque<QString> order;
};

LiveListMemory &leagueMemory()
{
    static LiveListMemory memory;
    return memory;
}

LiveListMemory &leagueMemoryFor(const QList<StreamItem> &live)
{
    LiveListMemory &memory = leagueMemory();
    if (memory.live.constData() != live.constData() || memory.live.size() != live.size()) {
        memory = LiveListMemory{};
        memory.live = live;
    }
    return memory;
}

void forgetLeagueKey(const QString &key, quint64 serial)
{
    LiveListMemory &now = leagueMemory();
    const auto still = now.byKey.constFind(key);
    if (still != now.byKey.constEnd() && still->serial == serial) {
        now.byKey.remove(key);
        std::erase(now.order, key);
    }
}

QCoro::Task<LeagueFeedsByFixture> runLeagueFeedsOnWorker(LeagueFeedsRequest request, QString label)
{
    auto job = gatedCatalogCompute([](LeagueFeedsRequest r) { return computeLeagueFeeds(r); }, std::move(request), std::move(label));
    co_return co_await std::move(job);
}

} // namespace

LeagueFeedsByFixture computeLeagueFeeds(const LeagueFeedsRequest &request)
{
    if (request.fixtures.isEmpty())
        return {};
    return resolveLeagueGameFeeds(request.spec, request.categoryNames, leagueSearchChannels(request.spec, request.channels, request.fixtures),
                                  request.fixtures, request.language);
}

QString leagueFeedsRequestKey(const LeagueMatcherSpec &spec, const SportsCategoryNames &categoryNames,
                              const QList<SportsFixture> &fixtures, const std::optional<QString> &language)
{
    // built by hand: a JSON document of a day's fixtures and the category names costs a frame on
    // the main thread. Every text goes in with its length, so two requests never read the same.
    QString key;
    key.reserve(4096 + fixtures.size() * 160 + categoryNames.size() * 40);
    const auto text = [&key](QStringView t) {
        key += QString::number(t.size());
        key += u':';
        key += t;
    };
    const auto optional = [&](const std::optional<QString> &t) {
        if (t)
            text(*t);
        else
            key += u'-';
    };
    const auto instant = [&key](const QDateTime &t) { key += QString::number(t.toMSecsSinceEpoch()); };
    key += spec.word;
    key += u' ';
    key += QString::number(fixtures.size());
    for (const SportsFixture &f : fixtures) {
        key += u'|';
        for (const QString *field : {&f.id, &f.competition, &f.home, &f.away, &f.homeShort, &f.awayShort})
            text(*field);
        instant(f.kickoff);
        key += u',';
        if (f.endsAt)
            instant(*f.endsAt);
        else
            key += u'-';
        key += QString::number(f.broadcasters.size());
        for (const SportsBroadcaster &b : f.broadcasters) {
            text(b.brand);
            optional(b.scope);
            key += b.perMatch ? u'1' : u'0';
        }
    }
    key += u'|';
    optional(language);
    // the category map in key order: equal maps give equal keys whatever their insertion order
    QStringList ids = categoryNames.keys();
    ids.sort();
    key += QString::number(ids.size());
    for (const QString &id : ids) {
        text(id);
        text(categoryNames.value(id));
    }
    return key;
}

QCoro::Task<LeagueFeedsByFixture> sportsFeedsOncePerCatalog(const QList<StreamItem> &live, const QString &key,
                                                           std::function<QCoro::Task<LeagueFeedsByFixture>()> computation)
{
    LiveListMemory &memory = leagueMemoryFor(live);
    auto found = memory.byKey.constFind(key);
    if (found == memory.byKey.constEnd()) {
        while (qsizetype(memory.order.size()) >= kLeagueRememberedRequests) {
            memory.byKey.remove(memory.order.front());
            memory.order.pop_front();
        }
        ++g_leagueComputations;
        const quint64 serial = ++g_leagueNextSerial;
        found = memory.byKey.insert(key, {serial, fw::SharedTask<LeagueFeedsByFixture>::start(computation())});
        memory.order.push_back(key);
    }
    const RememberedLeagueFeeds remembered = *found;
    const QString asked = key;
    try {
        co_return co_await remembered.task;
    } catch (...) {
        // a failure is not remembered: the next identical request computes again
        forgetLeagueKey(asked, remembered.serial);
        throw;
    }
}

QCoro::Task<LeagueFeedsByFixture> resolveLeagueFeedsInBackground(LeagueMatcherSpec spec, SportsCategoryNames categoryNames,
                                                                 QList<StreamItem> live, QList<SportsFixture> fixtures,
                                                                 std::optional<QString> language)
{
    if (fixtures.isEmpty())
        co_return LeagueFeedsByFixture{};
    const QString key = leagueFeedsRequestKey(spec, categoryNames, fixtures, language);
    LeagueFeedsRequest request{spec, std::move(categoryNames), live, std::move(fixtures), std::move(language)};
    const QString label = spec.word + QStringLiteral("_feeds");
    // the narrowing of the whole list is on the worker too: 100,000 names are tens of
    // milliseconds, more than a frame
    co_return co_await sportsFeedsOncePerCatalog(live, key, [request = std::move(request), label] { return runLeagueFeedsOnWorker(request, label); });
}

namespace leaguefeeds {

int computationsStarted()
{
    return g_leagueComputations;
}

void forgetCatalogs()
{
    leagueMemory() = LiveListMemory{};
}

} // namespace leaguefeeds

} // namespace tavoro

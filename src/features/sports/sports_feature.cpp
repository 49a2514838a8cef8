#include "sports_feature.h"

#include "core/backend/backend_session_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/sports_data/sports_reminders.h"
#include "features/player/player_standings.h"
#include "shared/feature_services.h"
#include "shared/router/app_routes.h"
#include "sports_reminder_delivery.h"

#include <map>
#include <set>

namespace tavoro {

namespace {

FeatureRoute league(QLatin1String path, const char *page)
{
    return {.path = path, .page = QLatin1String(page), .titleKey = QStringLiteral("pageSectionsTabSports")};
}

// The hub hands the page the table it shows and its tint; the page keeps them while it is open.
FeatureRoute tablePage()
{
    FeatureRoute route = league(approutes::sportsTable, "Sports/SportsHubTablePage.qml");
    route.arguments = [](const fw::RouteMatch &match, fw::ProviderContainer &) {
        const QVariantMap extra = match.extra.toMap();
        return QVariantMap{{QStringLiteral("table"), extra.value(QStringLiteral("table")).toMap()},
                           {QStringLiteral("tint"), extra.value(QStringLiteral("tint")).toMap()}};
    };
    return route;
}

QString hubOf(SportKind sport)
{
    switch (sport) {
    case SportKind::football: return QString(approutes::sports);
    case SportKind::formula1: return QString(approutes::formula1);
    case SportKind::nba: return QString(approutes::nba);
    case SportKind::nhl: return QString(approutes::nhl);
    case SportKind::nfl: return QString(approutes::nfl);
    case SportKind::ufc: return QString(approutes::ufc);
    case SportKind::tennis: return QString(approutes::tennis);
    case SportKind::cricket: return QString(approutes::cricket);
    }
    return {};
}

} // namespace

FeatureRegistration sportsFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("sports");
    f.routes = {
        FeatureRoute{.path = approutes::sports, .page = QStringLiteral("Sports/SportsScreen.qml"),
                     .titleKey = QStringLiteral("pageSectionsTabSports")},
        league(approutes::formula1, "Sports/Formula1Screen.qml"),
        league(approutes::nba, "Sports/NbaScreen.qml"),
        league(approutes::nhl, "Sports/NhlScreen.qml"),
        league(approutes::nfl, "Sports/NflScreen.qml"),
        league(approutes::ufc, "Sports/UfcScreen.qml"),
        league(approutes::tennis, "Sports/TennisScreen.qml"),
        league(approutes::cricket, "Sports/CricketScreen.qml"),
        tablePage(),
    };
    f.cellOverrides = [] {
        return std::vector<fw::Override>{
            sportsReminderDeliveryProvider.overrideWith(
                [](fw::Ref &) -> std::shared_ptr<SportsReminderDelivery> { return std::make_shared<DesktopSportsReminderDelivery>(); }),
            // the player lays the match's table over a live sports channel
            playerStandingsPageProvider.overrideWithValue(QStringLiteral("Sports/PlayerStandingsCard.qml"))};
    };
    f.provide = [](FeatureContext &context) {
        context.services.provide(SportsDiscoverySectionsService{QStringLiteral("Sports/SportsDiscoverySections.qml")});
    };
    f.install = [](FeatureContext &context) -> std::function<void()> {
        fw::ProviderContainer *cells = &context.cells;
        auto go = context.push;
        // a tapped reminder waits for a session and a chosen profile, then opens its sport's hub
        auto handle = std::make_shared<std::function<void()>>([cells, go] {
            const std::optional<QString> id = cells->read(sportsReminderTapPendingProvider);
            if (!id || !cells->read(backendSessionProvider) || !cells->read(activeProfileIdProvider))
                return;
            cells->read(sportsReminderTapPendingProvider.notifier()).set(std::nullopt);
            const auto sport = sportsReminderSport(*id);
            if (!sport)
                return;
            cells->read(sportsReminderToOpenProvider.notifier()).set(*id);
            go(hubOf(*sport));
        });
        auto subscriptions = std::make_shared<std::vector<fw::Subscription>>();
        subscriptions->push_back(cells->listen(sportsReminderTapPendingProvider, [handle](const auto &) { (*handle)(); }));
        subscriptions->push_back(cells->listen(backendSessionProvider, [handle](const auto &) { (*handle)(); }));
        subscriptions->push_back(cells->listen(activeProfileIdProvider, [handle](const auto &) { (*handle)(); }));
        // pending reminders are armed from the start, whether or not a sports screen is shown;
        // while a sport has one set, its listings are followed so that a moved match's reminder
        // moves with it and a removed match's goes
        auto following = std::make_shared<std::map<SportKind, fw::Subscription>>();
        subscriptions->push_back(cells->listen(
            sportsRemindersProvider,
            [cells, following](const QSet<QString> &ids) {
                std::set<SportKind> sports;
                for (const QString &id : ids)
                    if (const auto sport = sportsReminderSport(id))
                        sports.insert(*sport);
                for (auto it = following->begin(); it != following->end();)
                    it = sports.contains(it->first) ? std::next(it) : following->erase(it);
                for (const SportKind sport : sports)
                    if (!following->contains(sport))
                        following->emplace(sport, cells->listen(sportsRemindersFollowProvider(sport), [](bool) {}));
            },
            true));
        return [subscriptions, following] {
            following->clear();
            for (auto &s : *subscriptions)
                s.close();
        };
    };
    return f;
}

} // namespace tavoro

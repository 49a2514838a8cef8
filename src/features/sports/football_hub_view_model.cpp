#include "football_hub_view_model.h"

#include "app_localizations.h"
#include "l10n/language_controller.h"
#include "core/models/display_labels.h"
#include "core/sports/competition_channel_index.h"
#include "core/sports/match_day_labels.h"
#include "core/sports/sports_feed_order.h"
#include "core/sports/sports_interests_notifier.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports_data/sports_guide_cells.h"
#include "core/sports_data/sports_reminders.h"
#include "framework/clock.h"
#include "shared/router/player_locations.h"
#include "shared/toast_service.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavoro {

namespace {

const AppLocalizations &hubTexts()
{
    return LanguageController::instance()->catalogue();
}

constexpr int kFeaturedCount = 4;

QString dayLabel(SportsHubDay day)
{
    switch (day) {
    case SportsHubDay::yesterday: return hubTexts().sportsHubYesterday();
    case SportsHubDay::today: return hubTexts().sportsToday();
    case SportsHubDay::upcoming: return hubTexts().sportsHubUpcoming();
    case SportsHubDay::replays: return hubTexts().sportsHubReplay();
    }
    return {};
}

QString feedDetail(const BroadcasterFeed &feed)
{
    QStringList names;
    for (const StreamItem &s : feed.streams)
        names << s.name.trimmed();
    return names.join(QStringLiteral(" · "));
}

} // namespace

FootballHubViewModel::FootballHubViewModel(QObject *parent) : FootballHubViewModel(fw::appContainer(), parent) {}

FootballHubViewModel::FootballHubViewModel(fw::ProviderContainer &cells, QObject *parent) : QObject(parent), m_cells(&cells)
{
    follow();
    rebuild();
}

FootballHubViewModel::~FootballHubViewModel()
{
    *m_alive = false;
}

void FootballHubViewModel::follow()
{
    const auto again = [this](const auto &) {
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            this,
            [this, alive] {
                if (!alive.lock())
                    return;
                m_rebuildQueued = false;
                rebuild();
            },
            Qt::QueuedConnection);
    };
    m_subscriptions.push_back(m_cells->listen(sportsScreenMatchesProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsClockProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsFixturesProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsPastMatchesProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsInterestsProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsEmptyReasonProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsRemindersProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsReminderToOpenProvider, again));
    m_subscriptions.push_back(m_cells->listen(footballRemindersFollowProvider, [](bool) {}));
    m_subscriptions.push_back(m_cells->listen(sportsGuideWarmupProvider, [](const auto &) {}));
}

std::optional<SportsStandings> FootballHubViewModel::standingsOf(const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    if (!m_standingsSubscriptions.contains(code)) {
        std::weak_ptr<bool> alive = m_alive;
        m_standingsSubscriptions.emplace(code, m_cells->listen(sportsStandingsProvider(code), [this, alive](const auto &) {
            if (alive.lock())
                QMetaObject::invokeMethod(this, [this, alive] { if (alive.lock()) rebuild(); }, Qt::QueuedConnection);
        }));
    }
    const auto &value = m_cells->read(sportsStandingsProvider(code));
    if (!value.hasValue())
        return std::nullopt;
    return value.value();
}

void FootballHubViewModel::rebuild()
{
    const AppLocalizations &texts = hubTexts();
    // 1. inputs
    const auto &screen = m_cells->read(sportsScreenMatchesProvider);
    const QList<SportsMatch> matches = screen.hasValue() ? screen.value() : QList<SportsMatch>{};
    m_pending = !screen.hasValue() && !screen.hasError();
    const auto &clock = m_cells->read(sportsClockProvider);
    const QDateTime now = clock.hasValue() ? clock.value() : fw::Clock::instance().now().toLocalTime();
    const auto &windowValue = m_cells->read(sportsFixturesProvider);
    const std::optional<SportsFixtureWindow> window =
        windowValue.hasValue() ? std::optional<SportsFixtureWindow>(windowValue.value()) : std::nullopt;
    const auto &pastValue = m_cells->read(sportsPastMatchesProvider);
    const QList<SportsMatch> past = pastValue.hasValue() ? pastValue.value() : QList<SportsMatch>{};
    const SportsFollows follows = m_cells->read(sportsInterestsProvider).follows(now.toMSecsSinceEpoch());
    const QSet<QString> reminders = m_cells->read(sportsRemindersProvider);

    // 2-4. competitions, the selected league, the filter
    const QList<SportsCompetitionEntry> entries =
        sportsCompetitionEntries(window ? std::optional<QString>(window->market) : std::nullopt, matches, now,
                                 window ? window->competitions : QList<SportsCompetition>{});
    std::optional<QString> league;
    for (const SportsCompetitionEntry &e : entries)
        if (m_selectedLeague && e.name == *m_selectedLeague)
            league = e.name;
    const auto inCompetition = [&league](const SportsMatch &m) { return !league || m.fixture.competition.trimmed() == *league; };
    QList<SportsMatch> current;
    QList<SportsMatch> pastShown;
    for (const SportsMatch &m : matches)
        if (inCompetition(m))
            current.append(m);
    for (const SportsMatch &m : past)
        if (inCompetition(m))
            pastShown.append(m);

    // 5. programme, replays from the channels whose catch-up reaches the kick-off
    QHash<QString, QList<BroadcasterFeed>> replays;
    for (const SportsMatch &m : pastShown)
        if (const auto feeds = replayableFeeds(m.offered(), m.fixture.kickoff, now.toUTC()); !feeds.isEmpty())
            replays.insert(m.fixture.id, feeds);
    m_programme = sportsHubProgramme(current, now, pastShown, replays);

    // 7-8. codes and standings
    QHash<QString, QString> codes;
    for (const SportsCompetitionEntry &e : entries)
        if (!e.code.isEmpty())
            codes.insert(e.name, e.code);
    const auto codeOf = [&codes](const SportsMatch &m) { return codes.value(m.fixture.competition.trimmed()); };
    const auto entryNamed = [&entries](const QString &name) -> std::optional<SportsCompetitionEntry> {
        for (const SportsCompetitionEntry &e : entries)
            if (e.name == name)
                return e;
        return std::nullopt;
    };

    // 9. the table's competition
    std::optional<SportsCompetitionEntry> tableEntry = league ? entryNamed(*league) : std::nullopt;
    if (!league)
        tableEntry = sportsHubFollowedCompetition(entries, follows, matches + past);
    const std::optional<SportsStandings> tableStandings = tableEntry ? standingsOf(tableEntry->code) : std::nullopt;

    // 10-12. featured matches with their notes
    QHash<QString, std::optional<SportsStandings>> standingsByCompetition;
    const QList<SportsMatch> firstFeatured = sportsHubFeatured(entries, follows, current, now).mid(0, kFeaturedCount);
    for (const SportsMatch &m : firstFeatured)
        standingsByCompetition.insert(m.fixture.competition.trimmed(), standingsOf(codeOf(m)));
    const QList<SportsMatch> featured = sportsHubFeatured(entries, follows, current, now, [&](const SportsMatch &m) {
                                            return footballHubMatchPoints(standingsByCompetition.value(m.fixture.competition.trimmed()),
                                                                          m.fixture.home, m.fixture.away);
                                        }).mid(0, kFeaturedCount);

    // lines by fixture id (programme and featured)
    m_byId.clear();
    for (auto it = m_programme.begin(); it != m_programme.end(); ++it)
        for (const SportsHubLine &l : it.value())
            m_byId.insert(l.match.fixture.id, Line{l.match, l.replay, codeOf(l.match)});
    for (const SportsMatch &m : featured)
        if (!m_byId.contains(m.fixture.id))
            m_byId.insert(m.fixture.id, Line{m, false, codeOf(m)});

    const DisplayContext display = DisplayContext::system();
    m_featured.clear();
    for (const SportsMatch &m : featured) {
        const QString competition = m.fixture.competition.trimmed();
        const auto entry = entryNamed(competition);
        const auto standings = standingsByCompetition.value(competition);
        QVariantMap card = lineMap(m_byId.value(m.fixture.id));
        card.insert("emblem", entry ? entry->emblem : QString());
        card.insert("homeNote", footballHubNote(texts, standings, m.fixture.home).value_or(QString()));
        card.insert("awayNote", footballHubNote(texts, standings, m.fixture.away).value_or(QString()));
        card.insert("dayLabel", matchDayLabel(texts, display, m.fixture.kickoff, now));
        m_featured.append(card);
    }

    // 13. league tabs
    m_leagues.clear();
    m_leagues.append(QVariantMap{{"key", QString()}, {"label", texts.sportsHubAll()}, {"emblem", QString()}, {"live", false},
                                 {"selected", !league.has_value()}});
    for (const SportsCompetitionEntry &e : entries)
        m_leagues.append(QVariantMap{{"key", e.name}, {"label", e.name}, {"emblem", e.emblem}, {"live", e.live},
                                     {"selected", league == e.name}});

    // 14. carousel
    m_carouselIndex = featured.size() <= 1 ? 0 : std::clamp(m_storedCarousel, 0, int(featured.size()) - 1);

    // 15. day tabs and the lines of the day
    const SportsHubDay day = m_selectedDay ? *m_selectedDay : sportsHubInitialDay(m_programme, m_pending);
    m_days.clear();
    for (const SportsHubDay d : {SportsHubDay::yesterday, SportsHubDay::today, SportsHubDay::upcoming})
        m_days.append(QVariantMap{{"day", int(d)}, {"label", dayLabel(d)}, {"selected", d == day},
                                  {"count", int(m_programme.value(d).size())}});
    m_lines.clear();
    for (const SportsHubLine &l : m_programme.value(day)) {
        QVariantMap row = lineMap(m_byId.value(l.match.fixture.id));
        if (day == SportsHubDay::upcoming)
            row.insert("dayLabel", matchDayLabel(texts, display, l.match.fixture.kickoff, now));
        m_lines.append(row);
    }
    Q_UNUSED(reminders);

    // 16. table
    m_table.clear();
    if (tableEntry && tableStandings && !tableStandings->isEmpty()) {
        const SportsHubTable t = footballHubTable(tableEntry->emblem, follows.teams, texts, tableEntry->name, *tableStandings);
        QVariantList groups;
        for (const SportsHubTableGroup &g : t.groups) {
            QVariantList columns;
            for (const SportsHubColumn &c : g.columns)
                columns.append(QVariantMap{{"label", c.label}, {"width", c.widths[2]}, {"compactWidth", c.widths[0]},
                                           {"emphasis", c.emphasis}});
            QVariantList rows;
            for (const SportsHubTableRow &r : g.rows)
                rows.append(QVariantMap{{"position", r.position}, {"crest", r.crest}, {"team", r.team},
                                        {"values", r.values}, {"followed", r.followed}});
            groups.append(QVariantMap{{"title", g.title}, {"columns", columns}, {"rows", rows}});
        }
        m_table = QVariantMap{{"title", t.title},   {"subtitle", t.subtitle.value_or(QString())},
                              {"label", t.label},   {"emblem", t.emblem},
                              {"groups", groups},   {"footer", t.footer}};
    }

    // 18. empty state
    m_emptyReason.clear();
    m_emptyTitle.clear();
    m_emptyMessage.clear();
    if (matches.isEmpty() && past.isEmpty() && entries.isEmpty()) {
        const SportsEmptyReason reason = m_pending ? SportsEmptyReason::loading : m_cells->read(sportsEmptyReasonProvider);
        const QString country = window ? window->country.toUpper() : QString();
        switch (reason) {
        case SportsEmptyReason::loading: m_emptyReason = QStringLiteral("loading"); break;
        case SportsEmptyReason::notCovered:
            m_emptyReason = QStringLiteral("notCovered");
            m_emptyTitle = texts.footballNotCovered(country);
            m_emptyMessage = texts.footballNotCoveredMessage(country);
            break;
        case SportsEmptyReason::unavailable:
            m_emptyReason = QStringLiteral("unavailable");
            m_emptyTitle = texts.footballUnavailable();
            m_emptyMessage = texts.footballUnavailableMessage();
            break;
        case SportsEmptyReason::quietWindow:
            m_emptyReason = QStringLiteral("quietWindow");
            m_emptyTitle = texts.footballEmpty();
            m_emptyMessage = texts.footballQuietWindowMessage();
            break;
        case SportsEmptyReason::playlistGap:
            m_emptyReason = QStringLiteral("playlistGap");
            m_emptyTitle = texts.footballEmpty();
            m_emptyMessage = texts.footballEmptyMessage();
            break;
        }
    }
    Q_EMIT changed();
    tryOpenReminder();
}

QVariantMap FootballHubViewModel::lineMap(const Line &line) const
{
    const SportsFixture &f = line.match.fixture;
    const auto &clock = m_cells->read(sportsClockProvider);
    const QDateTime now = clock.hasValue() ? clock.value() : fw::Clock::instance().now().toLocalTime();
    QStringList channels;
    for (const BroadcasterFeed &feed : line.match.offered())
        if (!channels.contains(feed.label))
            channels << feed.label;
    const QSet<QString> reminders = m_cells->read(sportsRemindersProvider);
    const bool live = f.isLiveAt(now);
    return QVariantMap{
        {"id", f.id},
        {"home", f.home},
        {"away", f.away},
        {"homeCrest", f.homeCrest},
        {"awayCrest", f.awayCrest},
        {"competition", f.competition.trimmed()},
        {"kickoff", matchKickoffTime(DisplayContext::system(), f.kickoff)},
        {"live", live},
        {"ended", !live && !f.isUpcomingAt(now)},
        {"replay", line.replay},
        {"announced", line.match.guide == SportsMatchGuide::announced},
        {"channels", channels.mid(0, 3).join(QStringLiteral(" · "))},
        {"moreChannels", std::max<qsizetype>(0, channels.size() - 3)},
        {"playable", !line.match.offered().isEmpty()},
        {"reminderOffered", sportsReminderOffered(line.match, now)},
        {"reminderOn", reminders.contains(sportsReminderId(SportKind::football, f.id))},
    };
}

const FootballHubViewModel::Line *FootballHubViewModel::lineOf(const QString &fixtureId) const
{
    const auto it = m_byId.constFind(fixtureId);
    return it == m_byId.constEnd() ? nullptr : &*it;
}

void FootballHubViewModel::tryOpenReminder()
{
    const std::optional<QString> id = m_cells->read(sportsReminderToOpenProvider);
    if (!id || sportsReminderSport(*id) != SportKind::football)
        return;
    const QString fixtureId = sportsReminderFixtureId(*id);
    const Line *line = lineOf(fixtureId);
    if (line && !line->replay) {
        m_cells->read(sportsReminderToOpenProvider.notifier()).set(std::nullopt);
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(this, [this, alive, fixtureId] { if (alive.lock()) openMatch(fixtureId); }, Qt::QueuedConnection);
    } else if (!m_pending) {
        m_cells->read(sportsReminderToOpenProvider.notifier()).set(std::nullopt);
    }
}

void FootballHubViewModel::selectLeague(const QString &key)
{
    m_selectedLeague = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    m_selectedDay.reset();
    m_storedCarousel = 0;
    rebuild();
}

void FootballHubViewModel::selectDay(int day)
{
    m_selectedDay = SportsHubDay(std::clamp(day, 0, 3));
    rebuild();
}

void FootballHubViewModel::selectCarousel(int index)
{
    m_storedCarousel = index;
    rebuild();
}

void FootballHubViewModel::openMatch(const QString &fixtureId)
{
    const Line *line = lineOf(fixtureId);
    if (!line)
        return;
    const SportsMatch &m = line->match;
    if (m.offered().isEmpty()) {
        ToastService::instance()->show({.text = hubTexts().sportsNoFeedMessage()});
        return;
    }
    if (!line->replay)
        m_cells->read(sportsInterestsProvider.notifier()).expect(SportKind::football, m);
    const QList<BroadcasterFeed> feeds =
        line->replay ? m.offered()
                     : orderFeedsForPicker(m.offered(), m.fixture.away, m.fixture.competition, m.fixture.home, {}, m.fixture.kickoff,
                                           fw::Clock::instance().now().toUTC());
    QVariantList list;
    for (const BroadcasterFeed &f : feeds)
        list.append(QVariantMap{{"label", f.label}, {"detail", feedDetail(f)}, {"streamId", f.primary().streamId}});
    const QString title = m.fixture.home + QStringLiteral(" – ") + m.fixture.away;
    const QString message = m.guide == SportsMatchGuide::announced || feeds.size() < 2
                                ? QString()
                                : hubTexts().sportsPickFeedMessage(QVariant(title));
    m_pickerFeeds.insert(fixtureId, feeds);
    Q_EMIT feedsRequested(fixtureId, line->replay ? hubTexts().sportsHubReplay() + QStringLiteral(" · ") + title : title, message, list);
}

void FootballHubViewModel::playFeed(const QString &fixtureId, int feedIndex)
{
    const Line *line = lineOf(fixtureId);
    const QList<BroadcasterFeed> feeds = m_pickerFeeds.value(fixtureId);
    if (!line || feedIndex < 0 || feedIndex >= feeds.size())
        return;
    const StreamItem &channel = feeds[feedIndex].primary();
    const QString live = liveChannelPlayerLocation(channel, line->competitionCode);
    if (!line->replay) {
        Q_EMIT navigate(live);
        return;
    }
    const SportsFixture &f = line->match.fixture;
    Q_EMIT navigate(catchupPlayerLocation(live, channel.streamIcon.value_or(QString()), f.kickoff, f.end(), channel.streamId,
                                          f.home + QStringLiteral(" – ") + f.away));
}

void FootballHubViewModel::toggleReminder(const QString &fixtureId)
{
    const Line *line = lineOf(fixtureId);
    if (!line)
        return;
    const QString id = sportsReminderId(SportKind::football, fixtureId);
    SportsRemindersNotifier &reminders = m_cells->read(sportsRemindersProvider.notifier());
    if (m_cells->read(sportsRemindersProvider).contains(id)) {
        reminders.cancel(id);
        return;
    }
    [](SportsRemindersNotifier *n, SportsMatch match, std::weak_ptr<bool> alive) -> QCoro::Task<> {
        const bool set = co_await n->remind(SportKind::football, match, std::nullopt, hubTexts().sportsReminderBody(),
                                            hubTexts().sportsReminderChannelName());
        if (!set && alive.lock())
            ToastService::instance()->show({.text = hubTexts().sportsReminderPermissionOff()});
    }(&reminders, line->match, m_alive);
}

void FootballHubViewModel::openReminder(const QString &id)
{
    if (!sportsReminderSport(id))
        return;
    m_cells->read(sportsReminderToOpenProvider.notifier()).set(id);
    tryOpenReminder();
}

void FootballHubViewModel::retry()
{
    retrySportsGuide(*m_cells);
}

} // namespace tavoro

/*
 * Fills the sport cards and the "For you" rows that QML shows, and turns taps on them into
 * navigation, toasts or a channel picker. takeContainer subscribes to the cells, and a change in
 * one leads through rebuildLater to rebuild, which replaces both lists and emits changed. The
 * calls that take a match index look it up in m_shown, the list the rows were made from, so a
 * row's position must equal its position there. Until a container is handed over, m_shown and
 * m_undo are empty, and the QML calls that would read cells return before touching m_cells.
 */
#include "sports_discovery_view_model.h"

#include "sports_marks_bridge.h"

#include "app_localizations.h"
#include "l10n/language_controller.h"
#include "core/arrangement/section_layout.h"
#include "core/models/display_labels.h"
#include "core/sports/competition_keys.h"
#include "core/sports/match_day_labels.h"
#include "core/sports/formula1_hub.h"
#include "core/sports/formula1_team_identity.h"
#include "core/sports/sports_hub_model.h"
#include "core/sports/sports_feed_order.h"
#include "core/sports/sports_interests_notifier.h"
#include "core/sports_data/formula1_cricket_cells.h"
#include "core/sports_data/league_cells.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports_data/sports_guide_cells.h"
#include "core/sports_data/sports_guide_warmup.h"
#include "core/sports_data/sports_live_links.h"
#include "core/sports_data/sports_recommendation_cells.h"
#include "framework/clock.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_locations.h"
#include "shared/toast_service.h"

#include <QColor>
#include <QMetaObject>

namespace tavoro {

namespace {

// Asked for again at each use rather than held, so text built after a language switch comes from
// the catalogue of that moment.
const AppLocalizations &texts()
{
    return LanguageController::instance()->catalogue();
}

// The fixed part of a card. It ties the entry the sports layout deals in to the kind the match
// data deals in, so code holding either can find the row.
struct SportCard {
    SportsEntry entry;
    SportKind sport;
    const char *icon;
    // Read by QColor::fromRgba as alpha, red, green, blue; the leading FF keeps the colour opaque.
    quint32 accent;
    QLatin1String route;
};

// rebuild looks rows up by entry, forYouTint and showsLabel by sport. An entry without a row here
// gets no card. The order of the rows does not matter on screen, since rebuild walks the layout's
// entries first.
const QList<SportCard> &sportCards()
{
    // Built once, on the first call, so nothing that depends on the language may be kept in it;
    // rebuild adds the label through sportLabel.
    static const QList<SportCard> cards = {
        {SportsEntry::football, SportKind::football, "sports_soccer", 0xFF1FA35B, approutes::sports},
        {SportsEntry::formula1, SportKind::formula1, "sports_motorsports", 0xFFE10600, approutes::formula1},
        {SportsEntry::nba, SportKind::nba, "sports_basketball", 0xFF1D428A, approutes::nba},
        {SportsEntry::cricket, SportKind::cricket, "sports_cricket", 0xFF2E7D6B, approutes::cricket},
        {SportsEntry::nhl, SportKind::nhl, "sports_hockey", 0xFF4F6D8A, approutes::nhl},
        {SportsEntry::nfl, SportKind::nfl, "sports_football", 0xFF013369, approutes::nfl},
        {SportsEntry::ufc, SportKind::ufc, "sports_martial_arts", 0xFFC8102E, approutes::ufc},
        {SportsEntry::tennis, SportKind::tennis, "sports_tennis", 0xFF3E7C17, approutes::tennis},
    };
    return cards;
}

QString sportLabel(SportKind sport)
{
    const AppLocalizations &t = texts();
    switch (sport) {
    case SportKind::football: return t.football();
    case SportKind::formula1: return t.formula1();
    case SportKind::nba: return t.nba();
    case SportKind::nhl: return t.nhl();
    case SportKind::nfl: return t.nfl();
    case SportKind::ufc: return t.ufc();
    case SportKind::tennis: return t.tennis();
    case SportKind::cricket: return t.cricket();
    }
    // Reached only by a value that none of the cases names; the label is then empty.
    return {};
}

// Each sport has a whole sentence of its own in the catalogue, unlike the team and competition
// entries, which put a name into a shared one.
QString stopSportLabel(SportKind sport)
{
    const AppLocalizations &t = texts();
    switch (sport) {
    case SportKind::football: return t.sportsRecommendationStopFootball();
    case SportKind::formula1: return t.sportsRecommendationStopFormula1();
    case SportKind::nba: return t.sportsRecommendationStopNba();
    case SportKind::nhl: return t.sportsRecommendationStopNhl();
    case SportKind::nfl: return t.sportsRecommendationStopNfl();
    case SportKind::ufc: return t.sportsRecommendationStopUfc();
    case SportKind::tennis: return t.sportsRecommendationStopTennis();
    case SportKind::cricket: return t.sportsRecommendationStopCricket();
    }
    return {};
}

// The card's tint: the sport's colour; football by its competition.
QColor forYouTint(const SportsCandidate &candidate)
{
    // A sport that has no row in the card table drops out of this block and is coloured by its
    // competition, as football is.
    if (candidate.sport != SportKind::football) {
        for (const SportCard &c : sportCards())
            if (c.sport == candidate.sport)
                return QColor::fromRgba(c.accent);
    }
    const QString competition = candidate.match.fixture.competition;
    // Tested before the bundled colours, so this tint wins whatever they hold for the competition.
    if (isChampionsLeague(competition))
        return QColor::fromRgba(0xFF3292CC);
    if (const auto glow = bundledCompetitionGlowColor(competition))
        return QColor::fromRgba(*glow);
    // The same green as the football card's accent; change the two together to keep them alike.
    return QColor::fromRgba(0xFF1FA35B);
}

// the domestic league a playlist's market country leads the football badges with
std::optional<QString> domesticLeague(const QString &country)
{
    // Keys are lower case because the lookup trims and lowers the country first: " FR " becomes
    // "fr" and gives "Ligue 1". The names must be spelt exactly as in sportCardEmblems, which
    // compares them to avoid showing a league twice.
    static const QHash<QString, QString> leagues{{QStringLiteral("fr"), QStringLiteral("Ligue 1")},
                                                 {QStringLiteral("gb"), QStringLiteral("Premier League")},
                                                 {QStringLiteral("es"), QStringLiteral("LaLiga")},
                                                 {QStringLiteral("de"), QStringLiteral("Bundesliga")},
                                                 {QStringLiteral("it"), QStringLiteral("Serie A")}};
    const auto it = leagues.constFind(country.trimmed().toLower());
    return it == leagues.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

// Turns the emblems into maps for QML. Only an emblem that carries a logo is given an asset URL;
// for the others the field stays an empty string.
QVariantList emblemsOf(const QList<SportsDiscoveryViewModel::SportCardEmblem> &emblems)
{
    QVariantList out;
    for (const auto &e : emblems)
        out.append(QVariantMap{{"kind", e.kind}, {"name", e.name}, {"logo", e.logo.isEmpty() ? QString() : sportsAssetUrl(e.logo)}});
    return out;
}

// The key under which stop resets a team: outer blanks go, letters are lowered and inner runs of
// blanks shrink to one, so "  Real   Madrid " becomes "real madrid".
QString collapsedKey(const QString &name)
{
    return name.trimmed().toLower().simplified();
}

} // namespace

// Leaves m_cells null and both lists empty; reading starts only in takeContainer.
SportsDiscoveryViewModel::SportsDiscoveryViewModel(QObject *parent) : QObject(parent) {}

SportsDiscoveryViewModel::SportsDiscoveryViewModel(fw::ProviderContainer &cells, QObject *parent)
    : SportsDiscoveryViewModel(parent)
{
    // A virtual call made in a constructor runs this class's own version, which is the one wanted
    // here.
    takeContainer(cells);
}

void SportsDiscoveryViewModel::takeContainer(fw::ProviderContainer &cells)
{
    // Must come first, as the listeners and the rebuild below all go through m_cells.
    m_cells = &cells;
    // The new value is ignored: a rebuild reads every cell afresh, so one listener serves them
    // all.
    const auto again = [this](const auto &) { rebuildLater(); };
    // The callback of m_rebuild runs rebuild only while a subscription in this vector is active.
    // Those kept in m_marketsFollowed and m_replaysFollowed do not count towards that.
    m_subscriptions.push_back(m_cells->listen(liveDiscoverySectionLayoutProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsEntriesShownProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsRecommendationsProvider, again));
    m_subscriptions.push_back(m_cells->listen(sportsClockProvider, again));
    // the guide is read ahead while the sports sections are on screen
    m_subscriptions.push_back(m_cells->listen(sportsGuideWarmupProvider, [](const auto &) {}));
    // The rows hold finished text, not keys, so a language switch has to build them again. Passing
    // this as the context ends the connection together with the object.
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, [this] { rebuildLater(); });
    // The first build is direct, so the lists are filled from the cells before this call returns.
    rebuild();
}

SportsDiscoveryViewModel::~SportsDiscoveryViewModel()
{
    *m_alive = false;
}

// Depends only on its arguments and the bundled team data. The market matters for football alone,
// and a sport left to the default case gets an empty list.
QList<SportsDiscoveryViewModel::SportCardEmblem> SportsDiscoveryViewModel::sportCardEmblems(SportKind sport,
                                                                                        const std::optional<QString> &firstMarket)
{
    QList<SportCardEmblem> out;
    switch (sport) {
    case SportKind::football: {
        QStringList names;
        if (firstMarket)
            if (const auto domestic = domesticLeague(*firstMarket))
                names << *domestic;
        // The market's own league leads, and the fixed names fill up behind it without repeats.
        // "fr" gives Ligue 1, Champions League, Premier League; "gb" gives Premier League,
        // Champions League, LaLiga; no known market gives the three fixed names.
        for (const char *name : {"Champions League", "Premier League", "LaLiga"})
            if (!names.contains(QLatin1String(name)))
                names << QString::fromLatin1(name);
        // A league outside the fixed names makes four, as with "it", and the cut then drops
        // LaLiga.
        for (const QString &name : names.mid(0, 3))
            out.append({QStringLiteral("badge"), name, {}});
        break;
    }
    case SportKind::cricket:
        for (const char *name : {"IPL", "Big Bash League", "Pakistan Super League"})
            out.append({QStringLiteral("badge"), QString::fromLatin1(name), {}});
        break;
    case SportKind::formula1:
        // A team without a known identity is skipped, so the card may show fewer than three logos.
        for (const char *team : {"Ferrari", "McLaren", "Mercedes"})
            if (const auto identity = formula1TeamIdentity(QString::fromLatin1(team)))
                out.append({QStringLiteral("team"), QString::fromLatin1(team), identity->logo});
        break;
    case SportKind::tennis: out.append({QStringLiteral("league"), QStringLiteral("ATP"), {}}); break;
    default: break;
    }
    return out;
}

bool SportsDiscoveryViewModel::sportCardShowsLabel(SportKind sport, const QString &label, double width)
{
    const std::optional<QString> league = sportsHubOwnLeague(sport);
    // The cases where the mark cannot stand in for the label, so the width is not considered at
    // all.
    if (!league || sport == SportKind::nba || !bundledEmblemSpellsName(*league))
        return true;
    // A label equal to the league's name, whatever its case, is hidden at every width. A different
    // one stays at 320 and goes at 319.
    return !(width < 320 || label.toLower() == league->toLower());
}

bool SportsDiscoveryViewModel::showsLabel(int index, double width) const
{
    // An index outside the list answers true, as does a row whose key matches no card, so the
    // label is the fallback.
    if (index < 0 || index >= m_sports.size())
        return true;
    const QVariantMap card = m_sports.at(index).toMap();
    // The row holds only strings, so the sport is found again by its wire name. The label comes
    // from the row too, which tests the text actually on display.
    for (const SportCard &c : sportCards())
        if (sportWireName(c.sport) == card.value("key").toString())
            return sportCardShowsLabel(c.sport, card.value("label").toString(), width);
    return true;
}

std::optional<QString> SportsDiscoveryViewModel::firstMarket() const
{
    const auto &markets = m_cells->read(playlistMarketsProvider);
    // A list that is reloading or has failed counts as no market, even if it still carries an
    // earlier value. The order matters: isEmpty is asked only once a value is known to exist, and
    // first() needs a list that is not empty.
    if (!markets.hasValue() || markets.isLoading() || markets.hasError() || markets.valueOrNull()->isEmpty())
        return std::nullopt;
    return markets.valueOrNull()->first();
}

// Goes through m_rebuild, whose callback checks that a subscription is still active before it
// reads anything; a direct call to rebuild skips that check.
void SportsDiscoveryViewModel::rebuildLater()
{
    m_rebuild.request();
}

void SportsDiscoveryViewModel::rebuild()
{
    // the days of its matches are read through one cache
    const MatchDayCache days;
    // the profile's live page may hide either section
    const QList<LiveDiscoverySection> sections = m_cells->read(liveDiscoverySectionLayoutProvider).visible();
    m_sports.clear();
    // While the section is hidden the entries are not read, and the row of cards comes out empty.
    const QList<SportsEntry> entries =
        sections.contains(LiveDiscoverySection::sports) ? m_cells->read(sportsEntriesShownProvider) : QList<SportsEntry>{};
    // The markets serve only the football badges, so they are first followed when a football card
    // is due. The isActive test keeps later rebuilds from subscribing again.
    if (entries.contains(SportsEntry::football) && !m_marketsFollowed.isActive())
        m_marketsFollowed = m_cells->listen(playlistMarketsProvider, [this](const auto &) { rebuildLater(); });
    // The outer loop runs over the layout's entries, which sets the order of the cards.
    for (const SportsEntry entry : entries)
        for (const SportCard &c : sportCards())
            if (c.entry == entry)
                m_sports.append(QVariantMap{{"key", sportWireName(c.sport)},
                                            {"label", sportLabel(c.sport)},
                                            {"icon", QString::fromLatin1(c.icon)},
                                            {"accent", QColor::fromRgba(c.accent)},
                                            {"location", QString(c.route)},
                                            {"ownLeague", sportsHubOwnLeague(c.sport).value_or(QString())},
                                            {"emblems", emblemsOf(sportCardEmblems(c.sport, c.sport == SportKind::football
                                                                                                 ? firstMarket()
                                                                                                 : std::nullopt))}});

    const auto &clock = m_cells->read(sportsClockProvider);
    // Until the clock cell has its first value, the framework clock stands in, so live states and
    // kick-off labels can be worked out on the first build.
    const QDateTime now = clock.hasValue() ? clock.value() : localTimeAtItsOffset(fw::Clock::instance().now());
    // Replaced in the same pass as the rows below; the index QML hands back is only meaningful
    // while the two lists match.
    m_shown = sections.contains(LiveDiscoverySection::forYou) ? m_cells->read(sportsRecommendationsProvider) : QList<SportsRecommendation>{};
    m_recommendations.clear();
    const DisplayContext display = DisplayContext::system();
    // Every recommendation yields exactly one row. Skipping one here would shift the later rows,
    // and open, stop and openReplay would then act on a neighbouring match.
    for (const SportsRecommendation &r : m_shown) {
        const SportsFixture &f = r.candidate.match.fixture;
        const bool live = f.isLiveAt(now);
        // a running match whose recording the archive holds can be watched from the start
        const bool replay = live && replayOf(r.candidate.sport, f.id).has_value();
        const qint64 length = f.kickoff.secsTo(f.end());
        // The share of the match already played: with 19:00 to 21:00 the length is 7200 seconds,
        // and at 19:30 this gives 1800 / 7200 = 0.25. A length of zero or less gives 0 instead of
        // a division, and the clamp holds the result within 0 and 1.
        const double progress = live && length > 0 ? std::clamp(double(f.kickoff.secsTo(now)) / double(length), 0.0, 1.0) : 0.0;
        const ForYouText text = forYouText(r.candidate, texts());
        // The key joins sport and fixture id, so the same id used in two sports still gives two
        // different keys.
        m_recommendations.append(QVariantMap{
            {"key", sportWireName(r.candidate.sport) + u':' + f.id},
            {"sport", sportWireName(r.candidate.sport)},
            {"heading", text.heading},
            {"lines", text.lines},
            {"homeCrest", f.homeCrest},
            {"awayCrest", f.awayCrest},
            {"live", live},
            {"kickoff", matchKickoffLabel(texts(), display, f.kickoff, now)},
            {"progress", progress},
            // the progress bar: a running match of a known length
            {"timed", live && length > 0},
            {"tint", forYouTint(r.candidate)},
            {"replay", replay},
            {"replayTooltip", r.candidate.sport == SportKind::formula1 ? QStringLiteral("formula1ReplayTooltip")
                                                                        : QStringLiteral("sportsReplayTooltip")},
        });
    }
    // Sent after every rebuild, even if the lists came out equal. undoOffered relies on it as
    // well, since stop and undoStop only request a rebuild after changing m_undo.
    Q_EMIT changed();
}

SportsDiscoveryViewModel::ForYouText SportsDiscoveryViewModel::forYouText(const SportsCandidate &candidate,
                                                                         const AppLocalizations &messages)
{
    const SportsFixture &f = candidate.match.fixture;
    ForYouText text;
    if (candidate.sport == SportKind::formula1) {
        // a Formula 1 session: its weekend over the session
        text.heading = candidate.headline.trimmed().isEmpty() ? f.competition.trimmed() : candidate.headline.trimmed();
        // Without a known session the card has a heading and no lines.
        if (candidate.sessionKind)
            text.lines << formula1SessionLabel(messages, *candidate.sessionKind);
        return text;
    }
    text.heading = f.competition.trimmed();
    // A blank team name adds no line, so there may be two lines, one or none.
    for (const QString &team : {f.home, f.away})
        if (!team.trimmed().isEmpty())
            text.lines << team.trimmed();
    return text;
}

// Besides looking up the recording, the first call for a sport subscribes to its recordings, so a
// list that arrives later brings a rebuild and the replay button with it.
std::optional<SportsReplay> SportsDiscoveryViewModel::replayOf(SportKind sport, const QString &fixtureId)
{
    // each sport's recordings are read only once one of its matches is live on the rail
    if (!m_replaysFollowed.contains(sport)) {
        const auto again = [this](const auto &) { rebuildLater(); };
        switch (sport) {
        case SportKind::football: m_replaysFollowed.emplace(sport, m_cells->listen(sportsReplaysProvider(false), again)); break;
        case SportKind::formula1: m_replaysFollowed.emplace(sport, m_cells->listen(formula1ReplaysProvider, again)); break;
        case SportKind::cricket: m_replaysFollowed.emplace(sport, m_cells->listen(cricketReplaysProvider, again)); break;
        default:
            // Sports without a recordings cell leave here before anything is stored, so they never
            // reach the default case of the second switch.
            if (sport == SportKind::tennis || !isLeagueSport(sport))
                return std::nullopt;
            m_replaysFollowed.emplace(sport, m_cells->listen(leagueReplaysProvider(sport), again));
            break;
        }
    }
    // Recordings not loaded yet and a fixture missing from them both come back as none.
    const auto from = [&fixtureId](const fw::AsyncValue<QHash<QString, SportsReplay>> &v) -> std::optional<SportsReplay> {
        if (!v.hasValue() || !v.value().contains(fixtureId))
            return std::nullopt;
        return v.value().value(fixtureId);
    };
    // Each case must read the very cell its counterpart above listens to, argument included;
    // otherwise a change in the recordings would not refresh the rail.
    switch (sport) {
    case SportKind::football: return from(m_cells->read(sportsReplaysProvider(false)));
    case SportKind::formula1: return from(m_cells->read(formula1ReplaysProvider));
    case SportKind::cricket: return from(m_cells->read(cricketReplaysProvider));
    default: return from(m_cells->read(leagueReplaysProvider(sport)));
    }
}

QVariantList SportsDiscoveryViewModel::sportsCardMenu() const
{
    return {QVariantMap{{"labelKey", QStringLiteral("pageSectionsOrganizeSports")}, {"icon", QStringLiteral("reorder")}}};
}

// Entry 0 is the single item sportsCardMenu returns; other numbers do nothing.
void SportsDiscoveryViewModel::chooseSportsCardMenu(int entry)
{
    if (entry == 0)
        Q_EMIT navigate(pageSectionsLocation(QStringLiteral("sports")));
}

// The order is a contract: stopEntries shows this list, and stop builds it again and picks by
// position. With two teams and an offered competition, 0 and 1 are the teams, 2 the competition
// and 3 the sport.
QList<SportsDiscoveryViewModel::StopEntry> SportsDiscoveryViewModel::stopEntriesOf(const SportsRecommendation &recommendation)
{
    QList<StopEntry> out;
    for (const QString &team : recommendation.teams)
        out.append({texts().sportsRecommendationStop(team), SportsInterestLevel::team, collapsedKey(team)});
    const SportsCandidate &c = recommendation.candidate;
    if (recommendation.offersCompetitionStop && c.sport != SportKind::formula1)
        out.append({texts().sportsRecommendationStop(c.match.fixture.competition.trimmed()), SportsInterestLevel::competition,
                    sportsInterestKey(c.match.fixture.competition)});
    // Added without a condition, so the menu has at least this entry.
    out.append({stopSportLabel(c.sport), SportsInterestLevel::sport, sportWireName(c.sport)});
    return out;
}

// Hands out labels only; the level and key stay on this side and are found again from the
// position.
QVariantList SportsDiscoveryViewModel::stopEntries(int index) const
{
    QVariantList out;
    if (index < 0 || index >= m_shown.size())
        return out;
    for (const StopEntry &e : stopEntriesOf(m_shown[index]))
        out.append(QVariantMap{{"label", e.label}});
    return out;
}

void SportsDiscoveryViewModel::stop(int index, int entry)
{
    if (index < 0 || index >= m_shown.size())
        return;
    const QList<StopEntry> entries = stopEntriesOf(m_shown[index]);
    if (entry < 0 || entry >= entries.size())
        return;
    SportsInterestsNotifier &interests = m_cells->read(sportsInterestsProvider.notifier());
    // Taken before the reset below, or the undo would restore the state after it. Each stop
    // overwrites the snapshot, so only the latest one can be undone.
    m_undo = m_cells->read(sportsInterestsProvider);
    interests.reset(entries[entry].level, entries[entry].key);
    ToastService::instance()->show({.text = texts().sportsRecommendationStopped(), .replace = true});
    rebuildLater();
}

void SportsDiscoveryViewModel::undoStop()
{
    if (!m_undo)
        return;
    // Writes back the whole snapshot, not just the stopped entry, so the interests return as they
    // stood before the stop.
    m_cells->read(sportsInterestsProvider.notifier()).write(*m_undo);
    // Withdraws the offer; a second call finds no snapshot and returns.
    m_undo.reset();
    rebuildLater();
}

void SportsDiscoveryViewModel::open(int index)
{
    if (index < 0 || index >= m_shown.size())
        return;
    const SportsCandidate &c = m_shown[index].candidate;
    const SportsMatch &m = c.match;
    if (m.offered().isEmpty()) {
        ToastService::instance()->show({.text = texts().sportsNoFeedMessage()});
        return;
    }
    // Runs for every match that has a channel, before it is known whether one plays at once or the
    // picker opens.
    m_cells->read(sportsInterestsProvider.notifier()).expect(c.sport, m);
    // Only the offered feeds are ranked, by teams, competition, loaded guides and kick-off; the
    // further ones follow in the order they came.
    const QList<BroadcasterFeed> feeds =
        orderFeedsForPicker(m.offered(), m.fixture.away, m.fixture.competition, m.fixture.home, loadedSportsFeedGuides(*m_cells, m.offered()),
                            m.fixture.kickoff, fw::Clock::instance().now().toUTC()) +
        m.alsoOffered();
    // Counts both groups together, so one offered feed plus one further feed still opens the
    // picker.
    if (feeds.size() == 1) {
        Q_EMIT navigate(liveChannelPlayerLocation(feeds.front().primary(), c.competitionCode));
        return;
    }
    // Keeps the list exactly as the picker shows it, so that the feedIndex playFeed receives
    // points at the same feed.
    m_pickerFeeds.insert(index, feeds);
    QVariantList list;
    for (const BroadcasterFeed &feed : feeds)
        list.append(QVariantMap{{"label", feed.label}, {"detail", feed.primary().name.trimmed()}, {"streamId", feed.primary().streamId}});
    // A session reads as its headline with the session in brackets, any other match as home –
    // away.
    const QString title = c.sessionKind ? c.headline + QStringLiteral(" (") + formula1SessionLabel(texts(), *c.sessionKind) + u')'
                                        : m.fixture.home + QStringLiteral(" – ") + m.fixture.away;
    Q_EMIT feedsRequested(index, title, list);
}

void SportsDiscoveryViewModel::playFeed(int index, int feedIndex)
{
    // An index for which no picker was opened gives an empty list, and the range check on
    // feedIndex then turns the call away.
    const QList<BroadcasterFeed> feeds = m_pickerFeeds.value(index);
    if (index < 0 || index >= m_shown.size() || feedIndex < 0 || feedIndex >= feeds.size())
        return;
    Q_EMIT navigate(liveChannelPlayerLocation(feeds[feedIndex].primary(), m_shown[index].candidate.competitionCode));
}

void SportsDiscoveryViewModel::openReplay(int index)
{
    if (index < 0 || index >= m_shown.size())
        return;
    // Copies, not references, so the steps below do not depend on m_shown staying as it is.
    const SportsCandidate c = m_shown[index].candidate;
    const SportsFixture f = c.match.fixture;
    // Looked up again rather than trusted from the row, as the recordings may have changed since
    // it was built.
    const std::optional<SportsReplay> replay = replayOf(c.sport, f.id);
    if (!replay)
        return;
    // The alternates come after the ranked feeds, so one of them is used only when the recording
    // has no feeds of its own.
    const QList<BroadcasterFeed> feeds = orderFeedsForPicker(replay->feeds, f.away, f.competition, f.home) + replay->alternates;
    if (feeds.isEmpty())
        return;
    // the channel that most plainly shows the match, from kick-off
    const StreamItem channel = feeds.front().primary();
    // The channel's own recorded window if there is one, else the span from kick-off to the
    // fixture's end.
    const SportsReplayWindow window = replay->windows.value(channel.streamId, SportsReplayWindow{f.kickoff, f.end()});
    const QString live = liveChannelPlayerLocation(channel, c.competitionCode);
    // a Formula 1 session by its grand prix and the session
    const QString name = c.sessionKind ? c.headline + QStringLiteral(" (") + formula1SessionLabel(texts(), *c.sessionKind) + u')'
                                       : f.home + QStringLiteral(" – ") + f.away;
    const QString title = name + QStringLiteral(" · ") + channel.name.trimmed();
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine's frame, while captures would live in the temporary lambda, which is gone once
    // the coroutine first suspends.
    [](fw::ProviderContainer *cells, StreamItem channel, QString live, SportsReplayWindow window, QString title, std::weak_ptr<bool> alive,
       SportsDiscoveryViewModel *self) -> QCoro::Task<> {
        std::optional<StreamItem> source;
        try {
            source = co_await cells->readAsync(sportsCatchupSourceProvider(channel.streamId));
        } catch (const std::exception &) {
            // A failed lookup is treated like a channel without a catch-up source: both end in the
            // toast below.
            source.reset();
        }
        // The view may have been destroyed during the wait. m_alive goes with it and the weak
        // pointer expires, so self must not be touched before this check. Nothing suspends after
        // it, so one check is enough.
        if (!alive.lock())
            co_return;
        if (!source) {
            ToastService::instance()->show({.text = texts().catchupUnavailableTitle()});
            co_return;
        }
        Q_EMIT self->navigate(
            catchupPlayerLocation(live, channel.streamIcon.value_or(QString()), window.start, window.stop, source->streamId, title));
    }(m_cells, channel, live, window, title, m_alive, this);
}

} // namespace tavoro

/*
 * Builds the Formula 1 page from the weekend answer, the session lists, the replays and the
 * standings. followCells subscribes and starts the first rebuild; rebuild then reads the current
 * values and settles which grand prix is shown, on which the programme, its note and the empty
 * state depend. The featured card needs a current grand prix, whereas the table depends on the
 * standings alone. The reason for an empty screen is followed only once it is first needed.
 */
#include "formula1_hub_view_model.h"

#include "app_localizations.h"
#include "core/sports_data/formula1_cricket_cells.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports_data/sports_guide_cells.h"
#include "core/sports_data/sports_reminders.h"
#include "core/sports/sports_interests_notifier.h"
#include "l10n/language_controller.h"

namespace tavoro {

namespace {

// Folds loading and failure into an empty optional, so callers that must tell them apart, as
// m_pending does, have to look at the AsyncValue itself.
template<typename T>
std::optional<T> formula1ValueOf(const fw::AsyncValue<T> &v)
{
    return v.hasValue() ? std::optional<T>(v.value()) : std::nullopt;
}

} // namespace

Formula1HubViewModel::Formula1HubViewModel(QObject *parent) : SportsHubViewModel(SportKind::formula1, parent) {}

Formula1HubViewModel::Formula1HubViewModel(fw::ProviderContainer &cells, QObject *parent) : Formula1HubViewModel(parent)
{
    takeContainer(cells);
}

void Formula1HubViewModel::followCells()
{
    follow(formula1WeekendProvider);
    follow(formula1ScreenSessionsProvider);
    follow(formula1PreviousSessionsProvider);
    follow(formula1ReplaysProvider);
    follow(formula1StandingsProvider);
    follow(sportsClockProvider);
    follow(sportsRemindersProvider);
    follow(sportsReminderToOpenProvider);
    // a session that moves takes its reminder along
    keep(m_cells->listen(sportsRemindersFollowProvider(SportKind::formula1), [](bool) {}));
    rebuildNow();
}

void Formula1HubViewModel::rebuild()
{
    const AppLocalizations &texts = LanguageController::instance()->catalogue();
    const QDateTime now = clockNow();
    const std::optional<Formula1WeekendAnswer> answer = formula1ValueOf(m_cells->read(formula1WeekendProvider));
    const auto &screen = m_cells->read(formula1ScreenSessionsProvider);
    // Pending is neither value nor error; a failed load therefore lets the previous weekend
    // through and leads to a real empty reason below.
    m_pending = !screen.hasValue() && !screen.hasError();
    const QList<Formula1SessionMatch> current = screen.hasValue() ? screen.value() : QList<Formula1SessionMatch>{};
    // the previous weekend waits for the current one, so the two do not shift under the viewer
    const QList<Formula1SessionMatch> previous =
        m_pending ? QList<Formula1SessionMatch>{} : formula1ValueOf(m_cells->read(formula1PreviousSessionsProvider)).value_or(QList<Formula1SessionMatch>{});

    std::optional<Formula1GrandPrix> grandPrix;
    std::optional<Formula1GrandPrix> previousGrandPrix;
    if (answer && answer->weekend) {
        grandPrix = answer->weekend->grandPrix;
        previousGrandPrix = answer->weekend->previousGrandPrix;
    }
    // Without a current grand prix the previous one takes its place. It is then the shown weekend,
    // which is why the call below passes no previous grand prix in that case.
    const std::optional<Formula1GrandPrix> shownGrandPrix = grandPrix ? grandPrix : previousGrandPrix;

    Shown shown;
    shown.now = now;
    shown.replays = formula1ValueOf(m_cells->read(formula1ReplaysProvider)).value_or(QHash<QString, SportsReplay>{});
    if (shownGrandPrix)
        shown.programme.insert(SportsHubDay::today, formula1HubLines(texts, now, previous, shown.replays, current,
                                                                     grandPrix ? previousGrandPrix : std::nullopt));
    // All sessions share one code, so the match itself is not looked at.
    shown.codeOf = [](const SportsMatch &) { return QStringLiteral("formula1"); };
    // the weekend's sessions under the day they run on
    shown.sectionOf = [](const SportsHubLine &l) { return l.section; };
    // No card is made from the previous weekend: with only previousGrandPrix set, the programme is
    // filled but featured stays empty.
    if (grandPrix)
        if (const std::optional<Formula1Feature> feature = formula1HubFeature(*grandPrix, texts, now, current))
            shown.featured.append({feature->match, emblemUrl(QStringLiteral("Formula 1")), std::nullopt, std::nullopt, feature->title,
                                   feature->kicker, feature->session, feature->label});
    const std::optional<Formula1Standings> standings = formula1ValueOf(m_cells->read(formula1StandingsProvider));
    // One non-empty championship is enough for a table, for example when drivers are listed but
    // constructors are not yet.
    if (standings && (!standings->drivers.isEmpty() || !standings->constructors.isEmpty())) {
        shown.table = formula1HubTable(texts, *standings);
        shown.table->emblemUrl = emblemUrl(QStringLiteral("Formula 1"));
    }
    if (answer)
        shown.programmeTitle = formula1ProgrammeTitle(texts, *answer, now);
    if (shownGrandPrix)
        shown.programmeNote = formula1Dates(*shownGrandPrix, texts.localeName()).value_or(QString());

    // Clears the state of the last run first, so a screen that has gained sessions does not keep
    // an old message.
    setEmpty(QString());
    if (!shownGrandPrix || (current.isEmpty() && previous.isEmpty())) {
        // The flag allows one subscription only; without it each rebuild of an empty screen would
        // add another. It is set before follow, so a rebuild started from there would not
        // subscribe again.
        if (!m_emptyFollowed) {
            m_emptyFollowed = true;
            follow(formula1EmptyReasonProvider);
        }
        // While sessions are pending the reason is fixed to loading and the provider is not read,
        // so no final message appears early.
        const Formula1EmptyReason reason = m_pending ? Formula1EmptyReason::loading : m_cells->read(formula1EmptyReasonProvider);
        // Empty when there is no weekend answer, so the texts that take a country must accept an
        // empty one.
        const QString country = answer ? answer->country.toUpper() : QString();
        switch (reason) {
        case Formula1EmptyReason::loading: setEmpty(QStringLiteral("loading")); break;
        case Formula1EmptyReason::notCovered:
            setEmpty(QStringLiteral("notCovered"), texts.footballNotCovered(country), texts.formula1NotCoveredMessage(country));
            break;
        case Formula1EmptyReason::unavailable:
            setEmpty(QStringLiteral("unavailable"), texts.formula1Unavailable(), texts.formula1UnavailableMessage());
            break;
        case Formula1EmptyReason::seasonOver:
            setEmpty(QStringLiteral("seasonOver"), texts.formula1SeasonOver(), texts.formula1SeasonOverMessage());
            break;
        case Formula1EmptyReason::playlistGap:
            setEmpty(QStringLiteral("playlistGap"), texts.formula1NoChannel(), texts.formula1NoChannelMessage());
            break;
        }
    }
    publish(std::move(shown));
}

void Formula1HubViewModel::retry()
{
    retryFormula1Data(*m_cells);
}

} // namespace tavoro

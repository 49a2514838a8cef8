/*
 * Holds the navigation bar's state between QML and the app-wide cells. Typed text waits in a
 * debounce before it reaches the search cell, and text set elsewhere comes back through a
 * listener. Profile rows are rebuilt from the profile list, the active id and the ids in use
 * elsewhere. The drawer is a small state machine whose delayed steps check a liveness flag and a
 * generation number; a drawer action first closes it, then navigates or switches the profile. The
 * container must be taken before any method that reads a cell is called.
 */
#include "top_nav_shell_model.h"

#include "shell_app_hooks.h"
#include "core/backend/remote/remote_providers.h"
#include "core/models/viewer_profile.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/profiles/active_profile.h"
#include "core/search/search_query_state.h"
#include "core/storage/local_storage_provider.h"
#include "core/updates/release_notes_prompt.h"
#include "shared/router/app_routes.h"

#include <QColor>

namespace tavoro {

namespace {
// ARGB with full alpha, used when no active profile is found.
constexpr qint64 kDefaultAvatarAccent = 0xFF7E57C2;
} // namespace

TopNavShellModel::TopNavShellModel(QObject *parent) : QObject(parent) {}

TopNavShellModel::TopNavShellModel(fw::ProviderContainer &container, fw::Clock &clock, QObject *parent)
    : QObject(parent), m_clock(&clock)
{
    takeContainer(container);
}

void TopNavShellModel::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    followCells();
}

// Delayed steps and suspended coroutines hold their own reference to this flag, so they can still
// read it after the model is gone and stop before touching a member.
TopNavShellModel::~TopNavShellModel()
{
    *m_alive = false;
}

void TopNavShellModel::shellShown()
{
    // Sets the flag and tests its old value in one step, so a second call does not start the timer
    // again.
    if (std::exchange(m_shown, true))
        return;
    m_releaseNotesTimer.start(
        kReleaseNotesDelay, [this] { m_container->read(releaseNotesPromptRequestProvider.notifier()).request(); }, clock());
}

void TopNavShellModel::followCells()
{
    m_profiles.keyRows<QList<ShellProfileRow>>([](const ShellProfileRow &r) { return r.id; },
                                               {{"profileId", [](const ShellProfileRow &r) { return QVariant(r.id); }},
                                                {"name", [](const ShellProfileRow &r) { return QVariant(r.name); }},
                                                {"emoji", [](const ShellProfileRow &r) { return QVariant(r.emoji); }},
                                                {"accent", [](const ShellProfileRow &r) { return QVariant(r.accent); }},
                                                {"active", [](const ShellProfileRow &r) { return QVariant(r.active); }},
                                                {"inUseElsewhere", [](const ShellProfileRow &r) { return QVariant(r.inUseElsewhere); }}});
    showProfiles();
    m_searchText = m_container->read(appSearchQueryProvider);
    m_lastEmitted = m_searchText;
    // text from outside (expiry, profile activation) replaces the field's text
    m_subscriptions.push_back(m_container->listen(appSearchQueryProvider, [this](const QString &text) {
        // The model's own writes arrive here too; it stores the text before sending it, so they
        // end at this check.
        if (text == m_searchText)
            return;
        m_searchText = text;
        m_lastEmitted = text;
        m_debounce.stop();
        Q_EMIT searchTextChanged();
    }));
    m_subscriptions.push_back(m_container->listen(viewerProfilesProvider, [this](const QList<ViewerProfile> &) { showProfiles(); }));
    m_subscriptions.push_back(
        m_container->listen(activeProfileIdProvider, [this](const std::optional<QString> &) { showProfiles(); }));
    m_subscriptions.push_back(m_container->listen(
        playlistRefreshPillSourceProvider,
        [this](const PlaylistRefreshPillSource &source) {
            // The pill and its run id are both stored before the signal, so bindings never combine
            // one refresh with the id of another.
            m_pill = refreshPillOf(source);
            m_refreshRunId = source.runId;
            Q_EMIT refreshPillChanged();
        },
        true));
}

void TopNavShellModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    // Each change restarts the wait: with keys at 0 ms and 100 ms the text is handed on at 320 ms.
    m_debounce.start(kSearchDebounce, [this] { emitSearch(); }, clock());
}

void TopNavShellModel::emitSearch()
{
    // Text changed and restored within the pause sends nothing: after "news" was sent, "newsx"
    // turned back into "news" ends here.
    if (m_searchText == m_lastEmitted)
        return;
    m_lastEmitted = m_searchText;
    m_container->read(appSearchQueryProvider.notifier()).set(m_searchText);
}

void TopNavShellModel::clearSearch()
{
    m_debounce.stop();
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
    }
    // The cell is written only if the last text exchanged with it was not empty: "ne" typed into
    // an empty search and cleared within the pause was never sent, so there is nothing to reset.
    if (!m_lastEmitted.isEmpty()) {
        m_lastEmitted.clear();
        m_container->read(appSearchQueryProvider.notifier()).set(QString());
    }
}

// Builds the whole list anew from its three sources; without an active id no row is marked active.
// The signal also makes the avatar's name, emoji and accent be read again, as their getters look
// into the cells directly.
void TopNavShellModel::showProfiles()
{
    QList<ShellProfileRow> rows;
    const auto active = m_container->read(activeProfileIdProvider);
    for (const ViewerProfile &p : m_container->read(viewerProfilesProvider))
        rows.append({p.id, p.name, p.emoji, QColor::fromRgba(QRgb(p.accentColor)), active && *active == p.id,
                     m_inUseElsewhere.contains(p.id)});
    m_profiles.setRows(rows);
    Q_EMIT profilesChanged();
}

namespace {
// Gives nothing when no id is active and also when the active id is not in the list; the getters
// then fall back to empty texts and the default accent.
std::optional<ViewerProfile> activeProfileIn(fw::ProviderContainer &c)
{
    const auto id = c.read(activeProfileIdProvider);
    if (!id)
        return std::nullopt;
    for (const ViewerProfile &p : c.read(viewerProfilesProvider))
        if (p.id == *id)
            return p;
    return std::nullopt;
}
} // namespace

QString TopNavShellModel::activeProfileName() const
{
    const auto p = activeProfileIn(*m_container);
    return p ? p->name : QString();
}

QString TopNavShellModel::activeProfileEmoji() const
{
    const auto p = activeProfileIn(*m_container);
    return p ? p->emoji : QString();
}

QColor TopNavShellModel::activeProfileAccent() const
{
    const auto p = activeProfileIn(*m_container);
    return QColor::fromRgba(QRgb(p ? p->accentColor : kDefaultAvatarAccent));
}

void TopNavShellModel::followInUseElsewhere(bool follow)
{
    if (!follow) {
        m_inUseSubscription = {};
        return;
    }
    // A drawer reopened while it slides out still holds its subscription, so it must not listen a
    // second time.
    if (m_inUseFollowed)
        return;
    m_inUseFollowed = true;
    // the account is asked about other devices only while the list is shown; a failed question
    // keeps the last answer
    m_inUseSubscription = m_container->listen(
        profilesInUseElsewhereProvider,
        [this](const fw::AsyncValue<QSet<QString>> &value) {
            if (const QSet<QString> *ids = value.valueOrNull(); ids && *ids != m_inUseElsewhere) {
                m_inUseElsewhere = *ids;
                showProfiles();
            }
        },
        true);
}

void TopNavShellModel::openProfileDrawer()
{
    if (busy())
        return;
    followInUseElsewhere(true);
    // Outdates a close that is still waiting: one started as generation 2 resumes after this made
    // it 3, sees the difference and leaves the drawer mounted.
    ++m_drawerGeneration;
    if (m_drawerMounted) {
        m_drawerOpen = true;
        Q_EMIT drawerChanged();
        return;
    }
    m_drawerMounted = true;
    m_drawerOpen = false;
    Q_EMIT drawerChanged();
    // open on the next frame, so the drawer slides in from outside the window
    const int generation = m_drawerGeneration;
    const auto alive = m_alive;
    clock().schedule(fw::Millis(16), [this, alive, generation] {
        // The liveness flag is tested first because the other operands read members. A close
        // within the 16 ms raises the generation, so the drawer does not open after it.
        if (!*alive || generation != m_drawerGeneration || !m_drawerMounted)
            return;
        m_drawerOpen = true;
        Q_EMIT drawerChanged();
    }, this);
}

QCoro::Task<> TopNavShellModel::closeProfileDrawer()
{
    if (!m_drawerMounted)
        co_return;
    const auto alive = m_alive;
    const int generation = ++m_drawerGeneration;
    if (m_drawerOpen) {
        m_drawerOpen = false;
        Q_EMIT drawerChanged();
    }
    co_await clock().delay(kDrawerSlide);
    if (!*alive || generation != m_drawerGeneration || !m_drawerMounted)
        co_return;
    m_drawerMounted = false;
    // Dropping the subscription does not clear this flag; left set, it would make the next opening
    // return early and follow nothing.
    m_inUseFollowed = false;
    followInUseElsewhere(false);
    Q_EMIT drawerChanged();
}

void TopNavShellModel::dismissProfileDrawer()
{
    // The lambda takes the model as a parameter, not a capture: parameters are copied into the
    // coroutine's frame, while captures would vanish with the lambda after this statement.
    [](TopNavShellModel *self) -> QCoro::Task<> { co_await self->closeProfileDrawer(); }(this);
}

void TopNavShellModel::chooseProfile(const QString &profileId)
{
    if (busy())
        return;
    // The task runs at once up to its first suspension, so the model is already busy when this
    // returns and a second tap is refused.
    [](TopNavShellModel *self, QString id) -> QCoro::Task<> { co_await self->runDrawerAction(id, false); }(this, profileId);
}

void TopNavShellModel::manageProfiles()
{
    if (busy())
        return;
    [](TopNavShellModel *self) -> QCoro::Task<> { co_await self->runDrawerAction(std::nullopt, true); }(this);
}

QString TopNavShellModel::aiSearchLocation() const
{
    return approutes::aiSearch;
}

QString TopNavShellModel::settingsLocation() const
{
    return tavoro::settingsLocation();
}

QCoro::Task<> TopNavShellModel::runDrawerAction(std::optional<QString> profileId, bool manage)
{
    const auto alive = m_alive;
    m_drawerActionBusy = true;
    Q_EMIT drawerChanged();
    // The switch begins only after the slide-out; the model may be destroyed during that wait,
    // hence the check after it.
    co_await closeProfileDrawer();
    if (!*alive)
        co_return;
    if (manage) {
        Q_EMIT navigate(approutes::profilesSettings);
    } else if (profileId) {
        m_profileSwitching = true;
        Q_EMIT drawerChanged();
        try {
            // the profiles family activates it when installed; else it only becomes the active one
            if (const auto activate = m_container->read(shellAppHooksProvider)->activateProfile) {
                // The hook was copied into a local of the coroutine, so the callable stays valid
                // while this waits.
                co_await activate(*profileId);
            } else {
                ActiveProfileSession(*m_container).activate(*profileId);
            }
        } catch (...) {
            qWarning().noquote() << "[SHELL] profile switch failed";
        }
        if (!*alive)
            co_return;
        // Reached after a failed switch as well, so both busy flags are cleared and the drawer can
        // be opened again.
        m_profileSwitching = false;
    }
    m_drawerActionBusy = false;
    Q_EMIT drawerChanged();
}

void TopNavShellModel::cancelRefresh()
{
    m_container->read(playlistBackgroundRefreshProvider.notifier()).cancel();
}

void TopNavShellModel::retryRefresh()
{
    // forced and without the start-up delay: the user asked for it
    (void)m_container->read(playlistBackgroundRefreshProvider.notifier()).start(true, fw::Millis{0});
}

QString TopNavShellModel::refreshPillKind() const
{
    switch (m_pill.kind) {
    case RefreshPillKind::none:
        return QStringLiteral("none");
    case RefreshPillKind::running:
        return QStringLiteral("running");
    case RefreshPillKind::done:
        return QStringLiteral("done");
    case RefreshPillKind::incomplete:
        return QStringLiteral("incomplete");
    case RefreshPillKind::failed:
        return QStringLiteral("failed");
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new kind has no key.
    return {};
}

} // namespace tavoro

/*
 * Fills the picker's rows from the profile list cell and runs the opening, adding and signing-out
 * tasks. Once the container is handed over, init listens to the cells, starts the start-up profile
 * if there is one, and reads the account's list at once and then on a timer. A read ends in an
 * invalidated list cell, whose listener rebuilds the rows. The tasks may outlive the view model,
 * so they copy m_alive and test it after an await before touching members.
 */
#include "profile_select_view_model.h"

#include "framework/caught.h"

#include "profile_app_hooks.h"
#include "shared/toast_service.h"
#include "profile_open_transition_host.h"
#include "profile_session_activation.h"
#include "startup_live_channel.h"

#include "core/api/xtream_providers.h"
#include "core/backend/account_sign_out.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_session_ping_service.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "core/storage/local_storage_provider.h"

#include <QTimer>

namespace tavoro {

// The row model exists from the start, but m_cells and m_flows stay null until takeContainer runs;
// methods that read cells need that first.
ProfileSelectViewModel::ProfileSelectViewModel(QObject *parent) : QObject(parent), m_profiles(new ProfileListModel(this)) {}

ProfileSelectViewModel::ProfileSelectViewModel(fw::ProviderContainer &cells, QObject *parent) : ProfileSelectViewModel(parent)
{
    takeContainer(cells);
}

void ProfileSelectViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    m_flows = new ProfileFlows(cells, this);
    init();
}

// Running tasks share ownership of the flag, so they can still read it after this object is gone.
ProfileSelectViewModel::~ProfileSelectViewModel()
{
    *m_alive = false;
}

void ProfileSelectViewModel::init()
{
    m_subscriptions.push_back(m_cells->listen(viewerProfilesProvider, [this](const QList<ViewerProfile> &) { rebuildRows(); }));
    m_subscriptions.push_back(m_cells->listen(backendSessionProvider, [this](const std::optional<BackendSession> &) {
        Q_EMIT sessionChanged();
    }));
    rebuildRows();

    if (const auto startup = takeStartupProfile()) {
        // Set before the timer is queued, so the picker's rows do not flash up ahead of the
        // profile.
        setBlankState(true);
        // after the first frame, so the blank page is what shows
        QTimer::singleShot(0, this, [this, profile = *startup] {
            // The values go in as parameters because a coroutine keeps its parameters in its own
            // frame. Captures would live in the temporary lambda, which is gone by the time the
            // task resumes.
            [](ProfileSelectViewModel *self, ViewerProfile profile) -> QCoro::Task<> {
                co_await self->openStartupProfile(profile);
            }(this, profile);
        });
    }
    try {
        auto keepAlive = m_cells->read(backendKeepAliveProvider);
        // The shared pointer is a parameter, so the service lives until the ping has ended.
        [](std::shared_ptr<BackendKeepAliveService> service) -> QCoro::Task<> { co_await service->ping(); }(keepAlive);
    } catch (...) {
        fw::logCaught("tavoro.profiles", "starting the backend keep-alive ping");
    }
    [](fw::ProviderContainer &cells) -> QCoro::Task<> {
        co_await cells.read(backendSessionProvider.notifier()).hydrateAccountEmailFromBackend();
    }(*m_cells);
    // The timer first fires after a full interval, so this call covers the start: reads come at
    // about 0, 30 and 60 seconds.
    [](ProfileSelectViewModel *self) -> QCoro::Task<> { co_await self->refreshProfiles(); }(this);
    m_profilesRead = new QTimer(this);
    m_profilesRead->setInterval(kProfilesReadEvery);
    connect(m_profilesRead, &QTimer::timeout, this, [this] {
        // not while a profile opens or the account signs out: those read the list themselves
        if (m_opening || m_addingProfile || m_signingOut || m_blankState)
            return;
        [](ProfileSelectViewModel *self) -> QCoro::Task<> { co_await self->refreshProfiles(); }(this);
    });
    m_profilesRead->start();
}

// Does nothing before init has made the timer, and init then sets its own interval; call it after
// the container is handed over.
void ProfileSelectViewModel::setProfilesReadInterval(std::chrono::milliseconds every)
{
    if (m_profilesRead)
        m_profilesRead->setInterval(every);
}

void ProfileSelectViewModel::rebuildRows()
{
    const auto storage = m_cells->read(localStorageProvider);
    const QList<ViewerProfile> ordered =
        ViewerProfile::orderByRecentUsage(m_cells->read(viewerProfilesProvider), storage->getProfileUsageOrderIds());
    const auto lastActive = storage->getLastActiveProfileId();
    QList<ProfileRow> rows;
    for (const ViewerProfile &p : ordered) {
        ProfileRow row;
        row.id = p.id;
        row.name = p.name;
        row.emoji = p.emoji;
        row.accent = QColor::fromRgba(QRgb(p.accentColor));
        // With no last active profile stored, the comparison is false for every row and none is
        // marked.
        row.lastActive = lastActive == std::optional<QString>(p.id);
        rows.append(row);
    }
    // The rows go in before the signal because canAddProfile counts them: with five rows it must
    // already read false when QML asks again.
    m_profiles->setRows(rows);
    Q_EMIT profilesChanged();
}

// Empty without a session or without a known address, so QML needs no null check.
QString ProfileSelectViewModel::accountEmail() const
{
    const auto session = m_cells->read(backendSessionProvider);
    return session && session->accountEmail ? session->accountEmail->trimmed() : QString();
}

bool ProfileSelectViewModel::showAccountBar() const
{
    return m_cells->read(backendSessionProvider).has_value();
}

void ProfileSelectViewModel::setBlankState(bool blank)
{
    if (m_blankState == blank)
        return;
    m_blankState = blank;
    Q_EMIT blankStateChanged();
}

std::optional<ViewerProfile> ProfileSelectViewModel::profileById(const QString &id) const
{
    return listedViewerProfile(*m_cells, id);
}

std::optional<ViewerProfile> ProfileSelectViewModel::takeStartupProfile()
{
    // The latch is consumed before the id is looked up, so a start-up id that is missing or no
    // longer listed still uses up the one chance.
    if (!m_cells->read(startupProfileLatchProvider)->consume())
        return std::nullopt;
    const auto id = m_cells->read(startupProfileIdProvider);
    return id ? profileById(*id) : std::nullopt;
}

QCoro::Task<> ProfileSelectViewModel::openStartupProfile(ViewerProfile profile)
{
    const auto alive = m_alive;
    const bool opened = co_await openProfileTask(profile);
    // Only a refused open brings the picker back; after a successful one the page stays blank
    // while the next route takes over.
    if (!opened && *alive)
        setBlankState(false);
}

QCoro::Task<> ProfileSelectViewModel::refreshProfiles()
{
    const auto alive = m_alive;
    // Taken before the await, since m_cells must not be read through a view model that may be gone
    // afterwards.
    fw::ProviderContainer &cells = *m_cells;
    try {
        co_await accountSyncService(cells)->hydrateRemoteProfiles();
        if (*alive)
            cells.invalidate(viewerProfilesProvider);
    } catch (...) {
        // A failed read leaves the rows as they are; the next timer tick tries again.
        fw::logCaught("tavoro.profiles", "reading the account's profiles");
    }
}

bool ProfileSelectViewModel::opensWithTransition(const QString &profileId) const
{
    if (pendingStartupLiveChannel(*m_cells, profileId))
        return false;
    // The hook may be unset, which counts as motion not being reduced.
    if (const auto hooks = m_cells->read(profileAppHooksProvider); hooks->reducedMotion && hooks->reducedMotion())
        return false;
    return m_cells->read(ambientBackgroundHoverEnabledProvider);
}

QCoro::Task<bool> ProfileSelectViewModel::openProfileTask(ViewerProfile profile)
{
    const auto alive = m_alive;
    fw::ProviderContainer &cells = *m_cells;
    // Read before the activation and kept, because the latch is spent further down. With a pending
    // channel navigateHome is false, so the home page does not come up before the channel.
    const auto pending = pendingStartupLiveChannel(cells, profile.id);
    const bool opened = co_await activateViewerProfileSession(
        cells, profile, {.navigateHome = !pending, .mounted = [alive] { return *alive; }});
    if (!opened)
        co_return false;
    // Spent after any successful open, with or without a channel. A failed open leaves the latch
    // alone, so the next try can still start the channel.
    cells.read(startupLiveChannelLatchProvider)->spend();
    if (pending) {
        if (*alive)
            setBlankState(true);
        co_await openStartupLiveChannel(cells, *pending);
    }
    co_return true;
}

void ProfileSelectViewModel::prepareOpen(const QString &profileId)
{
    if (const auto profile = profileById(profileId))
        if (const auto sync = accountSyncService(*m_cells))
            sync->prefetchRemoteCredentials(*profile);
}

void ProfileSelectViewModel::openProfile(const QString &profileId)
{
    const auto profile = profileById(profileId);
    // An unknown id still gets its answer, so a page waiting for openFinished is not left hanging.
    if (!profile) {
        Q_EMIT openFinished(profileId, false);
        return;
    }
    [](ProfileSelectViewModel *self, ViewerProfile profile, std::shared_ptr<bool> alive) -> QCoro::Task<> {
        bool opened = false;
        // Pauses the timed list read while the profile opens.
        self->m_opening = true;
        try {
            opened = co_await self->openProfileTask(profile);
        } catch (...) {
            fw::logCaught("tavoro.profiles", "opening a profile");
        }
        // Four outcomes: an opened profile reveals, whether or not the picker still exists. A
        // failure with the picker gone cancels without settling, as nobody is left to hear
        // openFinished. A failure with the picker alive leaves the overlay alone and reports false
        // through the signal.
        if (*alive)
            self->m_opening = false;
        // the picker is gone once the profile opened: the window's overlay reveals on its own
        if (opened)
            ProfileOpenTransitionHost::instance()->reveal();
        else if (!*alive)
            ProfileOpenTransitionHost::instance()->cancel(false);
        if (*alive)
            Q_EMIT self->openFinished(profile.id, opened);
    }(this, *profile, m_alive);
}

void ProfileSelectViewModel::addProfile()
{
    if (m_addingProfile)
        return;
    m_addingProfile = true;
    Q_EMIT busyChanged();
    [](ProfileSelectViewModel *self, std::shared_ptr<bool> alive) -> QCoro::Task<> {
        fw::ProviderContainer &cells = *self->m_cells;
        try {
            co_await self->m_flows->openProfileEditor(std::nullopt);
        } catch (...) {
            fw::logCaught("tavoro.profiles", "adding a profile");
        }
        // Runs after a save, a dismissal or an error alike, and before the alive test, because the
        // list belongs to the cells and not to this page.
        cells.invalidate(viewerProfilesProvider);
        if (!*alive)
            co_return;
        self->m_addingProfile = false;
        Q_EMIT self->busyChanged();
    }(this, m_alive);
}

// After a successful sign-out m_signingOut stays true: the app is leaving for the sign-in page,
// and the flag keeps a second sign-out and the timed read from starting. Only a failure clears it,
// so the user can try again.
void ProfileSelectViewModel::logout()
{
    if (m_signingOut)
        return;
    m_signingOut = true;
    Q_EMIT busyChanged();
    [](ProfileSelectViewModel *self, std::shared_ptr<bool> alive) -> QCoro::Task<> {
        fw::ProviderContainer &cells = *self->m_cells;
        try {
            co_await signOutOfAccount(cells);
            profileGo(cells, profileroutes::signIn);
            ToastService::instance()->show({.text = profileText(QStringLiteral("signedOutOfTavoroAccount"))});
        } catch (...) {
            fw::logCaught("tavoro.profiles", "signing out");
            ToastService::instance()->show(
                {.text = profileText(QStringLiteral("errorWithMessage"), {profileFailureText(std::current_exception())})});
            if (*alive) {
                self->m_signingOut = false;
                Q_EMIT self->busyChanged();
            }
        }
    }(this, m_alive);
}

} // namespace tavoro

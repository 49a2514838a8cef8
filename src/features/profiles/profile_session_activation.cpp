/*
 * Opens a profile: checks session and link, makes the profile active, settles which playlist
 * credential it uses, adopts an archived catalogue if one fits, confirms the session and goes
 * home. The expiry warning, catalogue refresh and state sync then run in the background. Each open
 * takes a ticket from the shared activation state, and after an await an older open sees that it
 * was superseded and stops. Callers get false whenever the open did not complete; messages and
 * route changes have been made here by then.
 */
#include "profile_session_activation.h"

#include "profile_app_hooks.h"
#include "shared/toast_service.h"

#include "core/api/xtream_providers.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_session_ping_service.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/profile_catalog.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/history/history_sync.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/home/home_trending.h"
#include "core/models/credential.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "core/search/search_query_state.h"
#include "core/storage/local_storage_provider.h"
#include "framework/caught.h"
#include "framework/scrubber.h"
#include "framework/time_limit.h"
#include "l10n/language_controller.h"

#include <QDebug>
#include <QLocale>

#include <stdexcept>

namespace tavoro {

namespace {

using namespace std::chrono_literals;

constexpr auto kFirstRefreshDelay = 1600ms;
constexpr auto kSyncRefreshDelay = 900ms;
constexpr int kExpiryWarningMs = 7000;
// Counted in days left and inclusive: 7 warns, 8 does not, and negative values (already expired)
// warn too.
constexpr qint64 kExpiryWarnDays = 7;

// The account holds a playlist for the profile but gave none.
class NoPlaylistForProfile : public std::runtime_error {
public:
    NoPlaylistForProfile() : std::runtime_error(profileText(QStringLiteral("noPlaylistConfiguredForProfile")).toStdString()) {}
};

// An empty remote id counts as not linked, just like a missing one.
bool linked(const ViewerProfile &profile)
{
    return profile.remoteId && !profile.remoteId->isEmpty();
}

void startKeepAlive(fw::ProviderContainer &cells)
{
    try {
        auto keepAlive = cells.read(backendKeepAliveProvider);
        [](std::shared_ptr<BackendKeepAliveService> service) -> QCoro::Task<> { co_await service->ping(); }(keepAlive);
    } catch (const std::exception &e) {
        qWarning().noquote() << "[Profiles] keep-alive not sent:" << fw::scrubSensitiveText(QString::fromUtf8(e.what()));
    }
}

// The scheduler decides: a missing or stale catalogue is refreshed, a fresh one is left alone.
void startPlaylistRefresh(fw::ProviderContainer &cells, std::chrono::milliseconds delay)
{
    // When the hook is set it replaces the scheduler entirely; the two never both start.
    if (const auto hooks = cells.read(profileAppHooksProvider); hooks->startPlaylistRefresh) {
        hooks->startPlaylistRefresh(cells, delay);
        return;
    }
    (void)cells.read(playlistBackgroundRefreshProvider.notifier()).start(false, delay);
}

// Every cell built from the provider's catalogue reads the profile's files again.
void invalidateCatalogueCells(fw::ProviderContainer &cells)
{
    cells.invalidate(profileCatalogProvider);
    cells.invalidate(vodMoviesCatalogRawProvider);
    cells.invalidate(vodSeriesCatalogRawProvider);
    cells.invalidate(liveStreamsCatalogRawProvider);
}

// None is a real value here: it replaces the earlier credential, so the profile runs without one.
void setCredential(fw::ProviderContainer &cells, const QString &profileId, std::optional<Credential> credential)
{
    ActiveProfileSession(cells).replaceCredential(profileId, std::move(credential));
}

// The log gets the exception itself, the user only the short text chosen by profileFailureText.
void showCouldNotOpen(const ViewerProfile &profile, std::exception_ptr error)
{
    fw::logCaught("tavoro.profiles", "opening a profile", error);
    ToastService::instance()->show(
        {.text = profileText(QStringLiteral("couldNotOpenProfile"), {profile.name, profileFailureText(error)})});
}

// The account's playlist of a profile that has a kept copy (which a changed address replaces);
// none when the account cannot be asked, so an offline start opens with the kept copy.
QCoro::Task<std::optional<Credential>> currentAccountPlaylist(BackendSyncService &sync, ViewerProfile profile)
{
    try {
        // Two layers of optional: the outer one is empty when the time ran out, the inner one when
        // the account answered without a playlist. Both end as none for the caller, which then
        // keeps its copy.
        if (auto answer = co_await fw::atMost(sync.loadRemoteCredentials(profile), kAccountPlaylistWait))
            co_return *answer;
        qInfo().noquote() << "[Profiles] the account did not name the playlist in time: the kept copy opens";
    } catch (...) {
        fw::logCaught("tavoro.profiles", "fetching the account's playlist (the kept copy opens)");
    }
    co_return std::nullopt;
}

// Fire and forget: the background steps outlive the asking view and never fail.
template<typename Fn>
void detach(Fn fn)
{
    // The callable is moved into the coroutine's frame, so what it captured stays alive until its
    // task ends. References it captured are not extended: the cells must outlive the step or be
    // guarded inside it.
    [](Fn fn) -> QCoro::Task<> {
        try {
            co_await fn();
        } catch (...) {
            fw::logCaught("tavoro.profiles", "a background step of the profile activation");
        }
    }(std::move(fn));
}

} // namespace

// Decides whether the activation may drop the stored playlist, so a mere connection failure must
// not match. The type is tested first, then the message, for errors that arrive as another
// exception type with that wording. The pointer must not be null, as rethrowing a null one is
// undefined.
bool isInvalidRemotePlaylistError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CredentialFormatError &) {
        return true;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what()).contains(QLatin1String("Invalid Xtream URL"));
    } catch (...) {
        return false;
    }
}

// Maps an error to translated text, so a raw exception message, which may quote an address, never
// reaches the screen. The handler for the missing playlist must stay ahead of the std::exception
// one, which would catch it as well.
QString profileFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NoPlaylistForProfile &) {
        return profileText(QStringLiteral("noPlaylistConfiguredForProfile"));
    } catch (const std::exception &e) {
        if (isTransientNetworkError(e))
            return profileText(QStringLiteral("failureNoConnection"));
        return profileText(QStringLiteral("failureGeneric"));
    } catch (...) {
        return profileText(QStringLiteral("failureGeneric"));
    }
}

// Looks in the list as it is now; none means the profile has been removed or was never listed.
std::optional<ViewerProfile> listedViewerProfile(fw::ProviderContainer &cells, const QString &profileId)
{
    for (const ViewerProfile &p : cells.read(viewerProfilesProvider))
        if (p.id == profileId)
            return p;
    return std::nullopt;
}

QString subscriptionWarningText(qint64 days, const QDate &expiryLocalDate)
{
    // Uses the language chosen in the app rather than the system's, so the date matches the
    // sentence around it.
    const QLocale locale(LanguageController::instance()->localeName());
    const QString date = locale.toString(expiryLocalDate, QStringLiteral("ddd, MMM d"));
    // For example -1 gives the expired text, 0 the text for today, and 3 the text with both the
    // number of days and the date.
    if (days < 0)
        return profileText(QStringLiteral("iptvSubscriptionExpiredWarning"), {date});
    if (days == 0)
        return profileText(QStringLiteral("iptvSubscriptionExpiresTodayWarning"), {date});
    return profileText(QStringLiteral("iptvSubscriptionExpirationWarning"), {days, date});
}

QCoro::Task<bool> activateViewerProfileSession(fw::ProviderContainer &cells, ViewerProfile profile,
                                               ProfileActivationRequest request)
{
    // A request without a mounted callback counts as always mounted, so such an open is never
    // stopped for a closed page.
    const auto mounted = [&request] { return !request.mounted || request.mounted(); };
    const std::shared_ptr<LocalStorage> storage = cells.read(localStorageProvider);
    // This test and the link test come before the ticket is taken, so a refused open does not
    // supersede one that is still running.
    if (!cells.read(backendSessionProvider)) {
        profileGo(cells, profileroutes::signIn);
        co_return false;
    }
    startKeepAlive(cells);
    if (!linked(profile)) {
        ToastService::instance()->show({.text = profileText(QStringLiteral("profileNotLinkedToTavoro")),
                                        .actionText = profileText(QStringLiteral("manage")),
                                        .actionLocation = profileroutes::profilesSettings});
        co_return false;
    }

    const auto sync = accountSyncService(cells);
    const auto state = cells.read(profileActivationStateProvider);
    // If opening A takes ticket 4 and the user then picks B, which takes 5, A finds after its next
    // await that 4 is no longer the latest and returns false without touching B's session.
    const std::uint64_t ticket = state->begin();
    const auto superseded = [state, ticket] { return !state->isLatest(ticket); };
    const bool remoteHasCredentials = profile.remoteHasCredentials;

    // From here the profile is active, even if a later step fails; the search of the previous
    // profile is cleared along with the switch.
    ActiveProfileSession(cells).activate(profile.id);
    cells.read(appSearchQueryProvider.notifier()).clear();
    cells.read(searchSessionActiveProvider.notifier()).set(false);

    // The account says there is no playlist, so a copy left on the device is deleted. Credential
    // then stays none, both fetches below are skipped and the profile opens without a playlist.
    if (!remoteHasCredentials) {
        co_await storage->deletePlaylistForProfile(profile.id);
        if (superseded())
            co_return false;
    }
    std::optional<Credential> credential = remoteHasCredentials ? storage->getCredential(profile.id) : std::nullopt;
    // the kept copy opened without the account's word on it; the background sync asks again
    bool keptCopyUnconfirmed = false;
    if (credential) {
        // pull before use: the kept copy may name an address the account has since changed
        std::optional<Credential> current = co_await currentAccountPlaylist(*sync, profile);
        if (superseded())
            co_return false;
        // True when the account gave no playlist in time; the kept copy then stays in use and the
        // background sync asks once more.
        keptCopyUnconfirmed = !current;
        if (current)
            credential = std::move(current);
    }
    // Set even when none, so the previous profile's credential is not used while the fetch below
    // is waiting.
    setCredential(cells, profile.id, credential);
    // a trending fetch that failed earlier (offline at start) is asked again for this profile
    retryFailedHomeTrending(cells);

    bool hasPlaylist = credential.has_value();
    // The account has a playlist but this device holds no copy, as on a first open here. Nothing
    // can stand in for it, so this fetch has no time limit of its own and a failure matters.
    if (remoteHasCredentials && !credential) {
        std::exception_ptr failure;
        try {
            credential = co_await sync->loadRemoteCredentials(profile);
            // The active profile is compared as well as the ticket, in case it was changed by
            // something other than another open.
            if (superseded() || cells.read(activeProfileIdProvider) != std::optional<QString>(profile.id))
                co_return false;
            if (!credential)
                throw NoPlaylistForProfile();
            setCredential(cells, profile.id, credential);
            hasPlaylist = true;
        } catch (...) {
            // Only stored here, because co_await is not allowed inside a catch block and the
            // handling below has to await.
            failure = std::current_exception();
        }
        if (failure) {
            if (superseded() || !mounted())
                co_return false;
            // The stored session can be gone by the time the fetch fails. The session cell is then
            // brought in line with storage, and the user is sent to sign in instead of seeing a
            // playlist error.
            if (!storage->hasBackendSession()) {
                cells.read(backendSessionProvider.notifier()).reloadFromStorage();
                profileGo(cells, profileroutes::signIn);
                co_return false;
            }
            // Only an unusable playlist address lets the open go on, without a playlist; other
            // failures end it with a message.
            if (!isInvalidRemotePlaylistError(failure)) {
                showCouldNotOpen(profile, failure);
                co_return false;
            }
            setCredential(cells, profile.id, std::nullopt);
            co_await storage->deletePlaylistForProfile(profile.id);
            // Stored with the flag off, so the next open from this list takes the path without a
            // playlist instead of failing on the same address again.
            storage->upsertViewerProfile(profile.copyWith({.remoteHasCredentials = false}));
            cells.invalidate(viewerProfilesProvider);
            if (superseded())
                co_return false;
            hasPlaylist = false;
        }
    }
    // Last common check before the catalogue work, for the paths that reached it without a
    // failure.
    if (!mounted() || superseded())
        co_return false;

    if (hasPlaylist && credential) {
        const auto cache = cells.read(playlistCatalogCacheProvider);
        PlaylistRefreshState refreshState(*storage, *cache);
        // A profile that already has a catalogue keeps it. Otherwise the archived one is adopted,
        // but only if it was made from this same credential; else the profile would show another
        // playlist's titles.
        if (!refreshState.hasProfilePlaylistCatalog(profile.id)) {
            const bool matches = co_await refreshState.playlistArchiveMatchesCredential(*credential);
            if (superseded())
                co_return false;
            if (matches) {
                const bool adopted = co_await refreshState.adoptArchivedPlaylistForProfile(profile.id);
                if (superseded())
                    co_return false;
                if (adopted && mounted()) {
                    // Cells read since the activation saw the profile without a catalogue, so they
                    // are dropped to pick up the adopted files.
                    ActiveProfileSession(cells).reloadProfileData();
                    invalidateCatalogueCells(cells);
                }
            }
            if (!mounted())
                co_return false;
        }
    }

    // Reached only once every check has passed, so an open that stopped earlier leaves the gate
    // unconfirmed.
    cells.read(profileSessionGateProvider)->confirmSession();
    if (hasPlaylist) {
        // The lambda is no coroutine itself; it only returns the task, which takes its own copy of
        // the profile.
        detach([&cells, profile]() { return maybeShowSubscriptionExpirationWarning(cells, profile); });
        startPlaylistRefresh(cells, kFirstRefreshDelay);
    }
    // Runs without a playlist too, since the profile's state is synced either way. The last
    // argument is true only for a kept copy that the account has not confirmed; a playlist just
    // fetched is not asked for twice.
    detach([&cells, profile, hasPlaylist, keptCopyUnconfirmed]() {
        return syncProfileStateAfterOpen(cells, profile, hasPlaylist, hasPlaylist && keptCopyUnconfirmed);
    });
    if (request.navigateHome && mounted())
        profileGo(cells, profileroutes::home);
    co_return true;
}

QCoro::Task<> syncProfileStateAfterOpen(fw::ProviderContainer &cells, ViewerProfile profile, bool hasPlaylist,
                                        bool confirmKeptCopy)
{
    try {
        // the answers may come after the cells are gone (the app closing, a test's end): nothing
        // after an await touches them then
        const fw::Subscription cellsLive = cells.listen(activeProfileIdProvider, [](const auto &) {});
        const auto sync = accountSyncService(cells);
        // Compares with the active profile at the moment of the call, as the user may have
        // switched during an await.
        const auto isActive = [&cells, &profile] {
            return cells.read(activeProfileIdProvider) == std::optional<QString>(profile.id);
        };
        if (confirmKeptCopy) {
            const auto fresh = co_await sync->loadRemoteCredentials(profile);
            if (!cellsLive.isActive())
                co_return;
            // No answer keeps the copy already in use.
            if (fresh)
                setCredential(cells, profile.id, fresh);
        }
        const auto storage = cells.read(localStorageProvider);
        // A profile marked dirty has device changes the account lacks: the account's state is
        // merged in first, so that the push does not overwrite what another device sent. Otherwise
        // a pull is enough.
        if (HistorySync(*storage).getDirtyRemoteProfileIds().contains(profile.id)) {
            co_await sync->mergeProfileStateBeforePush(profile);
            if (!cellsLive.isActive())
                co_return;
            co_await sync->pushProfileSnapshot(profile);
        } else {
            co_await sync->pullProfileState(profile);
        }
        if (!cellsLive.isActive())
            co_return;
        ActiveProfileSession(cells).reloadProfileData();
        // Skipped if another profile became active meanwhile; that one's own open starts its
        // refresh.
        if (hasPlaylist && isActive())
            startPlaylistRefresh(cells, kSyncRefreshDelay);
    } catch (...) {
        fw::logCaught("tavoro.profiles", "the background sync after an open");
    }
}

QCoro::Task<> maybeShowSubscriptionExpirationWarning(fw::ProviderContainer &cells, ViewerProfile profile)
{
    const auto state = cells.read(profileActivationStateProvider);
    // Shown is remembered per profile and stops further warnings. In flight covers the time of the
    // request, so two quick opens do not ask the provider twice.
    if (state->warningShown.contains(profile.id) || state->warningInFlight.contains(profile.id))
        co_return;
    state->warningInFlight.insert(profile.id);
    try {
        if (const auto service = cells.read(xtreamServiceProvider)) {
            const XtreamAccountInfo info = co_await service->getAccountInfo();
            const auto days = info.daysUntilExpiration();
            // Only a shown warning is recorded: a subscription with 30 days left, or one without
            // an expiry, is checked again at the next open.
            if (info.expiration && days && *days <= kExpiryWarnDays) {
                state->warningShown.insert(profile.id);
                ToastService::instance()->show(
                    {.text = subscriptionWarningText(*days, info.expiration->toLocalTime().date()), .durationMs = kExpiryWarningMs});
            }
        }
    } catch (...) {
        fw::logCaught("tavoro.profiles", "checking the subscription's expiry");
    }
    // Placed after the catch, so it also runs when the request failed and a later open can try
    // again.
    state->warningInFlight.remove(profile.id);
}

} // namespace tavoro

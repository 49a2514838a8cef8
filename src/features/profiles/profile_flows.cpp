/*
 * Runs the profile screens' multi-step work as coroutines: a flow publishes an editor or a
 * question on this object, waits for the answer, then changes the account, local storage and the
 * active session in turn. This object may be destroyed during a wait, so flows that need it later
 * copy the shared m_alive flag first and test it after resuming. The container is reached through
 * a local reference taken before the wait. Changes to profiles end with viewerProfilesProvider
 * being invalidated, so that the next read sees the new list.
 */
#include "profile_flows.h"

#include "profile_app_hooks.h"
#include "shared/toast_service.h"
#include "profile_editor_rules.h"
#include "profile_session_activation.h"

#include "core/api/xtream_providers.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/home/history_derived_rows.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "core/storage/local_storage_provider.h"
#include "framework/caught.h"
#include "framework/signal_wait.h"
#include "framework/time_limit.h"


#include <stdexcept>

namespace tavoro {

namespace {

void snack(const QString &key, const QVariantList &args = {})
{
    ToastService::instance()->show({.text = profileText(key, args)});
}

bool isActiveProfile(fw::ProviderContainer &cells, const ViewerProfile &profile)
{
    return ActiveProfileSession(cells).isActive(profile.id);
}

// The account step of a copy has nothing to copy.
class NoPlaylistToCopy : public std::runtime_error {
public:
    NoPlaylistToCopy() : std::runtime_error(profileText(QStringLiteral("noProviderYet")).toStdString()) {}
};

} // namespace

ProfileFlows::ProfileFlows(fw::ProviderContainer &cells, QObject *parent) : QObject(parent), m_cells(cells) {}

// Suspended coroutines hold their own copy of the flag's pointer; clearing the value tells them to
// leave this object alone when they resume.
ProfileFlows::~ProfileFlows()
{
    *m_alive = false;
}

void ProfileFlows::answerConfirm(bool yes)
{
    // A second answer to the same question finds none open and is ignored.
    if (m_confirmKind.isEmpty())
        return;
    // Cleared before the answer is emitted, so that a flow going on from it finds the place free
    // for another question.
    m_confirmKind.clear();
    m_confirmProfileName.clear();
    m_confirmOnAccount = false;
    Q_EMIT confirmChanged();
    Q_EMIT confirmAnswered(yes);
}

std::optional<ViewerProfile> ProfileFlows::firstProfileWithPlaylist() const
{
    const auto storage = m_cells.read(localStorageProvider);
    // Storage order decides. A playlist known only to the account counts too, even with no copy on
    // this device.
    for (const ViewerProfile &p : storage->getViewerProfiles())
        if (storage->getCredential(p.id) || p.remoteHasCredentials)
            return p;
    return std::nullopt;
}

QCoro::Task<std::optional<ProfileEditorResult>> ProfileFlows::pushProfileEditor(std::optional<ViewerProfile> profile,
                                                                               std::optional<ViewerProfile> firstProfile,
                                                                               QSet<QString> takenNames)
{
    const auto alive = m_alive;
    // One editor at a time: a second request ends at once without a result, which the caller
    // treats like a cancel.
    if (m_editor)
        co_return std::nullopt;
    // The editor is a child of this object and can vanish with it during the wait; the QPointer
    // then reads null instead of dangling.
    QPointer<ProfileEditorViewModel> editor = new ProfileEditorViewModel(profile, firstProfile, takenNames, this);
    m_editor = editor;
    Q_EMIT editorChanged();
    co_await fw::signalOrGone(editor.data(), &ProfileEditorViewModel::closed);
    if (!*alive || !editor)
        co_return std::nullopt;
    const auto result = editor->result();
    // The property is emptied first so that the page lets go of the editor. Deletion is deferred
    // because the editor itself emitted closed and may still be on the call stack.
    m_editor = nullptr;
    Q_EMIT editorChanged();
    editor->deleteLater();
    co_return result;
}

QCoro::Task<bool> ProfileFlows::askConfirmation(QString kind, ViewerProfile profile)
{
    const auto alive = m_alive;
    // A question asked while another is open counts as refused, leaving the open one's kind and
    // name untouched.
    if (!m_confirmKind.isEmpty())
        co_return false;
    m_confirmKind = kind;
    m_confirmProfileName = profile.name;
    m_confirmOnAccount = profile.remoteId && !profile.remoteId->isEmpty() && m_cells.read(backendSessionProvider);
    Q_EMIT confirmChanged();
    const auto answer = co_await fw::signalOrGone(this, &ProfileFlows::confirmAnswered);
    // No answer, as when this object has gone, counts as no, so a reset or deletion goes ahead
    // only on an explicit yes.
    co_return *alive && answer && std::get<0>(*answer);
}

QCoro::Task<> ProfileFlows::openProfileEditor(std::optional<ViewerProfile> profile)
{
    const auto alive = m_alive;
    fw::ProviderContainer &cells = m_cells;
    const QList<ViewerProfile> listed = cells.read(viewerProfilesProvider);
    std::optional<ViewerProfile> source;
    if (!profile) {
        // The limit applies to new profiles only: with five listed a sixth is refused, but each of
        // the five can still be edited.
        if (listed.size() >= kMaxViewerProfiles) {
            snack(QStringLiteral("profilesLimitReached"), {kMaxViewerProfiles});
            co_return;
        }
        source = firstProfileWithPlaylist();
    }
    // The edited profile's own name is left out of the taken ones, otherwise saving it unchanged
    // would be refused.
    const auto result = co_await pushProfileEditor(profile, source, takenProfileNames(listed, profile ? std::optional(profile->id) : std::nullopt));
    if (!result || !*alive)
        co_return;
    // Checked after the editor closes, as the session may have ended meanwhile. The draft is not
    // kept across the move to sign-in.
    if (!cells.read(backendSessionProvider)) {
        profileGo(cells, profileroutes::signIn);
        co_return;
    }
    ViewerProfile saved;
    try {
        saved = co_await accountSyncService(cells)->saveProfileToAccount(result->profile);
    } catch (...) {
        fw::logCaught("tavoro.profiles", "saving a profile to the account");
        if (*alive)
            snack(QStringLiteral("couldNotSaveProfileToTavoro"), {profileFailureText(std::current_exception())});
        co_return;
    }
    cells.invalidate(viewerProfilesProvider);
    if (!*alive)
        co_return;
    if (isActiveProfile(cells, saved))
        ActiveProfileSession(cells).activate(saved.id);
    if (profile)
        co_return;
    if (result->playlistMode == NewProfilePlaylistMode::inheritFirstProfile && source) {
        const bool copied = co_await copyProfilePlaylistToProfile(*source, saved);
        // A failed copy has already shown its message; the flow then falls through to the playlist
        // editor, so the new profile can still be given one by hand.
        if (copied || !*alive)
            co_return;
    }
    if (*alive)
        co_await openProfilePlaylistEditor(saved);
}

QCoro::Task<std::optional<Credential>> ProfileFlows::loadProfilePlaylistCredential(ViewerProfile profile)
{
    fw::ProviderContainer &cells = m_cells;
    const auto storage = cells.read(localStorageProvider);
    // the account's playlist first: the kept copy may name an address the account has since
    // changed, and a copy of it would carry the old one to the new profile
    std::exception_ptr failure;
    if (profile.remoteHasCredentials && cells.read(backendSessionProvider)) {
        try {
            // The wait is limited so that a slow account gives way to the kept copy. The outer
            // test covers the time limit, the inner one an account that holds no playlist.
            const auto fetched = co_await fw::atMost(accountSyncService(cells)->loadRemoteCredentials(profile), kAccountPlaylistWait);
            if (fetched && *fetched)
                co_return (*fetched)->detachedCopy();
        } catch (...) {
            // Held back for now: a kept copy makes the failure irrelevant, and only without one is
            // it rethrown. An empty return thus means that no playlist was found and no error was
            // caught.
            failure = std::current_exception();
        }
    }
    if (const auto stored = storage->getCredential(profile.id))
        co_return stored->detachedCopy();
    if (failure)
        std::rethrow_exception(failure);
    co_return std::nullopt;
}

// Returns whether the target received the playlist; a failed load or update becomes a message and
// false, which lets the caller offer another way.
QCoro::Task<bool> ProfileFlows::copyProfilePlaylistToProfile(ViewerProfile source, ViewerProfile target)
{
    const auto alive = m_alive;
    fw::ProviderContainer &cells = m_cells;
    try {
        const auto credential = co_await loadProfilePlaylistCredential(source);
        if (!credential)
            throw NoPlaylistToCopy();
        co_await accountSyncService(cells)->updateRemoteCredentialsForProfile(target, credential->detachedCopy());
        // Done before the flag is tested, because the account has changed even if this object has
        // gone.
        cells.invalidate(viewerProfilesProvider);
        if (*alive)
            snack(QStringLiteral("profilesPlaylistCopied"), {source.name});
        co_return true;
    } catch (const NoPlaylistToCopy &) {
        // An expected outcome, so the user is told but nothing is logged.
        if (*alive)
            snack(QStringLiteral("couldNotCopyProfilePlaylist"), {profileText(QStringLiteral("noProviderYet"))});
    } catch (...) {
        fw::logCaught("tavoro.profiles", "copying a profile's playlist");
        if (*alive)
            snack(QStringLiteral("couldNotCopyProfilePlaylist"), {profileFailureText(std::current_exception())});
    }
    co_return false;
}

QCoro::Task<> ProfileFlows::openProfilePlaylistEditor(ViewerProfile profile)
{
    const auto alive = m_alive;
    fw::ProviderContainer &cells = m_cells;
    const auto storage = cells.read(localStorageProvider);
    const bool linked = profile.remoteId && !profile.remoteId->isEmpty();
    // Fetches only what is missing here: the account has a playlist, this device has no copy and a
    // session exists.
    if (linked && profile.remoteHasCredentials && !storage->getCredential(profile.id) && cells.read(backendSessionProvider)) {
        std::exception_ptr failure;
        try {
            co_await accountSyncService(cells)->loadRemoteCredentials(profile);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Any other failure stops here, so the editor does not open as if the profile had no
            // playlist when it merely could not be loaded.
            if (!isInvalidRemotePlaylistError(failure)) {
                fw::logCaught("tavoro.profiles", "loading a profile's playlist", failure);
                if (*alive)
                    snack(QStringLiteral("couldNotLoadProfilePlaylist"), {profileFailureText(failure)});
                co_return;
            }
            // An invalid playlist is removed from storage, from the profile's flag and from the
            // session before the editor opens, so that all three agree there is none.
            co_await storage->deletePlaylistForProfile(profile.id);
            storage->upsertViewerProfile(profile.copyWith({.remoteHasCredentials = false}));
            if (!*alive)
                co_return;
            ActiveProfileSession(cells).replaceCredential(profile.id, std::nullopt);
            cells.invalidate(viewerProfilesProvider);
        }
    }
    if (!*alive)
        co_return;
    const auto hooks = cells.read(profileAppHooksProvider);
    if (hooks->editPlaylist)
        co_await hooks->editPlaylist(cells, profile);
    if (*alive)
        cells.invalidate(viewerProfilesProvider);
}

QCoro::Task<> ProfileFlows::confirmClearProfileData(ViewerProfile profile)
{
    const auto alive = m_alive;
    fw::ProviderContainer &cells = m_cells;
    if (!co_await askConfirmation(QStringLiteral("reset"), profile) || !*alive)
        co_return;
    co_await clearHistoryDerivedHomeRows(cells, profile.id);
    co_await accountSyncService(cells)->clearProfileDataAndSync(profile);
    // Tested after the waits, since another profile may have been opened meanwhile; only the open
    // one has loaded data to refresh.
    if (isActiveProfile(cells, profile)) {
        ActiveProfileSession(cells).reloadProfileData();
        reloadHistoryDerivedHomeRows(cells);
    }
    if (*alive)
        snack(QStringLiteral("profilesClearDataSuccess"));
}

QCoro::Task<> ProfileFlows::confirmDeleteProfile(ViewerProfile profile)
{
    const auto alive = m_alive;
    fw::ProviderContainer &cells = m_cells;
    if (!co_await askConfirmation(QStringLiteral("delete"), profile) || !*alive)
        co_return;
    // Noted before anything is removed, because the later steps change the session this is read
    // from.
    const bool wasActive = isActiveProfile(cells, profile);
    const bool linked = profile.remoteId && !profile.remoteId->isEmpty();
    if (linked && cells.read(backendSessionProvider)) {
        try {
            // The account goes first: if it fails, the flow returns with the local profile still
            // in place and the deletion can be tried again.
            co_await accountSyncService(cells)->deleteRemoteProfile(profile);
        } catch (...) {
            fw::logCaught("tavoro.profiles", "deleting a profile from the account");
            if (*alive)
                snack(QStringLiteral("couldNotDeleteProfileFromTavoro"), {profileFailureText(std::current_exception())});
            co_return;
        }
    }
    const auto storage = cells.read(localStorageProvider);
    if (wasActive) {
        // nothing of the deleted profile may be read or written while its files go
        ActiveProfileSession(cells).replaceCredential(profile.id, std::nullopt);
    }
    const bool removed = co_await storage->removeViewerProfile(profile.id);
    if (!removed) {
        if (*alive)
            snack(QStringLiteral("profilesCannotDeleteLast"));
        co_return;
    }
    // Must come before the list is read below, or the deleted profile could be picked as the next
    // one to open.
    cells.invalidate(viewerProfilesProvider);
    if (!wasActive || !*alive)
        co_return;
    const QList<ViewerProfile> remaining = cells.read(viewerProfilesProvider);
    if (!remaining.isEmpty()) {
        // The callback lets the activation find out that this object has gone while it is still
        // running.
        const bool opened = co_await activateViewerProfileSession(cells, remaining.first(),
                                                                  {.navigateHome = false, .mounted = [alive] { return *alive; }});
        if (opened)
            co_return;
    }
    if (!*alive)
        co_return;
    // Reached when no profile is left or the next one did not open; ending the session keeps it
    // from staying on the deleted profile.
    ActiveProfileSession(cells).end();
}

} // namespace tavoro

#include "provider_dialog_view_model.h"

#include "core/api/xtream_panel_check.h"
#include "core/backend/backend_errors.h"
#include "core/backend/profile_playlist_save.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/playlist_refresh/playlist_refresh_labels.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/scrubber.h"
#include "l10n/language_controller.h"
#include "shared/toast_service.h"

#include <QDebug>

#include <algorithm>

namespace tavoro {

namespace {

QString providerText(const QString &key, const QVariantList &args = {})
{
    return LanguageController::instance()->message(key, args);
}

// The error line of a failed submit. Texts that come from elsewhere may carry the typed account
// in an address, so they pass the scrubber and lose the typed secrets.
QString providerFailureText(std::exception_ptr failure, const ProviderFormTexts &typed, ProviderInputMode mode)
{
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const PlaylistSaveRefused &e) {
        switch (e.reason) {
        case PlaylistSaveRefused::Reason::invalidAddress:
            return providerText(mode == ProviderInputMode::m3u ? QStringLiteral("invalidM3uPlaylistUrl") : QStringLiteral("invalidServerUrl"));
        case PlaylistSaveRefused::Reason::signedOut:
            return providerText(QStringLiteral("signInToTavoroFirst"));
        case PlaylistSaveRefused::Reason::noProfile:
            break;
        }
        return providerText(QStringLiteral("chooseProfileBeforeSavingPlaylist"));
    } catch (const XtreamPanelCheckException &e) {
        return xtreamPanelFailureText(LanguageController::instance()->catalogue(), e);
    } catch (const PlaylistKeptOnAccountOnly &e) {
        return providerText(QStringLiteral("playlistSavedDeviceFailed"), {e.cause()});
    } catch (const std::exception &e) {
        // the backend's own messages are written for people; the HTTP layer's English stand-ins
        // ("Backend error: 500") are not, so those get the catalogue's texts below
        if (const auto *http = dynamic_cast<const fw::HttpError *>(&e))
            text = backendMessageOf(http->response()).value_or(QString());
        else if (dynamic_cast<const BackendApiException *>(&e))
            text = backendFailureText(e);
        if (text.isEmpty()) {
            fw::logCaught("tavoro.settings", "saving a playlist", failure);
            return providerText(isTransientNetworkError(e) ? QStringLiteral("failureNoConnection") : QStringLiteral("failureGeneric"));
        }
    } catch (...) {
        fw::logCaught("tavoro.settings", "saving a playlist", failure);
        return providerText(QStringLiteral("failureGeneric"));
    }
    text.remove(QStringLiteral("Exception: "));
    return fw::scrubSecretValues(fw::scrubUrlsInText(text), {typed.password, typed.username});
}

} // namespace

ProviderDialogViewModel::ProviderDialogViewModel(fw::ProviderContainer &cells, std::optional<Credential> edited,
                                                 std::optional<ViewerProfile> profile, QObject *parent)
    : QObject(parent), m_cells(cells), m_edited(std::move(edited)), m_profile(std::move(profile)),
      m_mode(providerInputModeFor(m_edited)), m_texts(providerFormTexts(m_edited))
{
    followRefresh();
}

ProviderDialogViewModel::~ProviderDialogViewModel()
{
    *m_alive = false;
}

void ProviderDialogViewModel::setServerText(const QString &text)
{
    if (text != m_texts.server) {
        m_texts.server = text;
        Q_EMIT formChanged();
    }
}

void ProviderDialogViewModel::setUsernameText(const QString &text)
{
    if (text != m_texts.username) {
        m_texts.username = text;
        Q_EMIT formChanged();
    }
}

void ProviderDialogViewModel::setPasswordText(const QString &text)
{
    if (text != m_texts.password) {
        m_texts.password = text;
        Q_EMIT formChanged();
    }
}

void ProviderDialogViewModel::setM3uText(const QString &text)
{
    if (text != m_texts.m3u) {
        m_texts.m3u = text;
        Q_EMIT formChanged();
    }
}

void ProviderDialogViewModel::chooseMode(int mode)
{
    if (busy() || (mode != int(ProviderInputMode::xtream) && mode != int(ProviderInputMode::m3u)) || mode == int(m_mode))
        return;
    m_mode = ProviderInputMode(mode);
    setError({});
    Q_EMIT modeChanged();
}

void ProviderDialogViewModel::closeControl()
{
    if (!m_checking)
        close();
}

void ProviderDialogViewModel::dismiss()
{
    close();
}

void ProviderDialogViewModel::close()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_refreshSubscription = {};
    Q_EMIT closed();
}

void ProviderDialogViewModel::setBusy(bool checking, bool syncing)
{
    if (checking == m_checking && syncing == m_syncing)
        return;
    m_checking = checking;
    m_syncing = syncing;
    Q_EMIT busyChanged();
}

void ProviderDialogViewModel::setError(const QString &text)
{
    if (text != m_error) {
        m_error = text;
        Q_EMIT errorChanged();
    }
}

bool ProviderDialogViewModel::validate()
{
    const QString required = providerText(QStringLiteral("requiredField"));
    const auto check = [&](const QString &text) { return text.trimmed().isEmpty() ? required : QString(); };
    const bool xtream = m_mode == ProviderInputMode::xtream;
    m_serverError = xtream ? check(m_texts.server) : QString();
    m_usernameError = xtream ? check(m_texts.username) : QString();
    m_passwordError = xtream ? check(m_texts.password) : QString();
    m_m3uError = xtream ? QString() : check(m_texts.m3u);
    Q_EMIT fieldErrorsChanged();
    return m_serverError.isEmpty() && m_usernameError.isEmpty() && m_passwordError.isEmpty() && m_m3uError.isEmpty();
}

void ProviderDialogViewModel::submit()
{
    if (busy() || m_submitRunning || !m_shown)
        return;
    if (!validate())
        return;
    [](ProviderDialogViewModel *self) -> QCoro::Task<> { co_await self->runSubmit(); }(this);
}

void ProviderDialogViewModel::followRefresh()
{
    m_refreshSubscription = m_cells.listen(playlistBackgroundRefreshProvider, [this](const PlaylistRefreshRunState &state) {
        if (!m_syncing)
            return;
        m_syncProgress = state.phase == PlaylistRefreshPhase::completed ? 1.0 : std::clamp(state.progress, 0.0, 1.0);
        if (!state.message.isEmpty())
            m_syncLabel = localizedPlaylistRefreshLabel(LanguageController::instance()->catalogue(), state.message);
        Q_EMIT syncChanged();
    });
}

QCoro::Task<> ProviderDialogViewModel::runSubmit()
{
    // Everything the steps after a wait need is copied here: the dialog may be gone by then.
    const auto alive = m_alive;
    fw::ProviderContainer &cells = m_cells;
    const std::optional<Credential> edited = m_edited;
    const std::optional<ViewerProfile> hostProfile = m_profile;
    const ProviderInputMode mode = m_mode;
    ProviderFormTexts typed = m_texts;
    // the M3U field shows the saved password hidden; the link it stands for is read
    typed.m3u = revealProviderM3uText(typed.m3u, edited);

    m_submitRunning = true;
    setBusy(true, false);
    setError({});

    std::exception_ptr failure;
    bool sameAsEdited = false;
    bool isActive = false;
    bool m3uFallback = false;
    std::optional<ViewerProfile> profile;
    try {
        const std::optional<Credential> next = readProviderCredential(mode, typed);
        if (next && edited && sameSavedCredential(*edited, *next)) {
            sameAsEdited = true;
        } else {
            PlaylistSaveRequest request{
                .next = next,
                .fallbackLink = mode == ProviderInputMode::m3u ? providerM3uFallbackLink(typed.m3u) : std::nullopt,
                .edited = edited,
                .profile = hostProfile};
            auto saving = saveProfilePlaylist(cells, std::move(request));
            const PlaylistSaveResult saved = co_await saving;
            profile = saved.profile;
            isActive = saved.wasActive;
            m3uFallback = mode == ProviderInputMode::xtream && saved.stored.isM3u();
        }
    } catch (...) {
        failure = std::current_exception();
    }

    if (sameAsEdited) {
        if (*alive) {
            m_submitRunning = false;
            setBusy(false, false);
            close();
        }
        co_return;
    }

    // the program ends during the check: nothing failed that the form could tell
    if (failure && fw::failureAs<fw::ClockStopped>(failure)) {
        if (*alive)
            m_submitRunning = false;
        co_return;
    }
    if (failure) {
        const QString text = providerFailureText(failure, typed, mode);
        if (*alive) {
            m_submitRunning = false;
            if (m_shown) {
                setBusy(false, false);
                setError(text);
            }
        }
        co_return;
    }

    if (!stillShown(this, alive)) {
        if (*alive)
            m_submitRunning = false;
        co_return;
    }
    setBusy(false, true);
    m_syncProgress = 0;
    m_syncLabel = providerText(QStringLiteral("playlistRefreshPreparing"));
    Q_EMIT syncChanged();

    bool refreshFailed = false;
    if (isActive) {
        QString refreshFailure;
        try {
            auto refreshing = cells.read(playlistBackgroundRefreshProvider.notifier()).start(true, fw::Millis{0});
            co_await refreshing;
            // The run turns its failure into the failed state rather than an error: read it there,
            // so a failed refresh is never announced as an updated playlist.
            const PlaylistRefreshRunState after = cells.read(playlistBackgroundRefreshProvider);
            if (after.phase == PlaylistRefreshPhase::failed) {
                refreshFailed = true;
                refreshFailure = localizedPlaylistRefreshLabel(LanguageController::instance()->catalogue(), after.message);
            }
        } catch (...) {
            refreshFailed = true;
            refreshFailure = providerFailureText(std::current_exception(), typed, mode);
        }
        if (refreshFailed && stillShown(this, alive))
            ToastService::instance()->show({.text = providerText(QStringLiteral("providerSavedRefreshFailed"), {refreshFailure})});
    }
    if (!*alive)
        co_return;
    m_submitRunning = false;
    if (!m_shown)
        co_return;
    setBusy(false, false);
    m_syncProgress = 0;
    m_syncLabel.clear();
    Q_EMIT syncChanged();
    if (!refreshFailed) {
        if (m3uFallback)
            ToastService::instance()->show({.text = providerText(QStringLiteral("playlistSavedAsM3uFallback"), {profile->name}), .durationMs = kFallbackNoticeMs});
        else
            ToastService::instance()->show({.text = providerText(QStringLiteral("playlistUpdatedForProfile"), {profile->name}), .durationMs = kSavedNoticeMs});
    }
    close();
}

} // namespace tavoro

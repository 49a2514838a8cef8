/*
 * Backs the settings panel that shows the active playlist's server state, its account facts and
 * its refresh controls. Credential changes reach credentialChanged, which starts a server check
 * when the address or user differs; the result lands in the status, latency and account fields
 * that the text getters read. Refresh state is not stored here but read from the shared cells on
 * demand, apart from one flag used to notice the end of a run. Longer work runs in coroutines that
 * may outlive the panel, so they hold m_alive and test it before they touch members again.
 */
#include "subscription_panel_view_model.h"

#include "settings_app_hooks.h"

#include "core/api/xtream_providers.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_sync_service.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/models/display_labels.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/playlist_refresh/playlist_refresh_labels.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/playback_preferences.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profile_switch/active_profile_session.h"
#include "framework/clock.h"
#include "l10n/language_controller.h"
#include "provider_dialog.h"
#include "shared/feature_services.h"
#include "shared/toast_service.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavoro {

namespace {
// The order here is the order of the menu. Both options() and apply() walk this table, so a
// frequency left out of it can be neither offered nor chosen.
const std::pair<PlaylistRefreshFrequency, const char *> kFrequencies[] = {
    {PlaylistRefreshFrequency::manualOnly, "playlistRefreshFrequencyManualOnly"},
    {PlaylistRefreshFrequency::everyOpen, "playlistRefreshFrequencyEveryOpen"},
    {PlaylistRefreshFrequency::daily, "playlistRefreshFrequencyDaily"},
    {PlaylistRefreshFrequency::weekly, "playlistRefreshFrequencyWeekly"},
    {PlaylistRefreshFrequency::monthly, "playlistRefreshFrequencyMonthly"}};

// Builds the locale from the language chosen in the app, so dates follow the interface language
// even where the system locale differs.
QLocale interfaceLocale()
{
    return QLocale(LanguageController::instance()->localeName());
}

void showSubscriptionNotice(const QString &text)
{
    ToastService::instance()->show({.text = text});
}

} // namespace

// Two kinds of missing value are kept apart: without account info the result is empty, while
// account info without an expiry gives the unavailable text. The date is taken after conversion to
// local time, so an expiry late in the UTC evening can show as the next day. 7 March 2026 reads
// "Mar 7, 2026" in English and "7 Mar 2026" elsewhere, with the month name in the given locale.
QString providerExpirationText(const std::optional<XtreamAccountInfo> &info, const QLocale &locale, const QString &unavailable)
{
    if (!info)
        return {};
    if (!info->expiration)
        return unavailable;
    const QDate day = info->expiration->toLocalTime().date();
    return locale.toString(day, locale.language() == QLocale::English ? QStringLiteral("MMM d, yyyy") : QStringLiteral("d MMM yyyy"));
}

QString providerExpirationAccent(const std::optional<XtreamAccountInfo> &info, const QDateTime &now)
{
    // Missing account info and an unknown expiry both end as no day count, and so as no accent.
    const std::optional<qint64> days = info ? info->daysUntilExpiration(now) : std::nullopt;
    if (!days)
        return {};
    if (*days < 0)
        return QStringLiteral("expired");
    // Day counts 0 to 7 give "soon" and 8 gives no accent; -1 was already taken as "expired"
    // above.
    return *days <= 7 ? QStringLiteral("soon") : QString();
}

QUrl SubscriptionPanelViewModel::profilesPanelSource() const
{
    return servedPageUrl(m_cells->read(settingsAppHooksProvider)->profilesPanelPage);
}

QUrl SubscriptionPanelViewModel::startupSectionSource() const
{
    return servedPageUrl(m_cells->read(settingsAppHooksProvider)->startupSectionPage);
}

SubscriptionPanelViewModel::SubscriptionPanelViewModel(QObject *parent)
    : SettingsPanelViewModel(parent), m_probe(&probePlaylistHealth) {}

// An empty probe falls back to probePlaylistHealth, because calling an empty std::function would
// throw in checkServerTask.
SubscriptionPanelViewModel::SubscriptionPanelViewModel(fw::ProviderContainer &cells, Probe probe, QObject *parent)
    : SettingsPanelViewModel(parent), m_probe(probe ? std::move(probe) : Probe(&probePlaylistHealth))
{
    takeContainer(cells);
}

void SubscriptionPanelViewModel::watchCells()
{
    watch(playlistRefreshFrequencyProvider);
    watch(playlistLastSuccessfulRefreshProvider);
    watch(twelveHourClockEnabledProvider);
    // the server's status, expiry and connections are worded in the interface's language too
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &SubscriptionPanelViewModel::statusChanged);
    m_own.push_back(m_cells->listen(playlistBackgroundRefreshProvider, [this](const PlaylistRefreshRunState &state) {
        // refreshEnded is sent only on the step from refreshing to another phase, so progress
        // updates within a run and changes between resting phases do not trigger it. The flag is
        // updated before the signals go out, so handlers see the new state.
        const bool now = state.phase == PlaylistRefreshPhase::refreshing;
        const bool ended = m_wasRefreshing && !now;
        m_wasRefreshing = now;
        bump();
        if (ended)
            Q_EMIT refreshEnded();
    }));
    // Takes the starting value from the current state, so a refresh already running when the panel
    // opens still reports its end.
    m_wasRefreshing = refreshing();
    m_own.push_back(m_cells->listen(credentialProvider, [this](const std::optional<Credential> &next) { credentialChanged(next); }));
    // Handles the credential that is already there, which starts the first server check without
    // waiting for a change.
    credentialChanged(m_cells->read(credentialProvider));
}

// Running coroutines share this flag through their own shared_ptr copy, so they can still read it
// after the panel is gone.
SubscriptionPanelViewModel::~SubscriptionPanelViewModel()
{
    *m_alive = false;
}

void SubscriptionPanelViewModel::credentialChanged(const std::optional<Credential> &next)
{
    // Only address and username count. A new password alone replaces the stored credential but
    // starts no check, and the shown status stays. With no earlier credential this is false, so
    // the first one is always checked.
    const bool sameServer = m_credential && next && m_credential->baseUrl() == next->baseUrl() && m_credential->username == next->username;
    m_credential = next;
    bump();
    if (!next) {
        // a check still on its way belongs to a playlist that is gone
        ++m_probeGeneration;
        return;
    }
    // The lambda captures nothing and takes the panel as a parameter: parameters are copied into
    // the coroutine frame, while captures would die with the temporary lambda at the first
    // suspension.
    if (!sameServer)
        [](SubscriptionPanelViewModel *self) -> QCoro::Task<> { co_await self->checkServerTask(); }(this);
}

void SubscriptionPanelViewModel::checkServer()
{
    // The status starts out as "checking", so a request made before the first check has finished
    // is ignored as well.
    if (m_status == QLatin1String("checking") || !m_credential)
        return;
    [](SubscriptionPanelViewModel *self) -> QCoro::Task<> { co_await self->checkServerTask(); }(this);
}

QCoro::Task<> SubscriptionPanelViewModel::checkServerTask()
{
    if (!m_credential)
        co_return;
    // Held by the coroutine itself so that it outlives the panel. After the wait it must be tested
    // first, since comparing the generation already reads a member.
    const auto alive = m_alive;
    // Each check takes the next number. If check 1 is waiting when an address change starts check
    // 2, check 1 returns to find 1 against 2 and drops its result.
    const quint64 generation = ++m_probeGeneration;
    m_status = QStringLiteral("checking");
    // Clears the old server's facts before the wait, so latency, expiry and connections of the
    // previous check are not shown beside "checking".
    m_latencyMs.reset();
    m_accountInfo.reset();
    Q_EMIT statusChanged();
    const PlaylistHealth health = co_await m_probe(*m_credential);
    // an older check (another address, or one the user restarted) never overwrites a newer one
    if (!*alive || generation != m_probeGeneration)
        co_return;
    switch (health.status) {
    case PlaylistHealthStatus::online:
        m_status = QStringLiteral("online");
        break;
    case PlaylistHealthStatus::slow:
        m_status = QStringLiteral("slow");
        break;
    case PlaylistHealthStatus::unreachable:
        m_status = QStringLiteral("unreachable");
        break;
    }
    // An unreachable server leaves latency and account info empty, as they were reset above, so
    // the expiry and connection texts are empty too.
    if (health.isReachable()) {
        m_latencyMs = health.latencyMs;
        m_accountInfo = health.accountInfo;
    }
    Q_EMIT statusChanged();
}

QString SubscriptionPanelViewModel::statusText() const
{
    if (m_status == QLatin1String("online"))
        return m_latencyMs ? text(QStringLiteral("serverStatusOnlineLatency"), {*m_latencyMs}) : text(QStringLiteral("serverStatusOnline"));
    if (m_status == QLatin1String("slow"))
        return m_latencyMs ? text(QStringLiteral("serverStatusSlowLatency"), {*m_latencyMs}) : text(QStringLiteral("serverStatusSlow"));
    if (m_status == QLatin1String("unreachable"))
        return text(QStringLiteral("serverStatusUnreachable"));
    return text(QStringLiteral("serverStatusChecking"));
}

QString SubscriptionPanelViewModel::expirationText() const
{
    return providerExpirationText(m_accountInfo, interfaceLocale(), text(QStringLiteral("providerExpirationUnavailable")));
}

QString SubscriptionPanelViewModel::expirationAccent() const
{
    // The clock is read on each call, but the property is announced through statusChanged, so
    // bindings pick up a new day with the next such signal.
    return providerExpirationAccent(m_accountInfo, fw::Clock::instance().now());
}

// The maximum is the required part: without it nothing is shown, even when the active count is
// known. With 1 active of 2 the full text gets 1 and 2; with only the maximum known, the shorter
// text gets 2.
QString SubscriptionPanelViewModel::connectionsText() const
{
    if (!m_accountInfo || !m_accountInfo->maxConnections)
        return {};
    if (!m_accountInfo->activeConnections)
        return text(QStringLiteral("providerConnectionsMaxOnly"), {*m_accountInfo->maxConnections});
    return text(QStringLiteral("providerConnectionsValue"), {*m_accountInfo->activeConnections, *m_accountInfo->maxConnections});
}

bool SubscriptionPanelViewModel::refreshing() const
{
    return m_cells->read(playlistBackgroundRefreshProvider).phase == PlaylistRefreshPhase::refreshing;
}

double SubscriptionPanelViewModel::refreshProgress() const
{
    const PlaylistRefreshRunState state = m_cells->read(playlistBackgroundRefreshProvider);
    // A progress of 1.2 is shown as 1.0. The -1 lies outside the clamped range, so the view can
    // tell "no run" from "just started".
    return state.phase == PlaylistRefreshPhase::refreshing ? std::clamp(state.progress, 0.0, 1.0) : -1.0;
}

QString SubscriptionPanelViewModel::refreshStatusText() const
{
    const PlaylistRefreshRunState state = m_cells->read(playlistBackgroundRefreshProvider);
    if (state.phase == PlaylistRefreshPhase::refreshing) {
        return state.message.isEmpty() ? text(QStringLiteral("playlistRefreshing"))
                                       : localizedPlaylistRefreshLabel(LanguageController::instance()->catalogue(), state.message);
    }
    // Reached in every phase but refreshing, so after a failed run the line shows the last refresh
    // that succeeded.
    const std::optional<QDateTime> last = m_cells->read(playlistLastSuccessfulRefreshProvider);
    if (!last)
        return text(QStringLiteral("playlistLastRefreshNever"));
    const QDateTime local = last->toLocalTime();
    const QLocale locale = interfaceLocale();
    // The preference is stored as "twelve hour" while the context takes the opposite, hence the
    // negation.
    const DisplayContext context{locale, !m_cells->read(twelveHourClockEnabledProvider)};
    return text(QStringLiteral("playlistLastRefreshValue"), {locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') + clockLabel(context, local)});
}

QVariantList SubscriptionPanelViewModel::options(const QString &row) const
{
    if (row != QLatin1String("frequency"))
        return {};
    QVariantList out;
    for (const auto &[frequency, key] : kFrequencies) {
        QString label = text(QString::fromLatin1(key));
        // the menu marks the recommended choice; the row shows the plain label
        if (frequency == PlaylistRefreshFrequency::weekly)
            label = text(QStringLiteral("playlistRefreshFrequencyRecommended"), {label});
        // The value is the storage word, the same word that value() returns and apply() compares
        // with, so the three must keep using one conversion.
        out.append(option(playlistRefreshFrequencyStorageWord(frequency), label));
    }
    return out;
}

QString SubscriptionPanelViewModel::value(const QString &row) const
{
    return row == QLatin1String("frequency") ? playlistRefreshFrequencyStorageWord(m_cells->read(playlistRefreshFrequencyProvider)) : QString();
}

void SubscriptionPanelViewModel::apply(const QString &row, const QString &value)
{
    if (row != QLatin1String("frequency"))
        return;
    // A word that matches no entry changes nothing and shows no notice.
    for (const auto &[frequency, key] : kFrequencies) {
        if (playlistRefreshFrequencyStorageWord(frequency) != value)
            continue;
        m_cells->read(playlistRefreshFrequencyProvider.notifier()).setFrequency(frequency);
        showSubscriptionNotice(text(QStringLiteral("preferencesSaved")));
    }
}

void SubscriptionPanelViewModel::copy(const QString &labelKey, const QString &url)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(url);
    showSubscriptionNotice(text(QStringLiteral("copied"), {text(labelKey)}));
}

void SubscriptionPanelViewModel::copyM3uUrl()
{
    // The stream extension is read at the moment of copying, so the link follows the current
    // preference.
    if (m_credential)
        copy(QStringLiteral("playlistUrl"), m_credential->m3uPlusPlaylistUrl(m_cells->read(defaultLiveStreamExtProvider)));
}

void SubscriptionPanelViewModel::copyPlayerApiUrl()
{
    if (m_credential)
        copy(QStringLiteral("playerApiUrl"), m_credential->playerApiUrl());
}

// A set active profile id decides alone: when storage has no profile for it, the stored active
// profile is not used instead. That one serves only while no id is set.
std::optional<ViewerProfile> SubscriptionPanelViewModel::actionProfile() const
{
    const LocalStorage &storage = *m_cells->read(localStorageProvider);
    const std::optional<QString> id = m_cells->read(activeProfileIdProvider);
    return id ? storage.getViewerProfile(*id) : storage.getActiveViewerProfile();
}

void SubscriptionPanelViewModel::addPlaylist()
{
    const std::optional<ViewerProfile> profile = actionProfile();
    if (!profile || !profile->remoteId || profile->remoteId->isEmpty()) {
        Q_EMIT profilesPageRequested();
        return;
    }
    // Works on the container and its own copy of the profile, not on the panel, so closing the
    // panel while the dialog is open does no harm to it. The profile list is invalidated once the
    // dialog has finished.
    [](fw::ProviderContainer &cells, ViewerProfile p) -> QCoro::Task<> {
        co_await showEditProviderDialog(cells, p);
        cells.invalidate(viewerProfilesProvider);
    }(*m_cells, *profile);
}

void SubscriptionPanelViewModel::editPlaylist()
{
    [](fw::ProviderContainer &cells) -> QCoro::Task<> { co_await showEditProviderDialog(cells); }(*m_cells);
}

void SubscriptionPanelViewModel::removePlaylist()
{
    if (m_removing)
        return;
    [](SubscriptionPanelViewModel *self) -> QCoro::Task<> { co_await self->removePlaylistTask(); }(this);
}

QCoro::Task<> SubscriptionPanelViewModel::removePlaylistTask()
{
    const auto alive = m_alive;
    // Taken before the first wait, so the later removal steps do not reach the container through a
    // panel that may be gone.
    fw::ProviderContainer &cells = *m_cells;
    // QCoro tasks start at once, so this is set before removePlaylist() returns and a second click
    // is turned away there.
    m_removing = true;
    Q_EMIT removingChanged();

    QString failure;
    bool accountCleared = false;
    try {
        const std::optional<ViewerProfile> profile = actionProfile();
        // Caught by the handler below, so a missing profile ends as a failure notice like any
        // other error.
        if (!profile)
            throw BackendApiException(text(QStringLiteral("noPlaylistConfiguredForProfile")));
        // the account first: nothing on this device is deleted before it accepted
        co_await accountSyncService(cells)->removeRemoteCredentialsForProfile(*profile);
        // Marks how far the removal came. If the device deletion then throws, this is true and the
        // notice names the device step; if the account call throws, it is still false and the
        // general failure text is used.
        accountCleared = true;
        co_await cells.read(localStorageProvider)->deletePlaylistForProfile(profile->id);
        ActiveProfileSession(cells).playlistRemoved(profile->id);
    } catch (const std::exception &error) {
        failure = backendFailureText(error);
    } catch (...) {
        failure = backendFailureText(std::current_exception());
    }
    // If the panel closed meanwhile, the removal steps have still run to their end or error; only
    // the notice and the flag reset are skipped.
    if (!*alive)
        co_return;
    if (failure.isEmpty()) {
        showSubscriptionNotice(text(QStringLiteral("playlistRemoved")));
    } else {
        // the account may already have let go of it: say which step did not finish
        showSubscriptionNotice(text(accountCleared ? QStringLiteral("playlistRemoveDeviceFailed") : QStringLiteral("removePlaylistFailed"), {failure}));
    }
    m_removing = false;
    Q_EMIT removingChanged();
}

void SubscriptionPanelViewModel::refreshNow()
{
    if (refreshing())
        return;
    m_cells->read(playlistBackgroundRefreshProvider.notifier()).start(true, fw::Millis{0});
}

void SubscriptionPanelViewModel::cancelRefresh()
{
    m_cells->read(playlistBackgroundRefreshProvider.notifier()).cancel();
}

} // namespace tavoro

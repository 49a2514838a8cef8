/*
 * Keeps the profiles settings page in step with the cells: listeners rebuild the rows and emit
 * startupChanged, after which QML calls the option getters again, and these compute their answers
 * from the cells on the spot. Row actions arrive as profile ids and go through runFlow, which
 * looks the profile up and starts a detached coroutine that logs its failures. The start channel's
 * candidates are loaded asynchronously and kept in a member. Coroutines that touch members after a
 * wait hold a copy of m_alive and test it first.
 */
#include "profiles_management_view_model.h"

#include "framework/caught.h"

#include "profile_app_hooks.h"
#include "profile_session_activation.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/history/favorites_notifier.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "l10n/language_controller.h"

namespace tavoro {

namespace {
// Cannot collide with the other values of the channel list, which are empty or a stream id in
// decimal digits.
const QString kLastWatched = QStringLiteral("last");

QVariantMap option(const QString &value, const QString &label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}
} // namespace

// Leaves m_cells and m_flows null, with just the row model in place. The getters and actions that
// use them must wait until takeContainer has run.
ProfilesManagementViewModel::ProfilesManagementViewModel(QObject *parent)
    : QObject(parent), m_profiles(new ProfileListModel(this)) {}

// A virtual call made in a constructor resolves to this class's own override, so a further
// subclass's takeContainer would not run here.
ProfilesManagementViewModel::ProfilesManagementViewModel(fw::ProviderContainer &cells, QObject *parent)
    : ProfilesManagementViewModel(parent)
{
    takeContainer(cells);
}

// Must run once: a second call would register every listener again and create another
// ProfileFlows. The order matters, because init reads m_cells.
void ProfilesManagementViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    m_flows = new ProfileFlows(cells, this);
    init();
}

// Tells coroutines still waiting that the members are gone; their copies of the pointer keep the
// flag itself readable.
ProfilesManagementViewModel::~ProfilesManagementViewModel()
{
    *m_alive = false;
}

void ProfilesManagementViewModel::init()
{
    // Generic, because the cells it listens to hold different types; the new value is ignored and
    // everything is read again from the cells.
    const auto changed = [this](const auto &) {
        rebuildRows();
        Q_EMIT startupChanged();
    };
    m_subscriptions.push_back(m_cells->listen(viewerProfilesProvider, changed));
    // The candidates depend on the active profile, so they are loaded again. The signal here
    // refreshes the rest at once, and loadChannelCandidates emits it a second time when the
    // channels are in.
    m_subscriptions.push_back(m_cells->listen(activeProfileIdProvider, [this](const std::optional<QString> &) {
        rebuildRows();
        Q_EMIT startupChanged();
        [](ProfilesManagementViewModel *self) -> QCoro::Task<> { co_await self->loadChannelCandidates(); }(this);
    }));
    m_subscriptions.push_back(m_cells->listen(startupProfileIdProvider, changed));
    m_subscriptions.push_back(m_cells->listen(startupLiveChannelProvider, changed));
    // the rows' texts are made in the language of the moment
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, [this] {
        rebuildRows();
        Q_EMIT startupChanged();
    });
    rebuildRows();
    [](ProfilesManagementViewModel *self) -> QCoro::Task<> { co_await self->loadChannelCandidates(); }(this);
}

QString ProfilesManagementViewModel::profileStatusText(const ViewerProfile &profile, bool active)
{
    // The playlist half rests on the profile's remoteHasCredentials alone; no stored credential is
    // looked up.
    const QString playlist = profileText(profile.remoteHasCredentials ? QStringLiteral("profilePlaylistConfigured")
                                                                      : QStringLiteral("noProviderYet"));
    return active ? profileText(QStringLiteral("profilesActiveLabel")) + QStringLiteral(" · ") + playlist : playlist;
}

void ProfilesManagementViewModel::rebuildRows()
{
    const auto active = m_cells->read(activeProfileIdProvider);
    QList<ProfileRow> rows;
    for (const ViewerProfile &p : m_cells->read(viewerProfilesProvider)) {
        ProfileRow row;
        row.id = p.id;
        row.name = p.name;
        row.emoji = p.emoji;
        // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
        row.accent = QColor::fromRgba(QRgb(p.accentColor));
        // With no active profile the left side is empty and equals no id, so no row is marked.
        row.active = active == std::optional<QString>(p.id);
        row.status = profileStatusText(p, row.active);
        rows.append(row);
    }
    m_profiles->setRows(rows);
}

std::optional<ViewerProfile> ProfilesManagementViewModel::profileById(const QString &id) const
{
    return listedViewerProfile(*m_cells, id);
}

// Also empty when the active id is set but its profile is not in the list.
std::optional<ViewerProfile> ProfilesManagementViewModel::activeListedProfile() const
{
    const auto active = m_cells->read(activeProfileIdProvider);
    return active ? profileById(*active) : std::nullopt;
}

// Takes the profile by value so that the coroutine's frame owns it across the waits. A call during
// a running switch, or for the profile already active, returns without a signal.
QCoro::Task<> ProfilesManagementViewModel::switchToTask(ViewerProfile profile)
{
    if (m_switching || m_cells->read(activeProfileIdProvider) == std::optional<QString>(profile.id))
        co_return;
    // This copy lives in the coroutine's frame, so it can be read after the view model is
    // destroyed, when m_alive itself cannot.
    const auto alive = m_alive;
    m_switching = true;
    Q_EMIT switchingChanged();
    // The failure is held back so that switching is reset on this path too, then rethrown for the
    // caller; for switchTo that is runFlow, which logs it.
    std::exception_ptr failure;
    try {
        co_await activateViewerProfileSession(*m_cells, profile, {.navigateHome = false, .mounted = [alive] { return *alive; }});
    } catch (...) {
        failure = std::current_exception();
    }
    if (*alive) {
        m_switching = false;
        Q_EMIT switchingChanged();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// The profile is looked up at the moment of the action, so an id deleted meanwhile does nothing
// and the flow gets the current data.
template<typename Flow>
void ProfilesManagementViewModel::runFlow(const QString &profileId, Flow flow)
{
    const auto profile = profileById(profileId);
    if (!profile)
        return;
    // The flow and the profile are parameters and not captures: a coroutine's frame keeps its
    // parameters, while captures would die with this temporary lambda at the first wait.
    [](Flow flow, ViewerProfile profile) -> QCoro::Task<> {
        try {
            co_await flow(profile);
        } catch (...) {
            fw::logCaught("tavoro.profiles", "a profile flow");
        }
    }(std::move(flow), *profile);
}

void ProfilesManagementViewModel::switchTo(const QString &profileId)
{
    runFlow(profileId, [this](ViewerProfile p) { return switchToTask(p); });
}

void ProfilesManagementViewModel::openPlaylist(const QString &profileId)
{
    runFlow(profileId, [flows = m_flows](ViewerProfile p) { return flows->openProfilePlaylistEditor(p); });
}

void ProfilesManagementViewModel::edit(const QString &profileId)
{
    runFlow(profileId, [flows = m_flows](ViewerProfile p) { return flows->openProfileEditor(p); });
}

void ProfilesManagementViewModel::reset(const QString &profileId)
{
    runFlow(profileId, [flows = m_flows](ViewerProfile p) { return flows->confirmClearProfileData(p); });
}

void ProfilesManagementViewModel::remove(const QString &profileId)
{
    runFlow(profileId, [flows = m_flows](ViewerProfile p) { return flows->confirmDeleteProfile(p); });
}

// Starts its own coroutine because runFlow needs a listed profile, and here there is none yet.
void ProfilesManagementViewModel::add()
{
    [](ProfileFlows *flows) -> QCoro::Task<> {
        try {
            co_await flows->openProfileEditor(std::nullopt);
        } catch (...) {
            fw::logCaught("tavoro.profiles", "adding a profile");
        }
    }(m_flows);
}

// ---------------------------------------------------------------- start-up choices

QVariantList ProfilesManagementViewModel::startupProfileOptions() const
{
    QVariantList options{option(QString(), profileText(QStringLiteral("startupProfileAskEveryTime")))};
    for (const ViewerProfile &p : m_cells->read(viewerProfilesProvider))
        options.append(option(p.id, p.name));
    return options;
}

// A stored id whose profile is no longer listed reads as empty, so the value matches one of the
// options, here the one that asks every time.
QString ProfilesManagementViewModel::startupProfileValue() const
{
    const auto stored = m_cells->read(startupProfileIdProvider);
    return stored && profileById(*stored) ? *stored : QString();
}

void ProfilesManagementViewModel::chooseStartupProfile(const QString &value)
{
    if (value == startupProfileValue())
        return;
    // The empty value of the first option is stored as no profile at all, not as an empty id.
    m_cells->read(startupProfileIdProvider.notifier()).setProfileId(value.isEmpty() ? std::nullopt : std::optional(value));
}

bool ProfilesManagementViewModel::showStartupChannel() const
{
    return activeListedProfile().has_value();
}

QString ProfilesManagementViewModel::startupFootnote() const
{
    const auto active = activeListedProfile();
    return active ? profileText(QStringLiteral("startupChannelFootnote"), {active->name}) : QString();
}

QVariantList ProfilesManagementViewModel::startupChannelOptions() const
{
    QVariantList options{option(QString(), profileText(QStringLiteral("startupChannelNone"))),
                         option(kLastWatched, profileText(QStringLiteral("startupChannelLastWatched")))};
    // A stored channel that is not among the candidates, or is asked for before they have loaded,
    // gets an option of its own so that the current value has an entry. With 42 stored and
    // candidates 7 and 9, the values are empty, "last", 42, 7, 9.
    const auto stored = m_cells->read(startupLiveChannelProvider);
    if (stored && stored->streamId && stored->name) {
        const bool offered = std::any_of(m_channelCandidates.begin(), m_channelCandidates.end(),
                                         [&](const StreamItem &s) { return s.streamId == *stored->streamId; });
        if (!offered)
            options.append(option(QString::number(*stored->streamId), *stored->name));
    }
    for (const StreamItem &s : m_channelCandidates)
        options.append(option(QString::number(s.streamId), s.name));
    return options;
}

// Nothing stored gives the empty value, a stored choice without a stream id gives "last", and
// stream 42 gives "42".
QString ProfilesManagementViewModel::startupChannelValue() const
{
    const auto stored = m_cells->read(startupLiveChannelProvider);
    if (!stored)
        return {};
    return stored->streamId ? QString::number(*stored->streamId) : kLastWatched;
}

// Turns an option's value back into a stored choice. The extra option for a stored channel outside
// the candidates equals the current value and returns at once; any other value that matches no
// candidate changes nothing.
void ProfilesManagementViewModel::chooseStartupChannel(const QString &value)
{
    if (value == startupChannelValue())
        return;
    auto &notifier = m_cells->read(startupLiveChannelProvider.notifier());
    if (value.isEmpty()) {
        notifier.set(std::nullopt);
        return;
    }
    if (value == kLastWatched) {
        notifier.set(StartupLiveChannel::lastWatched());
        return;
    }
    for (const StreamItem &s : m_channelCandidates) {
        if (QString::number(s.streamId) != value)
            continue;
        StartupLiveChannel choice;
        choice.streamId = s.streamId;
        choice.name = s.name;
        // Favourites remember the folder they sit in, or the favourites as a whole. A recent
        // channel is stored without a scope, and at start-up it then opens in its own category.
        if (m_candidatesFromFavorites) {
            const auto folder = m_cells->read(liveFavoriteFoldersProvider).folderIdOfStream(s.streamId);
            choice.scope = folder ? livescope::favoritesFolder(*folder) : livescope::favorites;
        }
        notifier.set(choice);
        return;
    }
}

// Offers the live favourites found in the catalogue or, when there are none, the recent channels.
// If the catalogue cannot be read, the list stays empty, so the candidates are cleared and the
// signal is still sent.
QCoro::Task<> ProfilesManagementViewModel::loadChannelCandidates()
{
    const auto alive = m_alive;
    fw::ProviderContainer &cells = *m_cells;
    QList<StreamItem> channels;
    try {
        channels = co_await cells.readAsync(liveStreamsCatalogRawProvider);
    } catch (...) {
        fw::logCaught("tavoro.profiles", "reading the live channels for the start channel");
    }
    // The view model may have gone during the read; no member may be touched before this test.
    if (!*alive)
        co_return;
    // the favourites' ids looked up in one set: a key made and tested per channel held the UI
    // thread for milliseconds at 12,000 channels
    const QList<qint64> favouriteIds = FavoritesNotifier::idsWithPrefix(cells.read(favoritesProvider), FavoritesNotifier::favoriteTypePrefix(QStringLiteral("live")));
    const QSet<qint64> favouriteSet(favouriteIds.cbegin(), favouriteIds.cend());
    QList<StreamItem> favourites;
    // read through const: the list is shared with the catalogue's cell, and a detach would copy it
    if (!favouriteSet.isEmpty())
        for (const StreamItem &s : std::as_const(channels))
            if (favouriteSet.contains(s.streamId))
                favourites.append(s);
    // Counts favourites present in the catalogue, so a profile whose favourites are all missing
    // from it falls back to the recent channels.
    m_candidatesFromFavorites = !favourites.isEmpty();
    if (m_candidatesFromFavorites) {
        m_channelCandidates = favourites;
    } else {
        // only the few recent channels are looked up, not every channel copied by id
        const QSet<QString> hidden = cells.read(hiddenLiveCategoryIdsProvider);
        const QList<qint64> recent = cells.read(recentLiveChannelsProvider);
        // The pointers lead into channels, which this frame holds and does not change, so they
        // stay valid until the copies below are made. A null marks a recent id that the catalogue
        // does not have.
        QHash<qint64, const StreamItem *> byId;
        byId.reserve(recent.size());
        for (qint64 id : recent)
            byId.insert(id, nullptr);
        // the last channel of an id stands for it
        for (const StreamItem &s : std::as_const(channels))
            if (const auto it = byId.find(s.streamId); it != byId.end())
                *it = &s;
        m_channelCandidates.clear();
        // Keeps the order of the recent list. With recent ids 5, 3 and 8, where 3 is not in the
        // catalogue and 8 is in a hidden category, just 5 is offered; a channel without a category
        // cannot be hidden.
        for (qint64 id : recent) {
            const StreamItem *s = byId.value(id);
            if (s && (!s->categoryId || !hidden.contains(*s->categoryId)))
                m_channelCandidates.append(*s);
        }
    }
    Q_EMIT startupChanged();
}

} // namespace tavoro

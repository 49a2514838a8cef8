/*
 * Finds profiles that read the same playlist as the active one and copies chosen settings to them.
 * Playlists are compared through a normalized key built from the credential, taken from local
 * storage or, when none is stored, from the account. The copy snapshots the active profile's
 * values first, then handles the targets in sequence: merge the remote state, write in that
 * profile's scope, push. A failure at any of these three steps is logged and counted, and the loop
 * goes on.
 */
#include "hidden_categories_propagation.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/backend/backend_sync_service.h"
#include "core/storage/local_storage.h"
#include "framework/caught.h"
#include "framework/clock.h"

namespace tavoro {

// Trims and lower-cases the parts, so credentials differing just in case or outer spaces get one
// key: base " Base " and user "User1" give "xtream|base|user1". The prefix keeps the two kinds of
// playlist from ever sharing a key. A missing m3u address counts as empty and gives no key.
std::optional<QString> playlistIdentityKey(const std::optional<Credential> &credential)
{
    if (!credential)
        return std::nullopt;
    if (credential->isM3u()) {
        const QString url = credential->m3uUrl.value_or(QString()).trimmed().toLower();
        if (url.isEmpty())
            return std::nullopt;
        return QStringLiteral("m3u|") + url;
    }
    const QString base = credential->baseUrl().trimmed().toLower();
    const QString user = credential->username.trimmed().toLower();
    if (base.isEmpty() || user.isEmpty())
        return std::nullopt;
    return QStringLiteral("xtream|") + base + QLatin1Char('|') + user;
}

HiddenCategoriesPropagation::HiddenCategoriesPropagation(std::shared_ptr<LocalStorage> storage,
                                                         std::shared_ptr<BackendSyncService> sync)
    : m_storage(std::move(storage)), m_sync(std::move(sync))
{
}

QCoro::Task<QList<ViewerProfile>> HiddenCategoriesPropagation::profilesSharingActivePlaylist()
{
    const std::optional<ViewerProfile> active = m_storage->getActiveViewerProfile();
    if (!active)
        co_return {};
    const std::optional<QString> key = playlistIdentityKey(m_storage->getCredential(active->id));
    // Without a key for the active profile there is nothing to compare with, so the list is empty
    // and the account is not asked about other profiles.
    if (!key)
        co_return {};
    QList<ViewerProfile> out;
    for (const ViewerProfile &profile : m_storage->getViewerProfiles()) {
        if (profile.id == active->id || !BackendSyncService::isLinked(profile))
            continue;
        // The stored credential is preferred; the account is asked just for profiles that have
        // none here, one request after the other.
        std::optional<Credential> credential = m_storage->getCredential(profile.id);
        if (!credential) {
            try {
                credential = co_await m_sync->fetchRemoteCredential(profile);
            } catch (...) {
                // the account could not say: the profile is not offered
                fw::logCaught("tavoro.settings", "asking the account for a profile's playlist");
                continue;
            }
        }
        // key holds a value at this point, so a credential without a usable key compares unequal
        // and its profile is left out. Two missing keys can never count as a match.
        if (playlistIdentityKey(credential) == key)
            out.append(profile);
    }
    co_return out;
}

// Both arguments are taken by value, so they live in the coroutine's frame across the awaits
// whatever the caller does with its own. An empty settings set would still merge and push each
// profile; the view model stops before calling in that case.
QCoro::Task<HiddenCategoriesPropagationResult>
HiddenCategoriesPropagation::applyActiveSettings(QList<ViewerProfile> profiles, QSet<PropagatedProfileSetting> settings)
{
    const bool categories = settings.contains(PropagatedProfileSetting::hiddenCategories);
    const bool channels = settings.contains(PropagatedProfileSetting::liveChannelArrangement);
    // the active profile's values, read once before any profile is written
    const QSet<QString> movies = getHiddenVodCategoryIds(*m_storage);
    const QSet<QString> series = getHiddenSeriesCategoryIds(*m_storage);
    const QSet<QString> live = getHiddenLiveCategoryIds(*m_storage);
    const QString arrangement = getLiveChannelArrangementRaw(*m_storage);

    HiddenCategoriesPropagationResult result;
    for (const ViewerProfile &profile : profiles) {
        try {
            // the account's newer state of that profile comes in first, so the push below
            // carries it instead of overwriting it
            co_await m_sync->mergeProfileStateBeforePush(profile);
            // Capturing by reference works because the lambda's task is awaited here, while the
            // locals it refers to are still alive. Inside it, reads and writes must go through
            // scoped to reach the target profile.
            co_await m_storage->withProfileScope(profile.id, [&](LocalStorage &scoped) -> QCoro::Task<> {
                if (categories) {
                    setHiddenVodCategoryIds(scoped, movies);
                    setHiddenSeriesCategoryIds(scoped, series);
                    setHiddenLiveCategoryIds(scoped, live);
                }
                if (channels) {
                    // stamped against the profile's own record, so what it loses is shown again
                    // on its other devices too rather than merged back
                    const LiveChannelArrangement before = LiveChannelArrangement::decode(getLiveChannelArrangementRaw(scoped));
                    // before has to be decoded ahead of this write, which replaces the record it
                    // was read from.
                    setLiveChannelArrangementRaw(
                        scoped, LiveChannelArrangement::decode(arrangement).stampedAgainst(before, fw::Clock::instance().nowMs()).encode());
                }
                // The co_return makes this lambda a coroutine; its body awaits nothing, and
                // without the keyword it would not produce the task it declares.
                co_return;
            });
            // A profile counts as applied only once its push has finished. With three profiles
            // where the second push throws, the result is applied 2 and failed 1, although the
            // second one's local write has already run.
            co_await m_sync->pushProfileSnapshot(profile);
            ++result.applied;
        } catch (...) {
            fw::logCaught("tavoro.settings", "copying hidden categories to a profile");
            ++result.failed;
        }
    }
    co_return result;
}

} // namespace tavoro

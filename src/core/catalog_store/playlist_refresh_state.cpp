/*
 * Keeps each profile's refresh facts as preferences and runs the single archive slot used across a
 * sign-out. Logging out flags every known profile as stale, copies the active profile's catalogue
 * to the reserved archive id, stores a keyed hash of its credential and then clears all other
 * catalogues. playlistArchiveMatchesCredential compares a credential with that hash, and
 * adoptArchivedPlaylistForProfile copies the archive, its signature and its refresh time into a
 * profile. Methods that take an optional profile id fall back to the scoped profile.
 */
#include "playlist_refresh_state.h"

#include "core/storage/preference_keys.h"
#include "framework/caught.h"
#include "framework/secret_store.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <cmath>

namespace tavoro {

// Under another name secretKey() would not find the existing key and would create a new one, so an
// archive hash already stored would stop matching.
const QString PlaylistRefreshState::kFingerprintKeySecret = QStringLiteral("catalog/playlist_fingerprint_key");
const QString PlaylistRefreshState::kArchiveProfileId = QStringLiteral("__playlist_archive__");

namespace {
std::optional<qint64> refreshStateInt(const std::optional<BoxValue> &v)
{
    return v ? v->toWholeNumber() : std::nullopt;
}

// Zero and negative values mean no time recorded, so a stored 0 gives nothing rather than a date
// in 1970.
std::optional<QDateTime> refreshStateInstant(std::optional<qint64> ms)
{
    if (!ms || *ms <= 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC).toLocalTime();
}

// An id made only of spaces counts as no id.
std::optional<QString> refreshStateTrimmed(const std::optional<QString> &id)
{
    if (!id)
        return std::nullopt;
    const QString t = id->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}
} // namespace

PlaylistRefreshState::PlaylistRefreshState(LocalStorage &storage, PlaylistCatalogCache &cache)
    : m_storage(storage), m_cache(cache)
{
}

// ---------------------------------------------------------------- per-profile facts

std::optional<QString> PlaylistRefreshState::getPlaylistContentSignature(OptId profileId) const
{
    try {
        const auto v = m_storage.readProfilePreferenceFor(profileId ? profileId : m_storage.scopedProfileId(),
                                                          prefkeys::playlistContentSignature);
        const auto text = v ? v->toText() : std::nullopt;
        if (text && !text->isEmpty())
            return text;
    } catch (const std::exception &) {
        // A failed read is logged and then looks the same as no signature.
        fw::logCaught("tavoro.catalog", "reading the playlist content signature");
    }
    return std::nullopt;
}

void PlaylistRefreshState::setPlaylistContentSignature(const QString &signature, OptId profileId)
{
    m_storage.writeProfilePreferenceFor(profileId ? profileId : m_storage.scopedProfileId(),
                                        prefkeys::playlistContentSignature, BoxValue(signature));
}

std::optional<QDateTime> PlaylistRefreshState::getPlaylistLastSuccessfulRefreshAt(OptId profileId) const
{
    try {
        return refreshStateInstant(refreshStateInt(m_storage.readProfilePreferenceFor(
            profileId ? profileId : m_storage.scopedProfileId(), prefkeys::playlistLastSuccessfulRefreshAt)));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void PlaylistRefreshState::setPlaylistLastSuccessfulRefreshAt(const QDateTime &time, OptId profileId)
{
    // Resolved once, so that the time and the flag below are written for the same profile.
    const OptId id = profileId ? profileId : m_storage.scopedProfileId();
    m_storage.writeProfilePreferenceFor(id, prefkeys::playlistLastSuccessfulRefreshAt, BoxValue(time.toMSecsSinceEpoch()));
    // Comes after the time is stored: if that write throws, the profile stays flagged as
    // invalidated.
    setPlaylistCacheInvalidated(false, id);
}

bool PlaylistRefreshState::isPlaylistCacheInvalidated(OptId profileId) const
{
    try {
        const auto v = m_storage.readProfilePreferenceFor(profileId ? profileId : m_storage.scopedProfileId(),
                                                          prefkeys::playlistCacheInvalidated);
        if (!v)
            return false;
        // The flag may be stored as something other than a boolean. When toBool() yields nothing,
        // the text is compared without outer spaces or case, so " True " counts as set and "yes"
        // does not.
        if (const auto b = v->toBool())
            return *b;
        const QString text = v->toText().value_or(v->toVariant().toString());
        return text.trimmed().toLower() == QLatin1String("true");
    } catch (const std::exception &) {
        return false;
    }
}

void PlaylistRefreshState::setPlaylistCacheInvalidated(bool flag, OptId profileId)
{
    const OptId id = profileId ? profileId : m_storage.scopedProfileId();
    // Clearing removes the preference instead of storing false; a missing value already reads as
    // not invalidated.
    if (flag)
        m_storage.writeProfilePreferenceFor(id, prefkeys::playlistCacheInvalidated, BoxValue(true));
    else
        m_storage.deleteProfilePreferenceFor(id, prefkeys::playlistCacheInvalidated);
}

// Gathers ids from several sources, because a catalogue may belong to a profile that is no longer
// listed: local and remote ids, the last active and scoped profile, and every id with a recorded
// refresh. Ids are trimmed and duplicates dropped.
QStringList PlaylistRefreshState::_knownProfileIdsForPlaylistInvalidation() const
{
    QStringList ids;
    auto add = [&ids](const std::optional<QString> &id) {
        if (const auto t = refreshStateTrimmed(id); t && !ids.contains(*t))
            ids.append(*t);
    };
    for (const ViewerProfile &p : m_storage.getViewerProfiles()) {
        add(p.id);
        add(p.remoteId);
    }
    add(m_storage.getLastActiveProfileId());
    add(m_storage.scopedProfileId());
    for (const QString &id : m_storage.profilesWithPreference(prefkeys::playlistLastSuccessfulRefreshAt))
        add(id);
    // The archive gets a refresh time of its own and so turns up in the loop above, but it must
    // not be flagged.
    ids.removeAll(kArchiveProfileId);
    return ids;
}

void PlaylistRefreshState::markPlaylistCacheInvalidatedForKnownProfiles()
{
    for (const QString &id : _knownProfileIdsForPlaylistInvalidation())
        setPlaylistCacheInvalidated(true, id);
}

// ---------------------------------------------------------------- secret key

QCoro::Task<QByteArray> PlaylistRefreshState::secretKey()
{
    auto &secrets = fw::SecretStore::instance();
    auto stored = secrets.get(kFingerprintKeySecret);
    // A miss may only mean that the secret is not loaded yet. Without the preload and second look,
    // a new key would replace the kept one and the archive would no longer be recognised.
    if (!stored) {
        QStringList names{kFingerprintKeySecret};
        co_await secrets.preload(names);
        stored = secrets.get(kFingerprintKeySecret);
    }
    // The key is kept as hex text, 64 digits for 32 bytes. An empty entry counts as no key.
    if (stored && !stored->isEmpty())
        co_return QByteArray::fromHex(stored->toLatin1());
    QByteArray key(32, Qt::Uninitialized);
    // fillRange counts 32-bit words, so 32 bytes are 8 words; a key length that is not a multiple
    // of 4 would leave its last bytes unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), key.size() / 4);
    // When it cannot be kept, this run still uses it: the archive is then just not recognised
    // after a restart.
    co_await secrets.set(kFingerprintKeySecret, QString::fromLatin1(key.toHex()));
    co_return key;
}

// The credential is taken by value because the coroutine can suspend in secretKey() before reading
// it.
QCoro::Task<QString> PlaylistRefreshState::_playlistFingerprintHashHex(Credential credential)
{
    const QByteArray key = co_await secretKey();
    const QByteArray text = playlistCredentialFingerprint(credential).toUtf8();
    co_return QString::fromLatin1(QMessageAuthenticationCode::hash(text, key, QCryptographicHash::Sha256).toHex());
}

// ---------------------------------------------------------------- archive

bool PlaylistRefreshState::hasProfilePlaylistCatalog(const QString &profileId) const
{
    // Asks only about files on disk. A catalogue held just in the cache box gives false here, so
    // it is not archived at logout.
    const auto store = m_cache._catalogDiskStore();
    return store && store->hasRawCatalog(profileId);
}

QCoro::Task<bool> PlaylistRefreshState::playlistArchiveMatchesCredential(Credential credential)
{
    try {
        const auto v = m_storage.readPreference(prefkeys::playlistArchiveFingerprintHash);
        const auto stored = v ? v->toText() : std::nullopt;
        // With no stored hash there is nothing to match, and the secret key is neither read nor
        // created.
        if (!stored || stored->isEmpty())
            co_return false;
        co_return *stored == co_await _playlistFingerprintHashHex(credential);
    } catch (const std::exception &) {
        co_return false;
    }
}

QCoro::Task<> PlaylistRefreshState::invalidatePlaylistCatalogCacheAfterAccountLogout()
{
    // Runs before the first suspension, so the profiles are already flagged while their catalogues
    // are being archived and deleted.
    markPlaylistCacheInvalidatedForKnownProfiles();
    co_await _archiveActivePlaylistThenClearCatalog();
}

QCoro::Task<> PlaylistRefreshState::_archiveActivePlaylistThenClearCatalog()
{
    const auto profile = refreshStateTrimmed(m_storage.scopedProfileId() ? m_storage.scopedProfileId()
                                                                          : m_storage.getLastActiveProfileId());
    // The archive id is excluded because it cannot be copied onto itself.
    if (profile && *profile != kArchiveProfileId) {
        const auto credential = m_storage.getCredential(*profile);
        if (credential && hasProfilePlaylistCatalog(*profile)) {
            // Both are read before the copy suspends, so they describe the catalogue as it stood
            // when copying began.
            const auto signature = getPlaylistContentSignature(*profile);
            const auto refreshedAt = getPlaylistLastSuccessfulRefreshAt(*profile);
            if (co_await m_cache.copyPlaylistCatalogCacheFromProfile(*profile, kArchiveProfileId)) {
                // Written only once the copy has succeeded, so the new hash never stands for a
                // partly copied archive.
                m_storage.writePreference(prefkeys::playlistArchiveFingerprintHash,
                                          BoxValue(co_await _playlistFingerprintHashHex(*credential)));
                if (signature)
                    setPlaylistContentSignature(*signature, kArchiveProfileId);
                if (refreshedAt)
                    setPlaylistLastSuccessfulRefreshAt(*refreshedAt, kArchiveProfileId);
                // Deletes the source as well, hence only after the copy is complete.
                co_await m_cache._deletePlaylistCatalogCacheExcept();
                co_return;
            }
        }
    }
    // Reached when there was nothing to archive or the copy failed. A failed copy may have left
    // part of a catalogue under the archive id, so the slot is emptied before everything else
    // goes.
    co_await _clearPlaylistArchive();
    co_await m_cache._deletePlaylistCatalogCacheExcept();
}

QCoro::Task<> PlaylistRefreshState::_clearPlaylistArchive()
{
    // The hash goes first: without it the archive neither matches nor can be adopted while the
    // deletion below is suspended.
    m_storage.deletePreference(prefkeys::playlistArchiveFingerprintHash);
    co_await m_cache.deletePlaylistCatalogCacheForProfile(kArchiveProfileId);
    m_storage.deleteProfilePreferenceFor(kArchiveProfileId, prefkeys::playlistContentSignature);
    m_storage.deleteProfilePreferenceFor(kArchiveProfileId, prefkeys::playlistLastSuccessfulRefreshAt);
}

QCoro::Task<bool> PlaylistRefreshState::adoptArchivedPlaylistForProfile(QString profileId)
{
    const QString id = profileId.trimmed();
    if (id.isEmpty() || id == kArchiveProfileId)
        co_return false;
    const auto v = m_storage.readPreference(prefkeys::playlistArchiveFingerprintHash);
    const auto stored = v ? v->toText() : std::nullopt;
    if (!stored || stored->isEmpty())
        co_return false;
    if (!hasProfilePlaylistCatalog(kArchiveProfileId))
        co_return false;
    // Replaces whatever catalogue the profile had. The archive itself stays in place.
    if (!co_await m_cache.copyPlaylistCatalogCacheFromProfile(kArchiveProfileId, id))
        co_return false;
    if (const auto signature = getPlaylistContentSignature(kArchiveProfileId))
        setPlaylistContentSignature(*signature, id);
    // Also clears the invalidated flag that logout set. Without an archived time, the flag stays
    // as it was.
    if (const auto refreshedAt = getPlaylistLastSuccessfulRefreshAt(kArchiveProfileId))
        setPlaylistLastSuccessfulRefreshAt(*refreshedAt, id);
    co_return true;
}

} // namespace tavoro

// Refresh of a profile whose playlist is one M3U address: the body streamed to a private temporary
// file (silence, pace, duration and size limited), parsed and written on a catalogue worker into the same raw
// files, shards and series details an Xtream panel gives, guarded against answers that would
// wipe the catalogue, then the derived catalogue built when the content or settings changed.
#pragma once

#include "core/catalog_store/catalog_disk_store.h"
#include "core/models/catalog_profile_preferences.h"
#include "framework/http_client.h"
#include "playlist_content_signature.h"
#include "refresh_request_pacing.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro {

class CatalogComputeGate;
class PlaylistCatalogCache;
class PlaylistRefreshState;

class M3uRefreshFailure : public std::runtime_error {
public:
    explicit M3uRefreshFailure(const QString &message, QMap<QString, QString> reportTags = {});
    const QString &message() const { return m_message; }
    // attached to the crash report (what the body looked like)
    const QMap<QString, QString> &reportTags() const { return m_reportTags; }
    // "M3uRefreshFailure: " + message
    QString text() const;

private:
    QString m_message;
    QMap<QString, QString> m_reportTags;
};

class M3uRefreshCancelled : public PlaylistRefreshCancelled {};

namespace m3u_refresh {
// longest silence while the body arrives; a slow but steady playlist is never cut
inline constexpr std::chrono::milliseconds inactivityTimeout{30000};
inline constexpr std::chrono::milliseconds connectTimeout{15000};
// compressed and uncompressed
inline constexpr qint64 maxBodyBytes = 512LL * 1024 * 1024;
// a trickling sender that never goes silent long enough is cut by these; a 512 MB playlist on a
// slow line (1 Mbit/s) still arrives
inline constexpr std::chrono::milliseconds downloadDeadline{2 * 60 * 60 * 1000};
inline constexpr fw::HttpMinimumRate minimumRate{64 * 1024, std::chrono::milliseconds(60000)};
// an answer that loses this many of the stored categories, and at least half of them, is held
inline constexpr int heldFromLostCategories = 3;
// held answers in a row after which the loss is accepted
inline constexpr int maxHolds = 3;
inline const QString heldRecordKind = QStringLiteral("m3u");
} // namespace m3u_refresh

struct M3uRefreshInputs {
    std::optional<CatalogProfilePreferences> preferences;
    QString credentialFingerprint;
    std::optional<CatalogDiskStore> store;
    HiddenCategoriesByKind hidden;
    std::function<bool()> isCancelled;
    QString playlistUrl;
    std::function<void(double progress, const QString &label)> onProgress;
    QString profileId;
    PlaylistCatalogCache *cache{nullptr};
    PlaylistRefreshState *refreshState{nullptr};
    CatalogComputeGate *computeGate{nullptr};
    // where the body waits for the parser (0600, removed afterwards); the store's folder when empty
    QString downloadDir;
    // none: a client for this download only
    std::shared_ptr<fw::HttpClient> http;
    qint64 maxBodyBytes{m3u_refresh::maxBodyBytes};
    std::chrono::milliseconds inactivityTimeout{m3u_refresh::inactivityTimeout};
    std::chrono::milliseconds downloadDeadline{m3u_refresh::downloadDeadline};
    fw::HttpMinimumRate minimumRate{m3u_refresh::minimumRate};
};

// True when the catalogue was rewritten, false when content and settings were unchanged.
// Throws M3uRefreshFailure, M3uRefreshCancelled, or the download's fw::HttpError.
QCoro::Task<bool> refreshM3uPlaylistCache(M3uRefreshInputs inputs);

// The failure of a body without entries, from what it looked like (describeM3uBody): a web page,
// JSON, an empty body or nothing playable.
M3uRefreshFailure m3uNoEntriesFailure(QMap<QString, QString> bodyTags);

} // namespace tavoro

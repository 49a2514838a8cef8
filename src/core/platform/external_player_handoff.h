// Playing a stream in another installed player: write a one-entry playlist, ask the host which
// applications can open it, let the user pick one, and open it there.
#pragma once

#include "external_player_target.h"
#include "handoff_playlist_file.h"
#include "open_with_channel.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavoro {

namespace handoff {
inline const QString kNoStreamUrl = QStringLiteral("No stream URL");
inline const QString kInvalidUrl = QStringLiteral("Invalid URL");
inline const QString kErrorWhileOpening = QStringLiteral("Error while opening");
inline const QString kLinkCopied = QStringLiteral("Link copied");
inline const QString kLinkCopiedHoldsPassword = QStringLiteral("Link copied. It holds your playlist's password: share it with care.");
// Long enough for a player to have read the playlist.
constexpr std::chrono::milliseconds kDeleteAfterStart{20000};
} // namespace handoff

// The view that started a hand-off: its message bar, its picker, and whether it still exists.
class ExternalPlayerUi {
public:
    virtual ~ExternalPlayerUi() = default;
    virtual bool isAlive() const = 0;
    virtual void showMessage(const QString &text) = 0;
    // The localised "no other player installed" notice.
    virtual void showNoExternalPlayer() = 0;
    // "Link copied", saying so when the link holds the playlist's password.
    virtual void showLinkCopied(bool holdsPassword)
    {
        showMessage(holdsPassword ? handoff::kLinkCopiedHoldsPassword : handoff::kLinkCopied);
    }
    // None when the user dismisses the picker.
    virtual QCoro::Task<std::optional<ExternalPlayerTarget>> pickTarget(QList<ExternalPlayerTarget> targets) = 0;
};

class ExternalPlayerHandoff {
public:
    // Removes playlists a previous run left behind.
    explicit ExternalPlayerHandoff(std::shared_ptr<OpenWithChannel> channel,
                                   HandoffPlaylistFile files = HandoffPlaylistFile(HandoffPlaylistFile::defaultFolder()));

    QCoro::Task<> openStreamWithNativeAppPicker(std::shared_ptr<ExternalPlayerUi> ui, QString url);
    const HandoffPlaylistFile &files() const { return m_files; }

private:
    QCoro::Task<> runHandoff(std::shared_ptr<ExternalPlayerUi> ui, QString url, QString filePath);

    std::shared_ptr<OpenWithChannel> m_channel;
    HandoffPlaylistFile m_files;
};

// The address carries the account's secrets: a user-info part, a credential in the query, or
// the user and password segments of a panel's stream path (/live|movie|series|timeshift/u/p/...).
bool streamUrlCarriesCredentials(const QString &url);
// Only on the user's own request: copies a non-empty URL as plain text and, only while the view
// exists, says so; an address with credentials is copied with a notice that it holds the
// playlist's password. The address is neither logged nor kept anywhere else.
void copyStreamUrlToClipboard(ExternalPlayerUi *ui, const QString &url);

} // namespace tavoro

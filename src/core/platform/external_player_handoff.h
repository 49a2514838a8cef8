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
inline const QString kLinkKeptPrivate = QStringLiteral("This link holds your account's password and is not copied");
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
// Copies a non-empty URL as plain text; shows "Link copied" only while the view exists. An
// address with credentials is never put on the clipboard (other programs read it freely).
void copyStreamUrlToClipboard(ExternalPlayerUi *ui, const QString &url);

} // namespace tavoro

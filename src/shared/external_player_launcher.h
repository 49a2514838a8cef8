// Opening a stream in another installed player from any screen: the hand-off writes a private
// one-entry playlist, the picker dialog lists the players that can open it, and the chosen one
// gets the playlist's path (never the stream address itself, which carries the account's
// credentials). Messages go to the app's toasts.
#pragma once

#include "core/platform/external_player_handoff.h"
#include "framework/cells.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace tavoro {

// The app's one hand-off (it clears playlists an earlier run left behind when first read).
extern const fw::Provider<std::shared_ptr<ExternalPlayerHandoff>> externalPlayerHandoffProvider;

// One row of the picker: {label, icon}, the icon an image address or empty.
QVariantMap externalPlayerPickerRow(const ExternalPlayerTarget &target);

// The hand-off's screen side: toasts, and the picker through the app's dialog host.
class DialogExternalPlayerUi : public ExternalPlayerUi {
public:
    bool isAlive() const override { return true; }
    void showMessage(const QString &text) override;
    void showNoExternalPlayer() override;
    void showLinkCopied(bool holdsPassword) override;
    QCoro::Task<std::optional<ExternalPlayerTarget>> pickTarget(QList<ExternalPlayerTarget> targets) override;
};

// Fire and forget; an empty address shows "No stream URL".
void openStreamInExternalPlayer(fw::ProviderContainer &cells, const QString &streamUrl);
// The user's "Copy the stream link": the address on the clipboard and the app's toast.
void copyStreamLink(const QString &streamUrl);

} // namespace tavoro

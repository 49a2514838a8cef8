// The card menu's screen services as the TV detail page serves them: messages as TV toasts,
// live favourites as the plain favourite set, external players through the hand-off and its
// picker, the cast device picker over the window. Sending to a television and favourite folders
// belong to the player and live TV screens; here they are only logged. A show's card plays from
// where the show resumes.
#pragma once

#include "shared/media_card_menu_actions.h"

#include <memory>

namespace tavoro {

class DetailCardMenuHandler : public MediaCardMenuHandler {
public:
    QCoro::Task<> toggleLiveFavorite(QString name, qint64 streamId) override;
    void moveLiveFavoriteToFolder(QString name, qint64 streamId) override;
    void sendToTv(MediaCardMenuTarget target) override;
    void showCastPicker(QString poster, QString streamUrl, QString name) override;
    void openExternalPlayer(QString streamUrl) override;
    void showSnack(QString messageKey) override;
    // Where the show resumes, as its detail page's Resume would: the newest watched episode of the
    // show or another source of it, moved on to the next one once it was watched to the end.
    std::optional<SeriesResumeTarget> seriesResumeTarget(qint64 seriesId, const SeriesInfo &info) override;
};

std::shared_ptr<MediaCardMenuHandler> makeDetailCardMenuHandler();

} // namespace tavoro

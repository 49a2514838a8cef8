/*
 * Carries out the card menu's actions for the detail page by passing them to shared services:
 * favourites, the cast picker, the external player and toasts. The one piece of logic here is
 * seriesResumeTarget(), which combines watch history with the show's other sources to find the
 * episode to play. Actions that need the provider container do nothing while there is none.
 */
#include "detail_card_menu_handler.h"

#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/favorites_notifier.h"
#include "core/home/continue_watching.h"
#include "core/library/series_detail_rules.h"
#include "core/platform/url_launcher.h"
#include "shared/cast_picker_opener.h"
#include "shared/external_player_launcher.h"
#include "framework/caught.h"
#include "shared/toast_service.h"

#include <QLoggingCategory>

namespace tavoro {

Q_LOGGING_CATEGORY(lcDetailMenu, "tavoro.detail")

QCoro::Task<> DetailCardMenuHandler::toggleLiveFavorite(QString, qint64 streamId)
{
    // The favourite is identified by its kind and stream id; the name passed in is not used.
    if (container)
        co_await container->read(favoritesProvider.notifier()).toggle(QStringLiteral("live"), streamId);
}

void DetailCardMenuHandler::moveLiveFavoriteToFolder(QString, qint64)
{
    qCInfo(lcDetailMenu) << "favourite folders are served by the live TV screen";
}

void DetailCardMenuHandler::sendToTv(MediaCardMenuTarget target)
{
    sendMenuTargetToTv(target);
}

void DetailCardMenuHandler::showCastPicker(QString poster, QString streamUrl, QString name)
{
    // All three parameters are strings and arrive in a different order than the picker's fields,
    // so naming the fields keeps the poster and stream addresses from being swapped.
    openCastPicker({.streamUrl = std::move(streamUrl), .title = std::move(name), .posterUrl = std::move(poster)});
}

void DetailCardMenuHandler::openExternalPlayer(QString streamUrl)
{
    // through the hand-off: the player gets a private playlist, not the address on its command line
    if (container)
        openStreamInExternalPlayer(*container, streamUrl);
}

void DetailCardMenuHandler::showSnack(QString messageKey)
{
    // the television layout's card: a newer one replaces it at once
    ToastService::instance()->show({.messageKey = messageKey, .look = Toast::Look::card, .replace = true});
}

std::optional<SeriesResumeTarget> DetailCardMenuHandler::seriesResumeTarget(qint64 seriesId, const SeriesInfo &info)
{
    if (!container)
        return std::nullopt;
    QList<QVariantMap> history;
    // Stays empty while the index has no value, and the group ids are then worked out without it.
    std::optional<SourceVariantIndex> variants;
    try {
        history = container->read(resumeHistoryProvider);
        if (const auto *index = container->read(seriesSourceVariantIndexProvider).valueOrNull())
            variants = *index;
    } catch (...) {
        // A failed read counts as having no resume point, so the caller gets an empty result
        // instead of an exception.
        fw::logCaught("tavoro.detail", "reading where a show resumes");
        return std::nullopt;
    }
    const std::optional<ShowResumeTarget> target =
        resolveSeriesResumeTarget(continueWatchingGroupIds(seriesId, variants), history, info, seriesId);
    // An episode without an id, or with only blanks, cannot be addressed for playback and is
    // treated as no target.
    if (!target || target->episodeId.trimmed().isEmpty())
        return std::nullopt;
    // The series id may be that of another source of the show; zero or less means unknown and is
    // passed on as no value.
    return SeriesResumeTarget{.episode = target->episode,
                              .episodeId = target->episodeId,
                              .containerExtension = target->extension,
                              .positionMs = target->lastPositionMs,
                              .seriesId = target->seriesId > 0 ? std::optional(target->seriesId) : std::nullopt};
}

std::shared_ptr<MediaCardMenuHandler> makeDetailCardMenuHandler()
{
    return std::make_shared<DetailCardMenuHandler>();
}

} // namespace tavoro

/*
 * Joins the external player hand-off to the app's toasts and dialogs. openStreamInExternalPlayer
 * reads the shared hand-off from the cells and starts it with a DialogExternalPlayerUi as its
 * screen side; pickTarget shows the targets as rows and turns the dialog's answer, an index, back
 * into a target. Copying a link needs only the screen side.
 */
#include "external_player_launcher.h"

#include "core/platform/desktop_entry_players.h"
#include "dialog_service.h"
#include "framework/caught.h"
#include "toast_service.h"

#include <QVariantList>

namespace tavoro {

const fw::Provider<std::shared_ptr<ExternalPlayerHandoff>> externalPlayerHandoffProvider(
    [](fw::Ref &) { return std::make_shared<ExternalPlayerHandoff>(platformOpenWithChannel()); },
    {.name = "externalPlayerHandoffProvider"});

QVariantMap externalPlayerPickerRow(const ExternalPlayerTarget &target)
{
    // the host's icon bytes as an image address the picker can draw; none: the play symbol
    const QString icon = target.icon && !target.icon->isEmpty()
                             ? QStringLiteral("data:image/png;base64,") + QString::fromLatin1(target.icon->toBase64())
                             : QString();
    // An empty label falls back to the package name, so the row still has a text.
    return {{QStringLiteral("label"), target.label.isEmpty() ? target.packageName : target.label}, {QStringLiteral("icon"), icon}};
}

void DialogExternalPlayerUi::showMessage(const QString &text)
{
    ToastService::instance()->show({.text = text});
}

void DialogExternalPlayerUi::showNoExternalPlayer()
{
    ToastService::instance()->show({.messageKey = QStringLiteral("noExternalPlayer")});
}

void DialogExternalPlayerUi::showLinkCopied(bool holdsPassword)
{
    ToastService::instance()->show(
        {.messageKey = holdsPassword ? QStringLiteral("linkCopiedHoldsPassword") : QStringLiteral("linkCopied")});
}

QCoro::Task<std::optional<ExternalPlayerTarget>> DialogExternalPlayerUi::pickTarget(QList<ExternalPlayerTarget> targets)
{
    QVariantList rows;
    // Rows keep the order of targets, because the answer is an index into that list.
    for (const ExternalPlayerTarget &t : targets)
        rows << externalPlayerPickerRow(t);
    const QVariant chosen = co_await DialogService::instance()->open(QStringLiteral("Shared/ExternalPlayerPicker.qml"),
                                                                     {{QStringLiteral("players"), rows}});
    bool ok = false;
    const int index = chosen.toInt(&ok);
    // A cancelled dialog, an answer that is no number and an index outside the list all count as
    // no choice.
    if (!chosen.isValid() || !ok || index < 0 || index >= targets.size())
        co_return std::nullopt;
    co_return targets.at(index);
}

void openStreamInExternalPlayer(fw::ProviderContainer &cells, const QString &streamUrl)
{
    std::shared_ptr<ExternalPlayerHandoff> handoff;
    // A failure to build the hand-off is logged here and leaves the pointer null, which ends the
    // call below.
    try {
        handoff = cells.read(externalPlayerHandoffProvider);
    } catch (...) {
        fw::logCaught("tavoro.shared", "reading the external player hand-off");
    }
    if (!handoff)
        return;
    // Both values are parameters, so the coroutine's frame keeps the hand-off and the address
    // alive after this function returns.
    [](std::shared_ptr<ExternalPlayerHandoff> handoff, QString url) -> QCoro::Task<> {
        co_await handoff->openStreamWithNativeAppPicker(std::make_shared<DialogExternalPlayerUi>(), std::move(url));
    }(std::move(handoff), streamUrl);
}

void copyStreamLink(const QString &streamUrl)
{
    // Lives only for this call, so the pointer passed on must not be kept.
    DialogExternalPlayerUi ui;
    copyStreamUrlToClipboard(&ui, streamUrl);
}

} // namespace tavoro

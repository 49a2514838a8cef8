/*
 * Hands a stream to another player through a temporary playlist file.
 * openStreamWithNativeAppPicker() checks the URL and writes the file, then runHandoff() asks the
 * channel for players, lets the view pick one and has the channel open it. The file's life follows
 * the outcome: it is removed at once unless a player was opened, and after a delay if one was. The
 * functions at the end copy a stream URL to the clipboard and judge whether it holds credentials.
 */
#include "external_player_handoff.h"

#include "framework/caught.h"
#include "framework/clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantList>

namespace tavoro {

ExternalPlayerHandoff::ExternalPlayerHandoff(std::shared_ptr<OpenWithChannel> channel, HandoffPlaylistFile files)
    : m_channel(std::move(channel))
    , m_files(std::move(files))
{
    // The clean-up spares files written within the last minute, which another running instance may
    // still be handing over.
    m_files.removeLeftovers(fw::Clock::instance().nowMs());
}

QCoro::Task<> ExternalPlayerHandoff::openStreamWithNativeAppPicker(std::shared_ptr<ExternalPlayerUi> ui, QString url)
{
    if (url.isEmpty()) {
        ui->showMessage(handoff::kNoStreamUrl);
        co_return;
    }
    if (!HandoffPlaylistFile::isAcceptableStreamUrl(url)) {
        ui->showMessage(handoff::kInvalidUrl);
        co_return;
    }
    // From here on a file exists on disk, and runHandoff() takes over the duty to remove it.
    const auto filePath = m_files.write(url, fw::Clock::instance().nowMs());
    if (!filePath) {
        if (ui->isAlive())
            ui->showMessage(QStringLiteral("Could not open with another app (could not write the playlist)"));
        co_return;
    }
    QCoro::Task<> handoffTask = runHandoff(std::move(ui), std::move(url), *filePath);
    co_await std::move(handoffTask);
}

QCoro::Task<> ExternalPlayerHandoff::runHandoff(std::shared_ptr<ExternalPlayerUi> ui, QString url, QString filePath)
{
    // Set only once the open call has returned without throwing, so a dismissed picker and each
    // caught error lead to the immediate removal below.
    bool opened = false;
    try {
        if (!ui->isAlive()) {
            HandoffPlaylistFile::remove(filePath);
            co_return;
        }
        QVariantMap listArgs{{QStringLiteral("path"), filePath}};
        // Tasks are built before awaiting: g++ 12 may destroy temporaries of a co_await operand twice.
        QCoro::Task<QVariant> listing = m_channel->invoke(openwith::kListStreamPlayers, listArgs);
        const QVariant answer = co_await std::move(listing);
        QList<ExternalPlayerTarget> targets;
        // Items that do not convert are skipped, so one malformed entry does not hide the other
        // players.
        for (const QVariant &item : answer.toList()) {
            if (auto target = ExternalPlayerTarget::fromPlatform(item))
                targets << *target;
        }
        // The view may have closed while the listing was awaited, so it is asked again before
        // anything is shown.
        if (!ui->isAlive()) {
            HandoffPlaylistFile::remove(filePath);
            co_return;
        }
        if (targets.isEmpty()) {
            ui->showNoExternalPlayer();
            HandoffPlaylistFile::remove(filePath);
            co_return;
        }
        QCoro::Task<std::optional<ExternalPlayerTarget>> picking = ui->pickTarget(targets);
        const std::optional<ExternalPlayerTarget> chosen = co_await std::move(picking);
        if (chosen) {
            // The target's activityName goes back as appPath; the Linux channel fills it with the
            // .desktop file's path and compares it on opening.
            QVariantMap openArgs{{QStringLiteral("path"), filePath}, {QStringLiteral("appPath"), chosen->activityName}};
            QCoro::Task<QVariant> opening = m_channel->invoke(openwith::kOpenWithApplication, openArgs);
            co_await std::move(opening);
            opened = true;
        }
    } catch (const PlatformChannelError &e) {
        // The channel's own text is preferred; an error without text, like the Linux channel's
        // not_implemented, gets the general message.
        if (ui->isAlive())
            ui->showMessage(e.message().isEmpty() ? handoff::kErrorWhileOpening : e.message());
    } catch (...) {
        // a failure that is not the channel's own says nothing a person can act on
        fw::logCaught("tavoro.platform", "handing a stream to another app");
        if (ui->isAlive())
            ui->showMessage(handoff::kErrorWhileOpening);
    }
    if (!opened) {
        HandoffPlaylistFile::remove(filePath);
        co_return;
    }
    // The playlist carries the account's credentials: gone once the player has had time to read it.
    fw::Clock::instance().schedule(handoff::kDeleteAfterStart, [filePath] { HandoffPlaylistFile::remove(filePath); });
}

// Three signs are tried in turn: a user-info part, a non-empty credential field in the query, and
// the shape of a panel path.
bool streamUrlCarriesCredentials(const QString &url)
{
    const QUrl parsed(url.trimmed());
    if (!parsed.userInfo().isEmpty())
        return true;
    const QUrlQuery query(parsed);
    for (const auto &[key, value] : query.queryItems()) {
        const QString k = key.toLower();
        if (!value.isEmpty() && (k == u"username" || k == u"password" || k == u"pass" || k == u"token" || k == u"user"))
            return true;
    }
    static const QStringList panelKinds{QStringLiteral("live"), QStringLiteral("movie"), QStringLiteral("series"),
                                        QStringLiteral("timeshift")};
    // Empty segments are dropped before counting: /live/u/p/1.ts has four and counts as carrying
    // credentials, /live/news.m3u8 has two and does not.
    const QStringList segments = parsed.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.size() >= 4 && panelKinds.contains(segments.first().toLower());
}

void copyStreamUrlToClipboard(ExternalPlayerUi *ui, const QString &url)
{
    if (url.isEmpty())
        return;
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(url);
    // A null or closed view loses only the notice; the copy above does not depend on it.
    if (ui && ui->isAlive())
        ui->showLinkCopied(streamUrlCarriesCredentials(url));
}

} // namespace tavoro

/*
 * Drives one send from target lookup to result as a chain of phases that QML shows. start() arms
 * the panel timer and runs lookup(); settle() turns the answer into help, a list or a
 * confirmation; confirm() runs send(), and finish() closes the flow. lookup() and send() are
 * coroutines, so the object may be destroyed or cancelled while they wait, and they check for that
 * after resuming. The container has to be handed over before start().
 */
#include "send_to_tv_view_model.h"

#include "core/backend/backend_session_notifier.h"
#include "core/backend/remote/remote_providers.h"
#include "core/backend/tavoro_backend_client.h"
#include "framework/caught.h"
#include "l10n/language_controller.h"
#include "shared/toast_service.h"

#include <QPointer>

namespace tavoro {

namespace {
constexpr char kLog[] = "tavoro.sendtotv";
} // namespace

RemotePlaySender defaultRemotePlaySender(fw::Ref &ref)
{
    std::shared_ptr<TavoroBackendClient> client = ref.watch(tavoroBackendClientProvider);
    // The lambda shares ownership of the client, so the client lives as long as the sender does.
    // The exception for a missing client reaches whoever awaits the task, here the catch in
    // send().
    return [client](QString target, QString profile, QJsonObject content) -> QCoro::Task<> {
        if (!client)
            throw std::runtime_error("no backend client");
        co_await client->sendRemotePlay(std::move(target), std::move(profile), std::move(content));
    };
}

SendToTvViewModel::SendToTvViewModel(QObject *parent) : QObject(parent) {}

SendToTvViewModel::SendToTvViewModel(fw::ProviderContainer &container, QObject *parent) : SendToTvViewModel(parent)
{
    takeContainer(container);
}

void SendToTvViewModel::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
}

SendToTvViewModel::~SendToTvViewModel() = default;

QVariantList SendToTvViewModel::targets() const
{
    QVariantList out;
    for (const Target &t : m_targets)
        out.append(QVariantMap{{QStringLiteral("deviceId"), t.deviceId}, {QStringLiteral("name"), t.name}});
    return out;
}

QString SendToTvViewModel::helpTitleKey() const
{
    // The status matters only once the lookup ended without targets: ok then means that the lookup
    // worked but found no device.
    switch (RemoteTargetsStatus(m_status)) {
    case RemoteTargetsStatus::ok: return QStringLiteral("sendToTvNoTvTitle");
    case RemoteTargetsStatus::noProfile: return QStringLiteral("sendToTvNoProfileTitle");
    case RemoteTargetsStatus::unavailable: return QStringLiteral("sendToTvUnavailableTitle");
    }
    return {};
}

QString SendToTvViewModel::helpMessageKey() const
{
    switch (RemoteTargetsStatus(m_status)) {
    case RemoteTargetsStatus::ok: return QStringLiteral("sendToTvNoTvMessage");
    case RemoteTargetsStatus::noProfile: return QStringLiteral("sendToTvNoProfileMessage");
    case RemoteTargetsStatus::unavailable: return QStringLiteral("sendToTvUnavailableMessage");
    }
    return {};
}

void SendToTvViewModel::setPhase(const QString &phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    Q_EMIT changed();
}

void SendToTvViewModel::start()
{
    if (m_started)
        return;
    m_started = true;
    // a quick answer goes straight to the next step; a slow one shows the searching panel
    m_panelTimer.start(sendtotvtiming::kPanelDelay, [this] {
        // Only an untouched wait turns into the searching panel; a phase set in the meantime must
        // not be overwritten.
        if (m_phase == u"waiting")
            setPhase(QStringLiteral("searching"));
    });
    lookup();
}

QCoro::Task<> SendToTvViewModel::lookup()
{
    QPointer<SendToTvViewModel> self(this);
    fw::ProviderContainer *cells = m_container;
    // every send asks afresh: the subscription only keeps the lookup alive while it runs
    fw::Subscription keep = cells->listen(remoteTargetsProvider, [](const fw::AsyncValue<RemoteTargetsSnapshot> &) {});
    // Starts as unavailable, so a lookup that throws leaves an empty target list with that status
    // and ends in the matching help.
    RemoteTargetsSnapshot snapshot{.status = RemoteTargetsStatus::unavailable};
    try {
        snapshot = co_await cells->readAsync(remoteTargetsProvider);
    } catch (...) {
        fw::logCaught(kLog, "target lookup");
    }
    // The null check comes first because m_finished belongs to an object that may be gone. After a
    // cancel the answer is dropped, or it would reopen a flow that is done.
    if (!self || m_finished)
        co_return;
    QList<Target> targets;
    for (const RemoteTarget &t : snapshot.targets)
        targets.append({t.deviceId, t.name});
    settle(int(snapshot.status), targets);
}

void SendToTvViewModel::settle(int status, QList<Target> targets)
{
    m_panelTimer.stop();
    // Read before setPhase() below replaces the phase, as this is the only trace of whether the
    // panel was already showing.
    const bool panelOpen = m_phase == u"searching";
    m_status = status;
    m_targets = std::move(targets);
    if (m_targets.isEmpty()) {
        // a failed lookup has no targets either: the help says which case it is
        setPhase(QStringLiteral("help"));
        Q_EMIT changed();
        return;
    }
    if (m_targets.size() == 1) {
        // A single target needs no choice: it is selected here and the flow goes straight to the
        // confirmation.
        m_targetId = m_targets.first().deviceId;
        m_targetName = m_targets.first().name;
        setPhase(QStringLiteral("confirm"));
        Q_EMIT changed();
        return;
    }
    m_listInLookupPanel = panelOpen;
    setPhase(QStringLiteral("choose"));
    Q_EMIT changed();
}

void SendToTvViewModel::choose(int row)
{
    // The row comes from QML and indexes the same order that targets() lists. The phase check
    // ignores a second choice once the confirmation is up.
    if (m_phase != u"choose" || row < 0 || row >= m_targets.size())
        return;
    m_targetId = m_targets[row].deviceId;
    m_targetName = m_targets[row].name;
    setPhase(QStringLiteral("confirm"));
    Q_EMIT changed();
}

void SendToTvViewModel::confirm()
{
    // send() leaves this phase before its first await, so a repeated press cannot send twice.
    if (m_phase != u"confirm")
        return;
    send();
}

QCoro::Task<> SendToTvViewModel::send()
{
    QPointer<SendToTvViewModel> self(this);
    // Read again here because the lookup's answer may be outdated by the time the user confirms.
    const std::optional<QString> profile = m_container->read(activeRemoteProfileIdProvider);
    if (!profile) {
        // the profile lost its link meanwhile: nothing to say that the help did not
        finish(false);
        co_return;
    }
    setPhase(QStringLiteral("sending"));
    // Held as a local copy: the sender's coroutine uses the client captured in this function
    // object, which therefore has to outlive the await.
    const RemotePlaySender sender = m_container->read(remotePlaySenderProvider);
    const QJsonObject content{{QStringLiteral("location"), m_location}, {QStringLiteral("title"), m_title}};
    const QString targetId = m_targetId;
    // Built before the await, from the target name and language in force when the user confirmed.
    const QString message = LanguageController::instance()->catalogue().sentToTv(m_targetName);
    bool sent = false;
    try {
        if (!sender)
            throw std::runtime_error("no sender");
        co_await sender(targetId, *profile, content);
        sent = true;
    } catch (...) {
        fw::logCaught(kLog, "remote play");
    }
    if (!self)
        co_return;
    if (!sent)
        ToastService::instance()->show({.messageKey = QStringLiteral("sendToTvFailed"), .tone = Toast::Tone::danger});
    finish(sent, sent ? message : QString());
}

void SendToTvViewModel::cancel()
{
    finish(false);
}

void SendToTvViewModel::finish(bool sent, const QString &message)
{
    if (m_finished)
        return;
    // Set before any signal goes out, so a handler that calls cancel() in response finds the flow
    // closed and finished is not emitted twice.
    m_finished = true;
    m_panelTimer.stop();
    setPhase(QStringLiteral("done"));
    Q_EMIT finished(sent, message);
}

} // namespace tavoro

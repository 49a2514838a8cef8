/*
 * Turns the cast state in castProvider into what the picker draws, and the user's choice into a
 * connect call. The view model keeps no copy of that state: each getter reads the provider anew,
 * and the subscription made in takeContainer() only announces changes. Its own fields hold the
 * manual form and the stream to cast. The container must have been handed over before the cast
 * state is read, since state() uses the pointer unchecked.
 */
#include "cast_picker_view_model.h"

#include "core/cast/cast_notifier.h"
#include "shared/toast_service.h"

#include <QRegularExpression>

namespace tavoro {

namespace {
// The picker has closed by now: only the AirPlay refusals are its to tell, everything else
// shows from the cast state where the cast is watched.
QCoro::Task<> startCastOn(fw::ProviderContainer *cells, cast::CastDevice device, cast::CastMediaRequest request)
{
    // Takes all it needs by value and knows nothing of the view model, so it can go on after the
    // picker is gone. The failure is read only after this await, when the attempt has ended.
    co_await cells->read(cast::castProvider.notifier()).connectAndCast(std::move(device), std::move(request));
    if (const QString key = castFailureMessageKey(cells->read(cast::castProvider).failure); !key.isEmpty())
        ToastService::instance()->show({.messageKey = key, .tone = Toast::Tone::danger, .durationMs = 8000});
}
} // namespace

QString castFailureMessageKey(std::optional<cast::CastFailure> failure)
{
    if (!failure)
        return {};
    // Any value other than airPlayAudioUnsupported gets the format message, so a new CastFailure
    // value would show that text until it has a case here.
    return *failure == cast::CastFailure::airPlayAudioUnsupported ? QStringLiteral("castAirPlayAudioUnsupported")
                                                                  : QStringLiteral("castAirPlayFormatUnsupported");
}

std::variant<ManualCastTarget, QString> validateManualCastTarget(const QString &address, const QString &port)
{
    const QString host = address.trimmed();
    if (host.isEmpty())
        return QStringLiteral("castManualIpRequired");
    static const QRegularExpression kIpv4(QStringLiteral(R"(^((25[0-5]|(2[0-4]|1\d|[1-9]|)\d)\.?\b){4}$)"));
    if (!kIpv4.match(host).hasMatch())
        return QStringLiteral("castManualInvalidIp");
    bool ok = false;
    const qlonglong number = port.trimmed().toLongLong(&ok);
    // Text that is not a number, empty included, falls back to 8009. Parsing into a wide type
    // keeps numbers that are merely too large apart from that: "70000" parses and is refused by
    // the range check, while "80a" becomes 8009.
    const qlonglong value = ok ? number : 8009;
    if (value < 1 || value > 65535)
        return QStringLiteral("castManualInvalidPort");
    return ManualCastTarget{host, quint16(value)};
}

CastPickerViewModel::CastPickerViewModel(QObject *parent) : QObject(parent) {}

CastPickerViewModel::CastPickerViewModel(fw::ProviderContainer &container, QObject *parent) : CastPickerViewModel(parent)
{
    takeContainer(container);
}

void CastPickerViewModel::takeContainer(fw::ProviderContainer &container)
{
    // Set before listening, because a stateChanged handler reads back through state(), which needs
    // the pointer.
    m_container = &container;
    m_subscription = m_container->listen(cast::castProvider, [this](const cast::CastState &) { Q_EMIT stateChanged(); });
}

CastPickerViewModel::~CastPickerViewModel() = default;

const cast::CastState &CastPickerViewModel::state() const
{
    return m_container->read(cast::castProvider);
}

QString castPickerContent(const cast::CastState &s)
{
    // The order decides: a running search hides devices already found, and an error shows only
    // when the list is empty.
    if (s.discovering)
        return QStringLiteral("searching");
    // a platform that asks for local network access says so before anything else
    if (s.localNetworkDenied)
        return QStringLiteral("denied");
    if (s.devices.isEmpty())
        return s.error ? QStringLiteral("failed") : QStringLiteral("empty");
    return QStringLiteral("devices");
}

QString CastPickerViewModel::content() const
{
    return castPickerContent(state());
}

QVariantList CastPickerViewModel::devices() const
{
    const cast::CastState &s = state();
    QVariantList out;
    bool connectedMarked = false;
    for (const cast::CastDevice &d : s.devices) {
        // Marks at most one row, the first whose host and port both match, even if the same
        // address is listed twice.
        const bool connected = !connectedMarked && s.connectedDevice && s.connectedDevice->host == d.host
            && s.connectedDevice->port == d.port;
        connectedMarked = connectedMarked || connected;
        out.append(QVariantMap{{QStringLiteral("name"), d.name},
                               {QStringLiteral("address"), QStringLiteral("%1:%2").arg(d.host).arg(d.port)},
                               {QStringLiteral("connected"), connected}});
    }
    return out;
}

int CastPickerViewModel::focusRow() const
{
    const QVariantList rows = devices();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].toMap().value(QStringLiteral("connected")).toBool())
            return i;
    }
    // With nothing connected the first row takes the focus; -1 means there is no row.
    return rows.isEmpty() ? -1 : 0;
}

void CastPickerViewModel::search()
{
    // the picker does not wait: the state shows the search and its result
    m_container->read(cast::castProvider.notifier()).discover();
}

void CastPickerViewModel::openManual()
{
    if (m_manualOpen)
        return;
    m_manualOpen = true;
    Q_EMIT manualChanged();
}

void CastPickerViewModel::connectDevice(int row)
{
    const QList<cast::CastDevice> &list = state().devices;
    // The row refers to the list as it is now, so one that no longer exists is ignored.
    if (row < 0 || row >= list.size())
        return;
    // Copied before closeRequested(), since the list belongs to the provider's state and may
    // change once handlers run.
    const cast::CastDevice device = list[row];
    Q_EMIT closeRequested();
    startCastOn(m_container, device, {m_streamUrl, m_title, m_posterUrl, cast::Millis(m_startPositionMs)});
}

void CastPickerViewModel::connectManual(const QString &address, const QString &port)
{
    const auto checked = validateManualCastTarget(address, port);
    // A QString in the variant is an error key; the picker then stays open and shows it.
    if (const QString *error = std::get_if<QString>(&checked)) {
        m_manualErrorKey = *error;
        Q_EMIT manualChanged();
        return;
    }
    const ManualCastTarget target = std::get<ManualCastTarget>(checked);
    m_manualErrorKey.clear();
    Q_EMIT manualChanged();
    Q_EMIT closeRequested();
    // This path does not pass through startCastOn(), so it raises no toast here.
    m_container->read(cast::castProvider.notifier())
        .connectAndCastManual(target.host, target.port,
                              {m_streamUrl, m_title, m_posterUrl, cast::Millis(m_startPositionMs)});
}

}  // namespace tavoro

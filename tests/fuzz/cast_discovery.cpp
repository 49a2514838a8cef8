// What anyone on the local network may send during device discovery: mDNS datagrams, SSDP
// replies and device descriptions; and the configured list of televisions searched by address.

#include "core/cast/cast_discovery_parsing.h"
#include "fuzz_support.h"

using namespace tavoro::cast;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray b = tavoro::fuzz::bytes(data, size);
    const QHostAddress sender(QStringLiteral("192.168.1.20"));
    QList<CastDevice> devices;
    for (const CastDevice &d : parseMdnsResponse(b, sender)) {
        tavoro::fuzz::check(!d.host.isEmpty() && !QHostAddress(d.host).isLoopback(), "a device has a usable host");
        addOrUpdateCastDevice(devices, d);
    }
    const SsdpReply reply = parseSsdpReply(b, sender);
    if (reply.verdict == SsdpReplyVerdict::accepted)
        tavoro::fuzz::check(QHostAddress(reply.location.host()) == sender, "descriptions come from the answering host");
    deviceNameFromDescription(b);
    sortCastDevices(devices);
    const auto targets = parseCastDiscoveryTargets(QString::fromUtf8(b));
    tavoro::fuzz::check(targets.size() <= kMaxCastDiscoveryTargets, "the target list is bounded");
    for (const CastDiscoveryTarget &t : targets)
        tavoro::fuzz::check(t.ssdpPort > 0 && t.castPort > 0 && t.host.protocol() == QAbstractSocket::IPv4Protocol, "targets are usable");
    return 0;
}

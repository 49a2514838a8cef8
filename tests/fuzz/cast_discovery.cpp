// What anyone on the local network may send during device discovery: mDNS datagrams, SSDP
// replies and device descriptions.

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
    return 0;
}

// The bytes of device discovery: the mDNS query for Google Cast and the parsing of mDNS answers,
// SSDP/DIAL replies and DIAL device descriptions, and the merge of answers by address.
#pragma once

#include "cast_state.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tavoro::cast {

namespace discoverylimits {
// a DIAL description is a few kilobytes; anything larger is not one
inline constexpr qint64 kDescriptionBytes = 64 * 1024;
inline constexpr int kMaxCompressionJumps = 21;
}  // namespace discoverylimits

QByteArray buildMdnsQuery(bool unicastResponse);
// Cast devices announced in one mDNS datagram; loopback, link-local and non-IPv4 hosts dropped.
QList<CastDevice> parseMdnsResponse(QByteArrayView message, const QHostAddress &sender);

QByteArray buildSsdpSearch();
enum class SsdpReplyVerdict { accepted, notDial, noLocation, foreignLocation };
struct SsdpReply {
    SsdpReplyVerdict verdict{SsdpReplyVerdict::notDial};
    QUrl location;
};
// The description URL of a DIAL reply; only one on the answering host is accepted, so a reply
// cannot send the application to fetch from some other machine.
SsdpReply parseSsdpReply(QByteArrayView datagram, const QHostAddress &sender);
// The friendly name (else model name, else "Cast Device"); none when the body is not UTF-8.
std::optional<QString> deviceNameFromDescription(QByteArrayView body);

// Merges by host: an address used as a name gives way to a real name, never the reverse; a port
// below 1 (an SSDP answer, which knows none) keeps the known one.
void addOrUpdateCastDevice(QList<CastDevice> &devices, const CastDevice &device);
void sortCastDevices(QList<CastDevice> &devices);

// A television searched at its own address besides the multicast search (multicast does not
// reach a television on the loopback address, such as the local demo's): where it answers SSDP
// and the Cast port it listens on, which an SSDP answer cannot tell.
struct CastDiscoveryTarget {
    QHostAddress host;
    quint16 ssdpPort{1900};
    quint16 castPort{8009};
    bool operator==(const CastDiscoveryTarget &) const = default;
};
inline constexpr int kMaxCastDiscoveryTargets = 8;
// "host:ssdpPort:castPort" entries separated by commas (the Cast port may be left out: 8009);
// IPv4 hosts only; a malformed entry is skipped; at most kMaxCastDiscoveryTargets.
QList<CastDiscoveryTarget> parseCastDiscoveryTargets(const QString &text);

}  // namespace tavoro::cast

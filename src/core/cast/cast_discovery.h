// Finds televisions that take a cast: an mDNS query for Google Cast and an SSDP search for DIAL
// devices run together for a fixed window; answers for one address merge into one device.
#pragma once

#include "cast_discovery_parsing.h"
#include "cast_session_port.h"

#include <QHostAddress>

namespace tavoro::cast {

struct CastDiscoveryOptions {
    QHostAddress mdnsGroup{QStringLiteral("224.0.0.251")};
    quint16 mdnsPort{5353};
    QHostAddress ssdpGroup{QStringLiteral("239.255.255.250")};
    quint16 ssdpPort{1900};
    Millis window{4000};
    Millis nameWait{900};
    bool useMdns{true};
    // Tests search one loopback fake instead of every interface.
    bool loopbackOnly{false};
    // Also searched by a unicast M-SEARCH each time the group is searched.
    QList<CastDiscoveryTarget> targets;
};

namespace castconfig {
// Televisions searched at their own address ("host:ssdpPort:castPort", comma-separated); the
// local demo stack names its fake television here.
inline constexpr char kDiscoveryTargetsVariable[] = "TAVORO_CAST_TARGETS";
}  // namespace castconfig

class CastDiscovery final : public CastDiscoveryPort {
public:
    explicit CastDiscovery(CastDiscoveryOptions options = {}) : m_options(std::move(options)) {}
    // Fails only when neither search could open a socket and nothing was found.
    QCoro::Task<QList<CastDevice>> discover() override;

private:
    CastDiscoveryOptions m_options;
};

}  // namespace tavoro::cast

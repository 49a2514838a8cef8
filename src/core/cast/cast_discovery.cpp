/*
 * Searches the network for televisions over SSDP and mDNS at the same time. Discovery opens the
 * sockets, sends the queries in three rounds and collects answers from the event loop while it
 * waits for the window to pass. An accepted SSDP answer adds the device under its address and
 * starts a separate fetch of its description, which may supply a better name. The socket handlers
 * and fetches share one Search object, and all of this is expected to run on one thread, as
 * nothing is locked. After the window the sockets close, pending fetches get a short extra wait,
 * and the sorted list is returned.
 */
#include "cast_discovery.h"

#include "cast_discovery_parsing.h"

#include "framework/clock.h"
#include "framework/http_network_client.h"

#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <memory>

namespace tavoro::cast {

Q_LOGGING_CATEGORY(lcCastDiscovery, "tavoro.cast.discovery")

namespace {

// an SSDP reply is a few hundred bytes; an mDNS datagram fits one Ethernet frame
constexpr qint64 kMaxDatagram = 9000;

// Held by shared_ptr because a name fetch can outlast the discover() call that started it. Once
// finished is set, a late fetch no longer touches devices.
struct Search {
    QList<CastDevice> devices;
    int pendingFetches{0};
    bool finished{false};
    int ignored{0};
};

// The wildcard address comes first, followed by each IPv4 address that is neither loopback nor
// link-local, so that queries are also sent from the individual interfaces.
QList<QHostAddress> bindAddresses(bool loopbackOnly)
{
    if (loopbackOnly)
        return {QHostAddress::LocalHost};
    QList<QHostAddress> out{QHostAddress::AnyIPv4};
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal() && !out.contains(a))
            out.append(a);
    }
    return out;
}

std::vector<std::unique_ptr<QUdpSocket>> openSockets(bool loopbackOnly)
{
    std::vector<std::unique_ptr<QUdpSocket>> out;
    for (const QHostAddress &a : bindAddresses(loopbackOnly)) {
        auto s = std::make_unique<QUdpSocket>();
        // Port 0 lets the system pick a free port. An address that cannot be bound is skipped;
        // discover() fails only when no socket at all could be opened.
        if (!s->bind(a, 0, QAbstractSocket::ShareAddress))
            continue;
        // A TTL of 1 keeps the multicast queries on the local network.
        s->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
        s->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
        out.push_back(std::move(s));
    }
    return out;
}

QCoro::Task<> fetchName(std::shared_ptr<Search> search, QUrl location, QString host, Millis limit)
{
    // Counted before the first wait, so discover() sees the fetch as soon as it has been started.
    // The early return and the normal end each lower the count again; missing one would make
    // discover() sit out the whole name wait.
    ++search->pendingFetches;
    fw::HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(3);
    options.totalTimeout = limit;
    options.maxBodyBytes = discoverylimits::kDescriptionBytes;
    // a redirect could lead anywhere; the description must come from the television itself
    options.followRedirects = false;
    fw::HttpNetworkClient client(options);
    try {
        const fw::HttpResponse response = co_await client.get(location);
        if (response.statusCode < 200 || response.statusCode > 299) {
            // an error page is no description, whatever it names
            qCInfo(lcCastDiscovery) << "device description from" << host << "refused: HTTP" << response.statusCode;
            --search->pendingFetches;
            co_return;
        }
        // Port 0 means the description says nothing about the port, so the merge keeps the one
        // already known.
        if (const auto name = deviceNameFromDescription(response.body); name && !search->finished)
            addOrUpdateCastDevice(search->devices, {.name = *name, .host = host, .port = 0});
        else if (!name)
            qCInfo(lcCastDiscovery) << "ignored a device description that is not UTF-8 from" << host;
    } catch (const std::exception &e) {
        qCInfo(lcCastDiscovery) << "device description from" << host << "failed:" << e.what();
    }
    --search->pendingFetches;
}

void readSsdp(QUdpSocket &socket, const std::shared_ptr<Search> &search, Millis nameWait,
              const QList<CastDiscoveryTarget> &targets)
{
    // The socket must be emptied on each call, because Qt does not signal readyRead again while a
    // datagram is still pending.
    while (socket.hasPendingDatagrams()) {
        if (socket.pendingDatagramSize() > kMaxDatagram) {
            // Reading with size 0 drops the datagram. Merely skipping it would leave it pending
            // and the loop would never end.
            socket.receiveDatagram(0);
            qCInfo(lcCastDiscovery) << "ignored an oversized SSDP answer";
            continue;
        }
        const QNetworkDatagram d = socket.receiveDatagram(kMaxDatagram);
        // Reduced to plain IPv4, so that it compares equal to the configured targets and to the
        // host in LOCATION.
        const QHostAddress sender(d.senderAddress().toIPv4Address());
        const SsdpReply reply = parseSsdpReply(d.data(), sender);
        if (reply.verdict == SsdpReplyVerdict::notDial)
            continue;
        if (reply.verdict != SsdpReplyVerdict::accepted) {
            qCInfo(lcCastDiscovery) << "ignored a malformed SSDP answer from" << sender.toString()
                                    << (reply.verdict == SsdpReplyVerdict::noLocation ? "(no LOCATION)" : "(LOCATION not on the answering host)");
            continue;
        }
        const QString host = sender.toString();
        // SSDP names no Cast port; a television searched by address brings its own
        quint16 port = 0;
        for (const CastDiscoveryTarget &t : targets) {
            if (t.host == sender && t.ssdpPort == d.senderPort())
                port = t.castPort;
        }
        // The address serves as the name until the description arrives, so a television whose
        // fetch fails is still listed.
        addOrUpdateCastDevice(search->devices, {.name = host, .host = host, .port = port});
        // The task is not awaited: it runs on by itself, and pendingFetches tells discover() about
        // it.
        fetchName(search, reply.location, host, nameWait);
    }
}

void readMdns(QUdpSocket &socket, const std::shared_ptr<Search> &search)
{
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram d = socket.receiveDatagram(kMaxDatagram);
        const QHostAddress sender(d.senderAddress().toIPv4Address());
        for (const CastDevice &device : parseMdnsResponse(d.data(), sender))
            addOrUpdateCastDevice(search->devices, device);
    }
}

}  // namespace

CastDiscoveryFactory defaultCastDiscoveryFactory(fw::Ref &)
{
    CastDiscoveryOptions options;
    // The variable is read once, when the factory is made; each search made by the factory gets a
    // copy of the same targets.
    options.targets = parseCastDiscoveryTargets(qEnvironmentVariable(castconfig::kDiscoveryTargetsVariable));
    return [options] { return std::make_unique<CastDiscovery>(options); };
}

QCoro::Task<QList<CastDevice>> CastDiscovery::discover()
{
    // A copy in the coroutine frame, so nothing after a wait reads the CastDiscovery object.
    const CastDiscoveryOptions o = m_options;
    auto search = std::make_shared<Search>();
    QObject context;

    auto ssdp = openSockets(o.loopbackOnly);
    std::vector<std::unique_ptr<QUdpSocket>> mdns;
    // Runs parallel to mdns, index by index: true asks for a direct answer. Sockets on a random
    // port need that, as answers sent to the group go to mdnsPort, where only the shared socket
    // listens. Any socket added to one list needs its entry in the other.
    std::vector<bool> unicast;
    if (o.useMdns) {
        mdns = openSockets(o.loopbackOnly);
        unicast.assign(mdns.size(), true);
        auto shared = std::make_unique<QUdpSocket>();
        // When the mDNS port cannot be bound, the search carries on with the random-port sockets
        // alone.
        if (!o.loopbackOnly && shared->bind(QHostAddress::AnyIPv4, o.mdnsPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
            for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
                shared->joinMulticastGroup(o.mdnsGroup, i);
            mdns.push_back(std::move(shared));
            unicast.push_back(false);
        }
    }
    if (ssdp.empty() && mdns.empty())
        throw std::runtime_error("Network discovery failed. Check your firewall and network connection.");

    for (auto &s : ssdp) {
        QUdpSocket *socket = s.get();
        socket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
        QObject::connect(socket, &QUdpSocket::readyRead, &context,
                         [socket, search, wait = o.nameWait, targets = o.targets] { readSsdp(*socket, search, wait, targets); });
    }
    for (auto &s : mdns) {
        QUdpSocket *socket = s.get();
        QObject::connect(socket, &QUdpSocket::readyRead, &context, [socket, search] { readMdns(*socket, search); });
    }
    auto sendAll = [&ssdp, &mdns, &unicast, &o] {
        for (auto &s : ssdp)
            s->writeDatagram(buildSsdpSearch(), o.ssdpGroup, o.ssdpPort);
        // the first socket is the wildcard one: it reaches loopback and every interface
        for (const CastDiscoveryTarget &t : o.targets) {
            if (!ssdp.empty())
                ssdp.front()->writeDatagram(buildSsdpSearch(), t.host, t.ssdpPort);
        }
        for (std::size_t i = 0; i < mdns.size(); ++i)
            mdns[i]->writeDatagram(buildMdnsQuery(unicast[i]), o.mdnsGroup, o.mdnsPort);
    };
    // UDP may lose a query, so it is sent at 0, 500 and 1500 ms. With the default window of 4000
    // ms, the last round still has 2500 ms to be answered.
    sendAll();
    QTimer::singleShot(500, &context, sendAll);
    QTimer::singleShot(1500, &context, sendAll);
    co_await fw::Clock::instance().delay(o.window);
    context.disconnect();
    for (auto &s : ssdp)
        s->close();
    for (auto &s : mdns)
        s->close();
    // Polls in steps of 50 ms and stops as soon as no fetch is pending; the default nameWait of
    // 900 ms allows at most 18 steps.
    for (Millis waited{0}; search->pendingFetches > 0 && waited < o.nameWait; waited += Millis(50))
        co_await fw::Clock::instance().delay(Millis(50));
    search->finished = true;
    QList<CastDevice> devices = search->devices;
    sortCastDevices(devices);
    co_return devices;
}

}  // namespace tavoro::cast

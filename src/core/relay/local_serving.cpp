#include "core/relay/local_serving.h"

#include <QNetworkInterface>

#include <httplib.h>

namespace tavoro::relay {

std::optional<std::array<int, 4>> ipv4Parts(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> out{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return std::nullopt;
        out[i] = v;
    }
    return out;
}

static bool usableIpv4(const QHostAddress &a)
{
    return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal() && a != QHostAddress::AnyIPv4;
}

std::optional<QHostAddress> chooseLocalAddress(const QString &television, const QList<LocalInterfaceAddress> &addresses)
{
    const auto tv = ipv4Parts(television);
    std::optional<QHostAddress> fallback;
    bool fallbackOnEn = false;
    for (const LocalInterfaceAddress &entry : addresses) {
        if (!usableIpv4(entry.address))
            continue;
        const bool onEn = entry.interfaceName.startsWith(QLatin1String("en"));
        if (!fallback || (onEn && !fallbackOnEn)) {
            fallback = entry.address;
            fallbackOnEn = onEn;
        }
        const auto mine = ipv4Parts(entry.address.toString());
        if (tv && mine && (*tv)[0] == (*mine)[0] && (*tv)[1] == (*mine)[1] && (*tv)[2] == (*mine)[2])
            return entry.address;
    }
    return fallback;
}

std::optional<QHostAddress> localAddressFacing(const QString &television)
{
    // a television on this machine (the demo stack's) reaches only what listens on loopback
    if (const QHostAddress tv(television); !television.isEmpty() && tv.isLoopback())
        return QHostAddress(QHostAddress::LocalHost);
    QList<LocalInterfaceAddress> addresses;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (!(iface.flags() & QNetworkInterface::IsUp) || (iface.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries())
            addresses.append({iface.name(), entry.ip()});
    }
    return chooseLocalAddress(television, addresses);
}

std::unique_ptr<LocalHttpServer> LocalHttpServer::start(const QHostAddress &address, Handler handler, int threads)
{
    std::unique_ptr<LocalHttpServer> server(new LocalHttpServer);
    server->m_server = std::make_unique<httplib::Server>();
    server->m_server->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    server->m_server->set_keep_alive_timeout(5);
    server->m_server->Get(".*", [handler](const httplib::Request &req, httplib::Response &res) { handler(req, res); });
    server->m_address = address;
    server->m_port = server->m_server->bind_to_any_port(address.toString().toStdString());
    if (server->m_port <= 0)
        return nullptr;
    server->m_thread = std::thread([raw = server->m_server.get()] { raw->listen_after_bind(); });
    // a stop before the loop runs would be missed: wait until it listens
    for (int i = 0; i < 2000 && !server->m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server;
}

LocalHttpServer::~LocalHttpServer()
{
    stop();
}

void LocalHttpServer::stop()
{
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace tavoro::relay

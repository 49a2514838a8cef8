// Where a television reaches this machine: the local IPv4 address facing it, and a small HTTP
// server bound to that one address (never every interface) that routes requests to a handler.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace tavoro::relay {

struct LocalInterfaceAddress {
    QString interfaceName;
    QHostAddress address;
};

std::optional<std::array<int, 4>> ipv4Parts(const QString &text);
// The address on the television's /24 network, else the first usable one on an "en"
// interface, else the first usable one; none without a usable IPv4 address.
std::optional<QHostAddress> chooseLocalAddress(const QString &television, const QList<LocalInterfaceAddress> &addresses);
// The same over this machine's interfaces that are up.
std::optional<QHostAddress> localAddressFacing(const QString &television);

// An HTTP server on one address, port chosen by the system, handling requests on a pool of at
// most `threads` threads, started as connections come (each streamed reply holds one).
class LocalHttpServer {
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;
    static constexpr int kListenBacklog = 512;

    // None when the address cannot be bound.
    static std::unique_ptr<LocalHttpServer> start(const QHostAddress &address, Handler handler, int threads);
    ~LocalHttpServer();

    int port() const { return m_port; }
    QHostAddress address() const { return m_address; }
    // Stops listening and drops open connections.
    void stop();

private:
    LocalHttpServer() = default;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    QHostAddress m_address;
    int m_port{0};
};

} // namespace tavoro::relay

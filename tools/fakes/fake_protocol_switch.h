// One loopback port that answers both TLS and plain HTTP, as a panel whose HTTPS certificate is
// broken but which also serves HTTP on the same port: each connection is handed, by its first
// byte, to a TLS server (with the fake's self-signed, untrusted identity) or to a plain one.
#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace tavoro::fakes {

class FakeServer;

class FakeProtocolSwitch {
public:
    // Plain HTTP goes to plainPort; TLS goes to a TLS fake of its own.
    explicit FakeProtocolSwitch(quint16 plainPort);
    ~FakeProtocolSwitch();
    FakeProtocolSwitch(const FakeProtocolSwitch &) = delete;
    FakeProtocolSwitch &operator=(const FakeProtocolSwitch &) = delete;

    quint16 port() const { return m_port; }
    // Connections that began a TLS handshake.
    int tlsConnections() const { return m_tls.load(); }

private:
    void acceptLoop();
    void serve(int client);

    quint16 m_plainPort;
    std::unique_ptr<FakeServer> m_tlsServer;
    int m_listener{-1};
    quint16 m_port{0};
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_tls{0};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
};

} // namespace tavoro::fakes

#include "fake_protocol_switch.h"

#include "fake_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tavoro::fakes {

namespace {

int switchConnect(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Copies bytes both ways until either side closes.
void switchPump(int a, int b, const std::atomic<bool> &stopping)
{
    char buffer[16 * 1024];
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    while (!stopping.load()) {
        if (::poll(fds, 2, 200) < 0)
            return;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return;
            if (::send(fds[1 - i].fd, buffer, size_t(n), MSG_NOSIGNAL) != n)
                return;
        }
    }
}

} // namespace

FakeProtocolSwitch::FakeProtocolSwitch(quint16 plainPort) : m_plainPort(plainPort)
{
    FakeServer::Options options;
    options.tls = true;
    m_tlsServer = std::make_unique<FakeServer>(options);
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::listen(m_listener, 16) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("protocol switch: cannot listen on loopback");
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

FakeProtocolSwitch::~FakeProtocolSwitch()
{
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread &t : m_connections)
        if (t.joinable())
            t.join();
}

void FakeProtocolSwitch::acceptLoop()
{
    while (!m_stopping.load()) {
        pollfd fd{m_listener, POLLIN, 0};
        if (::poll(&fd, 1, 200) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        m_connections.emplace_back([this, client] { serve(client); });
    }
}

void FakeProtocolSwitch::serve(int client)
{
    unsigned char first = 0;
    pollfd fd{client, POLLIN, 0};
    // a TLS client speaks first with a handshake record (0x16); HTTP with a method name
    if (::poll(&fd, 1, 5000) <= 0 || ::recv(client, &first, 1, MSG_PEEK) != 1) {
        ::close(client);
        return;
    }
    const bool tls = first == 0x16;
    if (tls)
        ++m_tls;
    const int backend = switchConnect(tls ? m_tlsServer->port() : m_plainPort);
    if (backend >= 0) {
        switchPump(client, backend, m_stopping);
        ::close(backend);
    }
    ::close(client);
}

} // namespace tavoro::fakes

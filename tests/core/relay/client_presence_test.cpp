/*
 * Checks client departure over real TCP connections on the loopback address, with both ends held
 * by the test process. The connection fixture supplies the ports, and a lookup by local port, peer
 * address and peer port has to return the matching descriptor. A presence object built from the
 * same three values is then queried while the client stays idle, writes and finally closes.
 */
#include "core/relay/client_presence.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace tavoro::relay;

namespace {

struct Connection {
    int listener{-1};
    int client{-1};
    int served{-1};
    int serverPort{0};
    int clientPort{0};

    // Port 0 lets the kernel pick a free port, so getsockname has to run before serverPort is
    // known and before connect reuses the address. One thread is enough because the backlog
    // completes the handshake before accept is called.
    Connection()
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        listen(listener, 1);
        getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
        serverPort = ntohs(address.sin_port);
        client = socket(AF_INET, SOCK_STREAM, 0);
        connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        served = accept(listener, nullptr, nullptr);
        sockaddr_in mine{};
        length = sizeof(mine);
        getsockname(client, reinterpret_cast<sockaddr *>(&mine), &length);
        clientPort = ntohs(mine.sin_port);
    }
    ~Connection()
    {
        for (int fd : {listener, client, served})
            if (fd >= 0)
                close(fd);
    }
    // Leaves -1 behind so the destructor does not close the same number again, which could by then
    // belong to another descriptor.
    void closeClient() { close(std::exchange(client, -1)); }
};

bool goneWithin(ClientPresence &presence, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!presence.gone()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

TEST(ClientPresence, FindsTheServedSocketByItsEnds)
{
    Connection c;
    ASSERT_GE(c.served, 0);
    EXPECT_EQ(socketWithEnds(c.serverPort, "127.0.0.1", c.clientPort), c.served);
    // the client's own socket has the ends the other way round
    EXPECT_EQ(socketWithEnds(c.clientPort, "127.0.0.1", c.serverPort), c.client);
    EXPECT_FALSE(socketWithEnds(c.serverPort, "127.0.0.1", c.clientPort + 1));
}

TEST(ClientPresence, AClientIsGoneOnlyOnceItClosesItsSide)
{
    Connection c;
    ClientPresence presence(c.serverPort, "127.0.0.1", c.clientPort);
    EXPECT_FALSE(presence.gone());
    // bytes waiting to be read (a next request) are no departure
    ASSERT_EQ(write(c.client, "GET", 3), 3);
    // Gives the three bytes time to reach the served socket, so the next check really sees unread
    // data.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(presence.gone());
    c.closeClient();
    EXPECT_TRUE(goneWithin(presence, std::chrono::seconds(5)));
    EXPECT_TRUE(presence.gone()) << "stays gone";
}

TEST(ClientPresence, AConnectionThatCannotBeFoundIsNeverGone)
{
    ClientPresence presence(1, "127.0.0.1", 2);
    EXPECT_FALSE(presence.gone());
}

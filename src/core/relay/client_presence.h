// Whether the client of a request being handled still holds its connection. The HTTP library
// tells a handler nothing of a client that has gone, so the connection's socket is found once
// by its two addresses (while the handler runs the server keeps it open, so the number cannot
// be reused) and then asked, without reading from it, whether the other side has closed.
#pragma once

#include <optional>
#include <string>

namespace httplib {
struct Request;
} // namespace httplib

namespace tavoro::relay {

class ClientPresence {
public:
    ClientPresence(int localPort, std::string remoteAddress, int remotePort);
    // The request's own end is the server's port (this HTTP library does not fill it in).
    static ClientPresence of(const httplib::Request &req, int serverPort);

    // True once the client has closed or reset its side; false while it is there or unknown.
    bool gone();

private:
    int m_localPort;
    std::string m_remoteAddress;
    int m_remotePort;
    bool m_searched{false};
    std::optional<int> m_socket;
    bool m_gone{false};
};

// The open socket of this process on this local port whose other end is this one, if any (Linux).
std::optional<int> socketWithEnds(int localPort, const std::string &remoteAddress, int remotePort);

} // namespace tavoro::relay

/*
 * Tells whether a request's client has hung up by matching the process's open sockets against the
 * connection's two ends, then polling the match. The descriptor search runs on the first call to
 * gone() and its result is kept, found or not. Later calls only poll that descriptor, and once a
 * hang-up is seen they answer from the stored flag.
 */
#include "core/relay/client_presence.h"

#include <httplib.h>

#include <dirent.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>

namespace tavoro::relay {

namespace {

// As the HTTP library writes an end: the numeric host and the port.
std::optional<std::pair<std::string, int>> endOf(int fd, bool peer)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int r = peer ? getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length)
                       : getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    if (r != 0 || (address.ss_family != AF_INET && address.ss_family != AF_INET6))
        return std::nullopt;
    char host[NI_MAXHOST];
    char port[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<sockaddr *>(&address), length, host, sizeof(host), port, sizeof(port),
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return std::nullopt;
    return std::pair<std::string, int>(host, std::atoi(port));
}

} // namespace

std::optional<int> socketWithEnds(int localPort, const std::string &remoteAddress, int remotePort)
{
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return std::nullopt;
    std::optional<int> found;
    // The entries "." and ".." fail the number check, and the descriptor that reads this directory
    // fails S_ISSOCK.
    while (const dirent *entry = readdir(dir)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        struct stat info {};
        if (end == entry->d_name || *end != '\0' || fstat(int(fd), &info) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        // A listening socket has no peer, so getpeername fails on it and it is passed over even
        // though its local port matches.
        const auto remote = endOf(int(fd), true);
        if (!remote || remote->second != remotePort || remote->first != remoteAddress)
            continue;
        const auto local = endOf(int(fd), false);
        if (local && local->second == localPort) {
            found = int(fd);
            break;
        }
    }
    closedir(dir);
    return found;
}

ClientPresence::ClientPresence(int localPort, std::string remoteAddress, int remotePort)
    : m_localPort(localPort)
    , m_remoteAddress(std::move(remoteAddress))
    , m_remotePort(remotePort)
{
}

ClientPresence ClientPresence::of(const httplib::Request &req, int serverPort)
{
    return ClientPresence(serverPort, req.remote_addr, req.remote_port);
}

bool ClientPresence::gone()
{
    if (m_gone)
        return true;
    // looked up only once a request has to wait: most are answered from built segments
    if (!std::exchange(m_searched, true))
        m_socket = socketWithEnds(m_localPort, m_remoteAddress, m_remotePort);
    if (!m_socket)
        return false;
    // The zero timeout makes poll return at once. POLLHUP and POLLERR are reported without being
    // asked for, but POLLRDHUP has to be requested.
    pollfd p{*m_socket, POLLRDHUP, 0};
    if (poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
        m_gone = true;
    return m_gone;
}

} // namespace tavoro::relay

#include "core/relay/local_serving.h"

#include <QNetworkInterface>

#include <httplib.h>

#include <sys/socket.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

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

namespace {

// Threads started as connections need them, up to a limit, instead of all of them at once: each
// thread costs a stack and an allocator arena, and a relay mostly serves one television.
class GrowingThreadPool : public httplib::TaskQueue {
public:
    explicit GrowingThreadPool(size_t limit) : m_limit(std::max<size_t>(limit, 1)) {}
    ~GrowingThreadPool() override { shutdown(); }

    void enqueue(std::function<void()> fn) override
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(fn));
        if (m_jobs.size() > m_idle && m_threads.size() < m_limit)
            m_threads.emplace_back([this] { work(); });
        m_changed.notify_one();
    }

    void shutdown() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_shutdown = true;
            m_changed.notify_all();
        }
        for (std::thread &t : m_threads)
            if (t.joinable())
                t.join();
    }

    size_t threads()
    {
        std::lock_guard lock(m_mutex);
        return m_threads.size();
    }

private:
    void work()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            ++m_idle;
            m_changed.wait(lock, [this] { return m_shutdown || !m_jobs.empty(); });
            --m_idle;
            if (m_jobs.empty())
                return;
            std::function<void()> fn = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            fn();
            lock.lock();
        }
    }

    const size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle{0};
    bool m_shutdown{false};
};

} // namespace

std::unique_ptr<LocalHttpServer> LocalHttpServer::start(const QHostAddress &address, Handler handler, int threads)
{
    std::unique_ptr<LocalHttpServer> server(new LocalHttpServer);
    server->m_server = std::make_unique<httplib::Server>();
    server->m_server->new_task_queue = [threads] { return new GrowingThreadPool(size_t(threads)); };
    // an idle kept-alive connection holds a thread: a television asks again within a second or
    // opens a new connection
    server->m_server->set_keep_alive_timeout(1);
    server->m_server->Get(".*", [handler](const httplib::Request &req, httplib::Response &res) { handler(req, res); });
    auto listening = std::make_shared<int>(-1);
    server->m_server->set_socket_options([listening](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        *listening = sock;
    });
    server->m_address = address;
    server->m_port = server->m_server->bind_to_any_port(address.toString().toStdString());
    if (server->m_port <= 0)
        return nullptr;
    // the library listens with a backlog of 5, which drops a burst of connections (a television
    // opening several, or many viewers at once); listening again only raises it
    if (*listening >= 0)
        ::listen(*listening, kListenBacklog);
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

// Stream relay. Repackaging a Matroska film (H.264 + AAC, made by FFmpeg here) into fMP4 HLS
// segments on one core, from a local file: aim at least 20x real time ("x_realtime") with the
// peak memory above the start ("peak_mb") under 64 MB whatever the film's length. Set
// TAVORO_RELAY_BENCH_LOOPS to repeat the one-minute source (about 35 MB a minute; 60 loops
// make a 2 GB film). Then 200 loopback clients at once against one relay: every one is
// refused without the token and served with it ("failures" 0), memory bounded ("peak_mb").
// Then 200 viewers watching one relayed recording for a minute (TAVORO_RELAY_BENCH_SECONDS),
// against a fast provider and one that takes 1.5 s to answer each request: aim at 0 "failures",
// "p99_segment_ms" within a segment's 6 s, "peak_mb" under 150 and "fetches_per_segment"
// (provider requests per segment the viewers were served) near what one viewer's segment takes.
// Last, viewers who leave a provider that stopped answering, and the viewer who comes next.
#include "core/relay/cast_relay.h"
#include "core/relay/mkv_hls_repackager.h"
#include "core/relay/relay_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace tavoro::relay;

namespace {

// glibc gives each of the hundreds of threads here its own arena and keeps what they freed;
// a few arenas make the peak show what the relay holds rather than what the allocator caches.
const bool kFewArenas = (mallopt(M_ARENA_MAX, 4), true);

QTemporaryDir &benchDir()
{
    static QTemporaryDir dir;
    return dir;
}

bool runFfmpeg(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

// One minute of 720p H.264 at about 4 Mbit/s with AAC, looped by stream copy.
QString benchFilm(int loops)
{
    const QString minute = benchDir().filePath("minute.mkv");
    if (!QFileInfo::exists(minute))
        runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=60", "-f", "lavfi", "-i", "sine=duration=60:sample_rate=48000",
                   "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "4M", "-g", "50", "-c:a", "aac", "-ac", "2", minute});
    const QString film = benchDir().filePath(QStringLiteral("film%1.mkv").arg(loops));
    if (!QFileInfo::exists(film))
        runFfmpeg({"-stream_loop", QString::number(loops - 1), "-i", minute, "-c", "copy", film});
    return film;
}

QString benchTs()
{
    const QString ts = benchDir().filePath("rec.ts");
    if (!QFileInfo::exists(ts))
        runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=30", "-f", "lavfi", "-i", "sine=duration=30", "-c:v", "libx264",
                   "-preset", "ultrafast", "-g", "25", "-c:a", "aac", "-f", "mpegts", ts});
    return ts;
}

long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// Forgets the peak so far (Linux): the next VmHWM reading is the peak from here on.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_RepackageMatroskaFilm(benchmark::State &state)
{
    const int loops = qEnvironmentVariableIsSet("TAVORO_RELAY_BENCH_LOOPS") ? qEnvironmentVariableIntValue("TAVORO_RELAY_BENCH_LOOPS") : 5;
    const QString film = benchFilm(loops);
    if (film.isEmpty() || !QFileInfo::exists(film)) {
        state.SkipWithError("ffmpeg could not make the film");
        return;
    }
    double mediaSeconds = 0;
    qint64 bytes = 0;
    long peakKb = 0;
    for (auto _ : state) {
        const long before = statusKb("VmRSS:");
        resetPeak();
        RelayFileSource source(film);
        CastRelayMkvHls hls(source);
        if (hls.ensureProbe() != MkvHlsSupport::supported) {
            state.SkipWithError("the film is not repackageable");
            return;
        }
        benchmark::DoNotOptimize(hls.initSegment());
        for (int i = 0; i < hls.plan().size(); ++i) {
            const auto segment = hls.segment(i);
            bytes += segment ? segment->size() : 0;
        }
        mediaSeconds += double(hls.durationNs()) / 1e9;
        peakKb = std::max(peakKb, statusKb("VmHWM:") - before);
    }
    state.counters["x_realtime"] = benchmark::Counter(mediaSeconds, benchmark::Counter::kIsRate);
    state.counters["film_mb"] = double(QFileInfo(film).size()) / (1024 * 1024);
    state.counters["peak_mb"] = double(peakKb) / 1024;
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RepackageMatroskaFilm)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Ranged file answers from disk, as a provider would send them.
class FileHost {
public:
    explicit FileHost(const QString &path, std::chrono::milliseconds delay = {}) : m_delayMs(int(delay.count()))
    {
        m_server.new_task_queue = [] { return new httplib::ThreadPool(256); };
        m_server.Get("/rec.ts", [this, path](const httplib::Request &req, httplib::Response &res) {
            ++m_requests;
            std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs.load()));
            const qint64 size = QFileInfo(path).size();
            qint64 first = 0, last = size - 1;
            if (req.has_header("Range")) {
                const auto range = parseByteRange(QByteArray::fromStdString(req.get_header_value("Range")));
                if (!range || range->first >= size) {
                    res.status = 416;
                    return;
                }
                first = range->first;
                last = std::min<qint64>(range->second.value_or(size - 1), size - 1);
                res.status = 206;
                res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
            }
            auto file = std::make_shared<QFile>(path);
            file->open(QIODevice::ReadOnly);
            file->seek(first);
            res.set_content_provider(size_t(last - first + 1), "video/mp2t", [file](size_t, size_t length, httplib::DataSink &sink) {
                const QByteArray chunk = file->read(qint64(std::min<size_t>(length, 65536)));
                return !chunk.isEmpty() && sink.write(chunk.constData(), size_t(chunk.size()));
            });
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FileHost()
    {
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    int requests() const { return m_requests.load(); }
    void setDelay(std::chrono::milliseconds delay) { m_delayMs = int(delay.count()); }

private:
    std::atomic<int> m_requests{0};
    std::atomic<int> m_delayMs{0};
    httplib::Server m_server;
    std::thread m_thread;
    int m_port{0};
};

// A relay on this machine for a host's recording, once it has read it as a transport stream.
struct HostedRelay {
    explicit HostedRelay(std::chrono::milliseconds delay = {}) : host(benchTs(), delay)
    {
        CastRelayOptions options;
        options.bindAddress = QHostAddress(QHostAddress::LocalHost);
        relay = CastRelay::start(QUrl(QStringLiteral("http://127.0.0.1:%1/rec.ts").arg(host.port())), options);
        if (relay && !relay->isTransportStream())
            relay.reset();
        if (relay) {
            base = QUrl(relay->baseUrl());
            prefix = base.path().toStdString();
        }
    }
    FileHost host;
    std::unique_ptr<CastRelay> relay;
    QUrl base;
    std::string prefix;
};

void BM_RelayTwoHundredClients(benchmark::State &state)
{
    HostedRelay hosted;
    if (!hosted.relay) {
        state.SkipWithError("relay did not start");
        return;
    }
    CastRelay *relay = hosted.relay.get();
    const QUrl &base = hosted.base;
    const std::string &prefix = hosted.prefix;
    const int clients = int(state.range(0));
    std::atomic<int> failures{0}, refused{0};
    long peakKb = 0;
    for (auto _ : state) {
        const long before = statusKb("VmRSS:");
        resetPeak();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", base.port());
                client.set_read_timeout(60, 0);
                // bodies are counted, not kept: the peak is the relay's, not the clients'
                const auto fetch = [&](const std::string &path, const httplib::Headers &headers, size_t *received) {
                    return client.Get(path, headers, [received](const char *, size_t n) {
                        *received += n;
                        return true;
                    });
                };
                size_t ignored = 0, segmentBytes = 0, rangeBytes = 0;
                const auto bare = fetch("/tavoro-cast/seg.ts?i=0", {}, &ignored);
                if (bare && bare->status == 404)
                    ++refused;
                const auto playlist = fetch(prefix + "/hls.m3u8", {}, &ignored);
                const auto segment = fetch(prefix + "/seg.ts?i=" + std::to_string(c % 4), {}, &segmentBytes);
                const auto range = fetch(prefix + "/vod.mp4", {{"Range", "bytes=" + std::to_string(c * 1000) + "-" + std::to_string(c * 1000 + 262143)}},
                                         &rangeBytes);
                if (!playlist || playlist->status != 200 || !segment || segment->status != 200 || segmentBytes == 0 || !range
                    || range->status != 206 || rangeBytes != 262144)
                    ++failures;
            });
        }
        for (std::thread &t : threads)
            t.join();
        peakKb = std::max(peakKb, statusKb("VmHWM:") - before);
    }
    state.counters["failures"] = failures.load();
    state.counters["refused_without_token"] = refused.load();
    state.counters["peak_mb"] = double(peakKb) / 1024;
    relay->stop();
}
BENCHMARK(BM_RelayTwoHundredClients)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RelayViewersForAMinute(benchmark::State &state)
{
    HostedRelay hosted(std::chrono::milliseconds(state.range(1)));
    if (!hosted.relay) {
        state.SkipWithError("relay did not start");
        return;
    }
    FileHost &host = hosted.host;
    CastRelay *relay = hosted.relay.get();
    const QUrl &base = hosted.base;
    const std::string &prefix = hosted.prefix;
    const int viewers = int(state.range(0));
    const int seconds = qEnvironmentVariableIsSet("TAVORO_RELAY_BENCH_SECONDS") ? qEnvironmentVariableIntValue("TAVORO_RELAY_BENCH_SECONDS") : 60;
    std::atomic<int> failures{0}, segmentCount{0}, listed{1};
    std::mutex latencyMutex;
    std::vector<double> latencies;
    long peakKb = 0;
    int fetches = 0;
    for (auto _ : state) {
        const int requestsBefore = host.requests();
        const long before = statusKb("VmRSS:");
        resetPeak();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::vector<std::thread> threads;
        for (int v = 0; v < viewers; ++v) {
            threads.emplace_back([&, v] {
                // viewers join over the first five seconds, each at its own place in the film
                std::this_thread::sleep_for(std::chrono::milliseconds(v * 5000 / std::max(viewers, 1)));
                httplib::Client client("127.0.0.1", base.port());
                client.set_read_timeout(60, 0);
                const auto playlist = client.Get(prefix + "/hls.m3u8");
                if (!playlist || playlist->status != 200) {
                    ++failures;
                    return;
                }
                int count = 0;
                for (size_t at = playlist->body.find("seg.ts?i="); at != std::string::npos; at = playlist->body.find("seg.ts?i=", at + 1))
                    ++count;
                listed = count;
                if (count == 0) {
                    ++failures;
                    return;
                }
                for (int k = 0; std::chrono::steady_clock::now() < until; ++k) {
                    const auto started = std::chrono::steady_clock::now();
                    size_t received = 0;
                    const auto segment = client.Get(prefix + "/seg.ts?i=" + std::to_string((v + k) % count), [&received](const char *, size_t n) {
                        received += n;
                        return true;
                    });
                    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                    if (!segment || segment->status != 200 || received == 0)
                        ++failures;
                    ++segmentCount;
                    {
                        std::lock_guard lock(latencyMutex);
                        latencies.push_back(ms);
                    }
                    // a television plays a segment before it asks for the one after next
                    std::this_thread::sleep_until(started + std::chrono::seconds(3));
                }
            });
        }
        for (std::thread &t : threads)
            t.join();
        peakKb = std::max(peakKb, statusKb("VmHWM:") - before);
        fetches += host.requests() - requestsBefore;
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) { return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, size_t(q * double(latencies.size())))]; };
    state.counters["failures"] = failures.load();
    state.counters["segments_served"] = segmentCount.load();
    state.counters["p50_segment_ms"] = at(0.50);
    state.counters["p99_segment_ms"] = at(0.99);
    state.counters["peak_mb"] = double(peakKb) / 1024;
    state.counters["upstream_requests"] = fetches;
    state.counters["fetches_per_segment"] = double(fetches) / std::max(1, listed.load());
    relay->stop();
}
BENCHMARK(BM_RelayViewersForAMinute)
    ->ArgNames({"viewers", "provider_delay_ms"})
    ->Args({200, 0})
    ->Args({200, 1500})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// Viewers who ask for segments from a provider that has stopped answering and leave after a
// second: the viewer who comes next is served as soon as the provider answers again
// ("next_viewer_ms", aim under a second), as builds no one waits for stop.
void BM_RelayViewersWhoLeave(benchmark::State &state)
{
    HostedRelay hosted;
    if (!hosted.relay) {
        state.SkipWithError("relay did not start");
        return;
    }
    FileHost &host = hosted.host;
    CastRelay *relay = hosted.relay.get();
    const QUrl &base = hosted.base;
    const std::string &prefix = hosted.prefix;
    const int viewers = int(state.range(0));
    double nextMs = 0;
    int abandonedRequests = 0;
    for (auto _ : state) {
        host.setDelay(std::chrono::seconds(10));
        const int before = host.requests();
        std::vector<std::thread> threads;
        for (int v = 0; v < viewers; ++v)
            threads.emplace_back([&, v] {
                httplib::Client client("127.0.0.1", base.port());
                client.set_read_timeout(1, 0);
                client.Get(prefix + "/seg.ts?i=" + std::to_string(1 + v % 8));
            });
        for (std::thread &t : threads)
            t.join();
        abandonedRequests = host.requests() - before;
        host.setDelay({});
        const auto started = std::chrono::steady_clock::now();
        httplib::Client next("127.0.0.1", base.port());
        next.set_read_timeout(60, 0);
        const auto answer = next.Get(prefix + "/seg.ts?i=0");
        nextMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (!answer || answer->status != 200)
            state.SkipWithError("the next viewer was not served");
    }
    state.counters["next_viewer_ms"] = nextMs;
    state.counters["upstream_requests_of_those_who_left"] = abandonedRequests;
    relay->stop();
}
BENCHMARK(BM_RelayViewersWhoLeave)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

/*
 * Turns a crash into a file in the spool folder. A fatal signal leaves a plain-text dump built
 * from raw writes and fixed buffers, while std::terminate, which runs outside a signal handler,
 * stores a filtered JSON event directly. A later start parses the dumps into events through the
 * same filter and write path, and pendingReports lists the resulting JSON files. The two handlers
 * share static path buffers, which installHandlers must fill before it registers them, and one
 * flag that lets only the first of them write.
 */
#include "crash_spool.h"

#include "crash_route_slot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <typeinfo>
#include <unistd.h>

namespace tavoro {

namespace {

// Counts the terminating NUL, so a published route keeps at most 511 bytes.
constexpr std::size_t kRouteCapacity = 512;
constexpr int kMaxSignalFrames = 64;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Two route buffers: writers fill the idle one and then flip the index.
char g_routes[2][kRouteCapacity];
// Names the buffer that readers copy from; it is stored only after the other buffer is filled and
// terminated.
std::atomic<int> g_routeIndex{0};

char g_dumpPath[4096];
char g_spoolFolder[4096];
// One crash gives one report: onTerminate sets this and then aborts, and the SIGABRT that follows
// finds it set and writes no dump.
std::atomic<bool> g_reportWritten{false};

void writeAll(int fd, const char *text, std::size_t size)
{
    // write() may take only part of the text, so the rest is offered again; an error ends the loop
    // and leaves the dump cut short.
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0)
            return;
        text += n;
        size -= std::size_t(n);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, std::strlen(text));
}

// Formats without printf, which is not async-signal-safe. Digits fill the buffer from its end: for
// -15 they land in slots 23 and 22, the sign in 21, and the last three bytes are written.
void writeNumber(int fd, long value)
{
    char digits[24];
    int i = sizeof digits;
    const bool negative = value < 0;
    // Negating as unsigned also covers the smallest long, whose positive value does not fit in a
    // long.
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[--i] = char('0' + v % 10);
        v /= 10;
    } while (v && i > 1);
    if (negative)
        digits[--i] = '-';
    writeAll(fd, digits + i, sizeof digits - std::size_t(i));
}

void onFatalSignal(int sig)
{
    if (!g_reportWritten.exchange(true)) {
        const int fd = ::open(g_dumpPath, O_CREAT | O_WRONLY | O_TRUNC, 0600);
        if (fd >= 0) {
            writeText(fd, "signal ");
            writeNumber(fd, sig);
            writeText(fd, "\nroute ");
            char route[kRouteCapacity];
            detail::copyRouteForSignals(route, sizeof route);
            writeText(fd, route);
            writeText(fd, "\ntime ");
            writeNumber(fd, long(::time(nullptr)));
            // Must stay the last header line, because the parser takes everything after it as
            // stack frames.
            writeText(fd, "\nframes\n");
            void *frames[kMaxSignalFrames];
            const int count = ::backtrace(frames, kMaxSignalFrames);
            ::backtrace_symbols_fd(frames, count, fd);
            ::close(fd);
        }
    }
    // the handler was reset on entry: this ends the process the way the signal would have
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

QString demangle(const char *name)
{
    int status = 0;
    // With a null buffer the result is allocated by malloc, hence the free below; a name that
    // cannot be demangled is returned unchanged.
    char *out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !out)
        return QString::fromUtf8(name);
    QString text = QString::fromUtf8(out);
    std::free(out);
    return text;
}

QList<CrashFrame> currentFrames()
{
    void *frames[kMaxSignalFrames];
    const int count = ::backtrace(frames, kMaxSignalFrames);
    char **symbols = ::backtrace_symbols(frames, count);
    QList<QByteArray> lines;
    for (int i = 0; symbols && i < count; ++i)
        lines.append(QByteArray(symbols[i]));
    // backtrace_symbols returns a single block holding the strings too, so only the array is
    // freed, after the lines were copied.
    std::free(symbols);
    return framesFromBacktraceSymbols(lines);
}

void onTerminate()
{
    CrashEvent event;
    event.eventId = newCrashEventId();
    event.timestampSecs = QDateTime::currentSecsSinceEpoch();
    event.level = QStringLiteral("fatal");
    CrashException exception{QStringLiteral("std::terminate"), QStringLiteral("terminate called without an exception"), {}};
    // Null when std::terminate was reached without an active exception; the default text set above
    // then stays.
    if (const std::exception_ptr current = std::current_exception()) {
        event.error = current;
        if (const std::type_info *type = abi::__cxa_current_exception_type())
            exception.type = demangle(type->name());
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            exception.value = QString::fromUtf8(e.what());
        } catch (...) {
            exception.value = QStringLiteral("uncaught exception");
        }
    }
    exception.frames = currentFrames();
    event.exceptions.append(exception);
    if (!g_reportWritten.exchange(true))
        CrashSpool(QString::fromUtf8(g_spoolFolder)).store(event);
    std::abort();
}

} // namespace

namespace detail {

// Fills the buffer that is not being read and then switches to it. A route of 600 bytes is cut to
// its first 511.
void publishRouteForSignals(const QByteArray &route)
{
    const int next = 1 - g_routeIndex.load();
    const std::size_t n = std::min<std::size_t>(std::size_t(route.size()), kRouteCapacity - 1);
    std::memcpy(g_routes[next], route.constData(), n);
    g_routes[next][n] = '\0';
    g_routeIndex.store(next);
}

// The capacity must be at least 1, since the NUL is written in every case. The returned length
// leaves the NUL out.
std::size_t copyRouteForSignals(char *out, std::size_t capacity)
{
    const char *src = g_routes[g_routeIndex.load()];
    std::size_t n = 0;
    while (n + 1 < capacity && n < kRouteCapacity && src[n] != '\0') {
        out[n] = src[n];
        ++n;
    }
    out[n] = '\0';
    return n;
}

} // namespace detail

QList<CrashFrame> framesFromBacktraceSymbols(const QList<QByteArray> &lines)
{
    // "/usr/lib/libApp.so(_ZN6tavoro3fooEv+0x1f) [0x7f00]" or "./bin(+0x1234) [0x55]"
    static const QRegularExpression re(QStringLiteral(R"(^([^(\s]*)(?:\(([^)+]*)(?:\+(0x[0-9a-fA-F]+))?\))?\s*\[(0x[0-9a-fA-F]+)\])"));
    QList<CrashFrame> frames;
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        CrashFrame frame;
        const auto m = re.match(line);
        if (m.hasMatch()) {
            // The first sample above gives package "libApp.so" and function "tavoro::foo()"; the
            // second has no symbol, so its function is the address "0x55".
            frame.package = QFileInfo(m.captured(1)).fileName();
            const QString symbol = m.captured(2);
            frame.function = symbol.isEmpty() ? m.captured(4) : demangle(symbol.toUtf8().constData());
        } else {
            frame.function = line;
        }
        frames.prepend(frame);
    }
    return frames;
}

// Accepts an incomplete dump: a missing header leaves its field at the default, and a missing time
// is filled in later by write().
CrashEvent crashEventFromSignalDump(const QByteArray &dump)
{
    CrashEvent event;
    event.level = QStringLiteral("fatal");
    int sig = 0;
    QList<QByteArray> frameLines;
    bool inFrames = false;
    for (const QByteArray &line : dump.split('\n')) {
        if (inFrames) {
            frameLines.append(line);
        } else if (line.startsWith("signal ")) {
            sig = line.mid(7).trimmed().toInt();
        } else if (line.startsWith("route ")) {
            const QString route = QString::fromUtf8(line.mid(6)).trimmed();
            if (!route.isEmpty()) {
                event.transaction = route;
                event.tags.insert(QStringLiteral("route"), route);
            }
        } else if (line.startsWith("time ")) {
            event.timestampSecs = line.mid(5).trimmed().toLongLong();
        } else if (line.trimmed() == "frames") {
            inFrames = true;
        }
    }
    const char *name = sig == SIGSEGV ? "SIGSEGV" : sig == SIGBUS ? "SIGBUS" : sig == SIGFPE ? "SIGFPE" : sig == SIGILL ? "SIGILL"
                       : sig == SIGABRT ? "SIGABRT" : "signal";
    // Returns null for a number it does not know. For signal 11 on Linux the exception reads
    // "SIGSEGV" with "Segmentation fault (signal 11)".
    const char *description = sigdescr_np(sig);
    event.exceptions.append({QString::fromLatin1(name),
                             QStringLiteral("%1 (signal %2)").arg(QString::fromUtf8(description ? description : "fatal signal")).arg(sig),
                             framesFromBacktraceSymbols(frameLines)});
    return event;
}

void CrashSpool::installHandlers() const
{
    QDir().mkpath(m_folder);
    const QByteArray folder = QFile::encodeName(m_folder);
    // The process id keeps two running instances from overwriting each other's dump. The path is
    // built here because the handler may not allocate.
    const QByteArray dump = QFile::encodeName(QDir(m_folder).filePath(QStringLiteral("fatal-%1.dump").arg(::getpid())));
    std::snprintf(g_spoolFolder, sizeof g_spoolFolder, "%s", folder.constData());
    std::snprintf(g_dumpPath, sizeof g_dumpPath, "%s", dump.constData());
    // backtrace() loads its unwinder on first use; do it now, not inside a signal handler
    void *warm[2];
    ::backtrace(warm, 2);

    // A stack overflow leaves no room for the handler on the normal stack, so SA_ONSTACK moves it
    // here; the memory is static because it must stay valid after this method returns.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_handler = &onFatalSignal;
    // SA_RESETHAND restores the default action on entry, so the same signal raised again does not
    // re-enter the handler.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int sig : kFatalSignals)
        ::sigaction(sig, &action, nullptr);
    std::set_terminate(&onTerminate);
}

bool CrashSpool::store(const CrashEvent &event) const
{
    return write(beforeSendCrashEvent(event));
}

bool CrashSpool::write(const std::optional<CrashEvent> &filtered) const
{
    if (!filtered)
        return false;
    CrashEvent out = *filtered;
    if (out.eventId.isEmpty())
        out.eventId = newCrashEventId();
    if (out.timestampSecs == 0)
        out.timestampSecs = QDateTime::currentSecsSinceEpoch();
    QDir().mkpath(m_folder);
    // Padding the time to 12 digits makes name order equal time order, which pendingReports relies
    // on: 1700000000 gives "001700000000-<id>.json". QSaveFile puts the file under this name only
    // at commit, so a half-written report is never listed.
    QSaveFile file(QDir(m_folder).filePath(QStringLiteral("%1-%2.json").arg(out.timestampSecs, 12, 10, QLatin1Char('0')).arg(out.eventId)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(out.toJson()).toJson(QJsonDocument::Compact));
    return file.commit();
}

int CrashSpool::convertSignalDumps() const
{
    int converted = 0;
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList({QStringLiteral("fatal-*.dump")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        // A dump that cannot be opened stays in the folder and is tried again at the next
        // conversion.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray dump = file.readAll();
        file.close();
        CrashEvent event = crashEventFromSignalDump(dump);
        event.eventId = newCrashEventId();
        // the route of the run that crashed, never the one converting its dump
        if (write(beforeSendCrashEvent(event, event.tags.value(QStringLiteral("route")))))
            ++converted;
        // Runs whatever write() returned, so a dump whose event the filter dropped is not
        // converted again.
        QFile::remove(dir.filePath(name));
    }
    return converted;
}

QStringList CrashSpool::pendingReports() const
{
    const QDir dir(m_folder);
    QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Names are sorted oldest first, so with 23 files the first 3 are deleted.
    while (names.size() > kMaxReports)
        QFile::remove(dir.filePath(names.takeFirst()));
    QStringList paths;
    for (const QString &name : names)
        paths.append(dir.filePath(name));
    return paths;
}

} // namespace tavoro

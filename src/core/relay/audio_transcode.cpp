/*
 * Runs FFmpeg to copy a stream's video and re-encode its audio to AAC, and serves the resulting
 * HLS playlist and segments to a television from a local HTTP server. start() finds FFmpeg, makes
 * a temporary folder, opens the server, runs the process on its own thread and returns once the
 * playlist lists a segment; if a step fails it throws. The process thread and the request handlers
 * share one Private object, whose mutex guards the exit state and whose condition variable wakes
 * start(). Stopping ends the process first, then the server, then the folder.
 */
#include "core/relay/audio_transcode.h"

#include "core/relay/cast_relay.h"
#include "core/relay/local_serving.h"
#include "framework/scrubber.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace tavoro::relay {

namespace {

// Main options newer than FFmpeg 5.1, which exits at once on an option it does not know.
const QStringList kOptionalFlags{QStringLiteral("-readrate"), QStringLiteral("-readrate_initial_burst"),
                                 QStringLiteral("-readrate_catchup")};

bool fileAt(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

std::optional<QString> firstGlobMatch(const QString &pattern)
{
    const qsizetype star = pattern.indexOf(QLatin1Char('*'));
    if (star < 0)
        return std::nullopt;
    const QString prefix = pattern.left(star);
    const qsizetype separator = std::max(prefix.lastIndexOf(QLatin1Char('/')), prefix.lastIndexOf(QLatin1Char('\\')));
    if (separator <= 0)
        return std::nullopt;
    const QString folder = prefix.left(separator);
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    const QString suffix = pattern.mid(star + 1);
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(prefix) && path.endsWith(suffix))
            return path;
    }
    return std::nullopt;
}

} // namespace

QStringList ffmpegOptionalFlagsSupported(const QString &ffmpegPath)
{
    static std::mutex mutex;
    static std::map<QString, QStringList> known;
    // Held during the probe too, so a second caller waits for the answer instead of starting
    // FFmpeg again. The result is kept per path for the whole run, an empty one included.
    std::lock_guard lock(mutex);
    if (const auto it = known.find(ffmpegPath); it != known.end())
        return it->second;
    QProcess help;
    help.start(ffmpegPath, {QStringLiteral("-hide_banner"), QStringLiteral("-h"), QStringLiteral("long")});
    QStringList supported;
    const bool answered = help.waitForStarted(5000) && help.waitForFinished(10000);
    // A probe past its time limit is ended here and its output ignored, so no optional flag counts
    // as supported.
    if (!answered && help.state() != QProcess::NotRunning) {
        help.kill();
        help.waitForFinished(1000);
    }
    if (answered) {
        const QString text = QString::fromUtf8(help.readAllStandardOutput() + help.readAllStandardError());
        // The newline before and the space after tie the match to the option's own entry:
        // "-readrate" is not found in a line that begins with "-readrate_catchup".
        for (const QString &flag : kOptionalFlags)
            if (text.contains(QLatin1Char('\n') + flag + QLatin1Char(' ')))
                supported << flag;
    }
    known[ffmpegPath] = supported;
    return supported;
}

QStringList castTranscodeArguments(const QUrl &source, std::chrono::milliseconds startPosition, const QString &folder,
                                   const QStringList &supported)
{
    QStringList args{"-hide_banner", "-loglevel", "warning", "-nostdin", "-reconnect", "1", "-reconnect_streamed", "1",
                     "-reconnect_at_eof", "1", "-reconnect_delay_max", "4"};
    // Pacing holds reading near playback speed after a first burst. It matters because old
    // segments are deleted: a film read at full speed could lose segments before the television
    // asks for them.
    const std::pair<const char *, const char *> paced[] = {{"-readrate", "1"}, {"-readrate_initial_burst", "30"}, {"-readrate_catchup", "2"}};
    for (const auto &[flag, value] : paced)
        if (supported.contains(QLatin1String(flag)))
            args << QLatin1String(flag) << QLatin1String(value);
    // Placed before -i, so FFmpeg seeks in the input instead of decoding everything up to the
    // position. 90500 ms becomes "90.500".
    if (startPosition.count() > 0)
        args << "-ss" << QString::number(double(startPosition.count()) / 1000.0, 'f', 3);
    // the provider's address must not open local files or other protocols
    args << "-protocol_whitelist" << "http,https,tcp,tls,crypto";
    args << "-i" << source.toString(QUrl::FullyEncoded);
    // The question marks make each track optional, so a source lacking video or audio is still
    // accepted. Thirty entries of about 2 s keep roughly a minute in the playlist, more where the
    // copied video has keyframes further apart, and the delete threshold leaves older files for a
    // television that lags. With temp_file a segment gets its final name only when complete, which
    // lets handle() serve any file it finds.
    args << "-map" << "0:v:0?" << "-map" << "0:a:0?" << "-dn" << "-sn" << "-c:v" << "copy" << "-c:a" << "aac" << "-b:a" << "192k"
         << "-ac" << "2" << "-ar" << "48000" << "-max_muxing_queue_size" << "2048" << "-f" << "hls" << "-hls_time" << "2"
         << "-hls_list_size" << "30" << "-hls_delete_threshold" << "30" << "-hls_flags"
         << "delete_segments+omit_endlist+independent_segments+temp_file" << "-hls_segment_type" << "mpegts"
         << "-hls_segment_filename" << QDir(folder).filePath(QStringLiteral("segment_%05d.ts")) << QDir(folder).filePath(QStringLiteral("index.m3u8"));
    return args;
}

// The environment value wins, then the application folder, then the search path. A value that
// names no file is passed over, and the search goes on.
std::optional<QString> findFfmpeg(const QString &environmentValue, const QString &applicationDir)
{
    const QString fromEnvironment = environmentValue.trimmed();
    if (!fromEnvironment.isEmpty() && fileAt(fromEnvironment))
        return fromEnvironment;
    if (!applicationDir.isEmpty()) {
        for (const QString &candidate : {QDir(applicationDir).filePath("ffmpeg"), QDir(applicationDir).filePath("ffmpeg/bin/ffmpeg")}) {
            if (candidate.contains(QLatin1Char('*'))) {
                if (const auto match = firstGlobMatch(candidate))
                    return match;
            } else if (fileAt(candidate)) {
                return candidate;
            }
        }
    }
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (fileAt(onPath))
        return onPath;
    return std::nullopt;
}

// The process thread and the request handlers reach this object through a plain pointer, so
// shutDown() must have run before it is destroyed.
struct CastAudioTranscodeStream::Private {
    CastAudioTranscodeOptions options;
    QString token;
    QString url;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<LocalHttpServer> server;
    std::thread processThread;
    std::mutex mutex;
    std::condition_variable changed;
    // The start outcome is set once, in runProcess(). After a failed start exited stays false, so
    // a waiter has to look at startFailed as well.
    bool started{false};
    bool startFailed{false};
    bool exited{false};
    int exitCode{0};
    qint64 pid{0};
    // Atomic because the polling loops read it without taking the mutex.
    std::atomic<bool> stopping{false};

    // Called from the process thread as well as the request handlers, so options.log must cope
    // with calls from several threads. Lines go through the scrubber because FFmpeg's output can
    // quote the source address.
    void say(const QString &line) const
    {
        if (options.log)
            options.log(fw::scrubUrlsInText(line));
    }

    // A stop or a failing exit does not count, so a playlist cut short never gets the end marker.
    bool finishedWhole()
    {
        std::lock_guard lock(mutex);
        return exited && exitCode == 0 && !stopping;
    }

    bool running()
    {
        std::lock_guard lock(mutex);
        return !exited && !stopping;
    }

    // The number of a segment file's name ("segment_00042.ts"), none for another name.
    static std::optional<int> segmentNumber(const QString &name)
    {
        if (!name.startsWith(QLatin1String("segment_")) || !name.endsWith(QLatin1String(".ts")))
            return std::nullopt;
        bool ok = false;
        // The prefix has 8 characters and the ending 3: "segment_00042.ts" has 16, so mid(8, 5)
        // gives "00042" and the number is 42.
        const int n = name.mid(8, name.size() - 11).toInt(&ok);
        return ok && n >= 0 ? std::optional(n) : std::nullopt;
    }

    // Only the segment FFmpeg writes next is worth waiting for: one the playlist listed is
    // there or deleted, one further ahead is not coming soon, and none comes once it ended.
    bool mayStillAppear(const QString &name)
    {
        const auto wanted = segmentNumber(name);
        if (!wanted || !running())
            return false;
        QFile file(QDir(folder->path()).filePath(QStringLiteral("index.m3u8")));
        // With segments 6 and 7 listed, newest is 7 and only segment 8 is worth a wait. Without a
        // playlist it stays -1, so segment 0 qualifies.
        int newest = -1;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                newest = std::max(newest, segmentNumber(QString::fromUtf8(line.trimmed())).value_or(-1));
        return *wanted == newest + 1;
    }

    bool waitForFile(const QString &path, std::chrono::milliseconds limit, const QString &name)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until && !stopping) {
            if (QFileInfo(path).isFile())
                return true;
            // Other names, such as the playlist, are waited for up to the full limit.
            if (name.endsWith(QLatin1String(".ts")) && !mayStillAppear(name))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Looks once more, as FFmpeg may have finished and listed the segment between the two
        // checks above, which ends the loop although the file is there.
        return QFileInfo(path).isFile();
    }

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        // Set before any return, so error answers carry both headers too. A receiver that runs as
        // a web page may read from another origin only with the first; the second matters because
        // the playlist changes under one address.
        res.set_header("Access-Control-Allow-Origin", "*");
        res.set_header("Cache-Control", "no-store");
        // segments are split before decoding, so an encoded slash stays inside its segment
        QStringList segments;
        const QByteArray target = QByteArray::fromStdString(req.target).split('?').value(0);
        for (const QByteArray &raw : target.split('/'))
            if (!raw.isEmpty())
                segments << QUrl::fromPercentEncoding(raw);
        // The served form is the token, then a file name. A wrong token and a wrong shape get the
        // same answer.
        if (segments.size() != 2 || segments[0] != token) {
            res.status = 404;
            return;
        }
        const QString name = segments[1];
        // Checked after decoding: "%2F" has become a slash inside one part by now, and the name is
        // about to be joined to the folder path.
        if (name.contains(QLatin1String("..")) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
            res.status = 400;
            return;
        }
        const QString path = QDir(folder->path()).filePath(name);
        if (!waitForFile(path, name.endsWith(QLatin1String(".ts")) ? options.segmentWait : options.otherFileWait, name)) {
            say(QStringLiteral("HLS request 404: ") + name);
            res.status = 404;
            return;
        }
        say(QStringLiteral("HLS request 200: ") + name);
        std::string type;
        if (name.endsWith(QLatin1String(".m3u8")))
            type = "application/x-mpegURL; charset=utf-8";
        else if (name.endsWith(QLatin1String(".ts")))
            type = "video/mp2t";
        // Shared because the content provider below still reads the file after handle() has
        // returned.
        auto file = std::make_shared<QFile>(path);
        if (!file->open(QIODevice::ReadOnly)) {
            say(QStringLiteral("Could not serve Cast transcode file ") + name + QStringLiteral(": ") + file->errorString());
            res.status = 404;
            return;
        }
        res.status = 200;
        if (name == QLatin1String("index.m3u8") && finishedWhole()) {
            // FFmpeg leaves the end marker out so the television starts early; once the whole
            // input is written the presentation ends, or the television plays it as live for ever
            QByteArray text = file->readAll();
            if (!text.contains("#EXT-X-ENDLIST")) {
                if (!text.isEmpty() && !text.endsWith('\n'))
                    text += '\n';
                text += "#EXT-X-ENDLIST\n";
            }
            res.set_content(text.toStdString(), type);
            return;
        }
        // Called repeatedly, sending up to 64 KB each time; an empty read ends the answer.
        // Returning false drops the connection.
        res.set_chunked_content_provider(type, [file, this, name](size_t, httplib::DataSink &sink) {
            const QByteArray chunk = file->read(64 * 1024);
            if (chunk.isEmpty()) {
                sink.done();
                return true;
            }
            if (!sink.write(chunk.constData(), size_t(chunk.size()))) {
                say(QStringLiteral("Cast receiver dropped a connection: ") + name);
                return false;
            }
            return true;
        });
    }

    // Owns the process on its own thread: starts it, turns its output into log lines, ends it.
    void runProcess(const QString &ffmpeg, const QStringList &args)
    {
        // Created, used and destroyed on this thread, as QProcess requires. No event loop runs
        // here, so the waitFor calls do its work.
        QProcess process;
        process.start(ffmpeg, args);
        {
            std::lock_guard lock(mutex);
            started = process.waitForStarted(10000);
            startFailed = !started;
            pid = started ? process.processId() : 0;
            // Notified on success and on failure alike, as start() waits for either.
            changed.notify_all();
        }
        if (!started)
            return;
        QByteArray errBuffer, outBuffer;
        // Logs the complete lines and leaves the rest in the buffer for the next read. "a\nb" logs
        // "a" and keeps "b"; with flush "b" is logged as well.
        const auto drain = [this](QByteArray &buffer, const QByteArray &more, bool flush) {
            buffer += more;
            qsizetype nl;
            while ((nl = buffer.indexOf('\n')) >= 0 || (flush && !buffer.isEmpty())) {
                const QByteArray line = nl >= 0 ? buffer.left(nl) : buffer;
                buffer = nl >= 0 ? buffer.mid(nl + 1) : QByteArray();
                const QString text = QString::fromUtf8(line).remove(QLatin1Char('\r'));
                if (!text.trimmed().isEmpty())
                    say(QStringLiteral("ffmpeg: ") + text);
            }
        };
        while (!stopping) {
            // The time limit bounds how long a stop goes unnoticed. Both outputs are emptied
            // whatever it returns, since it waits on one channel only.
            process.waitForReadyRead(100);
            drain(errBuffer, process.readAllStandardError(), false);
            drain(outBuffer, process.readAllStandardOutput(), false);
            if (process.state() == QProcess::NotRunning)
                break;
        }
        // Still running here means a stop was asked for: FFmpeg gets 3 s to end by itself before
        // it is killed.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(1000);
            }
        }
        // Flushes too, so a last line without a newline, often the reason for a failure, reaches
        // the log.
        drain(errBuffer, process.readAllStandardError(), true);
        drain(outBuffer, process.readAllStandardOutput(), true);
        std::lock_guard lock(mutex);
        exited = true;
        // A crash is recorded as -1, so finishedWhole() cannot take it for a complete run.
        exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        changed.notify_all();
    }

    void shutDown()
    {
        // The order matters. The flag ends the process loop and the waits in the handlers; the
        // join makes sure FFmpeg no longer writes into the folder; the server goes before the
        // folder because handlers use its path. Each step checks what exists, so this also serves
        // a half-finished start and a second call.
        stopping = true;
        if (processThread.joinable())
            processThread.join();
        if (server)
            server->stop();
        server.reset();
        if (folder)
            folder->remove();
        folder.reset();
    }
};

CastAudioTranscodeStream::CastAudioTranscodeStream(std::unique_ptr<Private> p) : d(std::move(p)) {}

CastAudioTranscodeStream::~CastAudioTranscodeStream()
{
    stop();
}

QString CastAudioTranscodeStream::url() const { return d->url; }
QString CastAudioTranscodeStream::directory() const { return d->folder ? d->folder->path() : QString(); }
qint64 CastAudioTranscodeStream::processId() const { return d->pid; }

void CastAudioTranscodeStream::stop()
{
    if (d)
        d->shutDown();
}

// Blocks the caller until the stream can be played or has failed. The playlist timeout counts from
// the moment FFmpeg is running, so the probe and the process start come on top.
std::unique_ptr<CastAudioTranscodeStream> CastAudioTranscodeStream::start(CastAudioTranscodeOptions options)
{
    auto d = std::make_unique<Private>();
    d->options = std::move(options);
    const std::optional<QString> ffmpeg = d->options.ffmpegPath
        ? d->options.ffmpegPath
        : findFfmpeg(qEnvironmentVariable("FFMPEG_PATH"), QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
    if (!ffmpeg || !fileAt(*ffmpeg))
        throw CastAudioTranscodeException("FFmpeg was not found. Install FFmpeg or place ffmpeg.exe next to the app to enable Cast audio transcoding.");
    d->say(QStringLiteral("Using FFmpeg: ") + *ffmpeg);
    const auto address = d->options.bindAddress ? d->options.bindAddress : localAddressFacing(d->options.television);
    if (!address)
        throw CastAudioTranscodeException("No local IPv4 address is available for the TV to reach the transcode server.");
    d->token = randomUrlToken();
    d->folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("corvane_cast_hls_XXXXXX")));
    if (!d->folder->isValid())
        throw CastAudioTranscodeException("Could not create a folder for the Cast audio stream.");
    // Stays valid when d moves into the returned stream, since only the pointer moves and not the
    // object.
    Private *raw = d.get();
    // Opened before FFmpeg runs, because the address needs the port the server got.
    d->server = LocalHttpServer::start(*address, [raw](const httplib::Request &req, httplib::Response &res) { raw->handle(req, res); }, 16);
    if (!d->server) {
        d->shutDown();
        throw CastAudioTranscodeException("Could not open the Cast transcode server.");
    }
    d->url = QStringLiteral("http://%1:%2/%3/index.m3u8").arg(address->toString()).arg(d->server->port()).arg(d->token);
    d->say(QStringLiteral("Serving transcoded Cast HLS at ") + d->url);

    const QStringList args = castTranscodeArguments(d->options.source, d->options.startPosition, d->folder->path(),
                                                    ffmpegOptionalFlagsSupported(*ffmpeg));
    d->processThread = std::thread([raw, path = *ffmpeg, args] { raw->runProcess(path, args); });
    {
        std::unique_lock lock(d->mutex);
        // The condition is tested before sleeping, so a notification sent before this line is not
        // lost.
        d->changed.wait(lock, [&] { return d->started || d->startFailed; });
        if (d->startFailed) {
            lock.unlock();
            d->shutDown();
            throw CastAudioTranscodeException("FFmpeg could not be started.");
        }
    }
    d->say(QStringLiteral("Started FFmpeg audio transcode process pid=%1").arg(d->pid));

    const QString playlist = QDir(d->folder->path()).filePath(QStringLiteral("index.m3u8"));
    const auto until = std::chrono::steady_clock::now() + d->options.playlistTimeout;
    while (true) {
        QFile file(playlist);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            // Both marks together mean at least one segment is listed, so the television finds
            // something to play at its first request.
            if (text.contains("#EXTINF") && text.contains(".ts")) {
                d->say(QStringLiteral("FFmpeg HLS playlist is ready."));
                return std::unique_ptr<CastAudioTranscodeStream>(new CastAudioTranscodeStream(std::move(d)));
            }
        }
        std::unique_lock lock(d->mutex);
        // Looked at after the playlist, so a short input that FFmpeg has already finished still
        // counts as ready.
        if (d->exited) {
            const int code = d->exitCode;
            lock.unlock();
            d->shutDown();
            throw CastAudioTranscodeException(QStringLiteral("FFmpeg stopped before the Cast audio stream was ready (exit %1).").arg(code).toStdString());
        }
        if (std::chrono::steady_clock::now() >= until) {
            // shutDown() joins the process thread, which needs this mutex to record its exit; with
            // the lock still held the join would never return.
            lock.unlock();
            d->shutDown();
            throw CastAudioTranscodeException("FFmpeg did not produce a Cast audio stream in time.");
        }
        // Wakes at once when the process exits; otherwise the playlist is read again after 250 ms.
        d->changed.wait_for(lock, std::chrono::milliseconds(250));
    }
}

} // namespace tavoro::relay

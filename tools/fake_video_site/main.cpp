// tavoro_fake_video_site: serves the video site of trailers on 127.0.0.1 until interrupted: the
// player script and a player frame that plays a clip made once with ffmpeg, watch pages, search.
//   --port N         listen on N (default: a free port)
//   --media-dir DIR  where the clip is made and kept (default: a temporary folder)
// The first line on standard output is machine-readable:
//   TAVORO_FAKE_VIDEO_SITE url=http://127.0.0.1:<port> port=<port>
#include "fake_process.h"
#include "fake_tmdb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tavoro::fakes::catchStopSignals();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake video site on the loopback address"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."), QStringLiteral("port"),
                                  QStringLiteral("0"));
    const QCommandLineOption mediaDir(QStringLiteral("media-dir"), QStringLiteral("Folder of the generated clip."), QStringLiteral("dir"));
    parser.addOptions({port, mediaDir});
    parser.process(app);

    QTemporaryDir scratch;
    const QString folder = parser.isSet(mediaDir) ? parser.value(mediaDir) : scratch.path();
    QDir().mkpath(folder);
    QString clip = QDir(folder).filePath(QStringLiteral("trailer.webm"));
    if (!QFileInfo(clip).isFile() || QFileInfo(clip).size() == 0) {
        std::fprintf(stderr, "tavoro_fake_video_site: making the trailer clip with ffmpeg...\n");
        clip = tavoro::fakes::FakeVideoSite::makeTrailerClip(folder, 20);
        if (clip.isEmpty()) {
            std::fprintf(stderr, "tavoro_fake_video_site: ffmpeg could not make the trailer clip (is ffmpeg installed?)\n");
            return 1;
        }
    }
    QFile file(clip);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tavoro_fake_video_site: cannot read %s\n", qPrintable(clip));
        return 1;
    }

    tavoro::fakes::FakeServer::Options options;
    options.port = parser.value(port).toInt();
    std::unique_ptr<tavoro::fakes::FakeVideoSite> site;
    try {
        site = std::make_unique<tavoro::fakes::FakeVideoSite>(options);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tavoro_fake_video_site: %s\n", e.what());
        return 1;
    }
    site->setTrailerClip(file.readAll());
    std::printf("TAVORO_FAKE_VIDEO_SITE url=%s port=%d\n", qPrintable(site->baseUrl()), int(site->port()));
    std::fflush(stdout);

    return tavoro::fakes::serveUntilSignalled(app, *site);
}

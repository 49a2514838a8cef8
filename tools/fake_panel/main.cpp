// tavoro_fake_panel: serves the fake Xtream-Codes panel on 127.0.0.1 (a free port) until interrupted, with
// its sample catalogue (the demo's live channels with logos and a running guide), a real
// MPEG-TS clip for the channels (H.264 with two audio languages on two of them), an MP4 film for
// films and episodes and a Matroska one for their ".mkv" copies, made once with ffmpeg.
//   --media-dir DIR    where the clip and the film are made (kept for later runs; default: a temporary folder)
//   --username U, --password P   the panel account (default: the demo playlist's)
//   --family classic|xui         the answer shapes (default classic)
//   --port N           listen on N (default: a free port)
//   --films N          a library of N films with drawn posters (default 300; 0: the two sample films)
//   --shows N          a library of N shows with drawn covers and seasons of episodes (default 240; 0: the sample shows)
// The first line on standard output is machine-readable:
//   TAVORO_FAKE_PANEL url=http://127.0.0.1:<port> port=<port>
#include "fake_process.h"
#include "fake_xtream_panel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tavoro::fakes::catchStopSignals();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake Xtream-Codes panel on the loopback address"));
    parser.addHelpOption();
    const QCommandLineOption mediaDir(QStringLiteral("media-dir"), QStringLiteral("Folder of the generated clip."), QStringLiteral("dir"));
    const QCommandLineOption user(QStringLiteral("username"), QStringLiteral("Panel user name."), QStringLiteral("name"),
                                  QStringLiteral("anna.k"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Panel password."), QStringLiteral("password"),
                                      QStringLiteral("s3cret-pass"));
    const QCommandLineOption family(QStringLiteral("family"), QStringLiteral("classic or xui."), QStringLiteral("family"),
                                    QStringLiteral("classic"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."), QStringLiteral("port"),
                                  QStringLiteral("0"));
    const QCommandLineOption films(QStringLiteral("films"), QStringLiteral("Films in the library (0: the sample films)."),
                                   QStringLiteral("count"), QStringLiteral("300"));
    const QCommandLineOption shows(QStringLiteral("shows"), QStringLiteral("Shows in the library (0: the sample shows)."),
                                   QStringLiteral("count"), QStringLiteral("240"));
    parser.addOptions({mediaDir, user, password, family, port, films, shows});
    parser.process(app);

    QTemporaryDir scratch;
    const QString folder = parser.isSet(mediaDir) ? parser.value(mediaDir) : scratch.path();
    QDir().mkpath(folder);
    QString clip = QDir(folder).filePath(QStringLiteral("sample.ts"));
    if (!QFileInfo(clip).isFile() || QFileInfo(clip).size() == 0) {
        std::fprintf(stderr, "tavoro_fake_panel: making the sample clip with ffmpeg...\n");
        clip = tavoro::fakes::FakeXtreamPanel::makeSampleTransportStream(folder, 20);
        if (clip.isEmpty()) {
            std::fprintf(stderr, "tavoro_fake_panel: ffmpeg could not make the sample clip (is ffmpeg installed?)\n");
            return 1;
        }
    }

    // films and episodes come as providers serve them: MP4 with several audio and subtitle tracks
    QString film = QDir(folder).filePath(QStringLiteral("sample-film.mp4"));
    if (!QFileInfo(film).isFile() || QFileInfo(film).size() == 0) {
        std::fprintf(stderr, "tavoro_fake_panel: making the sample film with ffmpeg...\n");
        film = tavoro::fakes::FakeXtreamPanel::makeSampleFilm(folder, 30);
        if (film.isEmpty())
            std::fprintf(stderr, "tavoro_fake_panel: ffmpeg could not make the sample film: films play the clip\n");
    }

    // the high-definition copies of films in Matroska, and two channels with two audio languages
    QString matroska = QDir(folder).filePath(QStringLiteral("sample-film.mkv"));
    if (!QFileInfo(matroska).isFile() || QFileInfo(matroska).size() == 0) {
        std::fprintf(stderr, "tavoro_fake_panel: making the Matroska film with ffmpeg...\n");
        matroska = tavoro::fakes::FakeXtreamPanel::makeSampleFilm(folder, 30, QStringLiteral("mkv"));
    }
    QString bilingual = QDir(folder).filePath(QStringLiteral("sample-bilingual.ts"));
    if (!QFileInfo(bilingual).isFile() || QFileInfo(bilingual).size() == 0) {
        std::fprintf(stderr, "tavoro_fake_panel: making the two-language channel clip with ffmpeg...\n");
        bilingual = tavoro::fakes::FakeXtreamPanel::makeBilingualTransportStream(folder, 20);
    }

    tavoro::fakes::FakeServer::Options options;
    options.port = parser.value(port).toInt();
    std::unique_ptr<tavoro::fakes::FakeXtreamPanel> served;
    try {
        served = std::make_unique<tavoro::fakes::FakeXtreamPanel>(parser.value(family) == QLatin1String("xui")
                                                                      ? tavoro::fakes::FakeXtreamPanel::Family::xui
                                                                      : tavoro::fakes::FakeXtreamPanel::Family::classic,
                                                                  options);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tavoro_fake_panel: %s\n", e.what());
        return 1;
    }
    auto &panel = *served;
    panel.setAccount(parser.value(user), parser.value(password));
    panel.setMediaFile(clip);
    panel.setFilmMediaFile(film);
    panel.setFilmMatroskaFile(matroska);
    // France 2 and Arte, as their French and English (original version) audio
    panel.setBilingualLiveMediaFile(bilingual, {101, 1004});
    if (const int count = parser.value(films).toInt(); count > 0)
        panel.useFilmLibrary(count);
    if (const int count = parser.value(shows).toInt(); count > 0)
        panel.useShowLibrary(count);
    // the English entry of a show listed twice cannot be loaded: its French twin stands in
    if (parser.value(shows).toInt() > 4)
        panel.setSeriesInfoFailing({9003});
    panel.useDemoLiveCatalogue();
    panel.addDemoAdultCategory();
    std::printf("TAVORO_FAKE_PANEL url=%s port=%d\n", qPrintable(panel.baseUrl()), int(panel.port()));
    std::fflush(stdout);

    return tavoro::fakes::serveUntilSignalled(app, panel);
}

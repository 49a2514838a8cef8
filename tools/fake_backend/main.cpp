// tavoro_fake_backend: serves the fake account backend on 127.0.0.1 until interrupted.
//   --port N           listen on N (default: a free port)
//   --demo             seed the demo account (two profiles, a playlist, films part watched and
//                      favourites on the first)
//   --panel-url URL    the panel the demo playlist points at (default http://127.0.0.1:18081)
//   --panel-username U, --panel-password P   the panel account of the demo playlist
//   --release V        the published release (default: this build's version, so no update is offered)
//   --state-file F     keeps accounts, tokens and profiles in F across runs (loaded when present)
//   --log-requests     writes each request served to standard error: method, path, profile, status
//   --sports-images F  serves drawn crests and emblems over https on a port of their own, names
//                      them in the sports answers, and writes the certificate to trust to F
// The first line on standard output is machine-readable:
//   TAVORO_FAKE_BACKEND url=http://127.0.0.1:<port> port=<port>
// With --demo a second one names the account:
//   TAVORO_DEMO_ACCOUNT email=<e-mail> password=<password>
#include "fake_process.h"
#include "fake_tavoro_backend.h"
#include "fake_tls_identity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tavoro::fakes::catchStopSignals();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake TavoroTV account backend on the loopback address"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."), QStringLiteral("port"),
                                  QStringLiteral("0"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Seed the demo account."));
    const QCommandLineOption panelUrl(QStringLiteral("panel-url"), QStringLiteral("Panel of the demo playlist."), QStringLiteral("url"),
                                      QStringLiteral("http://127.0.0.1:18081"));
    const QCommandLineOption panelUser(QStringLiteral("panel-username"), QStringLiteral("Panel user name."), QStringLiteral("name"),
                                       QStringLiteral("anna.k"));
    const QCommandLineOption panelPassword(QStringLiteral("panel-password"), QStringLiteral("Panel password."),
                                           QStringLiteral("password"), QStringLiteral("s3cret-pass"));
    const QCommandLineOption release(QStringLiteral("release"), QStringLiteral("Published application version."), QStringLiteral("version"),
                                     QStringLiteral(TAVORO_VERSION));
    const QCommandLineOption stateFile(QStringLiteral("state-file"), QStringLiteral("File that keeps the state across runs."),
                                       QStringLiteral("file"));
    const QCommandLineOption logRequests(QStringLiteral("log-requests"), QStringLiteral("Write each request served to standard error."));
    const QCommandLineOption aiDailySearches(QStringLiteral("ai-daily-searches"),
                                             QStringLiteral("AI searches answered before the day's quota is over (0: no limit)."),
                                             QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption sportsImages(QStringLiteral("sports-images"),
                                          QStringLiteral("Serve crests and emblems over https; write the certificate to trust to this file."),
                                          QStringLiteral("file"));
    parser.addOptions({port, demo, panelUrl, panelUser, panelPassword, release, stateFile, logRequests, aiDailySearches, sportsImages});
    parser.process(app);

    tavoro::fakes::FakeServer::Options options;
    options.port = parser.value(port).toInt();
    std::unique_ptr<tavoro::fakes::FakeTavoroBackend> backend;
    try {
        backend = std::make_unique<tavoro::fakes::FakeTavoroBackend>(options);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tavoro_fake_backend: %s\n", e.what());
        return 1;
    }
    backend->setAppRelease(parser.value(release));
    backend->logServed = parser.isSet(logRequests);
    backend->setAiDailySearches(parser.value(aiDailySearches).toInt());
    if (parser.isSet(stateFile) && !backend->keepStateIn(parser.value(stateFile))) {
        std::fprintf(stderr, "tavoro_fake_backend: %s is not a state file\n", qPrintable(parser.value(stateFile)));
        return 1;
    }
    std::unique_ptr<tavoro::fakes::FakeServer> images;
    if (parser.isSet(sportsImages)) {
        QFile certificate(parser.value(sportsImages));
        const QByteArray pem = tavoro::fakes::fakeTlsCertificatePem();
        try {
            images = std::make_unique<tavoro::fakes::FakeServer>(tavoro::fakes::FakeServer::Options{.tls = true});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "tavoro_fake_backend: %s\n", e.what());
            return 1;
        }
        if (!certificate.open(QIODevice::WriteOnly) || certificate.write(pem) != pem.size()) {
            std::fprintf(stderr, "tavoro_fake_backend: cannot write %s\n", qPrintable(certificate.fileName()));
            return 1;
        }
        tavoro::fakes::fakeSportsImageRoutes(*images);
        backend->setSportsImageBase(images->baseUrl());
    }
    std::printf("TAVORO_FAKE_BACKEND url=%s port=%d\n", qPrintable(backend->baseUrl()), int(backend->port()));
    if (parser.isSet(demo)) {
        const auto account = backend->seedDemo(parser.value(panelUrl), parser.value(panelUser), parser.value(panelPassword), true);
        std::printf("TAVORO_DEMO_ACCOUNT email=%s password=%s\n", qPrintable(account.email), qPrintable(account.password));
    }
    std::fflush(stdout);

    return tavoro::fakes::serveUntilSignalled(app, *backend);
}

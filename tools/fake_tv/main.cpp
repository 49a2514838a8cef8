// tavoro_fake_tv: a television for the local demo stack on 127.0.0.1 until interrupted: a Google
// Cast receiver (TLS, the Default Media Receiver's namespaces) and a DIAL device that answers an
// SSDP search sent to its own address. Multicast does not reach the loopback address, so the app
// is told where to search (TAVORO_CAST_TARGETS, see cast_discovery.h).
//   --port N       the SSDP port (default: a free port)
//   --cast-port N  the Cast port (default: a free port)
//   --name TEXT    the television's friendly name
// The first line on standard output is machine-readable:
//   TAVORO_FAKE_TV url=udp://127.0.0.1:<ssdp port> port=<ssdp port> cast=<cast port>
#include "fake_cast_receiver.h"
#include "fake_process.h"
#include "fake_ssdp_device.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {
struct FakeTv {
    tavoro::fakes::FakeCastReceiver receiver;
    tavoro::fakes::FakeSsdpDevice dial;
    FakeTv(quint16 castPort, const QString &name, quint16 ssdpPort) : receiver(castPort), dial(name, ssdpPort)
    {
        receiver.clockRuns = true;
    }
    void stop() { receiver.dropConnections(); }
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tavoro::fakes::catchStopSignals();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake Cast television on the loopback address"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("SSDP port (0: any free port)."), QStringLiteral("port"),
                                  QStringLiteral("0"));
    const QCommandLineOption castPort(QStringLiteral("cast-port"), QStringLiteral("Cast port (0: any free port)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Friendly name."), QStringLiteral("name"),
                                  QStringLiteral("Demo TV"));
    parser.addOptions({port, castPort, name});
    parser.process(app);

    FakeTv tv(quint16(parser.value(castPort).toUInt()), parser.value(name), quint16(parser.value(port).toUInt()));
    if (tv.receiver.port() == 0 || tv.dial.ssdpPort() == 0) {
        std::fprintf(stderr, "tavoro_fake_tv: could not listen on the ports asked for\n");
        return 1;
    }
    std::printf("TAVORO_FAKE_TV url=udp://127.0.0.1:%d port=%d cast=%d\n", int(tv.dial.ssdpPort()), int(tv.dial.ssdpPort()),
                int(tv.receiver.port()));
    std::fflush(stdout);
    return tavoro::fakes::serveUntilSignalled(app, tv);
}

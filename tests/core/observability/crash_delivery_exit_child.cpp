// Child of the crash delivery exit test: a stored report is being sent to a service that takes
// the request and never answers when the application object goes. Prints "delivery ended" when
// the delivery's coroutine has ended and "application gone" after the application object.
#include "core/observability/crash_spool.h"
#include "core/observability/observability.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

using namespace tavoro;

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    {
        QCoreApplication app(argc, argv);
        QTcpServer silent;
        if (!silent.listen(QHostAddress::LocalHost))
            return 3;
        CrashEvent event;
        event.exceptions.append({QStringLiteral("E"), QStringLiteral("v"), {}});
        if (!CrashSpool(folder).store(event))
            return 4;
        initObservability({folder, QStringLiteral("http://k@127.0.0.1:%1/5").arg(silent.serverPort()), QStringLiteral("1.0")});
        // the application ends once the report's request has reached the service
        QByteArray received;
        QObject::connect(&silent, &QTcpServer::newConnection, [&] {
            while (QTcpSocket *socket = silent.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, &app, [&, socket] {
                    received += socket->readAll();
                    if (received.contains("\r\n\r\n"))
                        QCoreApplication::exit(0);
                });
            }
        });
        QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(5); });
        []() -> QCoro::Task<> {
            co_await deliverPendingCrashReports();
            std::puts("delivery ended");
            std::fflush(stdout);
        }();
        if (const int rc = QCoreApplication::exec())
            return rc;
    }
    std::puts("application gone");
    std::fflush(stdout);
    return 0;
}

/*
 * Answers SSDP searches over UDP and serves one device description over HTTP, both on the loopback
 * address. The search reply carries the HTTP server's port in its LOCATION line, which leads a
 * client from the first socket to the second. The public answer field is read anew for each search
 * and each HTTP request, so a test can switch behaviour between them. Signals drive it, so an
 * event loop must run in its thread.
 */
#include "fake_ssdp_device.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace tavoro::fakes {

FakeSsdpDevice::FakeSsdpDevice(QString friendlyName, quint16 ssdpPort)
    : m_name(std::move(friendlyName)), m_udp(std::make_unique<QUdpSocket>()), m_http(std::make_unique<QTcpServer>())
{
    m_udp->bind(QHostAddress::LocalHost, ssdpPort);
    QObject::connect(m_udp.get(), &QUdpSocket::readyRead, this, [this] { onSearch(); });
    m_http->listen(QHostAddress::LocalHost, 0);
    QObject::connect(m_http.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_http->nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // peek leaves the bytes buffered, so a request arriving in two pieces is answered
                // once, when its blank line is in. The path is not looked at.
                if (!s->peek(4096).contains("\r\n\r\n"))
                    return;
                s->readAll();
                ++m_descriptions;
                QByteArray body = "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\"><device>"
                                  "<friendlyName>" + m_name.toHtmlEscaped().toUtf8() + "</friendlyName>"
                                  "<modelName>Chromecast</modelName></device></root>";
                // Padded before the length is taken, so Content-Length covers all 204800 extra
                // bytes.
                if (answer == Answer::oversizedDescription)
                    body += QByteArray(200 * 1024, ' ');
                // an error page that still names a device: its name must not be taken
                const QByteArray status = answer == Answer::failedDescription ? "404 Not Found" : "200 OK";
                s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                s->disconnectFromHost();
            });
        }
    });
}

// Defined here, where QUdpSocket and QTcpServer are complete types, as the unique_ptr members need
// to delete them.
FakeSsdpDevice::~FakeSsdpDevice() = default;

quint16 FakeSsdpDevice::ssdpPort() const
{
    return m_udp->localPort();
}

quint16 FakeSsdpDevice::httpPort() const
{
    return m_http->serverPort();
}

QByteArray FakeSsdpDevice::reply() const
{
    const QByteArray location = "http://127.0.0.1:" + QByteArray::number(httpPort()) + "/ssdp/device-desc.xml";
    QByteArray head = "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\nSERVER: Linux/3.8 UPnP/1.0 Fake/1.0\r\n";
    switch (answer) {
    case Answer::notDial:
        return head + "ST: upnp:rootdevice\r\nLOCATION: " + location + "\r\n\r\n";
    case Answer::noLocation:
        return head + "ST: urn:dial-multiscreen-org:service:dial:1\r\n\r\n";
    case Answer::foreignLocation:
        return head + "ST: urn:dial-multiscreen-org:service:dial:1\r\nLOCATION: http://192.0.2.1/admin\r\n\r\n";
    case Answer::oversizedDatagram:
        return head + "ST: urn:dial-multiscreen-org:service:dial:1\r\nLOCATION: " + location + "\r\nX-PAD: "
            + QByteArray(20000, 'x') + "\r\n\r\n";
    // These three share the ordinary reply; the last two differ only in what the HTTP side sends.
    case Answer::dial:
    case Answer::oversizedDescription:
    case Answer::failedDescription:
        break;
    }
    return head + "ST: urn:dial-multiscreen-org:service:dial:1\r\nLOCATION: " + location + "\r\n\r\n";
}

void FakeSsdpDevice::onSearch()
{
    while (m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_udp->receiveDatagram();
        // Other datagrams get no reply and are not counted; the ST of a search is not checked.
        if (!d.data().startsWith("M-SEARCH * HTTP/1.1\r\n"))
            continue;
        ++m_searches;
        m_udp->writeDatagram(reply(), d.senderAddress(), quint16(d.senderPort()));
    }
}

}  // namespace tavoro::fakes

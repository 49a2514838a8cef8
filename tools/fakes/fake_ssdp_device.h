// A DIAL television on 127.0.0.1: answers an SSDP M-SEARCH sent to its UDP port and serves its
// device description over HTTP. It can also answer in the ways a broken or hostile device does.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QTcpServer;
class QUdpSocket;

namespace tavoro::fakes {

class FakeSsdpDevice : public QObject {
public:
    enum class Answer { dial, noLocation, foreignLocation, oversizedDatagram, oversizedDescription, notDial, failedDescription };

    // ssdpPort 0: any free port
    explicit FakeSsdpDevice(QString friendlyName = QStringLiteral("Living Room TV"), quint16 ssdpPort = 0);
    ~FakeSsdpDevice() override;

    quint16 ssdpPort() const;
    quint16 httpPort() const;
    Answer answer{Answer::dial};
    int searchesSeen() const { return m_searches; }
    int descriptionsServed() const { return m_descriptions; }

private:
    void onSearch();
    QByteArray reply() const;

    QString m_name;
    std::unique_ptr<QUdpSocket> m_udp;
    std::unique_ptr<QTcpServer> m_http;
    int m_searches{0};
    int m_descriptions{0};
};

}  // namespace tavoro::fakes

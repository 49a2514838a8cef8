/*
 * Runs whole discoveries over UDP sockets on loopback, with fake devices in place of televisions.
 * The options point the multicast groups at local ports, and each discovery collects answers for a
 * 700 ms window before its list is checked. Where one route is under test, the other is switched
 * off or aimed at a bound socket that nobody answers from, so a device in the list can only have
 * come by the intended route.
 */
#include "core/cast/cast_discovery.h"

#include "fake_ssdp_device.h"
#include "mdns_answer.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QUdpSocket>

using namespace tavoro;
using namespace tavoro::cast;
using namespace std::chrono_literals;
using Answer = tavoro::fakes::FakeSsdpDevice::Answer;

namespace {

// Searches by SSDP alone, aimed at the port of the given fake. The fake must stay alive until this
// returns, as it also serves the description that holds the name.
QList<CastDevice> discoverFake(const fakes::FakeSsdpDevice &device)
{
    CastDiscovery discovery({.ssdpGroup = QHostAddress::LocalHost, .ssdpPort = device.ssdpPort(), .window = 700ms,
                             .useMdns = false, .loopbackOnly = true});
    return tavoro::testing::runTask(discovery.discover());
}

}  // namespace

// The ampersand is in the name because the description is XML, where it has to be escaped and
// decoded again.
TEST(CastDiscovery, ADialDeviceIsListedUnderItsFriendlyName)
{
    fakes::FakeSsdpDevice tv(QStringLiteral("Living Room TV & Co"));
    const auto devices = discoverFake(tv);
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first().name, QStringLiteral("Living Room TV & Co"));
    EXPECT_EQ(devices.first().host, QStringLiteral("127.0.0.1"));
    // The SSDP answer brings no cast port, so the default applies.
    EXPECT_EQ(devices.first().port, 8009);
    EXPECT_EQ(tv.searchesSeen(), 2) << "searches go out at 0, 500 and 1500 ms; a 700 ms window sees two";
}

TEST(CastDiscovery, MalformedAndOversizedAnswersAreIgnoredWithALogLine)
{
    // An unusable answer removes the device, but an unusable description does not: the television
    // did answer, so it stays in the list under its address. A null logged text means that no log
    // line is checked for that case.
    struct Case {
        Answer answer;
        qsizetype devices;
        const char *logged;
    } cases[] = {
        {Answer::noLocation, 0, "no LOCATION"},
        {Answer::foreignLocation, 0, "LOCATION not on the answering host"},
        {Answer::oversizedDatagram, 0, "oversized SSDP answer"},
        {Answer::notDial, 0, nullptr},
        {Answer::oversizedDescription, 1, "device description from"},
        {Answer::failedDescription, 1, "HTTP 404"},
    };
    for (const Case &c : cases) {
        tavoro::testing::LogCapture log;
        // Lines left by the case before could otherwise satisfy the check on this one.
        tavoro::testing::LogCapture::clear();
        fakes::FakeSsdpDevice tv;
        tv.answer = c.answer;
        const auto devices = discoverFake(tv);
        EXPECT_EQ(devices.size(), c.devices) << int(c.answer);
        if (!devices.isEmpty())
            EXPECT_EQ(devices.first().name, QStringLiteral("127.0.0.1")) << "a description too large or refused keeps the address";
        if (c.logged)
            EXPECT_FALSE(tavoro::testing::LogCapture::lines().filter(QLatin1String(c.logged)).isEmpty())
                << c.logged << " in " << tavoro::testing::LogCapture::lines().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(CastDiscovery, ATelevisionSearchedByAddressIsFoundOnItsCastPort)
{
    // the group is a socket that never answers, as multicast never reaches a loopback television
    QUdpSocket silentGroup;
    // Port 0 lets the system choose a free one, which localPort() reports afterwards, so the bind
    // has to succeed first.
    ASSERT_TRUE(silentGroup.bind(QHostAddress::LocalHost, 0));
    fakes::FakeSsdpDevice tv(QStringLiteral("Demo TV"));
    // With the group silent, the explicit target is the only way to the television.
    CastDiscovery discovery({.ssdpGroup = QHostAddress::LocalHost, .ssdpPort = silentGroup.localPort(), .window = 700ms,
                             .useMdns = false, .loopbackOnly = true,
                             .targets = {{.host = QHostAddress::LocalHost, .ssdpPort = tv.ssdpPort(), .castPort = 41009}}});
    const auto devices = tavoro::testing::runTask(discovery.discover());
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first().name, QStringLiteral("Demo TV"));
    EXPECT_EQ(devices.first().host, QStringLiteral("127.0.0.1"));
    // Differs from the default 8009 on purpose: the port must come from the configured target.
    EXPECT_EQ(devices.first().port, 41009);
}

TEST(CastDiscovery, AnMdnsAnswerOnTheSocketBecomesADevice)
{
    // a responder on loopback answers the query it receives with a television elsewhere on the LAN
    QUdpSocket responder;
    ASSERT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
    QList<QByteArray> queries;
    const QString instance = QStringLiteral("Chromecast-77._googlecast._tcp.local");
    // Runs from the event loop while runTask waits for the discovery, so the responder needs no
    // thread of its own.
    QObject::connect(&responder, &QUdpSocket::readyRead, &responder, [&] {
        // Takes all waiting datagrams, because readyRead is not emitted once for each of them.
        while (responder.hasPendingDatagrams()) {
            const QNetworkDatagram d = responder.receiveDatagram();
            queries.append(d.data());
            // The A record holds C0A8012A, which is 192.168.1.42. It has to be there: the answer
            // is sent from loopback, and a loopback sender is not accepted as a device's host.
            const QByteArray answer = tavoro::testing::MdnsAnswer{}
                                          .ptr(instance)
                                          .srv(instance, 8010, QStringLiteral("cc77.local"))
                                          .txt(instance, {"fn=Kitchen"})
                                          .a(QStringLiteral("cc77.local"), QByteArray::fromHex("C0A8012A"))
                                          .bytes();
            // Goes back to the address and port the query came from, so the discovery must listen
            // on the socket it asks with.
            responder.writeDatagram(answer, d.senderAddress(), quint16(d.senderPort()));
        }
    });
    // SSDP has no switch set here, so it is given a socket that never replies and the device must
    // come from mDNS.
    QUdpSocket silentSsdp;
    ASSERT_TRUE(silentSsdp.bind(QHostAddress::LocalHost, 0));
    CastDiscovery discovery({.mdnsGroup = QHostAddress::LocalHost, .mdnsPort = responder.localPort(),
                             .ssdpGroup = QHostAddress::LocalHost, .ssdpPort = silentSsdp.localPort(), .window = 700ms,
                             .loopbackOnly = true});
    const auto devices = tavoro::testing::runTask(discovery.discover());
    // However many queries the responder answers within the window, the same television is listed
    // once.
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first(), (CastDevice{.name = QStringLiteral("Kitchen"), .host = QStringLiteral("192.168.1.42"), .port = 8010}));
    ASSERT_FALSE(queries.isEmpty());
    EXPECT_EQ(queries.first(), buildMdnsQuery(true)) << "a per-interface socket asks for a unicast answer";
}

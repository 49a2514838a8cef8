/*
 * Checks the parts of cast discovery that need no socket: bytes or text go in, and devices,
 * verdicts or targets come out. mDNS messages are built record by record with MdnsAnswer, while
 * SSDP replies and device descriptions are written out literally. The later tests cover what
 * happens to the results, namely merging by host, sorting by name and reading search targets from
 * configuration text. Most tests are tables in which malformed input sits beside good input.
 */
#include "core/cast/cast_discovery_parsing.h"

#include "mdns_answer.h"

#include <gtest/gtest.h>

using namespace tavoro::cast;
using tavoro::testing::MdnsAnswer;

namespace {

// Becomes the host of a device whose answer brings no usable address record.
const QHostAddress kSender(QStringLiteral("192.168.1.20"));
// The label before the service type, Chromecast-1234, is the name used when no fn entry is
// present.
const QString kInstance = QStringLiteral("Chromecast-1234._googlecast._tcp.local");

}  // namespace

// The 40 bytes are a 12 byte header, the 24 byte name and 4 bytes of type and class. The name
// takes 12 + 5 + 6 bytes for its three length-prefixed labels and 1 for the terminator.
TEST(CastDiscoveryParsing, MdnsQueryIsFortyBytesWithTheUnicastBit)
{
    const QByteArray q = buildMdnsQuery(true);
    EXPECT_EQ(q.size(), 40);
    EXPECT_EQ(q.mid(12, 24), MdnsAnswer::name(QStringLiteral("_googlecast._tcp.local")));
    // Type 12 is PTR and class 1 is IN; the top bit of the class, 0x8000, asks for a unicast
    // answer. Without it the class is plain 0001.
    EXPECT_EQ(q.right(4), QByteArray::fromHex("000C8001"));
    EXPECT_EQ(buildMdnsQuery(false).right(2), QByteArray::fromHex("0001"));
}

TEST(CastDiscoveryParsing, MdnsAnswersBecomeDevices)
{
    struct Case {
        const char *name;
        QByteArray message;
        QList<CastDevice> devices;
    } cases[] = {
        {"friendly name, SRV port and A address",
         MdnsAnswer{}
             .ptr(kInstance)
             .srv(kInstance, 8010, QStringLiteral("box.local"))
             .txt(kInstance, {"id=abc", "fn=Living Room"})
             .a(QStringLiteral("box.local"), QByteArray::fromHex("C0A80115"))
             .bytes(),
         {{.name = QStringLiteral("Living Room"), .host = QStringLiteral("192.168.1.21"), .port = 8010, .id = QStringLiteral("abc")}}},
        {"instance name without fn, sender address without SRV", MdnsAnswer{}.ptr(kInstance).bytes(),
         {{.name = QStringLiteral("Chromecast-1234"), .host = QStringLiteral("192.168.1.20"), .port = 8009}}},
        {"short A and SRV records are ignored",
         MdnsAnswer{}
             .ptr(kInstance)
             .add(kInstance, 33, QByteArray(5, '\0'))
             .a(QStringLiteral("box.local"), QByteArray::fromHex("C0A801"))
             .bytes(),
         {{.name = QStringLiteral("Chromecast-1234"), .host = QStringLiteral("192.168.1.20"), .port = 8009}}},
        {"link-local address is dropped",
         MdnsAnswer{}
             .ptr(kInstance)
             .srv(kInstance, 8009, QStringLiteral("box.local"))
             .a(QStringLiteral("box.local"), QByteArray::fromHex("A9FE0102"))
             .bytes(),
         {}},
        {"shorter than a header", QByteArray(11, '\0'), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseMdnsResponse(c.message, kSender), c.devices) << c.name;
    // The same bytes give a device when they come from kSender; here the fallback host would be
    // loopback, and nothing is listed.
    EXPECT_TRUE(parseMdnsResponse(MdnsAnswer{}.ptr(kInstance).bytes(), QHostAddress::LocalHost).isEmpty());
}

TEST(CastDiscoveryParsing, ACompressionLoopEndsTheName)
{
    // the PTR's data is a pointer to itself
    QByteArray m = MdnsAnswer::u16(0) + MdnsAnswer::u16(0) + MdnsAnswer::u16(0) + MdnsAnswer::u16(1)
        + MdnsAnswer::u16(0) + MdnsAnswer::u16(0) + MdnsAnswer::name(QStringLiteral("_googlecast._tcp.local"))
        + MdnsAnswer::u16(12) + MdnsAnswer::u16(1) + QByteArray(4, '\0') + MdnsAnswer::u16(2);
    // The offset at which the two pointer bytes are about to be written: 12 of header, 24 of name
    // and 10 of type, class, lifetime and data length make 46.
    const int self = int(m.size());
    // The two top bits mark a compression pointer and the other 14 hold the offset. For 46 the
    // bytes are C0 and 2E, so following the pointer leads back to it.
    m += char(0xC0 | self >> 8);
    m += char(self & 0xFF);
    const auto devices = parseMdnsResponse(m, kSender);
    // The parser has to stop following the pointer, yet the record still counts: one device is
    // returned, with an empty name.
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first().name, QString());
}

// The printer's location is on the right host and still gives notDial, so a reply must first show
// that it is a cast device. A Chromecast server header is enough for that without any ST line. The
// location must then be http at the literal address of the answering host: tv.local is rejected as
// foreign, not looked up.
TEST(CastDiscoveryParsing, SsdpRepliesNeedDialAndALocationOnTheAnsweringHost)
{
    const QHostAddress tv(QStringLiteral("192.168.1.30"));
    struct Case {
        const char *name;
        QByteArray reply;
        SsdpReplyVerdict verdict;
    } cases[] = {
        {"dial reply", "HTTP/1.1 200 OK\r\nST: urn:dial-multiscreen-org:service:dial:1\r\nLOCATION: http://192.168.1.30:8008/ssdp/device-desc.xml\r\n\r\n",
         SsdpReplyVerdict::accepted},
        {"lower-case header", "HTTP/1.1 200 OK\r\nserver: Chromecast\r\nlocation:   http://192.168.1.30:8008/d.xml  \r\n\r\n",
         SsdpReplyVerdict::accepted},
        {"printer", "HTTP/1.1 200 OK\r\nST: upnp:rootdevice\r\nLOCATION: http://192.168.1.30/x.xml\r\n\r\n", SsdpReplyVerdict::notDial},
        {"no location", "HTTP/1.1 200 OK\r\nST: urn:dial-multiscreen-org:service:dial:1\r\n\r\n", SsdpReplyVerdict::noLocation},
        {"location elsewhere", "HTTP/1.1 200 OK\r\nST: urn:dial-multiscreen-org:service:dial:1\r\nLOCATION: http://10.0.0.1/admin\r\n\r\n",
         SsdpReplyVerdict::foreignLocation},
        {"location by name", "HTTP/1.1 200 OK\r\nST: urn:dial-multiscreen-org:service:dial:1\r\nLOCATION: http://tv.local:8008/d.xml\r\n\r\n",
         SsdpReplyVerdict::foreignLocation},
        {"not http", "HTTP/1.1 200 OK\r\nST: urn:dial-multiscreen-org:service:dial:1\r\nLOCATION: file:///etc/passwd\r\n\r\n",
         SsdpReplyVerdict::foreignLocation},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseSsdpReply(c.reply, tv).verdict, c.verdict) << c.name;
}

// The friendly name comes first, then the model name if that is empty, then a fixed text. C0 AF is
// never valid UTF-8, and such a body gives no name at all, which differs from a readable body
// without one.
TEST(CastDiscoveryParsing, DescriptionNames)
{
    struct Case {
        QByteArray body;
        std::optional<QString> name;
    } cases[] = {
        {"<root><device><friendlyName>Kitchen &amp; Bar</friendlyName></device></root>", QStringLiteral("Kitchen & Bar")},
        {"<friendlyName></friendlyName><modelName>Chromecast</modelName>", QStringLiteral("Chromecast")},
        {"<root/>", QStringLiteral("Cast Device")},
        {"<friendlyName>\xC0\xAF</friendlyName>", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(deviceNameFromDescription(c.body), c.name) << c.body.toStdString();
}

TEST(CastDiscoveryParsing, MergingKeepsRealNamesAndTheMdnsPort)
{
    // Entries are matched by host, so five additions for three hosts leave three devices.
    QList<CastDevice> devices;
    addOrUpdateCastDevice(devices, {.name = QStringLiteral("Living Room"), .host = QStringLiteral("192.168.1.21"), .port = 8010});
    // an SSDP answer for the same television: named by its address, no port of its own
    addOrUpdateCastDevice(devices, {.name = QStringLiteral("192.168.1.21"), .host = QStringLiteral("192.168.1.21"), .port = 0});
    // The reverse order of the pair above: the address is known first and the later real name
    // replaces it. Neither answer has a port, so the device ends up with 8009.
    addOrUpdateCastDevice(devices, {.name = QStringLiteral("192.168.1.30"), .host = QStringLiteral("192.168.1.30"), .port = 0});
    addOrUpdateCastDevice(devices, {.name = QStringLiteral("bedroom"), .host = QStringLiteral("192.168.1.30"), .port = 0});
    addOrUpdateCastDevice(devices, {.name = QStringLiteral("Attic"), .host = QStringLiteral("192.168.1.40"), .port = 8009});
    // Sorting ignores case; a plain comparison would put bedroom after Living Room.
    sortCastDevices(devices);
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[0].name, QStringLiteral("Attic"));
    EXPECT_EQ(devices[1].name, QStringLiteral("bedroom"));
    EXPECT_EQ(devices[1].port, 8009);
    EXPECT_EQ(devices[2].name, QStringLiteral("Living Room"));
    EXPECT_EQ(devices[2].port, 8010);
}

// An entry is an IPv4 address, a search port and an optional cast port that defaults to 8009.
// Ports run from 1 to 65535, so 0 and 70000 fail, and names, IPv6 addresses and a fourth field
// fail too. A bad entry is skipped by itself, as the last case shows by keeping its second one.
TEST(CastDiscoveryParsing, DiscoveryTargetsFromTheConfiguration)
{
    const auto target = [](const char *host, quint16 ssdp, quint16 cast) {
        return CastDiscoveryTarget{.host = QHostAddress(QString::fromLatin1(host)), .ssdpPort = ssdp, .castPort = cast};
    };
    struct Case {
        const char *text;
        QList<CastDiscoveryTarget> targets;
    } cases[] = {
        {"127.0.0.1:40123:40124", {target("127.0.0.1", 40123, 40124)}},
        {" 192.168.1.20:1900 , 10.0.0.5:1901:8010", {target("192.168.1.20", 1900, 8009), target("10.0.0.5", 1901, 8010)}},
        {"", {}},
        {"tv.local:1900:8009", {}},
        {"::1:1900:8009", {}},
        {"127.0.0.1", {}},
        {"127.0.0.1:0:8009,127.0.0.1:1900:70000,127.0.0.1:x:8009", {}},
        {"127.0.0.1:1900:8009:1", {}},
        {"999.1.1.1:1900:8009,127.0.0.1:1900:8009", {target("127.0.0.1", 1900, 8009)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseCastDiscoveryTargets(QString::fromLatin1(c.text)), c.targets) << c.text;
    // Twenty valid entries that differ in their search port, 1001 to 1020. Those past the limit
    // are cut off, while the list up to it is still used.
    QStringList many;
    for (int i = 1; i <= 20; ++i)
        many << QStringLiteral("127.0.0.1:%1:8009").arg(1000 + i);
    EXPECT_EQ(parseCastDiscoveryTargets(many.join(QLatin1Char(','))).size(), kMaxCastDiscoveryTargets);
}

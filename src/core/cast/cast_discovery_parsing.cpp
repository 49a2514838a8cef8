/*
 * Builds the mDNS and SSDP queries and turns the answers, device descriptions and configured
 * targets into plain values, without any network access of its own. An mDNS answer is first read
 * record by record into tables and then joined into devices: the service pointer names an
 * instance, its SRV record gives port and target, and the target's address record gives the host.
 * Datagram contents are untrusted, so lengths are checked before the bytes are read, and a cut-off
 * message yields what was read up to that point or nothing. Devices from both searches meet in one
 * list keyed by host.
 */
#include "cast_discovery_parsing.h"

#include "framework/utf8_data.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tavoro::cast {

namespace {

// Lower case and without a final dot, as it is compared with names that went through
// normalizeDnsName.
const QString kService = QStringLiteral("_googlecast._tcp.local");
constexpr quint16 kTypeA = 1;
constexpr quint16 kTypePtr = 12;
constexpr quint16 kTypeTxt = 16;
constexpr quint16 kTypeSrv = 33;
constexpr quint16 kCastPort = 8009;

void writeUint16(QByteArray &out, quint16 v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}

// Big-endian and without a bounds check: the caller must have made sure that at + 1 lies inside
// the message. The bytes 0x1F 0x49 give 8009.
quint16 readUint16(QByteArrayView m, qsizetype at)
{
    return quint16(quint8(m[at]) << 8 | quint8(m[at + 1]));
}

// next is where the message continues after the name, which is not where reading stopped if the
// name was compressed.
struct DnsName {
    QString name;
    qsizetype next{0};
};

// Collects labels until a zero byte, following compression pointers. The end is fixed at the first
// pointer: a name at offset 40 consisting of 0xC0 0x0C is read from offset 12, but next is 42. A
// damaged name returns the labels read so far.
DnsName readDnsName(QByteArrayView m, qsizetype offset)
{
    QStringList labels;
    QSet<int> followed;
    int jumps = 0;
    bool jumped = false;
    qsizetype end = offset;
    while (offset < m.size()) {
        const auto len = quint8(m[offset]);
        if (len == 0) {
            if (!jumped)
                end = offset + 1;
            break;
        }
        // Two set top bits mark a pointer, and the other 14 bits are an offset from the start of
        // the message.
        if (len >= 0xC0) {
            if (offset + 1 >= m.size())
                break;
            if (!jumped)
                end = offset + 2;
            const int target = (len & 0x3F) << 8 | quint8(m[offset + 1]);
            // Pointers can form a circle. A target seen before or too many jumps ends the name, so
            // the loop always finishes.
            if (followed.contains(target) || jumps > discoverylimits::kMaxCompressionJumps - 1)
                break;
            followed.insert(target);
            ++jumps;
            jumped = true;
            offset = target;
            continue;
        }
        if (offset + 1 + len > m.size())
            break;
        labels.append(fw::decodeUtf8Data(m.sliced(offset + 1, len)));
        offset += 1 + len;
        if (!jumped)
            end = offset;
    }
    return {labels.join(QLatin1Char('.')), end};
}

// DNS names compare without regard to case, and a final dot makes no difference; table keys and
// lookups both need this form to match.
QString normalizeDnsName(QString name)
{
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.toLower();
}

// The data is a run of strings, each preceded by its length byte. A string that would pass the end
// stops the reading, and a repeated key keeps its last value.
QHash<QString, QString> readTxtRecord(QByteArrayView m, qsizetype start, qsizetype end)
{
    QHash<QString, QString> out;
    qsizetype i = start;
    while (i < end) {
        const int n = quint8(m[i]);
        if (i + 1 + n > end)
            break;
        const QString text = fw::decodeUtf8Data(m.sliced(i + 1, n));
        i += 1 + n;
        // Searching from index 1 rules out an empty key: "fn=Den" gives key "fn" with value "Den",
        // while "=x" is stored whole as a key without a value.
        const qsizetype eq = text.indexOf(QLatin1Char('='), 1);
        if (eq > 0)
            out.insert(text.left(eq), text.mid(eq + 1));
        else if (!text.isEmpty())
            out.insert(text, QString());
    }
    return out;
}

bool usableIpv4(const QHostAddress &a)
{
    return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal();
}

bool looksLikeHost(const QString &text)
{
    return !QHostAddress(text).isNull();
}

struct Srv {
    QString target;
    quint16 port{0};
};

}  // namespace

QByteArray buildMdnsQuery(bool unicastResponse)
{
    QByteArray out;
    // The 12-byte header: id, flags, then the counts of questions, answers, authority and
    // additional records. Only the question count is 1.
    writeUint16(out, 0);
    writeUint16(out, 0);
    writeUint16(out, 1);
    writeUint16(out, 0);
    writeUint16(out, 0);
    writeUint16(out, 0);
    for (const QString &label : kService.split(QLatin1Char('.'))) {
        const QByteArray utf8 = label.toUtf8();
        // Each label is preceded by its length in bytes, 11 for "_googlecast"; the zero byte after
        // the loop ends the name.
        out.append(char(utf8.size()));
        out.append(utf8);
    }
    out.append('\0');
    writeUint16(out, kTypePtr);
    // The low bits are the Internet class; the top bit asks for the answer to be sent straight to
    // the asking socket.
    writeUint16(out, unicastResponse ? 0x8001 : 0x0001);
    return out;
}

QList<CastDevice> parseMdnsResponse(QByteArrayView m, const QHostAddress &sender)
{
    if (m.size() < 12)
        return {};
    const int questions = readUint16(m, 4);
    // The three record sections are read as one run, since SRV, TXT and address records often come
    // in the additional section.
    const int records = readUint16(m, 6) + readUint16(m, 8) + readUint16(m, 10);
    qsizetype at = 12;
    for (int q = 0; q < questions; ++q) {
        // Skips the question's type and class, two bytes each.
        at = readDnsName(m, at).next + 4;
        if (at > m.size())
            return {};
    }
    // Records may come in any order, so they are only gathered here and joined after the loop.
    QStringList instances;
    QHash<QString, Srv> srvs;
    QHash<QString, QHash<QString, QString>> txts;
    QHash<QString, QString> addresses;
    for (int r = 0; r < records; ++r) {
        const DnsName name = readDnsName(m, at);
        // Ten fixed bytes follow the name: type, class, a four-byte TTL and the data length at
        // offset 8. A record that does not fit ends the loop, but earlier ones still count.
        if (name.next + 10 > m.size())
            break;
        const quint16 type = readUint16(m, name.next);
        const int length = readUint16(m, name.next + 8);
        const qsizetype data = name.next + 10;
        if (data + length > m.size())
            break;
        const QString key = normalizeDnsName(name.name);
        if (type == kTypePtr && key == kService) {
            // The whole message is passed, not just the record's data, because a compressed name
            // may point back to any earlier offset.
            instances.append(readDnsName(m, data).name);
        } else if (type == kTypeSrv && length >= 6) {
            // SRV data starts with priority and weight, two bytes each; the port follows at offset
            // 4 and the target name at 6.
            srvs.insert(key, {normalizeDnsName(readDnsName(m, data + 6).name), readUint16(m, data + 4)});
        } else if (type == kTypeTxt) {
            txts.insert(key, readTxtRecord(m, data, data + length));
        } else if (type == kTypeA && length == 4) {
            addresses.insert(key, QStringLiteral("%1.%2.%3.%4")
                                      .arg(quint8(m[data]))
                                      .arg(quint8(m[data + 1]))
                                      .arg(quint8(m[data + 2]))
                                      .arg(quint8(m[data + 3])));
        }
        at = data + length;
    }
    QList<CastDevice> out;
    for (const QString &instance : instances) {
        const QString key = normalizeDnsName(instance);
        const auto srv = srvs.constFind(key);
        const QHash<QString, QString> txt = txts.value(key);
        // The sender's address stands in when there is no SRV record or its target has no address
        // record.
        QString host = sender.toString();
        if (srv != srvs.cend() && addresses.contains(srv->target))
            host = addresses.value(srv->target);
        if (!usableIpv4(QHostAddress(host)))
            continue;
        // The "fn" text is preferred; without it the instance name loses its service suffix, so
        // "Den._googlecast._tcp.local" becomes "Den".
        QString name = txt.value(QStringLiteral("fn"));
        if (name.isEmpty()) {
            name = instance;
            const QString suffix = QStringLiteral("._googlecast._tcp.local");
            if (name.endsWith(suffix, Qt::CaseInsensitive))
                name.chop(suffix.size());
        }
        out.append(CastDevice{.name = name, .host = host, .port = srv != srvs.cend() ? srv->port : kCastPort,
                              .id = txt.value(QStringLiteral("id"))});
    }
    return out;
}

QByteArray buildSsdpSearch()
{
    return QByteArrayLiteral("M-SEARCH * HTTP/1.1\r\n"
                             "HOST: 239.255.255.250:1900\r\n"
                             "MAN: \"ssdp:discover\"\r\n"
                             "MX: 3\r\n"
                             "ST: urn:dial-multiscreen-org:service:dial:1\r\n\r\n");
}

// Sorts an answer in steps: one that mentions none of the known words is notDial, one without a
// LOCATION line is noLocation, and a LOCATION that is not plain http or https on the answering
// address is foreignLocation. A host name in LOCATION is refused too, since it does not parse to
// the sender's address.
SsdpReply parseSsdpReply(QByteArrayView datagram, const QHostAddress &sender)
{
    const QString text = fw::decodeUtf8Data(datagram);
    const QString lower = text.toLower();
    if (!lower.contains(QLatin1String("urn:dial-multiscreen-org:service:dial:1")) && !lower.contains(QLatin1String("google"))
        && !lower.contains(QLatin1String("chromecast")))
        return {SsdpReplyVerdict::notDial, {}};
    static const QRegularExpression kLocation(QStringLiteral(R"(^location:\s*(.+)$)"),
                                              QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kLocation.match(text);
    if (!match.hasMatch())
        return {SsdpReplyVerdict::noLocation, {}};
    const QUrl url(match.captured(1).trimmed(), QUrl::StrictMode);
    const bool http = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !http || !url.userInfo().isEmpty() || QHostAddress(url.host()) != sender)
        return {SsdpReplyVerdict::foreignLocation, {}};
    return {SsdpReplyVerdict::accepted, url};
}

// Takes a non-empty friendlyName, else modelName, else a fixed text. Nothing is returned only when
// the body is not strict UTF-8, which lets the caller tell a bad body from a nameless device.
std::optional<QString> deviceNameFromDescription(QByteArrayView body)
{
    const auto text = fw::decodeStrictUtf8Data(body);
    if (!text)
        return std::nullopt;
    auto decode = [](QString s) {
        s.replace(QLatin1String("&amp;"), QLatin1String("&"));
        s.replace(QLatin1String("&lt;"), QLatin1String("<"));
        s.replace(QLatin1String("&gt;"), QLatin1String(">"));
        s.replace(QLatin1String("&quot;"), QLatin1String("\""));
        s.replace(QLatin1String("&apos;"), QLatin1String("'"));
        return s;
    };
    static const QRegularExpression kFriendly(QStringLiteral("<friendlyName>(.*?)</friendlyName>"));
    static const QRegularExpression kModel(QStringLiteral("<modelName>(.*?)</modelName>"));
    const auto friendly = kFriendly.match(*text);
    if (friendly.hasMatch() && !friendly.captured(1).isEmpty())
        return decode(friendly.captured(1)).trimmed();
    const auto model = kModel.match(*text);
    if (model.hasMatch())
        return decode(model.captured(1)).trimmed();
    return QStringLiteral("Cast Device");
}

// Keeps one entry per host, whichever search answers first. If SSDP adds an address with port 0,
// it is stored with 8009; a later description carrying "Den" and port 0 changes only the name, and
// an mDNS answer can still set port and id.
void addOrUpdateCastDevice(QList<CastDevice> &devices, const CastDevice &device)
{
    for (CastDevice &known : devices) {
        if (known.host != device.host)
            continue;
        // Only a name that is itself an address gives way, so the first real name stays.
        if (looksLikeHost(known.name) && !looksLikeHost(device.name) && !device.name.isEmpty())
            known.name = device.name;
        if (device.port >= 1)
            known.port = device.port;
        if (known.id.isEmpty())
            known.id = device.id;
        return;
    }
    CastDevice fresh = device;
    if (fresh.port < 1)
        fresh.port = kCastPort;
    devices.append(fresh);
}

// Ignores case, and equal names stay in the order in which they were found.
void sortCastDevices(QList<CastDevice> &devices)
{
    std::stable_sort(devices.begin(), devices.end(),
                     [](const CastDevice &a, const CastDevice &b) { return a.name.toLower() < b.name.toLower(); });
}

QList<CastDiscoveryTarget> parseCastDiscoveryTargets(const QString &text)
{
    QList<CastDiscoveryTarget> out;
    // Accepts 1 to 65535; 0, 70000 and text that is not a number give nothing, which drops the
    // whole entry.
    const auto port = [](QStringView part) -> std::optional<quint16> {
        bool ok = false;
        const uint value = part.trimmed().toUInt(&ok);
        if (!ok || value < 1 || value > 65535)
            return std::nullopt;
        return quint16(value);
    };
    for (const QString &entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The limit counts accepted targets, so malformed entries do not use it up.
        if (out.size() >= kMaxCastDiscoveryTargets)
            break;
        const QStringList parts = entry.trimmed().split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.size() > 3)
            continue;
        bool isIpv4 = false;
        const QHostAddress host(parts[0].trimmed());
        host.toIPv4Address(&isIpv4);
        const auto ssdp = port(parts[1]);
        // The third part is optional: an entry ending in ":1900" after its address gets castPort
        // 8009. A third part that is present but invalid rejects the entry instead of falling
        // back.
        const auto cast = parts.size() == 3 ? port(parts[2]) : std::optional<quint16>(kCastPort);
        if (!isIpv4 || host.protocol() != QAbstractSocket::IPv4Protocol || !ssdp || !cast)
            continue;
        out.append({.host = host, .ssdpPort = *ssdp, .castPort = *cast});
    }
    return out;
}

}  // namespace tavoro::cast

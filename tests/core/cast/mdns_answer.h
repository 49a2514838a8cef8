// An mDNS answer built record by record, for the parsing tests and the fake responder.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavoro::testing {

// Records are appended in wire form while count keeps their number, which bytes() writes into the
// header. The adders return the object itself, so calls can be chained.
struct MdnsAnswer {
    QByteArray records;
    int count{0};

    static QByteArray name(const QString &dotted)
    {
        QByteArray out;
        // The prefix counts UTF-8 bytes, not characters, and a zero byte ends the name: "tv.local"
        // becomes 2, "tv", 5, "local", 0.
        for (const QString &label : dotted.split(QLatin1Char('.'))) {
            out.append(char(label.toUtf8().size()));
            out.append(label.toUtf8());
        }
        return out + '\0';
    }
    static QByteArray u16(int v)
    {
        QByteArray out;
        out.append(char(v >> 8));
        out.append(char(v & 0xFF));
        return out;
    }
    MdnsAnswer &add(const QString &owner, int type, const QByteArray &data)
    {
        // After the type come class 1 (IN), a four-byte TTL of zero and the data length.
        records += name(owner) + u16(type) + u16(1) + QByteArray(4, '\0') + u16(int(data.size())) + data;
        ++count;
        return *this;
    }
    MdnsAnswer &ptr(const QString &instance) { return add(QStringLiteral("_googlecast._tcp.local"), 12, name(instance)); }
    MdnsAnswer &srv(const QString &instance, int port, const QString &target)
    {
        return add(instance, 33, u16(0) + u16(0) + u16(port) + name(target));
    }
    MdnsAnswer &txt(const QString &instance, const QList<QByteArray> &strings)
    {
        QByteArray data;
        for (const QByteArray &s : strings)
            data += char(s.size()) + s;
        return add(instance, 16, data);
    }
    MdnsAnswer &a(const QString &host, const QByteArray &address) { return add(host, 1, address); }
    // Flags 0x8400 mark an authoritative response; the question, authority and additional counts
    // are zero.
    QByteArray bytes() const { return u16(0) + u16(0x8400) + u16(0) + u16(count) + u16(0) + u16(0) + records; }
};

}  // namespace tavoro::testing

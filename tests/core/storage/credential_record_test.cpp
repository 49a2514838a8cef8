#include "core/storage/box_codec.h"
#include "core/storage/box_errors.h"
#include "core/storage/credential_adapter.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

Credential readRecord(const QByteArray &bytes)
{
    BoxReader reader(bytes.constData(), bytes.size());
    return credentialrecord::read(reader);
}

QByteArray field(quint8 index, const BoxValue &value)
{
    QByteArray out;
    BoxWriter w(out);
    w.writeByte(index);
    w.writeValue(value);
    return out;
}

} // namespace

TEST(CredentialRecord, RoundTripsEveryField)
{
    Credential c = Credential::m3uList("http://lists.example:8000/x.m3u");
    c.username = QStringLiteral("ü");
    QByteArray bytes;
    BoxWriter w(bytes);
    credentialrecord::write(c, w);
    EXPECT_EQ(bytes.at(0), 6);
    const Credential back = readRecord(bytes);
    EXPECT_EQ(back.serverUrl, c.serverUrl);
    EXPECT_EQ(back.username, c.username);
    EXPECT_EQ(back.password, c.password);
    EXPECT_EQ(back.port, 8000);
    EXPECT_EQ(back.type, QStringLiteral("m3u"));
    EXPECT_EQ(back.m3uUrl, c.m3uUrl);
}

TEST(CredentialRecord, LaterDuplicateWinsUnknownIgnoredOptionalMayBeMissing)
{
    const QByteArray bytes = QByteArray(1, char(5)) + field(0, BoxValue("http://a")) + field(1, BoxValue("u")) +
                             field(9, BoxValue(1)) + field(2, BoxValue("p")) + field(0, BoxValue("http://b"));
    const Credential c = readRecord(bytes);
    EXPECT_EQ(c.serverUrl, QStringLiteral("http://b"));
    EXPECT_EQ(c.password, QStringLiteral("p"));
    EXPECT_FALSE(c.port.has_value());
    EXPECT_FALSE(c.type.has_value());
    EXPECT_FALSE(c.m3uUrl.has_value());
}

TEST(CredentialRecord, MissingOrWrongRequiredFieldsAndShortBytesFail)
{
    const std::vector<QByteArray> bad = {
        QByteArray(1, char(2)) + field(0, BoxValue("http://a")) + field(1, BoxValue("u")),
        QByteArray(1, char(3)) + field(0, BoxValue("http://a")) + field(1, BoxValue(5)) + field(2, BoxValue("p")),
        QByteArray(1, char(4)) + field(0, BoxValue("http://a")) + field(1, BoxValue("u")) + field(2, BoxValue("p")),
        QByteArray(1, char(4)) + field(0, BoxValue("h")) + field(1, BoxValue("u")) + field(2, BoxValue(QString())) +
            field(3, BoxValue("8080")).left(5),
    };
    for (const auto &bytes : bad)
        EXPECT_THROW(readRecord(bytes), BoxDecodeError) << bytes.toHex().toStdString();
}

TEST(CredentialRecord, OptionalFieldsOfAnotherKindAreReadLeniently)
{
    struct Case {
        const char *name;
        BoxValue port;
        BoxValue type;
        std::optional<int> expectedPort;
        std::optional<QString> expectedType;
    };
    const std::vector<Case> cases = {
        {"whole real port", BoxValue(8080.0), BoxValue("m3u"), 8080, QStringLiteral("m3u")},
        {"numeric text port", BoxValue(" 8080 "), BoxValue(), 8080, std::nullopt},
        {"fractional port", BoxValue(8080.5), BoxValue(), std::nullopt, std::nullopt},
        {"non-numeric port", BoxValue("eighty"), BoxValue(), std::nullopt, std::nullopt},
        {"port beyond int", BoxValue(qint64(1) << 40), BoxValue(), std::nullopt, std::nullopt},
        {"port as list", BoxValue::list({BoxValue(80)}), BoxValue(), std::nullopt, std::nullopt},
        {"number type", BoxValue(), BoxValue(3), std::nullopt, QStringLiteral("3")},
        {"boolean type", BoxValue(), BoxValue(true), std::nullopt, QStringLiteral("true")},
        {"map type", BoxValue(), BoxValue::map({}), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = QByteArray(1, char(6)) + field(0, BoxValue("http://h")) + field(1, BoxValue("u"))
                                 + field(2, BoxValue("")) + field(3, c.port) + field(4, c.type) + field(5, BoxValue(7.5));
        const Credential read = readRecord(bytes);
        EXPECT_EQ(read.serverUrl, QStringLiteral("http://h"));
        EXPECT_EQ(read.port, c.expectedPort);
        EXPECT_EQ(read.type, c.expectedType);
        EXPECT_EQ(read.m3uUrl, QStringLiteral("7.5"));
    }
}

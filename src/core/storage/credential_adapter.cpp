#include "credential_adapter.h"
#include "box_codec.h"
#include "box_errors.h"

#include <map>

namespace tavoro::credentialrecord {

namespace {

BoxValue credentialOptionalText(const std::optional<QString> &v)
{
    return v ? BoxValue(*v) : BoxValue();
}

QString credentialRequiredText(const std::map<int, BoxValue> &fields, int index)
{
    auto it = fields.find(index);
    if (it == fields.end() || !it->second.toText())
        throw BoxDecodeError(QStringLiteral("Credential record field %1 is missing or not text").arg(index));
    return *it->second.toText();
}

std::optional<QString> credentialOptText(const std::map<int, BoxValue> &fields, int index)
{
    auto it = fields.find(index);
    if (it == fields.end() || it->second.isNull())
        return std::nullopt;
    if (!it->second.toText())
        throw BoxDecodeError(QStringLiteral("Credential record field %1 is not text").arg(index));
    return *it->second.toText();
}

} // namespace

void write(const Credential &c, BoxWriter &w)
{
    w.writeByte(6);
    w.writeByte(0);
    w.writeValue(BoxValue(c.serverUrl));
    w.writeByte(1);
    w.writeValue(BoxValue(c.username));
    w.writeByte(2);
    w.writeValue(BoxValue(c.password));
    w.writeByte(3);
    w.writeValue(c.port ? BoxValue(*c.port) : BoxValue());
    w.writeByte(4);
    w.writeValue(credentialOptionalText(c.type));
    w.writeByte(5);
    w.writeValue(credentialOptionalText(c.m3uUrl));
}

Credential read(BoxReader &r)
{
    const int n = r.readByte();
    std::map<int, BoxValue> fields;
    for (int i = 0; i < n; ++i) {
        const int index = r.readByte();
        fields.insert_or_assign(index, r.readValue());
    }
    Credential c;
    c.serverUrl = credentialRequiredText(fields, 0);
    c.username = credentialRequiredText(fields, 1);
    c.password = credentialRequiredText(fields, 2);
    if (auto it = fields.find(3); it != fields.end() && !it->second.isNull()) {
        if (!it->second.toInt())
            throw BoxDecodeError(QStringLiteral("Credential record field 3 is not a whole number"));
        c.port = int(*it->second.toInt());
    }
    c.type = credentialOptText(fields, 4);
    c.m3uUrl = credentialOptText(fields, 5);
    return c;
}

void registerAdapter()
{
    boxrecords::registerAdapter<Credential>(kTypeId, &write, &read);
}

} // namespace tavoro::credentialrecord

#include "credential_adapter.h"
#include "box_codec.h"
#include "box_errors.h"

#include "core/models/json_read.h"
#include "core/models/whole_number.h"

#include <QJsonValue>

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

// The optional fields are read as the records' JSON readers read a value of another kind than
// the one written (a port 8080.0 or "8080", a type given as a number), so that such a record
// does not make the whole box unreadable.
QJsonValue credentialOptionalField(const std::map<int, BoxValue> &fields, int index)
{
    auto it = fields.find(index);
    return it == fields.end() ? QJsonValue() : QJsonValue::fromVariant(it->second.toVariant());
}

// A whole number that fits, a whole real number, or a text holding a decimal integer.
std::optional<int> credentialPort(const std::map<int, BoxValue> &fields)
{
    const QJsonValue port = credentialOptionalField(fields, 3);
    if (port.isDouble())
        return jsonExactWholeNumber<int>(port);
    return wholenumber::fitted<int>(jsonWholeNumber(port));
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
    c.port = credentialPort(fields);
    c.type = jsonText(credentialOptionalField(fields, 4));
    c.m3uUrl = jsonText(credentialOptionalField(fields, 5));
    return c;
}

void registerAdapter()
{
    boxrecords::registerAdapter<Credential>(kTypeId, &write, &read);
}

} // namespace tavoro::credentialrecord

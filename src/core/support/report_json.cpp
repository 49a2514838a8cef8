#include "report_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavoro {

namespace {
QByteArray compact(const QJsonValue &value)
{
    // a one-element array gives the value's exact JSON text between the brackets
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}
} // namespace

QByteArray orderedJsonObject(const OrderedJson &fields)
{
    QByteArray out("{");
    bool first = true;
    for (const auto &[key, value] : fields) {
        if (!first)
            out += ',';
        first = false;
        out += compact(QJsonValue(key));
        out += ':';
        out += compact(value);
    }
    out += '}';
    return out;
}

} // namespace tavoro

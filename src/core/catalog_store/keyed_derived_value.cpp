#include "keyed_derived_value.h"

#include "atomic_file_replace.h"
#include "framework/caught.h"
#include "framework/utf8_data.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavoro {

void writeKeyedDerivedValue(const QString &path, const QString &key, const QJsonValue &value)
{
    try {
        QJsonObject o;
        o.insert(QStringLiteral("key"), key);
        o.insert(QStringLiteral("value"), value);
        const QString tmp = path + QStringLiteral(".tmp");
        writeWholeFile(tmp, QJsonDocument(o).toJson(QJsonDocument::Compact));
        replaceFile(tmp, path);
    } catch (...) {
        fw::logCaught("tavoro.catalog", "saving a derived value");
    }
}

std::optional<QJsonValue> readKeyedDerivedValue(const QString &path, const QString &key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue storedKey = o.value(QStringLiteral("key"));
    if (!storedKey.isString() || storedKey.toString() != key)
        return std::nullopt;
    return o.value(QStringLiteral("value"));
}

} // namespace tavoro

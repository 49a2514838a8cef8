/*
 * Stores one JSON value per file beside the key of the inputs it was derived from, and gives it
 * back only to a reader with the same key. Writing goes through a draft that then takes the place
 * of the file; a failure is logged and goes no further.
 */
#include "keyed_derived_value.h"

#include "atomic_file_replace.h"
#include "framework/caught.h"
#include "framework/utf8_data.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

namespace tavoro {

namespace {

// Each write has a draft of its own: two writers of one value (a rebuild overtaking another)
// would otherwise truncate and rename each other's draft.
QString draftPathFor(const QString &path)
{
    // The process id keeps drafts of two processes apart, the atomic counter those of two threads:
    // the first draft of "a.json" in process 71 is "a.json.71-1.tmp".
    static std::atomic<quint64> next{0};
    return path + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
           + QString::number(++next) + QStringLiteral(".tmp");
}

} // namespace

void writeKeyedDerivedValue(const QString &path, const QString &key, const QJsonValue &value)
{
    // Declared outside the try so that the handler can delete it; still empty if the failure came
    // before it was named.
    QString draft;
    try {
        QJsonObject o;
        o.insert(QStringLiteral("key"), key);
        o.insert(QStringLiteral("value"), value);
        draft = draftPathFor(path);
        writeWholeFile(draft, QJsonDocument(o).toJson(QJsonDocument::Compact));
        replaceFile(draft, path);
    } catch (...) {
        fw::logCaught("tavoro.catalog", "saving a derived value");
        if (!draft.isEmpty())
            deleteFileQuietly(draft);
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
    // A file with the right key but no "value" gives an undefined QJsonValue, not nullopt.
    return o.value(QStringLiteral("value"));
}

} // namespace tavoro

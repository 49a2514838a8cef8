// Small pieces the home cells share.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <coroutine>

namespace tavoro {

inline QJsonObject homeCategoryNamesJson(const QHash<QString, QString> &names)
{
    QJsonObject out;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

} // namespace tavoro

// Small pieces the home cells share.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <coroutine>

namespace tavoro {

// Awaited by a cell that has nothing to publish yet: it stays loading until a watched cell
// rebuilds it.
struct HomeCellStaysLoading {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

inline QJsonObject homeCategoryNamesJson(const QHash<QString, QString> &names)
{
    QJsonObject out;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

} // namespace tavoro

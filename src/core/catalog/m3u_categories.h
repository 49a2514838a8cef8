#pragma once

// Category ids of one record kind, handed out per group name in the order groups are met.

#include "core/models/category.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace tavoro {

// Hands out category ids for one kind.
class M3uCategoryAccumulator {
public:
    explicit M3uCategoryAccumulator(QString prefix) : m_prefix(std::move(prefix)) {}

    QString idFor(const QString &group);

    const QList<Category> &categories() const { return m_categories; }

private:
    QString m_prefix;
    QHash<QString, qsizetype> m_indexByName;
    QList<Category> m_categories;
    QSet<QString> m_handedOut;
};

}  // namespace tavoro

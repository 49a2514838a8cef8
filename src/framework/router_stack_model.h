// One navigation stack (the root stack or a shell branch's stack) as a list model for the view:
// every entry stays alive, the last one is on top. A page that plays its own way out asks to be
// held: when the stack drops it from the top, its row stays after the pages (departing, not on
// top) until its view says it has gone, so the transition runs whichever way the page was left.
#pragma once

#include "router_location.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavoro::fw {

struct RouterEntry {
    enum class Kind { Page, Shell, Error };

    int key = 0; // unique per router; the view keeps a page alive while its key stays
    Kind kind = Kind::Page;
    QUrl source;
    QVariantMap properties;
    Location location;
    QVariant extra;
    QString pattern; // the route's full pattern; with the path it decides whether a page is reused
};

class RouterStackModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("stacks belong to the router")
    // the pages of the stack; a departing row is not one of them
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { EntryKeyRole = Qt::UserRole + 1, KindRole, SourceRole, PagePropertiesRole, LocationRole, TopRole, DepartingRole };

    explicit RouterStackModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    const QList<RouterEntry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const RouterEntry *top() const { return m_entries.isEmpty() ? nullptr : &m_entries.last(); }

    // Replaces the stack. Rows whose key stays at the same place are kept (their properties are
    // updated in place); the rest are removed and inserted, so the view rebuilds only those.
    void setEntries(const QList<RouterEntry> &entries);
    void append(const RouterEntry &entry);
    void removeLast();
    void clear();

    // The page of this key, once dropped from the top, stays as the departing row until departed().
    Q_INVOKABLE void holdOnLeave(int key);
    Q_INVOKABLE void departed(int key);
    // The key of the departing row; 0 without one.
    int departingKey() const { return m_departing ? m_departing->key : 0; }

Q_SIGNALS:
    void countChanged();

private:
    void dropDeparting();

    QList<RouterEntry> m_entries;
    std::optional<RouterEntry> m_departing;
    QSet<int> m_held;
};

} // namespace tavoro::fw

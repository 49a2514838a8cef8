// Dialogs open over the current screen, as a list model for the view. A dialog belongs to the
// root page that was on top when it opened: it is shown while that page is on top and goes away
// with it.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavoro::fw {

struct RouterDialog {
    int id = 0;
    QUrl source;
    QVariantMap properties;
    int ownerKey = 0; // key of the root entry it was opened over
    bool shown = false;
    bool active = false; // the topmost shown dialog; it holds the keyboard focus
};

class RouterDialogModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dialogs belong to the router")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { DialogIdRole = Qt::UserRole + 1, SourceRole, PagePropertiesRole, ShownRole, ActiveRole };

    explicit RouterDialogModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<RouterDialog> &dialogs() const { return m_dialogs; }
    void append(const RouterDialog &dialog);
    bool remove(int id);
    // Drops dialogs whose owner is not in ownerKeys, then marks the ones over topKey as shown.
    void sync(const QList<int> &ownerKeys, int topKey);

Q_SIGNALS:
    void countChanged();

private:
    void refreshShown(int topKey);

    QList<RouterDialog> m_dialogs;
    int m_topKey = 0;
};

} // namespace tavoro::fw

// Profiles as rows for the picker and the profiles page: plain rows, camelCase roles, rows
// kept (by id) when the list changes.
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

struct ProfileRow {
    QString id;
    QString name;
    QString emoji;
    QColor accent;
    bool active{false};
    bool lastActive{false};
    bool inUseElsewhere{false};
    QString status;
    bool operator==(const ProfileRow &) const = default;
};

class ProfileListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows come from a view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, EmojiRole, AccentRole, ActiveRole, LastActiveRole, InUseElsewhereRole, StatusRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<ProfileRow> &rows() const { return m_rows; }
    void setRows(QList<ProfileRow> rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<ProfileRow> m_rows;
};

} // namespace tavoro

// The navigation shell's branches as a list model: whether each is built and which is current.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavoro::fw {

struct RouterBranchState {
    QString rootLocation; // where a first visit lands
    QString location;     // the branch's top location; empty until built
    bool built = false;
    bool current = false;
};

class RouterBranchModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("branches belong to the router")
    Q_PROPERTY(int count READ rowCount CONSTANT)

public:
    enum Role { BranchIndexRole = Qt::UserRole + 1, RootLocationRole, LocationRole, BuiltRole, CurrentRole };

    explicit RouterBranchModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<RouterBranchState> &branches() const { return m_branches; }
    void reset(const QList<RouterBranchState> &branches);
    void update(int index, const RouterBranchState &state);

private:
    QList<RouterBranchState> m_branches;
};

} // namespace tavoro::fw

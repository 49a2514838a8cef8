// Profiles as rows for the picker and the profiles page: plain rows, camelCase roles, rows
// kept (by id) when the list changes.
#pragma once

#include "framework/cell_list_model.h"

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

class ProfileListModel : public fw::CellListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows come from a view model")

public:
    explicit ProfileListModel(QObject *parent = nullptr);

    const QList<ProfileRow> &rows() const { return m_rows; }
    void setRows(QList<ProfileRow> rows);

private:
    QList<ProfileRow> m_rows;
};

} // namespace tavoro

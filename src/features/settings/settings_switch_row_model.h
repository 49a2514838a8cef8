// The rows of a settings list with a switch each (SettingsReorderList): known by id, with the
// label, the switch's state and whether a drag may move the row. A change reaches the list row
// by row (the rows whose switch turned, moved, came or went), so it keeps its delegates.
#pragma once

#include "framework/cell_list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

struct SettingsSwitchRow {
    QString id;
    QString name;
    bool checked{false};
    bool draggable{true};
    bool operator==(const SettingsSwitchRow &) const = default;
};

class SettingsSwitchRowModel : public fw::CellListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows come from a view model")

public:
    explicit SettingsSwitchRowModel(QObject *parent = nullptr);

    const QList<SettingsSwitchRow> &rows() const { return m_rows; }
    void setRows(QList<SettingsSwitchRow> rows);

private:
    QList<SettingsSwitchRow> m_rows;
};

} // namespace tavoro

/*
 * Exposes switch rows to QML under named roles, keyed by their id, and hands a list to the base
 * model only when it differs from the one held.
 */
#include "settings_switch_row_model.h"

namespace tavoro {

SettingsSwitchRowModel::SettingsSwitchRowModel(QObject *parent) : fw::CellListModel(parent)
{
    keyRows<QList<SettingsSwitchRow>>([](const SettingsSwitchRow &r) { return r.id; },
                                      {{"rowId", [](const SettingsSwitchRow &r) { return QVariant(r.id); }},
                                       {"name", [](const SettingsSwitchRow &r) { return QVariant(r.name); }},
                                       {"checked", [](const SettingsSwitchRow &r) { return QVariant(r.checked); }},
                                       {"draggable", [](const SettingsSwitchRow &r) { return QVariant(r.draggable); }}});
}

void SettingsSwitchRowModel::setRows(QList<SettingsSwitchRow> rows)
{
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    // Qualified because this class's setRows hides the base's. With m_rows assigned first, rows()
    // already returns the new list while the base updates.
    fw::CellListModel::setRows(m_rows);
}

} // namespace tavoro

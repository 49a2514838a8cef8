/*
 * Gives each profile row the roles that QML delegates read by name, and hands new lists to the
 * base model, which tells rows apart by their id.
 */
#include "profile_list_model.h"

namespace tavoro {

ProfileListModel::ProfileListModel(QObject *parent) : fw::CellListModel(parent)
{
    // The id is the row key, so it must be unique within a list.
    keyRows<QList<ProfileRow>>([](const ProfileRow &r) { return r.id; },
                               {{"profileId", [](const ProfileRow &r) { return QVariant(r.id); }},
                                {"name", [](const ProfileRow &r) { return QVariant(r.name); }},
                                {"emoji", [](const ProfileRow &r) { return QVariant(r.emoji); }},
                                {"accent", [](const ProfileRow &r) { return QVariant(r.accent); }},
                                {"active", [](const ProfileRow &r) { return QVariant(r.active); }},
                                {"lastActive", [](const ProfileRow &r) { return QVariant(r.lastActive); }},
                                {"inUseElsewhere", [](const ProfileRow &r) { return QVariant(r.inUseElsewhere); }},
                                {"status", [](const ProfileRow &r) { return QVariant(r.status); }}});
}

void ProfileListModel::setRows(QList<ProfileRow> rows)
{
    // The copy is stored first because rows() returns a reference to it; the base then gets the
    // same content.
    m_rows = std::move(rows);
    fw::CellListModel::setRows(m_rows);
}

} // namespace tavoro

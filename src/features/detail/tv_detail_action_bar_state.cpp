/*
 * Keeps the bar's actions and the last reported hovered and focused ids, and works out the active
 * id and label line afresh on each read. Because a recorded id is checked against the list only
 * then, it can outlast its action. A single changed signal covers the actions, status, active id
 * and label line, so the setters update their state first and emit last.
 */
#include "tv_detail_action_bar_state.h"

#include <QVariantMap>

namespace tavoro {

namespace {

bool listed(const QList<TvDetailActionInfo> &actions, const QString &id)
{
    // Empty means nothing is recorded; without this check it would match an action that has no id.
    if (id.isEmpty())
        return false;
    return std::any_of(actions.begin(), actions.end(), [&](const TvDetailActionInfo &a) { return a.id == id; });
}

} // namespace

QString tvDetailActiveActionId(const QList<TvDetailActionInfo> &actions, const QString &hovered, const QString &focused)
{
    if (listed(actions, hovered))
        return hovered;
    if (listed(actions, focused))
        return focused;
    return {};
}

QString tvDetailLabelLine(const QList<TvDetailActionInfo> &actions, const QString &activeId, const QString &status)
{
    if (activeId.isEmpty())
        return {};
    for (const TvDetailActionInfo &action : actions) {
        // With the label "Downloaded", a status of "Downloaded" gives an empty line, while any
        // other status gives "Downloaded".
        if (action.id == activeId && !action.showsLabel)
            return action.label == status ? QString() : action.label;
    }
    return {};
}

TvDetailActionBarState::TvDetailActionBarState(QObject *parent) : QObject(parent)
{
    m_buttons.keyRows<QList<TvDetailActionRow>>([](const TvDetailActionRow &r) { return r.key; },
                                                {{"action", [](const TvDetailActionRow &r) { return QVariant(r.action); }}});
}

void TvDetailActionBarState::setActions(const QVariantList &actions)
{
    m_actions = actions;
    QList<TvDetailActionRow> rows;
    rows.reserve(actions.size());
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QVariantMap action = actions.at(i).toMap();
        const QString id = action.value(QStringLiteral("id")).toString();
        // An action without an id is keyed by its index, such as "#2" for the third, so its key
        // changes when it moves. The id was read out beforehand because the map is moved into the
        // row here.
        rows.append({id.isEmpty() ? QStringLiteral("#%1").arg(i) : id, std::move(action)});
    }
    m_buttons.setRows(rows);
    Q_EMIT changed();
}

void TvDetailActionBarState::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT changed();
}

QList<TvDetailActionInfo> TvDetailActionBarState::infos() const
{
    QList<TvDetailActionInfo> out;
    for (const QVariant &value : m_actions) {
        const QVariantMap map = value.toMap();
        out.append({map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("label")).toString(),
                    map.value(QStringLiteral("showsLabel")).toBool()});
    }
    return out;
}

QString TvDetailActionBarState::activeId() const
{
    return tvDetailActiveActionId(infos(), m_hovered, m_focused);
}

QString TvDetailActionBarState::labelLine() const
{
    // One list serves both steps, so the id and its label come from the same actions.
    const QList<TvDetailActionInfo> list = infos();
    return tvDetailLabelLine(list, tvDetailActiveActionId(list, m_hovered, m_focused), m_status);
}

// Returns true only when the slot changed, which spares needless signals. Reports may arrive in
// either order: when "trailer" gains focus before "play" reports its loss, the slot already holds
// "trailer" and the late report leaves it alone.
bool TvDetailActionBarState::record(QString &slot, const QString &id, bool on)
{
    if (on && slot != id) {
        slot = id;
        return true;
    }
    if (!on && slot == id && !slot.isEmpty()) {
        slot.clear();
        return true;
    }
    return false;
}

void TvDetailActionBarState::setFocused(const QString &id, bool focused)
{
    if (record(m_focused, id, focused))
        Q_EMIT changed();
}

void TvDetailActionBarState::setHovered(const QString &id, bool hovered)
{
    if (record(m_hovered, id, hovered))
        Q_EMIT changed();
}

} // namespace tavoro

// Which action of a TV detail action bar is active and what its label line says. The pointer
// wins over the keyboard focus; an id whose action left the list does not count, and counts
// again once it is back.
#pragma once

#include "framework/cell_list_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

namespace tavoro {

// One button of the bar: its key (the action's id, or its place for one without) and the action.
struct TvDetailActionRow {
    QString key;
    QVariantMap action;
};

struct TvDetailActionInfo {
    QString id;
    QString label;
    bool showsLabel{false};
};

// The active id: hovered if present in the list, else focused if present, else empty.
QString tvDetailActiveActionId(const QList<TvDetailActionInfo> &actions, const QString &hovered, const QString &focused);
// The active action's label when it does not show its own and does not repeat the status shown
// under the bar (a finished download's button and its status say the same); else empty.
QString tvDetailLabelLine(const QList<TvDetailActionInfo> &actions, const QString &activeId, const QString &status = {});

class TvDetailActionBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{id, label, showsLabel, ...}]
    Q_PROPERTY(QVariantList actions READ actions WRITE setActions NOTIFY changed)
    // The actions as rows keyed by id (role action): a new list moves, inserts, removes
    // and changes rows, so a button whose id stays keeps its place, its focus and its parts.
    Q_PROPERTY(tavoro::fw::CellListModel *buttons READ buttons CONSTANT)
    Q_PROPERTY(QString activeId READ activeId NOTIFY changed)
    // the status line the page shows under the bar
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY changed)
    Q_PROPERTY(QString labelLine READ labelLine NOTIFY changed)

public:
    explicit TvDetailActionBarState(QObject *parent = nullptr);

    QVariantList actions() const { return m_actions; }
    void setActions(const QVariantList &actions);
    fw::CellListModel *buttons() { return &m_buttons; }
    QString activeId() const;
    QString status() const { return m_status; }
    void setStatus(const QString &status);
    QString labelLine() const;

    // A true report records the id; a false one clears it only when it is the recorded id.
    Q_INVOKABLE void setFocused(const QString &id, bool focused);
    Q_INVOKABLE void setHovered(const QString &id, bool hovered);

Q_SIGNALS:
    void changed();

private:
    QList<TvDetailActionInfo> infos() const;
    static bool record(QString &slot, const QString &id, bool on);

    QVariantList m_actions;
    fw::CellListModel m_buttons;
    QString m_focused;
    QString m_hovered;
    QString m_status;
};

} // namespace tavoro

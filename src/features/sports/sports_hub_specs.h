// The sizes the hub's programme lines and standings tables are drawn with, from the hub's content
// scale, as the QML reads them; and the table as the card and the full page lay it out: the rows
// around the followed team, the tabs and the note, the page's fit to its window.
#pragma once

#include "core/sports/sports_hub.h"
#include "core/sports/sports_hub_table_layout.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

Q_DECLARE_METATYPE(tavoro::SportsHubTable)

namespace tavoro {

// The hub's content scale: min(W / 1400, H / 820) within 1.0 .. 1.3.
double sportsHubContentScale(double width, double height);
// {height, crest, font, timeWidth (wider with a 12-hour clock), endWidth, and the line's text
// sizes: aheadSize, liveSize, timeSize, dashSize, feedSize, pillHeight, pillPadding, pillIcon, pillText}
QVariantMap sportsHubLineSpecMap(double scale, bool twelveHour);
QVariantMap sportsHubTableSpecMap(const SportsHubTableSpec &spec);
// One group as a card or the page draws it; `rows` are the rows given (the card's window or all).
QVariantMap sportsHubTableGroupMap(const SportsHubTableSpec &spec, const SportsHubTableGroup &group,
                                   const QList<SportsHubTableRow> &rows);

class SportsHubSpecs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SportsHubSpecs(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE static double contentScale(double width, double height) { return sportsHubContentScale(width, height); }
    Q_INVOKABLE static QVariantMap line(double scale);
    Q_INVOKABLE static QVariantMap table(double scale) { return sportsHubTableSpecMap(SportsHubTableSpec::desktop(scale)); }
};

// The hub's standings card: one group at a time (the kept tab, or the group of the followed
// team), at most `maxLines` rows around the first followed one.
class SportsHubTableCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // the table as SportsHubViewModel publishes it (its "value" is the table itself)
    Q_PROPERTY(QVariantMap table READ table WRITE setTable NOTIFY changed)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY changed)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY changed)
    Q_PROPERTY(int group READ group NOTIFY changed)
    Q_PROPERTY(bool tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QStringList tabTitles READ tabTitles NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QVariantMap spec READ spec NOTIFY changed)
    // {title, columns: [{title, width, emphasis, visible, align}], rows, showPositions, showMarks, showTitles}
    Q_PROPERTY(QVariantMap shown READ shown NOTIFY changed)

public:
    explicit SportsHubTableCardState(QObject *parent = nullptr) : QObject(parent) {}
    QVariantMap table() const { return m_tableMap; }
    void setTable(const QVariantMap &table);
    double scale() const { return m_scale; }
    void setScale(double scale);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    int group() const { return m_group; }
    bool tabs() const { return sportsHubTableHasTabs(m_table); }
    QStringList tabTitles() const;
    QString note() const { return sportsHubTableCardNote(m_table, m_group).value_or(QString()); }
    QVariantMap spec() const { return sportsHubTableSpecMap(SportsHubTableSpec::desktop(m_scale)); }
    QVariantMap shown() const;

    Q_INVOKABLE void selectGroup(int index);

Q_SIGNALS:
    void changed();

private:
    QVariantMap m_tableMap;
    SportsHubTable m_table;
    bool m_seen{false};
    double m_scale{1.0};
    int m_maxLines{10};
    int m_group{0};
};

// The full table page: how many group cards stand side by side in the page's size, and how tall
// a row may be.
class SportsHubTableFitter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap table READ table WRITE setTable NOTIFY changed)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    Q_PROPERTY(int perRow READ perRow NOTIFY changed)
    Q_PROPERTY(bool several READ several NOTIFY changed)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY changed)
    Q_PROPERTY(QVariantMap spec READ spec NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    // the page's fixed parts around the cards: the bar's top padding and height, the side padding
    static constexpr double kBarTop = 24;
    static constexpr double kBarHeight = 44;
    static constexpr double kSide = 28;

    explicit SportsHubTableFitter(QObject *parent = nullptr) : QObject(parent) {}
    QVariantMap table() const { return m_tableMap; }
    void setTable(const QVariantMap &table);
    double width() const { return m_width; }
    void setWidth(double w);
    double height() const { return m_height; }
    void setHeight(double h);
    double scale() const { return sportsHubTablePageScale(m_width, m_height); }
    int perRow() const { return m_fit.perRow; }
    bool several() const { return m_fit.several; }
    double contentWidth() const;
    QVariantMap spec() const { return sportsHubTableSpecMap(m_fit.spec); }
    QVariantList groups() const;
    QString subtitle() const { return sportsHubTableSubtitle(m_table).value_or(QString()); }

Q_SIGNALS:
    void changed();

private:
    void refit();
    QVariantMap m_tableMap;
    SportsHubTable m_table;
    double m_width{0};
    double m_height{0};
    SportsHubTableFit m_fit;
};

} // namespace tavoro

// How the hub's standings card and the full table page lay a table out: the size record, the
// rows the card shows around the followed team, and how many group cards stand side by side on
// the page and how tall a row may be there.
#pragma once

#include "sports_hub.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavoro {

struct SportsHubTableSpec {
    double rowHeight{42};
    double markSize{24};
    double fontSize{14};
    double positionWidth{26};
    double inset{24};
    double rowMargin{14};
    double headerHeight{60};
    double titleSize{17};
    double noteSize{13};
    double titlesHeight{34};
    double titlesFontSize{12};
    double footerHeight{52};
    double cornerRadius{24}; // never scaled

    // Every size but the corner radius times the scale.
    static SportsHubTableSpec desktop(double scale);
    SportsHubTableSpec withRow(double height) const;
    // A column's width here: its desktop width at a row font of 14, scaled to this font; 0 hides it.
    double columnWidth(const SportsHubColumn &column) const;
};

struct SportsHubTableFit {
    QList<SportsHubTableGroup> groups; // a single long group may come back as its two halves
    bool several{false};               // the table had more than one group
    int perRow{1};                     // group cards per row of the page
    SportsHubTableSpec spec;           // with the fitted row height
};

// The rows the card shows: all when they fit, else `count` rows from the top, or centred on the
// first followed row when that row would fall outside the first `count`.
QList<SportsHubTableRow> sportsHubTableWindow(const QList<SportsHubTableRow> &rows, int count);
// Tabs only for two or three groups; four or more are reached through the full page.
bool sportsHubTableHasTabs(const SportsHubTable &table);
// The card's header note: the subtitle with one group or with tabs, else the shown group's title.
std::optional<QString> sportsHubTableCardNote(const SportsHubTable &table, int group);
// The kept group index, or the table's initial group when the new table has fewer groups.
int sportsHubTableKeptGroup(const SportsHubTable &table, int kept);
// Whether the column title row shows: positions, or a visible column with a title.
bool sportsHubTableShowsTitles(const SportsHubTableSpec &spec, const SportsHubTableGroup &group, bool showPositions);
// The full page's subtitle: the competition (unless its emblem spells it) or the table's subtitle,
// and the caption, joined by " · "; none when both are missing.
std::optional<QString> sportsHubTableSubtitle(const SportsHubTable &table);
// The page's scale from its size: min(W / 1400, H / 820) within 1.0 .. 1.3.
double sportsHubTablePageScale(double width, double height);
SportsHubTableFit sportsHubTableFit(const QList<SportsHubTableGroup> &groups, const SportsHubTableSpec &spec, double gap,
                                    double availableHeight, double availableWidth);

} // namespace tavoro

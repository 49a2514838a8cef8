/*
 * Works out how a standings table fits its space: the sizes, the rows of the compact card, and the
 * grouping and row height of the full page. For the page, sportsHubTableFit compares the width
 * with groupWidth to choose one or two cards per row, may cut a single long group with halves, and
 * then gets the row height from rowFor. The functions share no state and leave their inputs
 * unchanged, so a new size simply means calling them again.
 */
#include "sports_hub_table_layout.h"

#include "competition_keys.h"

#include <algorithm>

namespace tavoro {

SportsHubTableSpec SportsHubTableSpec::desktop(double scale)
{
    SportsHubTableSpec s;
    // The pointers lead to the fields of the local s, so its defaults are multiplied in place. A
    // new size field has to join this list, or it stays unscaled.
    for (double *v : {&s.rowHeight, &s.markSize, &s.fontSize, &s.positionWidth, &s.inset, &s.rowMargin, &s.headerHeight, &s.titleSize,
                      &s.noteSize, &s.titlesHeight, &s.titlesFontSize, &s.footerHeight})
        *v *= scale;
    return s;
}

SportsHubTableSpec SportsHubTableSpec::withRow(double height) const
{
    SportsHubTableSpec s = *this;
    s.rowHeight = height;
    return s;
}

double SportsHubTableSpec::columnWidth(const SportsHubColumn &column) const
{
    // A width of 40 at a font of 17.5 gives 50.
    return column.width * fontSize / 14.0;
}

QList<SportsHubTableRow> sportsHubTableWindow(const QList<SportsHubTableRow> &rows, int count)
{
    if (count >= rows.size())
        return rows;
    const auto followed = std::find_if(rows.begin(), rows.end(), [](const SportsHubTableRow &r) { return r.followed; });
    // No followed row gives -1, which is below count and so takes the rows from the top.
    const qsizetype i = followed == rows.end() ? -1 : followed - rows.begin();
    if (i < count)
        return rows.mid(0, count);
    // The clamp keeps the window full at the end of the table. With 20 rows and count 5, a
    // followed row at index 12 starts the window at 10; at index 19 the start would be 17 and is
    // held at 15.
    const qsizetype start = std::clamp<qsizetype>(i - count / 2, 0, rows.size() - count);
    return rows.mid(start, count);
}

bool sportsHubTableHasTabs(const SportsHubTable &table)
{
    return table.groups.size() == 2 || table.groups.size() == 3;
}

std::optional<QString> sportsHubTableCardNote(const SportsHubTable &table, int group)
{
    if (table.groups.size() == 1 || sportsHubTableHasTabs(table))
        return table.subtitle;
    // With no groups, every index fails this test and the note is empty.
    if (group < 0 || group >= table.groups.size())
        return std::nullopt;
    return table.groups[group].title;
}

int sportsHubTableKeptGroup(const SportsHubTable &table, int kept)
{
    return kept >= 0 && kept < table.groups.size() ? kept : table.initialGroup();
}

bool sportsHubTableShowsTitles(const SportsHubTableSpec &spec, const SportsHubTableGroup &group, bool showPositions)
{
    if (showPositions)
        return true;
    return std::any_of(group.columns.begin(), group.columns.end(),
                       [&spec](const SportsHubColumn &c) { return !c.title.isEmpty() && spec.columnWidth(c) > 0; });
}

std::optional<QString> sportsHubTableSubtitle(const SportsHubTable &table)
{
    QStringList parts;
    // A competition whose emblem spells its name adds nothing, and the table's subtitle does not
    // step in for it; the subtitle is used only when no competition is set.
    if (table.competition) {
        if (!bundledEmblemSpellsName(*table.competition))
            parts.append(*table.competition);
    } else if (table.subtitle) {
        parts.append(*table.subtitle);
    }
    if (table.caption)
        parts.append(*table.caption);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

double sportsHubTablePageScale(double width, double height)
{
    // The tighter side decides: 1680 by 902 gives 1.2 and 1.1, so 1.1. Smaller pages stay at 1.0.
    return std::clamp(std::min(width / 1400.0, height / 820.0), 1.0, 1.3);
}

namespace {

// The width one card needs, taken from the widest group so that two cards of equal width both fit.
// One row with a side widens the mark allowance for all groups. With default sizes and columns
// adding up to 150 it is 150 + 26 + 34.08 + 182 = 392.08.
double groupWidth(const SportsHubTableSpec &spec, const QList<SportsHubTableGroup> &groups)
{
    double widest = 0;
    bool sided = false;
    for (const SportsHubTableGroup &g : groups) {
        double sum = 0;
        for (const SportsHubColumn &c : g.columns)
            sum += std::max(0.0, spec.columnWidth(c));
        widest = std::max(widest, sum);
        sided = sided || std::any_of(g.rows.begin(), g.rows.end(), [](const SportsHubTableRow &r) { return r.side.has_value(); });
    }
    return widest + spec.positionWidth + spec.markSize * (sided ? 2.84 : 1.42) + 13 * spec.fontSize;
}

// Takes all fixed heights off the available height and shares the rest among the rows. Cards side
// by side count once, by the longest of them. Four titled groups of 4 rows, two per row, give 8
// rows; with default sizes and a gap of 20 the fixed part is 2 * 110 + 20 = 240, so a height of
// 720 leaves 60 per row.
double rowFor(const SportsHubTableSpec &spec, const QList<SportsHubTableGroup> &groups, int perRow, bool several, double height,
              double gap)
{
    qsizetype rows = 0;
    double fixed = 0;
    for (qsizetype first = 0; first < groups.size(); first += perRow) {
        const QList<SportsHubTableGroup> chunk = groups.mid(first, perRow);
        qsizetype most = 0;
        bool titled = false;
        for (const SportsHubTableGroup &g : chunk) {
            most = std::max(most, g.rows.size());
            titled = titled || !g.title.isEmpty();
        }
        rows += most;
        fixed += several && titled ? spec.headerHeight : 0.6 * spec.fontSize;
        fixed += spec.titlesHeight + spec.rowMargin + 2;
        if (first > 0)
            fixed += gap;
    }
    // Without rows there is nothing to divide by.
    if (rows == 0)
        return spec.rowHeight;
    // The result is negative when the fixed parts alone exceed the height; the caller's minimum
    // test catches that.
    return (height - fixed) / double(rows);
}

QList<SportsHubTableGroup> halves(const SportsHubTableGroup &group)
{
    // An odd row goes to the first half: 7 rows become 4 and 3. Both halves keep the group's title
    // and columns.
    const qsizetype first = (group.rows.size() + 1) / 2;
    SportsHubTableGroup a = group;
    SportsHubTableGroup b = group;
    a.rows = group.rows.mid(0, first);
    b.rows = group.rows.mid(first);
    return {a, b};
}

} // namespace

SportsHubTableFit sportsHubTableFit(const QList<SportsHubTableGroup> &groups, const SportsHubTableSpec &spec, double gap,
                                    double availableHeight, double availableWidth)
{
    SportsHubTableFit fit;
    fit.groups = groups;
    fit.several = groups.size() > 1;
    const bool twoFit = availableWidth >= 2 * groupWidth(spec, groups) + gap;
    fit.perRow = fit.several && twoFit ? 2 : 1;
    // A single group is cut only when one column would push its rows below the base height.
    // several stays false, so the halves get no header allowance in rowFor.
    if (groups.size() == 1 && twoFit && rowFor(spec, groups, 1, fit.several, availableHeight, gap) < spec.rowHeight) {
        fit.groups = halves(groups.front());
        fit.perRow = 2;
    }
    // Measured again because the split changes both the groups and the cards per row. At a font of
    // 14 and a base of 42, anything under 25.2 falls back to 42, 30 is kept, and 60 is held at
    // 50.4.
    const double h = rowFor(spec, fit.groups, fit.perRow, fit.several, availableHeight, gap);
    // a row too short to read keeps the base height and the page scrolls instead
    fit.spec = spec.withRow(h >= 1.8 * spec.fontSize ? std::min(h, 1.2 * spec.rowHeight) : spec.rowHeight);
    return fit;
}

} // namespace tavoro

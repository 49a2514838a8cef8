#include "sports_hub_specs.h"

#include "core/models/display_labels.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

double sportsHubContentScale(double width, double height)
{
    return std::clamp(std::min(width / 1400.0, height / 820.0), 1.0, 1.3);
}

QVariantMap sportsHubLineSpecMap(double s, bool twelveHour)
{
    const double f = 15 * s;
    return {{"height", 60 * s},
            {"crest", 30 * s},
            {"font", f},
            // a 12-hour time ("10:30 PM") needs a fifth more
            {"timeWidth", 84 * s * (twelveHour ? 1.2 : 1.0)},
            {"endWidth", 124 * s},
            {"aheadSize", f - 3},
            {"liveSize", f - 1},
            {"timeSize", f + 1},
            {"dashSize", f - 2},
            {"feedSize", 0.84 * f},
            {"pillHeight", 1.6 * f},
            {"pillPadding", 0.62 * f},
            {"pillIcon", 0.82 * f},
            {"pillText", 0.8 * f},
            {"tabSize", 1.07 * f},
            {"barInset", 1.7 * f},
            {"barHeight", 3.8 * f},
            {"tabGap", 1.8 * f},
            {"headingSize", 1.1 * f},
            {"noteSize", 0.84 * 1.1 * f},
            {"sectionSize", 0.92 * f},
            {"markSize", 1.08 * f}};
}

QVariantMap SportsHubSpecs::line(double scale)
{
    return sportsHubLineSpecMap(scale, usesTwelveHourClock(DisplayContext::system()));
}

QVariantMap sportsHubTableSpecMap(const SportsHubTableSpec &s)
{
    return {{"rowHeight", s.rowHeight},       {"markSize", s.markSize},         {"fontSize", s.fontSize},
            {"positionWidth", s.positionWidth}, {"inset", s.inset},             {"rowMargin", s.rowMargin},
            {"headerHeight", s.headerHeight}, {"titleSize", s.titleSize},       {"noteSize", s.noteSize},
            {"titlesHeight", s.titlesHeight}, {"titlesFontSize", s.titlesFontSize}, {"footerHeight", s.footerHeight},
            {"cornerRadius", s.cornerRadius},
            // the title's tighter spacing from 17 up
            {"titleSpacing", s.titleSize >= 17 ? -0.17 : 0.0}};
}

QVariantMap sportsHubTableGroupMap(const SportsHubTableSpec &spec, const SportsHubTableGroup &group, const QList<SportsHubTableRow> &rows)
{
    qsizetype lastVisible = -1;
    for (qsizetype i = 0; i < group.columns.size(); ++i)
        if (spec.columnWidth(group.columns[i]) > 0)
            lastVisible = i;
    QVariantList columns;
    for (qsizetype i = 0; i < group.columns.size(); ++i) {
        const SportsHubColumn &c = group.columns[i];
        const double w = std::max(0.0, spec.columnWidth(c));
        columns.append(QVariantMap{{"title", c.title}, {"width", w}, {"emphasis", c.emphasis}, {"visible", w > 0},
                                   {"last", i == lastVisible}});
    }
    QVariantList shown;
    for (const SportsHubTableRow &r : rows) {
        QStringList values = r.values;
        while (values.size() < group.columns.size())
            values.append(QString());
        shown.append(QVariantMap{{"position", r.position},
                                 {"crest", r.crestUrl},
                                 {"mark", r.mark.value_or(QString())},
                                 {"label", r.label},
                                 {"values", values},
                                 {"followed", r.followed},
                                 {"sided", r.side.has_value()},
                                 {"side", r.side ? r.side->label : QString()},
                                 {"sideCrest", r.side ? r.side->crestUrl : QString()}});
    }
    const bool positions = group.showPositions();
    return {{"title", group.title},
            {"columns", columns},
            {"rows", shown},
            {"showPositions", positions},
            {"showMarks", group.showMarks()},
            {"showTitles", sportsHubTableShowsTitles(spec, group, positions)}};
}

void SportsHubTableCardState::setTable(const QVariantMap &table)
{
    m_tableMap = table;
    m_table = table.value(QStringLiteral("value")).value<SportsHubTable>();
    // the first table opens on the followed team's group; a new one keeps the tab when it can
    m_group = m_seen ? sportsHubTableKeptGroup(m_table, m_group) : m_table.initialGroup();
    m_seen = m_seen || !m_table.groups.isEmpty();
    Q_EMIT changed();
}

void SportsHubTableCardState::setScale(double scale)
{
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    Q_EMIT changed();
}

void SportsHubTableCardState::setMaxLines(int lines)
{
    if (lines == m_maxLines)
        return;
    m_maxLines = std::max(1, lines);
    Q_EMIT changed();
}

QStringList SportsHubTableCardState::tabTitles() const
{
    QStringList titles;
    if (tabs())
        for (const SportsHubTableGroup &g : m_table.groups)
            titles.append(g.title);
    return titles;
}

QVariantMap SportsHubTableCardState::shown() const
{
    if (m_group < 0 || m_group >= m_table.groups.size())
        return {};
    const SportsHubTableGroup &g = m_table.groups[m_group];
    return sportsHubTableGroupMap(SportsHubTableSpec::desktop(m_scale), g, sportsHubTableWindow(g.rows, m_maxLines));
}

void SportsHubTableCardState::selectGroup(int index)
{
    if (index < 0 || index >= m_table.groups.size())
        return;
    m_group = index;
    Q_EMIT changed();
}

void SportsHubTableFitter::setTable(const QVariantMap &table)
{
    m_tableMap = table;
    m_table = table.value(QStringLiteral("value")).value<SportsHubTable>();
    refit();
}

void SportsHubTableFitter::setWidth(double w)
{
    if (qFuzzyCompare(w, m_width))
        return;
    m_width = w;
    refit();
}

void SportsHubTableFitter::setHeight(double h)
{
    if (qFuzzyCompare(h, m_height))
        return;
    m_height = h;
    refit();
}

void SportsHubTableFitter::refit()
{
    const double s = scale();
    const double available = m_height - kBarTop - kBarHeight - 22 * s - 32 * s;
    m_fit = sportsHubTableFit(m_table.groups, SportsHubTableSpec::desktop(s), 20 * s, available, m_width - 2 * kSide);
    Q_EMIT changed();
}

double SportsHubTableFitter::contentWidth() const
{
    const double s = scale();
    const double available = std::max(0.0, m_width - 2 * kSide);
    return std::min(available, m_fit.perRow == 2 ? 2 * 760 * s + 20 * s : 760 * s);
}

QVariantList SportsHubTableFitter::groups() const
{
    QVariantList list;
    for (const SportsHubTableGroup &g : m_fit.groups)
        list.append(sportsHubTableGroupMap(m_fit.spec, g, g.rows));
    return list;
}

} // namespace tavoro

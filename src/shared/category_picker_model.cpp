/*
 * Turns a request of entries, counts and a selection into the rows of a list, and does the
 * arithmetic for scrolling it and placing its palette. setRequest and applyQuery each set the
 * state first, then call rebuildRows inside a model reset to derive m_rows from it. Three kinds of
 * index meet here: a place in m_entries, a visible index (the position after filtering) and a
 * model row, which also counts the label and the divider. The highlight and the offsets use
 * visible indexes.
 */
#include "category_picker_model.h"

#include "core/models/fuzzy_search.h"

#include <algorithm>

namespace tavoro {

qreal pickerHeaderExtent(int count)
{
    // The limit of 10 mirrors picker::kSearchableFrom (11), so the taller header comes at the same
    // count at which searchable() turns true; change the two together.
    return count <= 10 ? 56 : 70;
}

qreal pickerListExtent(int recentCount, int count)
{
    qreal extent = count * picker::kRowExtent;
    // The same test as sectioned() without a filter. With 12 entries of which 3 are recent: 12 ×
    // 44 + 28 + 17 = 573. The list's paddings are left to the caller.
    if (recentCount > 0 && recentCount < count)
        extent += picker::kRecentLabelExtent + picker::kDividerExtent;
    return extent;
}

QRectF pickerPaletteRect(qreal windowWidth, qreal windowHeight, int recentCount, int count)
{
    const qreal width = std::min(windowWidth - 24, 560.0);
    const qreal top = 0.12 * windowHeight;
    // The content's height, unless 72% of the window or the space above a 12 px bottom margin is
    // less. In an 800 high window with 12 entries, 3 recent: content 70 + 8 + 573 + 16 = 667,
    // share 576, space 800 - 96 - 12 = 692, so 576.
    const qreal height = std::min({pickerHeaderExtent(count) + 8 + pickerListExtent(recentCount, count) + 16,
                                   0.72 * windowHeight, windowHeight - top - 12});
    return QRectF((windowWidth - width) / 2, top, width, height);
}

CategoryPickerModel::CategoryPickerModel(QObject *parent) : QAbstractListModel(parent) {}

void CategoryPickerModel::setRequest(std::vector<PickerEntry> entries, QHash<QString, int> counts, int recentCount,
                                     std::optional<QString> selectedId)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_normalized.clear();
    m_normalized.reserve(m_entries.size());
    // Kept parallel to m_entries: applyQuery tests m_normalized[i] to decide on entry i.
    for (const PickerEntry &e : m_entries)
        m_normalized.push_back(fuzzy::normalize(e.name));
    m_counts = std::move(counts);
    m_recentCount = std::max(0, recentCount);
    m_selectedId = std::move(selectedId);
    // Must come before rowOffset() below, which asks sectioned(): that reads the filter, the
    // recent count and the entries, so all three have to be the new ones by then.
    m_filtered.reset();
    // the selected row shows with about two rows above it
    int selectedIndex = -1;
    // The first entry with the id wins when ids repeat; an unknown id leaves -1 and counts as no
    // selection for the offset and highlight.
    for (int i = 0; i < int(m_entries.size()); ++i) {
        if (m_selectedId && m_entries[size_t(i)].id == *m_selectedId) {
            selectedIndex = i;
            break;
        }
    }
    // With 12 entries, 3 recent, and index 5 selected: 8 + 220 + 28 + 17 = 273, less 88 gives 185.
    // The first rows would come out negative and stay at 0.
    m_initialOffset = selectedIndex >= 0 ? std::max(0.0, rowOffset(selectedIndex) - 2 * picker::kRowExtent) : 0;
    // A short list starts without a highlight, which makes moveHighlight do nothing until
    // highlightAt sets one.
    m_highlight = searchable() ? std::optional<int>(std::max(0, selectedIndex)) : std::nullopt;
    rebuildRows();
    endResetModel();
    Q_EMIT entriesChanged();
    Q_EMIT visibleChanged();
    Q_EMIT highlightChanged();
}

void CategoryPickerModel::setRequestFromVariant(const QVariantList &entries, const QVariantMap &counts, int recentCount,
                                                const QString &selectedId)
{
    std::vector<PickerEntry> list;
    list.reserve(size_t(entries.size()));
    for (const QVariant &v : entries) {
        const QVariantMap m = v.toMap();
        list.push_back({m.value(QStringLiteral("id")).toString(), m.value(QStringLiteral("name")).toString()});
    }
    QHash<QString, int> countMap;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        countMap.insert(it.key(), it.value().toInt());
    // An empty id stands for no selection, since the QString parameter has no missing state.
    setRequest(std::move(list), std::move(countMap), recentCount,
               selectedId.isEmpty() ? std::nullopt : std::optional<QString>(selectedId));
}

bool CategoryPickerModel::sectioned() const
{
    // If every entry is recent there is nothing to divide, and a filtered list drops its sections.
    return !m_filtered && m_recentCount > 0 && m_recentCount < int(m_entries.size());
}

int CategoryPickerModel::visibleCount() const
{
    return m_filtered ? int(m_filtered->size()) : int(m_entries.size());
}

const PickerEntry *CategoryPickerModel::visibleEntry(int visibleIndex) const
{
    if (visibleIndex < 0 || visibleIndex >= visibleCount())
        return nullptr;
    // Points into m_entries, so it holds only until the next setRequest.
    return &m_entries[size_t(m_filtered ? (*m_filtered)[size_t(visibleIndex)] : visibleIndex)];
}

void CategoryPickerModel::rebuildRows()
{
    m_rows.clear();
    const int n = visibleCount();
    m_rows.reserve(size_t(n + 2));
    const bool sections = sectioned();
    for (int i = 0; i < n; ++i) {
        // Label and divider keep -1 for both indexes, by which data() and highlightAt tell them
        // from entries. With 12 entries, 3 recent: row 0 is the label, 1 to 3 are entries, 4 is
        // the divider, 5 to 13 the rest.
        if (sections && i == 0)
            m_rows.push_back({RecentLabelRow});
        if (sections && i == m_recentCount)
            m_rows.push_back({DividerRow});
        m_rows.push_back({EntryRow, m_filtered ? (*m_filtered)[size_t(i)] : i, i});
    }
}

int CategoryPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CategoryPickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row &row = m_rows[size_t(index.row())];
    const PickerEntry *entry = row.entry >= 0 ? &m_entries[size_t(row.entry)] : nullptr;
    switch (role) {
    case KindRole: return row.kind;
    case IdRole: return entry ? entry->id : QString();
    case NameRole: return entry ? entry->name : QString();
    // -1 means no count is known, as distinct from a count of 0.
    case CountRole: return entry && m_counts.contains(entry->id) ? m_counts.value(entry->id) : -1;
    case SelectedRole: return entry && m_selectedId && entry->id == *m_selectedId;
    case HighlightedRole: return entry && m_highlight && *m_highlight == row.visibleIndex;
    case VisibleIndexRole: return row.visibleIndex;
    case ExtentRole:
        return row.kind == EntryRow ? picker::kRowExtent
               : row.kind == RecentLabelRow ? picker::kRecentLabelExtent : picker::kDividerExtent;
    default: return {};
    }
}

QHash<int, QByteArray> CategoryPickerModel::roleNames() const
{
    return {{KindRole, "kind"}, {IdRole, "categoryId"}, {NameRole, "name"}, {CountRole, "count"},
            {SelectedRole, "selected"}, {HighlightedRole, "highlighted"}, {VisibleIndexRole, "visibleIndex"},
            {ExtentRole, "extent"}};
}

void CategoryPickerModel::applyQuery(const QString &text)
{
    const QString q = fuzzy::normalize(text);
    beginResetModel();
    // No filter and a filter without matches differ: an unset m_filtered shows the full list, an
    // empty vector shows nothing.
    if (q.isEmpty()) {
        m_filtered.reset();
    } else {
        std::vector<int> matches;
        for (int i = 0; i < int(m_entries.size()); ++i) {
            if (m_normalized[size_t(i)].contains(q))
                matches.push_back(i);
        }
        m_filtered = std::move(matches);
    }
    // Old visible indexes mean nothing after a new filter, so the highlight returns to the top. It
    // is 0 even with no matches; submitId() then gives an empty id through idAt's range check.
    if (m_highlight)
        m_highlight = 0;
    rebuildRows();
    endResetModel();
    Q_EMIT visibleChanged();
    Q_EMIT highlightChanged();
}

void CategoryPickerModel::moveHighlight(int step)
{
    const int n = visibleCount();
    if (!m_highlight || n == 0)
        return;
    // Stops at both ends without wrapping. The check for n == 0 above keeps the clamp's bounds in
    // order.
    const int next = std::clamp(*m_highlight + step, 0, n - 1);
    if (next == *m_highlight)
        return;
    highlightAt(next);
}

void CategoryPickerModel::highlightAt(int visibleIndex)
{
    if (visibleIndex < 0 || visibleIndex >= visibleCount() || m_highlight == visibleIndex)
        return;
    const std::optional<int> previous = m_highlight;
    m_highlight = visibleIndex;
    // Sections shift model rows away from visible indexes, so the rows are searched. Only the old
    // and new highlight are reported, which spares the view a reset.
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const int v = m_rows[size_t(r)].visibleIndex;
        if (v >= 0 && (v == visibleIndex || (previous && v == *previous)))
            Q_EMIT dataChanged(index(r), index(r), {HighlightedRole});
    }
    Q_EMIT highlightChanged();
}

qreal CategoryPickerModel::rowOffset(int visibleIndex) const
{
    const qreal base = picker::kListTopPadding + visibleIndex * picker::kRowExtent;
    if (!sectioned())
        return base;
    // With 3 recent of 12, index 2 lies at 8 + 88 + 28 = 124 and index 3 at 8 + 132 + 28 + 17 =
    // 185.
    return visibleIndex < m_recentCount ? base + picker::kRecentLabelExtent
                                        : base + picker::kRecentLabelExtent + picker::kDividerExtent;
}

qreal CategoryPickerModel::ensureVisibleTarget(int visibleIndex, qreal offset, qreal viewport, qreal maxOffset) const
{
    // The first entry counts from 0, so that scrolling to it also reveals the top padding and the
    // "Recent" label.
    const qreal top = visibleIndex == 0 ? 0 : rowOffset(visibleIndex);
    const qreal bottom = rowOffset(visibleIndex) + picker::kRowExtent + picker::kListBottomPadding;
    qreal target;
    if (top < offset)
        target = top;
    else if (bottom > offset + viewport)
        target = bottom - viewport;
    else
        return -1;
    // Without sections, index 7 has its bottom at 316 + 44 + 16 = 376; from offset 0 in a viewport
    // of 300 the target is 76. A negative maxOffset, from a list shorter than the viewport, counts
    // as 0.
    return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}

QString CategoryPickerModel::idAt(int visibleIndex) const
{
    const PickerEntry *e = visibleEntry(visibleIndex);
    return e ? e->id : QString();
}

QString CategoryPickerModel::submitId() const
{
    // Without a highlight the first visible entry is submitted.
    return idAt(m_highlight.value_or(0));
}

} // namespace tavoro

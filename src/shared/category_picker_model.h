// The catalogue category picker's list: entries in request order with their counts, an optional
// "Recent" section, the typed filter, the keyboard highlight and the arithmetic of row offsets
// (fixed 44 px rows) and of the palette's placement in the window.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QQmlEngine>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tavoro {

namespace picker {
inline constexpr qreal kRowExtent = 44;
inline constexpr qreal kRecentLabelExtent = 28;
inline constexpr qreal kDividerExtent = 17;
inline constexpr qreal kListTopPadding = 8;
inline constexpr qreal kListBottomPadding = 16;
inline constexpr int kSearchableFrom = 11;
} // namespace picker

struct PickerEntry {
    QString id;
    QString name;
};

qreal pickerHeaderExtent(int count);
qreal pickerListExtent(int recentCount, int count);
// The palette in a window of W × H: x, top, width and height.
QRectF pickerPaletteRect(qreal windowWidth, qreal windowHeight, int recentCount, int count);

// Not a CellListModel: its rows are a filtered view with section rows and a highlight, rebuilt
// whole for each query or request while the palette is open.
class CategoryPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool searchable READ searchable NOTIFY entriesChanged)
    Q_PROPERTY(bool sectioned READ sectioned NOTIFY visibleChanged)
    Q_PROPERTY(int highlight READ highlightOrMinusOne NOTIFY highlightChanged)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY visibleChanged)
    Q_PROPERTY(int recentCount READ recentCount NOTIFY entriesChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY entriesChanged)
    Q_PROPERTY(qreal initialOffset READ initialOffset NOTIFY entriesChanged)

public:
    // Rows of the list: the "Recent" label, the divider, or an entry.
    enum Kind { EntryRow, RecentLabelRow, DividerRow };
    Q_ENUM(Kind)
    enum Role { KindRole = Qt::UserRole + 1, IdRole, NameRole, CountRole, SelectedRole, HighlightedRole,
                VisibleIndexRole, ExtentRole };

    explicit CategoryPickerModel(QObject *parent = nullptr);

    void setRequest(std::vector<PickerEntry> entries, QHash<QString, int> counts, int recentCount,
                    std::optional<QString> selectedId);
    // From QML: entries [{id, name}], counts {id: n}.
    Q_INVOKABLE void setRequestFromVariant(const QVariantList &entries, const QVariantMap &counts, int recentCount,
                                           const QString &selectedId);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool searchable() const { return int(m_entries.size()) >= picker::kSearchableFrom; }
    bool sectioned() const;
    int visibleCount() const;
    int recentCount() const { return m_recentCount; }
    QString selectedId() const { return m_selectedId.value_or(QString()); }
    std::optional<int> highlight() const { return m_highlight; }
    int highlightOrMinusOne() const { return m_highlight.value_or(-1); }
    qreal initialOffset() const { return m_initialOffset; }

    // Filters by the fuzzy-search form of the text; an empty form shows the full list again.
    Q_INVOKABLE void applyQuery(const QString &text);
    Q_INVOKABLE void moveHighlight(int step);
    // The pointer over a visible row sets the highlight there.
    Q_INVOKABLE void highlightAt(int visibleIndex);
    // Offset of the visible row's top in the list (with the list's top padding).
    Q_INVOKABLE qreal rowOffset(int visibleIndex) const;
    // Where the list must scroll to show the row, or -1 when it need not move.
    Q_INVOKABLE qreal ensureVisibleTarget(int visibleIndex, qreal offset, qreal viewport, qreal maxOffset) const;
    // The id at a visible index; empty when out of range. The submit action picks the highlight.
    Q_INVOKABLE QString idAt(int visibleIndex) const;
    Q_INVOKABLE QString submitId() const;

Q_SIGNALS:
    void entriesChanged();
    void visibleChanged();
    void highlightChanged();

private:
    struct Row {
        Kind kind;
        int entry{-1};        // index into m_entries
        int visibleIndex{-1}; // position among entries shown
    };
    void rebuildRows();
    const PickerEntry *visibleEntry(int visibleIndex) const;

    std::vector<PickerEntry> m_entries;
    std::vector<QString> m_normalized; // once per list, not per keystroke
    QHash<QString, int> m_counts;
    int m_recentCount{0};
    std::optional<QString> m_selectedId;
    std::optional<std::vector<int>> m_filtered;
    std::optional<int> m_highlight;
    std::vector<Row> m_rows;
    qreal m_initialOffset{0};
};

} // namespace tavoro

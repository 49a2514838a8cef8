// The hidden categories page: per tab (0 movies, 1 series, 2 live TV) the provider's categories
// with a switch each, the hidden ones of arrival on top, a search, hide/show all, hiding every
// adult-looking category and dragging the visible ones into a new order.
#pragma once

#include "core/models/category.h"
#include "framework/cells.h"
#include "settings_switch_row_model.h"
#include "framework/qml_container.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <array>
#include <memory>
#include <vector>

namespace tavoro {

class HiddenCategoriesViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    // "loading", "failed", "empty", "noMatch" or "ready"
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // the rows shown: a category's switch is checked while it is hidden
    Q_PROPERTY(tavoro::SettingsSwitchRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool allHidden READ allHidden NOTIFY changed)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY changed)
    Q_PROPERTY(bool applying READ applying NOTIFY applyingChanged)

public:
    explicit HiddenCategoriesViewModel(QObject *parent = nullptr);
    explicit HiddenCategoriesViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~HiddenCategoriesViewModel() override;

    int tab() const { return m_tab; }
    void setTab(int tab);
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    QString state() const;
    SettingsSwitchRowModel *rows() { return &m_rows; }
    const SettingsSwitchRowModel *rows() const { return &m_rows; }
    bool allHidden() const;
    bool reorderable() const { return query().isEmpty(); }

    // The wanted value is applied to the set as it is now, so two quick changes of one switch
    // both land in order and the last one wins.
    Q_INVOKABLE void setHidden(const QString &categoryId, bool hidden);
    Q_INVOKABLE void toggleAll();
    // Returns how many categories were newly hidden, over all three kinds; shows the toast.
    Q_INVOKABLE int hideAdult();
    // A drag of the row at `from` to `to` (counted without the dragged row).
    Q_INVOKABLE void moveRow(int from, int to);

    bool applying() const { return m_applying; }
    // The other profiles reading this playlist, the choice of profiles and settings in a dialog,
    // then the copy; the outcome as a toast. A second request while one runs is ignored.
    Q_INVOKABLE void applyToOtherProfiles();
    QCoro::Task<> applyToOtherProfilesTask();

Q_SIGNALS:
    void changed();
    void tabChanged();
    void applyingChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    QString query() const;
    QList<Category> filtered(int tab) const;
    QList<Category> displayed() const;
    QSet<QString> hiddenIds(int tab) const;
    void storeHidden(int tab, const QSet<QString> &ids);
    void clearSelectionIfHidden(int tab, const QSet<QString> &ids);
    void repin(int tab);
    void showRows();

    fw::ProviderContainer *m_cells{nullptr};
    int m_tab{0};
    QString m_search;
    std::array<QSet<QString>, 3> m_pinned;
    std::vector<fw::Subscription> m_subscriptions;
    SettingsSwitchRowModel m_rows;
    bool m_applying{false};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro

// The page sections page: per tab (0 home, 1 movies, 2 series, 3 live TV, 4 sports) the sections
// of that page in their order with a switch each (on = shown), dragged into a new order, and a
// reset to the defaults. Every change is written at once for the active profile.
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"
#include "settings_switch_row_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tavoro {

class PageSectionsViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    // the tab's sections in their order, by their stored names: checked while shown
    Q_PROPERTY(tavoro::SettingsSwitchRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool isDefault READ isDefault NOTIFY changed)

public:
    static constexpr int kTabs = 5;
    static constexpr int kSportsTab = 4;

    explicit PageSectionsViewModel(QObject *parent = nullptr);
    explicit PageSectionsViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~PageSectionsViewModel() override;

    // The tab the route's "tab" value opens: only "sports" names one.
    Q_INVOKABLE static int initialTab(const QString &query);

    int tab() const { return m_tab; }
    void setTab(int tab);
    SettingsSwitchRowModel *rows() { return &m_rows; }
    const SettingsSwitchRowModel *rows() const { return &m_rows; }
    bool isDefault() const;

    Q_INVOKABLE void setShown(const QString &section, bool shown);
    // A drag of the row at `from` to `to` (counted without the dragged row).
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();
    void tabChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void showRows();
    fw::ProviderContainer *m_cells{nullptr};
    SettingsSwitchRowModel m_rows;
    int m_tab{0};
    std::vector<fw::Subscription> m_subscriptions;
};

} // namespace tavoro

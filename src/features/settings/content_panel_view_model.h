// The content panel: the profile's ordered content languages (the first one is the main
// language), the raw-entries switch, incognito mode and clearing the watch history.
// Switches: "rawSources", "incognito".
#pragma once

#include "settings_panel_view_model.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavoro {

class ContentPanelViewModel : public SettingsPanelViewModel {
    Q_OBJECT
    QML_ELEMENT
    // maps of "tag", "name" and "primary"
    Q_PROPERTY(QVariantList languages READ languages NOTIFY changed)
    Q_PROPERTY(bool clearing READ clearing NOTIFY clearingChanged)

public:
    explicit ContentPanelViewModel(QObject *parent = nullptr);
    explicit ContentPanelViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~ContentPanelViewModel() override;

    QVariantList languages() const;
    bool clearing() const { return m_clearing; }

    // Moves are ignored past either end; the last language cannot be removed.
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void removeAt(int index);
    // The catalogue languages not in the list yet, in catalogue order (the add menu's choices).
    Q_INVOKABLE QVariantList addableLanguages() const;
    Q_INVOKABLE void add(const QString &tag);

    bool isOn(const QString &row) const override;
    void setOn(const QString &row, bool on) override;

    // After the confirmation: the profile's history-derived rows, then the history itself
    // (pushed to the account), then "History cleared". A second request while one runs is ignored.
    Q_INVOKABLE void clearWatchHistory();
    QCoro::Task<> clearWatchHistoryTask();

Q_SIGNALS:
    void clearingChanged();

protected:
    void watchCells() override;
    void apply(const QString &, const QString &) override {}

private:
    QStringList tags() const;
    void store(const QStringList &tags);

    bool m_clearing{false};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro

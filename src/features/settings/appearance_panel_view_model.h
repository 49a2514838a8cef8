// The appearance panel: the interface language, light or dark, poster details, the intro sound,
// the 12-hour clock and the performance mode. Rows: "language", "performance"; switches
// "light", "yearRating", "introSound", "twelveHour".
#pragma once

#include "settings_panel_view_model.h"

namespace tavoro {

class AppearancePanelViewModel : public SettingsPanelViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppearancePanelViewModel(QObject *parent = nullptr);
    explicit AppearancePanelViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    QVariantList options(const QString &row) const override;
    QString value(const QString &row) const override;
    bool isOn(const QString &row) const override;
    void setOn(const QString &row, bool on) override;

protected:
    void watchCells() override;
    void apply(const QString &row, const QString &value) override;
};

} // namespace tavoro

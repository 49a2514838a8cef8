// The playback panel: the profile's audio, subtitle and quality defaults, the equalizer, the
// subtitle size and auto-start, the live container, preloading, the framing of each player
// context and the skip step. Rows: "audio", "subtitles", "quality", "equalizer", "subtitleSize",
// "liveFormat", "buffer", "framingLive", "framingOnDemand", "skip"; switch "subtitlesOff".
#pragma once

#include "settings_panel_view_model.h"

namespace tavoro {

class PlaybackPanelViewModel : public SettingsPanelViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PlaybackPanelViewModel(QObject *parent = nullptr);
    explicit PlaybackPanelViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    // The framing modes by their stored names, in the player's menu order.
    static const QStringList &framingModeNames();

    QVariantList options(const QString &row) const override;
    QString value(const QString &row) const override;
    bool isOn(const QString &row) const override;
    void setOn(const QString &row, bool on) override;

protected:
    void watchCells() override;
    void apply(const QString &row, const QString &value) override;
};

} // namespace tavoro

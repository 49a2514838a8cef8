// The colour of a poster's or channel logo's hover glow: warmed up in the background, shown at
// once when the extractor already knows it, otherwise extracted cheaply after a short delay
// while the card stays active. Only while the global effects flag is on.
#pragma once

#include "framework/clock.h"

#include <QColor>
#include <QBasicTimer>
#include <QObject>
#include <QQmlEngine>

#include <qcoro/qcorotask.h>

namespace tavoro {

namespace artworkglow {
inline constexpr fw::Millis kDelay{160};
inline constexpr fw::Millis kTvDelay{60};
// how long a card keeps its artwork before the warm-up fetches it: a grid paging or jumping
// hands its cards a screen of other posters a frame, and each warm-up is a fetch and a reply
inline constexpr int kWarmUpRestMs = 160;
} // namespace artworkglow

class ArtworkGlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool liveLogo READ liveLogo WRITE setLiveLogo NOTIFY urlChanged)
    Q_PROPERTY(QString channelName READ channelName WRITE setChannelName NOTIFY urlChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool tvLayout READ tvLayout WRITE setTvLayout NOTIFY activeChanged)
    Q_PROPERTY(bool hasColor READ hasColor NOTIFY colorChanged)
    // the visible glow colour (lightness and saturation kept in a visible band)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)

public:
    explicit ArtworkGlow(QObject *parent = nullptr);
    ~ArtworkGlow() override;

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool liveLogo() const { return m_liveLogo; }
    void setLiveLogo(bool on);
    QString channelName() const { return m_channelName; }
    void setChannelName(const QString &name);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool tvLayout() const { return m_tvLayout; }
    void setTvLayout(bool on);
    bool hasColor() const { return m_color.isValid(); }
    QColor color() const;

    void setClock(fw::Clock *clock) { m_clock = clock; }

Q_SIGNALS:
    void urlChanged();
    void activeChanged();
    void colorChanged();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    fw::Clock &clock() const { return m_clock ? *m_clock : fw::Clock::instance(); }
    QString usableUrl() const;
    void warmUp();
    void prepare();
    void onDelay();
    QCoro::Task<> load(QString url, bool logo, int generation);
    void cancelDelay();
    void setGlow(const QColor &color);

    QString m_url;
    bool m_liveLogo{false};
    QString m_channelName;
    bool m_active{false};
    bool m_tvLayout{false};
    QColor m_color;
    int m_pending{0}; // generation of the running extraction, 0: none
    int m_generation{0};
    fw::Timer m_delay; // on the clock it was armed on, which may change or go before it
    fw::Clock *m_clock{nullptr};
    // the warm-up once the artwork has stayed (a plain timer: restarted at every new address)
    QBasicTimer m_warmUp;
};

} // namespace tavoro

// The shell's ambient background for views: what cards and the home hero call when they are
// pointed at or shown (the poster or logo the background should take its colour from, and the
// delayed clear), and the three gradient colours the background layer paints, found by the
// colour layer for the current source, appearance and visual-effects setting.
#pragma once

#include "core/colors/shell_ambient_color_layer.h"
#include "framework/cells.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include <memory>
#include <vector>

namespace tavoro {

class ShellAmbient : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor start READ start NOTIFY gradientChanged)
    Q_PROPERTY(QColor middle READ middle NOTIFY gradientChanged)
    Q_PROPERTY(QColor end READ end NOTIFY gradientChanged)
    // the image the background follows now ("" for none), for tests and diagnostics
    Q_PROPERTY(QString sourceUrl READ sourceUrl NOTIFY sourceChanged)

public:
    // The background of the engine made last (none before one is).
    static ShellAmbient *instance();
    static ShellAmbient *create(QQmlEngine *, QJSEngine *);
    // Tests: a background that reads these cells instead of the app's.
    explicit ShellAmbient(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~ShellAmbient() override;

    QColor start() const { return m_start; }
    QColor middle() const { return m_middle; }
    QColor end() const { return m_end; }
    QString sourceUrl() const;

    // A card was pointed at or focused: its colour after the activation delay.
    Q_INVOKABLE void activateFromPoster(const QString &url);
    Q_INVOKABLE void activateFromLiveLogo(const QString &logoUrl, const QString &channelName);
    // The pointer left: back to the base colour after the clear delay.
    Q_INVOKABLE void scheduleClear();
    // The home hero's shown slide, and its going away.
    Q_INVOKABLE void activateBase(const QString &url);
    Q_INVOKABLE void clearBase();

Q_SIGNALS:
    void gradientChanged();
    void sourceChanged();

private:
    void refresh();
    void paint(const std::optional<QColor> &color);

    fw::ProviderContainer &m_cells;
    std::unique_ptr<ShellAmbientColorLayer> m_layer;
    QColor m_start;
    QColor m_middle;
    QColor m_end;
    std::vector<fw::Subscription> m_subscriptions;
};

} // namespace tavoro

// The app's one toast queue. View models, cells and pages hand it short messages; the one
// ToastHost.qml over every route shows them one at a time in the order they came, each for the
// theme's toast duration unless it asks for its own. A toast with an action stays until the
// action is pressed, it is dismissed or a newer toast waits behind it.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace tavoro {

struct Toast {
    // How it looks; each keeps the place and shape its screens have always shown it in.
    enum class Look {
        bar,  // bottom centre, 24 above the edge, sliding in; the one that can carry an action
        card, // the television layout's rounded card, 48 above the edge, fading in
        note, // the account pages' plain note, 24 above the edge
    };

    // Danger: a failure, on the theme's danger colour.
    enum class Tone { normal, danger };

    QString text;
    // A message key shown in the interface language instead of text (follows a language change).
    QString messageKey;
    Look look{Look::bar};
    Tone tone{Tone::normal};
    QString actionText;
    // Pressing the action opens this location on top of the current one.
    QString actionLocation;
    // Or runs this (a dialog of the screen that asked).
    std::function<void()> onAction;
    // 0: the theme's toast duration.
    int durationMs{0};
    // Shown at once in place of the shown one instead of waiting its turn.
    bool replace{false};
};

class ToastService : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Toasts)
    QML_SINGLETON
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(QString messageKey READ messageKey NOTIFY currentChanged)
    Q_PROPERTY(QString look READ look NOTIFY currentChanged)
    Q_PROPERTY(QString actionText READ actionText NOTIFY currentChanged)
    Q_PROPERTY(bool danger READ danger NOTIFY currentChanged)
    // Counts every toast shown, so the host replays its entrance for a toast equal to the last.
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)

public:
    static ToastService *instance();
    static ToastService *create(QQmlEngine *, QJSEngine *);

    void show(Toast toast);
    // For pages: a plain message in the given look ("bar", "card" or "note").
    Q_INVOKABLE void showText(const QString &text, const QString &look = QStringLiteral("bar"));
    // Presses the shown toast's action: hides it and opens its location.
    Q_INVOKABLE void runAction();
    // Hides the shown toast; the next one follows.
    Q_INVOKABLE void dismiss();
    // Drops the shown toast and every waiting one (tests, and the app going away).
    void clear();

    // How an action's location is opened; the app sets it once its router exists.
    void setNavigator(std::function<void(const QString &location)> push);

    bool showing() const { return m_current.has_value(); }
    QString text() const;
    QString messageKey() const;
    QString look() const;
    QString actionText() const;
    bool danger() const { return m_current && m_current->tone == Toast::Tone::danger; }
    int serial() const { return m_serial; }
    int waiting() const { return int(m_queue.size()); }

Q_SIGNALS:
    void currentChanged();
    // Every toast asked for, as it is asked for (its duration resolved), whether or not a host shows it.
    void requested(const QString &text, const QString &actionText, const QString &actionLocation, int durationMs);

private:
    ToastService();
    void next();

    std::optional<Toast> m_current;
    std::deque<Toast> m_queue;
    QTimer m_timer;
    int m_serial{0};
    std::function<void(const QString &)> m_navigate;
};

} // namespace tavoro

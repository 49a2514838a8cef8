// A user's journey through the whole app: the demo stack started by scripts/run-demo (fake
// backend, fake panel with its ffmpeg-made clip, fake TMDB, fake TV) in a folder of its own, the
// environment run-demo gives the app, and the app itself started by the same start-up as the
// TavoroTV executable (startApp), its real secret store fallback and libmpv's default audio
// output. The journey drives it by keys and clicks on what the screen shows (items found by
// object or accessible names) and checks what the user would see; each step is shot to
// <build>/journeys/<journey>/. A request for a host off the machine fails the journey.
#pragma once

#include "app/app_entry.h"

#include <QMap>
#include <QPointF>
#include <QProcess>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

class QQuickWindow;

namespace tavoro::fw {
class Router;
}

namespace tavoro::journeys {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// scripts/run-demo on a folder of its own, with a stand-in for the app that hands back the
// environment the app would get; this process then takes that environment.
class DemoStack {
public:
    DemoStack() = default;
    ~DemoStack();
    DemoStack(const DemoStack &) = delete;
    DemoStack &operator=(const DemoStack &) = delete;

    // Empty on success, else what went wrong.
    QString start();
    // Ends the fake panel alone (as a provider that went away); returns once its port refuses.
    bool stopPanel();
    // The panel's address and its account, as run-demo starts it.
    QString panelUrl() const;
    static QString panelUsername() { return QStringLiteral("anna.k"); }
    static QString panelPassword() { return QStringLiteral("s3cret-pass"); }
    QString demoAccountEmail() const { return m_email; }
    QString demoAccountPassword() const { return m_password; }
    QString folder() const { return m_dir.path(); }

private:
    int port(const QString &name) const;

    QTemporaryDir m_dir;
    QProcess m_runDemo;
    QString m_email;
    QString m_password;
};

class Journey : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The app started as the executable starts it; returns once its window is up and active.
    void launch();
    // The app closed as the window's end closes it, then started again on the same data.
    void restart();

    // A step of the journey: what the screen shows is shot as <NN>-<name>.png.
    void step(const QString &name);
    // For failure messages: the step, the names and texts on the screen and a screenshot's path.
    std::string screen();

    // The first item on the screen (visible, with all its parents) whose object name or
    // accessible name is name.
    QQuickItem *shown(const QString &name) const;
    // Every such item.
    QList<QQuickItem *> allShown(const QString &name) const;
    // The first item on the screen (below within, if given) whose text contains text.
    QQuickItem *shownText(const QString &text, QQuickItem *within = nullptr) const;
    // The first item below within whose object name starts with prefix.
    static QQuickItem *findWithPrefix(QQuickItem *within, const QString &prefix);
    // The first item on the screen whose object name starts with prefix.
    QQuickItem *shownWithPrefix(const QString &prefix) const;
    QQuickItem *waitShown(const QString &name, Milliseconds timeout = 20s);
    bool waitGone(const QString &name, Milliseconds timeout = 10s);
    bool waitFor(const std::function<bool()> &condition, Milliseconds timeout = 20s);
    // Clicks the middle of the item (or a point in it, as fractions of its size).
    void click(QQuickItem *target, QPointF at = QPointF(0.5, 0.5));
    // Clicks the named item until done holds (an item still sliding into place can miss a click).
    bool clickUntil(const QString &name, const std::function<bool()> &done, Milliseconds timeout = 20s);
    // The named item once it has stood still a moment; null when it is not shown.
    QQuickItem *stillShown(const QString &name);
    // The item once it has stood still a moment (found again by findAgain if it went); null when gone.
    QQuickItem *standsStill(QQuickItem *item, const std::function<QQuickItem *()> &findAgain = {});
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Turns the mouse wheel over the window until the named item is wholly inside it.
    QQuickItem *scrollTo(const QString &name, Milliseconds timeout = 15s);
    void type(const QString &text);
    // Presses key until the named item (or one inside it) holds the focus.
    bool focusTo(const QString &name, int key = Qt::Key_Tab, Milliseconds timeout = 15s);
    bool focusedIn(const QString &name) const;
    // The item's text (its text property, else the first text below it).
    static QString textOf(QQuickItem *item);
    // The item's centre and box in the window.
    QPointF centre(QQuickItem *item) const;
    QRectF box(QQuickItem *item) const;

    QString path() const;
    QString location() const;

    // The centres of the named items once they have stopped moving (a new direction reaches
    // positioners and animated items frames later): three samples in a row agree.
    QMap<QString, QPointF> settledCentres(const QStringList &names);
    // The same for the items' boxes in the window.
    QMap<QString, QRectF> settledBoxes(const QStringList &names);
    // Moves the pointer over the window so the player's controls show.
    void wakeControls();
    // The player's controls shown and the named one among them.
    QQuickItem *playerControl(const QString &name, Milliseconds timeout = 20s);
    // Clicks the player's named control until the named item shows (the controls hide again
    // after a while, and a click that comes as they go lands on the picture).
    bool openFromControl(const QString &control, const QString &opened, Milliseconds timeout = 30s);

    // Opens live TV from the top bar and picks the category with that id from the categories pill.
    void openLiveCategory(const QString &categoryId);
    // From the settings' appearance panel: the interface language by its tag (en, ar, ...).
    void chooseLanguage(const QString &mode);
    // Opens the settings' appearance panel from the top bar.
    void openAppearanceSettings();
    // Back from the settings to where they were opened.
    void leaveSettings();

    // The open card menu's row with this label.
    QQuickItem *menuRow(const QString &label) const;
    void rightClick(QQuickItem *target);
    // Leaves the player by Escape.
    bool leavePlayer();
    // Log lines of this journey so far that contain text.
    QStringList logLines(const QString &text) const;

    // The first result card of the top bar's search for query in a group of results
    // (home-search-live, home-search-movies, home-search-series), clicked.
    void openSearchResult(const QString &query, const QString &group);

    // Signs in on the account screen with the demo account, by the keyboard.
    void signInWithDemoAccount();
    // From the picker: the named profile opens into the shell, and its home fills.
    void openProfile(const QString &name);

    DemoStack stack;
    std::unique_ptr<RunningApp> app;
    QQuickWindow *window{nullptr};
    QString journeyName;
    QString shots;
    QString currentStep;
    int stepNumber{0};
};

} // namespace tavoro::journeys

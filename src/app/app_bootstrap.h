// The root view's state: the router, the feature families' layers over it and their wiring, the ready flag (false until the stored account session
// is restored, while the root shows the logo and a spinner), the lifecycle reaction (foreground
// flag, session ping, account sync), the exit hook, the intro's end, and the appearance and
// performance values the root window binds to.
#pragma once

#include "framework/cells.h"
#include "framework/router.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavoro {

class AppWiring;
class InstalledFeatures;
class LocalStorage;
class ProfileSessionNotifier;

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

class AppBootstrap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("start-up creates the root state")
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(tavoro::fw::Router *router READ router CONSTANT)
    // The families' layers over every route, lowest first: {"url", "z"} maps.
    Q_PROPERTY(QVariantList overlays READ overlays CONSTANT)
    Q_PROPERTY(bool lightAppearance READ lightAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(QString appearanceKey READ appearanceKey NOTIFY appearanceChanged)
    Q_PROPERTY(bool introEnabled READ introEnabled NOTIFY introSettingsChanged)
    Q_PROPERTY(bool introSoundEnabled READ introSoundEnabled NOTIFY introSettingsChanged)
    Q_PROPERTY(bool introFinished READ introFinished NOTIFY introFinishedChanged)

public:
    // The container holds the storage and the gate cells (overridden by start-up).
    AppBootstrap(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~AppBootstrap() override;

    bool ready() const { return m_ready; }
    fw::Router *router() const { return m_router; }
    QVariantList overlays() const;
    bool lightAppearance() const;
    QString appearanceKey() const;
    bool introEnabled() const;
    bool introSoundEnabled() const;
    bool introFinished() const { return m_introFinished; }

    // The second half of the set-up, on the next turn of the event loop: keep-alive, then the
    // session restore. Start-up calls it once the root view exists.
    void start();
    // The window drew its first frame (the hero backdrops are fetched ahead 3 s later).
    void firstFrameShown();
    void onLifecycleChanged(AppLifecycleState state);
    // Ends the casting session (at most 3 s) before the app may quit.
    QCoro::Task<> onExitRequested();
    // A play request from another device; only player locations of the known kinds are opened.
    Q_INVOKABLE bool openRemotePlayLocation(const QString &location);
    Q_INVOKABLE void markIntroFinished();

    QCoro::Task<> restoreCredentials();

Q_SIGNALS:
    void readyChanged();
    void appearanceChanged();
    void introSettingsChanged();
    void introFinishedChanged();

private:
    void setReady();
    void onSessionChanged(bool hadSession, bool hasSession);
    QCoro::Task<> hydrateRemoteProfilesQuietly();
    void refreshTmdbKey();
    void startSessionServices();
    void stopSessionServices();

    fw::ProviderContainer &m_container;
    std::shared_ptr<LocalStorage> m_storage;
    std::shared_ptr<ProfileSessionNotifier> m_gate;
    fw::Router *m_router{nullptr};
    std::unique_ptr<AppWiring> m_wiring;
    std::unique_ptr<InstalledFeatures> m_features;
    std::vector<fw::Subscription> m_subscriptions;
    std::uint64_t m_revocationListener{0};
    bool m_ready{false};
    bool m_introFinished{false};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro

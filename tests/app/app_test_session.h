// One app session on a temporary data folder with an in-memory secret store, for the app tests.
#pragma once

#include "app/app_entry.h"
#include "app/app_session.h"
#include "core/models/backend_session.h"
#include "core/storage/local_storage.h"
#include "framework/secret_store.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <memory>

namespace tavoro::testing {

class AppTestSession {
public:
    AppTestSession()
    {
        fw::SecretStore::setInstance(&m_secrets);
        // the intro sound plays into no device
        qputenv("TAVORO_AUDIO_OUTPUT", "null");
    }
    ~AppTestSession()
    {
        session.reset();
        fw::SecretStore::setInstance(nullptr);
    }

    AppSession &open()
    {
        session = openAppSession(m_dir.path());
        return *session;
    }
    void close() { session.reset(); }
    // Opens a session with an account session stored beforehand (placeholder tokens).
    AppSession &openSignedIn()
    {
        open();
        BackendSession stored;
        stored.accessToken = QStringLiteral("a");
        stored.refreshToken = QStringLiteral("r");
        runTask(session->storage().saveBackendSession(stored));
        close();
        return open();
    }
    QString folder() const { return m_dir.path(); }

    std::unique_ptr<AppSession> session;

private:
    TempDir m_dir;
    fw::MemorySecretStore m_secrets;
};

// The app's engine for window tests. A QML window on the threaded render loop hands its
// render-thread signals to the main thread through small objects that free themselves only if
// the window is still there when they arrive; so the windows stop drawing and what they sent is
// delivered before they go. Then the windows go while the engine is whole, and with them what
// they handed to deleteLater (a view's pooled delegates, a loader's last page): left queued, those
// would be deleted in the next test's event loop, after this engine, tearing down bindings and
// contexts whose engine data is freed already.
class AppTestEngine : public QQmlApplicationEngine {
public:
    // a page the test's own navigation handed to deleteLater still points at its window: it goes
    // before the window does, as the app closes
    ~AppTestEngine() override { closeWindows(*this); }
};

} // namespace tavoro::testing

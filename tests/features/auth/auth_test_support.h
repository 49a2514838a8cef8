// The sign-in screens' view models on cells of their own: the storage and the fake backend of
// the backend tests, the browser sign-in pointed at the fake's identity pages, and a test
// "browser" that follows the page the app opens.
#pragma once

#include "backend_test_support.h"

#include "core/backend/backend_session_notifier.h"
#include "features/auth/auth_cells.h"
#include "framework/http_network_client.h"

#include <QSignalSpy>

namespace tavoro::testing {

class AuthTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        cells = makeCells({desktopSignInSettingsProvider.overrideWith([this](fw::Ref &) { return signInSettings(); })});
    }
    void TearDown() override
    {
        cells.reset();
        BackendTest::TearDown();
    }

    DesktopSignInSettings signInSettings()
    {
        return fakeSignInSettings([this](QString url) -> QCoro::Task<bool> {
            openedUrls.append(url);
            if (followBrowser && browserOpens)
                follow(url);
            co_return browserOpens;
        });
    }

    // The browser loads the page (and its redirect back to the app) on its own.
    void follow(const QString &url)
    {
        [](QString url) -> QCoro::Task<> {
            fw::HttpNetworkClient browser;
            try {
                co_await browser.get(QUrl(url));
            } catch (...) {
            }
        }(url);
    }

    std::unique_ptr<fw::ProviderContainer> cells;
    QStringList openedUrls;
    bool followBrowser{true};
    // false: no browser could be opened
    bool browserOpens{true};
};

} // namespace tavoro::testing

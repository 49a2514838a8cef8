// A fake backend, a LocalStorage over a temporary folder and a client on both, with every log
// line and every failure text of the test captured: none may carry a token, a password or an
// Authorization value.
#pragma once

#include "core/backend/auth_trace.h"
#include "core/backend/backend_configuration.h"
#include "core/backend/backend_errors.h"
#include "core/backend/desktop_browser_sign_in.h"
#include "core/storage/local_storage_provider.h"
#include "core/backend/tavoro_backend_client.h"
#include "fake_tavoro_backend.h"
#include "local_storage_fixture.h"
#include "log_capture.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavoro::testing {
using fakes::FakeBackendPlaylist;
using fakes::FakeReply;

using BackendLogCapture = LogCapture;

class BackendTest : public LocalStorageFixture {
protected:
    static constexpr const char *kEmail = "maria@example.com";
    static constexpr const char *kPassword = "correct-horse-9";

    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        BackendLogCapture::clear();
        init();
        storage = std::make_shared<LocalStorage>();
        client = std::make_shared<TavoroBackendClient>(backend.baseUrl(), storage);
        backend.addAccount(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword));
    }

    void TearDown() override
    {
        client.reset();
        const QStringList everything = BackendLogCapture::lines() + failureTexts;
        for (const QString &line : everything) {
            EXPECT_FALSE(line.contains(QLatin1String(kPassword))) << line.toStdString();
            EXPECT_FALSE(line.contains(QLatin1String("Bearer "), Qt::CaseInsensitive)) << line.toStdString();
            EXPECT_FALSE(jwtPattern().match(line).hasMatch()) << line.toStdString();
            for (const QString &secret : extraSecrets)
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
        for (const ErrorReport &r : reports) {
            EXPECT_FALSE(jwtPattern().match(r.error).hasMatch()) << r.error.toStdString();
            EXPECT_FALSE(r.error.contains(QLatin1String(kPassword)));
        }
        LocalStorageFixture::TearDown();
    }

    static const QRegularExpression &jwtPattern()
    {
        static const QRegularExpression p(QStringLiteral("eyJ[A-Za-z0-9_-]{8,}"));
        return p;
    }

    // Runs the task; a failure's text is kept for the secrecy check and the failure rethrown.
    template<typename T>
    T run(QCoro::Task<T> task)
    {
        try {
            return runTask(std::move(task));
        } catch (const std::exception &e) {
            failureTexts.append(QString::fromUtf8(e.what()));
            failureTexts.append(backendFailureText(e));
            throw;
        }
    }
    void run(QCoro::Task<> task)
    {
        try {
            runTask(std::move(task));
        } catch (const std::exception &e) {
            failureTexts.append(QString::fromUtf8(e.what()));
            failureTexts.append(backendFailureText(e));
            throw;
        }
    }
    // The exception the task ends with (none when it succeeds).
    template<typename T>
    std::exception_ptr failureOf(QCoro::Task<T> task)
    {
        try {
            run(std::move(task));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // A task running on its own; the test watches it finish.
    struct Started {
        bool done{false};
        std::exception_ptr failure;
    };
    template<typename T>
    std::shared_ptr<Started> start(QCoro::Task<T> task)
    {
        auto started = std::make_shared<Started>();
        [](QCoro::Task<T> task, std::shared_ptr<Started> s) -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (...) {
                s->failure = std::current_exception();
            }
            s->done = true;
        }(std::move(task), started);
        return started;
    }

    // Cells of this device: the storage and the fake backend's address, plus `more`.
    std::unique_ptr<fw::ProviderContainer> makeCells(std::vector<fw::Override> more = {})
    {
        more.push_back(localStorageProvider.overrideWithValue(storage));
        more.push_back(tavoroBackendBaseUrlProvider.overrideWithValue(backend.baseUrl()));
        return std::make_unique<fw::ProviderContainer>(std::move(more));
    }

    // Browser sign-in against the identity pages the fake plays; `openBrowser` plays the browser.
    DesktopSignInSettings fakeSignInSettings(std::function<QCoro::Task<bool>(QString)> openBrowser) const
    {
        DesktopSignInSettings s;
        s.googleAuthorizationUrl = backend.url(QStringLiteral("/o/oauth2/v2/auth")).toString();
        s.googleTokenUrl = backend.url(QStringLiteral("/token")).toString();
        s.googleClientId = backend.googleClientId();
        s.appleStartUrl = backend.url(QStringLiteral("/auth/apple/start")).toString();
        s.openBrowser = std::move(openBrowser);
        return s;
    }

    void signIn() { run(client->login(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword))); }
    QStringList authLines() const { return BackendLogCapture::lines().filter(QStringLiteral("[TavoroAuth] ")); }

    BackendLogCapture capture;
    fakes::FakeTavoroBackend backend;
    std::shared_ptr<LocalStorage> storage;
    std::shared_ptr<TavoroBackendClient> client;
    QStringList failureTexts;
    QStringList extraSecrets;
};

} // namespace tavoro::testing

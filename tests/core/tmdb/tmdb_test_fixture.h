// A TMDB service over the loopback fake, with every log line and error report kept so tests
// can check that the key never leaves.
#pragma once

#include "core/observability/report_error.h"
#include "core/tmdb/tmdb_service.h"
#include "fake_tmdb.h"
#include "framework/http_network_client.h"
#include "log_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tavoro::testing {

// The fake accepts this key, the services send it by default, and TearDown searches the log for
// it.
inline const QString kTmdbTestKey = QStringLiteral("k3y-5ecret-tmdb-0123456789");

class TmdbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Captured lines are shared between tests, so leftovers from an earlier one would
        // otherwise be checked here.
        LogCapture::clear();
        // Reports also go into the log, so TearDown's search for the key covers them.
        previousSink = setErrorReportSink([this](const ErrorReport &r) {
            reports.push_back(r);
            LogCapture::add(r.error + QLatin1Char(' ') + r.context);
        });
        fake.addApiKey(kTmdbTestKey);
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        setErrorReportSink(previousSink);
        for (const QString &line : LogCapture::lines())
            EXPECT_FALSE(line.contains(kTmdbTestKey)) << line.toStdString();
    }

    // Each call returns a new service, but they share the HTTP client and the rate limit state. An
    // empty onRejected means there is no way to get another key.
    TmdbService service(QString key = kTmdbTestKey, QString language = QStringLiteral("en-US"), TmdbKeyRejected onRejected = {},
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(8000))
    {
        TmdbServiceOptions options;
        options.apiBase = fake.apiBase();
        options.timeout = timeout;
        options.rateLimit = rateLimit;
        return TmdbService(http, std::move(key), std::move(language), std::move(onRejected), std::move(options));
    }

    // Runs the task and returns the failure's text (empty when it succeeded).
    template<typename T>
    QString failureOf(QCoro::Task<T> task)
    {
        try {
            runTask(std::move(task));
        } catch (const std::exception &e) {
            // The text is logged so that TearDown checks it for the key too, even when the test
            // ignores the return value.
            LogCapture::add(QString::fromUtf8(e.what()));
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // Declared first and so destroyed last, after the server, client and reports.
    LogCapture logs;
    fakes::FakeTmdb fake;
    std::shared_ptr<fw::HttpClient> http{std::make_shared<fw::HttpNetworkClient>()};
    std::shared_ptr<TmdbRateLimitState> rateLimit{std::make_shared<TmdbRateLimitState>()};
    std::vector<ErrorReport> reports;
    ErrorReportSink previousSink;
};

inline fakes::FakeTmdbTitle fakeTitle(qint64 id, const QString &title, const QString &date, const QString &original = {},
                                      int votes = 100, double popularity = 10)
{
    fakes::FakeTmdbTitle t;
    t.id = id;
    t.title = title;
    t.originalTitle = original;
    t.date = date;
    t.voteCount = votes;
    t.popularity = popularity;
    return t;
}

} // namespace tavoro::testing

// A fake panel per test, and every log line written during the test captured: none may carry
// the account's user name or password.
#pragma once

#include "core/models/credential.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "log_capture.h"
#include "test_support.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavoro::testing {

using XtreamLogCapture = LogCapture;

// Gives a test its own panel and checks the captured log when the test is over. A fixture that
// overrides SetUp or TearDown must call these versions too, or the check for leaked names and
// passwords is lost.
class XtreamPanelTest : public ::testing::Test {
protected:
    void SetUp() override { XtreamLogCapture::clear(); }
    void TearDown() override
    {
        // The panel is asked for its account only now, so a test that changed it is checked
        // against the new values.
        for (const QString &line : XtreamLogCapture::lines()) {
            EXPECT_FALSE(line.contains(panel.username())) << line.toStdString();
            EXPECT_FALSE(line.contains(panel.password())) << line.toStdString();
        }
    }

    Credential credential() const { return credentialOf(panel); }
    QList<std::pair<QString, QString>> auth(const QString &action = {}) const
    {
        // The order is name, password, action; with an empty action the list ends after the
        // password.
        QList<std::pair<QString, QString>> q{{QStringLiteral("username"), panel.username()},
                                              {QStringLiteral("password"), panel.password()}};
        if (!action.isEmpty())
            q.append({QStringLiteral("action"), action});
        return q;
    }
    QStringList xtreamLines() const { return XtreamLogCapture::lines().filter(QStringLiteral("[Xtream] #")); }

    // Declared ahead of the panel, so it is constructed first and destroyed last.
    XtreamLogCapture capture;
    fakes::FakeXtreamPanel panel;
};

} // namespace tavoro::testing

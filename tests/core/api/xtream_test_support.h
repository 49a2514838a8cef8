// A fake panel per test, and every log line written during the test captured: none may carry
// the account's user name or password.
#pragma once

#include "core/models/credential.h"
#include "fake_xtream_panel.h"
#include "test_support.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <mutex>

namespace tavoro::testing {

class XtreamLogCapture {
public:
    XtreamLogCapture() { m_previous = qInstallMessageHandler(&XtreamLogCapture::handler); }
    ~XtreamLogCapture() { qInstallMessageHandler(m_previous); }

    static QStringList lines()
    {
        std::lock_guard lock(mutex());
        return store();
    }
    static void clear()
    {
        std::lock_guard lock(mutex());
        store().clear();
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        std::lock_guard lock(mutex());
        store().append(message);
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static QStringList &store()
    {
        static QStringList s;
        return s;
    }
    QtMessageHandler m_previous{nullptr};
};

class XtreamPanelTest : public ::testing::Test {
protected:
    void SetUp() override { XtreamLogCapture::clear(); }
    void TearDown() override
    {
        for (const QString &line : XtreamLogCapture::lines()) {
            EXPECT_FALSE(line.contains(panel.username())) << line.toStdString();
            EXPECT_FALSE(line.contains(panel.password())) << line.toStdString();
        }
    }

    Credential credential() const
    {
        Credential c;
        c.serverUrl = panel.baseUrl();
        c.username = panel.username();
        c.password = panel.password();
        return c;
    }
    QList<std::pair<QString, QString>> auth(const QString &action = {}) const
    {
        QList<std::pair<QString, QString>> q{{QStringLiteral("username"), panel.username()},
                                              {QStringLiteral("password"), panel.password()}};
        if (!action.isEmpty())
            q.append({QStringLiteral("action"), action});
        return q;
    }
    QStringList xtreamLines() const { return XtreamLogCapture::lines().filter(QStringLiteral("[Xtream] #")); }

    XtreamLogCapture capture;
    fakes::FakeXtreamPanel panel;
};

} // namespace tavoro::testing

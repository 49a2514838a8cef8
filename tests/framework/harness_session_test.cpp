// A window test's harness ends the test's background waits as the app ends its session at its
// quit: a job still waiting for its turn unwinds while the test's views and cells are whole, not
// in a later test's; and the next test's jobs wait again.
#include "framework/clock.h"
#include "qml_harness.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace tavoro::testing {
namespace {

QCoro::Task<> waitForItsTurn(QString *outcome)
{
    try {
        co_await fw::Clock::instance().delay(fw::Millis(3'600'000), fw::backgroundWaits());
        *outcome = QStringLiteral("waited");
    } catch (const fw::ClockStopped &) {
        *outcome = QStringLiteral("stopped");
    }
}

TEST(HarnessSession, AJobWaitingForItsTurnUnwindsAsTheHarnessGoes)
{
    auto harness = std::make_unique<QmlHarness>();
    ASSERT_NE(harness->loadData("import QtQuick\nItem {}\n"), nullptr) << harness->errors().toStdString();
    QString outcome;
    QCoro::Task<> job = waitForItsTurn(&outcome);
    harness->settle();
    EXPECT_FALSE(job.isReady());
    harness.reset();
    EXPECT_TRUE(job.isReady());
    EXPECT_EQ(outcome, QStringLiteral("stopped"));
}

// Runs after the one above, in the same program.
TEST(HarnessSession, TheNextTestsJobsWaitAgain)
{
    QString outcome;
    QCoro::Task<> job = waitForItsTurn(&outcome);
    QCoreApplication::processEvents();
    EXPECT_FALSE(job.isReady()) << "ended at once by the earlier test's end";
    QmlHarness harness;
    harness.finishSession();
    EXPECT_TRUE(job.isReady());
    EXPECT_EQ(outcome, QStringLiteral("stopped"));
}

} // namespace
} // namespace tavoro::testing

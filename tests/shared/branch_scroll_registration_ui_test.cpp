// A branch page's registration of its main list: the list a page shows is the branch's, a
// replaced list takes its place, and a page that goes leaves a newer page's list registered.
#include "framework/qml_container.h"
#include "shared/branch_scroll_registry.h"
#include "shared_ui_fixture.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// The container is handed to the QML engine, so a registration made inside a page can be read back
// through the same registry provider in C++.
class BranchScrollRegistrationUi : public tavoro::testing::SharedUiTest {
protected:
    void SetUp() override
    {
        SharedUiTest::SetUp();
        // This has to follow the base SetUp, since it uses the harness's engine, and come before a
        // test loads its page, because the registrations look up the registry while the page is
        // built.
        tavoro::fw::provideContainer(harness.engine(), container);
    }
    QQuickItem *registered(int branch) { return container.read(tavoro::branchScrollRegistryProvider)->listOf(branch); }

    tavoro::fw::ProviderContainer container;
};

} // namespace

TEST_F(BranchScrollRegistrationUi, TheShownListIsTheBranchsAndAGoingPageKeepsTheNewerOnes)
{
    ASSERT_NO_FATAL_FAILURE(load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 400; height: 300
    property var log: []
    property bool grid: false
    property bool older: true
    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: parent.grid ? gridBody : railsBody
    }
    Component { id: railsBody; ListView { objectName: "rails"; model: 30; delegate: Item { width: 10; height: 40 } } }
    Component { id: gridBody; GridView { objectName: "grid"; model: 30; delegate: Item { width: 10; height: 40 } } }
    BranchScrollRegistration { branch: 2; list: body.item }
    // an older page of the same branch, still going away after the newer one registered
    Loader {
        active: parent.older
        sourceComponent: Item {
            ListView { id: old; objectName: "oldRails" }
            BranchScrollRegistration { branch: 3; list: old }
        }
    }
}
)"));
    EXPECT_EQ(registered(2), harness.find(QStringLiteral("rails")));
    // Turning grid on makes the Loader swap its component, so body.item changes from the ListView
    // to the GridView and the registration for branch 2 has to follow that binding.
    harness.root()->setProperty("grid", true);
    harness.settle();
    EXPECT_EQ(registered(2), harness.find(QStringLiteral("grid"))) << "a replaced list takes its place";

    QQuickItem *old = harness.find(QStringLiteral("oldRails"));
    ASSERT_EQ(registered(3), old);
    QQuickItem newer;
    // Registering straight from C++ plays the newer page: branch 3 now points at newer while the
    // older page is still alive.
    container.read(tavoro::branchScrollRegistryProvider)->registerList(3, &newer);
    // Switching the Loader off destroys the old list together with its registration. An
    // unconditional removal on the way out would clear branch 3 here.
    harness.root()->setProperty("older", false);
    harness.settle();
    EXPECT_EQ(registered(3), &newer) << "the older page took back only its own entry";
}

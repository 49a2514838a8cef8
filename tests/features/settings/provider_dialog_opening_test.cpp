// How the provider dialog reaches the window's dialog host: its popup gets the view model, a
// second open closes the first, and without a host the open ends at once with the form closed.
#include "provider_dialog_test_support.h"

namespace tavoro::testing {
namespace {

class ProviderDialogOpening : public ProviderDialogTest {};

TEST_F(ProviderDialogOpening, OneDialogAtATimeThroughTheHostAndNoneWithoutIt)
{
    signInAsAnna();
    QPointer<ProviderDialogViewModel> first = open(profileNamed(QStringLiteral("Anna")));
    ASSERT_TRUE(first);
    ASSERT_EQ(openedUrls.size(), 1);
    EXPECT_EQ(openedUrls.front(), QUrl(QStringLiteral("qrc:/TavoroTV/Settings/ProviderDialogPopup.qml")));
    EXPECT_TRUE(first->shown());
    EXPECT_FALSE(opened->done);
    const auto firstOpen = opened;

    QPointer<ProviderDialogViewModel> second = open(profileNamed(QStringLiteral("Kids")));
    ASSERT_TRUE(second);
    EXPECT_TRUE(waitUntil([&] { return firstOpen->done && !first; }));
    EXPECT_TRUE(second->shown());
    second->dismiss();
    ASSERT_TRUE(waitUntil([&] { return opened->done && !second; }));
    EXPECT_EQ(DialogService::instance()->openCount(), 0);

    // no host: nothing waits for a dialog that can never be seen
    DialogService::instance()->attachHost(nullptr);
    EXPECT_EQ(open(std::nullopt), nullptr);
    EXPECT_TRUE(waitUntil([&] { return opened->done; }));
    EXPECT_EQ(openedUrls.size(), 2);
}

} // namespace
} // namespace tavoro::testing

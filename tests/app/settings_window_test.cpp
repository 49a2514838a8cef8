// The settings page in the real window (Xvfb) against the demo stack: every category and its
// panel, the language changing at once (Arabic mirrors), the playlist card with the fake panel's
// status and account facts, a support report reaching the fake backend without the password,
// the keyboard through the sidebar and the panels, the narrow strip. Screenshots of each panel
// in both appearances and in Arabic.
#include "app_window_test.h"
#include "core/api/xtream_providers.h"
#include "core/platform/url_launcher.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_sync_service.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/section_layout.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/interface_language.h"
#include "core/prefs/playback_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"
#include "features/profiles/profile_open_transition_host.h"
#include "framework/cell_list_model.h"
#include "framework/router.h"
#include "shared/toast_service.h"
#include "test_support.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Searches depth first over the visual children (childItems) and returns the first match in that
// order. A hidden item is passed over together with its branch, so when two items share a name the
// one on screen is found. The root must not be null; the result is null when no visible item has
// the name.
QQuickItem *findVisible(QQuickItem *root, const QString &name)
{
    // QQuickItem::isVisible() is the effective visibility, which includes the ancestors. No item
    // below a hidden one can count as visible, so skipping the branch loses nothing.
    if (!root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findVisible(child, name))
            return found;
    return nullptr;
}

// Every test starts from the same state: the demo account signed in, Anna's profile open, her
// credential loaded and the top bar on screen. Because item() finds only visible items, a check
// for nullptr in these tests means "not on screen", whether the item was destroyed or merely
// hidden.
class SettingsWindow : public AppWindowTest {
protected:
    // The order matters: the account is seeded before the sign-in uses it, and the window exists
    // before items are looked up in it.
    void SetUp() override
    {
        seedDemoAccount();
        // Set before the window is built, so that code reading the application version meets 1.4.0
        // from the start and not the test binary's own value.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
        openWindow(QStringLiteral("settings"));
        // A failed ASSERT in a helper returns from that helper only. Without this check SetUp
        // would go on with a window that may not exist. GoogleTest skips the test body after a
        // fatal failure here but still runs TearDown.
        if (HasFatalFailure())
            return;
        signInAndOpenProfile(QStringLiteral("Anna"));
        if (HasFatalFailure())
            return;
        // The credential can arrive after the profile has opened, so it is polled for up to 10 s.
        // The tests that follow read panels which depend on the playlist's server.
        ASSERT_TRUE(waitUntil([&] { return cells().read(credentialProvider).has_value(); }, 10s));
        ASSERT_NE(waitForItem(QStringLiteral("topBar")), nullptr);
        QTest::qWait(300);
    }
    void TearDown() override
    {
        // The launcher backend outlives a single test. The keyboard test installs one whose lambda
        // refers to a local list, so it has to be replaced here, also after a test that ended
        // early, before the base class takes the window down.
        setUrlLauncherBackend(defaultUrlLauncherBackend());
        AppWindowTest::TearDown();
    }

    // only items whose whole branch shows: a hidden panel keeps its rows
    QQuickItem *item(const QString &name) override { return findVisible(window->contentItem(), name); }
    // Takes four shots: "account" gives account-dark, account-light, account-light-arabic and
    // account-dark-arabic. It ends in dark mode and English, whatever was set before. The two
    // language changes rebuild parts of the page, so item pointers fetched before the call must be
    // looked up again afterwards.
    void shootAll(const QString &name)
    {
        auto &mode = cells().read(appAppearanceModeProvider.notifier());
        mode.setMode(AppAppearanceMode::dark);
        shoot(name + QStringLiteral("-dark"));
        mode.setMode(AppAppearanceMode::light);
        shoot(name + QStringLiteral("-light"));
        setLanguage(QStringLiteral("arabic"));
        shoot(name + QStringLiteral("-light-arabic"));
        mode.setMode(AppAppearanceMode::dark);
        shoot(name + QStringLiteral("-dark-arabic"));
        // Only the language has to be put back: the last shot was already in dark mode, which is
        // the state the callers go on with.
        setLanguage(QStringLiteral("english"));
    }
    // Selects a category by its sidebar tile and returns once the tile reports itself active. That
    // says nothing about the panel's contents, so callers still wait for the items they need. It
    // works with the wide layout only, as the narrow strip shows no such tiles.
    void openCategory(const QString &id)
    {
        QQuickItem *tile = waitForItem(QStringLiteral("categoryTile-") + id);
        ASSERT_NE(tile, nullptr);
        // a language change rebuilds the tiles: wait until the list stands still
        QTest::qWait(300);
        // The tile is looked up a second time, because the one found before the pause may have
        // belonged to the list that was just rebuilt.
        click(waitForItem(QStringLiteral("categoryTile-") + id));
        // Each poll fetches the tile anew and accepts null for a moment, so a rebuild during the
        // wait does no harm.
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *t = item(QStringLiteral("categoryTile-") + id);
            return t && t->property("active").toBool();
        }, 3s)) << id.toStdString() << " at " << tile->mapToScene(QPointF(0, 0)).y();
    }
};

// One long walk through a single window, where each step starts from the state the one before it
// left: the open panel, the appearance mode and the language. When steps are moved, check what
// shootAll and openCategory leave behind.
TEST_F(SettingsWindow, EveryPanelShowsAndTheLanguageChangesAtOnce)
{
    // from the shell's settings button
    click(waitForItem(QStringLiteral("navSettings")));
    ASSERT_NE(waitForItem(QStringLiteral("settingsScreen")), nullptr);
    EXPECT_EQ(router->path(), QStringLiteral("/settings"));
    ASSERT_NE(waitForItem(QStringLiteral("backendAccountSection")), nullptr) << "the account category opens first";
    {
        // the panel's title once, then the section's caption in small capitals, as on every panel
        QStringList large;
        QStringList captions;
        // A std::function and not a plain auto lambda, because the walk calls itself by name. It
        // stops at hidden items, so panels that are kept but not shown add nothing to the lists.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            if (!at->isVisible())
                return;
            // The type is tested by its class name, since QQuickText is declared in a private Qt
            // header. Text and font are read as properties for the same reason.
            if (at->inherits("QQuickText")) {
                const QString text = at->property("text").toString();
                const int size = at->property("font").value<QFont>().pixelSize();
                // The comparison ignores case, so it catches both the title and its capitalised
                // caption; the pixel size then tells them apart. A match at 12 px or more goes to
                // large, one at 11 px or less to captions.
                if (text.compare(QStringLiteral("TavoroTV account"), Qt::CaseInsensitive) == 0)
                    (size > 11 ? large : captions) << text;
            }
            for (QQuickItem *child : at->childItems())
                walk(child);
        };
        QQuickItem *panelArea = item(QStringLiteral("settingsPanelArea"));
        ASSERT_NE(panelArea, nullptr);
        // The walk starts at the panel area and not at the window, so the same words elsewhere,
        // for example in the sidebar, are not counted.
        walk(panelArea);
        // Comparing whole lists checks the number as well as the spelling: a title shown twice
        // would give two entries and fail.
        EXPECT_EQ(large, QStringList{QStringLiteral("TavoroTV account")}) << "the panel's title: " << large.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(captions, QStringList{QStringLiteral("TAVOROTV ACCOUNT")}) << captions.join(QStringLiteral(" | ")).toStdString();
    }
    ASSERT_NE(waitForItem(QStringLiteral("versionText")), nullptr);
    // the update line before any check: the check button over an empty status slot that keeps its place
    QQuickItem *updateButton = waitForItem(QStringLiteral("updateButton"));
    ASSERT_NE(updateButton, nullptr);
    EXPECT_EQ(updateButton->property("text").toString(), QStringLiteral("Check for updates"));
    QQuickItem *updateStatus = item(QStringLiteral("updateStatus"));
    ASSERT_NE(updateStatus, nullptr);
    EXPECT_TRUE(updateStatus->property("text").toString().isEmpty());
    EXPECT_EQ(updateStatus->height(), 17);
    shootAll(QStringLiteral("account"));

    // the playlist card with the fake panel's answer
    openCategory(QStringLiteral("subscription"));
    QQuickItem *status = waitForItem(QStringLiteral("serverStatus"));
    ASSERT_NE(status, nullptr);
    // The status depends on the fake panel's reply, hence the long wait. Only the beginning is
    // compared, so further words after "Online" are allowed.
    ASSERT_TRUE(waitUntil([&] { return status->property("text").toString().startsWith(QStringLiteral("Online")); }, 20s))
        << status->property("text").toString().toStdString();
    EXPECT_NE(waitForItem(QStringLiteral("providerExpirationRow")), nullptr);
    EXPECT_NE(item(QStringLiteral("providerConnectionsRow")), nullptr);
    EXPECT_NE(item(QStringLiteral("refreshSection")), nullptr);
    // the account's profiles with their actions sit in the panel itself
    const QString annaRow = QStringLiteral("profileRow-") + profileNamed(QStringLiteral("Anna")).id;
    ASSERT_NE(waitForItem(annaRow), nullptr);
    EXPECT_EQ(item(QStringLiteral("manageProfilesRow")), nullptr);
    shootAll(QStringLiteral("subscription"));
    // Looked up again and not kept from the check above, as shootAll has changed the language
    // twice since then.
    click(item(annaRow));
    ASSERT_NE(waitForItem(QStringLiteral("profileActionsMenuContent")), nullptr);
    shoot(QStringLiteral("subscription-profile-actions-light"));
    QTest::keyClick(window, Qt::Key_Escape);
    // The menu has to be gone before the next click, which would otherwise meet the open menu and
    // not the row beneath it.
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("profileActionsMenuContent")) == nullptr; }, 5s));
    // adding a profile opens the editor over the whole window, and Escape leaves it
    click(waitForItem(QStringLiteral("profilesAddRow")));
    QQuickItem *editor = waitForItem(QStringLiteral("profileEditorPage"));
    ASSERT_NE(editor, nullptr);
    // Equal to the window's size and not to the panel area's: the editor must cover the sidebar
    // too.
    EXPECT_EQ(editor->width(), window->width());
    EXPECT_EQ(editor->height(), window->height());
    shoot(QStringLiteral("subscription-profile-editor-light"));
    // The editor is closed through its view model's cancel method, called by name, so this step
    // does not depend on which item holds the keyboard focus.
    QMetaObject::invokeMethod(editor->property("viewModel").value<QObject *>(), "cancel");
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("profileEditorPage")) == nullptr; }, 5s));

    // Storage comes last on purpose of the steps below: its panel is still open when the loop
    // ends, and they use its rows without opening it again.
    for (const QString &id : {QStringLiteral("playback"), QStringLiteral("catalog"), QStringLiteral("information"),
                              QStringLiteral("storage")}) {
        openCategory(id);
        QTest::qWait(200);
        shootAll(id);
    }

    // the storage panel: the folder in use and clearing the cache after the question
    QQuickItem *folder = waitForItem(QStringLiteral("downloadFolderRow"));
    ASSERT_NE(folder, nullptr);
    // Only the end of the path is compared, because the folders above it depend on where the test
    // run keeps its data.
    ASSERT_TRUE(waitUntil([&] { return folder->property("title").toString().endsWith(QStringLiteral("/offline_media")); }));
    EXPECT_EQ(item(QStringLiteral("defaultFolderRow")), nullptr) << "no own folder chosen";
    click(waitForItem(QStringLiteral("clearCacheRow")));
    ASSERT_NE(waitForItem(QStringLiteral("alertConfirm")), nullptr);
    shoot(QStringLiteral("storage-clear-question-dark"));
    click(item(QStringLiteral("alertConfirm")));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("alertConfirm")) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("clearCacheRow"))->property("busy").toBool(); }, 10s));

    // the language through its menu: the interface turns Arabic and mirrors at once
    openCategory(QStringLiteral("appearance"));
    ASSERT_NE(waitForItem(QStringLiteral("appearancePanel")), nullptr);
    shootAll(QStringLiteral("appearance"));
    QQuickItem *tile = item(QStringLiteral("categoryTile-appearance"));
    // The centre is measured and not the left edge: mirroring sends a centre at x to width - x,
    // while a left edge would become a right edge. The tile is fetched after shootAll, so it
    // belongs to the English layout.
    const qreal englishX = tile->mapToScene(QPointF(tile->width() / 2, 0)).x();
    click(waitForItem(QStringLiteral("valueRow-language")));
    ASSERT_NE(waitForItem(QStringLiteral("valueMenuEntry-ar")), nullptr);
    shoot(QStringLiteral("language-menu-dark"));
    click(item(QStringLiteral("valueMenuEntry-ar")));
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::layoutDirection() == Qt::RightToLeft; }, 3s));
    EXPECT_EQ(cells().read(appLanguageModeProvider), AppLanguageMode::arabic);
    // In a window 1280 px wide, a tile centred at x = 140 must end up at 1140, give or take 2 px
    // for rounding. The direction flips before the new tiles are laid out, so the position is
    // polled and the tile fetched anew each time.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *t = item(QStringLiteral("categoryTile-appearance"));
        return t && std::abs(t->mapToScene(QPointF(t->width() / 2, 0)).x() - (window->width() - englishX)) < 2;
    }, 3s)) << "the sidebar moves to the right";
    shoot(QStringLiteral("language-arabic-dark"));
    click(waitForItem(QStringLiteral("valueRow-language")));
    // the menu lives in the window's overlay: its entries read from the right as well
    QQuickItem *english = waitForItem(QStringLiteral("valueMenuEntry-en"));
    ASSERT_NE(english, nullptr);
    // Searched from the entry and not from the window, so that the label is this entry's own and
    // not that of another language.
    QQuickItem *englishLabel = findNamedItem(english, QStringLiteral("valueMenuLabel"));
    ASSERT_NE(englishLabel, nullptr);
    // effectiveHorizontalAlignment is the alignment after mirroring. The plain horizontalAlignment
    // keeps the value that was set and would not show whether the menu is mirrored.
    EXPECT_EQ(englishLabel->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    shoot(QStringLiteral("language-menu-arabic-dark"));
    click(english);
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::layoutDirection() == Qt::LeftToRight; }, 3s));

    // light mode and the performance mode from their rows
    click(waitForItem(QStringLiteral("switchRow-light")));
    // The last shootAll left the window dark, so a single click on the switch has to turn light
    // mode on.
    ASSERT_TRUE(waitUntil([&] { return cells().read(appAppearanceModeProvider) == AppAppearanceMode::light; }));
    click(waitForItem(QStringLiteral("valueRow-performance")));
    click(waitForItem(QStringLiteral("valueMenuEntry-animations")));
    ASSERT_TRUE(waitUntil([&] { return cells().read(performanceModeProvider) == PerformanceMode::animations; }));

    // the narrow layout: the strip replaces the sidebar and the version line sits below
    window->resize(700, 800);
    // The strip's appearance marks the end of the layout change; only then is a single look for
    // the sidebar tile meaningful.
    ASSERT_NE(waitForItem(QStringLiteral("categoryStrip")), nullptr);
    EXPECT_EQ(item(QStringLiteral("categoryTile-account")), nullptr);
    shoot(QStringLiteral("narrow-appearance-light"));
    window->resize(1280, 800);
}

// Mostly driven by the keyboard, so the focus is the state that links the steps: each tabTo starts
// from where the previous action left it. The mouse is used only for the links and the back button
// at the end.
TEST_F(SettingsWindow, KeyboardReachesEveryPanelAndTheReportReachesTheBackend)
{
    // The query opens the information category directly. The page is pushed on top of the start
    // page, and the back button at the end has to return there.
    router->push(QStringLiteral("/settings?category=information"));
    ASSERT_NE(waitForItem(QStringLiteral("informationPanel")), nullptr);

    // tiles and rows take the focus in order; Return selects a tile
    ASSERT_TRUE(tabTo(QStringLiteral("categoryTile-playback")));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("playbackPanel")), nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("valueRow-skip")));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("valueMenuEntry-30")), nullptr);
    // One step down from the entry where the menu puts the focus must reach 30, which the skip
    // duration then confirms.
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return cells().read(skipDurationSecondsProvider) == 30; }));
    // Without this the next tabTo would set out from some other place in the focus chain.
    EXPECT_TRUE(focusedIn(QStringLiteral("valueRow-skip"))) << "the focus comes back to the row";
    // Walks backwards from the skip row, so that the reverse tab order is covered as well.
    ASSERT_TRUE(tabTo(QStringLiteral("switchRow-subtitlesOff"), Qt::Key_Backtab));
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return cells().read(subtitlesAlwaysOffProvider); }));

    // Pairs of a category and one row of its panel. Reaching the row by Tab shows two things: that
    // Return on the tile opened the panel, and that the panel's rows are part of the focus chain.
    const std::pair<const char *, const char *> panelRows[] = {{"catalog", "switchRow-rawSources"},
                                                               {"subscription", "refreshNowRow"},
                                                               {"storage", "clearCacheRow"},
                                                               {"appearance", "valueRow-performance"}};
    for (const auto &[id, row] : panelRows) {
        ASSERT_TRUE(tabTo(QStringLiteral("categoryTile-") + QLatin1String(id))) << id;
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(tabTo(QLatin1String(row))) << id;
    }

    // the problem report from the keyboard: the dialog's send button holds the focus
    ASSERT_TRUE(tabTo(QStringLiteral("categoryTile-information")));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(tabTo(QStringLiteral("supportReportRow")));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("supportReportNote")), nullptr);
    shoot(QStringLiteral("report-dialog-dark"));
    {
        // an emoji across the note's 2,000-unit limit goes whole, never half a surrogate pair
        QQuickItem *note = item(QStringLiteral("supportReportNote"));
        // The character takes two UTF-16 units, so the text has 1999 + 2 + 1 = 2002. A plain cut
        // at 2,000 would keep the first half of the pair. The expected 1999 also means that the
        // trailing x is dropped and not moved up into the free place.
        note->setProperty("text", QString(1999, QLatin1Char('n')) + QString::fromUtf8("\xF0\x9F\x93\xBA") + QStringLiteral("x"));
        const QString kept = note->property("text").toString();
        EXPECT_EQ(kept.size(), 1999);
        EXPECT_FALSE(kept.back().isHighSurrogate());
        // Emptied again so that the long note does not go out with the report sent below.
        note->setProperty("text", QString());
    }
    // The focus must still be on the send button: the note was changed through its property,
    // without clicking into it. The Return that follows depends on this.
    ASSERT_TRUE(focusedIn(QStringLiteral("alertConfirm")));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return backend.supportReportsReceived() == 1; }, 20s));
    QQuickItem *sent = waitForItem(QStringLiteral("alertMessage"));
    ASSERT_NE(sent, nullptr) << "the reference is shown";
    EXPECT_TRUE(sent->property("text").toString().contains(QStringLiteral("rep-1")));
    shoot(QStringLiteral("report-sent-dark"));
    // The first report the fake backend received. Its log and catalogue texts are searched as raw
    // bytes for the password in UTF-8; the catalogue text is optional and is read as an empty
    // array when absent.
    const auto report = backend.supportReports().at(0);
    for (const QByteArray &bytes : {report.logText, report.catalogText.value_or(QByteArray())})
        EXPECT_FALSE(bytes.contains(panel.password().toUtf8()));
    QTest::keyClick(window, Qt::Key_Return);
    // The message must have left the screen before the rows below it are clicked.
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("alertMessage")) == nullptr; }));

    // the legal rows and the contact row open their addresses outside
    QStringList opened;
    UrlLauncherBackend launcher;
    // Records the address and reports success, so no real browser or mail program starts.
    // FullyEncoded keeps the %20 in the mail subject, which the comparison below expects.
    launcher.systemOpener = [&](const QUrl &url) {
        opened << url.toString(QUrl::FullyEncoded);
        return true;
    };
    // Installed before the first click; until then the default backend would hand the address to
    // the system.
    setUrlLauncherBackend(launcher);
    click(waitForItem(QStringLiteral("termsRow")));
    click(waitForItem(QStringLiteral("privacyRow")));
    click(waitForItem(QStringLiteral("contactRow")));
    // All three must have arrived before the list is indexed. Its order is that of the clicks:
    // terms, privacy, contact.
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 3; }));
    // Only the end is compared, which leaves the host open. The language in the query matches the
    // English interface.
    EXPECT_TRUE(opened.at(0).endsWith(QStringLiteral("/terms?lang=en"))) << opened.at(0).toStdString();
    EXPECT_TRUE(opened.at(1).endsWith(QStringLiteral("/privacy?lang=en"))) << opened.at(1).toStdString();
    EXPECT_EQ(opened.at(2), QStringLiteral("mailto:support@tavoro.tv?subject=Support%20TavoroTV"));

    // back leaves the page
    click(waitForItem(QStringLiteral("settingsBack")));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }));
}

TEST_F(SettingsWindow, StartupProfileChosenInThePlaylistPanelOpensByItselfAtTheNextStart)
{
    router->push(QStringLiteral("/settings?category=subscription"));
    QQuickItem *row = waitForItem(QStringLiteral("startupProfileRow"));
    ASSERT_NE(row, nullptr);
    QQuickItem *profiles = waitForItem(QStringLiteral("profilesCard"));
    QQuickItem *playlist = waitForItem(QStringLiteral("providerSummaryCard"));
    ASSERT_TRUE(profiles && playlist);
    QTest::qWait(300); // the panel's columns lay out on the next frame
    // Scene coordinates make items with different parents comparable. y grows downwards, so a
    // larger value means further down.
    const auto top = [](QQuickItem *it) { return it->mapToScene(QPointF(0, 0)).y(); };
    EXPECT_GT(top(row), top(profiles) + profiles->height()) << "under the profiles list";
    EXPECT_LT(top(row) + row->height(), top(playlist)) << "above the playlist card";
    // the active profile's channel at launch, with its footnote
    EXPECT_NE(item(QStringLiteral("startupChannelRow")), nullptr);
    QQuickItem *footnote = item(QStringLiteral("startupFootnote"));
    ASSERT_NE(footnote, nullptr);
    EXPECT_TRUE(footnote->property("text").toString().contains(QStringLiteral("Anna")));
    // The language changes inside rebuild the page, so row, profiles, playlist and footnote are
    // not used again after this call.
    shootAll(QStringLiteral("subscription-startup"));

    // the value stands at the end of the reading direction
    const auto valueSide = [&] {
        QQuickItem *label = findVisible(item(QStringLiteral("startupProfileRow")), QStringLiteral("valueLabel"));
        QQuickItem *r = item(QStringLiteral("startupProfileRow"));
        return label->mapToScene(QPointF(label->width() / 2, 0)).x() - r->mapToScene(QPointF(r->width() / 2, 0)).x();
    };
    EXPECT_GT(valueSide(), 0);
    setLanguage(QStringLiteral("arabic"));
    QTest::qWait(200);
    EXPECT_LT(valueSide(), 0);
    setLanguage(QStringLiteral("english"));
    QTest::qWait(200);

    // the keyboard alone: the row opens its menu, the arrows reach Kids, the focus comes back
    const ViewerProfile kids = profileNamed(QStringLiteral("Kids"));
    // An empty id would mean that the account has no profile called Kids, and the comparisons
    // below would prove nothing.
    ASSERT_FALSE(kids.id.isEmpty());
    ASSERT_TRUE(tabTo(QStringLiteral("startupProfileRow")));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("cardMenuRow2")), nullptr) << "ask every time, Anna, Kids";
    shoot(QStringLiteral("subscription-startup-menu-dark"));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down);
    // The rows are numbered from 0: ask every time is 0, Anna 1 and Kids 2.
    ASSERT_TRUE(focusedIn(QStringLiteral("cardMenuRow2")));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return cells().read(startupProfileIdProvider) == kids.id; }));
    // The menu has to close before the row gets the focus back, so this is polled and not checked
    // once.
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("startupProfileRow")); }, 3s));
    QQuickItem *value = findVisible(item(QStringLiteral("startupProfileRow")), QStringLiteral("valueLabel"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->property("text").toString(), QStringLiteral("Kids"));

    // the next start: the picker opens Kids by itself
    restartApp(QStringLiteral("settings"));
    if (HasFatalFailure())
        return;
    // The stored startup choice has to activate Kids without input: no key or click is sent
    // between the restart and this check.
    ASSERT_TRUE(waitUntil([&] { return cells().read(activeProfileIdProvider) == kids.id; }, 20s))
        << cells().read(activeProfileIdProvider).value_or(QString()).toStdString();
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }, 10s)) << router->path().toStdString();
    EXPECT_EQ(item(QStringLiteral("profileCircle-") + kids.id), nullptr) << "no choice was asked for";
}

} // namespace
} // namespace tavoro::testing

namespace tavoro::testing {
namespace {

// Follows one category through the page: hidden, shown, hidden again and then copied to a second
// profile. The copy needs the last hiding, as without it there would be nothing to find in the
// other profile's storage.
TEST_F(SettingsWindow, HiddenCategoriesPageHidesByClickAndMirrors)
{
    router->push(QStringLiteral("/settings/hidden-categories"));
    ASSERT_NE(waitForItem(QStringLiteral("hiddenCategoriesScreen")), nullptr);
    QQuickItem *list = waitForItem(QStringLiteral("hiddenCategoriesList"), 15s);
    ASSERT_NE(list, nullptr);
    QString firstId;
    // The id is read from the list's first row, because the switches are named after it. The model
    // may still be missing or unfilled, and the id then stays empty and the poll goes on.
    ASSERT_TRUE(waitUntil([&] {
        if (const auto *rows = list->property("model").value<fw::CellListModel *>())
            firstId = rows->valueAt(0, QStringLiteral("rowId")).toString();
        return !firstId.isEmpty();
    }, 15s));
    QTest::qWait(300);
    click(waitForItem(QStringLiteral("categorySwitch-") + firstId));
    // Reads the profile's storage and not the switch, so the choice is known to be saved. The
    // switch is on when the category is hidden.
    ASSERT_TRUE(waitUntil([&] { return getHiddenVodCategoryIds(app.session->storage()).contains(firstId); }, 3s));
    EXPECT_TRUE(item(QStringLiteral("categorySwitch-") + firstId)->property("checked").toBool());
    shootAll(QStringLiteral("hidden-categories"));

    // the live tab, then back: the hidden category now heads the list
    click(waitForItem(QStringLiteral("hiddenCategoriesTab-2")));
    click(waitForItem(QStringLiteral("hiddenCategoriesTab-0")));
    click(waitForItem(QStringLiteral("categorySwitch-") + firstId));
    ASSERT_TRUE(waitUntil([&] { return !getHiddenVodCategoryIds(app.session->storage()).contains(firstId); }, 3s));

    // a second profile of the account reads the same panel: the choice of what to copy to it
    fakes::FakeBackendPlaylist same;
    same.xtreamUrl = panel.baseUrl();
    same.xtreamUsername = panel.username();
    same.xtreamPassword = panel.password();
    backend.addProfile(email, QStringLiteral("Leo"), QStringLiteral("a02"), 0xFF26A69A, same);
    // Leo was added on the backend only. The app learns of him here, and runTask returns when the
    // sync is finished, so the lookups by name below find him.
    runTask(accountSyncService(cells())->hydrateRemoteProfiles());
    click(waitForItem(QStringLiteral("hiddenCategoriesTab-0")));
    // Hides the category once more, since the click before had shown it again.
    click(waitForItem(QStringLiteral("categorySwitch-") + firstId));
    ASSERT_TRUE(waitUntil([&] { return getHiddenVodCategoryIds(app.session->storage()).contains(firstId); }, 3s));
    click(waitForItem(QStringLiteral("applyToProfilesButton")));
    ASSERT_NE(waitForItem(QStringLiteral("applyProfile-") + profileNamed(QStringLiteral("Leo")).id, 15s), nullptr);
    shoot(QStringLiteral("apply-to-profiles-dark"));
    // nothing to copy: Apply does nothing
    click(waitForItem(QStringLiteral("applySetting-hiddenCategories")));
    click(waitForItem(QStringLiteral("applySetting-liveChannelArrangement")));
    click(waitForItem(QStringLiteral("applyToProfilesConfirm")));
    // That nothing happens cannot be polled for, so a fixed pause gives the dialog time to close
    // wrongly before the check.
    QTest::qWait(300);
    ASSERT_NE(item(QStringLiteral("applyToProfilesConfirm")), nullptr) << "the dialog stays";
    // Selects the hidden categories alone; the channel arrangement stays out of the copy.
    click(waitForItem(QStringLiteral("applySetting-hiddenCategories")));
    QStringList toasts;
    // Connected before Apply is pressed, so that no message is missed. The connection is kept in
    // order to end it by hand, because the toast service lives longer than the list the lambda
    // writes to.
    const QMetaObject::Connection told = QObject::connect(ToastService::instance(), &ToastService::requested,
                                                          [&toasts](const QString &text) { toasts.append(text); });
    click(waitForItem(QStringLiteral("applyToProfilesConfirm")));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("applyToProfilesConfirm")) == nullptr; }, 3s));
    const QString leoId = profileNamed(QStringLiteral("Leo")).id;
    // Reads Leo's storage through a temporary scope while Anna stays the active profile. The copy
    // runs on after the dialog has closed, hence the polling.
    ASSERT_TRUE(waitUntil([&] {
        return runTask(app.session->storage().withProfileScope(leoId, [](LocalStorage &scoped) -> QCoro::Task<QSet<QString>> {
            co_return getHiddenVodCategoryIds(scoped);
        })).contains(firstId);
    }, 10s));
    // and on to the account before the page is left: the copy says how it went once it is through
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("applyToProfilesButton"))->property("busy").toBool(); }, 30s));
    QObject::disconnect(told);
    // The whole list is compared, so a second or different message fails too. One target profile
    // calls for the singular.
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Applied to 1 profile.")});

    click(waitForItem(QStringLiteral("hiddenCategoriesBack")));
    EXPECT_TRUE(waitUntil([&] { return router->path() != QStringLiteral("/settings/hidden-categories"); }, 3s));
}

} // namespace
} // namespace tavoro::testing

namespace tavoro::testing {
namespace {

TEST_F(SettingsWindow, HiddenChannelsPageShowsAChannelAgainByClick)
{
    auto &arrangement = cells().read(liveChannelArrangementProvider.notifier());
    // Hidden through the notifier before the page opens, so the page starts with three rows in two
    // groups. A row's name joins the first field and the channel number: uk-news and 1002 give
    // hiddenChannel-uk-news/1002.
    arrangement.hide({QStringLiteral("uk-news"), QStringLiteral("UK | News"), 1001, QStringLiteral("BBC News HD")}, {1001});
    arrangement.hide({QStringLiteral("uk-news"), QStringLiteral("UK | News"), 1002, QStringLiteral("Sky News")}, {1002});
    arrangement.hide({QStringLiteral("fr-sport"), QStringLiteral("FR | Sport"), 2001, QStringLiteral("L'Équipe")}, {2001});
    router->push(QStringLiteral("/settings/hidden-live-channels"));
    ASSERT_NE(waitForItem(QStringLiteral("hiddenLiveChannelsScreen")), nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("hiddenChannel-uk-news/1002")), nullptr);
    shootAll(QStringLiteral("hidden-channels"));
    QTest::qWait(300);
    click(waitForItem(QStringLiteral("hiddenChannel-uk-news/1002")));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("hiddenChannel-uk-news/1002")) == nullptr; }, 3s));
    EXPECT_NE(item(QStringLiteral("hiddenChannel-uk-news/1001")), nullptr);
    // Three were hidden and one click showed one again, which leaves two. The other channel of the
    // same group must not be affected.
    EXPECT_EQ(cells().read(liveChannelArrangementProvider).hidden.size(), 2);
    // The last two are shown again behind the open page's back, so the empty state proves that the
    // page follows the arrangement without being reopened.
    arrangement.unhide(QStringLiteral("uk-news"), 1001);
    arrangement.unhide(QStringLiteral("fr-sport"), 2001);
    EXPECT_NE(waitForItem(QStringLiteral("hiddenChannelsEmpty"), 3s), nullptr);
}

// Works on the home layout throughout, and each step changes it further: favourites on, trending
// series moved, then switched off. The reset at the end has to undo all of it at once.
TEST_F(SettingsWindow, PageSectionsSwitchDragAndResetByMouseAndKeyboard)
{
    // opened for the sports shortcuts: the sports tab first
    router->push(QStringLiteral("/settings/page-sections?tab=sports"));
    ASSERT_NE(waitForItem(QStringLiteral("pageSectionsScreen")), nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("sectionRow-tennis")), nullptr);
    QTest::qWait(300);

    click(waitForItem(QStringLiteral("pageSectionsTab-0")));
    ASSERT_NE(waitForItem(QStringLiteral("sectionRow-genreRows")), nullptr);
    QQuickItem *reset = waitForItem(QStringLiteral("pageSectionsReset"));
    EXPECT_FALSE(reset->property("usable").toBool()) << "a fresh profile has the default layout";
    click(waitForItem(QStringLiteral("sectionSwitch-favorites")));
    // One click turns this section on, so it is off in the default layout. That difference is also
    // what makes the reset button usable.
    ASSERT_TRUE(waitUntil([&] { return cells().read(homeSectionLayoutProvider).shows(HomeSection::favorites); }, 3s));
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("pageSectionsReset"))->property("usable").toBool(); }, 3s));

    // the first row dragged by its handle below the last
    QQuickItem *handle = waitForItem(QStringLiteral("dragHandle-trendingSeries"));
    QQuickItem *last = waitForItem(QStringLiteral("sectionRow-genreRows"));
    const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    // 4 px above the lower edge of the last row, so that the drop counts as after this row and not
    // before it.
    const QPoint to = last->mapToScene(QPointF(20, last->height() - 4)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Ten moves with pauses let the page handle each one as part of a drag. Multiplying before
    // dividing makes the last step exact: over 400 px the pointer goes to 40, 80 and so on, and
    // step 10 lands on the target itself.
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window, from + (to - from) * step / 10);
        QTest::qWait(20);
    }
    // Taken while the button is still down, to show the row in mid-drag.
    shoot(QStringLiteral("page-sections-dragging"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    ASSERT_TRUE(waitUntil([&] { return cells().read(homeSectionLayoutProvider).order.last() == HomeSection::trendingSeries; }, 3s));

    // Ctrl+Up on the focused row moves it back one place
    ASSERT_TRUE(tabTo(QStringLiteral("sectionRow-trendingSeries")));
    QTest::keyClick(window, Qt::Key_Up, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] {
        const auto order = cells().read(homeSectionLayoutProvider).order;
        // One place up from the end: in a list of six, from index 5 to index 4.
        return order.at(order.size() - 2) == HomeSection::trendingSeries;
    }, 3s));
    // Space acts on the focused row, so this also requires the focus to have moved along with the
    // row.
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !cells().read(homeSectionLayoutProvider).shows(HomeSection::trendingSeries); }, 3s));
    shootAll(QStringLiteral("page-sections"));

    // a language change builds the page again from its route (the sports tab)
    click(waitForItem(QStringLiteral("pageSectionsTab-0")));
    ASSERT_NE(waitForItem(QStringLiteral("sectionRow-genreRows")), nullptr);
    click(waitForItem(QStringLiteral("pageSectionsReset")));
    // isDefault covers the order as well as the switches, so it holds only when the move and both
    // switch changes are undone.
    ASSERT_TRUE(waitUntil([&] { return cells().read(homeSectionLayoutProvider).isDefault(); }, 3s));
    click(waitForItem(QStringLiteral("pageSectionsBack")));
    EXPECT_TRUE(waitUntil([&] { return router->path() != QStringLiteral("/settings/page-sections"); }, 3s));
}

} // namespace
} // namespace tavoro::testing

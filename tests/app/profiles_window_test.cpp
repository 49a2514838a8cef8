// Viewer profiles in the real window (Xvfb) against the demo stack (fake backend, fake panel):
// sign in, the picker lists the account's profiles, the editor opens from "Add profile", a
// profile opens into the shell with its playlist, the drawer switches to the other profile and
// the cells then show that profile's channels and history; the profiles page. Screenshots of the
// picker, the editor, the drawer and the profiles page in both appearances and in Arabic.
#include "app_window_test.h"
#include "shared/dialog_service.h"
#include "core/api/xtream_providers.h"
#include "core/backend/backend_session_notifier.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/history/watch_history_store.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/active_profile.h"
#include "fake_tavoro_backend.h"
#include "features/profiles/profile_open_transition_host.h"
#include "fake_xtream_panel.h"
#include "framework/router.h"
#include "test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QMap>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class ProfilesWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        seedDemoAccount();
        // the second demo profile gets the same playlist, so both have a catalogue
        const QJsonArray remote = backend.profilesOf(email);
        fakes::FakeBackendPlaylist playlist;
        playlist.xtreamUrl = panel.baseUrl();
        playlist.xtreamUsername = panel.username();
        playlist.xtreamPassword = panel.password();
        backend.setProfilePlaylist(email, remote.at(1).toObject().value(QStringLiteral("id")).toString(), playlist);
        openWindow(QStringLiteral("profiles"));
    }

    // The same view in dark, light and Arabic (dark).
    void shootAll(const QString &name)
    {
        auto &mode = cells().read(appAppearanceModeProvider.notifier());
        shoot(name + QStringLiteral("-dark"));
        mode.setMode(AppAppearanceMode::light);
        shoot(name + QStringLiteral("-light"));
        mode.setMode(AppAppearanceMode::dark);
        language->setProperty("languageMode", QStringLiteral("arabic"));
        shoot(name + QStringLiteral("-dark-arabic"));
        language->setProperty("languageMode", QStringLiteral("english"));
        QTest::qWait(200);
    }
    // A catalogue and a history entry of the profile, as an earlier run would have left them.
    void seedProfileData(const ViewerProfile &profile, qint64 channelId, const QString &channelName, qint64 movieId)
    {
        const auto store = cells().read(catalogDiskStoreProvider);
        ASSERT_TRUE(store);
        StreamItem channel;
        channel.streamId = channelId;
        channel.name = channelName;
        channel.categoryId = QStringLiteral("1");
        auto writer = store->openWriter(profile.id, QStringLiteral("live"));
        writer->addAll(QList<StreamItem>{channel});
        writer->commit();
        runTask(app.session->storage().withProfileScope(profile.id, [movieId](LocalStorage &scoped) -> QCoro::Task<> {
            co_await WatchHistoryStore(scoped).addToHistory(QStringLiteral("movie"), movieId, QStringLiteral("Film"));
        }));
    }
    QList<qint64> liveChannelIds()
    {
        QList<qint64> ids;
        for (const StreamItem &s : runTask(cells().readAsync(liveStreamsCatalogRawProvider)))
            ids.append(s.streamId);
        return ids;
    }
    QList<qint64> historyIds()
    {
        QList<qint64> ids;
        for (const QVariantMap &e : runTask(cells().readAsync(watchHistoryProvider)))
            ids.append(e.value(QStringLiteral("id")).toLongLong());
        return ids;
    }

    void typeKeys(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    // The focused control draws the theme's ring.
    bool focusRingShown()
    {
        QQuickItem *focused = window->activeFocusItem();
        if (!focused)
            return false;
        for (QQuickItem *child : focused->childItems())
            if (child->objectName() == QStringLiteral("focusRing") && child->isVisible())
                return true;
        return false;
    }
    // The horizontal centre of each named item in the window, in the current language.
    QMap<QString, qreal> centres(const QStringList &names)
    {
        QMap<QString, qreal> out;
        for (const QString &name : names)
            if (QQuickItem *it = item(name))
                out.insert(name, it->mapToScene(QPointF(it->width() / 2, 0)).x());
        return out;
    }
    // The centres once the views have taken the language: a new direction reaches positioners and
    // animated items frames later, so the centres count only when three samples in a row agree.
    QMap<QString, qreal> settledCentres(const QStringList &names)
    {
        QMap<QString, qreal> last;
        int agreeing = 0;
        for (int i = 0; i < 100 && agreeing < 2; ++i) {
            QTest::qWait(60);
            const QMap<QString, qreal> now = centres(names);
            bool same = now.size() == names.size() && now.keys() == last.keys();
            for (auto it = now.begin(); same && it != now.end(); ++it)
                same = std::abs(it.value() - last.value(it.key())) < 0.5;
            agreeing = same ? agreeing + 1 : 0;
            last = now;
        }
        return last;
    }
    // Arabic puts every named control where English has it, seen in a mirror.
    void expectMirrored(const QStringList &names)
    {
        setLanguage(QStringLiteral("english"));
        const QMap<QString, qreal> english = settledCentres(names);
        setLanguage(QStringLiteral("arabic"));
        const QMap<QString, qreal> arabic = settledCentres(names);
        setLanguage(QStringLiteral("english"));
        settledCentres(names);
        for (const QString &name : names) {
            ASSERT_TRUE(english.contains(name) && arabic.contains(name)) << name.toStdString();
            EXPECT_NEAR(arabic.value(name), window->width() - english.value(name), 2.0)
                << name.toStdString() << ": English centre " << english.value(name) << ", Arabic " << arabic.value(name);
        }
    }

};

TEST_F(ProfilesWindow, SignInPickOpenSwitchFromTheDrawerAndManage)
{
    runTask(cells().read(backendSessionProvider.notifier()).login(email, password));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/select-profile"); }));
    ASSERT_NE(waitForItem(QStringLiteral("profileSelectScreen")), nullptr);
    // the picker takes the account's profiles as the device's list
    ASSERT_TRUE(waitUntil([&] { return app.session->storage().getViewerProfiles().size() == 2; }, 10s));
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    const ViewerProfile kids = profileNamed(QStringLiteral("Kids"));
    ASSERT_FALSE(anna.id.isEmpty());
    ASSERT_FALSE(kids.id.isEmpty());
    ASSERT_NE(waitForItem(QStringLiteral("profileCircle-") + anna.id), nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("profileCircle-") + kids.id), nullptr);
    EXPECT_NE(item(QStringLiteral("profileSelectAdd")), nullptr) << "two profiles: the add circle is offered";
    ASSERT_TRUE(waitUntil([&] { QQuickItem *e = item(QStringLiteral("profileAccountEmail")); return e && e->property("text") == email; }));
    shootAll(QStringLiteral("picker"));

    // the editor from "Add profile": split, then stacked in a narrow window; cancelled
    // a new appearance rebuilds the pages, so the editor is opened for each shot
    const auto openEditor = [&] {
        click(waitForItem(QStringLiteral("profileSelectAdd")));
        if (!waitForItem(QStringLiteral("profileEditorPage")))
            return false;
        click(item(QStringLiteral("editorAvatar-a04")));
        for (const char c : {'L', 'e', 'n', 'a'})
            QTest::keyClick(window, c);
        return true;
    };
    auto &appearance = cells().read(appAppearanceModeProvider.notifier());
    appearance.setMode(AppAppearanceMode::light);
    ASSERT_TRUE(openEditor());
    shoot(QStringLiteral("editor-new-light"));
    appearance.setMode(AppAppearanceMode::dark);
    ASSERT_TRUE(openEditor());
    shoot(QStringLiteral("editor-new-dark"));
    language->setProperty("languageMode", QStringLiteral("arabic"));
    shoot(QStringLiteral("editor-new-dark-arabic"));
    language->setProperty("languageMode", QStringLiteral("english"));
    window->resize(700, 820);
    shoot(QStringLiteral("editor-new-stacked-dark"));
    window->resize(1280, 800);
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("profileEditorPage")) == nullptr; }));
    EXPECT_EQ(app.session->storage().getViewerProfiles().size(), 2) << "a cancelled editor saves nothing";

    seedProfileData(anna, 101, QStringLiteral("Anna TV"), 7);
    seedProfileData(kids, 202, QStringLiteral("Kids TV"), 8);

    // opening Anna: her playlist comes from the account, the shell replaces the picker
    click(item(QStringLiteral("profileCircle-") + anna.id));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }, 15s));
    ASSERT_NE(waitForItem(QStringLiteral("topBar")), nullptr);
    EXPECT_EQ(cells().read(activeProfileIdProvider), anna.id);
    ASSERT_TRUE(cells().read(credentialProvider));
    EXPECT_EQ(cells().read(credentialProvider)->username, panel.username());
    EXPECT_EQ(liveChannelIds(), QList<qint64>{101});
    // the demo account's own history comes with Anna's; Kids's entry is not there
    EXPECT_TRUE(historyIds().contains(7));
    EXPECT_FALSE(historyIds().contains(8));
    // the opening has revealed the home page and the overlay is gone
    ASSERT_TRUE(waitUntil([&] { return !ProfileOpenTransitionHost::instance()->active(); }, 5s));
    EXPECT_EQ(item(QStringLiteral("profileOpenOverlay")), nullptr);

    // the drawer switches to Kids in place: the page stays, the cells read Kids's data
    // a new appearance or language rebuilds the shell with the drawer closed: open it for each shot
    // (clicked again until it opens: on a loaded machine the first click can reach the shell
    // being rebuilt, whose bar comes a frame after it)
    const auto openDrawer = [&] {
        return waitUntil([&] {
            if (!item(QStringLiteral("profileDrawer")))
                click(waitForItem(QStringLiteral("navProfileAvatar")));
            QTest::qWait(100);
            return item(QStringLiteral("drawerProfile-") + kids.id) != nullptr;
        }, 10s);
    };
    auto &mode = cells().read(appAppearanceModeProvider.notifier());
    mode.setMode(AppAppearanceMode::light);
    ASSERT_TRUE(openDrawer());
    shoot(QStringLiteral("drawer-light"));
    mode.setMode(AppAppearanceMode::dark);
    ASSERT_TRUE(openDrawer());
    shoot(QStringLiteral("drawer-dark"));
    // a language change keeps the open drawer and mirrors its content
    language->setProperty("languageMode", QStringLiteral("arabic"));
    shoot(QStringLiteral("drawer-dark-arabic"));
    language->setProperty("languageMode", QStringLiteral("english"));
    QTest::qWait(200);
    click(item(QStringLiteral("drawerProfile-") + kids.id));
    ASSERT_TRUE(waitUntil([&] { return cells().read(activeProfileIdProvider) == std::optional<QString>(kids.id); }, 10s));
    EXPECT_EQ(router->path(), QStringLiteral("/"));
    EXPECT_EQ(liveChannelIds(), QList<qint64>{202});
    EXPECT_EQ(historyIds(), QList<qint64>{8});

    // the profiles page from the drawer; the avatar opens it again once the switch has ended
    ASSERT_TRUE(waitUntil([&] {
        if (!item(QStringLiteral("profileDrawer")))
            click(item(QStringLiteral("navProfileAvatar")));
        QTest::qWait(100);
        return item(QStringLiteral("drawerManageProfiles")) != nullptr;
    }, 10s));
    QTest::qWait(300);
    click(item(QStringLiteral("drawerManageProfiles")));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/settings/profiles"); }, 5s));
    ASSERT_NE(waitForItem(QStringLiteral("profileRow-") + anna.id), nullptr);
    shootAll(QStringLiteral("profiles-page"));
    click(item(QStringLiteral("profileRow-") + kids.id));
    ASSERT_NE(waitForItem(QStringLiteral("profileActionsMenuContent")), nullptr);
    EXPECT_EQ(item(QStringLiteral("profileActionSwitch")), nullptr) << "the active profile's menu has no switch";
    shoot(QStringLiteral("profile-actions-dark"));

    // its playlist action opens the provider dialog with the account's playlist of that profile
    click(item(QStringLiteral("profileActionPlaylist")));
    ASSERT_NE(waitForItem(QStringLiteral("providerDialogFrame")), nullptr);
    QQuickItem *server = waitForItem(QStringLiteral("providerServerField"));
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->findChild<QQuickItem *>(QStringLiteral("settingsTextInput"))->property("text").toString(),
              panel.baseUrl());
    shoot(QStringLiteral("provider-dialog-dark"));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("providerDialogFrame")) == nullptr; }, 5s));

    // clearing a profile's data asks through the dialog host; Cancel answers no and keeps it
    click(item(QStringLiteral("profileRow-") + kids.id));
    ASSERT_NE(waitForItem(QStringLiteral("profileActionsMenuContent")), nullptr);
    click(item(QStringLiteral("profileActionReset")));
    ASSERT_NE(waitForItem(QStringLiteral("profileConfirmCancel")), nullptr);
    EXPECT_EQ(DialogService::instance()->openCount(), 1);
    shoot(QStringLiteral("profile-reset-confirm-dark"));
    click(item(QStringLiteral("profileConfirmCancel")));
    ASSERT_TRUE(waitUntil([&] {
        return item(QStringLiteral("profileConfirmDialog")) == nullptr && DialogService::instance()->openCount() == 0;
    }, 5s));
    EXPECT_TRUE(historyIds().contains(8)) << "nothing was cleared";
}

TEST_F(ProfilesWindow, KeysAloneLeadFromSignInThroughThePickerShellAndDrawerToTheProfilesPage)
{
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/tavoro-connect"); }, 10s));
    ASSERT_NE(waitForItem(QStringLiteral("authEmailField")), nullptr);
    QTest::qWait(1700);
    ASSERT_TRUE(tabTo(QStringLiteral("authEmailField")));
    typeKeys(email);
    ASSERT_TRUE(tabTo(QStringLiteral("authPasswordField")));
    typeKeys(password);
    QTest::keyClick(window, Qt::Key_Return);

    // the picker: the arrow keys enter the circles, Enter opens the profile
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/select-profile"); }, 10s));
    ASSERT_TRUE(waitUntil([&] { return app.session->storage().getViewerProfiles().size() == 2; }, 10s));
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    ASSERT_NE(waitForItem(QStringLiteral("profileCircle-") + anna.id), nullptr);
    QTest::qWait(300);
    ASSERT_TRUE(tabTo(QStringLiteral("profileCircle-") + anna.id));
    EXPECT_TRUE(focusRingShown());
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_FALSE(focusedIn(QStringLiteral("profileCircle-") + anna.id)) << "the arrow moves on";
    QTest::keyClick(window, Qt::Key_Left);
    ASSERT_TRUE(focusedIn(QStringLiteral("profileCircle-") + anna.id));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }, 15s));
    ASSERT_NE(waitForItem(QStringLiteral("topBar")), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !ProfileOpenTransitionHost::instance()->active(); }, 5s));

    // the bar: tabs, search and the actions take the keyboard with a ring
    for (const QString &name : {QStringLiteral("navTab-1"), QStringLiteral("navSearch"), QStringLiteral("navAiSearch"),
                                QStringLiteral("navSettings")}) {
        ASSERT_TRUE(tabTo(name)) << name.toStdString();
        EXPECT_TRUE(focusRingShown()) << name.toStdString();
    }
    ASSERT_TRUE(tabTo(QStringLiteral("navTab-1")));
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return router->currentBranch() == 1; }, 5s));
    // search opens on Enter; Escape clears the text, then closes the field
    ASSERT_TRUE(tabTo(QStringLiteral("navSearch")));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(focusedIn(QStringLiteral("navSearchField")));
    typeKeys(QStringLiteral("tv"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(item(QStringLiteral("navSearchField"))->property("text").toString().isEmpty());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(focusedIn(QStringLiteral("navSearch")));
    EXPECT_FALSE(focusedIn(QStringLiteral("navSearchField")));

    // the drawer: opens on Enter with the keyboard inside, Escape closes it back to the avatar
    ASSERT_TRUE(tabTo(QStringLiteral("navProfileAvatar")));
    EXPECT_TRUE(focusRingShown());
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("drawerProfileList")), nullptr);
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("profileDrawer")); }, 3s));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("navProfileAvatar")); }, 3s));
    QQuickItem *drawer = item(QStringLiteral("profileDrawer"));
    ASSERT_TRUE(waitUntil([&] { return !drawer || drawer->x() >= window->width(); }, 3s)) << "the drawer slid away";
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("profileDrawer")); }, 3s));
    QTest::qWait(300);
    ASSERT_TRUE(tabTo(QStringLiteral("drawerManageProfiles")));
    EXPECT_TRUE(focusRingShown());
    QTest::keyClick(window, Qt::Key_Return);

    // the profiles page: its rows and Back take the keyboard, Escape goes back
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/settings/profiles"); }, 5s));
    ASSERT_NE(waitForItem(QStringLiteral("profileRow-") + anna.id), nullptr);
    QTest::qWait(300);
    ASSERT_TRUE(tabTo(QStringLiteral("profilesBack")));
    EXPECT_TRUE(focusRingShown());
    ASSERT_TRUE(tabTo(QStringLiteral("profileRow-") + anna.id));
    EXPECT_TRUE(focusRingShown());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return router->path() != QStringLiteral("/settings/profiles"); }, 5s)) << "Escape goes back";
}

TEST_F(ProfilesWindow, ArabicMirrorsTheControlsOfSignInPickerShellDrawerAndProfilesPage)
{
    // the sign-in page: the eye changes sides and the password's dots stay clear of it
    ASSERT_NE(waitForItem(QStringLiteral("authPasswordField")), nullptr);
    QTest::qWait(1700);
    expectMirrored({QStringLiteral("authPasswordEye"), QStringLiteral("authPasswordField")});
    for (const QString &mode : {QStringLiteral("english"), QStringLiteral("arabic")}) {
        setLanguage(mode);
        settledCentres({QStringLiteral("authPasswordEye")});
        QQuickItem *field = item(QStringLiteral("authPasswordField"));
        QQuickItem *eye = item(QStringLiteral("authPasswordEye"));
        ASSERT_TRUE(field && eye);
        const qreal textLeft = field->mapToScene(QPointF(field->property("leftPadding").toReal(), 0)).x();
        const qreal textRight = field->mapToScene(QPointF(field->width() - field->property("rightPadding").toReal(), 0)).x();
        const qreal eyeLeft = eye->mapToScene(QPointF(0, 0)).x();
        const qreal eyeRight = eyeLeft + eye->width();
        EXPECT_TRUE(eyeRight <= textLeft + 1 || eyeLeft >= textRight - 1) << mode.toStdString() << ": the eye covers the text";
    }
    setLanguage(QStringLiteral("english"));

    // the picker: the circles run from the right, the Beta badge keeps its gap to the logo
    runTask(cells().read(backendSessionProvider.notifier()).login(email, password));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/select-profile"); }));
    ASSERT_TRUE(waitUntil([&] { return app.session->storage().getViewerProfiles().size() == 2; }, 10s));
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    const ViewerProfile kids = profileNamed(QStringLiteral("Kids"));
    ASSERT_NE(waitForItem(QStringLiteral("profileCircle-") + anna.id), nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("profileCircle-") + kids.id), nullptr);
    expectMirrored({QStringLiteral("profileCircle-") + anna.id, QStringLiteral("profileCircle-") + kids.id,
                    QStringLiteral("profileSelectAdd"), QStringLiteral("profileSelectTitle")});
    if (item(QStringLiteral("betaBadgeLabel"))) {
        for (const QString &mode : {QStringLiteral("english"), QStringLiteral("arabic")}) {
            setLanguage(mode);
            settledCentres({QStringLiteral("betaBadgeLabel")});
            QQuickItem *beta = item(QStringLiteral("betaBadgeLabel"));
            QQuickItem *badge = beta->parentItem();
            const qreal badgeLeft = badge->mapToScene(QPointF(0, 0)).x();
            const qreal labelLeft = beta->mapToScene(QPointF(0, 0)).x();
            const qreal inset = badge->property("leftInset").toReal();
            // the inset is on the logo's side: left in English, right in Arabic
            if (mode == QStringLiteral("english"))
                EXPECT_NEAR(labelLeft - badgeLeft, inset, 1.0);
            else
                EXPECT_NEAR(badgeLeft + badge->width() - (labelLeft + beta->width()), inset, 1.0);
        }
        setLanguage(QStringLiteral("english"));
    }

    // the shell's top bar: the logo, the tabs' capsule and the actions change sides
    click(item(QStringLiteral("profileCircle-") + anna.id));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }, 15s));
    ASSERT_NE(waitForItem(QStringLiteral("navProfileAvatar")), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !ProfileOpenTransitionHost::instance()->active(); }, 5s));
    expectMirrored({QStringLiteral("navHomeLogo"), QStringLiteral("navPrimaryCapsule"), QStringLiteral("navSettings"),
                    QStringLiteral("navProfileAvatar")});

    // the drawer comes from the avatar's side
    click(item(QStringLiteral("navProfileAvatar")));
    ASSERT_NE(waitForItem(QStringLiteral("drawerProfile-") + kids.id), nullptr);
    expectMirrored({QStringLiteral("profileDrawer"), QStringLiteral("drawerHeaderAvatar"), QStringLiteral("drawerClose")});
    click(item(QStringLiteral("drawerManageProfiles")));

    // the profiles page: Back, and each row's avatar, texts and "more" button
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/settings/profiles"); }, 5s));
    ASSERT_NE(waitForItem(QStringLiteral("profileRow-") + anna.id), nullptr);
    expectMirrored({QStringLiteral("profilesBack"), QStringLiteral("profileRowAvatar"), QStringLiteral("profileRowMore"),
                    QStringLiteral("profileRowTexts")});
    setLanguage(QStringLiteral("arabic"));
    settledCentres({QStringLiteral("profileRowMore")});
    shoot(QStringLiteral("profiles-page-arabic-mirrored"));
    // the actions popup follows the language too: its avatar heads it on the right
    click(item(QStringLiteral("profileRow-") + kids.id));
    ASSERT_NE(waitForItem(QStringLiteral("profileActionsMenuContent")), nullptr);
    settledCentres({QStringLiteral("profileActionsAvatar"), QStringLiteral("profileActionsMenuContent")});
    QQuickItem *content = item(QStringLiteral("profileActionsMenuContent"));
    QQuickItem *avatar = item(QStringLiteral("profileActionsAvatar"));
    ASSERT_TRUE(content && avatar);
    EXPECT_GT(avatar->mapToScene(QPointF(avatar->width() / 2, 0)).x(), content->mapToScene(QPointF(content->width() / 2, 0)).x());
    shoot(QStringLiteral("profile-actions-arabic"));
    QTest::keyClick(window, Qt::Key_Escape);
    setLanguage(QStringLiteral("english"));
}

// The smallest window in English, German and Arabic: sign-in, picker, shell with search open,
// drawer and profiles page, each shot for a look at overlap and cut text.
TEST_F(ProfilesWindow, SmallestWindowInThreeLanguages)
{
    window->resize(960, 600);
    const QString dir = shots + QStringLiteral("/small");
    QDir().mkpath(dir);
    const auto shootSmall = [&](const QString &name) {
        EXPECT_TRUE(shootWindow(window, dir + QLatin1Char('/') + name + QStringLiteral(".png"), 500ms));
    };
    const QStringList languages{QStringLiteral("english"), QStringLiteral("german"), QStringLiteral("arabic")};
    ASSERT_NE(waitForItem(QStringLiteral("authPasswordField")), nullptr);
    QTest::qWait(1700);
    for (const QString &l : languages) {
        language->setProperty("languageMode", l);
        shootSmall(QStringLiteral("sign-in-") + l);
    }
    language->setProperty("languageMode", QStringLiteral("english"));
    runTask(cells().read(backendSessionProvider.notifier()).login(email, password));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/select-profile"); }));
    ASSERT_TRUE(waitUntil([&] { return app.session->storage().getViewerProfiles().size() == 2; }, 10s));
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    ASSERT_NE(waitForItem(QStringLiteral("profileCircle-") + anna.id), nullptr);
    for (const QString &l : languages) {
        language->setProperty("languageMode", l);
        shootSmall(QStringLiteral("picker-") + l);
    }
    language->setProperty("languageMode", QStringLiteral("english"));
    click(item(QStringLiteral("profileCircle-") + anna.id));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }, 15s));
    ASSERT_TRUE(waitUntil([&] { return !ProfileOpenTransitionHost::instance()->active(); }, 5s));
    for (const QString &l : languages) {
        language->setProperty("languageMode", l);
        click(waitForItem(QStringLiteral("navSearch")));
        shootSmall(QStringLiteral("shell-search-") + l);
        QTest::keyClick(window, Qt::Key_Escape);
        click(waitForItem(QStringLiteral("navProfileAvatar")));
        ASSERT_NE(waitForItem(QStringLiteral("drawerManageProfiles")), nullptr);
        shootSmall(QStringLiteral("drawer-") + l);
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::qWait(400);
    }
    language->setProperty("languageMode", QStringLiteral("english"));
    click(waitForItem(QStringLiteral("navProfileAvatar")));
    QTest::qWait(400);
    click(waitForItem(QStringLiteral("drawerManageProfiles")));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/settings/profiles"); }, 5s));
    ASSERT_NE(waitForItem(QStringLiteral("profileRow-") + anna.id), nullptr);
    for (const QString &l : languages) {
        language->setProperty("languageMode", l);
        shootSmall(QStringLiteral("profiles-page-") + l);
    }
}

} // namespace
} // namespace tavoro::testing

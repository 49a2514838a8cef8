// Shared controls as a keyboard user and a right-to-left reader meet them, in a real window: the
// outlined pill button, the status message's action and the no-playlist callout run from Tab and
// Enter, Return, Space or Select; mirrored, their icons and buttons move to the reading side and
// a sliding marquee starts at the right edge and slides the other way, and a progress line fills
// from the right. The card menu and the TV options menu run from the arrow keys, Enter and Escape
// and, in Arabic, open towards the left and put their icons on the right; a mirrored list's edge
// fade sharpens the right edge, where the list starts.
#include "framework/clock.h"
#include "l10n/language_controller.h"
#include "shared_ui_fixture.h"

#include <QImage>
#include <QQuickItem>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class KeyboardMirroringUi : public tavoro::testing::SharedUiTest {
protected:
    // the host's popup, from its `menu` property
    QObject *hostMenu() const
    {
        auto *menu = harness.root()->property("menu").value<QObject *>();
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    // a popup is opened once its enter transition has finished, and gives its focus then; its
    // rows are laid out on the next frames
    void waitOpened(QObject *popup)
    {
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(tavoro::testing::waitUntil([popup] { return popup->property("opened").toBool(); }));
        QTest::qWait(50);
        harness.settle();
    }
    static void waitClosed(QObject *popup)
    {
        ASSERT_TRUE(tavoro::testing::waitUntil([popup] { return !popup->property("visible").toBool(); }));
    }
};

QByteArray controlsHost(bool mirrored)
{
    return QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 900; height: 700
    property var log: []
    LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    Column {
        x: 20; y: 20; spacing: 20
        OutlinedPillButton {
            objectName: "outlined"
            icon: "playlist_add"; text: "Add playlist"
            onClicked: log = log.concat(["outlined"])
        }
        OutlinedPillButton {
            objectName: "disabledOutlined"
            enabled: false
            icon: "playlist_add"; text: "Not now"
            onClicked: log = log.concat(["disabled"])
        }
        AppStatusMessage {
            objectName: "status"
            width: 420
            title: "Nothing here"; message: "The list could not be loaded."
            hasAction: true; actionLabel: "Retry"
            onActionTriggered: log = log.concat(["status"])
        }
        NoPlaylistCallout {
            objectName: "callout"
            width: 820
            onAddPlaylistRequested: log = log.concat(["callout"])
        }
    }
}
)";
}

// The item's horizontal centre in the window.
qreal centreX(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, 0)).x();
}

// The visible child items of a row-like item, in their order in the tree.
QList<QQuickItem *> visibleChildren(QQuickItem *item)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : item->childItems())
        if (child->isVisible() && child->width() > 0)
            out.append(child);
    return out;
}

QQuickItem *findDescendant(QQuickItem *item, const std::function<bool(QQuickItem *)> &match)
{
    for (QQuickItem *child : item->childItems()) {
        if (match(child))
            return child;
        if (QQuickItem *found = findDescendant(child, match))
            return found;
    }
    return nullptr;
}

QQuickItem *namedDescendant(QQuickItem *item, const char *name)
{
    return findDescendant(item, [name](QQuickItem *i) { return i->objectName() == QLatin1String(name); });
}

// The interface language for one test: popups sit in the window's overlay, outside any mirrored
// view, and follow the language's direction.
class ScopedLanguage {
public:
    explicit ScopedLanguage(tavoro::AppLanguageMode mode)
        : m_previous(tavoro::LanguageController::instance()->mode())
    {
        tavoro::LanguageController::instance()->setMode(mode);
    }
    ~ScopedLanguage() { tavoro::LanguageController::instance()->setMode(m_previous); }
    ScopedLanguage(const ScopedLanguage &) = delete;
    ScopedLanguage &operator=(const ScopedLanguage &) = delete;

private:
    tavoro::AppLanguageMode m_previous;
};

const char *languageName(tavoro::AppLanguageMode mode)
{
    return mode == tavoro::AppLanguageMode::arabic ? "arabic" : "english";
}

constexpr tavoro::AppLanguageMode kDirections[] = {tavoro::AppLanguageMode::english, tavoro::AppLanguageMode::arabic};

// The window rectangle an item covers.
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

const QByteArray kCardMenuHost = R"(
import QtQuick
import TavoroTV.Shared
Item {
    property var log: []
    property alias menu: menu
    // the entries are decided as the menu opens, as a card's region does
    function openMenu(x, y) {
        menu.entries = [{ icon: "info", label: "Details" },
                        { iconAsset: "assets/icons/category/heart.svg", label: "Add to favourites" },
                        { icon: "delete", label: "Remove from the list of things to watch later" }]
        menu.openAt(Qt.point(x, y))
    }
    CardContextMenu {
        id: menu
        onChosen: function(index) { log = log.concat(["chose " + index]) }
        onClosed: log = log.concat(["closed"])
    }
}
)";

const QByteArray kTvMenuHost = R"(
import QtQuick
import TavoroTV.Shared
Item {
    property var log: []
    property alias menu: menu
    TvOptionsMenu {
        id: menu
        title: "Night Train"
        rows: [{ icon: "info", label: "Details" }, { icon: "favorite", label: "Add to favourites" },
               { icon: "cast", label: "Cast" }]
        onChosen: function(index) { log = log.concat(["chose " + index]) }
        onDismissed: log = log.concat(["dismissed"])
    }
}
)";

} // namespace

TEST_F(KeyboardMirroringUi, ControlsRunFromTheKeyboardInBothDirections)
{
    struct Control {
        const char *name;      // the item that takes focus
        const char *logEntry;  // what running it writes
    };
    const Control controls[] = {{"outlined", "outlined"}, {"statusAction", "status"}, {"calloutButton", "callout"}};
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        load(controlsHost(mirrored));
        // the callout's button has no name of its own: the outlined button inside the callout
        QQuickItem *callout = harness.find(QStringLiteral("callout"));
        ASSERT_TRUE(callout);
        QQuickItem *calloutButton = findDescendant(callout, [](QQuickItem *i) { return i->inherits("QQuickItem") && i->property("icon").toString() == QLatin1String("playlist_add"); });
        ASSERT_TRUE(calloutButton);
        calloutButton->setObjectName(QStringLiteral("calloutButton"));
        int runs = 0;
        for (const Control &control : controls) {
            for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Select}) {
                tabTo(control.name);
                harness.sendKey(key);
                ++runs;
                ASSERT_EQ(log().size(), runs) << control.name << " key " << key;
                EXPECT_EQ(log().last(), QLatin1String(control.logEntry));
            }
            // other keys pass on
            harness.sendKey(Qt::Key_A);
            EXPECT_EQ(log().size(), runs) << control.name;
        }
        // a disabled button is skipped by Tab and runs nothing
        QQuickItem *disabled = harness.find(QStringLiteral("disabledOutlined"));
        harness.window()->contentItem()->forceActiveFocus();
        for (int i = 0; i < 8; ++i) {
            harness.sendKey(Qt::Key_Tab);
            EXPECT_FALSE(disabled->hasActiveFocus());
        }
        EXPECT_FALSE(log().contains(QStringLiteral("disabled")));
    }
}

TEST_F(KeyboardMirroringUi, MirroredControlsPutTheirIconsAndButtonsOnTheReadingSide)
{
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        load(controlsHost(mirrored));
        // icon before the label in reading order: left of it, or right of it when mirrored
        for (const char *name : {"outlined", "statusAction"}) {
            QQuickItem *control = harness.find(QLatin1String(name));
            ASSERT_TRUE(control) << name;
            QQuickItem *row = findDescendant(control, [](QQuickItem *i) { return i->inherits("QQuickRow"); });
            ASSERT_TRUE(row) << name;
            const QList<QQuickItem *> parts = visibleChildren(row);
            ASSERT_EQ(parts.size(), 2) << name;
            const bool iconLeft = centreX(parts[0]) < centreX(parts[1]);
            EXPECT_EQ(iconLeft, !mirrored) << name;
        }
        // the wide callout's button sits at the end of the reading line
        QQuickItem *callout = harness.find(QStringLiteral("callout"));
        QQuickItem *button = findDescendant(callout, [](QQuickItem *i) { return i->property("icon").toString() == QLatin1String("playlist_add"); });
        ASSERT_TRUE(callout && button);
        const bool buttonRight = centreX(button) > centreX(callout);
        EXPECT_EQ(buttonRight, !mirrored);
    }
}

TEST_F(KeyboardMirroringUi, MirroredMarqueeStartsAtTheRightEdgeAndSlidesTheOtherWay)
{
    tavoro::fw::ScopedFakeClock clock;
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        load(QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 400; height: 100
    LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    MarqueeText {
        objectName: "marquee"
        x: 50; y: 40; width: 200; height: 20
        text: "A title far too long to fit in two hundred pixels of its card"
    }
}
)");
        QQuickItem *marquee = harness.find(QStringLiteral("marquee"));
        ASSERT_TRUE(marquee);
        ASSERT_TRUE(marquee->property("scrolling").toBool());
        // the sliding line: the text inside the clipping box
        QQuickItem *line = findDescendant(marquee, [](QQuickItem *i) {
            return i->inherits("QQuickText") && i->parentItem() && i->parentItem()->clip();
        });
        ASSERT_TRUE(line);
        auto ends = [&] {
            const qreal left = line->mapToItem(marquee, QPointF(0, 0)).x();
            return std::make_pair(left, left + line->width());
        };
        ASSERT_DOUBLE_EQ(marquee->property("offset").toReal(), 0.0);
        const auto [startLeft, startRight] = ends();
        // at rest the reading start is in view: the left end, or the right end when mirrored
        if (mirrored)
            EXPECT_NEAR(startRight, marquee->width(), 0.5);
        else
            EXPECT_NEAR(startLeft, 0, 0.5);
        // the marquee reads the clock on the window's frames
        for (int i = 0; i < 120 && marquee->property("offset").toReal() < 20; ++i) {
            clock->advance(std::chrono::milliseconds(50));
            marquee->window()->update();
            tavoro::testing::waitUntil([] { return false; }, std::chrono::milliseconds(20));
        }
        const qreal offset = marquee->property("offset").toReal();
        ASSERT_GE(offset, 20);
        const auto [left, right] = ends();
        EXPECT_NEAR(left - startLeft, mirrored ? offset : -offset, 0.5);
        EXPECT_NEAR(right - startRight, mirrored ? offset : -offset, 0.5);
    }
}

TEST_F(KeyboardMirroringUi, MirroredProgressLineFillsFromTheRight)
{
    struct Case {
        bool mirrored;
        double value;
        double fillLeft; // of a 200-wide line
    };
    for (const Case &c : {Case{false, 0.25, 0}, Case{true, 0.25, 150}, Case{true, 1.0, 0}, Case{true, 0.0, 200}}) {
        load(QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 300; height: 50
    LayoutMirroring.enabled: )") + (c.mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    ProgressLine { objectName: "line"; x: 50; y: 20; width: 200; value: )" + QByteArray::number(c.value) + R"( }
}
)");
        QQuickItem *fill = harness.find(QStringLiteral("progressFill"));
        ASSERT_TRUE(fill);
        EXPECT_NEAR(fill->x(), c.fillLeft, 0.01) << c.mirrored << " " << c.value;
        EXPECT_NEAR(fill->width(), 200 * c.value, 0.01);
    }
}

TEST_F(KeyboardMirroringUi, MirroredCardWatchedLineFillsFromTheRight)
{
    for (const bool mirrored : {false, true}) {
        load(QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 400; height: 500
    LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    ContentCard { x: 20; y: 20; cardWidth: 200; posterHeight: 300; title: "Harbor Station"; progress: 0.25 }
}
)");
        QQuickItem *fill = harness.find(QStringLiteral("watchedFill"));
        ASSERT_TRUE(fill);
        const qreal line = fill->parentItem()->width();
        ASSERT_GT(line, 0);
        EXPECT_NEAR(fill->width(), line * 0.25, 0.5) << mirrored;
        EXPECT_NEAR(fill->x(), mirrored ? line * 0.75 : 0, 0.5) << mirrored;
    }
}

TEST_F(KeyboardMirroringUi, CardMenuOpensTowardsTheReadingSideAndStaysInTheWindow)
{
    struct Case {
        QPointF at;
        const char *what;
    };
    const Case cases[] = {{{600, 300}, "middle"},     {{1275, 300}, "at the right edge"},
                          {{5, 300}, "at the left edge"}, {{600, 795}, "at the bottom"}};
    for (const auto language : kDirections) {
        ScopedLanguage scoped(language);
        const bool mirrored = language == tavoro::AppLanguageMode::arabic;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(languageName(language)) + " " + c.what);
            load(kCardMenuHost);
            QObject *menu = hostMenu();
            QMetaObject::invokeMethod(harness.root(), "openMenu", Q_ARG(QVariant, c.at.x()), Q_ARG(QVariant, c.at.y()));
            waitOpened(menu);
            ASSERT_TRUE(menu->property("opened").toBool());
            auto *surface = menu->property("background").value<QQuickItem *>();
            ASSERT_TRUE(surface);
            const QRectF r = sceneRect(surface);
            EXPECT_GE(r.left(), 0);
            EXPECT_LE(r.right(), 1280);
            EXPECT_GE(r.top(), 0);
            EXPECT_LE(r.bottom(), 800);
            if (QLatin1String(c.what) == QLatin1String("middle")) {
                // it hangs from the point towards the reading direction
                EXPECT_NEAR(mirrored ? r.right() : r.left(), c.at.x(), 0.5);
                EXPECT_NEAR(r.top(), c.at.y(), 0.5);
                EXPECT_GT(r.width(), 200); // as wide as its longest entry
            }
        }
    }
}

TEST_F(KeyboardMirroringUi, CardMenuRowsPutTheirIconsOnTheReadingSide)
{
    for (const auto language : kDirections) {
        ScopedLanguage scoped(language);
        const bool mirrored = language == tavoro::AppLanguageMode::arabic;
        SCOPED_TRACE(languageName(language));
        load(kCardMenuHost);
        QObject *menu = hostMenu();
        QMetaObject::invokeMethod(harness.root(), "openMenu", Q_ARG(QVariant, 600.0), Q_ARG(QVariant, 200.0));
        waitOpened(menu);
        for (int i = 0; i < 3; ++i) {
            QQuickItem *row = harness.findVisible(QStringLiteral("cardMenuRow%1").arg(i));
            ASSERT_TRUE(row) << i;
            QQuickItem *label = namedDescendant(row, "cardMenuLabel");
            QQuickItem *icon = findDescendant(row, [](QQuickItem *item) {
                return item->isVisible() && item->objectName().startsWith(QLatin1String("cardMenuIcon"));
            });
            ASSERT_TRUE(label && icon) << i;
            const QRectF rowRect = sceneRect(row), labelRect = sceneRect(label), iconRect = sceneRect(icon);
            // icon first in reading order, 8 before the label, the pair 16 in from the row's start
            EXPECT_EQ(iconRect.center().x() < labelRect.center().x(), !mirrored) << i;
            if (mirrored) {
                EXPECT_NEAR(rowRect.right() - iconRect.right(), 16, 0.5) << i;
                EXPECT_NEAR(iconRect.left() - labelRect.right(), 8, 0.5) << i;
            } else {
                EXPECT_NEAR(iconRect.left() - rowRect.left(), 16, 0.5) << i;
                EXPECT_NEAR(labelRect.left() - iconRect.right(), 8, 0.5) << i;
            }
        }
    }
}

TEST_F(KeyboardMirroringUi, CardMenuRunsFromTheArrowKeysEnterAndEscape)
{
    struct Case {
        std::vector<int> keys;
        QString log;
        int focusedRow; // before the last key; -1: none
    };
    const Case cases[] = {
        {{Qt::Key_Escape}, "closed", -1},
        {{Qt::Key_Down, Qt::Key_Return}, "closed,chose 0", 0},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Enter}, "closed,chose 1", 1},
        // the rows stand one above the other: left and right move nothing, either way round
        {{Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space}, "closed,chose 0", 0},
        // the highlight stops at the last row
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "closed,chose 2", 2},
        {{Qt::Key_Up, Qt::Key_Return}, "closed,chose 2", 2}, // up from none starts at the bottom
        {{Qt::Key_Down, Qt::Key_Escape}, "closed", 0},
    };
    for (const auto language : kDirections) {
        ScopedLanguage scoped(language);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(languageName(language)) + " " + c.log.toStdString() + " "
                         + std::to_string(c.keys.size()));
            load(kCardMenuHost);
            QObject *menu = hostMenu();
            QMetaObject::invokeMethod(harness.root(), "openMenu", Q_ARG(QVariant, 600.0), Q_ARG(QVariant, 200.0));
            waitOpened(menu);
            for (size_t k = 0; k + 1 < c.keys.size(); ++k)
                harness.sendKey(c.keys[k]);
            for (int i = 0; i < 3; ++i) {
                QQuickItem *row = harness.find(QStringLiteral("cardMenuRow%1").arg(i));
                ASSERT_TRUE(row);
                EXPECT_EQ(row->hasActiveFocus(), i == c.focusedRow) << i;
            }
            harness.sendKey(c.keys.back());
            waitClosed(menu);
            EXPECT_EQ(log().join(','), c.log);
            EXPECT_FALSE(menu->property("visible").toBool());
        }
    }
}

TEST_F(KeyboardMirroringUi, TvOptionsMenuMirrorsItsRowsAndTitleInArabic)
{
    for (const auto language : kDirections) {
        ScopedLanguage scoped(language);
        const bool mirrored = language == tavoro::AppLanguageMode::arabic;
        SCOPED_TRACE(languageName(language));
        load(kTvMenuHost);
        QObject *menu = hostMenu();
        QMetaObject::invokeMethod(menu, "open");
        waitOpened(menu);
        auto *panel = menu->property("background").value<QQuickItem *>();
        ASSERT_TRUE(panel);
        const QRectF panelRect = sceneRect(panel);
        EXPECT_NEAR(panelRect.center().x(), 640, 1); // centred either way
        EXPECT_LE(panelRect.width(), 420);
        // a Latin title and labels still start at the reading side
        QQuickItem *title = harness.findVisible(QStringLiteral("tvMenuTitle"));
        ASSERT_TRUE(title);
        const int start = mirrored ? Qt::AlignRight : Qt::AlignLeft;
        EXPECT_EQ(title->property("effectiveHorizontalAlignment").toInt(), start);
        for (int i = 0; i < 3; ++i) {
            QQuickItem *row = harness.findVisible(QStringLiteral("tvMenuRow%1").arg(i));
            ASSERT_TRUE(row) << i;
            QQuickItem *icon = namedDescendant(row, "tvMenuIcon");
            QQuickItem *label = namedDescendant(row, "tvMenuLabel");
            ASSERT_TRUE(icon && label) << i;
            const QRectF rowRect = sceneRect(row), iconRect = sceneRect(icon), labelRect = sceneRect(label);
            EXPECT_NEAR(mirrored ? rowRect.right() - iconRect.right() : iconRect.left() - rowRect.left(), 14, 0.5) << i;
            EXPECT_NEAR(mirrored ? iconRect.left() - labelRect.right() : labelRect.left() - iconRect.right(), 12, 0.5) << i;
            EXPECT_EQ(label->property("effectiveHorizontalAlignment").toInt(), start) << i;
        }
    }
}

TEST_F(KeyboardMirroringUi, TvOptionsMenuRunsFromTheArrowKeysEnterAndEscape)
{
    struct Case {
        std::vector<int> keys;
        QString log;
        int focusedRow; // before the last key
    };
    const Case cases[] = {
        {{Qt::Key_Return}, "chose 0", 0}, // the first row has the focus on opening
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter}, "chose 1", 1},
        {{Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Select}, "chose 1", 1},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space}, "chose 2", 2},
        {{Qt::Key_Up, Qt::Key_Return}, "chose 0", 0},
        {{Qt::Key_Down, Qt::Key_Escape}, "dismissed", 1},
        {{Qt::Key_Back}, "dismissed", 0},
    };
    for (const auto language : kDirections) {
        ScopedLanguage scoped(language);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(languageName(language)) + " " + c.log.toStdString() + " "
                         + std::to_string(c.keys.size()));
            load(kTvMenuHost);
            QObject *menu = hostMenu();
            QMetaObject::invokeMethod(menu, "open");
            waitOpened(menu);
            for (size_t k = 0; k + 1 < c.keys.size(); ++k)
                harness.sendKey(c.keys[k]);
            for (int i = 0; i < 3; ++i) {
                QQuickItem *row = harness.find(QStringLiteral("tvMenuRow%1").arg(i));
                ASSERT_TRUE(row);
                EXPECT_EQ(row->hasActiveFocus(), i == c.focusedRow) << i;
                EXPECT_EQ(row->property("active").toBool(), i == c.focusedRow) << i;
            }
            harness.sendKey(c.keys.back());
            waitClosed(menu);
            EXPECT_EQ(log().join(','), c.log);
            EXPECT_FALSE(menu->property("visible").toBool());
        }
    }
}

namespace {

QByteArray edgeFadeHost(bool mirrored)
{
    return QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    color: "black"
    LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    HorizontalScrollEdgeFade {
        x: 100; y: 100; width: 400; height: 100
        flickable: list
        ListView {
            id: list
            objectName: "list"
            anchors.fill: parent
            focus: true
            orientation: ListView.Horizontal
            highlightMoveDuration: 0
            model: 10
            delegate: Rectangle { width: 100; height: 100; color: "white" }
        }
    }
}
)";
}

// The grey of the fade's row 50 at x, from the fade's left edge.
struct FadeRow {
    QImage image;
    int at(int x) const { return qGray(image.pixel(100 + x, 150)); }
};

FadeRow grabFade(tavoro::testing::QmlHarness &harness)
{
    harness.settle();
    QTest::qWait(50);
    return {harness.window()->grabWindow()};
}

// The edge fades by how far it is to scroll that way: sharp with nothing left, over `fade` pixels
// rising from black at the edge, rising only.
void expectEdge(const FadeRow &row, bool left, int fade)
{
    const int edge = left ? 0 : 399;
    const int step = left ? 1 : -1;
    if (fade == 0) {
        EXPECT_GT(row.at(edge), 245) << (left ? "left" : "right");
        return;
    }
    EXPECT_LT(row.at(edge), 40) << (left ? "left" : "right");
    EXPECT_NEAR(row.at(edge + step * fade / 2), 128, 30) << (left ? "left" : "right");
    EXPECT_GT(row.at(edge + step * (fade + 2)), 245) << (left ? "left" : "right");
    int previous = -1;
    for (int i = 0; i < fade; ++i) {
        const int gray = row.at(edge + step * i);
        EXPECT_GE(gray, previous) << (left ? "left " : "right ") << i;
        previous = gray;
    }
}

} // namespace

TEST_F(KeyboardMirroringUi, MirroredListFadesTheLeftEdgeAndKeepsItsStartSharp)
{
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        load(edgeFadeHost(mirrored));
        QQuickItem *list = harness.find(QStringLiteral("list"));
        ASSERT_TRUE(list);
        // at the start the list's first edge is sharp and the other fades over 24
        FadeRow row = grabFade(harness);
        expectEdge(row, /*left*/ true, mirrored ? 24 : 0);
        expectEdge(row, /*left*/ false, mirrored ? 0 : 24);

        // 10 px in, the start edge fades over those 10
        const qreal startX = list->property("contentX").toReal();
        list->setProperty("contentX", startX + (mirrored ? -10 : 10));
        row = grabFade(harness);
        expectEdge(row, true, mirrored ? 24 : 10);
        expectEdge(row, false, mirrored ? 10 : 24);

        // the arrow key towards the end, the left one when mirrored, scrolls the list on
        list->setProperty("contentX", startX);
        list->forceActiveFocus();
        for (int i = 0; i < 6; ++i)
            harness.sendKey(mirrored ? Qt::Key_Left : Qt::Key_Right);
        EXPECT_EQ(list->property("currentIndex").toInt(), 6);
        row = grabFade(harness);
        expectEdge(row, true, 24);
        expectEdge(row, false, 24);

        // at the end only the start edge fades
        list->setProperty("currentIndex", 9);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        row = grabFade(harness);
        expectEdge(row, true, mirrored ? 0 : 24);
        expectEdge(row, false, mirrored ? 24 : 0);
    }
}

TEST_F(KeyboardMirroringUi, CardMenuRegionOpensAtThePointerOfAMirroredCardAndRunsFromTheKeyboard)
{
    for (const auto language : kDirections) {
        ScopedLanguage scoped(language);
        const bool mirrored = language == tavoro::AppLanguageMode::arabic;
        SCOPED_TRACE(languageName(language));
        // the app's views mirror by the language; the region's menu lives in the window's overlay
        load(R"(
import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
Item {
    property var log: []
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true
    MediaCardMenuRegion {
        objectName: "region"
        x: 300; y: 100; width: 180; height: 260
        target: ({ kind: "movie", id: 42, name: "Night Train" })
        hasShowDetail: true
        onShowDetailRequested: log = log.concat(["details"])
        Rectangle { anchors.fill: parent; color: "grey" }
    }
}
)");
        QQuickItem *region = harness.find(QStringLiteral("region"));
        ASSERT_TRUE(region);
        const QPoint at = region->mapToScene(QPointF(60, 40)).toPoint();
        for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
            QTest::mouseClick(harness.window(), Qt::RightButton, Qt::NoModifier, at);
            // made by the first click, kept for the next
            auto *menu = region->property("menu").value<QObject *>();
            ASSERT_TRUE(menu);
            waitOpened(menu);
            ASSERT_TRUE(menu->property("opened").toBool()) << key;
            const QRectF r = sceneRect(menu->property("background").value<QQuickItem *>());
            EXPECT_NEAR(mirrored ? r.right() : r.left(), at.x(), 0.5) << key;
            EXPECT_NEAR(r.top(), at.y(), 0.5) << key;
            if (key == Qt::Key_Return)
                harness.sendKey(Qt::Key_Down); // the first entry: details
            harness.sendKey(key);
            waitClosed(menu);
            EXPECT_FALSE(menu->property("visible").toBool()) << key;
        }
        EXPECT_EQ(log(), QStringList{QStringLiteral("details")});
    }
}

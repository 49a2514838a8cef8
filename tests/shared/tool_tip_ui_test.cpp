// The app's tooltip: a dark box with light text in either appearance, never the style's own
// pale yellow tip.
#include "shared_ui_fixture.h"

#include <QColor>

namespace tavoro::testing {
namespace {

// Loads a ToolTipArea that counts as hovered from the start, waits until its tip has been built,
// then reads the colours of the tip's background and content item along with its text.
class ToolTipUi : public SharedUiTest {};

// With hovered set and no delay, the tip needs no mouse movement. The areaTip property reaches it
// through the area's first child, so that child must stay first; it reads null until the tip
// exists.
const QByteArray kTipQml = R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 400; height: 300
    property var log: []
    ToolTipArea {
        id: area
        objectName: "area"
        hovered: true
        delay: 0
        text: "Close"
    }
    readonly property var areaTip: area.children[0].item
}
)";

TEST_F(ToolTipUi, TipsAreDarkBoxesWithLightText)
{
    load(kTipQml);
    QObject *root = harness.root();
    ASSERT_TRUE(waitUntil([&] { return root->property("areaTip").value<QObject *>() != nullptr; }));
    for (const char *name : {"areaTip"}) {
        QObject *tip = root->property(name).value<QObject *>();
        ASSERT_NE(tip, nullptr) << name;
        QObject *box = tip->property("background").value<QObject *>();
        ASSERT_NE(box, nullptr) << name;
        const QColor fill = box->property("color").value<QColor>();
        // Lightness runs from 0 to 1: a grey of #202020 has about 0.13 and passes, while a pale
        // yellow lies far above the limit.
        EXPECT_LT(fill.lightnessF(), 0.2) << name << " " << fill.name(QColor::HexArgb).toStdString();
        QObject *text = tip->property("contentItem").value<QObject *>();
        ASSERT_NE(text, nullptr) << name;
        EXPECT_GT(text->property("color").value<QColor>().lightnessF(), 0.8) << name;
        EXPECT_EQ(text->property("text").toString(), QStringLiteral("Close"));
    }
}

} // namespace
} // namespace tavoro::testing

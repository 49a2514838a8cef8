// The morphing title in a real window: the change starts where the label before it stood and
// ends where the label after it stands, left to right and mirrored for right-to-left readers.
#include "shared_ui_fixture.h"

#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickPaintedItem>

#include <gtest/gtest.h>

#include <optional>

namespace {

using MorphingMarqueeUi = tavoro::testing::SharedUiTest;

// The text goes into a quoted QML string unescaped, so it must not contain quotes or backslashes.
// Mirroring is set on the root and inherited by the title.
QByteArray morphHost(bool mirrored, const QString &text)
{
    return QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 420; height: 120
    color: "white"
    LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    MorphingMarqueeText {
        objectName: "title"
        x: 40; y: 40; width: 300; height: 40
        font: Theme.inter(16, Font.Medium)
        color: "black"
        text: ")" + text.toUtf8() + R"("
    }
}
)";
}

// Left and right ends of the ink in an image (dark pixels on white, or opaque ones on clear).
std::optional<std::pair<int, int>> inkSpan(const QImage &image, bool onWhite)
{
    // These start values lie outside the image on opposite sides, so the first ink pixel sets
    // both, and a right end still at -1 means there was no ink.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The two limits match for black text: a pixel with alpha 115 over white has a grey
            // value of 255 - 115 = 140. Faint edge pixels are therefore dropped equally in both
            // kinds of image.
            const bool ink = onWhite ? qGray(p) < 140 : qAlpha(p) > 115;
            if (ink) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    if (right < 0)
        return std::nullopt;
    return std::make_pair(left, right);
}

QQuickPaintedItem *morphItemOf(QQuickItem *title)
{
    for (QQuickItem *child : title->childItems())
        if (auto *painted = qobject_cast<QQuickPaintedItem *>(child))
            return painted;
    return nullptr;
}

} // namespace

TEST_F(MorphingMarqueeUi, TheChangeStartsAndEndsWhereTheLabelStands)
{
    struct Case {
        bool mirrored;
        QString from, to;
    };
    // Both scripts appear in both layouts, so the direction of the text and that of the reader are
    // tested apart. Each new text keeps the old one as its last part, which has to travel.
    const Case cases[] = {
        {false, QStringLiteral("Weiterschauen"), QStringLiteral("Favoriten · Weiterschauen")},
        {true, QStringLiteral("مواصلة المشاهدة"), QStringLiteral("المفضلة · مواصلة المشاهدة")},
        {false, QStringLiteral("مواصلة المشاهدة"), QStringLiteral("المفضلة · مواصلة المشاهدة")},
        {true, QStringLiteral("Weiterschauen"), QStringLiteral("Favoriten · Weiterschauen")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mirrored ? "mirrored" : "left to right");
        load(morphHost(c.mirrored, c.from));
        QQuickItem *title = harness.find(QStringLiteral("title"));
        ASSERT_TRUE(title);
        QQuickPaintedItem *morph = morphItemOf(title);
        ASSERT_TRUE(morph);
        const QRect box = title->mapRectToScene(QRectF(0, 0, title->width(), title->height())).toRect();
        auto labelSpan = [&] {
            const QImage shot = harness.window()->grabWindow();
            const qreal dpr = shot.devicePixelRatio();
            // The grab is in device pixels, so the cut-out is scaled by the ratio and then brought
            // back to the size of the box. Its span can then be compared with the one from
            // morphSpan.
            return inkSpan(shot.copy(QRect(box.topLeft() * dpr, box.size() * dpr)).scaled(box.size()), true);
        };
        // Sets the progress by hand and paints the item into a clear image, so the result does not
        // depend on timing or on what else is in the window.
        auto morphSpan = [&](qreal t) {
            morph->setProperty("progress", t);
            QImage image(morph->size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            morph->paint(&painter);
            painter.end();
            return inkSpan(image, false);
        };

        // Has to be measured before the text changes, as the old label cannot be grabbed
        // afterwards.
        const auto before = labelSpan();
        ASSERT_TRUE(before);
        title->setProperty("text", c.to);
        ASSERT_TRUE(morph->property("morphing").toBool());
        const auto first = morphSpan(0);
        // Stops just short of 1, because at 1 the morph is over and the label takes its place.
        const auto last = morphSpan(0.999);
        morph->setProperty("progress", 1.0);
        harness.settle();
        EXPECT_FALSE(morph->property("morphing").toBool());
        const auto after = labelSpan();
        // All three must hold a value before they are dereferenced below; the 3 pixels of
        // tolerance allow for differences in rendering.
        ASSERT_TRUE(first && last && after);
        EXPECT_NEAR(first->first, before->first, 3);
        EXPECT_NEAR(first->second, before->second, 3);
        EXPECT_NEAR(last->first, after->first, 3);
        EXPECT_NEAR(last->second, after->second, 3);
        // a mirrored label keeps to the right edge
        if (c.mirrored)
            EXPECT_GT(after->second, box.width() - 6);
        else
            EXPECT_LT(after->first, 6);
    }
}

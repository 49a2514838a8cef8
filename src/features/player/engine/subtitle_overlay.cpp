/*
 * Lays out subtitle text as one box per line and paints the boxes through a child item. A change
 * of text, font size or view size runs layoutLines, which measures in overlay coordinates, shrinks
 * the child to the area the lines cover and hands it the font and boxes. Painting then uses only
 * that stored copy.
 */
#include "subtitle_overlay.h"

#include "video_framing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QStringList>

#include <cmath>

namespace tavoro {

namespace {
constexpr double kSubtitleInsetSide = 16;
constexpr double kSubtitleInsetBottom = 24;
constexpr double kSubtitleLineHeight = 1.4;
constexpr int kSubtitleBackgroundAlpha = 170;
} // namespace

// The lines' boxes only: a painted item's texture is as large as the item, and is filled,
// uploaded and blended over the picture whole.
class SubtitleLines final : public QQuickPaintedItem {
public:
    // The box is relative to the painted item, not to the overlay.
    struct Line {
        QRectF box;
        QString text;
    };

    explicit SubtitleLines(QQuickItem *parent)
        : QQuickPaintedItem(parent)
    {
        setAntialiasing(true);
        setVisible(false);
    }
    void show(const QFont &font, QVector<Line> lines)
    {
        m_font = font;
        m_lines = std::move(lines);
        update();
    }
    void paint(QPainter *painter) override
    {
        painter->setFont(m_font);
        for (const Line &line : m_lines) {
            painter->fillRect(line.box, QColor(0, 0, 0, kSubtitleBackgroundAlpha));
            painter->setPen(Qt::white);
            painter->drawText(line.box, Qt::AlignCenter, line.text);
        }
    }

private:
    QFont m_font;
    QVector<Line> m_lines;
};

SubtitleOverlay::SubtitleOverlay(QQuickItem *parent)
    : QQuickItem(parent)
    , m_lines(new SubtitleLines(this))
{
}

void SubtitleOverlay::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    layoutLines();
}

void SubtitleOverlay::setFontSize(double size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    layoutLines();
}

double SubtitleOverlay::effectiveFontSize() const
{
    // A size of 32 in a 1280 x 720 view gives 32 * 2/3, about 21.3 pixels.
    return m_fontSize * subtitleScaleFor(QSizeF(width(), height()));
}

QRectF SubtitleOverlay::linesArea() const
{
    return m_lines->isVisible() ? QRectF(m_lines->position(), m_lines->size()) : QRectF();
}

void SubtitleOverlay::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no new layout, since the child is positioned relative to the overlay.
    if (newGeometry.size() != oldGeometry.size())
        layoutLines();
}

void SubtitleOverlay::layoutLines()
{
    const double pixelSize = effectiveFontSize();
    // A view without area has scale 0, so it ends here too and no font of size 0 is made.
    if (m_text.isEmpty() || pixelSize < 1) {
        m_lines->setVisible(false);
        return;
    }
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    font.setWordSpacing(0);
    const QFontMetricsF metrics(font);
    const double lineHeight = pixelSize * kSubtitleLineHeight;
    const QStringList texts = m_text.split(QLatin1Char('\n'));
    const double maxWidth = width() - 2 * kSubtitleInsetSide;
    // The block grows upwards from the bottom inset: two lines at 32 pixels in a view 1080 high
    // are 44.8 each, so the first starts at 1080 - 24 - 89.6 = 966.4.
    double y = height() - kSubtitleInsetBottom - lineHeight * texts.size();
    QVector<SubtitleLines::Line> lines;
    QRectF area;
    for (const QString &text : texts) {
        const QString shown = metrics.elidedText(text, Qt::ElideRight, maxWidth);
        const double lineWidth = metrics.horizontalAdvance(shown);
        // Four pixels of padding on each side of the text.
        const QRectF box((width() - lineWidth) / 2 - 4, y, lineWidth + 8, lineHeight);
        lines.append({box, shown});
        area = area.united(box);
        y += lineHeight;
    }
    // Rounds outwards to whole pixels, so the item covers each box fully: a top of 966.4 becomes
    // 966.
    area = area.toAlignedRect();
    // Moves the boxes into the item's coordinates; the first line's top is then 0.4.
    for (SubtitleLines::Line &line : lines)
        line.box.translate(-area.topLeft());
    m_lines->setPosition(area.topLeft());
    m_lines->setSize(area.size());
    m_lines->setVisible(true);
    m_lines->show(font, std::move(lines));
}

} // namespace tavoro

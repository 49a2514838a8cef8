#include "subtitle_overlay.h"

#include "video_framing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <cmath>

namespace tavoro {

namespace {
constexpr double kSubtitleInsetSide = 16;
constexpr double kSubtitleInsetBottom = 24;
constexpr double kSubtitleLineHeight = 1.4;
constexpr int kSubtitleBackgroundAlpha = 170;
} // namespace

SubtitleOverlay::SubtitleOverlay(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // shown only with a line to draw: a painted item's texture is as large as the picture and is
    // blended over it at every frame, and its first drawing fills and uploads the whole of it
    setVisible(false);
}

void SubtitleOverlay::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setVisible(!m_text.isEmpty());
    update();
}

void SubtitleOverlay::setFontSize(double size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    update();
}

double SubtitleOverlay::effectiveFontSize() const
{
    return m_fontSize * subtitleScaleFor(QSizeF(width(), height()));
}

void SubtitleOverlay::paint(QPainter *painter)
{
    const double pixelSize = effectiveFontSize();
    if (m_text.isEmpty() || pixelSize < 1)
        return;
    QFont font = painter->font();
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    font.setWordSpacing(0);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    const double lineHeight = pixelSize * kSubtitleLineHeight;
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    const double maxWidth = width() - 2 * kSubtitleInsetSide;
    double y = height() - kSubtitleInsetBottom - lineHeight * lines.size();
    for (const QString &line : lines) {
        const QString shown = metrics.elidedText(line, Qt::ElideRight, maxWidth);
        const double lineWidth = metrics.horizontalAdvance(shown);
        const QRectF box((width() - lineWidth) / 2 - 4, y, lineWidth + 8, lineHeight);
        painter->fillRect(box, QColor(0, 0, 0, kSubtitleBackgroundAlpha));
        painter->setPen(Qt::white);
        painter->drawText(box, Qt::AlignCenter, shown);
        y += lineHeight;
    }
}

} // namespace tavoro

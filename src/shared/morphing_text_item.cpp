/*
 * Paints the running title change and nothing at all between changes. A set m_plan is what
 * "running" means: setText builds it and emits morphStarted, the animation then drives
 * setProgress, and reaching 1 drops the plan through stop(). Each repaint derives the whole
 * picture from the plan and m_progress, so no state is carried from frame to frame except the
 * cached text pictures. Positions come from the plan, measured from each line's left end, and
 * paint() shifts them for a mirrored label.
 */
#include "morphing_text_item.h"

#include <QEasingCurve>
#include <QPainter>

#include <cmath>

namespace tavoro {
namespace {

qreal morphEase(QEasingCurve::Type type, qreal t)
{
    return QEasingCurve(type).valueForProgress(t);
}

qreal morphEaseOutCubic(qreal t)
{
    return morphEase(QEasingCurve::OutCubic, t);
}

} // namespace

MorphingTextItem::MorphingTextItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MorphingTextItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Taken before m_text is overwritten. A change that interrupts another one starts from the
    // full previous text, not from where its words had got to.
    const QString previous = m_text.trimmed();
    m_text = text;
    Q_EMIT textChanged();
    stop();
    // With nothing to start from, or nobody to see it, the text just changes. An empty new text
    // still morphs: all old letters evaporate.
    if (previous.isEmpty() || !m_enabled || !isVisible())
        return;
    // the words in the order the label before and after lays them out: from the text itself
    m_plan = MorphPlan::build(previous, m_tv, m_font, m_color, Qt::LayoutDirectionAuto, text.trimmed());
    // The last change may have ended on 1; without the reset the first paint would show the end
    // state.
    m_progress = 0;
    Q_EMIT morphingChanged();
    Q_EMIT morphStarted();
    update();
}

void MorphingTextItem::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    // The cached pictures were prepared with the old font, and their key does not include it.
    m_glyphs.clear();
    Q_EMIT fontChanged();
}

void MorphingTextItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_glyphs.clear();
    Q_EMIT fontChanged();
}

void MorphingTextItem::setEnabledMorph(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    Q_EMIT fontChanged();
}

void MorphingTextItem::setTvLayout(bool on)
{
    if (on == m_tv)
        return;
    // A running change goes on in the style stored in its plan; the new value counts from the next
    // build.
    m_tv = on;
    Q_EMIT fontChanged();
}

void MorphingTextItem::setProgress(qreal t)
{
    // qFuzzyCompare is useless near zero, hence the 1 added on both sides.
    if (qFuzzyCompare(t + 1, m_progress + 1))
        return;
    m_progress = t;
    Q_EMIT progressChanged();
    if (t >= 1.0)
        stop();
    else
        update();
}

void MorphingTextItem::stop()
{
    if (!m_plan)
        return;
    m_plan.reset();
    m_glyphs.clear();
    Q_EMIT morphingChanged();
    update();
}

void MorphingTextItem::setMirrored(bool on)
{
    if (on == m_mirrored)
        return;
    m_mirrored = on;
    Q_EMIT fontChanged();
    // Unlike the television flag, mirroring is read at paint time, so a running change must be
    // redrawn.
    update();
}

// Returns null when the opacity rounds to nothing. The pointer leads into m_glyphs, so use it
// before the next insert or clear.
const QStaticText *MorphingTextItem::glyph(const QString &text, qreal opacity)
{
    const int levels = m_plan && m_plan->television ? 1 : 12;
    // Opacity is rounded to twelfths, or to on and off for television: 0.5 gives level 6, 0.04
    // gives 0. The key scales both to 12, so a full television picture is stored under 12.
    const int level = int(std::lround(std::clamp(opacity, 0.0, 1.0) * levels));
    if (level == 0)
        return nullptr;
    // one picture per text and opacity level for the whole change
    auto it = m_glyphs.find({text, level * (12 / levels)});
    if (it == m_glyphs.end()) {
        QStaticText st(text);
        // Keeps a title that contains tags from being read as rich text.
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), m_font);
        it = m_glyphs.insert({text, level * (12 / levels)}, st);
    }
    return &it.value();
}

void MorphingTextItem::paint(QPainter *painter)
{
    if (!m_plan)
        return;
    const MorphPlan &plan = *m_plan;
    const qreal t = m_progress;
    const qreal levels = plan.television ? 1.0 : 12.0;
    // Must match the font the pictures were prepared with, or drawStaticText lays them out again.
    painter->setFont(m_font);
    auto drawText = [&](const QString &text, qreal opacity, QPointF at) {
        const QStaticText *st = glyph(text, opacity);
        if (!st)
            return;
        // Same rounding as in glyph(), so alpha and picture level agree: 0.7 becomes 8/12.
        const qreal level = std::lround(std::clamp(opacity, 0.0, 1.0) * levels) / levels;
        QColor c = plan.color;
        c.setAlphaF(c.alphaF() * level);
        painter->setPen(c);
        painter->drawStaticText(at, *st);
    };
    // Set before the translation, so the clip stays on the item's own bounds and cuts drifting
    // letters there.
    painter->setClipRect(boundingRect());
    // centred in a taller box, as the marquee before and after it is
    painter->translate(0, std::max(0.0, (height() - plan.height) / 2));
    // where each line starts: the left edge, or mirrored the right one (a longer line runs
    // out on the left, as the marquee's does at its first rest)
    const qreal from = m_mirrored ? width() - plan.fromWidth : 0;
    // A 260 wide line in a 200 wide item starts at -60.
    const qreal to = m_mirrored ? width() - plan.toWidth : 0;

    for (const MorphEvaporatingLetter &l : plan.evaporating) {
        const qreal v = morphPhase(t, l.delay, 0.5);
        if (v >= 1)
            continue;
        const qreal e = morphEaseOutCubic(v);
        const qreal opacity = plan.television ? 1.0 : 1.0 - morphEase(QEasingCurve::InQuad, v);
        painter->save();
        // The origin moves to the letter's centre first, so that it turns and shrinks in place;
        // drawText then steps back by half its size.
        painter->translate(from + l.x + l.width / 2 + l.driftX * e, l.driftY * e + plan.height / 2);
        painter->rotate(qRadiansToDegrees(l.rotation * e));
        const qreal s = plan.television ? 1 - v : 1 - 0.35 * v;
        painter->scale(s, s);
        drawText(l.letter, opacity, QPointF(-l.width / 2, -plan.height / 2));
        painter->restore();
        if (v > 0.05) {
            for (const MorphParticle &p : l.particles) {
                QColor c = plan.color;
                // The sine makes sparks swell and die within the letter's own time, strongest at v
                // 0.5. They are drawn after restore(), so they neither turn nor shrink with the
                // letter.
                c.setAlphaF(c.alphaF() * 0.75 * std::sin(M_PI * v));
                painter->setPen(Qt::NoPen);
                painter->setBrush(c);
                const qreal r = p.radius * (1 - 0.4 * v);
                painter->drawEllipse(QPointF(from + l.x + l.width / 2 + p.dx * e, p.dy * e + plan.height / 2), r, r);
            }
        }
    }
    for (const MorphMovingWord &w : plan.moving) {
        const qreal p = morphEase(QEasingCurve::InOutCubic, morphPhase(t, 0.1, 0.55));
        // Blends between absolute positions, as a mirrored line starts elsewhere before and after.
        // With both starts at 0, 40 to 100 at p 0.5 gives 70.
        const QPointF at(from + w.fromX + (to + w.toX - from - w.fromX) * p, 0);
        if (w.fromText != w.toText) {
            drawText(w.fromText, 1 - p, at);
            drawText(w.toText, p, at);
        } else {
            drawText(w.toText, 1, at);
        }
    }
    for (const MorphAppearingWord &w : plan.appearing) {
        const qreal c = morphEaseOutCubic(morphPhase(t, w.delay + 0.45, 0.4));
        if (!plan.television) {
            drawText(w.text, c, QPointF(to + w.x + (1 - c) * 6, (1 - c) * 3));
        } else if (c > 0) {
            painter->save();
            const QStaticText *st = glyph(w.text, 1);
            const qreal wordWidth = st ? st->size().width() : 0;
            // Television uncovers the word from the left instead of fading it; intersecting keeps
            // the item's clip in force, and restore() lifts this one.
            painter->setClipRect(QRectF(to + w.x, 0, wordWidth * c, plan.height), Qt::IntersectClip);
            drawText(w.text, 1, QPointF(to + w.x, 0));
            painter->restore();
        }
    }
}

} // namespace tavoro

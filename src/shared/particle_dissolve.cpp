#include "particle_dissolve.h"

#include <QPainter>
#include <QPixmap>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tavoro {

namespace {

// Qt finishes a grab on the render thread and then posts the result to the grab's object while the
// GUI thread runs on, so deleting an unfinished grab lets the render thread post to freed memory.
// It is kept until it reports, or until its window (and with it the render thread's use) is gone.
void dropWhenFinished(QSharedPointer<QQuickItemGrabResult> grab, QQuickWindow *window)
{
    if (!grab || !window)
        return;
    auto *keeper = new QObject(window);
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, keeper, [keeper, grab] { keeper->deleteLater(); });
}

} // namespace

ParticleDissolve::ParticleDissolve(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

ParticleDissolve::~ParticleDissolve()
{
    dropGrab();
}

void ParticleDissolve::dropGrab()
{
    dropWhenFinished(std::exchange(m_grab, {}), m_grabWindow);
    m_grabWindow.clear();
}

void ParticleDissolve::setProgress(double progress)
{
    if (qFuzzyCompare(progress, m_progress))
        return;
    m_progress = progress;
    if (m_field)
        m_field->layout(progress);
    update();
    Q_EMIT progressChanged();
}

void ParticleDissolve::setCell(double cell)
{
    if (cell <= 0 || qFuzzyCompare(cell, m_cell))
        return;
    m_cell = cell;
    Q_EMIT cellChanged();
}

void ParticleDissolve::setBleed(double bleed)
{
    bleed = std::max(0.0, bleed);
    if (qFuzzyCompare(bleed + 1, m_bleed + 1))
        return;
    m_bleed = bleed;
    update();
    Q_EMIT bleedChanged();
}

void ParticleDissolve::capture(QQuickItem *source)
{
    if (!source || !source->window() || source->width() <= 0 || source->height() <= 0) {
        Q_EMIT captured(false);
        return;
    }
    dropGrab();
    const double ratio = source->window()->effectiveDevicePixelRatio();
    const QSizeF logical(source->width(), source->height());
    m_grab = source->grabToImage((logical * ratio).toSize());
    m_grabWindow = source->window();
    if (!m_grab) {
        Q_EMIT captured(false);
        return;
    }
    QPointer<ParticleDissolve> self(this);
    QQuickItemGrabResult *grab = m_grab.data();
    connect(grab, &QQuickItemGrabResult::ready, this, [self, grab, logical, ratio] {
        // a grab dropped for a newer one reports too
        if (!self || self->m_grab.data() != grab)
            return;
        const QImage image = grab->image();
        self->m_grab.reset();
        self->m_grabWindow.clear();
        if (image.isNull()) {
            Q_EMIT self->captured(false);
            return;
        }
        self->m_field = std::make_unique<ParticleDissolveField>(image, logical, ratio, self->m_cell);
        self->m_field->layout(self->m_progress);
        self->update();
        Q_EMIT self->fieldChanged();
        Q_EMIT self->captured(true);
    });
}

void ParticleDissolve::clear()
{
    dropGrab();
    if (!m_field)
        return;
    m_field.reset();
    update();
    Q_EMIT fieldChanged();
}

void ParticleDissolve::paint(QPainter *painter)
{
    if (!m_field)
        return;
    const QPixmap pixmap = QPixmap::fromImage(m_field->image());
    const int n = m_field->count();
    const auto &src = m_field->sourceRects();
    const auto &tr = m_field->transforms();
    const auto &colours = m_field->colours();
    std::vector<QPainter::PixmapFragment> fragments;
    fragments.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const double opacity = double(colours[std::size_t(i)] >> 24) / 255.0;
        if (opacity <= 0)
            continue;
        const float *s = &src[std::size_t(i) * 4];
        const float *t = &tr[std::size_t(i) * 4];
        const double w = s[2] - s[0];
        const double h = s[3] - s[1];
        // the fragment turns about its centre; the field turns each cell about its top-left corner
        const double cx = t[2] + t[0] * w / 2 - t[1] * h / 2;
        const double cy = t[3] + t[1] * w / 2 + t[0] * h / 2;
        const double scale = std::hypot(t[0], t[1]);
        const double degrees = std::atan2(t[1], t[0]) * 180 / std::numbers::pi;
        fragments.push_back(QPainter::PixmapFragment::create(QPointF(cx, cy), QRectF(s[0], s[1], w, h), scale, scale,
                                                             degrees, opacity));
    }
    painter->translate(m_bleed, m_bleed);
    painter->drawPixmapFragments(fragments.data(), int(fragments.size()), pixmap);
}

} // namespace tavoro

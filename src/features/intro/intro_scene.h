// The intro's halftone picture: the mark sampled on a hexagonal grid of dots, one particle per
// dot flying in from a slow swirl, and three rings of dots rippling out when the mark lights.
// A frame is a pure function of intro time and view size; it fills preallocated buffers that
// one halftone atlas draws (the halos under the dots).
#pragma once

#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <vector>

namespace tavoro {

class HalftoneDots;

namespace introscene {
// the mark's box in its own units: (0, 2) to (66.7, 86.83)
inline constexpr double kMarkWidth = 66.7;
inline constexpr double kMarkHeight = 84.83;
inline constexpr double kMarkTop = 2;
inline constexpr double kMarkCenterX = 33.35;
inline constexpr double kMarkCenterY = 44.415;
inline constexpr int kRows = 56;
inline constexpr double kRasterScale = 6;
inline constexpr int kRippleRings = 3;
inline constexpr int kRippleRingMax = 720;
inline constexpr double kHueCycleMs = 2600;
} // namespace introscene

double introSmoothstep(double start, double end, double t);
double introEaseIn(double p);
double introEaseInOut(double p);
double introZoomCurve(double p);

// 256 colours around the closed ring of the intro's eight hue stops, 0xRRGGBB.
const std::array<quint32, 256> &introHueTable();

struct IntroCamera {
    QPointF focus;
    QPointF markCenter{introscene::kMarkCenterX, introscene::kMarkCenterY};
    double scale{1};

    static double markAloneScale(QSizeF size);
    static IntroCamera at(QSizeF size, double t);
    QPointF map(QPointF p) const { return focus + (p - markCenter) * scale; }
};

struct IntroHalftone {
    std::vector<float> xs, ys, coverage;
    double pitch{0};

    int size() const { return int(xs.size()); }
    // The mark drawn at 6 × (402 × 522 pixels, mark unit (x, y) at pixel (6x, 6y)).
    static QImage rasterOf(const QString &markPath);
    static IntroHalftone sample(const QImage &raster);
};

class IntroParticles {
public:
    explicit IntroParticles(IntroHalftone halftone);

    const IntroHalftone &halftone() const { return m_halftone; }
    int size() const { return m_halftone.size(); }
    // room for every particle and the ripple's rings
    int capacity() const { return size() + introscene::kRippleRings * introscene::kRippleRingMax; }
    float appearAt(int i) const { return m_appearAt[size_t(i)]; }
    float launchAt(int i) const { return m_launchAt[size_t(i)]; }
    float arriveAt(int i) const { return m_arriveAt[size_t(i)]; }

    // The particles visible at t from entry 0; returns how many were written.
    int write(const IntroCamera &camera, std::vector<quint32> &colors, QSizeF view, std::vector<float> &transforms, double t) const;
    // The ripple's dots at t from entry first on; returns the new total.
    int writeRipple(const IntroCamera &camera, std::vector<quint32> &colors, int first, QSizeF view,
                    std::vector<float> &transforms, double t) const;

private:
    IntroHalftone m_halftone;
    std::vector<float> m_appearAt, m_launchAt, m_arriveAt, m_angle, m_spread, m_phase, m_order;
};

// Draws the particles and the ripple of intro time t over the item's size.
class IntroParticleLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double t READ t WRITE setT NOTIFY tChanged)
    Q_PROPERTY(int dotCount READ dotCount NOTIFY tChanged)

public:
    explicit IntroParticleLayer(QQuickItem *parent = nullptr);
    ~IntroParticleLayer() override;

    double t() const { return m_t; }
    void setT(double t);
    int dotCount() const { return m_count; }

Q_SIGNALS:
    void tChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void refresh();

    double m_t{0};
    int m_count{0};
    std::unique_ptr<IntroParticles> m_particles;
    HalftoneDots *m_halos{nullptr};
    HalftoneDots *m_dots{nullptr};
    std::vector<float> m_dotTransforms, m_haloTransforms, m_rects;
    std::vector<quint32> m_dotColors, m_haloColors;
};

} // namespace tavoro

/*
 * Computes the flight of a capsule that grows at its origin, crouches and shoots out over the top
 * of the window, along with its sparks. Everything follows from a progress value t: appearing ends
 * at 0.2, the crouch builds from 0.35, the launch runs from 0.45 to 0.84 and the tail is gone at
 * 0.92. The path's geometry is fixed at construction and the sparks are generated as plain start
 * values. placeFlightSpark() then joins the two for a given t, so any frame can be computed
 * without the one before.
 */
#include "send_to_tv_flight.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tavoro {

namespace {

constexpr double kPi = std::numbers::pi;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double cubic(double a, double b, double s)
{
    // one coordinate of a Bézier from (0,0) through a, b to (1,1)
    const double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}

double easeIn(double t) { return flightEase(0.42, 0, 1, 1, t); }
double easeInOut(double t) { return flightEase(0.42, 0, 0.58, 1, t); }
double easeOutCubic(double t) { return flightEase(0.215, 0.61, 0.355, 1, t); }
// The 1.275 control value carries the curve past 1 before it settles, so the capsule briefly grows
// beyond its final size.
double easeOutBack(double t) { return flightEase(0.175, 0.885, 0.32, 1.275, t); }
double easeInCubic(double t) { return flightEase(0.55, 0.055, 0.675, 0.19, t); }
double easeOutQuad(double t) { return flightEase(0.25, 0.46, 0.45, 0.94, t); }

double appear(double t) { return clamp01(t / 0.2); }
// Share of the launch completed: t = 0.645 gives 0.195 / 0.39 = 0.5.
double launch(double t) { return clamp01((t - 0.45) / 0.39); }
double speed(double t) { return std::pow(launch(t), 1.6); }
double crouch(double t)
{
    if (t < 0.35)
        return 0;
    if (t < 0.45)
        return easeIn((t - 0.35) / 0.1);
    // The crouch is released within the first 15% of the launch, by about t = 0.51. At t = 0.45
    // both branches give 1, so the pose does not jump.
    return clamp01(1 - launch(t) / 0.15);
}

} // namespace

double flightEase(double x1, double y1, double x2, double y2, double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // x is monotonic in s for these curves: bisection finds s with x(s) = t
    double lo = 0, hi = 1, s = t;
    // Forty halvings narrow s to about 1e-12, far finer than a pixel needs.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (cubic(x1, x2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return cubic(y1, y2, s);
}

SendToTvFlightPath::SendToTvFlightPath(QSizeF window, std::optional<QRectF> origin, QMarginsF safeArea)
    : m_windowWidth(window.width())
{
    // Leaves 16 on each side, matching minX and maxX below; the outer max keeps the width from
    // going negative in a window narrower than 32.
    const double w = std::max(0.0, std::min(window.width() - 32, flighttiming::kMaxCapsuleWidth));
    const double h = flighttiming::kCapsuleHeight;
    m_capsule = QSizeF(w, h);
    m_origin = origin ? origin->center() : QPointF(window.width() / 2, 0.55 * window.height());
    const double minX = w / 2 + 16, maxX = window.width() - w / 2 - 16;
    const double top = safeArea.top() + 72;
    // Never less than top, because std::clamp requires ordered bounds and a short window would
    // reverse them.
    const double bottom = std::max(top, window.height() - safeArea.bottom() - 72);
    // The capsule rests 72 above its origin, kept inside the margins. A window 20 wide gives w =
    // 0, minX = 16 and maxX = 4, so x falls back to the middle, 10.
    m_rest = QPointF(maxX < minX ? window.width() / 2 : std::clamp(m_origin.x(), minX, maxX),
                     std::clamp(m_origin.y() - 72, top, bottom));
}

// Ends the flight with the centre two capsule heights above the window, enough to hide even the
// stretched capsule.
double SendToTvFlightPath::travel() const { return m_rest.y() + 2 * m_capsule.height(); }

QPointF SendToTvFlightPath::centerAt(double t) const
{
    if (t < 0.45) {
        const double p = easeOutCubic(appear(t));
        // Glides from origin to rest with a small vertical wobble, which grows with p so that it
        // starts from nothing.
        return m_origin + (m_rest - m_origin) * p + QPointF(0, std::sin(6 * kPi * t) * 1.5 * p);
    }
    const double l = launch(t);
    // The power 2.6 makes the climb start slowly: halfway through the launch only about 16% of the
    // travel is done. Sideways it covers 30% of the way to the window's middle.
    return QPointF(m_rest.x() + (m_windowWidth / 2 - m_rest.x()) * 0.3 * easeInOut(l), m_rest.y() - travel() * std::pow(l, 2.6));
}

QSizeF SendToTvFlightPath::sizeAt(double t) const
{
    const double k = easeOutBack(appear(t));
    const double baseW = 44 + (m_capsule.width() - 44) * k;
    const double baseH = 44 + (m_capsule.height() - 44) * k;
    // A full crouch is 6% wider and 12% lower; full speed is 22% narrower and 45% taller.
    return QSizeF(baseW * (1 + 0.06 * crouch(t) - 0.22 * speed(t)), baseH * (1 - 0.12 * crouch(t) + 0.45 * speed(t)));
}

double SendToTvFlightPath::tailAt(double t) const { return speed(t) * clamp01(1 - (t - 0.84) / 0.08); }

double SendToTvFlightPath::flareT() const
{
    const double tr = travel();
    // Inverts the climb in centerAt() for the moment the centre crosses y = 0, so 0.45, 0.39 and
    // 2.6 must change in both places. With a rest at 200 and a capsule height of 50, travel is
    // 300, the launch share is (200 / 300)^(1 / 2.6), about 0.856, and t is about 0.78.
    return 0.45 + 0.39 * std::pow(tr > 0 ? std::max(0.0, m_rest.y()) / tr : 0.0, 1 / 2.6);
}

QPointF SendToTvFlightPath::flareCenter() const { return QPointF(centerAt(flareT()).x(), 0); }

double SendToTvFlightPath::contentOpacity(double t) { return clamp01((t - 0.08) / 0.12); }

QList<FlightSpark> generateFlightSparks(QSizeF capsule, const FlightSparkPlan &plan)
{
    // The fixed seed repeats the same sparks for the same arguments. Each u() call uses up one
    // number, so adding or moving a call changes all sparks after it.
    std::mt19937 generator(7);
    const auto u = [&generator] { return double(generator()) / 4294967296.0; };
    const double w = capsule.width(), h = capsule.height();
    QList<FlightSpark> out;
    out.reserve(plan.gatherCount + plan.burstCount + plan.trailCount);
    for (int i = 0; i < plan.gatherCount; ++i) {
        FlightSpark s{.kind = FlightSpark::Kind::gather};
        const double a = 2 * kPi * u();
        const double d = 70 + 70 * u();
        s.start = plan.gatherFrom + (plan.gatherTo - plan.gatherFrom) * u();
        s.life = 0.1 + 0.06 * u();
        s.radius = 0.9 + 0.9 * u();
        s.phase = 2 * kPi * u();
        s.offset = QPointF(std::cos(a) * (w / 2 + d), std::sin(a) * (h / 2 + d));
        // Velocity is the whole displacement over a spark's life, not a rate. Here it cancels d,
        // so a spark starting 70 to 140 outside ends on the ellipse that fits the capsule.
        s.velocity = QPointF(-std::cos(a) * d, -std::sin(a) * d);
        out.append(s);
    }
    for (int i = 0; i < plan.burstCount; ++i) {
        FlightSpark s{.kind = FlightSpark::Kind::burst};
        const double a = 2 * kPi * u();
        s.start = plan.burstStart + 0.025 * u();
        s.life = plan.burstLifeFrom + (plan.burstLifeTo - plan.burstLifeFrom) * u();
        const double v = 80 + 150 * u();
        const double g = 20 + 50 * u();
        s.radius = 1 + 1.4 * u();
        s.phase = 2 * kPi * u();
        s.offset = QPointF(std::cos(a) * 0.45 * w, std::sin(a) * 0.45 * h);
        s.velocity = QPointF(std::cos(a) * v, std::sin(a) * v + g);
        out.append(s);
    }
    for (int i = 0; i < plan.trailCount; ++i) {
        FlightSpark s{.kind = FlightSpark::Kind::trail};
        s.start = plan.trailFrom + (plan.trailTo - plan.trailFrom) * u();
        s.life = 0.12 + 0.14 * u();
        // Unlike the other kinds, this offset is a fraction of the capsule's size, scaled when the
        // spark is placed; 0.42 lies near the lower edge.
        s.offset = QPointF(0.72 * u() - 0.36, 0.42);
        s.velocity = QPointF(120 * u() - 60, 130 * u() + 40);
        s.radius = 0.8 + 2 * u();
        s.phase = 2 * kPi * u();
        out.append(s);
    }
    return out;
}

std::optional<PlacedSpark> placeFlightSpark(const FlightSpark &spark, const SendToTvFlightPath &path, double t)
{
    // Share of the spark's life used up; a life of zero or less gives -1, so that spark is never
    // placed.
    const double x = spark.life > 0 ? (t - spark.start) / spark.life : -1;
    if (x <= 0 || x >= 1)
        return std::nullopt;
    PlacedSpark out;
    switch (spark.kind) {
    case FlightSpark::Kind::gather:
        // Gathering sparks follow the moving capsule, whereas the other two kinds stay tied to
        // where it was at their start and are left behind.
        out.position = path.centerAt(t) + spark.offset + spark.velocity * easeInCubic(x);
        out.opacity = std::sin(kPi * x);
        break;
    case FlightSpark::Kind::burst:
        out.position = path.centerAt(spark.start) + spark.offset + spark.velocity * easeOutCubic(x);
        out.opacity = std::pow(1 - x, 1.4);
        break;
    case FlightSpark::Kind::trail: {
        const QSizeF size = path.sizeAt(spark.start);
        out.position = path.centerAt(spark.start) + QPointF(spark.offset.x() * size.width(), spark.offset.y() * size.height())
                       + spark.velocity * easeOutQuad(x);
        out.opacity = std::pow(1 - x, 1.6);
        break;
    }
    }
    // The twinkle factor swings between 0.4 and 1, shifted by each spark's phase so they do not
    // blink together.
    out.opacity = std::clamp(out.opacity * (0.7 + 0.3 * std::sin(spark.phase + 60 * t)), 0.0, 1.0);
    out.radius = spark.radius * (1 - 0.4 * x);
    return out;
}

} // namespace tavoro

// The path and sparks of the send-to-TV flight: a capsule rises out of the control that sent,
// crouches, and shoots off through the window's top edge over 1.75 s of normalised time t.
// Pure geometry; the flight item paints from it.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace tavoro {

namespace flighttiming {
inline constexpr int kDurationMs = 1750;
inline constexpr double kCapsuleHeight = 72;
inline constexpr double kMaxCapsuleWidth = 340;
} // namespace flighttiming

// The standard cubic Béziers the flight is timed with.
double flightEase(double x1, double y1, double x2, double y2, double t);

class SendToTvFlightPath {
public:
    // origin: the sending control's rectangle in window coordinates; without one the capsule is
    // born at the middle, 55 % down.
    SendToTvFlightPath(QSizeF window, std::optional<QRectF> origin, QMarginsF safeArea = {});

    QPointF origin() const { return m_origin; }
    QPointF restCenter() const { return m_rest; }
    QSizeF capsule() const { return m_capsule; }

    QPointF centerAt(double t) const;
    QSizeF sizeAt(double t) const;
    // 0..1: grows with the launch, fades between t 0.84 and 0.92
    double tailAt(double t) const;
    // when the capsule's centre crosses the top edge
    double flareT() const;
    QPointF flareCenter() const;
    // clamp((t - 0.08) / 0.12)
    static double contentOpacity(double t);

private:
    double travel() const;

    QPointF m_origin;
    QPointF m_rest;
    QSizeF m_capsule;
    double m_windowWidth{0};
};

struct FlightSparkPlan {
    int gatherCount;
    double gatherFrom, gatherTo;
    int burstCount;
    double burstStart, burstLifeFrom, burstLifeTo;
    int trailCount;
    double trailFrom, trailTo;
    bool blurredTail;
};
inline constexpr FlightSparkPlan kSendToTvSparkPlan{22, 0.12, 0.34, 30, 0.45, 0.2, 0.34, 80, 0.46, 0.8, true};

struct FlightSpark {
    enum class Kind { gather, burst, trail };
    Kind kind{Kind::gather};
    double start{0};
    double life{0};
    QPointF offset;
    QPointF velocity;
    double radius{0};
    double phase{0};
};

// Seeded with 7: every flight shows the same pattern. Gather, then burst, then trail sparks.
QList<FlightSpark> generateFlightSparks(QSizeF capsule, const FlightSparkPlan &plan = kSendToTvSparkPlan);

// Where a spark is drawn at t and its base opacity; none while it is not alive.
struct PlacedSpark {
    QPointF position;
    double opacity{0};
    double radius{0};
};
std::optional<PlacedSpark> placeFlightSpark(const FlightSpark &spark, const SendToTvFlightPath &path, double t);

} // namespace tavoro

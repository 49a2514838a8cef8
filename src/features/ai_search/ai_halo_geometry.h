// The AI search's effects as numbers: the halo colour cycle, the rounded contour the thinking
// halo and the motes share, the halo's band, presence, wash and dot rows, the motes, and the reveal.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace tavoro {

// The halo palette's colour at x, one cycle per unit (0xAARRGGBB).
quint32 aiHaloColorAt(double x);
// Entry i: aiHaloColorAt(i / 256) as 24-bit RGB.
const std::vector<quint32> &aiHaloHueTable();

// r0 + 0.9 d, clamped to 0 … half the rectangle's shorter side: inset contours stay parallel.
double aiCornerRadiusAt(const QRectF &rect, double r0, double d);
// The point at x (0 the top edge's middle, clockwise, one turn per unit) of the rounded
// rectangle d inside bounds.
QPointF haloContourPoint(const QRectF &bounds, double r0, double d, double x);

// 0.24 × the shorter side, clamped to 80 … 190.
double aiHaloBandWidth(const QSizeF &size);
// 0.014 × the shorter side, clamped to 4.5 … 7.5.
double aiHaloDotPitch(const QSizeF &size);

// The band's motion at phase t of its 40 s loop.
struct AiHaloBand {
    double width{0};
    double t{0};
    double ripplePhase{0};
    double rippleFade{1}; // (1 - ripplePhase)^1.5
    double breath{1};

    static AiHaloBand at(double width, double t);
    double fieldAt(double x, double n) const;
    double swell(double x) const;
    double ripple(double w) const;
};

// The halo's arrival or withdrawal at a place of the contour.
struct AiHaloPresence {
    bool leaving{false};
    bool full{false};
    double p{0};

    struct At {
        double strength{0};
        double opacity{0};
        double crest{0};
    };
    // value of the presence controller (0 … 1), whether it runs in reverse, whether it completed
    static AiHaloPresence of(double value, bool leaving, bool completed);
    At at(double x) const;
};

struct AiHaloDotRow {
    double depth{0};
    int count{0};
    double radius{0};
};
inline constexpr int kAiHaloMaxDots = 9000;
// The rows of dots from the edge inwards, deeper rows sparser; rows past 9,000 dots are dropped.
std::vector<AiHaloDotRow> aiHaloDotRows(const QRectF &bounds, double r0);

struct AiWashVertex {
    float x, y;
    quint32 argb;
};
inline constexpr int kAiHaloWashColumns = 200;
// 800 vertices: 4 per column from the edge inwards.
void buildAiHaloWash(const QRectF &bounds, double r0, const AiHaloBand &band, const AiHaloPresence &presence,
                     std::vector<AiWashVertex> &out);
// 3,600 indices closing the ring.
const std::vector<quint16> &aiHaloWashIndices();

// Writes the halo's dots (transform: scale, 0, x, y; colour ARGB) and returns their count.
int buildAiHaloDots(const QRectF &bounds, double r0, const std::vector<AiHaloDotRow> &rows, const AiHaloBand &band,
                    const AiHaloPresence &presence, std::vector<float> &transforms, std::vector<quint32> &colors);

struct AiMote {
    double x{0};
    double y0{0};
    double size{0};
    quint32 rgb{0};
    double opacity{0};
    int twinkleFrequency{2};
    double twinklePhase{0};
    double swayAmplitude{10};
    int swayFrequency{1};
    double swayPhase{0};
    int riseSpeed{1};
    double gatherDelay{0};
    double reach{0};
};
inline constexpr int kAiMaxMotes = 640;
// The 640 motes, the same on every run.
const std::vector<AiMote> &aiMotes();
// One mote per 2,600 px², at most 640.
int aiMoteCount(const QSizeF &size);
// How far a mote at angle h (0 above the centre, clockwise) has flown at gather value g.
double aiMoteFlightProgress(double h, double gatherDelay, double g);

struct AiMoteBuffers {
    std::vector<float> dotTransforms, glowTransforms;
    std::vector<quint32> dotColors, glowColors;
    int count{0};
    AiMoteBuffers();
};
// Fills the buffers for drift d, gather g and presence p.
void buildAiMoteDots(const QSizeF &size, double r0, double d, double g, double p, AiMoteBuffers &out);

// The reveal's disc: its centre and its radii at the start and at the end.
struct AiRevealDisc {
    QPointF centre;
    double startRadius{20};
    double endRadius{0};
};
AiRevealDisc aiRevealDisc(const QSizeF &size, const std::optional<QRectF> &origin);
// The cubic Bézier (0.55, 0, 0.2, 1) the reveal runs on.
double aiRevealEase(double a);

// The orb's flight between the AI button and the page's header at the route's value a: fast
// out, slow in while the page opens; the same curve mirrored while it closes, so the orb leaves
// the header slowly and lands on the button quickly.
double aiOrbFlightEase(double a, bool closing);
// The flight's box at t (0 on the button, 1 in the header): its centre on a circular arc that
// leaves the start along its longer axis of travel, its size in a straight line.
QRectF aiOrbFlightRect(const QRectF &from, const QRectF &to, double t);

} // namespace tavoro

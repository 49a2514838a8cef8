// A snapshot of a view cut into small square cells that blow away up and to the right (or gather
// back): where each cell is drawn, turned, scaled and how opaque it is at an animation value.
#pragma once

#include <QImage>
#include <QSizeF>

#include <vector>

namespace tavoro {

class ParticleDissolveField {
public:
    // The snapshot (physical pixels), its size in logical pixels, its pixel ratio, the cell edge.
    ParticleDissolveField(QImage image, QSizeF logicalSize, double pixelRatio, double cell = 3);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int count() const { return m_columns * m_rows; }
    double pixelRatio() const { return m_pixelRatio; }
    const QImage &image() const { return m_image; }

    // Fills transforms and colours for animation value t in [0, 1].
    void layout(double t);

    // Per cell: left, top, right, bottom in the image.
    const std::vector<float> &sourceRects() const { return m_sources; }
    // Per cell: x, y of the top-left corner in logical pixels.
    const std::vector<float> &origins() const { return m_origins; }
    // Per cell: delay, duration, drift-x, drift-y, wobble amplitude, wobble phase, spin.
    const std::vector<float> &parameters() const { return m_parameters; }
    // Per cell after layout: scaled cosine, scaled sine, x, y (turned and scaled about the top-left).
    const std::vector<float> &transforms() const { return m_transforms; }
    // Per cell after layout: white with the cell's alpha.
    const std::vector<quint32> &colours() const { return m_colours; }

private:
    QImage m_image;
    double m_pixelRatio;
    int m_columns;
    int m_rows;
    std::vector<float> m_sources;
    std::vector<float> m_origins;
    std::vector<float> m_parameters;
    std::vector<float> m_transforms;
    std::vector<quint32> m_colours;
};

} // namespace tavoro

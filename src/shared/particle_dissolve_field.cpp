/*
 * Cuts an image into a grid and computes each cell's transform and alpha for an animation value.
 * The constructor draws the random parameters once; layout() derives everything from them and t,
 * so values may come in any order, backwards too. The flat arrays share one cell index, row by
 * row, with a different stride each.
 */
#include "particle_dissolve_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tavoro {

namespace {

double easeOutPow(double b, double power) { return std::pow(b, power); }

} // namespace

ParticleDissolveField::ParticleDissolveField(QImage image, QSizeF logicalSize, double pixelRatio, double cell)
    : m_image(std::move(image)), m_pixelRatio(pixelRatio > 0 ? pixelRatio : 1.0),
      m_columns(std::max(1, int(std::ceil(logicalSize.width() / cell)))),
      m_rows(std::max(1, int(std::ceil(logicalSize.height() / cell))))
{
    const int n = count();
    m_sources.resize(std::size_t(n) * 4);
    m_origins.resize(std::size_t(n) * 2);
    m_parameters.resize(std::size_t(n) * 7);
    m_transforms.resize(std::size_t(n) * 4);
    m_colours.resize(std::size_t(n));
    // seeded with the count: a snapshot of a given size always scatters the same way
    std::mt19937 generator(static_cast<std::uint32_t>(n));
    // The top 24 bits over 2^24 give a value from 0 to just under 1.
    auto next = [&] { return double(generator() >> 8) / double(1u << 24); };
    const double b = cell * m_pixelRatio;
    for (int j = 0; j < m_rows; ++j) {
        for (int k = 0; k < m_columns; ++k) {
            const std::size_t i = std::size_t(j) * m_columns + k;
            m_sources[i * 4 + 0] = float(k * b);
            m_sources[i * 4 + 1] = float(j * b);
            // The grid is rounded up, so edge cells are cut to the image. Width 100, cell 3, ratio
            // 2: column 33 runs from 198 to 200, not 204.
            m_sources[i * 4 + 2] = float(std::min((k + 1) * b, double(m_image.width())));
            m_sources[i * 4 + 3] = float(std::min((j + 1) * b, double(m_image.height())));
            m_origins[i * 2 + 0] = float(k * cell);
            m_origins[i * 2 + 1] = float(j * cell);
            float *p = &m_parameters[i * 7];
            // The left side leaves first. Delay stays under 0.56 and duration under 0.42, so every
            // cell is gone before t reaches 1.
            p[0] = float(double(k) / m_columns * 0.4 + double(j) / m_rows * 0.06 + next() * 0.1);
            p[1] = float(next() * 0.14 + 0.28);
            p[2] = float(next() * 80 + 24);
            p[3] = float(-(next() * 130 + 36));
            p[4] = float(next() * 12 + 4);
            p[5] = float(next() * 2 * std::numbers::pi);
            p[6] = float((next() - 0.5) * 6);
        }
    }
    // Gives the arrays valid values before the first outside call.
    layout(0);
}

void ParticleDissolveField::layout(double t)
{
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const float *p = &m_parameters[std::size_t(i) * 7];
        const double b = std::clamp((t - p[0]) / p[1], 0.0, 1.0);
        const double travel = easeOutPow(b, 1.4);
        const double sway = std::sin(p[5] + b * 2.2 * std::numbers::pi);
        // A resting cell is 6% larger and overlaps its neighbours; a moving one shrinks from 1
        // towards 0.4.
        const double scale = b == 0 ? 1.06 : 1 - 0.6 * b;
        const double angle = p[6] * b;
        float *out = &m_transforms[std::size_t(i) * 4];
        // Source cells are in physical pixels, so dividing by the ratio brings them to logical
        // size.
        out[0] = float(std::cos(angle) * scale / m_pixelRatio);
        out[1] = float(std::sin(angle) * scale / m_pixelRatio);
        // Travel and sway are both zero at b 0, which leaves the cell at its origin.
        out[2] = float(m_origins[std::size_t(i) * 2] + p[2] * travel + sway * p[4] * b);
        out[3] = float(m_origins[std::size_t(i) * 2 + 1] + p[3] * travel);
        // Half way, 0.5 to the power 1.6 times 255 gives 84.
        const int alpha = int(std::lround(std::pow(1 - b, 1.6) * 255));
        m_colours[std::size_t(i)] = (quint32(alpha) << 24) | 0x00FFFFFFu;
    }
}

} // namespace tavoro

// The particle field: cell grid and source rectangles from the snapshot, a fixed scatter per
// size, and cells that start whole and end fully faded.
#include "shared/particle_dissolve_field.h"

#include <gtest/gtest.h>

namespace {

using tavoro::ParticleDissolveField;

TEST(ParticleDissolveField, GridCoversTheSnapshotAndTheLastCellsEndAtItsEdge)
{
    // Only sizes matter here, so the pixels are left unset. Cells are 3 units wide, or 6 pixels at
    // a ratio of 2: 200 / 3 rounds up to 67 columns, and 300 / 3 gives 100 rows.
    QImage image(400, 600, QImage::Format_ARGB32_Premultiplied);
    ParticleDissolveField field(image, QSizeF(200, 300), 2.0);
    EXPECT_EQ(field.columns(), 67);
    EXPECT_EQ(field.rows(), 100);
    const auto &src = field.sourceRects();
    const std::size_t lastInFirstRow = std::size_t(field.columns() - 1);
    EXPECT_FLOAT_EQ(src[lastInFirstRow * 4 + 0], 66 * 6);
    // Each cell has four values here, and the third is its right edge: 66 * 6 + 6 would be 402,
    // past the image.
    EXPECT_FLOAT_EQ(src[lastInFirstRow * 4 + 2], 400); // not 402
    EXPECT_FLOAT_EQ(field.origins()[lastInFirstRow * 2], 66 * 3);

    ParticleDissolveField narrow(QImage(2, 40, QImage::Format_ARGB32), QSizeF(2, 40), 1.0);
    EXPECT_EQ(narrow.columns(), 1);
    // 40 / 3 is 13.3, rounded up so that the remainder is covered too.
    EXPECT_EQ(narrow.rows(), 14);
}

TEST(ParticleDissolveField, ASizeAlwaysScattersTheSameWayWithinTheRanges)
{
    QImage image(90, 60, QImage::Format_ARGB32);
    ParticleDissolveField a(image, QSizeF(90, 60), 1.0);
    ParticleDissolveField b(image, QSizeF(90, 60), 1.0);
    EXPECT_EQ(a.parameters(), b.parameters());
    for (int i = 0; i < a.count(); ++i) {
        // Each cell owns seven consecutive values, so the index is multiplied by 7.
        const float *p = &a.parameters()[std::size_t(i) * 7];
        EXPECT_GE(p[0], 0);
        EXPECT_LT(p[0], 0.4 + 0.06 + 0.1);
        EXPECT_GE(p[1], 0.28);
        EXPECT_LT(p[1], 0.42);
        EXPECT_GE(p[2], 24);
        EXPECT_LE(p[3], -36);
    }
}

TEST(ParticleDissolveField, CellsStartWholeAndEndFaded)
{
    QImage image(30, 30, QImage::Format_ARGB32);
    ParticleDissolveField field(image, QSizeF(30, 30), 1.0);
    // Fills the colours and transforms read below, so it has to run before each round of checks.
    field.layout(0);
    for (int i = 0; i < field.count(); ++i) {
        EXPECT_EQ(field.colours()[std::size_t(i)], 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(field.transforms()[std::size_t(i) * 4], 1.06f); // overlapping slightly, unturned
        EXPECT_FLOAT_EQ(field.transforms()[std::size_t(i) * 4 + 2], field.origins()[std::size_t(i) * 2]);
    }
    field.layout(1);
    for (int i = 0; i < field.count(); ++i)
        EXPECT_EQ(field.colours()[std::size_t(i)], 0x00FFFFFFu);
}

} // namespace

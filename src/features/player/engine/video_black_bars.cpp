/*
 * Measures bars by scanning inwards from each edge until a row or column has enough bright
 * samples. Rows come first, because the column scan looks only at the rows between the top and
 * bottom bars. The results are fractions of the frame's width and height, each standing for both
 * opposite edges.
 */
#include "video_black_bars.h"

namespace tavoro {

namespace {

constexpr int kBright = 40;
// Serves twice: as the share of bright samples that ends a bar, and as the least share of a side
// the picture must keep.
constexpr double kContentShare = 0.4;

struct Frame {
    const uchar *data;
    int width;
    int height;
    int stride;

    bool bright(int x, int y) const
    {
        // Widened before multiplying, so the offset of a large frame can't overflow int.
        const uchar *p = data + qsizetype(y) * stride + qsizetype(x) * 4;
        return p[0] > kBright || p[1] > kBright || p[2] > kBright;
    }
};

// Rows before the first one whose sampled pixels are bright enough, scanning from `from` in
// `direction`; half the height when none is.
int darkRows(const Frame &f, int from, int direction, int columnStep)
{
    const int limit = f.height / 2;
    for (int i = 0; i < limit; ++i) {
        const int y = from + direction * i;
        int samples = 0, bright = 0;
        for (int x = 0; x < f.width; x += columnStep) {
            ++samples;
            bright += f.bright(x, y) ? 1 : 0;
        }
        if (samples > 0 && bright >= kContentShare * samples)
            return i;
    }
    return limit;
}

// Samples only rows from top up to, not including, bottom; dark bar rows would otherwise lower the
// bright share.
int darkColumns(const Frame &f, int from, int direction, int top, int bottom, int rowStep)
{
    const int limit = f.width / 2;
    for (int i = 0; i < limit; ++i) {
        const int x = from + direction * i;
        int samples = 0, bright = 0;
        for (int y = top; y < bottom; y += rowStep) {
            ++samples;
            bright += f.bright(x, y) ? 1 : 0;
        }
        if (samples > 0 && bright >= kContentShare * samples)
            return i;
    }
    return limit;
}

double fraction(int bar, int side)
{
    const double f = double(bar) / side;
    return f < 0.01 ? 0.0 : f;
}

} // namespace

std::optional<VideoBlackBars> measureVideoBlackBars(const VideoFrameSample &sample)
{
    const int w = sample.width, h = sample.height;
    if (w < 16 || h < 16 || sample.stride < w * 4 || sample.bytes.size() < qsizetype(h) * sample.stride)
        return std::nullopt;
    const Frame f{reinterpret_cast<const uchar *>(sample.bytes.constData()), w, h, sample.stride};

    const int columnStep = std::max(w / 160, 1);
    // The smaller bar counts for both edges, so 140 dark rows above and 100 below give 100 and no
    // bright row is cut off.
    const int v = std::min(darkRows(f, 0, 1, columnStep), darkRows(f, h - 1, -1, columnStep));
    // An all-dark frame ends here: v is half the height and nothing remains. Past this check there
    // are rows left to sample.
    if (h - 2 * v < kContentShare * h)
        return std::nullopt;
    const int rowStep = std::max((h - 2 * v) / 90, 1);
    const int s = std::min(darkColumns(f, 0, 1, v, h - v, rowStep), darkColumns(f, w - 1, -1, v, h - v, rowStep));
    if (w - 2 * s < kContentShare * w)
        return std::nullopt;
    // With 140 dark rows at both ends of 1080, vertical is about 0.13; 5 rows are under 1 % and
    // become 0.
    return VideoBlackBars{fraction(s, w), fraction(v, h)};
}

} // namespace tavoro

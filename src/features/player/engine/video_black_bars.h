// Finds the black bars burnt into a picture: the dark rows at the top and bottom and the dark
// columns at the sides, from a frame of 4-byte pixels (the first three bytes are colour).
#pragma once

#include "video_framing.h"

#include <QByteArray>

#include <optional>

namespace tavoro {

struct VideoFrameSample {
    QByteArray bytes;
    int width{0};
    int height{0};
    int stride{0};
};

// Nothing for frames below 16 px, short buffers, and pictures that would fill less than 40 %
// of either side; bars below 1 % read as 0.
std::optional<VideoBlackBars> measureVideoBlackBars(const VideoFrameSample &sample);

} // namespace tavoro

// Opens the cast device picker over the window for one stream; the picker hands the stream to
// the cast controller itself, so nobody waits for its answer.
#pragma once

#include <QString>

namespace tavoro {

struct CastPickerRequest {
    QString streamUrl;
    QString title;
    QString posterUrl;
    qint64 startPositionMs{0};
};

inline constexpr auto kCastPickerComponent = "Cast/CastDevicePicker.qml";

void openCastPicker(CastPickerRequest request);

} // namespace tavoro

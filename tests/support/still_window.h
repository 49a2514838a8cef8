// What a screenshot waits for: the screen finished (nothing moving, nothing loading), not a fixed
// time; and a PNG written quickly.
#pragma once

#include <QString>

#include <chrono>

class QImage;
class QQuickWindow;

namespace tavoro::testing {

// Processes events until the screen is finished: no picture or asynchronous page loading, no
// list moving, no animation, Behavior or one-shot QML timer that would end within `limit` under
// way, and no frame drawn for `quiet` (longer when frames come slowly); or, where something moves
// longer than the limit (a spinner, a backdrop's slow zoom), nothing else pending for twice that.
// Gives up at `limit` and returns whether it came to rest.
bool waitForStillWindow(QQuickWindow *window, std::chrono::milliseconds limit,
                        std::chrono::milliseconds quiet = std::chrono::milliseconds(100));

// Writes a screenshot as PNG, opaque as the screen shows it, at zlib's fastest level: a third of
// the default's time for a somewhat larger file.
bool saveShot(const QImage &image, const QString &path);

// Both: waits for the window to rest (at most `limit`), grabs it and saves it to `path`.
bool shootWindow(QQuickWindow *window, const QString &path, std::chrono::milliseconds limit);

} // namespace tavoro::testing

#include "still_window.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace tavoro::testing {

namespace {

// Whether a property has reached the value its Behavior heads for: a colour is stored with less
// precision than it may be asked for, and one that follows a moving picture keeps heading on by
// a hair.
bool sameValue(const QVariant &now, const QVariant &heading)
{
    if (now.metaType() == QMetaType::fromType<QColor>() && heading.metaType() == QMetaType::fromType<QColor>()) {
        const QColor a = now.value<QColor>(), b = heading.value<QColor>();
        constexpr float step = 3.f / 255; // no visible difference
        return std::abs(a.redF() - b.redF()) <= step && std::abs(a.greenF() - b.greenF()) <= step
               && std::abs(a.blueF() - b.blueF()) <= step && std::abs(a.alphaF() - b.alphaF()) <= step;
    }
    if (now.metaType() == QMetaType::fromType<double>() || now.metaType() == QMetaType::fromType<float>())
        return std::abs(now.toDouble() - heading.toDouble()) <= 1e-6 * std::max(1.0, std::abs(heading.toDouble()));
    return now == heading;
}

// What is about to change the screen, found by walking the window's objects: a picture or an
// asynchronous page still loading, an animation running that ends within the wait, a one-shot
// timer due within it (a page that shows its rails one by one, a card that asks for its artwork a
// moment after it appears). What moves for longer than the wait (a spinner, a backdrop's slow
// zoom, a ticking shader) is noted in `perpetual`: its frames never stop, so the screen counts as
// finished once nothing else has been pending for a while.
QObject *changePending(QObject *object, QSet<QObject *> &seen, qint64 limit, bool &perpetual)
{
    if (!object || seen.contains(object))
        return nullptr;
    seen.insert(object);
    constexpr int loading = 2; // Image.Loading and Loader.Loading
    if (object->inherits("QQuickImageBase") || object->inherits("QQuickLoader")) {
        if (object->property("status").toInt() == loading)
            return object;
        if (object->inherits("QQuickAnimatedImage") && object->property("playing").toBool())
            perpetual = true;
    } else if (object->inherits("QQmlTimer")) {
        if (object->property("running").toBool()) {
            const int interval = object->property("interval").toInt();
            if (!object->property("repeat").toBool()) {
                if (interval <= limit)
                    return object;
            } else if (interval <= 100) {
                perpetual = true;
            }
        }
    } else if (object->inherits("QQuickFlickable")) {
        // a list scrolling to its current item, or flicked
        if (object->property("moving").toBool())
            return object;
    } else if (object->inherits("QQuickBehavior")) {
        // a Behavior runs its animation without setting the animation's running flag: it is
        // under way while its property has not reached the value it is heading for
        const QQmlProperty target = object->property("targetProperty").value<QQmlProperty>();
        const QVariant heading = object->property("targetValue");
        if (object->property("enabled").toBool() && target.isValid() && heading.isValid() && !sameValue(target.read(), heading))
            return object;
        return nullptr; // its animation's flags say nothing
    } else if (object->inherits("QQuickTransition")) {
        if (object->property("running").toBool())
            return object;
        return nullptr;
    } else if (object->inherits("QQuickAbstractAnimation")) {
        if (object->property("running").toBool() && !object->property("paused").toBool()) {
            const QVariant duration = object->property("duration");
            if (object->property("loops").toInt() <= 0 || (duration.isValid() && duration.toInt() > limit))
                perpetual = true;
            else
                return object;
        }
    }
    for (QObject *child : object->children())
        if (QObject *pending = changePending(child, seen, limit, perpetual))
            return pending;
    if (auto *item = qobject_cast<QQuickItem *>(object))
        for (QQuickItem *child : item->childItems())
            if (QObject *pending = changePending(child, seen, limit, perpetual))
                return pending;
    return nullptr;
}

// When the window last began and last finished a frame, and the longest a frame took, in ms of
// one clock. Shared with the render thread's handler, which may still run as the wait returns.
struct FrameTimes {
    QElapsedTimer clock;
    std::atomic<qint64> lastEvent{0};
    std::atomic<qint64> frameStart{-1};
    std::atomic<qint64> longestFrame{0};
    std::atomic<int> count{0};
};

} // namespace

bool waitForStillWindow(QQuickWindow *window, std::chrono::milliseconds limit, std::chrono::milliseconds quiet)
{
    QElapsedTimer elapsed;
    elapsed.start();
    if (!window) {
        QCoreApplication::processEvents();
        return false;
    }
    auto frames = std::make_shared<FrameTimes>();
    frames->clock.start();
    const auto began = QObject::connect(window, &QQuickWindow::afterAnimating, window, [frames] {
        const qint64 now = frames->clock.elapsed();
        frames->lastEvent = now;
        frames->frameStart = now;
    }, Qt::DirectConnection);
    const auto swapped = QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames] {
        const qint64 now = frames->clock.elapsed();
        frames->lastEvent = now;
        ++frames->count;
        const qint64 start = frames->frameStart.exchange(-1);
        if (start >= 0 && now - start > frames->longestFrame)
            frames->longestFrame = now - start;
    }, Qt::DirectConnection);

    qint64 lastPending = 0;
    qint64 lastCheck = -1;
    QString lastPendingName;
    bool still = false;
    QTimer tick; // wakes the wait when no event comes
    tick.setInterval(5);
    tick.start();
    while (elapsed.elapsed() < limit.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // as QTest::qWait does: what the test's own calls handed to deleteLater goes now, while
        // its window is there (the event loop would not run it at this level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 now = frames->clock.elapsed();
        if (now - lastCheck < 20)
            continue;
        lastCheck = now;
        bool perpetual = false;
        QSet<QObject *> seen;
        QObject *pending = changePending(window, seen, limit.count(), perpetual);
        if (!pending)
            pending = changePending(window->contentItem(), seen, limit.count(), perpetual);
        if (pending) {
            lastPendingName = QString::fromLatin1(pending->metaObject()->className()) + u'/' + pending->objectName();
            lastPending = now;
            continue;
        }
        // on a loaded machine a frame may take longer than the quiet time: two frames' time then
        const qint64 needed = std::max<qint64>(quiet.count(), 2 * frames->longestFrame);
        const qint64 calm = now - lastPending;
        if ((calm >= needed && now - frames->lastEvent >= needed) || (perpetual && calm >= 2 * needed)) {
            still = true;
            break;
        }
    }
    QObject::disconnect(began);
    QObject::disconnect(swapped);
    // TAVORO_STILL_LOG=1: how long each wait took and what kept it from coming to rest
    if (qEnvironmentVariableIsSet("TAVORO_STILL_LOG"))
        qInfo("still-wait %lld ms, %s; %d frames, the longest %lld ms; last pending: %s", elapsed.elapsed(),
              still ? "at rest" : "at its limit", int(frames->count), qint64(frames->longestFrame), qPrintable(lastPendingName));
    return still;
}

bool saveShot(const QImage &image, const QString &path)
{
    // The quality of a PNG picks zlib's level: 85 is level 1.
    return !image.isNull() && image.convertToFormat(QImage::Format_RGB32).save(path, "PNG", 85);
}

bool shootWindow(QQuickWindow *window, const QString &path, std::chrono::milliseconds limit)
{
    waitForStillWindow(window, limit);
    return window && saveShot(window->grabWindow(), path);
}

} // namespace tavoro::testing

// libmpv is opened on the first call of its API (see libmpv_loader.cpp), not by the dynamic
// linker at start-up.
#pragma once

#include <QFuture>

#include <chrono>
#include <functional>
#include <vector>

struct mpv_handle;

namespace tavoro::libmpv {

// The sound outputs a player tries, in libmpv's own order (and then none, where it may fall back
// to none). SDL's output, which libmpv would try next, only wraps these same sound servers, and
// opening it where no session bus runs starts dbus-launch from a fork of the player's thread.
inline constexpr char kSoundOutputs[] = "pipewire,pulse,alsa,jack";

// Opens libmpv now if it is not open yet; whether it could be opened.
bool load();
// Whether libmpv is open in this process.
bool loaded();
// Opens libmpv on a thread of its own, so that no caller's thread waits for the dynamic loader;
// whether it could be opened. One opening at a time: callers meanwhile share the one under way,
// and once it has ended the answer is ready at once.
QFuture<bool> loadOffThread();
// Waits for an opening loadOffThread() began and for the players endOffThread() is ending, so
// that their threads do not outlive the app.
void finishLoading();
// Ends a player (mpv_terminate_destroy, which waits for libmpv's own threads to wind down: a few
// milliseconds, up to its time-outs) on a thread of its own; the future finishes once it has.
QFuture<void> endOffThread(mpv_handle *handle);
// Runs job on a thread of its own once libmpv has opened (not at all when it could not be);
// the future finishes once it has run. finishLoading() waits for it, as for an end.
QFuture<void> runOffThread(std::function<void()> job);

// Held while a player is being ended, from its first step to its last: the app's close lets
// every end under way finish in the event loop before the windows and the state go.
class EndUnderWay {
public:
    EndUnderWay();
    ~EndUnderWay();
    EndUnderWay(const EndUnderWay &) = delete;
    EndUnderWay &operator=(const EndUnderWay &) = delete;
};
// Runs the event loop until no end is under way or the limit has passed; whether none is left.
bool waitForEnds(std::chrono::milliseconds limit);
// Opens libmpv on a thread of its own, so that the first playback does not wait for the dynamic
// loader (a few hundred milliseconds of relocations for libmpv and its codec libraries), then
// plays a built-in clip of a fraction of a second there without output, so that it does not pay
// for what libmpv sets up on first use either. Once per process.
void loadInBackground();
// Whether that clip played to its first picture.
bool warmedUp();
// The libraries opened one at a time before libmpv, each after those it needs.
std::vector<const char *> dependencies();

} // namespace tavoro::libmpv

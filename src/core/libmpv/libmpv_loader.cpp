/*
 * Opens libmpv at run time and forwards to it, so the app can call the mpv functions by their
 * usual names whether or not the library is there. One table of functions drives the pointers in
 * Api, their lookup and the C forwarders at the end. The first call that needs the library opens
 * it in api(), and callers that come meanwhile wait for that one attempt. Around this sit threads
 * that open it early, warm it up with a clip and run jobs such as ending a player; finishLoading
 * waits for the loadOffThread opening and the counted jobs.
 */
#include "libmpv_loader.h"

#include "libmpv_dependencies.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QPromise>
#include <QTimer>

#include <mpv/client.h>
#include <mpv/render.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Every libmpv function the app calls: name, return type, parameters, arguments, the result
// when libmpv cannot be opened.
#define TAVORO_LIBMPV_FUNCTIONS(X)                                                                                            \
    X(mpv_create, mpv_handle *, (void), (), nullptr)                                                                         \
    X(mpv_initialize, int, (mpv_handle * ctx), (ctx), MPV_ERROR_UNINITIALIZED)                                               \
    X(mpv_terminate_destroy, void, (mpv_handle * ctx), (ctx), )                                                              \
    X(mpv_error_string, const char *, (int error), (error), "libmpv is not available")                                       \
    X(mpv_free, void, (void *data), (data), )                                                                                \
    X(mpv_free_node_contents, void, (mpv_node * node), (node), )                                                             \
    X(mpv_set_option_string, int, (mpv_handle * ctx, const char *name, const char *data), (ctx, name, data),                 \
      MPV_ERROR_UNINITIALIZED)                                                                                               \
    X(mpv_command, int, (mpv_handle * ctx, const char **args), (ctx, args), MPV_ERROR_UNINITIALIZED)                         \
    X(mpv_command_async, int, (mpv_handle * ctx, uint64_t reply, const char **args), (ctx, reply, args),                     \
      MPV_ERROR_UNINITIALIZED)                                                                                               \
    X(mpv_set_property, int, (mpv_handle * ctx, const char *name, mpv_format format, void *data), (ctx, name, format, data), \
      MPV_ERROR_UNINITIALIZED)                                                                                               \
    X(mpv_set_property_string, int, (mpv_handle * ctx, const char *name, const char *data), (ctx, name, data),               \
      MPV_ERROR_UNINITIALIZED)                                                                                               \
    X(mpv_get_property, int, (mpv_handle * ctx, const char *name, mpv_format format, void *data), (ctx, name, format, data), \
      MPV_ERROR_UNINITIALIZED)                                                                                               \
    X(mpv_get_property_string, char *, (mpv_handle * ctx, const char *name), (ctx, name), nullptr)                           \
    X(mpv_set_property_async, int, (mpv_handle * ctx, uint64_t reply, const char *name, mpv_format format, void *data),      \
      (ctx, reply, name, format, data), MPV_ERROR_UNINITIALIZED)                                                             \
    X(mpv_get_property_async, int, (mpv_handle * ctx, uint64_t reply, const char *name, mpv_format format),                  \
      (ctx, reply, name, format), MPV_ERROR_UNINITIALIZED)                                                                   \
    X(mpv_observe_property, int, (mpv_handle * ctx, uint64_t reply, const char *name, mpv_format format),                    \
      (ctx, reply, name, format), MPV_ERROR_UNINITIALIZED)                                                                   \
    X(mpv_request_log_messages, int, (mpv_handle * ctx, const char *level), (ctx, level), MPV_ERROR_UNINITIALIZED)           \
    X(mpv_wait_event, mpv_event *, (mpv_handle * ctx, double timeout), (ctx, timeout), nullptr)                              \
    X(mpv_set_wakeup_callback, void, (mpv_handle * ctx, void (*cb)(void *d), void *d), (ctx, cb, d), )                       \
    X(mpv_render_context_create, int, (mpv_render_context * *res, mpv_handle * mpv, mpv_render_param * params),              \
      (res, mpv, params), MPV_ERROR_UNINITIALIZED)                                                                           \
    X(mpv_render_context_set_update_callback, void,                                                                          \
      (mpv_render_context * ctx, mpv_render_update_fn callback, void *callback_ctx), (ctx, callback, callback_ctx), )        \
    X(mpv_render_context_render, int, (mpv_render_context * ctx, mpv_render_param * params), (ctx, params),                  \
      MPV_ERROR_UNINITIALIZED)                                                                                               \
    X(mpv_render_context_get_info, int, (mpv_render_context * ctx, mpv_render_param param), (ctx, param),                    \
      MPV_ERROR_UNINITIALIZED)                                                                                               \
    X(mpv_render_context_free, void, (mpv_render_context * ctx), (ctx), )

namespace tavoro::libmpv {

namespace {

// Holds one pointer per row of the function table, null until resolved. complete is true only when
// the library opened and every pointer was found, so callers test this one flag and not single
// pointers.
struct Api {
// The row for mpv_free, for example, becomes the member void (*mpv_free)(void *data) = nullptr. A
// function added to the table gets its pointer, lookup and forwarder together, and becomes one the
// library must have.
#define TAVORO_LIBMPV_POINTER(name, ret, params, args, fallback) ret(*name) params = nullptr;
    TAVORO_LIBMPV_FUNCTIONS(TAVORO_LIBMPV_POINTER)
#undef TAVORO_LIBMPV_POINTER
    bool complete{false};
};

// Can be read without calling api(), which would open the library or wait for it. It stays false
// during the opening and after a failed one.
std::atomic<bool> g_loaded{false};

// The outcome is fixed for the life of the process: a failed opening is not tried again, and later
// callers get the same incomplete table. The library handle is not closed, so the pointers stay
// valid. The initialiser must not call an mpv function by its plain name, since the forwarder
// would come back to api() while the static is still being built.
const Api &api()
{
    // a function-local static: the first caller opens it, concurrent callers wait for it
    static const Api opened = [] {
        Api a;
        // one library per dlopen, each after those it needs: the loader's lock, which every
        // other thread's dlopen and dlsym takes, is then held a few milliseconds at a time
        // instead of through the whole load
        std::vector<void *> needed;
        for (const char *const *name = kDependencies; *name; ++name) {
            const auto started = std::chrono::steady_clock::now();
            // A dependency that does not open is passed over; whether libmpv can do without it
            // shows when libmpv itself is opened.
            if (void *handle = dlopen(*name, RTLD_NOW | RTLD_LOCAL))
                needed.push_back(handle);
            // after a library really loaded, a pause: a thread woken on the lock would
            // otherwise find it taken again by the next dlopen, and wait through them all
            if (std::chrono::steady_clock::now() - started > std::chrono::microseconds(300))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // libmpv holds them from here on
        const auto release = [&needed] {
            // Closes in the reverse of the opening order. dlclose gives up only the reference
            // taken above, so a library something else still uses stays loaded.
            for (auto it = needed.rbegin(); it != needed.rend(); ++it)
                dlclose(*it);
        };
        // With RTLD_NOW an unresolved symbol fails here and not later in the middle of playback.
        // RTLD_LOCAL keeps the library's names out of the lookup for libraries opened later.
        void *library = dlopen(TAVORO_LIBMPV_SONAME, RTLD_NOW | RTLD_LOCAL);
        release();
        if (!library) {
            qWarning().noquote() << "[PLAYER] libmpv could not be opened:" << dlerror();
            return a;
        }
        a.complete = true;
// The handle makes dlsym search libmpv and what it depends on, so it does not find the forwarder
// of the same name at the end of the file. One missing function leaves the flag false for all the
// rows that follow.
#define TAVORO_LIBMPV_RESOLVE(name, ret, params, args, fallback)                                                            \
    a.name = reinterpret_cast<ret(*) params>(dlsym(library, #name));                                                          \
    a.complete = a.complete && a.name != nullptr;
        TAVORO_LIBMPV_FUNCTIONS(TAVORO_LIBMPV_RESOLVE)
#undef TAVORO_LIBMPV_RESOLVE
        if (!a.complete) {
            qWarning().noquote() << "[PLAYER] libmpv" << TAVORO_LIBMPV_SONAME << "lacks functions the player needs";
            // A fresh Api and not the partly filled one, so no pointer from an unsuitable library
            // gets out.
            return Api{};
        }
        // Set last, when nothing can fail any more. A reader that sees true may still wait a
        // moment in api() until the static is finished.
        g_loaded = true;
        return a;
    }();
    return opened;
}

// 0.3 s of black 16x16 H.264 and silent AAC in MPEG-TS, the usual make-up of a live channel,
// for libmpv's in-memory "hex://" source. Made with
//   ffmpeg -f lavfi -i color=c=black:size=16x16:rate=10:duration=0.3 -f lavfi -i anullsrc=r=48000:cl=mono
//     -t 0.3 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -bsf:v filter_units=remove_types=6
//     -c:a aac -b:a 8k -f mpegts
constexpr char kWarmUpClip[] =
    "hex://"
    "474011100042f0250001c10000ff01ff0001fc80144812010646466d70656709536572766963653031777c43caffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffff474000100000b00d0001c100000001f0002ab104b2ffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff475000100002b0170001c10000e100f0"
    "001be100f0000fe101f0002f44b99bffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffff47410030755000007ecc7e00ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffff000001e00000808005210007e7610000000109f0000000016742c00ada7b011000000300100000030140"
    "f1226a0000000168ce0fc80000016588843a2628000902e0474000110000b00d0001c100000001f0002ab104b2ffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff475000110002b0170001c100"
    "00e100f0001be100f0000fe101f0002f44b99bffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffff474100319a10000090607e00ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff00"
    "0001e000008080052100092db10000000109f000000001419a203294474000120000b00d0001c100000001f0002ab104b2ffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff475000120002b017"
    "0001c10000e100f0001be100f0000fe101f0002f44b99bffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffff474100329a100000a1f47e00ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffff000001e0000080800521000974010000000109f000000001419a403694474101300140000001c000c9808005210007d861fff14c40"
    "039ffcde02004c61766335392e33372e313030000230400efff14c40017ffc01182007fff14c40017ffc01182007fff14c40017ffc011820"
    "07fff14c40017ffc01182007fff14c40017ffc01182007fff14c40017ffc01182007fff14c40017ffc01182007fff14c40017ffc01182007"
    "fff14c40017ffc01182007fff14c40017ffc01182007fff14c40017ffc01182007fff14c40017ffc01182007fff14c40017ffc0147010131"
    "9e00ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff182007fff14c40017f"
    "fc01182007fff14c40017ffc01182007";

std::atomic<bool> g_warmUpStarted{false};
std::atomic<bool> g_warmedUp{false};

// Plays the clip once without any output: the first playback of a process otherwise pays for
// what libmpv and FFmpeg set up on first use (demuxer and decoder tables, filter and output
// chains, threads) - tens of milliseconds that later playbacks do not pay.
void warmUp(const Api &a)
{
    mpv_handle *h = a.mpv_create();
    if (!h)
        return;
    // These go in before mpv_initialize, which acts on settings such as config and the script
    // options. The null outputs keep the clip from opening a window or an audio device. Results
    // are ignored: an option this libmpv does not know is refused and the warm-up goes on without
    // it.
    static constexpr std::pair<const char *, const char *> kOptions[] = {
        {"config", "no"},          {"terminal", "no"},           {"vo", "null"},
        {"ao", "null"},            {"hwdec", "no"},              {"idle", "yes"},
        {"load-scripts", "no"},    {"ytdl", "no"},               {"load-stats-overlay", "no"},
        {"load-osd-console", "no"}, {"load-auto-profiles", "no"}, {"osc", "no"},
    };
    for (const auto &[name, value] : kOptions)
        a.mpv_set_option_string(h, name, value);
    bool shown = false;
    if (a.mpv_initialize(h) >= 0) {
        const char *command[] = {"loadfile", kWarmUpClip, nullptr};
        if (a.mpv_command(h, command) >= 0) {
            using Clock = std::chrono::steady_clock;
            const auto deadline = Clock::now() + std::chrono::seconds(5);
            while (!shown) {
                // Worked out anew for each wait, so a run of other events cannot stretch the
                // limit: after 1.2 s of them the next wait lasts 3.8 s at most.
                const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
                if (left <= 0)
                    break;
                const mpv_event *event = a.mpv_wait_event(h, left);
                // Playback restart is reported when a loaded file starts to play, so the first-use
                // work is done by then. An end of file before it means the clip did not get that
                // far, and waiting on would gain nothing. A wait that times out brings another
                // kind of event, and the next turn leaves by the deadline.
                if (event->event_id == MPV_EVENT_PLAYBACK_RESTART)
                    shown = true;
                else if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_SHUTDOWN)
                    break;
            }
        }
    }
    // Runs after a failed initialisation as well, because the handle exists from mpv_create on.
    // The flag follows the teardown, so whoever sees it true knows the extra player is gone.
    a.mpv_terminate_destroy(h);
    g_warmedUp = shown;
}

} // namespace

// Opens the library on the calling thread if nobody has yet, so it can block for the whole
// opening.
bool load()
{
    return api().complete;
}

bool loaded()
{
    return g_loaded;
}

void loadInBackground()
{
    // exchange sets the flag and returns its old value in one step, so of several callers only the
    // first starts a thread.
    if (g_warmUpStarted.exchange(true))
        return;
    // the function-local static makes a player that asks meanwhile wait for this opening; the
    // warm-up that follows runs on a player of its own, which the app's players do not wait for
    std::thread([] {
        const Api &a = api();
        if (a.complete)
            warmUp(a);
    }).detach();
}

namespace {

// The one joinable thread loadOffThread may start, with the future its callers share. The mutex
// guards both.
struct OffThreadLoad {
    std::mutex mutex;
    std::optional<QFuture<bool>> answer;
    std::thread thread;
    // a process that ends without finishLoading() still waits for its opening
    ~OffThreadLoad() { join(); }
    void join()
    {
        // The thread is moved out under the lock and joined outside it, so loadOffThread is not
        // blocked for as long as the opening takes. A second join finds an empty thread and
        // returns at once.
        std::thread running;
        {
            std::lock_guard lock(mutex);
            running = std::move(thread);
        }
        if (running.joinable())
            running.join();
    }
};

OffThreadLoad &offThreadLoad()
{
    static OffThreadLoad load;
    return load;
}

} // namespace

// Gives each caller the same future, true if libmpv opened and false if not, without waiting for
// the opening. The thread is started at most once, because answer is set under the same lock;
// assigning over a thread that is still joinable would terminate the process.
QFuture<bool> loadOffThread()
{
    OffThreadLoad &load = offThreadLoad();
    std::lock_guard lock(load.mutex);
    // A library that is already open needs no thread. After a failed opening a thread does start,
    // but api() hands it the kept outcome at once.
    if (!load.answer && g_loaded)
        load.answer = QtFuture::makeReadyFuture(true);
    if (!load.answer) {
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        load.answer = promise->future();
        // api() itself makes a second opener (loadInBackground, a direct call) wait for this one
        load.thread = std::thread([promise] {
            promise->addResult(api().complete);
            promise->finish();
        });
    }
    return *load.answer;
}

namespace {

// Counts the jobs of runOffThread that have not ended. Their threads are detached and cannot be
// joined, so this count, guarded by the mutex, is what an exit waits on.
struct Terminations {
    std::mutex mutex;
    std::condition_variable ended;
    int running{0};
    // a process that ends without finishLoading() still waits for its players
    ~Terminations() { wait(); }
    void wait()
    {
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return running == 0; });
    }
};

Terminations &terminations()
{
    static Terminations all;
    return all;
}

std::atomic<int> g_endsUnderWay{0};

} // namespace

// Runs the job on a thread of its own, opening libmpv there first if need be. If libmpv does not
// open, the job is dropped without running, yet the future still finishes, so a waiter is not left
// hanging.
QFuture<void> runOffThread(std::function<void()> job)
{
    Terminations &all = terminations();
    {
        std::lock_guard lock(all.mutex);
        // Counted on the caller's side before the thread starts; a finishLoading right after this
        // call could otherwise find zero and not wait.
        ++all.running;
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> ran = promise->future();
    std::thread([job = std::move(job), promise, &all]() mutable {
        if (api().complete)
            job();
        // what the job holds goes before its end is told
        job = nullptr;
        promise->finish();
        // The future finishes before the count drops, so once wait() returns the futures of the
        // counted jobs have ended. Notifying under the lock holds a waiter inside wait() until
        // notify_all is done, which matters at exit, where the condition variable is destroyed
        // next.
        std::lock_guard lock(all.mutex);
        --all.running;
        all.ended.notify_all();
    }).detach();
    return ran;
}

// mpv_terminate_destroy blocks until the player is down, and this spares the caller that wait. The
// handle must not be used after the call.
QFuture<void> endOffThread(mpv_handle *handle)
{
    // a player exists only where libmpv opened
    return runOffThread([handle] { mpv_terminate_destroy(handle); });
}

// Marks an end as under way for as long as the object lives. Overlapping objects add up, and
// waitForEnds waits for the sum to reach zero.
EndUnderWay::EndUnderWay()
{
    ++g_endsUnderWay;
}

EndUnderWay::~EndUnderWay()
{
    --g_endsUnderWay;
}

// Waits by handling events and not by sleeping, so work queued to this thread still runs. Returns
// true only if no end is left under way; a zero limit handles no events and just reports the
// present state.
bool waitForEnds(std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    while (g_endsUnderWay.load() > 0 && !deadline.hasExpired()) {
        // the wait below returns at the latest with this timer
        QTimer::singleShot(5, QCoreApplication::instance(), [] {});
        // WaitForMoreEvents sleeps until something arrives. The 5 ms timer provides that when
        // nothing else does, so the count and the deadline are looked at again; without it a quiet
        // loop could sleep past the limit.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return g_endsUnderWay.load() == 0;
}

// Joins the opening first, then waits for the jobs, which need that opening themselves. Neither
// wait has a time limit, so a job that does not end holds the caller here. With nothing started it
// returns at once.
void finishLoading()
{
    offThreadLoad().join();
    terminations().wait();
}

// False until the warm-up is over, and it stays false if the clip did not start to play.
bool warmedUp()
{
    return g_warmedUp;
}

// kDependencies closes with the null pointer that stops the opening loop. The - 1 leaves it out,
// so three names and the null give a list of three.
std::vector<const char *> dependencies()
{
    return {std::begin(kDependencies), std::end(kDependencies) - 1};
}

} // namespace tavoro::libmpv

extern "C" {
// Defines the functions under libmpv's own C names, which calls elsewhere in the app can link
// against. When the library is not usable the caller gets the table's last column: mpv_create
// gives nullptr, mpv_command gives MPV_ERROR_UNINITIALIZED. For void functions that column is
// empty, which leaves a bare return. Whichever forwarder is called first opens the library, on the
// thread that calls it.
#define TAVORO_LIBMPV_FORWARD(name, ret, params, args, fallback)                                                            \
    ret name params                                                                                                          \
    {                                                                                                                        \
        const auto &a = tavoro::libmpv::api();                                                                               \
        if (!a.complete)                                                                                                     \
            return fallback;                                                                                                 \
        return a.name args;                                                                                                  \
    }
TAVORO_LIBMPV_FUNCTIONS(TAVORO_LIBMPV_FORWARD)
#undef TAVORO_LIBMPV_FORWARD
}

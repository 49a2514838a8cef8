#include "libmpv_loader.h"

#include <QDebug>

#include <mpv/client.h>
#include <mpv/render.h>

#include <dlfcn.h>

#include <atomic>
#include <thread>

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
    X(mpv_render_context_free, void, (mpv_render_context * ctx), (ctx), )

namespace tavoro::libmpv {

namespace {

struct Api {
#define TAVORO_LIBMPV_POINTER(name, ret, params, args, fallback) ret(*name) params = nullptr;
    TAVORO_LIBMPV_FUNCTIONS(TAVORO_LIBMPV_POINTER)
#undef TAVORO_LIBMPV_POINTER
    bool complete{false};
};

std::atomic<bool> g_loaded{false};

const Api &api()
{
    // a function-local static: the first caller opens it, concurrent callers wait for it
    static const Api opened = [] {
        Api a;
        void *library = dlopen(TAVORO_LIBMPV_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            qWarning().noquote() << "[PLAYER] libmpv could not be opened:" << dlerror();
            return a;
        }
        a.complete = true;
#define TAVORO_LIBMPV_RESOLVE(name, ret, params, args, fallback)                                                            \
    a.name = reinterpret_cast<ret(*) params>(dlsym(library, #name));                                                          \
    a.complete = a.complete && a.name != nullptr;
        TAVORO_LIBMPV_FUNCTIONS(TAVORO_LIBMPV_RESOLVE)
#undef TAVORO_LIBMPV_RESOLVE
        if (!a.complete) {
            qWarning().noquote() << "[PLAYER] libmpv" << TAVORO_LIBMPV_SONAME << "lacks functions the player needs";
            return Api{};
        }
        g_loaded = true;
        return a;
    }();
    return opened;
}

} // namespace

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
    if (g_loaded)
        return;
    // the function-local static makes a player that asks meanwhile wait for this opening
    std::thread([] { (void)api(); }).detach();
}

} // namespace tavoro::libmpv

extern "C" {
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

// tavoro-intro-sound <file>: the intro's sound in a process of its own, so that the app does not
// keep libmpv and the hundred libraries under it mapped from its start until its first playback.
// It opens the file paused and writes "opened\n"; a line "play" on its input starts the sound.
// It ends when the sound has played, 3 s after "play", when its input closes (the app let go of
// the sound, or ended) or when no "play" came within a minute. Failures end it without a word.
#include "core/libmpv/libmpv_loader.h"

#include <mpv/client.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

constexpr auto kPlayLimit = std::chrono::seconds(3);
constexpr auto kUnplayedLimit = std::chrono::minutes(1);

struct Player {
    mpv_handle *mpv{nullptr};
    ~Player()
    {
        if (mpv)
            mpv_terminate_destroy(mpv);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    // mpv_create() refuses a non-C numeric locale
    std::setlocale(LC_NUMERIC, "C");
    Player player;
    player.mpv = mpv_create();
    if (!player.mpv)
        return 1;
    mpv_handle *mpv = player.mpv;
    mpv_set_option_string(mpv, "vo", "null");
    mpv_set_option_string(mpv, "video", "no");
    mpv_set_option_string(mpv, "terminal", "no");
    mpv_set_option_string(mpv, "msg-level", "all=error");
    mpv_set_option_string(mpv, "title", "TavoroTV");
    mpv_set_option_string(mpv, "pause", "yes");
    const char *output = std::getenv("TAVORO_AUDIO_OUTPUT");
    mpv_set_option_string(mpv, "ao", output && *output ? output : tavoro::libmpv::kSoundOutputs);
    const char *command[] = {"loadfile", argv[1], nullptr};
    if (mpv_initialize(mpv) < 0 || mpv_command(mpv, command) < 0)
        return 1;
    if (write(STDOUT_FILENO, "opened\n", 7) != 7)
        return 1;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    Clock::time_point playedAt{};
    bool playing = false;
    char line[64];
    size_t held = 0;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (playing ? now - playedAt > kPlayLimit : now - started > kUnplayedLimit)
            return 0;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 20) > 0) {
            const ssize_t n = read(STDIN_FILENO, line + held, sizeof line - held);
            if (n <= 0)
                return 0; // the app let go of the sound
            held += size_t(n);
            if (!playing && std::memchr(line, '\n', held)) {
                if (std::strncmp(line, "play\n", 5) != 0)
                    return 2;
                playing = true;
                playedAt = Clock::now();
                mpv_set_property_string(mpv, "pause", "no");
            }
            if (held == sizeof line)
                held = 0;
        }
        for (mpv_event *event = mpv_wait_event(mpv, 0); event && event->event_id != MPV_EVENT_NONE;
             event = mpv_wait_event(mpv, 0)) {
            if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_SHUTDOWN)
                return 0;
        }
    }
}

/*
 * Keeps aspect mode, fill flag and zoom level as cells whose values are loaded from the active
 * profile's storage for the framing context of the playing item. The three follow the player
 * through followFramingContext, hold the last context in m_context and reload when it changes.
 * Their set methods publish a value and save it under the held context; setFor, on aspect and
 * fill, saves under a named context and publishes only if that one is current. The pinch zoom
 * stands apart: it is not saved and goes back to its default for a new item.
 */
#include "video_framing_cells.h"

#include "core/prefs/playback_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "player_notifier.h"

namespace tavoro {

std::optional<PlayerFramingContext> playerFramingContextOf(const std::optional<PlayerState> &state)
{
    if (!state)
        return std::nullopt;
    if (state->type == playertype::live || state->type == playertype::catchup)
        return PlayerFramingContext::live;
    // Every type not named above counts as on demand, so a further kind of live item would have to
    // be added to that test.
    return PlayerFramingContext::onDemand;
}

namespace {

// Keeps the notifier's context and reloads its value whenever the playing item's framing
// context changes to another one; closing the player keeps both.
template<typename N>
std::optional<PlayerFramingContext> followFramingContext(N &notifier, fw::Ref &ref, std::optional<PlayerFramingContext> &context)
{
    // Only the profile is watched. Watching the player as well would rebuild the cell on its state
    // changes, not just on a change of context.
    ref.watch(activeProfileIdProvider);
    context = playerFramingContextOf(ref.read(playerProvider));
    // The listener keeps references to the notifier and its context, so the context must be a
    // member of the notifier and not a local of build().
    ref.listen(playerProvider, [&notifier, &context](const std::optional<PlayerState> &state) {
        const auto next = playerFramingContextOf(state);
        if (!next || next == context)
            return;
        // Must be set before reload(), which loads the value for the stored context.
        context = next;
        notifier.reload();
    });
    return context;
}

LocalStorage &storageOf(fw::Ref &ref) { return *ref.read(localStorageProvider); }
bool hasProfile(fw::Ref &ref) { return ref.read(activeProfileIdProvider).has_value(); }

} // namespace

// ---- aspect mode

VideoAspectMode VideoAspectModeNotifier::build()
{
    return load(followFramingContext(*this, ref(), m_context));
}

// No context, no profile, nothing stored and an unknown stored name all end in the original mode.
VideoAspectMode VideoAspectModeNotifier::load(std::optional<PlayerFramingContext> context) const
{
    if (!context || !hasProfile(ref()))
        return VideoAspectMode::original;
    const auto name = getPlayerVideoAspect(storageOf(ref()), playerFramingContextName(*context));
    return name ? videoAspectModeFromName(*name).value_or(VideoAspectMode::original) : VideoAspectMode::original;
}

void VideoAspectModeNotifier::reload() { setState(load(m_context)); }

void VideoAspectModeNotifier::set(VideoAspectMode mode)
{
    if (mode == state())
        return;
    setState(mode);
    // The new mode is shown even without a context or profile; only saving needs both.
    if (m_context && hasProfile(ref()))
        setPlayerVideoAspect(storageOf(ref()), playerFramingContextName(*m_context), videoAspectModeName(mode));
}

void VideoAspectModeNotifier::cycle(bool forward)
{
    const auto modes = offeredVideoAspectModes();
    const int n = int(modes.size());
    // The second modulo keeps the index in range when going backwards: with 4 modes at index 0, -1
    // % 4 is -1, and (-1 + 4) % 4 is 3. The list must not be empty, since its size is the divisor.
    const int at = int(std::find(modes.begin(), modes.end(), state()) - modes.begin());
    set(modes[((at + (forward ? 1 : -1)) % n + n) % n]);
}

// Can change the setting of a context that is not playing. The shown value moves only if that
// context is the current one.
void VideoAspectModeNotifier::setFor(PlayerFramingContext context, VideoAspectMode mode)
{
    if (hasProfile(ref()))
        setPlayerVideoAspect(storageOf(ref()), playerFramingContextName(context), videoAspectModeName(mode));
    if (m_context == context && state() != mode)
        setState(mode);
}

// ---- fill flag

bool VideoFillModeNotifier::build() { return load(followFramingContext(*this, ref(), m_context)); }

bool VideoFillModeNotifier::load(std::optional<PlayerFramingContext> context) const
{
    if (!context || !hasProfile(ref()))
        return false;
    return getPlayerVideoFill(storageOf(ref()), playerFramingContextName(*context));
}

void VideoFillModeNotifier::reload() { setState(load(m_context)); }

void VideoFillModeNotifier::set(bool fill)
{
    if (fill == state())
        return;
    setState(fill);
    if (m_context && hasProfile(ref()))
        setPlayerVideoFill(storageOf(ref()), playerFramingContextName(*m_context), fill);
}

void VideoFillModeNotifier::setFor(PlayerFramingContext context, bool fill)
{
    if (hasProfile(ref()))
        setPlayerVideoFill(storageOf(ref()), playerFramingContextName(context), fill);
    if (m_context == context && state() != fill)
        setState(fill);
}

// ---- zoom level

int VideoZoomLevelNotifier::snap(int percent)
{
    const int clamped = std::clamp(percent, 100, 140);
    // Integer division rounds down to a step of 5: 133 gives 100 + 33 / 5 * 5 = 130. Clamping
    // first limits the result to 100 to 140.
    return 100 + (clamped - 100) / 5 * 5;
}

int VideoZoomLevelNotifier::build() { return load(followFramingContext(*this, ref(), m_context)); }

int VideoZoomLevelNotifier::load(std::optional<PlayerFramingContext> context) const
{
    if (!context || !hasProfile(ref()))
        return 120;
    // Stored numbers are snapped as well, so a value off the grid or out of range does not reach
    // the state.
    return snap(getPlayerVideoZoom(storageOf(ref()), playerFramingContextName(*context)).value_or(120));
}

void VideoZoomLevelNotifier::reload() { setState(load(m_context)); }

void VideoZoomLevelNotifier::set(int percent)
{
    // step() relies on this: from 140 one step up asks for 145, which snaps back to 140 and ends
    // at the comparison without a write.
    const int value = snap(percent);
    if (value == state())
        return;
    setState(value);
    if (m_context && hasProfile(ref()))
        setPlayerVideoZoom(storageOf(ref()), playerFramingContextName(*m_context), value);
}

// ---- pinch zoom

VideoZoom VideoZoomNotifier::build()
{
    auto itemOf = [](const std::optional<PlayerState> &state) {
        return state ? std::optional<std::pair<QString, qint64>>({state->type, state->streamId}) : std::nullopt;
    };
    // Shared ownership lets the last item outlive build() and be updated from inside the listener.
    auto shown = std::make_shared<std::optional<std::pair<QString, qint64>>>(itemOf(ref().read(playerProvider)));
    ref().listen(playerProvider, [this, shown, itemOf](const std::optional<PlayerState> &state) {
        const auto item = itemOf(state);
        // Closing the player keeps the remembered item, so opening the same one again does not
        // reset the zoom.
        if (!item || item == *shown)
            return;
        *shown = item;
        reset();
    });
    return {};
}

VideoZoom VideoZoomNotifier::reset()
{
    // Publishes only if something differs from the default, to spare listeners a needless update.
    if (state() != VideoZoom{})
        setState({});
    return state();
}

} // namespace tavoro

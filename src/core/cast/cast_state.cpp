/*
 * Builds the next cast state from the current one and a partial change, leaving the current one
 * untouched.
 */
#include "cast_state.h"

namespace tavoro::cast {

CastState CastState::copyWith(const CastStateChange &c) const
{
    CastState next = *this;
    auto keep = [](auto &field, const auto &given) {
        if (given)
            field = *given;
    };
    keep(next.discovering, c.discovering);
    keep(next.devices, c.devices);
    if (c.connectedDevice)
        next.connectedDevice = c.connectedDevice;
    keep(next.connecting, c.connecting);
    keep(next.casting, c.casting);
    keep(next.castPlaying, c.castPlaying);
    next.error = c.error;
    keep(next.diagnostics, c.diagnostics);
    keep(next.resumeLocalPlayback, c.resumeLocalPlayback);
    keep(next.localNetworkDenied, c.localNetworkDenied);
    next.failure = c.failure;
    keep(next.connectingAirPlay, c.connectingAirPlay);
    keep(next.castPosition, c.castPosition);
    // Two layers of optional: a given but empty inner value resets the duration to unknown, an
    // empty outer one keeps it.
    keep(next.castDuration, c.castDuration);
    // Comes after the device assignment, so clearDevice wins when a change carries both.
    if (c.clearDevice)
        next.connectedDevice.reset();
    return next;
}

}  // namespace tavoro::cast

// What the system offers to play sound on, read cheaply enough to ask every few seconds: the
// ALSA playback devices, the PulseAudio and PipeWire server sockets and a server named by the
// environment.
#pragma once

#include <QString>

namespace tavoro {

// The names of the sound outputs present now, in a stable order; empty when there are none.
// A change means an output may have appeared (a card plugged in, a sound server started).
QString soundOutputsOffered();

} // namespace tavoro

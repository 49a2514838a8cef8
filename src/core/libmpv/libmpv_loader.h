// libmpv is opened on the first call of its API (see libmpv_loader.cpp), not by the dynamic
// linker at start-up.
#pragma once

namespace tavoro::libmpv {

// Opens libmpv now if it is not open yet; whether it could be opened.
bool load();
// Whether libmpv is open in this process.
bool loaded();
// Opens libmpv on a thread of its own, so that the first playback does not wait for the dynamic
// loader (a few hundred milliseconds of relocations for libmpv and its codec libraries), then
// plays a built-in clip of a fraction of a second there without output, so that it does not pay
// for what libmpv sets up on first use either. Once per process.
void loadInBackground();
// Whether that clip played to its first picture.
bool warmedUp();

} // namespace tavoro::libmpv

// Work done when the application object goes away: inside its destructor, before static
// destructors run, so threads owned by process-long objects are joined while everything they
// may touch still exists.
#pragma once

#include <functional>

namespace tavoro::fw {

// Any thread. Runs fn when an application object is destroyed (each time one is), until the
// registration under key is removed; a second registration under the same key replaces the first.
// Before an application object exists, the next one's end counts.
void callAtApplicationExit(const void *key, std::function<void()> fn);

// Any thread. Removes the registration under key; while its fn runs, waits for it to return.
// Not from inside that fn.
void removeApplicationExitCall(const void *key);

} // namespace tavoro::fw

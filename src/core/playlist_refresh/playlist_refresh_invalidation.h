// After a refresh changed the stored catalogue, the cells that cache catalogue data of the changed
// kinds are recomputed: at once, or between two drawn frames so that a frame being drawn keeps the
// lists it reads.
#pragma once

#include "framework/cells.h"

#include <QSet>
#include <QString>

#include <functional>

namespace tavoro {

// Runs a call after the next drawn frame. The application serves it from its window
// (setAfterNextFrameHook); without a window the call is posted to the event loop.
using AfterNextFrame = std::function<void(std::function<void()>)>;
void setAfterNextFrameHook(AfterNextFrame hook);
AfterNextFrame buildAfterNextFrame(fw::Ref &ref);
inline const auto afterNextFrameProvider = fw::Provider<AfterNextFrame>(&buildAfterNextFrame, {.name = "afterNextFrameProvider"});

// Kinds in coldDeliveredKinds were already handed to the screens by the first-catalogue window:
// only the readers of their files are told again.
void _invalidateXtreamPlaylistProviders(fw::ProviderContainer &container, const QSet<QString> &kinds,
                                        const QSet<QString> &coldDeliveredKinds = {});
// Nothing (not even a frame request) for no kind; stillWanted false at the frame drops it.
void invalidateXtreamPlaylistProvidersAfterFrame(fw::ProviderContainer &container, const QSet<QString> &kinds,
                                                 const QSet<QString> &coldDeliveredKinds = {},
                                                 std::function<bool()> stillWanted = {});
// All three kinds, from a screen (an archived playlist adopted, a playlist removed).
void invalidateXtreamPlaylistViewProviders(fw::ProviderContainer &container);

} // namespace tavoro

// The typefaces the app carries in its resources: Inter (400 to 800) and the rounded Material
// icon font. Registered once per process, before the first view is built.
#pragma once

namespace tavoro {

// Returns false when a font file is missing from the resources or cannot be read.
bool registerThemeFonts();

// Lays out a line of Latin and Arabic in each of the theme's text faces (the sizes and weights
// the views use) on this thread, a few milliseconds at a time with the event loop run between,
// once per process. Qt keeps the faces it has opened per thread: a page that first used a size,
// a weight or the Arabic fallback paid for opening it (fontconfig's matching, the FreeType face)
// while it was built. Returns at once.
void warmUpThemeFonts();
// How many faces the warm-up has laid out so far, and of how many (for tests).
int themeFontsWarmed();
int themeFontsToWarm();

} // namespace tavoro

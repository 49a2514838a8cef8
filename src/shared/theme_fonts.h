// The typefaces the app carries in its resources: Inter (400 to 800) and the rounded Material
// icon font. Registered once per process, before the first view is built.
#pragma once

namespace tavoro {

// Returns false when a font file is missing from the resources or cannot be read.
bool registerThemeFonts();

} // namespace tavoro
